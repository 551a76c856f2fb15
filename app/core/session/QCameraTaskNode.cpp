// Node access, composed queries, transport settings and the display
// pass-throughs of a camera task.

#include "QCameraTask.h"

#include "QRenderManager.h"

#include <basekit/VeskClientStatus.h>
#include <basekit/VeskFunction.h>
#include <basekit/VeskStringUtil.h>
#include <grabwire/Grabwire.h>

#include <QDebug>

#include <cstring>

namespace {

void logFailure(const char* operation, unsigned code, int base)
{
    qCritical().noquote() << QStringLiteral("%1 Failed [Error Code : %2]")
                                 .arg(QLatin1String(operation), QString::number(code, base));
}

// Node names in the local 8-bit encoding, as the wrapper takes them. The
// names GenICam allows are ASCII, the same bytes in every such encoding:
// those skip the locale's codec.
QByteArray nodeName(const QString& name)
{
    for (const QChar c : name)
        if (c.unicode() >= 0x80)
            return name.toLocal8Bit();
    return name.toLatin1();
}

bool finish(unsigned status, int* code)
{
    if (code)
        *code = int(status);
    return status == 0;
}
// True, and logged, when there is no camera wrapper to call.
bool missingCamera(const Grabwire* camera)
{
    if (camera)
        return false;
    qCritical() << "CAMERA_POINT_NULL_RETURN";
    return true;
}

// Whether a missing wrapper is logged.
enum class Missing { Logged, Quiet };

// A call of the camera wrapper: 0x70000004 without one; a failure of a call
// with a name is logged under that name, its code in the given base.
template <typename Call>
unsigned wrapperCall(
    Grabwire* camera, Call call, const char* name = nullptr, int base = 16, Missing missing = Missing::Logged)
{
    if (!camera) {
        if (missing == Missing::Logged)
            qCritical() << "CAMERA_POINT_NULL_RETURN";
        return VESK_CLIENT_MISSING_OBJECT;
    }
    const unsigned code = call(*camera);
    if (code && name)
        logFailure(name, code, base);
    return code;
}
} // namespace

int QCameraTask::GetBaseNodeAccessMode(const QString& name, int* code)
{
    if (!m_pCamera)
        return 0;
    int mode = 0;
    finish(m_pCamera->GetNodeAccessMode(nodeName(name).constData(), &mode), code);
    return mode;
}

bool QCameraTask::GetIntegerNodePropertyValue(
    const QString& name, _VESKCC_INTVALUE_EX_T* value, int* code, bool checkReadable)
{
    if (!m_pCamera)
        return false;
    return finish(m_pCamera->GetIntegerNodeValue(nodeName(name).constData(), value, checkReadable), code);
}

bool QCameraTask::GetFloatNodePropertyValue(
    const QString& name, _VESKCC_FLOATVALUE_T* value, int* code, bool checkReadable)
{
    if (!m_pCamera)
        return false;
    return finish(m_pCamera->GetFloatNodeValue(nodeName(name).constData(), value, checkReadable), code);
}

bool QCameraTask::GetEnumerationNodePropertyValue(
    const QString& name, _VESKCC_ENUMVALUE_T* value, int* code, bool checkReadable)
{
    if (!m_pCamera)
        return false;
    return finish(m_pCamera->GetEnumNodeValue(nodeName(name).constData(), value, checkReadable), code);
}

bool QCameraTask::GetBooleanNodePropertyValue(const QString& name, bool* value, int* code, bool checkReadable)
{
    if (!m_pCamera)
        return false;
    return finish(m_pCamera->GetBoolNodeValue(nodeName(name).constData(), value, checkReadable), code);
}

bool QCameraTask::GetStringRegNodePropertyValue(
    const QString& name, QString& value, int* maxLength, int* code, bool checkReadable)
{
    if (!m_pCamera)
        return false;
    char buffer[256] = {};
    int length = 0;
    const unsigned status = m_pCamera->GetStringNodeValue(
        nodeName(name).constData(), buffer, sizeof buffer, &length, checkReadable);
    if (maxLength)
        *maxLength = length;
    // A value filling all 256 bytes has no terminator: convert by length.
    value = VeskInterface::GetEncodeQStringFromChar(buffer, int(strnlen(buffer, sizeof buffer)));
    return finish(status, code);
}

