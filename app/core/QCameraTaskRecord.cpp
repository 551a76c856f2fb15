// Recording of a grabbing camera into one AVI, MP4 or raw file.

#include "QCameraTask.h"

int QCameraTask::StopRecord()
{
    m_bRecording = false;
    return 0;
}

int QCameraTask::StartRecord(QString, int)
{
    return 0x70000001;
}

int QCameraTask::InitRecord(bool, int)
{
    return 0;
}

void QCameraTask::SaveRecord() { }
