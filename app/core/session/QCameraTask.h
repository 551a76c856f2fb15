#pragma once

#include "CBufList.h"
#include "CVeskPropertyTransItem.h"
#include "QFrameBufManager.h"
#include "VeskByteBuffer.h"
#include "VeskFrameRing.h"
#include "VeskFreeSpaceGauge.h"
#include "VeskPixelType.h"
#include "VeskPoolJob.h"
#include "VeskSaveSide.h"
#include "VeskSaveTools.h"
#include "VeskThermalRecords.h"

#include <basekit/VeskClientStatus.h>

#include <Pixmill.h>
#include <grabwire/GrabwireTypes.h>
#include <pixora/Pixora.h>

#include <VeskCameraControl.h>

#include <QByteArray>
#include <QDateTime>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QMap>
#include <QString>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class Grabwire;
class QDataProcessManager;
class QFrameBufManager;
class QRenderManager;
class QDomElement;

enum RunMode { RunMode_GetOneFrame = 0, RunMode_Continuous = 1 };

// Embedded information of the last frame, in the order the camera sends it.
struct _EMBEDDED_IMAGE_INFO_ {
    uint32_t nTimeStamp[3];
    float fGain;
    float fExposure;
    float fExposureFactor;
    uint32_t nBrightness;
    uint32_t nRed;
    uint32_t nGreen;
    uint32_t nBlue;
    uint32_t nFrameCounter;
    uint32_t nExtTriggerCount;
    uint32_t nLineInput;
    uint32_t nLineOutput;
    uint32_t nRoiOffsetX;
    uint32_t nRoiOffsetY;
    uint32_t nRoiWidth;
    uint32_t nRoiHeight;
};
static_assert(sizeof(_EMBEDDED_IMAGE_INFO_) == 18 * 4, "eighteen values");

// The live connection of one opened camera or GenTL interface: it owns the
// camera wrapper, the render manager and the image-library adapter, reads
// the device's GenICam XML and translations, receives its callbacks, runs
// the grab pipeline (pull, processing and save loops on the global thread
// pool) and gives node access. Created and deleted only by its basic task.
//
// Lock order: process -> frame -> ring, frame -> copy -> save-buffer ->
// queue; ring -> record -> queue (the pull loop queues frames still waiting
// in the ring under the ring mutex). The ring mutex is the frame ring's own
// (VeskFrameRing); the queue mutex guards only the save queue's pointer and
// is a leaf. The run-mode mutex is never held with another. No task lock is
// held across a wrapper call that can block (pulls, stops, node access).
//
// While a capture or recording runs, the pull loop queues each frame for
// saving as it arrives (one copy, from the camera's buffer into a save-queue
// record) and the processing loop displays at the display rate as without
// saving; only a frame of a new size or format, HB-compressed, JPEG or
// thermal frames are processed (and displayed at 5 fps) on the pull thread.
// The save loop reads each record where it lies in the queue.
class QCameraTask : public VeskSaveSide, public IThermalOverlayTarget {
public:
    // Where the task reaches subsystems that are not part of the camera
    // session: the feature browser's translation reader and program-wide
    // translations, a camera's event log and its view's temperature panel.
    // Start-up installs the program's table. Unset hooks do nothing (or give
    // empty texts); unset, bus events go to VeskListenTools.
    struct Hooks {
        // Stores the record of one "Feature" element in the map, replacing
        // and freeing a record of the same name (the map owns its records).
        std::function<void(const QDomElement& feature, QMap<QString, CVeskPropertyTransItem*>& map)>
            parseOneFeature;
        std::function<QString(const QString& feature)> displayNameTrans;
        std::function<QString(const QString& feature)> descriptionTrans;
        std::function<QString(const QString& feature, const QString& entry)> enumerationTrans;
        // Called on the SDK's event thread.
        std::function<void(long cameraId, _VESK_EVENT_OUT_INFO_* info)> eventLog;
        // A copy of the measurement list (IFR_OUTCOME_LIST bytes) for the
        // camera's view; called on the processing thread, so the receiver
        // must queue it to the GUI thread.
        std::function<void(long cameraId, const QByteArray& outcome)> tempResult;
        // Bus events raised by worker threads (4 with a _STOP_RECORD_INFO_).
        std::function<void(int event, void* data)> notifyListeners;
    };
    static void SetHooks(const Hooks& hooks);

    using DisconnectCallBack = void (*)(void* user, long cameraId);
    using FrameSizeChangedCallBack = void (*)(int width, int height, void* user);

    QCameraTask(long cameraId, bool isInterface, const _LUMO_DEVICE_INFO_EX_& info);
    ~QCameraTask();
    QCameraTask(const QCameraTask&) = delete;
    QCameraTask& operator=(const QCameraTask&) = delete;