bool QCameraTask::SetIntegerNodePropertyValue(const QString& name, long long value, int* code)
{
    if (!m_pCamera)
        return false;
    return finish(m_pCamera->SetIntegerNodeValue(nodeName(name).constData(), value), code);
}

bool QCameraTask::SetFloatNodePropertyValue(const QString& name, float value, int* code)
{
    if (!m_pCamera)
        return false;
    return finish(m_pCamera->SetFloatNodeValue(nodeName(name).constData(), value), code);
}

bool QCameraTask::SetEnumerationNodePropertyValue(const QString& name, unsigned value, int* code)
{
    if (!m_pCamera)
        return false;
    return finish(m_pCamera->SetEnumNodeValue(nodeName(name).constData(), value), code);
}

bool QCameraTask::SetBooleanNodePropertyValue(const QString& name, bool value, int* code)
{
    if (!m_pCamera)
        return false;
    return finish(m_pCamera->SetBoolNodeValue(nodeName(name).constData(), value), code);
}

bool QCameraTask::SetStringRegNodePropertyValue(const QString& name, const QString& value, int* code)
{
    if (!m_pCamera || name.isEmpty())
        return false;
    char buffer[256] = {};
    VeskInterface::CovertEncodeCharFromQString(value, buffer, 255);
    buffer[255] = 0;
    return finish(m_pCamera->SetStringNodeValue(nodeName(name).constData(), buffer), code);
}

bool QCameraTask::SetCommandNodePropertyValue(const QString& name, int* code)
{
    if (!m_pCamera)
        return false;
    return finish(m_pCamera->SetCommandNodeValue(nodeName(name).constData()), code);
}

bool QCameraTask::GetValueFromReg(const long long& address, void* buffer, long long length, int* code)
{
    if (!m_pCamera)
        return false;
    return finish(m_pCamera->GetValueFromReg(address, buffer, length), code);
}

bool QCameraTask::SetValueFromReg(const long long& address, void* buffer, long long length, int* code)
{
    if (!m_pCamera)
        return false;
    return finish(m_pCamera->SetValueFromReg(address, buffer, length), code);
}

unsigned QCameraTask::ClearGenIcamBuffers()
{
    if (!m_pCamera)
        return VESK_CLIENT_MISSING_OBJECT;
    const unsigned code = m_pCamera->InvalidateNodes();
    if (code)
        logFailure("ClearGenIcamBuffers", code, 16);
    return code;
}

// ---- composed queries -----------------------------------------------------

bool QCameraTask::GetWidth(qint64& width)
{
    _VESKCC_INTVALUE_EX_T value {};
    if (!GetIntegerNodePropertyValue(QStringLiteral("Width"), &value)) {
        qCritical() << "GetWidth failed.";
        return false;
    }
    width = value.nCurValue;
    return true;
}

bool QCameraTask::GetHeight(qint64& height)
{
    _VESKCC_INTVALUE_EX_T value {};
    if (!GetIntegerNodePropertyValue(QStringLiteral("Height"), &value)) {
        qCritical() << "GetHeight failed.";
        return false;
    }
    height = value.nCurValue;
    return true;
}

bool QCameraTask::GetPixelFormat(VeskGvspPixelType& type)
{
    _VESKCC_ENUMVALUE_T value {};
    if (GetEnumerationNodePropertyValue(QStringLiteral("ImageCompressionMode"), &value)
        && value.nCurValue == 1) {
        type = VeskPixel::Jpeg;
        return true;
    }
    std::memset(&value, 0, sizeof value);
    if (!GetEnumerationNodePropertyValue(QStringLiteral("PixelFormat"), &value)) {
        qCritical() << "GetPixelFormat failed.";
        return false;
    }
    type = VeskGvspPixelType(value.nCurValue);
    return true;
}

