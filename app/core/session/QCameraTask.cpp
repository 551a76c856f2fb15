// Creation, connection and tear-down of a camera task, its callbacks and the
// device's XML.

#include "QCameraTask.h"

#include "QDataProcessManager.h"
#include "QFrameBufManager.h"
#include "QFunction.h"
#include "QRenderManager.h"
#include "VeskListenTools.h"

#include <basekit/VeskClientStatus.h>

#include <grabwire/Grabwire.h>

#include <QDebug>
#include <QDomElement>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace {
// 3 MiB, the first offer for a description; readXml allocates again when the device reports that
// much or more.
constexpr unsigned kXmlBufferSize = 0x300000;

// A zeroed buffer from calloc: a block this large comes zeroed from the
// system, and only the pages the description is written to are touched,
// where a zero-filled new[] would write all 3 MiB first.
struct FreeBuffer {
    // Memory from calloc must go back through free, which the default deleter of unique_ptr would
    // not do.
    void operator()(unsigned char* p) const { std::free(p); }
};
using ZeroedBuffer = std::unique_ptr<unsigned char[], FreeBuffer>;

ZeroedBuffer zeroedBuffer(size_t size)
{
    return ZeroedBuffer(static_cast<unsigned char*>(std::calloc(size, 1)));
}
constexpr unsigned kExceptionDisconnect = 0x8001;
} // namespace

QCameraTask::Hooks& QCameraTask::HookTable()
{
    // Built on first use, so it is ready however early a task or SetHooks asks for it. One table
    // serves all tasks.
    static Hooks hooks;
    return hooks;
}

void QCameraTask::SetHooks(const Hooks& hooks)
{
    // Replaces the whole table without a lock, so hooks belong in place before tasks run on other
    // threads. Entries left empty fall back to the defaults at their place of use.
    HookTable() = hooks;
}

QCameraTask::QCameraTask(long cameraId, bool isInterface, const _LUMO_DEVICE_INFO_EX_& info)
    : VeskSaveSide(cameraId,
        [](int event, void* data) {
            // The table is read at each event, so a hook set after the task was built still
            // counts. The bus is used only when no hook is set, and the event is dropped when
            // neither exists.
            const Hooks& hooks = HookTable();
            if (hooks.notifyListeners)
                hooks.notifyListeners(event, data);
            else if (VeskListenTools* bus = VeskListenTools::instance())
                bus->notifyListeners(event, data);
        })
    , m_lCameraId(cameraId)
    , m_stDevInfo(info)
    , m_bInterface(isInterface)
{
    // A starting value for USB3; ConnectCamera replaces it when the camera has a readable
    // timestamp node.
    if (m_stDevInfo.nTLayerType == LUMO_INTERFACE_USB3)
        m_nTimestampTick = 100000000ull;
    // The destructor does not run for a constructor that throws, so the parts already built are
    // taken down here. createCameraTask catches the exception.
    if (!Initialize()) {
        UnInitialize();
        throw std::bad_alloc();
    }
}

QCameraTask::~QCameraTask()
{
    // The notice goes out before the tear-down begins, while the task still has its parts.
    if (QFunction* function = QFunction::Instance())
        function->Notify(m_lCameraId, QFunction::NOTIFY_TASK_DESTROYED);
    UnInitialize();
}

bool QCameraTask::Initialize()
{
    m_pPathBuffer.reset(new (std::nothrow) uint32_t[16]());
    if (!m_pPathBuffer)
        return false;
    m_pCamera = std::make_unique<Grabwire>();
    // An interface has no image stream and gets the wrapper alone. Code shared with cameras must
    // therefore expect null process and render managers.
    if (m_bInterface)
        return true;
    m_pCamera->Init(&m_stDevInfo, false);
    m_pProcessManager = std::make_unique<QDataProcessManager>(m_lCameraId);
    m_pRenderManager = std::make_unique<QRenderManager>(m_lCameraId);
    // The render manager keeps a plain pointer to this task, so it must not outlive it;
    // UnInitialize destroys it.
    m_pRenderManager->SetGetFrameDataCallBack(GetFrameRateFunc, GetFrameDataFunc, this);
    m_pRenderManager->SetThermalTarget(this);
    std::memset(&m_stEmbedded, 0, sizeof m_stEmbedded);
    return true;
}