    // ---- creation, connection, tear-down ----
    bool Initialize();
    void UnInitialize();
    unsigned ConnectCamera(unsigned accessMode);
    unsigned DisConnectCamera();
    void DisConnectCameraCallBack();
    void OnCameraDisconnectCallBack();
    void OnCameraEventCallBack(_VESK_EVENT_OUT_INFO_* info);
    bool ReReadValue(const QString& name);

    long GetCameraID() const { return m_lCameraId; }
    void SetCameraName(const QString& name) { m_strCameraName = name; }
    QString GetCameraName() const { return m_strCameraName; }
    unsigned deviceType() const { return m_stDevInfo.nTLayerType; }
    QString GenTLType() const;
    void SetGenTLInterfaceInfo(const _LUMO_GENTL_IF_INFO_& info);
    void* GetGenTLInterfaceHandle() const { return m_hInterface; }
    bool IsGenTLInterface() const { return m_bInterface; }
    unsigned ChangeDeviceInfo(const _LUMO_DEVICE_INFO_EX_& info);
    int GetCameraState() const { return m_nState; }
    bool IsConnect() const { return m_nState != 0; }
    bool IsShotting() const { return m_nState == 2; }
    void GetXMLDomDocument(QDomDocument& doc) const { doc = m_domXml; }
    unsigned long long GetTimestampTick() const { return m_nTimestampTick; }
    bool IsSupportChunk() const { return m_bChunkSupported; }
    bool IsEnableChunk() const { return m_bChunkEnabled; }
    QString GetDisplayNameTrans(const QString& feature) const;
    QString GetDescriptionTrans(const QString& feature) const;
    QString GetEnumerationTrans(const QString& feature, const QString& entry) const;
    int TranslationCount() const { return m_mapTrans.size(); }
    QString GetLastErrorRemark() const { return QString(); }
    bool IsDriverWorking();
    unsigned GetMatchInfoDetect(_VESK_ALL_MATCH_INFO_& info);
    void SetCameraDisconnectCallBackInfo(DisconnectCallBack fn, void* user);
    void SetFrameSizeChangedCallBack(FrameSizeChangedCallBack fn, void* user);
    void SetRunOnceGetOneFrameEndCallBack(DisconnectCallBack fn, void* user);
    void SetSaveImgFileName(const QString& name) { m_strSaveFileName = name; }
    QString GetSaveImgFileName() const { return m_strSaveFileName; }
    QRenderManager* RenderManager() const { return m_pRenderManager.get(); }
    QDataProcessManager* DataProcessManager() const { return m_pProcessManager.get(); }

    // ---- node access and transport settings ----
    int GetBaseNodeAccessMode(const QString& name, int* code = nullptr);
    bool GetIntegerNodePropertyValue(
        const QString& name, _VESKCC_INTVALUE_EX_T* value, int* code = nullptr, bool checkReadable = true);
    bool GetFloatNodePropertyValue(
        const QString& name, _VESKCC_FLOATVALUE_T* value, int* code = nullptr, bool checkReadable = true);
    bool GetEnumerationNodePropertyValue(
        const QString& name, _VESKCC_ENUMVALUE_T* value, int* code = nullptr, bool checkReadable = true);
    bool GetBooleanNodePropertyValue(
        const QString& name, bool* value, int* code = nullptr, bool checkReadable = true);
    bool GetStringRegNodePropertyValue(const QString& name, QString& value, int* maxLength = nullptr,
        int* code = nullptr, bool checkReadable = true);
    bool SetIntegerNodePropertyValue(const QString& name, long long value, int* code = nullptr);
    bool SetFloatNodePropertyValue(const QString& name, float value, int* code = nullptr);
    bool SetEnumerationNodePropertyValue(const QString& name, unsigned value, int* code = nullptr);
    bool SetBooleanNodePropertyValue(const QString& name, bool value, int* code = nullptr);
    bool SetStringRegNodePropertyValue(const QString& name, const QString& value, int* code = nullptr);
    bool SetCommandNodePropertyValue(const QString& name, int* code = nullptr);
    bool GetValueFromReg(const long long& address, void* buffer, long long length, int* code = nullptr);
    bool SetValueFromReg(const long long& address, void* buffer, long long length, int* code = nullptr);
    unsigned ClearGenIcamBuffers();

    bool GetWidth(qint64& width);
    bool GetHeight(qint64& height);
    bool GetPixelFormat(VeskGvspPixelType& type);
    bool GetPixelSize(int& size);
    int GetTriggerMode();
    bool SetTriggerMode(int mode);
    bool GetActualLineRate(qint64& rate);
    bool GetChunkDataEnabled(bool& enabled);
    unsigned XML_TLParamsLock(bool lock);
    int GetCamSacnType();
    int GetSacnMode();
    bool IsSupportDpc();
    bool ExportDpcDataMode();
    bool ImportDpcDataMode() { return false; }
    bool IsBayerFrame();
    bool IsOtherCamera();