bool QCameraTask::GetPixelSize(int& size)
{
    if (!m_pCamera)
        return false;
    _VESKCC_ENUMVALUE_T value {};
    if (!GetEnumerationNodePropertyValue(QStringLiteral("PixelSize"), &value)) {
        qCritical() << "GetPixelSize failed.";
        return false;
    }
    size = int(value.nCurValue);
    return true;
}

int QCameraTask::GetTriggerMode()
{
    _VESKCC_ENUMVALUE_T value {};
    if (!GetEnumerationNodePropertyValue(QStringLiteral("TriggerMode"), &value)) {
        qCritical() << "GetTriggerMode failed.";
        return -1;
    }
    return int(value.nCurValue);
}

bool QCameraTask::SetTriggerMode(int mode)
{
    if (!SetEnumerationNodePropertyValue(QStringLiteral("TriggerMode"), unsigned(mode))) {
        qCritical() << "SetTriggerMode failed.";
        return false;
    }
    return true;
}

bool QCameraTask::GetActualLineRate(qint64& rate)
{
    _VESKCC_INTVALUE_EX_T value {};
    if (!GetIntegerNodePropertyValue(QStringLiteral("ResultingLineRate"), &value))
        return false;
    rate = value.nCurValue;
    return true;
}

bool QCameraTask::GetChunkDataEnabled(bool& enabled)
{
    if (!m_pCamera)
        return false;
    return GetBooleanNodePropertyValue(QStringLiteral("ChunkModeActive"), &enabled);
}

unsigned QCameraTask::XML_TLParamsLock(bool lock)
{
    if (missingCamera(m_pCamera.get()))
        return VESK_CLIENT_MISSING_OBJECT;
    SetIntegerNodePropertyValue(QStringLiteral("TLParamsLocked"), lock ? 1 : 0);
    return 0;
}

int QCameraTask::GetCamSacnType()
{
    _VESKCC_ENUMVALUE_T value {};
    return GetEnumerationNodePropertyValue(QStringLiteral("DeviceScanType"), &value) ? int(value.nCurValue)
                                                                                     : 0;
}

int QCameraTask::GetSacnMode()
{
    _VESKCC_ENUMVALUE_T value {};
    return GetEnumerationNodePropertyValue(QStringLiteral("ScanMode"), &value) ? int(value.nCurValue) : 0;
}

bool QCameraTask::IsSupportDpc()
{
    if (GetCamSacnType() == 1)
        return false;
    return GetBaseNodeAccessMode(QStringLiteral("DPCValueAll")) == 4;
}

bool QCameraTask::ExportDpcDataMode()
{
    if (m_bInterface || m_stDevInfo.nTLayerType != LUMO_INTERFACE_GIGE)
        return false;
    bool bigEndian = false;
    return GetBooleanNodePropertyValue(QStringLiteral("GevDeviceModeIsBigEndian"), &bigEndian) && bigEndian;
}

bool QCameraTask::IsBayerFrame()
{
    VeskGvspPixelType type = 0;
    return GetPixelFormat(type) && QRenderManager::IsBayerFrame(type);
}

bool QCameraTask::IsOtherCamera()
{
    if (VeskInterface::isNeutralVision())
        return false;
    const QStringList filters
        = VeskInterface::basicFeatureFilter().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (filters.isEmpty())
        return false;
    const char* vendor = nullptr;
    switch (m_stDevInfo.nTLayerType) {
    case LUMO_INTERFACE_GIGE:
        vendor = m_stDevInfo.SpecialInfo.stGigEInfo.chManufacturerName;
        break;
    case LUMO_INTERFACE_USB3:
        vendor = m_stDevInfo.SpecialInfo.stUsb3VInfo.chManufacturerName;
        break;
    case LUMO_INTERFACE_CAMERALINK:
        vendor = m_stDevInfo.SpecialInfo.stCamLInfo.chManufacturerName;
        break;
    default:
        vendor = m_stDevInfo.SpecialInfo.stGenTLInfo.chManufacturerName;
        break;
    }
    const QString name = VeskInterface::GetEncodeQStringFromChar(vendor, int(strnlen(vendor, 64)));
    if (filters.contains(name))
        return false;
    qInfo().noquote() << name;
    return true;
}

