/*
 * Tests the exported ZQ_ and NOX_ calls and the table that maps each handle to a port. A handle is
 * a pointer to a CZQManager, and the tests cast it back to see whether a call had an effect. They
 * cover the capacity and reuse of ports, the refusal of bad handles and sub-ports, calls that just
 * report a fixed result, and a handle replaced in the middle of a call. The port table is shared
 * by the whole process, so each test has to give its handles back. Only the tear-down test at the
 * end needs an X server.
 */
#include <gtest/gtest.h>

#include "COpenGLRender.h"
#include "CRenderPortToHandle.h"
#include "CZQDisplay.h"
#include "CZQManager.h"
#include "CZQXgl.h"
#include "PixoraGlobals.h"
#include "XTestWindow.h"

#include <pixora/Pixora.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

int PortOf(void* hHandle)
{
    return g_cRenderPortToHandle.HandleToPort(hHandle);
}

// Every handle a test makes goes back, so tests do not see each other's ports.
struct HandleGuard {
    std::vector<void*> handles;
    // Runs also when a failed ASSERT leaves the test early, so the ports are free again for the
    // next test.
    ~HandleGuard()
    {
        for (void* h : handles)
            ZQ_DestroyHandle(h);
    }
    void* Create()
    {
        void* h = ZQ_CreateHandle();
        // A null handle from a full table is passed on to the caller but not recorded.
        if (h)
            handles.push_back(h);
        return h;
    }
};

} // namespace

TEST(PixoraPortTable, FiveHundredPortsThenNullAndFreedPortIsReused)
{
    std::vector<void*> handles;
    // The loop needs an empty table at the start. A handle left over from another test would make
    // a create fail before the last round.
    for (int i = 0; i < kRenderPortCount; ++i) {
        void* h = ZQ_CreateHandle();
        ASSERT_NE(h, nullptr) << "create " << i;
        handles.push_back(h);
    }
    EXPECT_EQ(ZQ_CreateHandle(), nullptr);
    // Both families of calls share one table, so the second is full as well.
    EXPECT_EQ(NOX_CreateHandle(), nullptr);

    const int nPort7 = PortOf(handles[7]);
    // Ports are given out in ascending order from an empty table, so the handle at index 7 sits on
    // port 7.
    ASSERT_EQ(nPort7, 7);
    EXPECT_EQ(g_cRenderPortToHandle.PortState(7), CRenderPortToHandle::StateInUse);
    EXPECT_EQ(ZQ_DestroyHandle(handles[7]), 1);
    EXPECT_EQ(g_cRenderPortToHandle.PortState(7), CRenderPortToHandle::StateFreed);
    void* hAgain = ZQ_CreateHandle();
    ASSERT_NE(hAgain, nullptr);
    // Port 7 is the one free place in a full table, so the new handle must land there.
    EXPECT_EQ(PortOf(hAgain), 7);
    EXPECT_EQ(g_cRenderPortToHandle.PortState(7), CRenderPortToHandle::StateInUse);
    handles[7] = hAgain;

    for (void* h : handles)
        EXPECT_EQ(ZQ_DestroyHandle(h), 1);
}

TEST(PixoraPortTable, LowestFreePortWinsWhateverItsState)
{
    HandleGuard guard;
    void* a = guard.Create();
    void* b = guard.Create();
    void* c = guard.Create();
    ASSERT_TRUE(a && b && c);
    const int nPortA = PortOf(a);
    const int nPortB = PortOf(b);
    // Port b is freed before port a, yet a's port is handed out first below. That rules out reuse
    // by latest or earliest release, and the ports above c that were not yet used lose to the
    // lower freed ones.
    ASSERT_EQ(ZQ_DestroyHandle(b), 1);
    ASSERT_EQ(ZQ_DestroyHandle(a), 1);
    // Takes a and b off the list, as they are destroyed already, and keeps c for the guard to
    // clean up.
    guard.handles = { c };
    void* d = guard.Create();
    void* e = guard.Create();
    EXPECT_EQ(PortOf(d), nPortA);
    EXPECT_EQ(PortOf(e), nPortB);
}

