#pragma once

#include "QDataProcessManager.h"
#include "VeskByteBuffer.h"
#include "VeskDisplayPacer.h"
#include "VeskPixelType.h"
#include "VeskPoolJob.h"
#include "VeskThermalRecords.h"
#include "ZQRenderApi.h"

#include <grabwire/GrabwireTypes.h>

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

// Draws the frames of one task into the native window of its camera view
// through the render engine: one handle, sub-port 0 for the main view and
// sub-port 1 for the navigator. Frames come either from a data callback
// that the manager's own render job calls (pull mode) or from the task's
// processing loop through DisplayOneFrame (push mode).
//
// Lock order: a caller's own frame lock may be held when it calls in; the
// manager never calls out to the task (data or rate callbacks) while it
// holds a lock of its own. Inside the manager: frame before conversion.
class QRenderManager {
public:
    // (rate, user): the source's frame rate.
    using FrameRateFunc = void (*)(float& rate, void* user);
    // (destination, length, got-frame, user): copies the newest frame with
    // its frame description and watermark records at the end.
    using FrameDataFunc = void (*)(unsigned char* dst, unsigned length, bool& gotFrame, void* user);
    using DisplayFrameFunc = void (*)(unsigned char* data, unsigned length, unsigned width, unsigned height,
        unsigned rotation, VeskGvspPixelType type, void* user);

    // Where the manager reaches the message service: prompts, the stop
    // request for a camera's view and the displayed-frame notice. Start-up
    // installs the program's table (the calls may come from any thread);
    // unset hooks do nothing, so a manager outside the program stays quiet.
    struct Hooks {
        std::function<void(int iconStyle, const QString& text, const QString& heading)> showPrompt;
        std::function<void(long cameraId)> stopRender;
        std::function<void(long cameraId, int what)> notify;
    };
    static void SetHooks(const Hooks& hooks);

    explicit QRenderManager(long cameraId);
    ~QRenderManager();
    QRenderManager(const QRenderManager&) = delete;
    QRenderManager& operator=(const QRenderManager&) = delete;

    // Wiring.
    void SetGetFrameDataCallBack(FrameRateFunc rateFn, FrameDataFunc dataFn, void* user);
    // Returns once a call of the callback it replaces has ended: the frame
    // lock it takes is held around every call. Never to be called while
    // holding a lock the callback takes.
    void SetDisplayFrameCall(DisplayFrameFunc fn, void* user);
    // The user data of the display callback registered now (null without).
    void* DisplayFrameUser() const;
    void SetPlayWnd(void* window, int width, int height);
    // The camera task that owns the manager and takes the overlay's
    // temperatures; none (the default) draws no overlay. The owner outlives
    // the manager, so the draw callback never looks it up while a
    // disconnect replaces it.
    void SetThermalTarget(IThermalOverlayTarget* target) { m_pThermalTarget = target; }
    // The target's on-screen-display and whole-image records, which the
    // draw callback writes on the render thread: copies for other threads,
    // and a cleared enable flag, each under the overlay's lock. Without a
    // target the copies are default records.
    void CopyThermalRecords(_OSD_SETTING_CHANGE_* osd, _FULL_SCREEN_TEMP_INFO_* fullScreen) const;
    void ClearOsdEnable();

    // Frame hand-over.
    void SetFrameDataInfo(VeskGvspPixelType type, unsigned width, unsigned height, unsigned frameLength,
        unsigned reserved, bool renderable);
    void setRenderBuffer(unsigned char* data, unsigned length);
    // Shows a frame the caller keeps, without copying it: the frame and its
    // description (length bytes at the least as setRenderBuffer takes),
    // which the manager reads (never writes) until the next frame is handed
    // over, StopRender or its end. The caller must not change it meanwhile.
    // Once the call returns the manager no longer reads the frame it showed
    // before, so that the caller may fill that one again. Only in own-buffer
    // mode without a data callback (which writes into the frame shown);
    // false, with the frame on show kept, otherwise or when too short.
    bool shareRenderBuffer(std::shared_ptr<const unsigned char[]> frame, unsigned length);
    // Without waitForRect the caller has waited for the display rectangle
    // itself (WaitForDisplayRect), outside the locks it holds now.
    void DisplayOneFrame(
        const _LUMO_FRAME_INFO_* frameInfo, const _LUMO_WATERMARK_INFO_* watermark, bool waitForRect = true);
    // Waits, at most the rectangle wait, for the view to give its display
    // rectangle once it shows frames. A camera's loop calls it before it
    // takes the frame lock: the GUI thread that sets the rectangle may be
    // waiting for that lock meanwhile.
    void WaitForDisplayRect();
    // Copies the thermal chunks of a frame that is still held. The live
    // task's data callback calls it for the frame it copies (pull mode);
    // DisplayOneFrame does it itself.
    void CaptureThermalChunks(const _LUMO_WATERMARK_INFO_* watermark);
    int StartRender(bool ownBuffer);
    void StopRender();
    void ClearRevFrameNum();
    bool SetDisplayFrame();

