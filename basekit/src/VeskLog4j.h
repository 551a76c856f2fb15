#pragma once

#include <QObject>
#include <QSharedPointer>
#include <QString>

// Holder of the process-wide log configuration: made once, kept until the
// process ends.
class VeskLog4j : public QObject {
    Q_OBJECT
public:
    static void initInstance(const QString& configPath);
    static bool isConfigured();

    explicit VeskLog4j(const QString& configPath);
    ~VeskLog4j() override;

    // Messages reach the log through Qt's message logger, not through here.
    void addLog(int level, const QString& text);

private:
    static QSharedPointer<VeskLog4j> g_instance;
    QString m_configPath;
};
