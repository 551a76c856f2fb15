#pragma once

#include "QFrameBufManager.h"
#include "RecordInterface.h"
#include "VeskSaveTools.h"

#include <QDateTime>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

// The save side shared by the live camera task and the local-file task: the
// capture and recording flags, the capture folder, the capture schedule with
// its counters and image names, the stop notice (bus event 4), and the steps
// of a save loop that do not depend on where frames come from. Each task
// keeps its own frames, queue and locks, and says where its save path lies
// (IsSaveDiskFull).
//
// Threads: the flags are written by the GUI thread and the task's loops; the
// counters and names belong to the save loop while a capture runs (the
// camera task orders the GUI thread's end of a capture against it with its
// capture mutex).
class VeskSaveSide : public RecordInterface {
public:
    bool IsCapturing() override { return m_bCapturing; }
    bool IsRecording() override { return m_bRecording; }
    int GetCapturedImages() const { return m_nCapturedImages; }
    // Sends bus event 4 with a _STOP_RECORD_INFO_ of this task on the calling
    // thread; the central window stops the capture or recording on the GUI
    // thread.
    void notifyWidgetStopRecord(bool bShowImg, bool bFromReading, int nErrorCode);

protected:
    // How the task raises bus events from its worker threads.
    using NotifyFunc = std::function<void(int event, void* data)>;
    VeskSaveSide(long cameraId, NotifyFunc notify);
    ~VeskSaveSide() = default;
    VeskSaveSide(const VeskSaveSide&) = delete;
    VeskSaveSide& operator=(const VeskSaveSide&) = delete;

    // An output folder as a capture folder: forward slashes and no trailing
    // "/".
    static QString CaptureFolder(const QString& folder);

    // One capture step for one record taken from the save queue, by the
    // capture settings (frame span or time span, with fixed counts or
    // times); saveOne writes the image and returns 0 or an error code. An
    // error ends the capture with its notice, as does the fixed count or
    // time (with bShowImg set and code 0).
    void CaptureStep(const std::function<int()>& saveOne);

    // The index of an image name: 0 the local time (a second name within the
    // same millisecond gets "_1", a third "_2", ...), 1 the frame number, 2
    // the host time stamp in 16 digits; false for another type.
    bool ImageIndex(int indexType, quint64 frameNumber, quint64 hostTimeStamp, QString& index);

    // The disk check of a save loop for the record it took: frameBytes
    // twice over while recording, else times captureFactor, must fit twice
    // in the free space of the save path. When it does not, the capture and
    // the recording end with the write-failure notice, and false.
    bool DiskCheckStep(qint64 frameBytes, int captureFactor);
    // Whether the file system of the save path has fewer than 2 x need
    // bytes free.
    virtual bool IsSaveDiskFull(qint64 need) = 0;

    // A save queue of count records of recordSize bytes, when the memory
    // figures allow it. Refused or failed: null, and the capture or
    // recording is told (0x7000001c); the caller has set
    // m_bSaveBufRequested, so frames are not queued until the next start.
    // consumerRecords: records beside the queue for a save loop that borrows
    // them (QFrameBufManager::TakeOneRecord).
    std::unique_ptr<QFrameBufManager> NewSaveQueue(int count, unsigned recordSize,
        const VeskSaveTools::MemoryFigures& memory, unsigned consumerRecords = 0);

    std::atomic<bool> m_bCapturing { false };
    std::atomic<bool> m_bRecording { false };
    // A creation of the save queue was attempted since the last start.
    std::atomic<bool> m_bSaveBufRequested { false };
    QString m_strSavePath; // the capture folder, or the recording file
    std::atomic<int> m_nCapturedImages { 0 }; // save attempts of the capture
    unsigned m_nCaptureCounter = 0; // frame mode: frames seen; time mode: images saved + 1
    QDateTime m_captureStart; // time mode: start of the capture
    QDateTime m_nextCaptureTime; // time mode: due time of the next image
    QString m_strLastTimeName; // last time text of an image name
    int m_nSameTimeIndex = 0; // suffix of names within one millisecond

private:
    const long m_lNoticeCameraId;
    const NotifyFunc m_notify;
};
