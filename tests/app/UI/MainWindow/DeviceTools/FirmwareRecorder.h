#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <mutex>
#include <vector>

class VeskFirmwareUpdateThread;

// The signals of a firmware worker in the order it emitted them, recorded
// on its thread under a lock and read on the test's.
class FirmwareRecorder {
public:
    struct Info {
        QString message;
        QString detail;
        bool failed;
    };

    explicit FirmwareRecorder(VeskFirmwareUpdateThread& worker);
    ~FirmwareRecorder();
    FirmwareRecorder(const FirmwareRecorder&) = delete;
    FirmwareRecorder& operator=(const FirmwareRecorder&) = delete;

    std::vector<int> progress() const;
    std::vector<Info> infos() const;
    int ends() const;
    // "progress", "info" or "end"; empty before the first.
    QString lastSignal() const;

private:
    QObject m_context;
    mutable std::mutex m_mutex; // everything below
    std::vector<int> m_progress;
    std::vector<Info> m_infos;
    int m_ends = 0;
    QStringList m_order;
};