TEST(PixoraPortTable, DestroyTwiceAndCallsOnDestroyedOrUnknownHandles)
{
    void* h = ZQ_CreateHandle();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(ZQ_DestroyHandle(h), 1);
    // No handle may be created between the first destroy and these calls. A new manager could get
    // the same address, and h would then be valid again.
    EXPECT_EQ(ZQ_DestroyHandle(h), 0);
    EXPECT_EQ(NOX_DestroyHandle(h), 0);
    EXPECT_EQ(ZQ_Init(h, ZQ_PIXEL_FORMAT_RGB8, ZQ_RENDER_ENGINE_OPENGL, 0), 0);

    // The address is valid memory but not a manager, so the calls have to refuse it from the table
    // look-up, before using it as a CZQManager.
    int nNotAHandle = 0;
    void* bogus = &nNotAHandle;
    unsigned char frame[4] = {};
    int w = 0, hh = 0;
    EXPECT_EQ(ZQ_Init(bogus, ZQ_PIXEL_FORMAT_RGB8, ZQ_RENDER_ENGINE_OPENGL, 0), 0);
    EXPECT_EQ(ZQ_UpdateFrameData(bogus, frame, 1, 1, nullptr), 0);
    EXPECT_EQ(ZQ_GetWndResolution(bogus, bogus, &w, &hh), 0);
    EXPECT_EQ(ZQ_Init(nullptr, ZQ_PIXEL_FORMAT_RGB8, ZQ_RENDER_ENGINE_OPENGL, 0), 0);
    EXPECT_EQ(ZQ_DestroyHandle(nullptr), 0);
    EXPECT_EQ(ZQ_DrawLines(nullptr, nullptr, 0, 0, nullptr, 0), 0);
    EXPECT_EQ(ZQ_DrawFont(nullptr, nullptr, nullptr, 0, 0, nullptr, 0), 0);
}

TEST(PixoraPortTable, InitRefusesFormatZeroAndIgnoresTheEngine)
{
    HandleGuard guard;
    void* h = guard.Create();
    ASSERT_NE(h, nullptr);
    auto* pManager = static_cast<CZQManager*>(h);
    // A new manager starts with YV12, a value that the race test further down also relies on.
    EXPECT_EQ(pManager->PixelFormat(), ZQ_PIXEL_FORMAT_YV12);
    EXPECT_EQ(ZQ_Init(h, static_cast<tagZQPixelFormat>(0), ZQ_RENDER_ENGINE_OPENGL, 0), 0);
    // The exported call succeeds with an engine value that the manager's own Init refuses at the
    // end of this test.
    EXPECT_EQ(ZQ_Init(h, ZQ_PIXEL_FORMAT_RGB8, static_cast<tagZQRenderEngine>(1), 0), 1);
    EXPECT_EQ(pManager->PixelFormat(), ZQ_PIXEL_FORMAT_RGB8);
    // The other family accepts format 0.
    EXPECT_EQ(NOX_Init(h, static_cast<tagZQPixelFormat>(0), 0), 1);
    // Unlike the refused ZQ_Init above, this call really stores the 0.
    EXPECT_EQ(static_cast<int>(pManager->PixelFormat()), 0);
    // The manager itself does look at the engine.
    EXPECT_EQ(pManager->Init(ZQ_PIXEL_FORMAT_RGB8, static_cast<tagZQRenderEngine>(1), 0), 0);
}

