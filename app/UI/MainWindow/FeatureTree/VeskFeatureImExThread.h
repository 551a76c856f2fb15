#pragma once

#include "VeskFeatureIndex.h"

#include <basekit/VeskClientStatus.h>

#include <QDomElement>
#include <QList>
#include <QMap>
#include <QString>
#include <QThread>

#include <atomic>
#include <mutex>

// One difference an import found between a feature file and the camera.
struct _IMPORT_FEATURE_DIFF_ITEM_ {
    QString strFeature;
    QString strFileValue;
    QString strDeviceValue;
};

// The worker of one camera's feature tree that saves the camera's features
// to a feature file and loads them back, off the GUI thread. The camera SDK
// writes and reads the file itself; this class adds the project-file
// section around it: one camera's section (device separator line, serial
// number, feature separator line, the feature file's text) is appended to
// a project file, and a section's text is loaded through a temporary file
// of the camera in the user-data folder.
//
// The SDK feature-file calls of all cameras and the appends to project
// files run one at a time under one process-wide mutex (operateFileMutex),
// so that several cameras exporting into one project file never interleave
// their sections. Project files are UTF-8 on both sides.
//
// Threads: the tree constructs it, stores job data, starts it and stops it
// on the GUI thread; the job runs on the worker thread and ends with
// SigEndFeatureImExThread, which the tree receives queued. While a job runs
// new job data are ignored.
class VeskFeatureImExThread : public QThread {
    Q_OBJECT
public:
    // The job kinds. 4 to 9 belong to a second way of handling feature files
    // that the program does not have; the worker ends them, and any other
    // number a caller gives (hence the fixed type), at once as failed.
    enum ThreadType : int {
        ExportFile = 0, // path: the feature file
        ImportFile = 1, // path: the feature file
        ExportProject = 2, // path: the project file a section is appended to
        ImportProject = 3, // path: the feature text of a section
        ClientExportFile = 4,
        ClientImportFileAgain = 5,
        ClientExportProject = 6,
        ClientImportProjectAgain = 7,
        ClientImportProject = 8,
        ClientImportFile = 9,
    };

    // A file the job could not write or read (the project file, the
    // temporary file): "File operation failed, possible storage disk is full."
    static constexpr int kStatusFileOperation = int(VESK_CLIENT_WRITE_FAILED);
    // A job kind the worker does not handle: not supported.
    static constexpr int kStatusUnsupportedJob = int(0x90006004u);
    // A temporary feature text larger than this is not taken into a project
    // file: no camera writes one of that size.
    static constexpr qint64 kFeatureTextLimit = 64 * 1024 * 1024;

    VeskFeatureImExThread(long cameraId, QObject* parent = nullptr);
    ~VeskFeatureImExThread() override;

    // While a job runs these do nothing.
    void setThreadInfo(ThreadType type, const QString& path);
    void setThreadInfo1(ThreadType type);
    ThreadType threadType() const { return m_nThreadType; }
    QString threadPath() const { return m_strPath; }
    // Lets the running job finish without its end signal and waits for it.
    void stopFriendly();
    int getLastError() const { return m_nLastError; }
    QMap<QString, QList<_IMPORT_FEATURE_DIFF_ITEM_>>& getImportFeatureDiff()
    {
        return m_mapImportFeatureDiff;
    }

    void setFeatureXmlMap(const QMap<QString, QDomElement>& map) { m_mapFeatureXml = map; }
    void setFeatureCategory(const QMap<QString, QString>& map) { m_mapFeatureCategory = map; }
    void setRelateFeatures(const QList<_FEATURE_DEEP_>& list) { m_listRelateFeatures = list; }
    void setFeaturesList(const QList<QString>& list) { m_listFeatures = list; }

    // How the last job ended, numbered from 1 in the order the jobs ran.
    // Read it only once the thread has finished.
    struct JobEnd {
        quint64 job = 0;
        int kind = 0;
        bool ok = false;
        int code = 0;
    };
    JobEnd lastJobEnd() const { return m_lastEnd; }
    long cameraId() const { return m_lCameraID; }

    // The temporary file of a camera's project-file jobs.
    static QString featureBagTempFile(long cameraId);
    // One section of a project file, as the writer appends it.
    static QByteArray projectSection(const QString& serialNumber, const QString& featureText);
    // Serialises the SDK feature-file operations and the project appends of
    // every camera.
    static std::mutex& operateFileMutex();

signals:
    void SigEndFeatureImExThread(int nThreadType, bool bResult, int nErrorID);
    // The same end with the job's number: lets the owner tell the end of a
    // job it has already reported (stopped) from the end of the next one.
    void SigJobEnded(quint64 job, int nThreadType, bool bResult, int nErrorID);

protected:
    void run() override;

private:
    bool onExportFeatureBag(int& errorCode);
    bool onImportFeatureBag(int& errorCode);

    std::atomic<bool> m_bQuietStop { false };
    long m_lCameraID = -1;
    ThreadType m_nThreadType = ExportFile;
    QString m_strPath;
    QMap<QString, QDomElement> m_mapFeatureXml;
    QMap<QString, QString> m_mapFeatureCategory;
    QList<_FEATURE_DEEP_> m_listRelateFeatures;
    QList<QString> m_listFeatures;
    int m_nLastError = 0;
    QMap<QString, QList<_IMPORT_FEATURE_DIFF_ITEM_>> m_mapImportFeatureDiff;
    quint64 m_nRuns = 0; // worker thread only
    JobEnd m_lastEnd; // written by the job, read after it
};
