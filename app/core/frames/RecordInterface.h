#pragma once

#include <QString>

// Capture and recording of whatever a view shows, live camera or local
// file, so that views and tools need not know which.
class RecordInterface {
public:
    virtual bool IsRecording() = 0;
    virtual QString saveRecordPath() = 0;
    virtual int StopRecord() = 0;
    virtual bool IsCapturing() = 0;
    // Start: 0 or a status code; end: the number of images captured.
    virtual int SetImgSave(bool on) = 0;
    virtual QString GetSaveCameFileName() = 0;
    // 0: the record command records video; otherwise it captures images.
    virtual int GetRecordMode() = 0;
    // type 0 AVI, 1 MP4, 2 raw frames back to back.
    virtual int StartRecord(QString path, int type) = 0;
    // "_w%1_h%2_p%3", with withRate followed by "_f" and the frame rate.
    virtual QString GetRawParam(bool withRate) = 0;

protected:
    // Owners delete the implementing class, never through this interface.
    ~RecordInterface() = default;
};