// ---- device settings ------------------------------------------------------

unsigned QCameraTask::OnSetThrowAbnormalImage(bool drop)
{
    return wrapperCall(m_pCamera.get(), [&](Grabwire& c) { return c.SetThrowAbnormalImage(drop); });
}

unsigned QCameraTask::GetOptimalPacketSize(unsigned* size)
{
    return wrapperCall(m_pCamera.get(), [&](Grabwire& c) { return c.GetOptimalPacketSize(size); });
}

unsigned QCameraTask::setResendInfo(bool enable, unsigned maxPercent, unsigned timeoutMs)
{
    return wrapperCall(
        m_pCamera.get(), [&](Grabwire& c) { return c.SetResendInfo(enable ? 1 : 0, maxPercent, timeoutMs); },
        "Set Resend Info");
}

unsigned QCameraTask::GetDeviceBauderate(unsigned& rate)
{
    return wrapperCall(
        m_pCamera.get(), [&](Grabwire& c) { return c.GetDeviceBaudrate(&rate); }, "GetDeviceBauderate", 10);
}
unsigned QCameraTask::SetDeviceBauderate(unsigned rate)
{
    return wrapperCall(
        m_pCamera.get(), [&](Grabwire& c) { return c.SetDeviceBaudrate(rate); }, "SetDeviceBauderate", 16);
}
unsigned QCameraTask::GetSupportBauderates(unsigned& rates)
{
    return wrapperCall(
        m_pCamera.get(), [&](Grabwire& c) { return c.GetSupportBaudrate(&rates); }, "GetSupportBauderates",
        16);
}
unsigned QCameraTask::SetGigeGvspTimeout(unsigned ms)
{
    return wrapperCall(
        m_pCamera.get(), [&](Grabwire& c) { return c.SetGigeGvspTimeout(ms); }, "SetGigeGvspTimeout", 10);
}
unsigned QCameraTask::GetGigeGvspTimeout(unsigned& ms)
{
    return wrapperCall(
        m_pCamera.get(), [&](Grabwire& c) { return c.GetGigeGvspTimeout(&ms); }, "GetGigeGvspTimeout", 10);
}
unsigned QCameraTask::SetGigeGvcpTimeout(unsigned ms)
{
    return wrapperCall(
        m_pCamera.get(), [&](Grabwire& c) { return c.SetGigeGvcpTimeout(ms); }, "SetGigeGvcpTimeout", 10);
}
unsigned QCameraTask::GetGigeGvcpTimeout(unsigned& ms)
{
    return wrapperCall(
        m_pCamera.get(), [&](Grabwire& c) { return c.GetGigeGvcpTimeout(&ms); }, "GetGigeGvcpTimeout", 10);
}
unsigned QCameraTask::SetGigeRetryGvcpTimes(unsigned times)
{
    return wrapperCall(
        m_pCamera.get(), [&](Grabwire& c) { return c.SetGigeRetryGvcpTimes(times); }, "SetGigeRetryGvcpTimes",
        10);
}
unsigned QCameraTask::GetGigeRetryGvcpTimes(unsigned& times)
{
    return wrapperCall(
        m_pCamera.get(), [&](Grabwire& c) { return c.GetGigeRetryGvcpTimes(&times); },
        "GetGigeRetryGvcpTimes", 10);
}
unsigned QCameraTask::SetUsbTransferSize(unsigned size)
{
    return wrapperCall(
        m_pCamera.get(), [&](Grabwire& c) { return c.SetUsbTransferSize(size); }, "SetUsbTransferSize", 10);
}
unsigned QCameraTask::GetUsbTransferSize(unsigned& size)
{
    return wrapperCall(
        m_pCamera.get(), [&](Grabwire& c) { return c.GetUsbTransferSize(&size); }, "GetUsbTransferSize", 10);
}
unsigned QCameraTask::SetUsbTransferWays(unsigned ways)
{
    return wrapperCall(
        m_pCamera.get(), [&](Grabwire& c) { return c.SetUsbTransferWays(ways); }, "SetUsbTransferWays", 10);
}
unsigned QCameraTask::GetUsbTransferWays(unsigned& ways)
{
    return wrapperCall(
        m_pCamera.get(), [&](Grabwire& c) { return c.GetUsbTransferWays(&ways); }, "GetUsbTransferWays", 10);
}