// Also runs on a task that Initialize left half built, hence the check on m_pCamera. The order
// matters: loops stop first, frames go back next, and the objects that serve both go last.
void QCameraTask::UnInitialize()
{
    qDeleteAll(m_mapTrans);
    // qDeleteAll leaves the freed pointers in the map; clearing it keeps lookups away from them.
    m_mapTrans.clear();
    m_pPathBuffer.reset();
    m_bStop = true;
    m_bSaveStop = true;
    // Needs the camera wrapper and the render manager, so both are destroyed further down. It does
    // nothing when the task is not connected.
    DisConnectCamera();
    // A camera lost while grabbing may still hold its loops' results.
    stopPipelineLoops();
    stopSaveLoop();
    if (m_pCamera) {
        // Every held frame goes back before the wrapper and its pools go.
        ReleaseSDKFrame();
        std::lock_guard<std::mutex> frameLock(m_frameMutex);
        m_pCamera->FreeFrameInfo(&m_stCurFrame);
        std::memset(&m_stCurFrame, 0, sizeof m_stCurFrame);
    }
    m_pRenderManager.reset();
    m_pProcessManager.reset();
    m_pCamera.reset();
    {
        std::lock_guard<std::mutex> lock(m_copyMutex);
        m_pFrameCopy.Free();
    }
    dropSaveQueue();
    m_lstRing.Clear();
}

QString QCameraTask::GenTLType() const
{
    if (m_stDevInfo.nTLayerType != LUMO_INTERFACE_GENTL)
        return QString();
    // The length is bounded at 64, so a field filled to its end without a terminator is still read
    // correctly.
    return QString::fromUtf8(m_stDevInfo.SpecialInfo.stGenTLInfo.chTLType,
        int(strnlen(m_stDevInfo.SpecialInfo.stGenTLInfo.chTLType, 64)));
}

void QCameraTask::SetGenTLInterfaceInfo(const _LUMO_GENTL_IF_INFO_& info)
{
    // Makes ConnectCamera open an interface instead of a camera, so it has to be called before
    // connecting.
    m_bInterface = true;
    m_stIfInfo = info;
}

unsigned QCameraTask::ChangeDeviceInfo(const _LUMO_DEVICE_INFO_EX_& info)
{
    m_stDevInfo = info;
    // With no wrapper only the stored copy changes, which counts as success.
    return m_pCamera ? m_pCamera->ChangeDeviceInfo(&m_stDevInfo) : 0;
}

// Reads one of the device's two descriptions into out, with a second attempt when the first buffer
// is too small. A failed read of the main description still hands back the text received; a failed
// translation leaves out empty.
unsigned QCameraTask::readXml(bool translation, QByteArray& out)
{
    out.clear();
    // One byte more than offered, so that a text filling the buffer still
    // ends inside it.
    ZeroedBuffer buffer = zeroedBuffer(size_t(kXmlBufferSize) + 1);
    if (!buffer)
        return VESK_CLIENT_NO_MEMORY;
    unsigned length = 0;
    auto read = [&](unsigned char* buf, unsigned size) {
        return translation ? m_pCamera->GetGenICamTranslateXml(buf, size, &length)
                           : m_pCamera->GetGenICamXml(buf, size, &length);
    };
    unsigned size = kXmlBufferSize;
    unsigned code = read(buffer.get(), size);
    // A length equal to the buffer size counts as too small as well. A report of 4000000 bytes
    // against 3145728 leads to a second buffer of 4000001, with 4000000 offered to the device.
    if (length >= kXmlBufferSize) {
        const unsigned needed = length;
        buffer = zeroedBuffer(size_t(needed) + 1);
        if (!buffer)
            return VESK_CLIENT_MISSING_OBJECT;
        size = needed;
        length = 0;
        code = read(buffer.get(), size);
        // The second call may succeed without reporting a length; the size from the first call
        // then stands in.
        if (length == 0 && code == 0)
            length = needed;
    }
    if (code == 0 || !translation) {
        // The length is only an upper bound, limited to what was offered, or the whole size when
        // none was reported. The text ends at the first zero byte within it.
        const unsigned limit = std::min(length ? length : size, size);
        const char* text = reinterpret_cast<const char*>(buffer.get());
        out = QByteArray(text, int(strnlen(text, limit)));
    }
    return code;
}

