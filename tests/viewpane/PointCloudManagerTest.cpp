// The point-cloud render manager on the 3D renderer drawing into real X
// windows: binding, re-binding and releasing without ever handing the
// renderer a destroyed handle, the window limits, and the parameters.
#include "PointCloudRenderManager.h"
#include "SysFunction.h"

#include <viewpane/ViewpaneDefine.h>

#include <QImage>

#include <gtest/gtest.h>

// Xlib's macros (Bool, Status, None) after every other header.
#include "RenderWindow.h"

#include <Beamcast.h>
#include <Render3DSim.h>

#include <cstring>
#include <string>

namespace {

// Every test, those of the two derived fixtures included, starts with fresh counters and ends with
// a check that no destroyed handle was used or destroyed again.
class PointCloudManager : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SetOutsideLibraryFolderForTest(TARVO_OUTPUT_DIR); }
    void SetUp() override
    {
        ASSERT_TRUE(m_window.ok());
        ASSERT_TRUE(m_other.ok());
        // Lets the tests expect absolute call counts such as 1 or 4. Live handles are instead
        // compared with a number read at the start of the test.
        Render3DSim_Reset();
    }
    void TearDown() override
    {
        // TearDown runs after the test body's locals are gone, so a local manager's destructor is
        // covered by these checks too.
        EXPECT_EQ(Render3DSim_DestroyedHandleCalls(), 0u);
        EXPECT_EQ(Render3DSim_SecondDestroys(), 0u);
    }

    static unsigned long boundWindowOf(void* handle)
    {
        unsigned long window = 0;
        int w = 0, h = 0;
        return Render3DSim_GetBinding(handle, &window, &w, &h) == 0 ? window : 0;
    }

    RenderWindow m_window { 200, 150 };
    RenderWindow m_other { 120, 90 };
};

TEST_F(PointCloudManager, DestroyAndCreateOnOneWindowBindsAnewEachTime)
{
    const uint32_t liveBefore = Render3DSim_LiveHandles();
    {
        // The inner scope ends the manager before the last checks, so that they see what its
        // destructor did.
        PointCloudRenderManager manager;
        float cloud[6] = { 0, 0, 0, 1, 1, 1 };
        for (int round = 0; round < 3; ++round) {
            const uint64_t creates = Render3DSim_CallCount("Q9T_CreateHandle");
            ASSERT_EQ(manager.CreateRenderHandle(m_window.id(), 200, 150), 0) << round;
            // Each round has to create anew although the window is the same. Destroying must
            // therefore forget the window, or the same-window shortcut would skip the creation.
            EXPECT_EQ(Render3DSim_CallCount("Q9T_CreateHandle"), creates + 1) << round;
            EXPECT_EQ(Render3DSim_LiveHandles(), liveBefore + 1) << round;
            EXPECT_EQ(manager.BoundWindow(), m_window.id());
            // Six floats are 24 bytes, two points of 12 bytes each.
            EXPECT_EQ(manager.UpdatePointCloudData(cloud, sizeof cloud, 1, false), 0) << round;
            EXPECT_EQ(manager.ResizeWindow(200, 150), 0) << round;
            manager.DestroyRenderHandle();
            EXPECT_EQ(manager.BoundWindow(), nullptr);
            EXPECT_EQ(Render3DSim_LiveHandles(), liveBefore) << round;
        }
        // Released, the manager's calls name no handle at all (not the
        // destroyed one).
        EXPECT_EQ(manager.ResizeWindow(10, 10), Q9T_ERR_BAD_HANDLE);
        // The resize just above is that one call. Had the old handle been passed, TearDown would
        // find it among the destroyed-handle calls.
        EXPECT_EQ(Render3DSim_UnknownHandleCalls(), 1u);
        // Left bound on purpose, to give the destructor a handle to release.
        ASSERT_EQ(manager.CreateRenderHandle(m_window.id(), 200, 150), 0);
    }
    // The manager's end released the last handle once.
    EXPECT_EQ(Render3DSim_LiveHandles(), liveBefore);
    // Three from the rounds and one from the destructor.
    EXPECT_EQ(Render3DSim_CallCount("Q9T_DestroyHandle"), 4u);
}