unsigned QCameraTask::SetTransmissionType(_VESK_TRANSMISSION_TYPE_T* type)
{
    return wrapperCall(
        m_pCamera.get(), [&](Grabwire& c) { return c.SetTransmissionType(type); }, "SetTransmissionType", 16,
        Missing::Quiet);
}
unsigned QCameraTask::LoadFeatures(const QString& path)
{
    return wrapperCall(
        m_pCamera.get(), [&](Grabwire& c) { return c.LoadFeatures(path.toLocal8Bit().constData()); },
        "LoadFeatures", 16, Missing::Quiet);
}
unsigned QCameraTask::SaveFeatures(const QString& path)
{
    return wrapperCall(
        m_pCamera.get(), [&](Grabwire& c) { return c.SaveFeatures(path.toLocal8Bit().constData()); },
        "SaveFeatures", 16, Missing::Quiet);
}

unsigned QCameraTask::FileAccessRead(char* localFile, char* deviceFile)
{
    if (!m_pCamera)
        return VESK_CLIENT_MISSING_OBJECT;
    _VESK_CC_FILE_ACCESS_T request {};
    request.pUserFileName = localFile;
    request.pDevFileName = deviceFile;
    return m_pCamera->FileAccessRead(&request);
}

unsigned QCameraTask::FileAccessWrite(char* localFile, char* deviceFile)
{
    if (!m_pCamera)
        return VESK_CLIENT_MISSING_OBJECT;
    _VESK_CC_FILE_ACCESS_T request {};
    request.pUserFileName = localFile;
    request.pDevFileName = deviceFile;
    return m_pCamera->FileAccessWrite(&request);
}

unsigned QCameraTask::FileAccessProgress(long long& done, long long& total)
{
    if (!m_pCamera)
        return VESK_CLIENT_MISSING_OBJECT;
    // The wrapper reports (total, completed).
    return m_pCamera->FileAccessProgress(&total, &done);
}

unsigned QCameraTask::ForceIP(unsigned ip, unsigned mask, unsigned gateway)
{
    return wrapperCall(m_pCamera.get(), [&](Grabwire& c) { return c.ForceIP(ip, mask, gateway); });
}

unsigned QCameraTask::ForceIPType(unsigned type)
{
    return wrapperCall(m_pCamera.get(), [&](Grabwire& c) { return c.ForceIPType(type); });
}

// ---- display pass-throughs ------------------------------------------------

void QCameraTask::SetBayerInterpolation(int method)
{
    if (!m_pRenderManager)
        return;
    m_pRenderManager->SetBayerInterpolation(method);
    m_nBayerInterpolation = method;
}

void QCameraTask::SetBayerWbMode(_BAYER_WB_MODE_ mode)
{
    if (m_pRenderManager)
        m_pRenderManager->SetBayerWbMode(mode);
}

void QCameraTask::GetBayerWb(_VESK_WHITE_BALANCE_PARAM_& param)
{
    if (m_pRenderManager)
        m_pRenderManager->GetBayerWb(param);
}

void QCameraTask::SetBayerWb(_VESK_WHITE_BALANCE_PARAM_ param)
{
    if (m_pRenderManager)
        m_pRenderManager->SetBayerWb(param);
}

void QCameraTask::setDisplaycallBack(
    void (*fn)(unsigned char*, unsigned, unsigned, unsigned, unsigned, VeskGvspPixelType, void*), void* user)
{
    if (m_pRenderManager)
        m_pRenderManager->SetDisplayFrameCall(fn, user);
}