    // Display settings.
    void SetDisplayRate(int rate) { m_nDisplayRate = rate; }
    float GetActualRenderRate() const;
    void ChangedDisplay() { m_bDisplayOn = !m_bDisplayOn; }
    bool IsDisplay() const { return m_bDisplayOn; }
    void SetCanUpdateRender(bool on) { m_bCanUpdate = on; }
    void SetNeedGetLastFrame(bool on) { m_bRedisplay = on; }
    void SetBayerInterpolation(int method) { m_nBayerInterpolation = method; }
    bool IsRendering() const { return m_bRendering; }
    bool IsRenderSucceed() const { return m_bRenderSucceed; }
    void SetZQEngineMode(int mode) { m_nEngineMode = mode; }
    void SetZQFilterMode(int) { }
    bool IsGDIRender() const { return false; }
    int GetZQLastStatusInfo() const { return 1; }
    bool IsNeedDisplay(float rate);

    // Overlay flags of the live task.
    void SetSkipOverlay(bool on) { m_bSkipOverlay = on; }
    bool IsInDrawCallBack() const { return m_bInDrawCallBack; }

    // Display rectangles, {x1, x2, y1, y2} fractions of the image / window.
    // 0 on success (also before the engine runs: the main rectangle is then
    // kept for it); 0x70000004 without rectangles or engine handle;
    // 0x7000000D when the engine refused them; any other code of the engine
    // as it came.
    int SetMainDisplayRect(tagZQRectF* src, tagZQRectF* dst);
    int SetSubDisplayRect(tagZQRectF* src, tagZQRectF* dst);
    tagZQRectF MainSourceRect() const;

    // Rotation: the engine draws the picture turned by the angle; the views
    // map their rectangles and the overlay its points with the same angle.
    // The angle and the transform list are written under the handle lock.
    int RotateLeft();
    int RotateRight();
    int ResetRotateDegree();
    void RotateSubDisplayPort();
    float RotateDegree() const { return m_fRotateAngle.load(); }
    bool IsMeetZoomCondition() const;
    bool IsNeedReverseXYAfterRotate() const;
    bool IsRotate180Degree() const;
    bool IsRotateRight90Degree() const;
    void SetZQVMode(bool on);

    // Navigator.
    bool AddSubPort(void* window, bool withCallback);
    void DelSubPort();

    // Display white balance.
    void BayerFrameWb(VeskGvspPixelType type, unsigned char* data);
    void SetBayerWbMode(_BAYER_WB_MODE_ mode) { m_eWbMode = mode; }
    _BAYER_WB_MODE_ GetBayerWbMode() const { return m_eWbMode; }
    void GetBayerWb(_VESK_WHITE_BALANCE_PARAM_& param) const { param = m_wbParam; }
    void SetBayerWb(const _VESK_WHITE_BALANCE_PARAM_& param) { m_wbParam = param; }

    // Pixel-format tables.
    static QString GetPixelFormatString(VeskGvspPixelType type);
    static bool GetZQPixelFormat(VeskGvspPixelType type, tagZQPixelFormat& out);
    // Whether the engine draws this format through a shader program (the
    // others through its fixed-function path).
    static bool EngineDrawsThroughProgram(tagZQPixelFormat format);
    bool GenerateZQFrameSize(VeskGvspPixelType type, unsigned width, unsigned height);
    static bool IsNeedZQFormatChange(VeskGvspPixelType type);
    static int GetConvertPixelFormat(VeskGvspPixelType type);
    static int GetLocalConvertPixelFormat(VeskGvspPixelType type) { return GetConvertPixelFormat(type); }
    static int GetZQDisplayPixelFormat(VeskGvspPixelType type);
    static bool IsBayerFrame(VeskGvspPixelType type);
    static bool IsJPGFormat(VeskGvspPixelType type) { return type == VeskPixel::Jpeg; }
    static VeskGvspPixelType ReverseGetConvertPixelFormat(int number);
    unsigned RenderSize() const { return m_nRenderSize; }