    unsigned OnSetThrowAbnormalImage(bool drop);
    unsigned GetOptimalPacketSize(unsigned* size);
    unsigned setResendInfo(bool enable, unsigned maxPercent, unsigned timeoutMs);
    unsigned GetDeviceBauderate(unsigned& rate);
    unsigned SetDeviceBauderate(unsigned rate);
    unsigned GetSupportBauderates(unsigned& rates);
    unsigned SetGigeGvspTimeout(unsigned ms);
    unsigned GetGigeGvspTimeout(unsigned& ms);
    unsigned SetGigeGvcpTimeout(unsigned ms);
    unsigned GetGigeGvcpTimeout(unsigned& ms);
    unsigned SetGigeRetryGvcpTimes(unsigned times);
    unsigned GetGigeRetryGvcpTimes(unsigned& times);
    unsigned SetUsbTransferSize(unsigned size);
    unsigned GetUsbTransferSize(unsigned& size);
    unsigned SetUsbTransferWays(unsigned ways);
    unsigned GetUsbTransferWays(unsigned& ways);
    unsigned SetTransmissionType(_VESK_TRANSMISSION_TYPE_T* type);
    unsigned LoadFeatures(const QString& path);
    unsigned SaveFeatures(const QString& path);
    unsigned FileAccessRead(char* localFile, char* deviceFile);
    unsigned FileAccessWrite(char* localFile, char* deviceFile);
    unsigned FileAccessProgress(long long& done, long long& total);
    unsigned ForceIP(unsigned ip, unsigned mask, unsigned gateway);
    unsigned ForceIPType(unsigned type);

    // Display settings, forwarded to the render manager.
    int GetBayerInterpolation() const { return m_nBayerInterpolation; }
    void SetBayerInterpolation(int method);
    void SetBayerWbMode(_BAYER_WB_MODE_ mode);
    void GetBayerWb(_VESK_WHITE_BALANCE_PARAM_& param);
    void SetBayerWb(_VESK_WHITE_BALANCE_PARAM_ param);
    void SetBandwidthAnalyze(bool on) { m_bBandwidthAnalyze = on; }
    void setDisplaycallBack(
        void (*fn)(unsigned char*, unsigned, unsigned, unsigned, unsigned, VeskGvspPixelType, void*),
        void* user);
    void SetDisplayWnd(void* window, int width, int height);
    bool IsHaveRenderWindow() const { return m_bHaveRenderWindow; }
    void StartRender(bool pullMode);
    unsigned SetMainDisplayRect(tagZQRectF* src, tagZQRectF* dst);
    unsigned SetSubDisplayRect(tagZQRectF* src, tagZQRectF* dst);
    bool IsRendering();
    bool IsDisplay();
    void StopRender();
    void ChangedDisplay();
    void SetDisplayRate(int rate);
    // The view's rotation, the redraw of the last frame and the navigator's
    // sub-port, as the render manager keeps them; without a render manager
    // the questions answer false (the angle 0) and the requests do nothing.
    void RotateLeft();
    void RotateRight();
    void ResetRotateDegree();
    float RotateDegree() const;
    bool IsMeetZoomCondition() const;
    bool IsRotate180Degree() const;
    bool IsRotateRight90Degree() const;
    bool IsNeedReverseXYAfterRotate() const;
    bool SetDisplayFrame();
    bool IsRenderSucceed() const;
    bool IsGDIRender() const;
    bool AddSubPort(void* window, bool withCallback);
    void DelSubPort();
    void RotateSubDisplayPort();

    // ---- grab pipeline ----
    unsigned SetImageNodeNum(unsigned n);
    static int RingSlotCount(unsigned n) { return VeskFrameRing::SlotCount(n); }
    int RingSize();
    unsigned StartGrabbing();
    unsigned StopGrabbing();
    void SetRunMode(RunMode mode);
    RunMode GetRunMode() const { return m_eRunMode; }
    void ResetRunOneData();
    bool IsGetOneFrameDone();
    unsigned GetRecvFrameNum() const { return m_nRecvFrames; }
    float GetActualFrameRate() const { return m_fFrameRate; }
    float GetActualBandWidth() const { return m_fBandwidth; }
    float GetFrameRateCap() const { return m_fFrameRateCap; }
    float GetActualRenderRate();
    void ClearRevFrameNum();
    // Frames refused by processing because they were shorter than their
    // size and format need.
    unsigned GetShortFrameCount() const { return m_nShortFrames; }
    // Frames the camera numbered but the pipeline never received, counted
    // from the gaps in the frame numbers since grabbing started.
    unsigned GetLostFrameCount() const { return m_nLostFrames; }
    // Frames the processing loop displayed (or handed to the pull display).
    unsigned GetProcessedFrameCount() const { return m_nProcessedFrames; }
    // Frame number of the frame last handed to the display.
    unsigned GetLastDisplayedFrameNum() const { return m_nLastDisplayedFrameNum; }
    // Test seam: holds the processing loop before it takes a slot.
    void SetProcessingPaused(bool paused);