TEST(PixoraPortTable, EverySubPortOf32OrMoreIsRefused)
{
    HandleGuard guard;
    void* h = guard.Create();
    ASSERT_NE(h, nullptr);
    int nDummy = 0;
    void* wnd = &nDummy; // never reaches X: the range check comes first
    tagZQRectF rect = { 0, 1, 0, 1 };
    // Each entry fixes valid arguments apart from the sub-port, so a 0 can be traced to the range
    // check. The name identifies the failing call in the message.
    const std::vector<std::pair<std::string, std::function<int(unsigned int)>>> calls = {
        { "ZQ_AddSubPort", [&](unsigned int s) { return ZQ_AddSubPort(h, wnd, s, ZQ_EFFECT_NORMAL); } },
        { "ZQ_SetDisplayRect", [&](unsigned int s) { return ZQ_SetDisplayRect(h, s, &rect, &rect); } },
        { "ZQ_SetCallBack", [&](unsigned int s) { return ZQ_SetCallBack(h, s, 0, nullptr, nullptr); } },
        { "ZQ_SetVerticalSyncPeriod", [&](unsigned int s) { return ZQ_SetVerticalSyncPeriod(h, s, 1); } },
        { "ZQ_SetFishParam", [&](unsigned int s) { return ZQ_SetFishParam(h, s, 1.0f, 0); } },
        { "ZQ_Display", [&](unsigned int s) { return ZQ_Display(h, s, wnd); } },
        { "ZQ_WndResolutionChange", [&](unsigned int s) { return ZQ_WndResolutionChange(h, s); } },
        { "ZQ_DelSubPort", [&](unsigned int s) { return ZQ_DelSubPort(h, s); } },
        { "NOX_AddSubPortEx", [&](unsigned int s) { return NOX_AddSubPortEx(h, wnd, s, ZQ_EFFECT_NORMAL); } },
        { "NOX_AddSubPort", [&](unsigned int s) { return NOX_AddSubPort(h, s, ZQ_EFFECT_PTZ_CEILING); } },
        { "NOX_FEC_UpDateRangeParam", [&](unsigned int s) { return NOX_FEC_UpDateRangeParam(h, s, 0.5f); } },
        { "NOX_FEC_UpDatePTZPosition",
            [&](unsigned int s) { return NOX_FEC_UpDatePTZPosition(h, s, 0.5f, 0.5f); } },
        { "NOX_FEC_UpDateWideScanAngle",
            [&](unsigned int s) { return NOX_FEC_UpDateWideScanAngle(h, s, 0.1f); } },
        { "NOX_FEC_UpDateCircyeParam",
            [&](unsigned int s) { return NOX_FEC_UpDateCircyeParam(h, s, 0, 1, 0, 1); } },
    };
    for (const auto& call : calls) {
        // 32 is the first number out of range. The last value reads as -1 when treated as signed
        // and would slip past a signed comparison with 32.
        for (unsigned int s : { 32u, 33u, 1000u, 0xffffffffu })
            EXPECT_EQ(call.second(s), 0) << call.first << " sub-port " << s;
    }
    auto* pManager = static_cast<CZQManager*>(h);
    // Looks through all valid slots for stray effects. A number that was wrapped and not refused
    // would land here: 33 modulo 32 is 1.
    for (unsigned int s = 0; s < kSubPortCount; ++s) {
        EXPECT_EQ(pManager->Renderer(s), nullptr);
        EXPECT_EQ(pManager->Context(s), nullptr);
    }
    // Slot 31 is where a clamped number would end up, and one of the calls above passes a PTZ
    // effect that would show there.
    EXPECT_EQ(pManager->GetFishState(31).eFishType, ZQ_EFFECT_NORMAL);
}

TEST(PixoraPortTable, SubPortCallsWithoutARecordFail)
{
    HandleGuard guard;
    void* h = guard.Create();
    ASSERT_NE(h, nullptr);
    tagZQRectF rect = { 0, 1, 0, 1 };
    unsigned char frame[16] = {};
    int nDummy = 0;
    EXPECT_EQ(ZQ_SetDisplayRect(h, 0, &rect, nullptr), 0);
    EXPECT_EQ(ZQ_SetCallBack(h, 0, 0, nullptr, nullptr), 0);
    EXPECT_EQ(ZQ_SetVerticalSyncPeriod(h, 0, 1), 0);
    EXPECT_EQ(ZQ_SetFishParam(h, 0, 1.0f, 0), 0);
    EXPECT_EQ(ZQ_WndResolutionChange(h, 0), 0);
    EXPECT_EQ(ZQ_Display(h, 0, &nDummy), 0);
    EXPECT_EQ(ZQ_Display(h, 0, nullptr), 0);
    // A null frame is refused even with no sub-port, while the valid frame in the next call is
    // accepted.
    EXPECT_EQ(ZQ_UpdateFrameData(h, nullptr, 2, 2, nullptr), 0);
    // No sub-port at all: nothing to upload into, nothing failed.
    EXPECT_EQ(ZQ_UpdateFrameData(h, frame, 2, 2, nullptr), 1);
    EXPECT_EQ(ZQ_AddSubPort(h, nullptr, 0, ZQ_EFFECT_NORMAL), 0);
    // Deleting a sub-port that was not added counts as success, unlike the other calls here that
    // need an existing record.
    EXPECT_EQ(ZQ_DelSubPort(h, 0), 1);
    int w = 0, hh = 0;
    // No sub-port is bound to this window address, so there is no size to report.
    EXPECT_EQ(ZQ_GetWndResolution(h, &nDummy, &w, &hh), 0);
}