    // The overlay's colour text "#RRGGBB" or "#RRGGBBAA".
    static tagZQColor String2RenderColor(const QString& text);

    // Test seams: the clock of pacing and statistics, the wait for a
    // display rectangle in DisplayOneFrame.
    void SetClock(VeskDisplayPacer::Clock clock) { m_pacer.SetClock(std::move(clock)); }
    void SetDisplayRectWaitMs(int ms) { m_nRectWaitMs = ms; }
    bool IsEngineReady() const { return m_bEngineReady; }
    void* RenderHandle() const { return m_hGlowmill; }
    // The navigator's window while it has one.
    void* SubWindow() const { return m_hSubWnd; }

    // The draw callbacks of the engine.
    static void DisplayCallBack(void* user, unsigned subPort, unsigned, void*, unsigned, unsigned);
    static void SubRenderCallBack(void* user, unsigned subPort, unsigned, void*, unsigned, unsigned);

private:
    void RenderThreadFunc();
    void SubRenderThreadFunc();
    void InterExecDisplay();
    bool InitRender();
    bool InitGlowmill(tagZQPixelFormat format, int engine, int flag);
    void DisplayZQRender();
    bool ChangeZQToDisplayFrame();
    unsigned ParserJPG();
    void StopRenderJob();
    void DestroyHandleLocked();
    // A handle bound to a new window of the view gets the view's main
    // rectangles and the navigator's sub-port again.
    void RebindWindowState();
    // The navigator's window, when one is given, as the handle's second port.
    void BindNavigator(void* handle);
    void BindNavigatorLocked(void* handle); // m_handleMutex held
    bool EnsureConversionBuffer(unsigned size);
    void DisplayDrawCallBack();
    void Notify(int what);

    // Overlay pieces.
    struct OverlayPass;
    void DrawRegion(OverlayPass& pass, const VeskThermalOutline& shape, int kind, bool alarm);
    void DrawMarker(OverlayPass& pass, float x, float y, bool alarm);
    void DrawPointLabel(OverlayPass& pass, int px, int py, int value, const QString& prefix, bool alarm);
    void RotatePoint(float& x, float& y) const;
    void DrawNormalisedLines(OverlayPass& pass, const float* xy, int count, bool closed, bool alarm);
    // The navigator's outline of the main view's visible part.
    void DrawVisibleOutline();
    // The main view's visible part as the turned picture shows it.
    tagZQRectF TurnedMainSourceRect() const;

    const ZQRenderApi& Api() const { return ZQRenderApi::current(); }
    static Hooks& HookTable();

    std::atomic<bool> m_bRendering { false };
    std::atomic<bool> m_bRenderSucceed { false };
    std::atomic<bool> m_bCanUpdate { false };
    std::atomic<bool> m_bStopRender { false };
    std::atomic<bool> m_bStopSub { false };
    std::atomic<bool> m_bDisplayOn { true };
    std::atomic<bool> m_bRenderable { true };
    std::atomic<bool> m_bRedisplay { false };
    std::atomic<bool> m_bFramePresent { false };
    std::atomic<bool> m_bEngineReady { false };
    std::atomic<bool> m_bBlink { false };
    std::atomic<bool> m_bSkipOverlay { false };
    std::atomic<bool> m_bInDrawCallBack { false };
    std::atomic<bool> m_bOwnBuffer { true };
    std::atomic<bool> m_bDisplayRectSet { false };
    // The view's window changed while an engine handle was bound to the
    // previous one: the next pass binds a new handle to the new window.
    std::atomic<bool> m_bWindowChanged { false };
    // A failed engine start was reported; cleared by a start that works and
    // by StopRender.
    std::atomic<bool> m_bInitFailureReported { false };
    const long m_lCameraId;
    std::atomic<IThermalOverlayTarget*> m_pThermalTarget { nullptr };

    FrameRateFunc m_pRateFn = nullptr;
    FrameDataFunc m_pDataFn = nullptr;
    void* m_pUser = nullptr;
    DisplayFrameFunc m_pFrameFn = nullptr; // with its user, m_frameMutex
    void* m_pFrameUser = nullptr;