    // ---- frame processing ----
    bool InterProcessFrame(bool pullModeDisplay);
    // Processes a frame record that the wrapper does not hold (a replayed or
    // made-up frame, as tools and tests have) as the current frame; only
    // while not grabbing. The record's memory must stay valid meanwhile.
    bool ProcessFrameRecord(const _LUMO_DATA_INFO_& frame);
    bool GetFrameData(unsigned char* dst, unsigned len);
    // As GetFrameData, and also the held frame that the display pacing
    // skipped (the newest all the same, of the size and format last
    // processed), as a snapshot takes it: for tools that read frames while
    // the view shows few or none. Any thread.
    bool GetLatestFrameData(unsigned char* dst, unsigned len);
    bool GetFrameInfo(_LUMO_FRAME_INFO_& info);
    QString GetHostTimeStamp();
    void GetEmbeddedImageInfo(long& selector, _EMBEDDED_IMAGE_INFO_& info);
    void ParseEmbeddedSelector();
    void ParseChunkDataSelector();
    void ParseChunkData(const _LUMO_WATERMARK_INFO_& watermark);
    void ParseEmbeddedImageInfo(const _VESK_CC_FRAME_SPEC_INFO_& info);
    void CopyFromHBData(unsigned char* dst);
    void ParseHBFormat(
        VeskGvspPixelType type, unsigned pixels, VeskGvspPixelType& decodedType, unsigned& bufferSize);
    static bool IsJPGFormat(VeskGvspPixelType& type) { return type == VeskPixel::Jpeg; }
    bool IsRenderPixFormat();
    bool IsEnableSharpness();
    bool IsHaveFrameData() const { return m_bHaveFrameData; }
    void GetImageSize(int& width, int& height) const;
    VeskGvspPixelType GetCurrentPixelType() const { return m_nCurPixelType; }
    bool IsHBFrame() const { return m_bHBFrame; }
    unsigned GetFrameBufferLength() const { return m_nFrameBufLen; }
    // The frame copy: frame bytes, then the frame description at the
    // frame-buffer length, then (thermal) the gray and temperature planes.
    QByteArray CopyCurrentFrame();

    // ---- thermal data ----
    bool IsTestTempDevice() const { return m_bThermal; }
    void TestTempCamOperation();
    void OutputTestTempLog(const unsigned char* outcome, const unsigned char* alarms);
    static QStringList FormatTestTempLog(
        unsigned frameNumber, const unsigned char* outcome, const unsigned char* alarms);
    void UpdateTempWindowData(const unsigned char* outcome);
    void SetTestTempInfo(float minimum, float maximum, float average) override;
    void GetTestTempInfo(float& minimum, float& maximum, float& average) const;
    _OSD_SETTING_CHANGE_* GetOsdSettingChange() override { return &m_stOsd; }
    _FULL_SCREEN_TEMP_INFO_* GetFullScreenTempInfo() override { return &m_stFullScreen; }
    // The two records above as the GUI reads them: the render thread writes
    // them while frames are drawn, so these copy them under its lock.
    _OSD_SETTING_CHANGE_ OsdSettingCopy() const;
    _FULL_SCREEN_TEMP_INFO_ FullScreenTempCopy() const;

    // ---- capture and save loop ----
    // Capture start/end, accessors and the save loop's helpers; the flags,
    // counters and the stop notice are the save side's (VeskSaveSide).
    int SetImgSave(bool on) override;
    QString GetSaveCameFileName() override { return m_strSaveFileName; }
    QString saveRecordPath() override { return m_strSavePath; }
    void GetBufferUsedInfo(_FRAME_BUF_INFO_& info);
    QString GetRawParam(bool withRate) override;
    static QString GetFileName(const QString& path);
    void CreateBufFrameManager(unsigned recordSize);
    bool IsDiskFull(uint32_t* pathBuffer, qint64 needBytes);
    int SaveImages();
    int SaveOneImage();
    // The camera's save name as a path component (the name comes from the
    // device and is never trusted as a path).
    QString SaveFolderName() const;

