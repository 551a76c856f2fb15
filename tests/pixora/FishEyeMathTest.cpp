/*
 * Checks the fish-eye arithmetic of CZQManager from tables of inputs and expected results, without
 * making a window or a GL context. The state tests store an effect type for one sub-port with
 * FEC_SaveFishType, call one update function and read the outcome back through GetFishState. The
 * stored type decides whether an update is taken (1) or refused (0), so it has to be set first.
 * Refused rows expect the values a fresh manager starts with. The last two tests call the static
 * geometry functions directly.
 */
#include "CZQManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kTol = 1e-4f;

} // namespace

TEST(PixoraFishEye, RangeSetsPTZZoomOnlyForPTZTypesAndValidRanges)
{
    struct Case {
        tagZQDisplayEffect eType;
        float fRange;
        int nResult;
        float fZoom;
    };
    // Accepted rows follow zoom = 1 + 7 * range: 0.5 gives 4.5 and 1.0 gives 8.0. Refused rows
    // keep the starting zoom 1.035. The NAN row needs its own place because ordered comparisons
    // with NAN are false, so a check that looks just for values too low or too high would let it
    // through.
    const Case cases[] = {
        { ZQ_EFFECT_PTZ_CEILING, 0.5f, 1, 4.5f },
        { ZQ_EFFECT_PTZ_FLOOR, 1.0f, 1, 8.0f },
        { ZQ_EFFECT_PTZ_WALL, 0.00001f, 1, 1.00007f },
        { ZQ_EFFECT_PTZ_CEILING, 0.000001f, 0, 1.035f },
        { ZQ_EFFECT_PTZ_CEILING, 1.5f, 0, 1.035f },
        { ZQ_EFFECT_PTZ_CEILING, -0.5f, 0, 1.035f },
        { ZQ_EFFECT_PTZ_CEILING, NAN, 0, 1.035f },
        { ZQ_EFFECT_NORMAL, 0.5f, 0, 1.035f },
        { ZQ_EFFECT_360_CEILING, 0.5f, 0, 1.035f },
    };
    for (const Case& c : cases) {
        // A new manager per row keeps a zoom accepted in one row from showing up as the result of
        // a later refused row.
        CZQManager manager(0);
        ASSERT_EQ(manager.FEC_SaveFishType(3, c.eType), 1);
        EXPECT_EQ(manager.FEC_UpDateRangeParam(3, c.fRange), c.nResult) << c.eType << " " << c.fRange;
        EXPECT_NEAR(manager.GetFishState(3).fZoom, c.fZoom, kTol) << c.eType << " " << c.fRange;
        EXPECT_NEAR(manager.GetFishState(2).fZoom, 1.035f, kTol) << "other sub-ports untouched";
    }
}

TEST(PixoraFishEye, WideScanAngleSignDependsOnMount)
{
    struct Case {
        tagZQDisplayEffect eType;
        int nResult;
        float fRotation;
    };
    // Ceiling mounts store the angle negated and floor mounts store it as given. The other types
    // refuse the call, and the rotation stays at 0.
    const Case cases[] = {
        { ZQ_EFFECT_360_CEILING, 1, -0.3f },
        { ZQ_EFFECT_180_CEILING, 1, -0.3f },
        { ZQ_EFFECT_360_FLOOR, 1, 0.3f },
        { ZQ_EFFECT_180_FLOOR, 1, 0.3f },
        { ZQ_EFFECT_360_WALL, 0, 0.0f },
        { ZQ_EFFECT_PTZ_CEILING, 0, 0.0f },
        { ZQ_EFFECT_NORMAL, 0, 0.0f },
    };
    for (const Case& c : cases) {
        CZQManager manager(0);
        manager.FEC_SaveFishType(0, c.eType);
        EXPECT_EQ(manager.FEC_UpDateWideScanAngle(0, 0.3f), c.nResult) << c.eType;
        EXPECT_NEAR(manager.GetFishState(0).fPanoramaRotation, c.fRotation, kTol) << c.eType;
    }
}

TEST(PixoraFishEye, CircleNeedsAFishType)
{
    // One manager serves both calls, so the stored type is what turns the same arguments from
    // refused into accepted.
    CZQManager manager(0);
    EXPECT_EQ(manager.FEC_UpDateCircyeParam(1, 0.1f, 0.9f, 0.2f, 0.8f), 0);
    // The right edge starts at 1.0, so a refused call that still wrote its 0.9 would show here.
    EXPECT_NEAR(manager.GetFishState(1).fRX2, 1.0f, kTol);
    manager.FEC_SaveFishType(1, ZQ_EFFECT_360_WALL);
    EXPECT_EQ(manager.FEC_UpDateCircyeParam(1, 0.1f, 0.9f, 0.2f, 0.8f), 1);
    const CZQManager::FishState state = manager.GetFishState(1);
    EXPECT_NEAR(state.fRX1, 0.1f, kTol);
    EXPECT_NEAR(state.fRX2, 0.9f, kTol);
    EXPECT_NEAR(state.fRY1, 0.2f, kTol);
    EXPECT_NEAR(state.fRY2, 0.8f, kTol);
    // Sub-ports run from 0 to 31, so 32 is the first number past the end.
    EXPECT_EQ(manager.FEC_UpDateCircyeParam(32, 0, 1, 0, 1), 0);
}