TEST(PixoraPortTable, VersionAndStubs)
{
    const char* pVersion = nullptr;
    ASSERT_EQ(ZQ_GetSDKVersion(&pVersion), 1);
    EXPECT_STREQ(pVersion, "V1.0.0.1, build20171031");
    // Set back to null so that the second check cannot pass on the pointer left by the first call.
    pVersion = nullptr;
    ASSERT_EQ(NOX_GetSDKVersion(&pVersion), 1);
    EXPECT_STREQ(pVersion, "V1.0.0.1, build20171031");
    EXPECT_EQ(ZQ_GetSDKVersion(nullptr), 0);
    EXPECT_EQ(NOX_GetSDKVersion(nullptr), 0);

    HandleGuard guard;
    void* h = guard.Create();
    ASSERT_NE(h, nullptr);
    tagZQRectF rect = { 0, 1, 0, 1 };
    tagZQColor colour = { 1, 1, 1, 1 };
    tagZQPointF point = { 1, 1 };
    tagZQPointF* points[] = { &point, &point };
    tagZQCapability capability;
    // Fills the structure with a known pattern, so a call that returns 0 but still writes to it
    // would be noticed below. The 7 in nOut does the same for the capture call.
    memset(&capability, 0xAB, sizeof(capability));
    tagZQRotateEntry rotate = { 0, 0, 1, 90 };
    tagZQTransformParam transform = { &rotate, 1 };
    unsigned int nOut = 7;
    unsigned char pixels[4] = {};
    EXPECT_EQ(ZQ_GetCaptureData(h, pixels, &nOut, &nOut, &nOut, &nOut), 0);
    EXPECT_EQ(nOut, 7u);
    EXPECT_EQ(ZQ_RegisterListener(h, &nOut), 0);
    EXPECT_EQ(ZQ_DrawCircle(h, &point, 1, 1, &colour, 1), 0);
    EXPECT_EQ(ZQ_GetLastError(h), 0);
    EXPECT_EQ(ZQ_DrawRect(h, &rect, &colour, 1), 0);
    EXPECT_EQ(ZQ_DrawPolygon(h, points, 2, 0, &colour, 1), 0);
    EXPECT_EQ(ZQ_DrawPixels(h, pixels, 1, 1, 1, 1), 0);
    EXPECT_EQ(ZQ_GetCapability(h, &capability), 0);
    EXPECT_EQ(capability.nReserved[0], 0xABABABABu);
    // Sub-port 0 has no renderer: nothing to draw on or turn.
    EXPECT_EQ(ZQ_Rotate(h, 0, &transform), 0);
    EXPECT_EQ(ZQ_DrawLines(h, points, 2, 0, &colour, 1), 0);
    EXPECT_EQ(ZQ_DrawFont(h, &rect, nullptr, 0, 0, &colour, 0), 0);
    EXPECT_EQ(ZQ_DrawFontEx(h, 3, &rect, nullptr, 0, 0, &colour, 0), 0);

    // Succeeds with a null handle and sub-port 99, so this call looks at neither.
    EXPECT_EQ(NOX_FEC_UpDatePTZandRangeParam(nullptr, 99, 5, 5, 5), 1);
    EXPECT_EQ(NOX_SetTransform(h, 0, &transform), 0);
    EXPECT_EQ(NOX_Reset(h, 0), 0);
    EXPECT_EQ(NOX_GetCaptureData(h, pixels, &nOut, &nOut, &nOut, &nOut), 0);
    EXPECT_EQ(NOX_DrawLine(h, points, 2, 0, &colour, 1), 0);
    EXPECT_EQ(NOX_DrawRect(h, &rect, &colour, 1), 0);
    EXPECT_EQ(NOX_DrawCircle(h, &point, 1, 1, &colour, 1), 0);
    EXPECT_EQ(NOX_DrawPixels(h, pixels, 1, 1, 1, 1), 0);
    EXPECT_EQ(NOX_GetCapability(h, &capability), 0);
    EXPECT_EQ(NOX_GetLastError(h), 0);
}