TEST_F(PointCloudManager, SameWindowKeepsItsHandleAnotherReplacesIt)
{
    const uint32_t liveBefore = Render3DSim_LiveHandles();
    PointCloudRenderManager manager;
    ASSERT_EQ(manager.CreateRenderHandle(m_window.id(), 200, 150), 0);
    const uint64_t creates = Render3DSim_CallCount("Q9T_CreateHandle");
    // Asking again for the bound window at the same size succeeds without reaching the renderer.
    EXPECT_EQ(manager.CreateRenderHandle(m_window.id(), 200, 150), 0);
    EXPECT_EQ(Render3DSim_CallCount("Q9T_CreateHandle"), creates);

    ASSERT_EQ(manager.CreateRenderHandle(m_other.id(), 120, 90), 0);
    EXPECT_EQ(manager.BoundWindow(), m_other.id());
    // The new handle takes the place of the old one: one creation and one destruction leave a
    // single handle alive.
    EXPECT_EQ(Render3DSim_LiveHandles(), liveBefore + 1);
    EXPECT_EQ(Render3DSim_CallCount("Q9T_DestroyHandle"), 1u);

    // A null window always reaches the renderer, which refuses it; the
    // handle held is released first, never leaked.
    const uint64_t before = Render3DSim_CallCount("Q9T_CreateHandle");
    EXPECT_NE(manager.CreateRenderHandle(nullptr, 100, 100), 0);
    // Asked twice because, after the first refusal, the manager holds no window. A plain
    // comparison with the bound window would then take null for the same window and skip the
    // renderer.
    EXPECT_NE(manager.CreateRenderHandle(nullptr, 100, 100), 0);
    EXPECT_EQ(Render3DSim_CallCount("Q9T_CreateHandle"), before + 2);
    EXPECT_EQ(manager.BoundWindow(), nullptr);
    EXPECT_EQ(Render3DSim_LiveHandles(), liveBefore);
}

struct SizeCase {
    const char* name;
    int width;
    int height;
    bool reachesRenderer;
};

class WindowLimits : public PointCloudManager, public ::testing::WithParamInterface<SizeCase> { };

TEST_P(WindowLimits, RefusedBeforeTheRenderer)
{
    const SizeCase c = GetParam();
    PointCloudRenderManager manager;
    const uint64_t creates = Render3DSim_CallCount("Q9T_CreateHandle");
    const int status = manager.CreateRenderHandle(m_window.id(), c.width, c.height);
    EXPECT_EQ(Render3DSim_CallCount("Q9T_CreateHandle"), creates + (c.reachesRenderer ? 1 : 0));
    // A refused size gets the manager's own status, and the unchanged creation count shows that
    // the renderer was not asked.
    EXPECT_EQ(status, c.reachesRenderer ? 0 : int(VIEWPANE_E_NO_TARGET));
}

// The limits are inclusive: 1920 x 5000 passes, while 1921 or 5001 is refused. Each refused case
// breaks one limit and keeps the other side at 100.
INSTANTIATE_TEST_SUITE_P(Sizes, WindowLimits,
    ::testing::Values(SizeCase { "TooWide", 1921, 100, false }, SizeCase { "TooTall", 100, 5001, false },
        SizeCase { "Largest", 1920, 5000, true }),
    [](const auto& i) { return std::string(i.param.name); });

struct ParamCase {
    const char* name;
    PointCloudRenderManager::ParamTypeOf3D type;
    const char* key;
    const char* value;
    bool reachesRenderer;
    // A pointer to member, so one test body can check a different record field for each key.
    int PointCloudRenderManager::ParamRecords::*record; // null: nothing recorded
    int recorded;
};

class Params : public PointCloudManager, public ::testing::WithParamInterface<ParamCase> { };

TEST_P(Params, SetAndRecorded)
{
    const ParamCase c = GetParam();
    PointCloudRenderManager manager;
    ASSERT_EQ(manager.CreateRenderHandle(m_window.id(), 200, 150), 0);
    const uint64_t sets = Render3DSim_CallCount("Q9T_SetParam");
    // A value that is not the success status: finding it unchanged shows that an ignored parameter
    // leaves the status unwritten.
    int status = 0x7777;
    manager.SetParam(c.type, c.key, c.value, &status);
    EXPECT_EQ(Render3DSim_CallCount("Q9T_SetParam"), sets + (c.reachesRenderer ? 1 : 0));
    EXPECT_EQ(status, c.reachesRenderer ? 0 : 0x7777);
    if (c.record)
        EXPECT_EQ(manager.Records().*(c.record), c.recorded);
}