void QCameraTask::SetDisplayWnd(void* window, int width, int height)
{
    if (!m_pRenderManager)
        return;
    m_pRenderManager->SetPlayWnd(window, width, height);
    m_bHaveRenderWindow = window != nullptr;
}

void QCameraTask::StartRender(bool pullMode)
{
    if (!m_pRenderManager)
        return;
    m_pRenderManager->StartRender(pullMode);
    m_pRenderManager->SetCanUpdateRender(true);
}

unsigned QCameraTask::SetMainDisplayRect(tagZQRectF* src, tagZQRectF* dst)
{
    if (!m_pRenderManager) {
        qCritical() << "CAMERA_POINT_NULL_RETURN";
        return VESK_CLIENT_MISSING_OBJECT;
    }
    return unsigned(m_pRenderManager->SetMainDisplayRect(src, dst));
}

unsigned QCameraTask::SetSubDisplayRect(tagZQRectF* src, tagZQRectF* dst)
{
    if (!m_pRenderManager) {
        qCritical() << "CAMERA_POINT_NULL_RETURN";
        return VESK_CLIENT_MISSING_OBJECT;
    }
    return unsigned(m_pRenderManager->SetSubDisplayRect(src, dst));
}

bool QCameraTask::IsRendering()
{
    return m_pRenderManager && m_pRenderManager->IsRendering();
}

bool QCameraTask::IsDisplay()
{
    return m_pRenderManager && m_pRenderManager->IsDisplay();
}

void QCameraTask::StopRender()
{
    if (m_pRenderManager)
        m_pRenderManager->StopRender();
}

void QCameraTask::ChangedDisplay()
{
    if (m_pRenderManager)
        m_pRenderManager->ChangedDisplay();
}

void QCameraTask::SetDisplayRate(int rate)
{
    if (m_pRenderManager)
        m_pRenderManager->SetDisplayRate(rate);
}

void QCameraTask::RotateLeft()
{
    if (m_pRenderManager)
        m_pRenderManager->RotateLeft();
}

void QCameraTask::RotateRight()
{
    if (m_pRenderManager)
        m_pRenderManager->RotateRight();
}

void QCameraTask::ResetRotateDegree()
{
    if (m_pRenderManager)
        m_pRenderManager->ResetRotateDegree();
}

float QCameraTask::RotateDegree() const
{
    return m_pRenderManager ? m_pRenderManager->RotateDegree() : 0.0f;
}

bool QCameraTask::IsMeetZoomCondition() const
{
    return m_pRenderManager && m_pRenderManager->IsMeetZoomCondition();
}

bool QCameraTask::IsRotate180Degree() const
{
    return m_pRenderManager && m_pRenderManager->IsRotate180Degree();
}

bool QCameraTask::IsRotateRight90Degree() const
{
    return m_pRenderManager && m_pRenderManager->IsRotateRight90Degree();
}

bool QCameraTask::IsNeedReverseXYAfterRotate() const
{
    return m_pRenderManager && m_pRenderManager->IsNeedReverseXYAfterRotate();
}

bool QCameraTask::SetDisplayFrame()
{
    return m_pRenderManager && m_pRenderManager->SetDisplayFrame();
}

bool QCameraTask::IsRenderSucceed() const
{
    return m_pRenderManager && m_pRenderManager->IsRenderSucceed();
}

bool QCameraTask::IsGDIRender() const
{
    return m_pRenderManager && m_pRenderManager->IsGDIRender();
}

bool QCameraTask::AddSubPort(void* window, bool withCallback)
{
    return m_pRenderManager && m_pRenderManager->AddSubPort(window, withCallback);
}

void QCameraTask::DelSubPort()
{
    if (m_pRenderManager)
        m_pRenderManager->DelSubPort();
}

void QCameraTask::RotateSubDisplayPort()
{
    if (m_pRenderManager)
        m_pRenderManager->RotateSubDisplayPort();
}