// A destroy and a create on the same port between a call's port look-up and
// its taking of the port mutex must not hand the new client's manager to the
// old handle.
namespace {
// Links the test and the hook: the test sets bArmed and hOld, and the hook fills in hNew and
// pHold. The blocks in pHold must outlive the hook, because freeing them would make the old
// address available again.
struct RaceState {
    bool bArmed = false;
    void* hOld = nullptr;
    void* hNew = nullptr;
    void* pHold[8] = {};
};
RaceState g_race;
// Allocations that keep freed managers away from the top of the heap, where
// freeing and allocating again would give the same address.
std::vector<void*> g_fences;

// Runs inside an exported call, after the handle's port was found and before the port's mutex is
// taken. It destroys the old handle and puts a new one on the same port, so the interrupted call
// goes on with an outdated look-up.
void ReplaceHandleOnSamePort(void* hHandle, int)
{
    if (!g_race.bArmed || hHandle != g_race.hOld)
        return;
    // Disarmed first, because ZQ_DestroyHandle below looks up a port too and calls this hook
    // again; still armed, it would recurse without end.
    g_race.bArmed = false;
    // A failure here leaves just the hook. hNew then stays null, and the test stops at its own
    // check for that.
    ASSERT_EQ(ZQ_DestroyHandle(g_race.hOld), 1);
    // Keep the freed block busy so the new manager gets another address.
    for (void*& pHold : g_race.pHold)
        pHold = ::operator new(sizeof(CZQManager));
    g_race.hNew = ZQ_CreateHandle();
    // Placed after the new manager, which is the one to be freed in the next round.
    g_fences.push_back(::operator new(64));
}
} // namespace

TEST(PixoraPortTable, CallOnAHandleReplacedBeforeItsLockFailsAndLeavesTheNewHandleAlone)
{
    void* hOld = ZQ_CreateHandle();
    ASSERT_NE(hOld, nullptr);
    g_fences.push_back(::operator new(64));
    const int nPort = PortOf(hOld);

    // The arguments differ from a new manager's defaults (MONO8 against YV12, PTZ_FLOOR against
    // NORMAL), so a call that reached the wrong manager leaves a visible trace.
    const std::vector<std::pair<std::string, std::function<int(void*)>>> calls = {
        { "ZQ_Init", [](void* h) { return ZQ_Init(h, ZQ_PIXEL_FORMAT_MONO8, ZQ_RENDER_ENGINE_OPENGL, 0); } },
        { "NOX_Init", [](void* h) { return NOX_Init(h, ZQ_PIXEL_FORMAT_MONO8, 0); } },
        { "NOX_AddSubPort", [](void* h) { return NOX_AddSubPort(h, 0, ZQ_EFFECT_PTZ_FLOOR); } },
        { "ZQ_DestroyHandle", [](void* h) { return ZQ_DestroyHandle(h); } },
    };
    for (const auto& call : calls) {
        // Clears hNew from the previous round; otherwise a hook that did not run would go
        // unnoticed.
        g_race = RaceState {};
        g_race.bArmed = true;
        g_race.hOld = hOld;
        g_pfnPortLookedUp = &ReplaceHandleOnSamePort;
        const int nResult = call.second(hOld);
        // The hook is removed right after the one call under test, so the later look-ups and
        // creates run undisturbed.
        g_pfnPortLookedUp = nullptr;

        ASSERT_NE(g_race.hNew, nullptr) << call.first;
        // With equal addresses the old handle would be valid again, and a successful call would be
        // correct.
        ASSERT_NE(g_race.hNew, hOld) << call.first;
        EXPECT_EQ(PortOf(g_race.hNew), nPort) << call.first;
        // The call has to check, once it holds the mutex, that the port still belongs to its
        // handle. The port number alone is not enough, as it is the same for both.
        EXPECT_EQ(nResult, 0) << call.first;
        auto* pNew = static_cast<CZQManager*>(g_race.hNew);
        EXPECT_EQ(pNew->PixelFormat(), ZQ_PIXEL_FORMAT_YV12) << call.first << " reached the new handle";
        EXPECT_EQ(pNew->GetFishState(0).eFishType, ZQ_EFFECT_NORMAL) << call.first;
        // A destroy that went by port number would have removed the new handle, and the look-up
        // would no longer find its port.
        EXPECT_EQ(PortOf(g_race.hNew), nPort) << call.first << " freed the new handle";
        // Held to the end: freed neighbours would merge with the next freed
        // manager and hand its address out again.
        for (void* pHold : g_race.pHold)
            g_fences.push_back(pHold);

        // The replacement becomes the old handle of the next round.
        hOld = g_race.hNew;
    }
    // The handle left over from the last of the four rounds.
    EXPECT_EQ(ZQ_DestroyHandle(hOld), 1);
    // By now the list holds 37 blocks: the first fence, then one fence and eight held blocks for
    // each of four rounds.
    for (void* pFence : g_fences)
        ::operator delete(pFence);
    // The list is global, so the freed pointers must not stay in it for a repeated run.
    g_fences.clear();
}

