#pragma once

#include "VeskPixelType.h"

#include <Pixmill.h>

#include <QString>

#include <memory>
#include <mutex>

class QFile;

// One handle of the image library for one owner (camera task, render
// manager, local-file task, tool). Adapters register under their camera id
// so that a colour-correction matrix reaches every adapter of a camera.
class QDataProcessManager {
public:
    explicit QDataProcessManager(long cameraId);
    ~QDataProcessManager();
    QDataProcessManager(const QDataProcessManager&) = delete;
    QDataProcessManager& operator=(const QDataProcessManager&) = delete;

    void CreateHandle();
    void DestroyHandle();
    bool HasHandle() const { return m_pHandle != nullptr; }
    long CameraId() const { return m_lCameraId; }

    static unsigned GetPixelSize(_VESK_PIXEL_TYPE_ type, unsigned width, unsigned height);
    static int GetConvertPixelFormat(VeskGvspPixelType type);

    unsigned CoverPixelType(_VESK_CONVERT_PIXEL_PARAM_EX_& param);
    unsigned ParseJpg(_VESK_DECODE_PARAM_& param);
    unsigned GetImageInfo(_GET_INFO_PARAM_T& param);
    unsigned SaveImage(_VESK_MP_SAVE_IMAGE_PARAM_EX_& param);
    unsigned SaveImageToFile(_VESK_MP_SAVE_IMAGE_TO_FILE_PARAM_EX2_& param);
    unsigned DecodeFromFile(_VESK_DECODE_FROM_FILE_PARAM_EX_& param);
    unsigned GetWhiteBalance(_VESK_IMG_CONVERT_PARAM_* image, _VESK_WHITE_BALANCE_PARAM_* wb);
    unsigned WhiteBalanceProcess(_VESK_IMG_CONVERT_PARAM_* image, _VESK_WHITE_BALANCE_PARAM_* wb);
    void SetBayerCCM(bool enable, int* matrix);
    static void SetBayerCCMParam(long cameraId, bool enable, int* matrix);

    // type: 0 AVI, 1 MP4, 2 raw frames written here, 3 none.
    unsigned StartRecord(_VESK_RECORD_PARAM_& param, int type, const QString& path);
    unsigned SaveRecord(unsigned char* data, unsigned len);
    unsigned StopRecord();

    QString RecordFileName() const { return m_strRecordFileName; }
    int RecordType() const { return m_nRecordType; }

    // Number of adapters registered under a camera id.
    static int RegisteredCount(long cameraId);

private:
    long m_lCameraId;
    bool m_bStopped = true;
    std::mutex m_mutex; // the recording calls
    void* m_pHandle = nullptr;
    std::unique_ptr<QFile> m_pRawFile;
    QString m_strRecordFileName;
    int m_nRecordType = 3;
};