TEST(PixoraFishEye, PTZPositionStoresAnglesOfTheChosenPoint)
{
    struct Case {
        tagZQDisplayEffect eType;
        float fX, fY;
        int nResult;
        float fHCos, fHSin, fVCos, fVSin;
    };
    // The vertical sine is the distance from the centre over 0.5, here 0.2 / 0.5 = 0.4. The
    // matching cosine is sqrt(0.21) / 0.5, about 0.917.
    const float fVCos02 = std::sqrt(0.25f - 0.04f) / 0.5f; // e = 0.2
    // For ceiling and floor the direction from the centre gives the horizontal pair and the
    // distance gives the vertical pair. A point straight up (y 0.3) has horizontal cosine 1 on a
    // ceiling but -1 on a floor. On a wall x alone gives the horizontal sine: (0.75 - 0.5) / 0.5 =
    // 0.5. Refused rows keep the starting angles 1, 0, 1, 0.
    const Case cases[] = {
        // Centre (and within 0.001 of it): looking straight along the axis.
        { ZQ_EFFECT_PTZ_CEILING, 0.5f, 0.5f, 1, 1, 0, 1, 0 },
        { ZQ_EFFECT_PTZ_FLOOR, 0.5005f, 0.5f, 1, 1, 0, 1, 0 },
        { ZQ_EFFECT_PTZ_CEILING, 0.7f, 0.5f, 1, 0, -1, fVCos02, 0.4f },
        { ZQ_EFFECT_PTZ_CEILING, 0.5f, 0.3f, 1, 1, 0, fVCos02, 0.4f },
        { ZQ_EFFECT_PTZ_FLOOR, 0.5f, 0.3f, 1, -1, 0, fVCos02, 0.4f },
        // Wall: horizontal angle from x, vertical from y.
        { ZQ_EFFECT_PTZ_WALL, 0.5f, 0.5f, 1, 1, 0, 1, 0 },
        { ZQ_EFFECT_PTZ_WALL, 0.75f, 0.5f, 1, std::cos(std::asin(0.5f)), 0.5f, 1, 0 },
        // Farther than 0.4 from the centre, no type, a panorama type.
        { ZQ_EFFECT_PTZ_CEILING, 0.95f, 0.5f, 0, 1, 0, 1, 0 },
        { ZQ_EFFECT_PTZ_WALL, 0.95f, 0.5f, 0, 1, 0, 1, 0 },
        { ZQ_EFFECT_NORMAL, 0.6f, 0.5f, 0, 1, 0, 1, 0 },
        { ZQ_EFFECT_360_CEILING, 0.6f, 0.5f, 0, 1, 0, 1, 0 },
    };
    for (const Case& c : cases) {
        CZQManager manager(0);
        manager.FEC_SaveFishType(4, c.eType);
        EXPECT_EQ(manager.FEC_UpDatePTZPosition(4, c.fX, c.fY), c.nResult)
            << c.eType << " " << c.fX << "," << c.fY;
        const CZQManager::FishState state = manager.GetFishState(4);
        EXPECT_NEAR(state.fHCos, c.fHCos, kTol) << c.eType << " " << c.fX << "," << c.fY;
        EXPECT_NEAR(state.fHSin, c.fHSin, kTol) << c.eType << " " << c.fX << "," << c.fY;
        EXPECT_NEAR(state.fVCos, c.fVCos, kTol) << c.eType << " " << c.fX << "," << c.fY;
        EXPECT_NEAR(state.fVSin, c.fVSin, kTol) << c.eType << " " << c.fX << "," << c.fY;
    }
}

TEST(PixoraFishEye, IsOutofImageTellsInsideFromOutside)
{
    struct Case {
        float fHCos, fHSin, fVCos, fVSin, fZoom, fPX, fPY;
        int nType;
        int nInside;
    };
    // Despite the function's name, 1 means the view point is still inside the image and 0 means it
    // has left it.
    const Case cases[] = {
        // Looking straight down: every edge of the view stays in the circle.
        { 1, 0, 1, 0, 1.035f, 1.0f, 0.5f, 1, 1 },
        { 1, 0, 1, 0, 1.035f, 0.0f, 0.0f, 2, 1 },
        // Looking at the horizon: the upper view edge leaves the circle, the
        // lower one does not.
        { 1, 0, 0, 1, 1.035f, 0.5f, 0.0f, 1, 0 },
        { 1, 0, 0, 1, 1.035f, 0.5f, 1.0f, 1, 1 },
        // Wall: in front of the camera or behind it.
        { 1, 0, 1, 0, 1.035f, 1.0f, 0.5f, 3, 1 },
        { -1, 0, 1, 0, 1.035f, 1.0f, 0.5f, 3, 0 },
        // Other types have no limit.
        { -1, 0, 0, 1, 1.035f, 0.5f, 0.0f, 4, 1 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            CZQManager::IsOutofImage(c.fHCos, c.fHSin, c.fVCos, c.fVSin, c.fZoom, c.fPX, c.fPY, c.nType),
            c.nInside)
            << "type " << c.nType << " point " << c.fPX << "," << c.fPY;
    }
}

TEST(PixoraFishEye, ComputeAngleRefusesOtherTypesAndFarPoints)
{
    // The value 9 is no possible sine or cosine, so it shows whether a refused call wrote to its
    // output.
    float a = 9, b = 9, c = 9, d = 9;
    EXPECT_EQ(CZQManager::ComputeAngleVertical(0.6f, 0.5f, 3, &a, &b, &c, &d), 0);
    EXPECT_EQ(CZQManager::ComputeAngleVertical(0.5f, 0.91f, 1, &a, &b, &c, &d), 0);
    EXPECT_EQ(CZQManager::ComputeAngleHorizontal(0.5f, 0.91f, &a, &b, &c, &d), 0);
    EXPECT_EQ(a, 9);
    // 0.4 exactly is still inside for the wall (the limit is a strict excess).
    EXPECT_EQ(CZQManager::ComputeAngleHorizontal(0.9f, 0.5f, &a, &b, &c, &d), 1);
    // The second output is the horizontal sine: (0.9 - 0.5) / 0.5 = 0.8.
    EXPECT_NEAR(b, 0.8f, kTol);
}
