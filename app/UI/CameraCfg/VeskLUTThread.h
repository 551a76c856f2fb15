#pragma once

#include <QPoint>
#include <QThread>
#include <QVector>

#include <atomic>
#include <memory>
#include <mutex>

class QCameraTask;

// Moves a camera's look-up table between the camera and the LUT editor. The
// camera shows its table as two integer nodes: "LUTIndex" selects an entry
// and "LUTValue" reads or writes it, so a table costs two node accesses per
// entry. Each start runs one job (load, set or refresh) and ends; results go
// back only through signals, which reach the editor queued.
//
// Threads: the object lives on the GUI thread; run() and the node accesses
// of a job run on the worker thread. A job holds its own reference to the
// camera for its whole length, so that the GUI may close the camera
// meanwhile. resetCameraID and the destructor stop a running job after its
// current entry; SetThreadType waits for it to end.
class VeskLUTThread : public QThread {
    Q_OBJECT
public:
    enum JobType { JOB_LOAD = 0, JOB_SET = 1, JOB_REFRESH = 2 };
    // The largest index extent a camera may report: more entries are refused.
    static constexpr int kMaxIndexExtent = 65535;

    explicit VeskLUTThread(QObject* parent = nullptr);
    ~VeskLUTThread() override;

    // A new camera: a running job is stopped after its current entry (it then
    // reports nothing but its end) and the id stored; the same id does nothing.
    void resetCameraID(long id);
    long cameraID() const { return m_lCameraID.load(); }
    // False, with nothing changed, while a job of the same type runs; else
    // waits for a running job to end, stores the type and returns true.
    bool SetThreadType(int type);
    int threadType() const { return m_nThreadType.load(); }
    bool isBusy() const { return m_bBusy.load(); }

    void GetPointerVector(QVector<QPoint>& out) const;
    void SetPointerVector(QVector<QPoint> table);

    // The node's current value, maximum and minimum on the worker's camera;
    // false, with the outputs untouched, when the camera or its node cannot
    // be read.
    bool GetLutIndex(long long& current, long long& maximum, long long& minimum);
    bool GetLutValue(long long& current, long long& maximum, long long& minimum);
    bool SetLutIndex(long long index);
    bool SetLutValue(long long value);

signals:
    // A table was read and is in the point vector.
    void SigUpdateLUTInfo(int nIndexMax, int nValueMax, float fxRate, float fyRate);
    // End of a load: whether a table arrived.
    void SigLoadFromCameraFinished(bool tableRead);
    // End of a write: the entries that could not be written, of all.
    void SigSetToCameraFinished(int failed, int total);
    void SigThreadEnd();

protected:
    void run() override;

private:
    using CameraRef = std::shared_ptr<QCameraTask>;
    CameraRef cameraRef() const;
    static bool readNode(
        QCameraTask* camera, const QString& name, long long& current, long long& maximum, long long& minimum);
    static bool writeNode(QCameraTask* camera, const QString& name, long long value);

    // Worker thread: false when no complete table was read (nothing adopted).
    bool GetPointFromCamera(QCameraTask* camera);
    bool GetPointGroup(QCameraTask* camera, int indexMax, int valueMax);
    void SetPointToCamera(QCameraTask* camera, int& failed, int& total);
    void ExitThread();
    void stopAndWait();

    std::atomic<bool> m_bBusy { false };
    std::atomic<bool> m_bStop { false };
    std::atomic<int> m_nThreadType { JOB_LOAD };
    std::atomic<long> m_lCameraID { -1 };
    // Guards m_vecPoints: the GUI copies it while a next job may already be
    // about to replace it.
    mutable std::mutex m_pointsMutex;
    QVector<QPoint> m_vecPoints;
    float m_fxRate = 0.0f; // worker thread
    float m_fyRate = 0.0f;
};