    // ---- snapshots and image writers ----
    int SnapPicture(QString path, int imageType);
    // written: the bytes written, on success.
    int SnapRawData(QString path, qint64* written = nullptr);
    int SnapCurrentPicture(QString path, int imageType, unsigned frameLen);
    int SnapCurrentRawData(QString path, unsigned frameLen);
    int SaveCurrentFrame(QString& path, int type, bool checkWritable);
    bool SaveGenICamXml(const QString& path);
    // Makes the current-frame copy big enough for the current frame; the
    // caller holds the frame and copy mutexes.
    bool InitTmpFrameBuf();

    // ---- RGB export ----
    int RGBExport(const QString& path);

    // ---- recording ----
    int StartRecord(QString path, int type) override;
    int StopRecord() override;
    int GetRecordMode() override { return m_nRecordMode; }
    void SetRecordMode(int mode) { m_nRecordMode = mode; }
    int GetRecordType() const { return m_nRecordType; }
    int InitRecord(bool useMeasuredRate, int jpegPixelType);
    // Opens a recording armed before grabbing from the camera's settings, so
    // that the encoder is ready before the first frame; the first frame
    // checks it against itself (InitRecord). Called by StartGrabbing.
    void OpenRecordAhead();
    void SaveRecord();
    bool InitImgOutBuf();
    // The parameters last handed to the image library (zeroed before the
    // first recording): what a recording was really started with.
    _VESK_RECORD_PARAM_ GetLastRecordParam();
    // What became of the frames handed to the last recording, kept after its
    // stop: each is in the file or counted as dropped (overwritten in the
    // save queue, or still on its way to the file when the stop came).
    struct RecordingFigures {
        unsigned sent = 0;
        unsigned written = 0;
        unsigned dropped = 0;
    };
    RecordingFigures GetLastRecordingFigures();

private:
    friend void CameraExceptionCallBack(unsigned msgType, void* user);
    friend void CameraEventCallBack(_VESK_EVENT_OUT_INFO_* info, void* user);

    static Hooks& HookTable();
    bool IsSaveDiskFull(qint64 need) override;
    // The save loop wrote bytes to the save path's file system.
    void noteSaveWritten(qint64 bytes);
    // The latest frame into the frame copy (also one the display pacing
    // skipped); 0, 0x70000018 without one, 0x70000002 without memory. The
    // caller holds the frame and copy mutexes.
    int FillLatestFrameCopyLocked(_LUMO_FRAME_INFO_& info);
    void ReadMemoryForSaveQueue();
    unsigned readXml(bool translation, QByteArray& out);
    void startLoops();
    void stopPipelineLoops();
    void stopSaveLoop();
    void releaseCurrentFrame();

    // Ring.
    void releaseRecord(_LUMO_DATA_INFO_& record);
    SDK_FrameBuf_State* GetFreeSDKFrame() { return m_lstRing.TakeFree(); }
    SDK_FrameBuf_State* GetPendingSDKFrame() { return m_lstRing.TakeOldestPending(); }
    void ChangedSucceedFrame(SDK_FrameBuf_State* slot);
    void ReleaseSDKFrame();
    void ResetSDKPendingFrame();

    // The pull loop in its steps: with one slot, while a capture or
    // recording runs, and for the frame of a one-frame run, every frame is
    // pulled and processed here; otherwise a frame goes to a free slot, or,
    // with all slots pending, to the overflow slot.
    struct PullStep {
        bool counted = false; // a frame was pulled
        bool again = false; // nothing pulled, the next pull at once
        unsigned code = 0; // the wrapper's code of a failed pull
        static PullStep Counted() { return { true, false, 0 }; }
        static PullStep Again() { return { false, true, 0 }; }
        static PullStep Failed(unsigned code) { return { false, false, code }; }
    };
    // showAlways: the frame is displayed whatever the display pacing says.
    PullStep pullAndProcess(bool single, bool showAlways, int timeout);
    // One-frame run mode and its frame not yet counted.
    bool isWaitingForOneFrame();
    PullStep pullIntoFreeSlot(SDK_FrameBuf_State* slot, int timeout);
    PullStep pullIntoOverflow(int timeout);
    // While a capture or recording runs and the frames keep the size and
    // format processed last: every frame is queued for saving right after
    // its pull, from the camera's buffer, and then goes into the ring like
    // any frame, for the processing loop to display at the display rate.
    PullStep pullAndQueue(int timeout);
    bool pullSideCanQueue() const;
    // Queues a frame for saving straight from its record. NotMine: not one
    // the pull side may queue (a new size or format, an HB frame: frame
    // processing queues it). Full: the queue has no free place and overwrite
    // is false; the frame waits in the ring.
    enum class PullQueue { Queued, NotMine, Full };
    PullQueue queueFromRecord(const _LUMO_DATA_INFO_& record, bool overwrite);

