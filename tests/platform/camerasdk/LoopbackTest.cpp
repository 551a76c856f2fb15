#include <fstream>

#include "SdkFixture.h"
#include "TempDataRoot.h"

// One virtual camera served as a GigE Vision camera on 127.0.0.1 and
// reached over real GVCP/GVSP (no discovery, nothing leaves loopback).
TEST_F(SdkFixture, LoopbackGigECameraStreamsOverGvsp)
{
    TempDataRoot root;
    std::string dir = root.path().toStdString();
    std::string cfg = VeskSim_ConfigPath();
    std::string models = cfg.substr(0, cfg.find_last_of('/')) + "/models";
    {
        std::ofstream ini(dir + "/lo.ini");
        ini << "[Device.VKLO0001]\nTransport=GigE\nModel=VK-GM2448\nLoopback=1\nIP=127.0.0.1\nMask=255.0.0."
               "0\n"
               "XML="
            << models << "/gige_mono.xml\nWidth=256\nHeight=128\nFrameRate=50\n";
    }
    ASSERT_EQ(VeskSim_LoadConfig((dir + "/lo.ini").c_str()), VESK_OK);
    VESK_CC_DEVICE_INFO r {};
    ASSERT_TRUE(findDevice("VKLO0001", &r));
    void* h = nullptr;
    int st = VESK_CC_CreateHandle(&h, &r);
    if (st == VESK_ST_GIGE_BUSY)
        GTEST_SKIP() << "another process serves a camera on 127.0.0.1:3956";
    ASSERT_EQ(st, VESK_OK);
    m_handles.push_back(h);
    ASSERT_EQ(VESK_CC_OpenDevice(h, VESK_ACCESS_CONTROL, 0), VESK_OK);
    VESKCC_INTVALUE_EX iv {};
    ASSERT_EQ(VESK_CC_GetIntValueEx(h, "Width", &iv), VESK_OK);
    EXPECT_EQ(iv.nCurValue, 256);
    ASSERT_EQ(VESK_CC_SetIntValueEx(h, "GevSCPSPacketSize", 1500), VESK_OK);
    ASSERT_EQ(VESK_CC_StartGrabbing(h), VESK_OK);
    int good = 0;
    for (int i = 0; i < 10 && good < 3; ++i) {
        VESK_CC_FRAME_OUT f;
        if (VESK_CC_GetImageBuffer(h, &f, 1000) != VESK_OK)
            continue;
        EXPECT_EQ(f.nWidth, 256);
        EXPECT_EQ(f.nHeight, 128);
        EXPECT_EQ(f.nFrameLen, 256u * 128);
        EXPECT_EQ(f.enPixelType, VESK_PIXEL_Mono8);
        ++good;
        EXPECT_EQ(VESK_CC_FreeImageBuffer(h, &f), VESK_OK);
    }
    EXPECT_EQ(good, 3);
    EXPECT_EQ(VESK_CC_StopGrabbing(h), VESK_OK);
}