unsigned QCameraTask::ConnectCamera(unsigned accessMode)
{
    // An open device is left as it is, so a different access mode takes effect only after a
    // disconnect.
    if (m_nState != 0)
        return 0;
    if (!m_pCamera) {
        qCritical() << "CAMERA_POINT_NULL_RETURN";
        return VESK_CLIENT_MISSING_OBJECT;
    }
    unsigned code = m_bInterface ? m_pCamera->OpenGenTLInterface(&m_hInterface, &m_stIfInfo)
                                 : m_pCamera->Connect(accessMode);
    if (code != 0)
        return code;

    QByteArray xml;
    code = readXml(false, xml);
    if (code == VESK_CLIENT_NO_MEMORY || code == VESK_CLIENT_MISSING_OBJECT)
        return code;
    m_domXml = QDomDocument();
    // Parsing comes before the check of the code, so a text received along with an error is still
    // kept in m_domXml.
    if (!xml.isEmpty() || code == 0) {
        if (!m_domXml.setContent(xml)) {
            qCritical() << "Create XML DomDocument Failed";
            // What was read up to the fault is no description of the camera.
            m_domXml = QDomDocument();
        }
    }
    if (code != 0)
        return code;

    QByteArray translation;
    const unsigned translated = readXml(true, translation);
    if (translated == VESK_CLIENT_NO_MEMORY || translated == VESK_CLIENT_MISSING_OBJECT)
        return translated;
    // A translation that cannot be read does not stop the connect; the name lookups then use the
    // hooks.
    if (translated == 0) {
        QDomDocument doc;
        if (!doc.setContent(translation)) {
            qCritical() << "Create XML Translate DomDocument Failed";
        } else if (HookTable().parseOneFeature) {
            // A feature described twice: the parser replaces and frees the
            // earlier record, so the last description counts.
            for (QDomElement e = doc.documentElement().firstChildElement(QStringLiteral("Feature"));
                 !e.isNull(); e = e.nextSiblingElement(QStringLiteral("Feature")))
                HookTable().parseOneFeature(e, m_mapTrans);
        }
    }

    // State 1 is connected, 2 grabbing and 0 closed. From here on DisConnectCamera does its work
    // instead of returning at once.
    m_nState = 1;
    m_pCamera->RegisterAllCameraEventCB(CameraEventCallBack, this);
    if (!m_bInterface) {
        m_pCamera->RegisterExceptionCallBack(CameraExceptionCallBack, this);
        m_pProcessManager->CreateHandle();
        bool enabled = false;
        m_bChunkSupported = GetChunkDataEnabled(enabled);
        m_bChunkEnabled = enabled;
        // The access mode of this node decides whether the camera is handled as thermal: 2, 3 and
        // 4 do, other results do not.
        const int mode = GetBaseNodeAccessMode(QStringLiteral("TempControlLoad"));
        m_bThermal = mode == 2 || mode == 3 || mode == 4;
        // Tried in this order, and the first node that can be read wins. If none can,
        // m_nTimestampTick keeps its value.
        if (!ReReadValue(QStringLiteral("GevTimestampTickFrequency"))
            && !ReReadValue(QStringLiteral("DeviceTimestampTickFrequency")))
            ReReadValue(QStringLiteral("DeviceTimestampIncrement"));
    }
    return 0;
}