    std::atomic<VeskGvspPixelType> m_nPixelType { VeskPixel::Undefined };
    // Set by the display pass, cleared by StopRender on the GUI thread while
    // a pushing loop may still be in its last pass.
    std::atomic<VeskGvspPixelType> m_nRenderPixelType { VeskPixel::Undefined };
    int m_nDecodedType = -1;
    std::atomic<unsigned> m_nWidth { 0 };
    std::atomic<unsigned> m_nHeight { 0 };
    std::atomic<unsigned> m_nFrameLength { 0 };
    unsigned m_nBufferLength = 0;
    unsigned m_nRenderSize = 0;
    // Owned in pull mode; the render job keeps a reference while its data
    // callback fills it, so a reallocation never frees memory being written.
    std::shared_ptr<unsigned char[]> m_ownedBuffer;
    unsigned char* m_pFrameBuffer = nullptr;
    // A caller's frame on show in place of the owned buffer (m_frameMutex).
    std::shared_ptr<const unsigned char[]> m_sharedFrame;
    VeskByteBuffer m_pConvertBuffer; // m_convertMutex

    std::atomic<void*> m_hWnd { nullptr };
    std::atomic<int> m_nWndWidth { 1 };
    std::atomic<int> m_nWndHeight { 1 };
    std::atomic<void*> m_hSubWnd { nullptr };
    int m_nMainSubPort = 0;
    int m_nSubPort = 1;
    std::atomic<void*> m_hGlowmill { nullptr };
    // The engine turns the overlay lines of the formats it draws through a
    // shader program so that their y runs from the window's top; the
    // fixed-function formats keep y from the bottom.
    std::atomic<bool> m_bLinesFromTop { false };

    // Set by the GUI thread and the render job, read by the task's loops.
    std::atomic<int> m_nDisplayRate { 30 };
    std::atomic<float> m_fCameraFrameRate { 30.0f };
    VeskDisplayPacer m_pacer;
    mutable std::mutex m_pacerMutex; // the render job and the task's loops both ask for pacing
    int m_nRectWaitMs = 2000;
    int m_nEngineMode = 4;

    std::atomic<float> m_fRotateAngle { 0.0f }; // read by the render job's overlay
    tagZQRotateEntry m_rotateEntry { 0.0f, 0.0f, 1.0f, 0.0f };
    tagZQTransformParam m_transform { &m_rotateEntry, 0 };
    tagZQRectF m_mainSrcRect { 0.0f, 1.0f, 0.0f, 1.0f };
    // The last main rectangles the view gave, for a handle bound anew.
    tagZQRectF m_mainDstRect { 0.0f, 1.0f, 0.0f, 1.0f };
    bool m_bMainRectGiven = false; // with the rectangles, under the overlay lock
    std::atomic<bool> m_bSubWithCallback { false };

    int m_nBayerInterpolation = 3;
    _BAYER_WB_MODE_ m_eWbMode = BAYER_WB_CONTINUOUS;
    _VESK_WHITE_BALANCE_PARAM_ m_wbParam {};
    unsigned m_nWbCounter = 0;

    _LUMO_FRAME_INFO_ m_frameInfo {};
    _LUMO_WATERMARK_INFO_ m_watermark {};
    // The thermal chunks of the frame on screen (guarded by the overlay
    // mutex) and those the data callback captured for the frame it copies.
    std::unique_ptr<VeskThermalChunks> m_pThermal;
    std::unique_ptr<VeskThermalChunks> m_pThermalPending;

    std::unique_ptr<QDataProcessManager> m_pProcess;
    VeskPoolJob<void> m_renderJob;
    VeskPoolJob<void> m_subJob;

    // One display pass at a time: the render job and a pushing loop meet
    // while the mode switches. Taken after any caller lock, before the rest.
    std::mutex m_passMutex;
    mutable std::mutex m_frameMutex;
    std::mutex m_convertMutex;
    std::mutex m_handleMutex;
    // The window bound as the handle's second port, and whether one was
    // released from it (the engine binds a port number once per handle).
    void* m_hBoundSubWnd = nullptr; // m_handleMutex
    bool m_bSubReleased = false; // m_handleMutex
    mutable std::mutex m_overlayMutex;
};