    // Frame processing with or without queueing the frame for saving (a
    // frame the pull side queued already is only displayed).
    bool InterProcessFrame(bool pullModeDisplay, bool queueForSave);
    unsigned GetFrameThreadFunc();
    unsigned ProcessFrameThreadFunc();
    unsigned SaveImageThreadFunc();
    // Frame processing in its steps: the records of the current frame (and
    // its HB decoding), the display re-armed after a change of size or
    // format, the buffers grown with the largest frame, the embedded
    // information and the copy into the save queue.
    struct ProcessedFrame {
        bool changed = false; // size or format differ from the previous frame
        unsigned size = 0; // frame bytes (decoded for an HB frame)
        unsigned width = 0;
        unsigned height = 0;
        VeskGvspPixelType decoded = VeskPixel::Undefined;
        const unsigned char* data = nullptr;
    };
    bool readFrameRecordsLocked(ProcessedFrame& frame);
    bool decodeHBFrameLocked(unsigned bufferSize, VeskGvspPixelType& decoded);
    unsigned applyFormatChange(const ProcessedFrame& frame, bool pullModeDisplay);
    void growFrameBuffers(unsigned frameSize);
    void takeEmbeddedInfo(unsigned width, unsigned height);
    void queueFrameForSave();
    void waitForDisplayRect();
    void DisplayCurrentFrameLocked();
    bool FillFrameCopyLocked();
    bool FillFrameCopyLocked(const _LUMO_FRAME_INFO_& info, const _LUMO_WATERMARK_INFO_& watermark);
    // The frame the task holds now (also one the display pacing skipped),
    // for snapshots and exports; false when there is none to read. Caller
    // holds the frame mutex.
    bool LatestFrameLocked(_LUMO_FRAME_INFO_& info, _LUMO_WATERMARK_INFO_& watermark);
    // The frame description of the record in the save work buffer; false
    // when it holds none. Caller holds the save-buffer mutex.
    bool SaveRecordInfoLocked(_LUMO_FRAME_INFO_& info) const;
    // Hands the parameters of a recording of this size and type to the
    // library (jpegPixelType: the decoded type of JPEG stream frames, else
    // -1); caller holds m_recordMutex.
    int openRecordingLocked(unsigned width, unsigned height, int jpegPixelType, VeskGvspPixelType pixelType,
        bool useMeasuredRate);
    // The borrowed record's bytes and length (save-buffer mutex).
    unsigned char* saveRecordData() const { return m_pSaveRecord ? m_pSaveRecord->pData : nullptr; }
    unsigned saveRecordSize() const { return m_pSaveRecord ? m_pSaveRecord->nLength : 0; }
    // Gives the borrowed record back to its queue; caller holds the
    // save-buffer mutex.
    void giveBackSaveRecordLocked();
    // The save queue and the frame-buffer length its records have.
    std::shared_ptr<QFrameBufManager> saveQueue(unsigned* frameBufLen = nullptr);
    // The save queue goes (grabbing stops, the frame size grows), with the
    // record the save loop holds.
    void dropSaveQueue();
    // Lays one frame out as a save record: the frame bytes, the description
    // at the frame-buffer length, for a thermal camera the two planes.
    void fillSaveRecord(unsigned char* record, unsigned frameBufLen, const _LUMO_FRAME_INFO_& info,
        const _LUMO_WATERMARK_INFO_& watermark, const unsigned char* bytes, bool thermal) const;
    // Queues one frame for saving with a single copy into a queue record,
    // creating the queue at the first; false when the frame does not fit
    // the records (its length beyond the frame-buffer length).
    // Without overwrite a full queue takes nothing and *full is set.
    bool queueSaveRecord(const _LUMO_FRAME_INFO_& info, const _LUMO_WATERMARK_INFO_& watermark,
        const unsigned char* bytes, bool thermal, bool overwrite = true, bool* full = nullptr);
    int WriteThermalSides(const QString& name, const unsigned char* planes, unsigned width, unsigned height);
    int WriteImageFile(
        const QString& path, int imageType, const _LUMO_FRAME_INFO_& info, const unsigned char* data);
    void processAndDisplay(bool queueForSave = true);
    void StatActualFrameRate();
    void StatActualBandWidth();
    void countFrame();
    void noteFrameNumber(const _LUMO_DATA_INFO_& frame);

    // Identity.
    const long m_lCameraId;
    QString m_strCameraName;
    _LUMO_DEVICE_INFO_EX_ m_stDevInfo {};
    bool m_bInterface = false;
    _LUMO_GENTL_IF_INFO_ m_stIfInfo {};
    void* m_hInterface = nullptr;
    QString m_strSaveFileName;