// Refreshes the cached copy of one node. False means that the name is not cached here, the node
// could not be read or, for the frame rate, the camera is not grabbing; the cached values then
// stay.
bool QCameraTask::ReReadValue(const QString& name)
{
    if (name == QLatin1String("GevTimestampTickFrequency")
        || name == QLatin1String("DeviceTimestampTickFrequency")
        || name == QLatin1String("DeviceTimestampIncrement")) {
        _VESKCC_INTVALUE_EX_T value {};
        if (!GetIntegerNodePropertyValue(name, &value))
            return false;
        m_nTimestampTick = static_cast<unsigned long long>(value.nCurValue);
        return true;
    }
    if (name == QLatin1String("ResultingFrameRate")) {
        if (m_nState != 2)
            return false;
        _VESKCC_ENUMVALUE_T scan {};
        if (GetEnumerationNodePropertyValue(QStringLiteral("ScanMode"), &scan) && scan.nCurValue == 1) {
            // Scan mode 1 gets a cap of 2^31, which in practice is no limit.
            m_fFrameRateCap = 2147483648.0f;
        } else {
            _VESKCC_FLOATVALUE_T rate {};
            if (!GetFloatNodePropertyValue(name, &rate))
                return false;
            m_fFrameRateCap = rate.fCurValue;
        }
        // The shown rate is only ever lowered: 40 with a cap of 25 becomes 25, while 20 stays 20.
        if (m_fFrameRate > m_fFrameRateCap)
            m_fFrameRate = m_fFrameRateCap.load();
        return true;
    }
    return false;
}

unsigned QCameraTask::DisConnectCamera()
{
    if (m_nState == 0)
        return 0;
    if (m_bInterface) {
        if (!m_pCamera)
            return VESK_CLIENT_MISSING_OBJECT;
        const unsigned code = m_pCamera->CloseGenTLInterface(m_hInterface);
        if (code == 0) {
            // The handle is forgotten only after a successful close, so a failed one can be
            // repeated.
            m_nState = 0;
            m_hInterface = nullptr;
        }
        return code;
    }
    if (!m_pCamera || !m_pRenderManager) {
        qCritical() << "CAMERA_POINT_NULL_RETURN";
        return VESK_CLIENT_MISSING_OBJECT;
    }
    // Callbacks and rendering end before the stream and the device they use. Each step that fails
    // returns its code at once and skips those after it.
    m_pCamera->RegisterExceptionCallBack(nullptr, nullptr);
    m_pRenderManager->StopRender();
    if (m_nState == 2) {
        if (unsigned code = StopGrabbing())
            return code;
    }
    releaseCurrentFrame();
    if (unsigned code = m_pCamera->DisConnect(false))
        return code;
    // Cleared only once the device has closed; after a failed close a later call passes the check
    // at the top and tries again.
    m_nState = 0;
    m_bHaveFrameData = false;
    m_bHaveRenderWindow = false;
    m_pProcessManager->DestroyHandle();
    dropSaveQueue();
    return 0;
}

void QCameraTask::OnCameraDisconnectCallBack()
{
    // The loops stop before anyone is told, so the handler does not meet them still at work on a
    // lost device.
    stopPipelineLoops();
    stopSaveLoop();
    // With a handler set, m_nState is left alone, so DisConnectCameraCallBack can still see that
    // the camera was grabbing. Without one the task simply counts as closed.
    if (DisconnectCallBack fn = m_pDisconnectFn.load())
        fn(m_pDisconnectUser.load(), m_lCameraId);
    else
        m_nState = 0;
}

// The tear-down for a device that is already gone. Unlike DisConnectCamera it ignores the codes of
// the calls to the device, as these may well fail, and carries on to state 0.
void QCameraTask::DisConnectCameraCallBack()
{
    if (m_pCamera && m_pRenderManager) {
        m_pCamera->RegisterAllCameraEventCB(nullptr, nullptr);
        m_pCamera->RegisterExceptionCallBack(nullptr, nullptr);
        m_pRenderManager->StopRender();
    }
    // Must precede the emptying of the save queue, or a running loop could still work on its
    // entries.
    stopPipelineLoops();
    stopSaveLoop();
    if (m_nState == 2 && m_pCamera) {
        m_pCamera->StopGrabbing();
        ReleaseSDKFrame();
        XML_TLParamsLock(false);
        dropSaveQueue();
        if (!m_pRenderManager)
            return;
        m_pRenderManager->SetCanUpdateRender(false);
        m_nState = 1;
        m_bCapturing = false;
        m_bRecording = false;
    }
    if (m_pProcessManager)
        m_pProcessManager->DestroyHandle();
    dropSaveQueue();
    m_nState = 0;
    m_bHaveFrameData = false;
    m_bHaveRenderWindow = false;
    if (m_pCamera) {
        // The held frame belongs to the wrapper and goes back before the connection is closed.
        releaseCurrentFrame();
        m_pCamera->DisConnect(false);
    }
}