// Tear-down must free every sub-port even when none of them has a GL context
// yet (no frame was uploaded).
TEST(PixoraTearDown, SubPortsWithoutContextAreAllFreed)
{
    XTestDisplay display;
    if (!display.Get() || !g_ZQDispaly.GetDispaly())
        GTEST_SKIP() << "needs an X server (DISPLAY)";
    // Both counts cover the whole process, so the checks below compare with these starting values.
    const int nContextsBefore = CZQXgl::LiveCount();
    const int nRenderersBefore = COpenGLRender::LiveCount();

    Window windows[3]
        = { display.CreateWindow(32, 24), display.CreateWindow(32, 24), display.CreateWindow(32, 24) };
    void* h = ZQ_CreateHandle();
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(ZQ_Init(h, ZQ_PIXEL_FORMAT_MONO8, ZQ_RENDER_ENGINE_OPENGL, 0), 1);
    // Takes both ends of the range and one number between them, so a tear-down that stops at the
    // first gap or misses the last slot would leave objects behind.
    const unsigned int subPorts[3] = { 0, 5, 31 };
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(ZQ_AddSubPort(h, XTestDisplay::Handle(windows[i]), subPorts[i], ZQ_EFFECT_NORMAL), 1);
    tagZQRectF rect = { 0.25f, 0.75f, 0.25f, 0.75f };
    // Gives one sub-port display rectangles, so the tear-down also meets a sub-port that has more
    // than its starting state.
    ASSERT_EQ(ZQ_SetDisplayRect(h, 5, &rect, &rect), 1);
    EXPECT_EQ(CZQXgl::LiveCount(), nContextsBefore + 3);
    EXPECT_EQ(COpenGLRender::LiveCount(), nRenderersBefore + 3);
    // Already added, or deleted but renderer kept: both refused.
    EXPECT_EQ(ZQ_AddSubPort(h, XTestDisplay::Handle(windows[0]), 0, ZQ_EFFECT_NORMAL), 0);
    EXPECT_EQ(ZQ_DelSubPort(h, 31), 1);
    // A deleted sub-port keeps its renderer until the handle is destroyed, so its number cannot be
    // used again before that.
    EXPECT_EQ(ZQ_AddSubPort(h, XTestDisplay::Handle(windows[2]), 31, ZQ_EFFECT_NORMAL), 0);
    // Not ready until a frame was uploaded.
    EXPECT_EQ(ZQ_Display(h, 0, XTestDisplay::Handle(windows[0])), 0);
    int w = 0, hh = 0;
    // The size can be read without a GL context, as the window alone is enough.
    EXPECT_EQ(ZQ_GetWndResolution(h, XTestDisplay::Handle(windows[1]), &w, &hh), 1);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(hh, 24);

    EXPECT_EQ(ZQ_DestroyHandle(h), 1);
    // Back to the start means that the deleted sub-port 31 was freed along with the two still in
    // use.
    EXPECT_EQ(CZQXgl::LiveCount(), nContextsBefore);
    EXPECT_EQ(COpenGLRender::LiveCount(), nRenderersBefore);
    // The windows go last, after the handle that referred to them.
    for (Window window : windows)
        display.DestroyWindow(window);
}