    // Owned objects.
    std::unique_ptr<Grabwire> m_pCamera;
    std::unique_ptr<QDataProcessManager> m_pProcessManager;
    std::unique_ptr<QRenderManager> m_pRenderManager;
    std::unique_ptr<uint32_t[]> m_pPathBuffer;

    std::atomic<int> m_nState { 0 };
    QDomDocument m_domXml;
    QMap<QString, CVeskPropertyTransItem*> m_mapTrans;
    unsigned long long m_nTimestampTick = 1000000000ull;
    bool m_bChunkSupported = false;
    std::atomic<bool> m_bChunkEnabled { false };
    bool m_bThermal = false;

    // Callbacks (set from the GUI thread, read by worker threads).
    std::atomic<DisconnectCallBack> m_pDisconnectFn { nullptr };
    std::atomic<void*> m_pDisconnectUser { nullptr };
    std::atomic<FrameSizeChangedCallBack> m_pFrameSizeFn { nullptr };
    std::atomic<void*> m_pFrameSizeUser { nullptr };
    std::atomic<DisconnectCallBack> m_pOneFrameEndFn { nullptr };
    std::atomic<void*> m_pOneFrameEndUser { nullptr };

    // Display settings.
    int m_nBayerInterpolation = 3;
    std::atomic<bool> m_bBandwidthAnalyze { false };
    std::atomic<bool> m_bHaveRenderWindow { false };

    // Grab pipeline.
    VeskFrameRing m_lstRing { [this](_LUMO_DATA_INFO_& record) { releaseRecord(record); } };
    _LUMO_DATA_INFO_ m_stCurFrame {}; // guarded by m_frameMutex
    VeskPoolJob<unsigned> m_pullJob;
    VeskPoolJob<unsigned> m_processJob;
    VeskPoolJob<unsigned> m_saveJob;
    // The task's locks are standard mutexes: the loops, the render job and
    // the GUI thread contend for them all the time, and a QMutex locks and
    // hands over inside Qt, where the race checker cannot see it.
    std::mutex m_jobMutex; // starting, stopping and resizing the loops
    std::atomic<bool> m_bStop { false };
    std::atomic<bool> m_bSaveStop { false };
    std::mutex m_saveWaitMutex;
    std::condition_variable m_saveWake;
    std::atomic<unsigned> m_nRecvFrames { 0 };
    QElapsedTimer m_rateTimer;
    unsigned m_nRatePeriodCount = 0;
    unsigned m_nLastSeenCount = 0;
    int m_nRateElapsed = 0;
    std::atomic<float> m_fFrameRate { 0.0f };
    std::atomic<float> m_fFrameRateCap { 2147483648.0f };
    std::atomic<float> m_fBandwidth { 0.0f };
    RunMode m_eRunMode = RunMode_Continuous; // guarded by m_runModeMutex for writes
    bool m_bOneFrameDone = false;
    unsigned m_nOneFrameStopResult = VESK_CLIENT_OPERATION_FAILED;
    std::atomic<unsigned> m_nShortFrames { 0 };
    std::atomic<unsigned> m_nLostFrames { 0 };
    unsigned m_nLastPulledFrameNum = 0; // the pull loop's
    std::atomic<unsigned> m_nProcessedFrames { 0 };
    std::atomic<unsigned> m_nLastDisplayedFrameNum { 0 };
    std::atomic<bool> m_bProcessingPaused { false };
    // The pull loop queues frames for saving itself (pullAndQueue), so the
    // processing loop goes on displaying while a capture or recording runs.
    std::atomic<bool> m_bPullQueues { false };
    // The pull side refused a frame (new size or format): frame processing
    // on the pull thread takes the next ones until it has seen one.
    std::atomic<bool> m_bPullQueueRefused { false };
    // Frame processing runs on one loop at a time: held by the processing
    // loop for one slot (take, process, display, finish) and by the pull
    // loop while it processes frames itself.
    std::mutex m_processMutex;
    std::mutex m_frameMutex;
    std::mutex m_copyMutex;
    // The save side's buffer goes between the save loop, the recorders and
    // snapshots under heavy contention: a standard mutex, whose hand-over the
    // race checker sees (a contended QMutex hands over inside Qt).
    std::mutex m_saveBufMutex;
    std::mutex m_runModeMutex;