void QCameraTask::releaseCurrentFrame()
{
    // The frame goes back while the device is still open.
    std::lock_guard<std::mutex> frame(m_frameMutex);
    m_pCamera->FreeFrameInfo(&m_stCurFrame);
    // Zeroed so that the next release, such as the one in UnInitialize, does not hand the same
    // buffer back twice. Callers make sure that m_pCamera exists.
    std::memset(&m_stCurFrame, 0, sizeof m_stCurFrame);
    m_bFrameStale = true;
}

void QCameraTask::OnCameraEventCallBack(_VESK_EVENT_OUT_INFO_* info)
{
    if (HookTable().eventLog)
        HookTable().eventLog(m_lCameraId, info);
}

QString QCameraTask::GetDisplayNameTrans(const QString& feature) const
{
    auto it = m_mapTrans.constFind(feature);
    // The device's own translation wins over the hook, even when its text is empty.
    if (it != m_mapTrans.constEnd())
        return it.value()->strDisplayNameCn;
    return HookTable().displayNameTrans ? HookTable().displayNameTrans(feature) : QString();
}

QString QCameraTask::GetDescriptionTrans(const QString& feature) const
{
    auto it = m_mapTrans.constFind(feature);
    if (it != m_mapTrans.constEnd())
        return it.value()->strDescriptionCn;
    return HookTable().descriptionTrans ? HookTable().descriptionTrans(feature) : QString();
}

QString QCameraTask::GetEnumerationTrans(const QString& feature, const QString& entry) const
{
    auto it = m_mapTrans.constFind(feature);
    if (it != m_mapTrans.constEnd()) {
        auto e = it.value()->mapEnumEntries.constFind(entry);
        // Once the device describes the feature, an entry it lacks gives an empty string; the hook
        // is not asked.
        return e == it.value()->mapEnumEntries.constEnd() ? QString() : e.value().strDisplayNameCn;
    }
    return HookTable().enumerationTrans ? HookTable().enumerationTrans(feature, entry) : QString();
}

bool QCameraTask::IsDriverWorking()
{
    // Stays false when the wrapper's call fails without writing an answer.
    bool working = false;
    if (!m_pCamera)
        return false;
    m_pCamera->IsDriverWorking(&working);
    return working;
}

unsigned QCameraTask::GetMatchInfoDetect(_VESK_ALL_MATCH_INFO_& info)
{
    if (!m_pCamera) {
        qCritical() << "CAMERA_POINT_NULL_RETURN";
        return VESK_CLIENT_MISSING_OBJECT;
    }
    return m_pCamera->GetMatchInfoDetect(&info);
}

void QCameraTask::SetCameraDisconnectCallBackInfo(DisconnectCallBack fn, void* user)
{
    // The user pointer is stored before the function, and OnCameraDisconnectCallBack loads them
    // the other way round, so a newly set function is not called with a user pointer that has yet
    // to arrive.
    m_pDisconnectUser = user;
    m_pDisconnectFn = fn;
}

void QCameraTask::SetFrameSizeChangedCallBack(FrameSizeChangedCallBack fn, void* user)
{
    m_pFrameSizeUser = user;
    m_pFrameSizeFn = fn;
}

void QCameraTask::SetRunOnceGetOneFrameEndCallBack(DisconnectCallBack fn, void* user)
{
    m_pOneFrameEndUser = user;
    m_pOneFrameEndFn = fn;
}

void CameraExceptionCallBack(unsigned msgType, void* user)
{
    // Only the disconnect message is acted on; other exceptions are ignored. The user pointer is
    // the task that ConnectCamera registered.
    if (!user || msgType != kExceptionDisconnect)
        return;
    static_cast<QCameraTask*>(user)->OnCameraDisconnectCallBack();
}

void CameraEventCallBack(_VESK_EVENT_OUT_INFO_* info, void* user)
{
    if (user)
        static_cast<QCameraTask*>(user)->OnCameraEventCallBack(info);
}