using R = PointCloudRenderManager::ParamRecords;
// Text that is no number is still sent but recorded as 0, and a negative number keeps its sign.
// The ignored rows expect the records to stay as constructed, 2 for nRate and 0 for nUserMaxZ.
INSTANTIATE_TEST_SUITE_P(Keys, Params,
    ::testing::Values(ParamCase { "LineNumNotANumber", PointCloudRenderManager::TextParam, "LineNum", "lots",
                          true, &R::nLineNum, 0 },
        ParamCase {
            "LineNum", PointCloudRenderManager::TextParam, "LineNum", "250", true, &R::nLineNum, 250 },
        ParamCase {
            "UserMaxZ", PointCloudRenderManager::TextParam, "UserMaxZ", "-40", true, &R::nUserMaxZ, -40 },
        ParamCase { "RateIgnored", PointCloudRenderManager::TextParam, "Rate", "5", false, &R::nRate, 2 },
        ParamCase { "OtherTypeIgnored", PointCloudRenderManager::ParamTypeOf3D(1), "UserMaxZ", "10", false,
            &R::nUserMaxZ, 0 }),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(PointCloudManager, GetParamNeverWritesPastItsBuffer)
{
    PointCloudRenderManager manager;
    ASSERT_EQ(manager.CreateRenderHandle(m_window.id(), 200, 150), 0);
    // The longest value that fits: with its terminating zero it fills Q9T_PARAM_TEXT_MAX bytes
    // exactly.
    const std::string longest(Q9T_PARAM_TEXT_MAX - 1, '7');
    int status = -1;
    manager.SetParam(PointCloudRenderManager::TextParam, "IsSaveImage", longest, &status);
    ASSERT_EQ(status, 0);

    // Eight bytes more than GetParam may use. They are filled with '#', so a write past the limit
    // shows up.
    char room[Q9T_PARAM_TEXT_MAX + 8];
    std::memset(room, '#', sizeof room);
    EXPECT_EQ(manager.GetParam("IsSaveImage", room), 0);
    EXPECT_EQ(std::string(room), longest);
    for (size_t i = Q9T_PARAM_TEXT_MAX; i < sizeof room; ++i)
        EXPECT_EQ(room[i], '#') << i;

    // A smaller buffer gets the value cut to its size.
    std::memset(room, '#', sizeof room);
    // The size counts the terminating zero, so 8 bytes hold seven digits.
    EXPECT_EQ(manager.GetParam("IsSaveImage", room, 8), 0);
    EXPECT_STREQ(room, "7777777");
    for (size_t i = 8; i < sizeof room; ++i)
        EXPECT_EQ(room[i], '#') << i;

    // No room and a null key are refused with the manager's status, while an unknown key gets the
    // renderer's.
    EXPECT_EQ(manager.GetParam("IsSaveImage", room, 0), int(VIEWPANE_E_NO_TARGET));
    EXPECT_EQ(manager.GetParam(nullptr, room), int(VIEWPANE_E_NO_TARGET));
    EXPECT_EQ(manager.GetParam("NoSuchKey", room), Q9T_ERR_UNKNOWN_KEY);
}

TEST_F(PointCloudManager, InstanceIsOneForTheProcess)
{
    PointCloudRenderManager* first = PointCloudRenderManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(PointCloudRenderManager::Instance(), first);
    ASSERT_EQ(first->CreateRenderHandle(m_window.id(), 200, 150), 0);
    first->ZoomFitSize();
    EXPECT_EQ(Render3DSim_CallCount("Q9T_ResetCamera"), 1u);
    PointCloudRenderManager::ReleaseInstance();
    // Releasing the instance must also release its handle. The renderer's count shows this without
    // touching the pointer, which is no longer valid.
    EXPECT_EQ(Render3DSim_CallCount("Q9T_DestroyHandle"), 1u);
}

} // namespace
