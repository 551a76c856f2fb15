#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "VeskCameraControl.h"
#include "VeskCameraSim.h"

// Fresh virtual-device set per test, with helpers to reach a device by
// its serial number.
class SdkFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(VeskSim_LoadConfig(nullptr), VESK_OK) << VeskSim_ConfigPath(); }
    void TearDown() override
    {
        for (void* h : m_handles)
            VESK_CC_DestroyHandle(h);
        VeskSim_FlushEvents();
    }

    static std::string serialOf(const VESK_CC_DEVICE_INFO& r)
    {
        switch (r.nTLayerType) {
        case VESK_TL_GIGE:
            return std::string(r.SpecialInfo.stGigEInfo.chSerialNumber,
                strnlen(r.SpecialInfo.stGigEInfo.chSerialNumber, 16));
        case VESK_TL_USB3:
            return r.SpecialInfo.stUsb3Info.chSerialNumber;
        case VESK_TL_CAMERALINK:
            return r.SpecialInfo.stCamLInfo.chSerialNumber;
        default:
            return std::string();
        }
    }

    static bool findDevice(const std::string& serial, VESK_CC_DEVICE_INFO* out)
    {
        VESK_CC_DEVICE_INFO_LIST list {};
        if (VESK_CC_EnumDevices(0, &list) != VESK_OK)
            return false;
        for (uint32_t i = 0; i < list.nDeviceNum; ++i)
            if (serialOf(*list.pDeviceInfo[i]) == serial) {
                *out = *list.pDeviceInfo[i];
                return true;
            }
        return false;
    }

    void* handleOf(const std::string& serial)
    {
        VESK_CC_DEVICE_INFO r {};
        if (!findDevice(serial, &r))
            return nullptr;
        void* h = nullptr;
        if (VESK_CC_CreateHandle(&h, &r) != VESK_OK)
            return nullptr;
        m_handles.push_back(h);
        return h;
    }

    void* open(const std::string& serial, unsigned mode = VESK_ACCESS_CONTROL)
    {
        void* h = handleOf(serial);
        if (h && VESK_CC_OpenDevice(h, mode, 0) != VESK_OK)
            return nullptr;
        return h;
    }

    void forget(void* h)
    {
        for (auto it = m_handles.begin(); it != m_handles.end(); ++it)
            if (*it == h) {
                m_handles.erase(it);
                return;
            }
    }

    static std::string producerPath();
    void* openGenTLCamera(const std::string& serial);

    std::vector<void*> m_handles;
};

inline std::string SdkFixture::producerPath()
{
    std::string cfg = VeskSim_ConfigPath();
    return cfg.substr(0, cfg.find_last_of('/')) + "/VeskSimGenTL.cti";
}

inline void* SdkFixture::openGenTLCamera(const std::string& serial)
{
    VESK_CC_GENTL_IF_INFO_LIST ifs {};
    if (VESK_CC_EnumInterfacesByGenTL(&ifs, producerPath().c_str()) != VESK_OK)
        return nullptr;
    for (uint32_t i = 0; i < ifs.nInterfaceNum; ++i) {
        VESK_CC_GENTL_DEV_INFO_LIST devs {};
        if (VESK_CC_EnumDevicesByGenTL(ifs.pIFInfo[i], &devs) != VESK_OK)
            continue;
        for (uint32_t k = 0; k < devs.nDeviceNum; ++k)
            if (serial == devs.pDeviceInfo[k]->chSerialNumber) {
                void* h = nullptr;
                if (VESK_CC_CreateHandleByGenTL(&h, devs.pDeviceInfo[k]) != VESK_OK)
                    return nullptr;
                m_handles.push_back(h);
                return VESK_CC_OpenDevice(h, VESK_ACCESS_CONTROL, 0) == VESK_OK ? h : nullptr;
            }
    }
    return nullptr;
}
