#pragma once

#include <QString>
#include <QThread>

// Moves one file between the camera's own file store and the local disk on
// a thread of its own, so that the file-access dialog stays responsive while
// it polls the transfer's progress from the camera task. Device files travel
// as .ubq containers; their text form sits beside them as .txt.
class VeskFileAccessThread : public QThread {
    Q_OBJECT
public:
    enum ThreadType {
        THREAD_IMPORT = 0, // local file into the camera
        THREAD_EXPORT = 1, // camera file to the local disk
    };

    explicit VeskFileAccessThread(long cameraId, QObject* parent = nullptr);
    ~VeskFileAccessThread() override;

    // Ignored while a transfer runs.
    void setThreadInfo(ThreadType type, const QString& localFile, const QString& deviceFile);

    unsigned FileAccessImport();
    unsigned FileAccessExport();

signals:
    void SigEndFileAccessThread(int nThreadType, bool bResult, QString strError);

protected:
    void run() override;

private:
    unsigned Transfer(bool write);

    const long m_lCameraId;
    ThreadType m_eType = THREAD_IMPORT;
    QString m_strLocalFile;
    QString m_strDeviceFile;
};