    // Frame processing (under the frame mutex unless noted).
    _LUMO_FRAME_INFO_ m_stFrameInfo {};
    _LUMO_WATERMARK_INFO_ m_stWatermark {};
    std::atomic<bool> m_bHBFrame { false };
    unsigned m_nCompressedLen = 0;
    std::atomic<unsigned> m_nStatLength { 0 }; // bytes of the last frame as received, for the bandwidth
    std::atomic<VeskGvspPixelType> m_nCurPixelType { VeskPixel::Undefined };
    std::atomic<unsigned> m_nWidth { 0 };
    std::atomic<unsigned> m_nHeight { 0 };
    std::atomic<bool> m_bFormatChangePending { false };
    std::atomic<bool> m_bHaveFrameData { false };
    std::atomic<unsigned> m_nFrameBufLen { 0 };
    VeskByteBuffer m_pFrameCopy; // guarded by m_copyMutex
    // The save work buffer is the record the save loop borrowed from the
    // save queue, read in place; the queue it came from lives as long as the
    // record is held (m_saveBufMutex).
    std::shared_ptr<QFrameBufManager> m_pSaveRecordQueue;
    BUF_NODE* m_pSaveRecord = nullptr;
    unsigned m_nSaveRecordGeneration = 0;
    bool m_bFrameStale = false; // the current record changed, its description is not copied yet
    long m_lEmbeddedSelector = 1;
    _EMBEDDED_IMAGE_INFO_ m_stEmbedded {};
    VeskGvspPixelType m_nUnknownLogged = 0;
    // The save queue, and the frame-buffer length its records are laid out
    // by, change together under m_queueMutex (a leaf lock: held for the
    // pointer only, so that queueing a frame never waits for a writer).
    std::shared_ptr<QFrameBufManager> m_pFrameBufManager;
    std::mutex m_queueMutex;

    // Capture (the save loop's thread and the GUI thread); the capture
    // state itself is the save side's.
    _FRAME_BUF_INFO_ m_bufUsedInfo {};
    // Held by the save loop for one capture step and by SetImgSave while it
    // ends a capture, so that an ended capture writes nothing more and its
    // counters start again from 0. Recursive: a listener of the stop notice
    // may end the capture on the save loop's own thread.
    std::recursive_mutex m_captureMutex;
    // Frame-buffer length of the record in m_pSaveRecord, 0 when it holds none
    // (save-buffer mutex).
    unsigned m_nSaveRecordLen = 0;
    std::mutex m_bufInfoMutex; // m_bufUsedInfo
    // The save loop's free-space checks, of the save path and of the
    // capture's image folder; measured seldom (the save loop's own).
    VeskFreeSpaceGauge m_saveDiskGauge;
    VeskFreeSpaceGauge m_imageDiskGauge;
    // The raw capture's image folder known to exist (the save loop's own).
    QString m_strCheckedFolder;
    // Counts capture and recording starts: the save loop measures afresh
    // and checks its folder again after each.
    std::atomic<unsigned> m_nSaveStarts { 0 };
    unsigned m_nSaveStartsSeen = 0; // the save loop's
    // Memory figures read when a capture or recording starts, for sizing the
    // save queue at its first frame without stalling the frame processing.
    std::mutex m_memoryMutex;
    VeskSaveTools::MemoryFigures m_memoryAtStart;
    QElapsedTimer m_memoryAge;

    // Recording. The start, the first-frame initialisation and the stop
    // can run on three threads; m_recordMutex orders them (taken before the
    // adapter's own lock, never together with the frame, copy or
    // save-buffer mutexes).
    int m_nRecordMode = 0;
    std::atomic<int> m_nRecordType { 3 }; // 0 AVI, 1 MP4, 2 raw, 3 none
    std::atomic<bool> m_bRecordInited { false };
    VeskByteBuffer m_pImgOutBuf; // decoded JPEG frame (save loop only)
    std::mutex m_recordMutex;
    QString m_strRecordPath; // the file being recorded, empty when none is armed
    bool m_bRecordFileOpened = false; // the adapter opened m_strRecordPath for this recording
    // Opened by OpenRecordAhead and not yet checked against a frame, with
    // the camera's pixel type it was opened for (m_recordMutex).
    std::atomic<bool> m_bRecordOpenedAhead { false };
    VeskGvspPixelType m_nAheadPixelType = 0;
    unsigned m_nRecordedFrames = 0; // frames written into it
    std::atomic<unsigned> m_nRecordSent { 0 }; // frames queued for it
    RecordingFigures m_stLastRecording; // m_recordMutex
    _VESK_RECORD_PARAM_ m_stLastRecordParam {};

    // Thermal. The two records are written by the render manager's draw
    // callback under its overlay lock; elsewhere only through it.
    float m_fTestTemp[3] = { 0.0f, 0.0f, 0.0f };
    _OSD_SETTING_CHANGE_ m_stOsd;
    _FULL_SCREEN_TEMP_INFO_ m_stFullScreen;
};

void CameraExceptionCallBack(unsigned msgType, void* user);
void CameraEventCallBack(_VESK_EVENT_OUT_INFO_* info, void* user);
void GetFrameRateFunc(float& fps, void* user);
void GetFrameDataFunc(unsigned char* dst, unsigned len, bool& gotFrame, void* user);
