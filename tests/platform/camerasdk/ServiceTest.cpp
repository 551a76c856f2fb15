#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "SdkFixture.h"
#include "TempDataRoot.h"

using ServiceTest = SdkFixture;

namespace {
std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeAll(const std::string& path, const std::string& data)
{
    std::ofstream(path, std::ios::binary) << data;
}

// The checksum of the firmware packets: reflected table, start 0, no
// inversion, and the signed shift that spreads the top bit.
uint32_t packetCrc(const uint8_t* p, size_t n)
{
    uint32_t table[256];
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    int32_t c = 0;
    for (size_t i = 0; i < n; ++i)
        c = int32_t(table[(uint32_t(c) ^ p[i]) & 0xFF] ^ uint32_t(c >> 8));
    return uint32_t(c);
}

uint32_t readBe32(void* h, int64_t address, int* status)
{
    unsigned char b[4] = {};
    *status = VESK_CC_ReadMemory(h, b, address, 4);
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
}

std::vector<uint8_t> packet(const std::string& file, uint32_t offset, uint32_t n)
{
    std::vector<uint8_t> p(20 + n);
    const uint8_t* payload = reinterpret_cast<const uint8_t*>(file.data()) + offset;
    uint32_t crc = packetCrc(payload, n);
    uint32_t size = uint32_t(file.size());
    uint16_t kind = 1, len = uint16_t(n);
    std::memcpy(&p[0], &kind, 2);
    std::memcpy(&p[2], &len, 2);
    std::memcpy(&p[4], &crc, 4);
    std::memcpy(&p[12], &size, 4);
    std::memcpy(&p[16], &offset, 4);
    std::memcpy(&p[20], payload, n);
    return p;
}
} // namespace

TEST_F(ServiceTest, MemoryBeyondTheRegistersIsServedByTheDevice)
{
    void* h = open("VKGM0001");
    ASSERT_NE(h, nullptr);
    // The fake camera registers: width at 0x100, big-endian.
    int st = 0;
    EXPECT_EQ(readBe32(h, 0x100, &st), 2448u);
    EXPECT_EQ(st, VESK_OK);
    const char text[] = "written far away";
    ASSERT_EQ(VESK_CC_WriteMemory(h, text, 0x123456, sizeof text), VESK_OK);
    char back[sizeof text] = {};
    ASSERT_EQ(VESK_CC_ReadMemory(h, back, 0x123456, sizeof back), VESK_OK);
    EXPECT_STREQ(back, text);
    EXPECT_EQ(VESK_CC_ReadMemory(h, back, 0x1FFFFFFFFll, 4), VESK_ST_GIGE_ADDRESS);
    EXPECT_EQ(VESK_CC_ReadMemory(h, nullptr, 0, 4), VESK_ST_BAD_PARAMETER);
    // A data receiver may read but not write.
    void* monitor = open("VKGC0002", VESK_ACCESS_MONITOR);
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(VESK_CC_WriteMemory(monitor, text, 0x123456, 4), VESK_ST_GIGE_ACCESS);
}

TEST_F(ServiceTest, DictionaryZipSitsWhereRegister70400Says)
{
    for (const char* serial : { "VKGM0001", "VKGC0002", "VKUC0003" }) {
        void* h = open(serial);
        ASSERT_NE(h, nullptr);
        char locator[100] = {};
        ASSERT_EQ(VESK_CC_ReadMemory(h, locator, 70400, sizeof locator), VESK_OK);
        std::string text(locator);
        size_t a = text.find(';'), b = text.find(';', a + 1);
        ASSERT_NE(b, std::string::npos) << text;
        unsigned long address = std::stoul(text.substr(a + 1, b - a - 1), nullptr, 16);
        unsigned long length = std::stoul(text.substr(b + 1), nullptr, 16);
        ASSERT_GT(length, 100u);
        std::vector<uint8_t> zip(length);
        ASSERT_EQ(VESK_CC_ReadMemory(h, zip.data(), address, length), VESK_OK);
        // A zip archive: local header, one deflated entry, its CRC over the XML.
        ASSERT_EQ(zip[0], 'P');
        ASSERT_EQ(zip[1], 'K');
        uint16_t method, nameLength, extra;
        uint32_t crc, packed, size;
        std::memcpy(&method, &zip[8], 2);
        std::memcpy(&crc, &zip[14], 4);
        std::memcpy(&packed, &zip[18], 4);
        std::memcpy(&size, &zip[22], 4);
        std::memcpy(&nameLength, &zip[26], 2);
        std::memcpy(&extra, &zip[28], 2);
        EXPECT_EQ(method, 8);
        std::vector<uint8_t> xml(size);
        z_stream zs {};
        inflateInit2(&zs, -15);
        zs.next_in = zip.data() + 30 + nameLength + extra;
        zs.avail_in = packed;
        zs.next_out = xml.data();
        zs.avail_out = size;
        EXPECT_EQ(inflate(&zs, Z_FINISH), Z_STREAM_END);
        inflateEnd(&zs);
        EXPECT_EQ(uint32_t(crc32(0, xml.data(), size)), crc);
        std::string doc(xml.begin(), xml.end());
        EXPECT_EQ(doc.rfind("\xEF\xBB\xBF<?xml", 0), 0u); // mark and declaration first
        EXPECT_NE(doc.find("<Feature Name=\"Width\">"), std::string::npos);
        EXPECT_NE(doc.find("<DisplayName::cn>"), std::string::npos);
    }
    void* h = open("VKGM0001");
    VESK_XML_AccessMode mode;
    ASSERT_EQ(VESK_XML_GetNodeAccessMode(h, "GevDictionaryURL", &mode), VESK_OK);
    EXPECT_EQ(mode, VESK_AM_RO);
}

TEST_F(ServiceTest, CoaXPressPacketsLandAndProgressIsReported)
{
    void* h = openGenTLCamera("VKCX0007");
    ASSERT_NE(h, nullptr);
    int st = 0;
    uint32_t target = readBe32(h, 202004, &st);
    ASSERT_EQ(st, VESK_OK);
    ASSERT_NE(target, 0u);
    EXPECT_EQ(readBe32(h, 202008, &st), 0u);

    std::string file(160, '\0');
    for (size_t i = 0; i < file.size(); ++i)
        file[i] = char(i * 7 + 3);
    const uint32_t offsets[] = { 0, 76, 152 };
    const uint32_t lengths[] = { 76, 76, 8 };
    for (int i = 0; i < 3; ++i) {
        std::vector<uint8_t> p = packet(file, offsets[i], lengths[i]);
        ASSERT_EQ(VESK_CC_WriteMemory(h, p.data(), target, int64_t(p.size())), VESK_OK);
        if (i == 0) {
            EXPECT_EQ(readBe32(h, 202008, &st) & 0xFFFF, 47u); // 76 of 160 bytes, below 100
        }
    }
    VESKSIM_CXP_INFO info {};
    ASSERT_EQ(VeskSim_GetCxpInfo("VKCX0007", &info), VESK_OK);
    EXPECT_EQ(info.nPackets, 3u);
    EXPECT_EQ(info.nBadPackets, 0u);
    EXPECT_EQ(info.nBytesReceived, 160u);
    EXPECT_EQ(info.nLastPayload, 8u);
    EXPECT_EQ(info.nLastOffset, 152u);
    EXPECT_EQ(info.nFileCrc, packetCrc(reinterpret_cast<const uint8_t*>(file.data()), file.size()));
    EXPECT_EQ(readBe32(h, 202008, &st), 100u);
    unsigned len = 0;
    std::vector<uint8_t> second(200);
    ASSERT_EQ(VeskSim_GetCxpPacket("VKCX0007", 1, second.data(), unsigned(second.size()), &len), VESK_OK);
    EXPECT_EQ(len, 96u);

    // A corrupted checksum is refused and reported by the camera.
    std::vector<uint8_t> bad = packet(file, 0, 76);
    bad[4] ^= 1;
    ASSERT_EQ(VESK_CC_WriteMemory(h, bad.data(), target, int64_t(bad.size())), VESK_OK);
    ASSERT_EQ(VeskSim_GetCxpInfo("VKCX0007", &info), VESK_OK);
    EXPECT_EQ(info.nBadPackets, 1u);
    EXPECT_EQ(readBe32(h, 202008, &st) >> 16, 0x8003u);

    // Scripted camera answers, failing reads included.
    ASSERT_EQ(VeskSim_SetCxpScript("VKCX0007", "0x00000032,fail,0x80010032"), VESK_OK);
    EXPECT_EQ(readBe32(h, 202008, &st), 0x32u);
    readBe32(h, 202008, &st);
    EXPECT_EQ(st, VESK_ST_GIGE_NETWORK);
    EXPECT_EQ(readBe32(h, 202008, &st), 0x80010032u);
    EXPECT_EQ(readBe32(h, 202008, &st), 0x80010032u);
}

TEST_F(ServiceTest, FileAccessRoundTripWithProgress)
{
    TempDataRoot root;
    ASSERT_EQ(VeskSim_LoadConfig(nullptr), VESK_OK); // the store follows the data root
    void* h = open("VKGM0001");
    ASSERT_NE(h, nullptr);
    std::string dir = root.path().toStdString();
    std::string data(200000, '\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = char(i % 251);
    writeAll(dir + "/in.bin", data);
    VeskSim_SetFileAccessPace(50000, 2);

    VESK_CC_FILE_ACCESS req {};
    req.pUserFileName = (dir + "/in.bin").c_str();
    std::string in = dir + "/in.bin", out = dir + "/out.bin";
    req.pUserFileName = in.c_str();
    req.pDevFileName = "UserSet1";
    int64_t maxSeen = 0;
    std::thread writer([&] { EXPECT_EQ(VESK_CC_FileAccessWrite(h, &req), VESK_OK); });
    for (int i = 0; i < 200; ++i) {
        VESK_CC_FILE_ACCESS_PROGRESS p {};
        ASSERT_EQ(VESK_CC_GetFileAccessProgress(h, &p), VESK_OK);
        if (p.nTotal) {
            EXPECT_EQ(p.nTotal, int64_t(data.size()));
        }
        maxSeen = std::max(maxSeen, p.nCompleted);
        if (p.nCompleted == int64_t(data.size()))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    writer.join();
    VESK_CC_FILE_ACCESS_PROGRESS done {};
    ASSERT_EQ(VESK_CC_GetFileAccessProgress(h, &done), VESK_OK);
    maxSeen = std::max(maxSeen, done.nCompleted);
    EXPECT_EQ(done.nTotal, int64_t(data.size()));
    VeskSim_SetFileAccessPace(0, 0);
    EXPECT_EQ(maxSeen, int64_t(data.size()));
    char store[512];
    ASSERT_EQ(VeskSim_DeviceStorePath("VKGM0001", store, sizeof store), VESK_OK);
    EXPECT_EQ(std::string(store).rfind(dir, 0), 0u) << store;

    req.pUserFileName = out.c_str();
    ASSERT_EQ(VESK_CC_FileAccessRead(h, &req), VESK_OK);
    EXPECT_EQ(readAll(out), data);

    // Names outside the device's FileSelector, or that would leave the store.
    for (const char* name : { "../escape", "UserSet9", "", "/etc/passwd" }) {
        req.pDevFileName = name;
        EXPECT_EQ(VESK_CC_FileAccessRead(h, &req), VESK_ST_BAD_PARAMETER) << name;
    }
    req.pDevFileName = "UserSet2";
    EXPECT_EQ(VESK_CC_FileAccessRead(h, &req), VESK_ST_NO_DATA);
}

TEST_F(ServiceTest, FirmwareUpgradeReportsProgressToTheEnd)
{
    TempDataRoot root;
    std::string fw = root.path().toStdString() + "/fw.bin";
    writeAll(fw, "VKFW:VK-GM2448\nimage bytes");
    std::string other = root.path().toStdString() + "/other.bin";
    writeAll(other, "VKFW:VK-XX0000\nimage bytes");
    std::string empty = root.path().toStdString() + "/empty.bin";
    writeAll(empty, "");
    VeskSim_SetUpgradeDuration(100);
    void* h = handleOf("VKGM0001");
    ASSERT_EQ(VESK_CC_OpenDeviceForUpgrade(h, VESK_ACCESS_EXCLUSIVE, 0), VESK_OK);
    EXPECT_EQ(VESK_CC_LocalUpgrade(h, other.c_str()), VESK_ST_UPG_FIRMWARE_MISMATCH);
    EXPECT_EQ(VESK_CC_LocalUpgrade(h, empty.c_str()), VESK_ST_UPG_FIRMWARE_MISMATCH);
    EXPECT_EQ(VESK_CC_LocalUpgrade(h, "/nonexistent/fw.bin"), VESK_ST_BAD_PARAMETER);
    ASSERT_EQ(VESK_CC_LocalUpgrade(h, fw.c_str()), VESK_OK);
    EXPECT_EQ(VESK_CC_LocalUpgrade(h, fw.c_str()), VESK_ST_UPG_BUSY);
    unsigned last = 0, percent = 0;
    bool sawMiddle = false;
    for (int i = 0; i < 400 && percent < 100; ++i) {
        ASSERT_EQ(VESK_CC_GetUpgradeProcess(h, &percent), VESK_OK);
        EXPECT_GE(percent, last);
        sawMiddle = sawMiddle || (percent > 0 && percent < 100);
        last = percent;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(percent, 100u);
    EXPECT_TRUE(sawMiddle);
    EXPECT_EQ(VESK_CC_StartGrabbing(h), VESK_ST_UNSUPPORTED); // opened for the upgrade only
}

// A progress script serves its entries read by read, repeats its last one,
// plays again from the start with every upgrade started and never leaves the
// device busy; a malformed script is refused and changes nothing.
TEST_F(ServiceTest, ScriptedUpgradeServesItsEntriesReadByRead)
{
    TempDataRoot root;
    std::string fw = root.path().toStdString() + "/fw.bin";
    writeAll(fw, "VKFW:VK-GM2448\nimage bytes");
    for (const char* bad : { "37*0", "x", "5*", "-1", "40,fail*z" })
        EXPECT_EQ(VeskSim_SetUpgradeScript("VKGM0001", bad), VESK_ST_BAD_PARAMETER) << bad;
    EXPECT_EQ(VeskSim_SetUpgradeScript("NOSUCH", "1"), VESK_ST_BAD_PARAMETER);
    ASSERT_EQ(VeskSim_SetUpgradeScript("VKGM0001", "0,37*3,150,fail,20"), VESK_OK);
    EXPECT_EQ(VeskSim_HandleCount("VKGM0001"), 0u);
    void* h = handleOf("VKGM0001");
    EXPECT_EQ(VeskSim_HandleCount("VKGM0001"), 1u);
    ASSERT_EQ(VESK_CC_OpenDeviceForUpgrade(h, VESK_ACCESS_EXCLUSIVE, 0), VESK_OK);
    const struct {
        int status;
        unsigned percent;
    } reads[] = { { VESK_OK, 0 }, { VESK_OK, 37 }, { VESK_OK, 37 }, { VESK_OK, 37 }, { VESK_OK, 150 },
        { VESK_ST_GIGE_NETWORK, 0 }, { VESK_OK, 20 }, { VESK_OK, 20 } };
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(VESK_CC_LocalUpgrade(h, fw.c_str()), VESK_OK) << run;
        int n = 0;
        for (const auto& r : reads) {
            unsigned percent = 0;
            EXPECT_EQ(VESK_CC_GetUpgradeProcess(h, &percent), r.status) << run << " read " << n;
            if (r.status == VESK_OK) {
                EXPECT_EQ(percent, r.percent) << run << " read " << n;
            }
            ++n;
        }
    }
    EXPECT_EQ(VeskSim_SetUpgradeScript("VKGM0001", ""), VESK_OK);
    forget(h);
    EXPECT_EQ(VESK_CC_DestroyHandle(h), VESK_OK);
    EXPECT_EQ(VeskSim_HandleCount("VKGM0001"), 0u);
}

TEST_F(ServiceTest, ForceIpAndIpConfigurationChangeTheRecord)
{
    void* h = handleOf("VKGM0001");
    ASSERT_NE(h, nullptr);
    const struct {
        uint32_t ip, mask, gateway;
        int status;
    } cases[] = {
        { 0xC0A80B20, 0xFFFFFF00, 0xC0A80B01, VESK_OK },
        { 0xC0A80B20, 0xFF00FF00, 0, VESK_ST_BAD_PARAMETER }, // mask not contiguous
        { 0xC0A80BFF, 0xFFFFFF00, 0, VESK_ST_BAD_PARAMETER }, // broadcast address
        { 0xC0A80B21, 0xFFFFFF00, 0xC0A80C01, VESK_ST_BAD_PARAMETER }, // gateway off the subnet
        { 0x7F000001, 0xFF000000, 0, VESK_ST_BAD_PARAMETER }, // loopback
    };
    for (const auto& c : cases)
        EXPECT_EQ(VESK_GIGE_ForceIpEx(h, c.ip, c.mask, c.gateway), c.status) << std::hex << c.ip;
    VESK_CC_DEVICE_INFO r {};
    ASSERT_TRUE(findDevice("VKGM0001", &r));
    EXPECT_EQ(r.SpecialInfo.stGigEInfo.nIpAddress, 0xC0A80B20u);
    EXPECT_EQ(r.SpecialInfo.stGigEInfo.nGateway, 0xC0A80B01u);
    EXPECT_EQ(VESK_GIGE_SetIpConfig(h, VESK_IP_CFG_DHCP), VESK_OK);
    EXPECT_EQ(VESK_GIGE_SetIpConfig(h, 0x1234), VESK_ST_BAD_PARAMETER);
    ASSERT_TRUE(findDevice("VKGM0001", &r));
    EXPECT_EQ(r.SpecialInfo.stGigEInfo.nIpConfigCurrent, VESK_IP_CFG_DHCP);
    // Still reachable under its new address, and only GigE devices take it.
    EXPECT_NE(open("VKGM0001"), nullptr);
    EXPECT_EQ(VESK_GIGE_ForceIpEx(handleOf("VKUC0003"), 0xC0A80B20, 0xFFFFFF00, 0), VESK_ST_UNSUPPORTED);
}

// Address 0 drops the forced address (the first step of going to DHCP);
// the configuration is the next request's.
TEST_F(ServiceTest, ForceIpWithAddressZeroDropsTheAddress)
{
    void* h = handleOf("VKGM0001");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(VESK_GIGE_ForceIpEx(h, 0, 0xFFFFFF00, 0xC0A80A01), VESK_OK);
    VESK_CC_DEVICE_INFO r {};
    ASSERT_TRUE(findDevice("VKGM0001", &r));
    EXPECT_EQ(r.SpecialInfo.stGigEInfo.nIpAddress, 0u);
    EXPECT_EQ(r.SpecialInfo.stGigEInfo.nGateway, 0u);
    EXPECT_EQ(r.SpecialInfo.stGigEInfo.nIpConfigCurrent, VESK_IP_CFG_STATIC);
    EXPECT_EQ(VESK_GIGE_SetIpConfig(h, VESK_IP_CFG_DHCP), VESK_OK);
    ASSERT_TRUE(findDevice("VKGM0001", &r));
    EXPECT_EQ(r.SpecialInfo.stGigEInfo.nIpConfigCurrent, VESK_IP_CFG_DHCP);
}

TEST_F(ServiceTest, ActionCommandIsAcknowledgedByMatchingDevices)
{
    struct Case {
        uint32_t deviceKey, groupKey, groupMask;
        const char* broadcast;
        std::set<std::string> acks;
    };
    const Case cases[] = {
        { 0x12345678, 1, 0x1, "255.255.255.255", { "192.168.10.11", "192.168.10.12" } },
        { 0x12345678, 1, 0x2, "255.255.255.255", { "192.168.10.12" } },
        { 0x12345678, 1, 0x1, "192.168.20.255", {} },
        { 0x12345678, 2, 0x1, "255.255.255.255", {} },
        { 0x87654321, 1, 0x1, "192.168.10.255", {} },
    };
    for (const Case& c : cases) {
        VESK_ACTION_CMD_INFO cmd {};
        cmd.nDeviceKey = c.deviceKey;
        cmd.nGroupKey = c.groupKey;
        cmd.nGroupMask = c.groupMask;
        cmd.pBroadcastAddress = c.broadcast;
        cmd.nTimeOut = 100;
        VESK_ACTION_CMD_RESULT_LIST res {};
        ASSERT_EQ(VESK_GIGE_IssueActionCommand(&cmd, &res), VESK_OK);
        std::set<std::string> got;
        for (uint32_t i = 0; i < res.nNumResults; ++i) {
            got.insert(res.stResults[i].strDeviceAddress);
            EXPECT_EQ(res.stResults[i].nStatus, VESK_OK);
        }
        EXPECT_EQ(got, c.acks) << c.groupMask << " " << c.broadcast;
    }
    EXPECT_EQ(VeskSim_ActionCount("VKGC0002"), 2u);
    // A device key written through the node map takes over.
    void* h = open("VKGM0001");
    ASSERT_EQ(VESK_CC_SetIntValueEx(h, "ActionDeviceKey", 0x55), VESK_OK);
    VESK_ACTION_CMD_INFO cmd {};
    cmd.nDeviceKey = 0x55;
    cmd.nGroupKey = 1;
    cmd.nGroupMask = 1;
    cmd.pBroadcastAddress = "192.168.10.255";
    cmd.nTimeOut = 0; // no acknowledgement wanted
    VESK_ACTION_CMD_RESULT_LIST res {};
    ASSERT_EQ(VESK_GIGE_IssueActionCommand(&cmd, &res), VESK_OK);
    EXPECT_EQ(res.nNumResults, 0u);
    EXPECT_EQ(VeskSim_ActionCount("VKGM0001"), 2u);
    EXPECT_EQ(VESK_GIGE_IssueActionCommand(nullptr, &res), VESK_ST_BAD_PARAMETER);
}

TEST_F(ServiceTest, TransportSettingsPerTransport)
{
    void* gige = open("VKGM0001");
    void* usb = open("VKUC0003");
    void* cl = open("VKCL0004");
    ASSERT_TRUE(gige && usb && cl);
    unsigned v = 0;
    EXPECT_EQ(VESK_GIGE_SetGvcpTimeout(gige, 1500), VESK_OK);
    EXPECT_EQ(VESK_GIGE_GetGvcpTimeout(gige, &v), VESK_OK);
    EXPECT_EQ(v, 1500u);
    EXPECT_EQ(VESK_GIGE_SetGvcpTimeout(gige, 0), VESK_ST_BAD_PARAMETER);
    EXPECT_EQ(VESK_GIGE_SetRetryGvcpTimes(gige, 5), VESK_OK);
    EXPECT_EQ(VESK_GIGE_GetRetryGvcpTimes(gige, &v), VESK_OK);
    EXPECT_EQ(v, 5u);
    EXPECT_EQ(VESK_GIGE_SetGvspTimeout(gige, 200), VESK_OK);
    EXPECT_EQ(VESK_GIGE_SetResend(gige, 1, 20, 100), VESK_OK);
    EXPECT_EQ(VESK_GIGE_SetResend(gige, 1, 101, 100), VESK_ST_BAD_PARAMETER);
    EXPECT_EQ(VESK_CC_GetOptimalPacketSize(gige), 8164);
    EXPECT_EQ(VESK_CC_GetOptimalPacketSize(usb), VESK_ST_UNSUPPORTED);
    VESK_TRANSMISSION_TYPE t {};
    t.enTransmissionType = VESK_TRANSTYPE_MULTICAST;
    t.nDestIp = 0xEFC00101;
    t.nDestPort = 1042;
    EXPECT_EQ(VESK_GIGE_SetTransmissionType(gige, &t), VESK_OK);
    t.nDestIp = 0xC0A80101;
    EXPECT_EQ(VESK_GIGE_SetTransmissionType(gige, &t), VESK_ST_BAD_PARAMETER);

    EXPECT_EQ(VESK_USB_SetTransferSize(usb, 0x200000), VESK_OK);
    EXPECT_EQ(VESK_USB_GetTransferSize(usb, &v), VESK_OK);
    EXPECT_EQ(v, 0x200000u);
    EXPECT_EQ(VESK_USB_SetTransferWays(usb, 16), VESK_OK);
    EXPECT_EQ(VESK_USB_GetTransferWays(usb, &v), VESK_OK);
    EXPECT_EQ(v, 16u);
    EXPECT_EQ(VESK_USB_SetTransferSize(gige, 0x200000), VESK_ST_UNSUPPORTED);
    EXPECT_EQ(VESK_GIGE_SetGvcpTimeout(usb, 100), VESK_ST_UNSUPPORTED);

    EXPECT_EQ(VESK_CAML_GetSupportBauderates(cl, &v), VESK_OK);
    EXPECT_EQ(v, 0x1Fu);
    EXPECT_EQ(VESK_CAML_GetDeviceBauderate(cl, &v), VESK_OK);
    EXPECT_EQ(v, VESK_CAML_BAUD_9600);
    EXPECT_EQ(VESK_CAML_SetDeviceBauderate(cl, VESK_CAML_BAUD_115200), VESK_OK);
    EXPECT_EQ(VESK_CAML_GetDeviceBauderate(cl, &v), VESK_OK);
    EXPECT_EQ(v, VESK_CAML_BAUD_115200);
    EXPECT_EQ(VESK_CAML_SetDeviceBauderate(cl, VESK_CAML_BAUD_921600), VESK_ST_BAD_PARAMETER);
    EXPECT_EQ(VESK_CAML_SetDeviceBauderate(cl, 0x3), VESK_ST_BAD_PARAMETER);
    EXPECT_EQ(VESK_CAML_SetDeviceBauderate(gige, VESK_CAML_BAUD_9600), VESK_ST_UNSUPPORTED);

    unsigned char stats[40] = {};
    VESK_ALL_MATCH_INFO q {};
    q.nType = VESK_MATCH_TYPE_NET_DETECT;
    q.pInfo = stats;
    q.nInfoSize = 40;
    EXPECT_EQ(VESK_CC_GetAllMatchInfo(gige, &q), VESK_OK);
    q.nInfoSize = 24;
    EXPECT_EQ(VESK_CC_GetAllMatchInfo(gige, &q), VESK_ST_OUTPUT_BUFFER_SMALL);
    q.nType = VESK_MATCH_TYPE_USB_DETECT;
    EXPECT_EQ(VESK_CC_GetAllMatchInfo(usb, &q), VESK_OK);
}

namespace {
struct NetReading {
    int64_t bytes, lost;
    uint32_t framesLost;
    int64_t resendRequested, resent;
};
NetReading readNet(void* h, int* status)
{
    unsigned char b[40];
    std::memset(b, 0xAB, sizeof b);
    VESK_ALL_MATCH_INFO q {};
    q.nType = VESK_MATCH_TYPE_NET_DETECT;
    q.pInfo = b;
    q.nInfoSize = 40;
    *status = VESK_CC_GetAllMatchInfo(h, &q);
    NetReading r {};
    std::memcpy(&r.bytes, b, 8);
    std::memcpy(&r.lost, b + 8, 8);
    std::memcpy(&r.framesLost, b + 16, 4);
    std::memcpy(&r.resendRequested, b + 24, 8);
    std::memcpy(&r.resent, b + 32, 8);
    return r;
}
} // namespace

// Scripted transport counters are served one per query, the last one again
// and again; without a script a device reports what it delivered and no loss.
TEST_F(ServiceTest, CameraLinkBaudRateAnswersOnAHandleThatIsNotOpen)
{
    void* cl = handleOf("VKCL0004");
    void* usb = handleOf("VKUC0003");
    ASSERT_TRUE(cl && usb);
    unsigned v = 0;
    EXPECT_EQ(VESK_CAML_GetSupportBauderates(cl, &v), VESK_OK);
    EXPECT_EQ(v, 0x1Fu);
    EXPECT_EQ(VESK_CAML_SetDeviceBauderate(cl, VESK_CAML_BAUD_57600), VESK_OK);
    EXPECT_EQ(VESK_CAML_GetDeviceBauderate(cl, &v), VESK_OK);
    EXPECT_EQ(v, VESK_CAML_BAUD_57600);
    EXPECT_EQ(VESK_CAML_GetDeviceBauderate(usb, &v), VESK_ST_UNSUPPORTED);
    // The rate belongs to the camera: an opened handle reads what was set.
    void* opened = open("VKCL0004");
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(VESK_CAML_GetDeviceBauderate(opened, &v), VESK_OK);
    EXPECT_EQ(v, VESK_CAML_BAUD_57600);
    // Other transport settings still need the camera open.
    EXPECT_EQ(VESK_USB_GetTransferSize(usb, &v), VESK_ST_CALL_ORDER);
}

TEST_F(ServiceTest, ScriptedTransportCountersAreServedInOrder)
{
    void* gige = open("VKGM0001");
    void* usb = open("VKUC0003");
    ASSERT_TRUE(gige && usb);
    int st = -1;
    NetReading r = readNet(gige, &st);
    ASSERT_EQ(st, VESK_OK);
    EXPECT_EQ(r.bytes, 0);
    EXPECT_EQ(r.lost, 0);
    EXPECT_EQ(r.framesLost, 0u);

    VESKSIM_TRANSPORT_COUNTERS c {};
    c.nFlags = VESKSIM_COUNT_BYTES;
    c.nBytesReceived = 1500LL * 1000;
    c.nPacketsLost = (1LL << 32) + 7;
    c.nFramesLost = 3;
    c.nPacketsResendRequested = 40;
    c.nPacketsResent = 38;
    ASSERT_EQ(VeskSim_PushTransportCounters("VKGM0001", &c), VESK_OK);
    c.nBytesReceived = 1500LL * 1100;
    c.nPacketsLost = (1LL << 32) + 18;
    ASSERT_EQ(VeskSim_PushTransportCounters("VKGM0001", &c), VESK_OK);
    r = readNet(gige, &st);
    EXPECT_EQ(r.bytes, 1500LL * 1000);
    EXPECT_EQ(r.lost, (1LL << 32) + 7);
    EXPECT_EQ(r.framesLost, 3u);
    EXPECT_EQ(r.resendRequested, 40);
    EXPECT_EQ(r.resent, 38);
    for (int i = 0; i < 2; ++i) {
        r = readNet(gige, &st);
        EXPECT_EQ(r.bytes, 1500LL * 1100);
        EXPECT_EQ(r.lost, (1LL << 32) + 18);
    }

    // USB: error frames at offset 12; the network query is not answered.
    VESKSIM_TRANSPORT_COUNTERS u {};
    u.nUsbErrorFrames = 150;
    ASSERT_EQ(VeskSim_PushTransportCounters("VKUC0003", &u), VESK_OK);
    unsigned char b[24] = {};
    VESK_ALL_MATCH_INFO q {};
    q.nType = VESK_MATCH_TYPE_USB_DETECT;
    q.pInfo = b;
    q.nInfoSize = 24;
    ASSERT_EQ(VESK_CC_GetAllMatchInfo(usb, &q), VESK_OK);
    uint32_t errors = 0;
    std::memcpy(&errors, b + 12, 4);
    EXPECT_EQ(errors, 150u);
    readNet(usb, &st);
    EXPECT_EQ(st, VESK_ST_UNSUPPORTED);

    ASSERT_EQ(VeskSim_ClearTransportCounters("VKGM0001"), VESK_OK);
    r = readNet(gige, &st);
    EXPECT_EQ(r.lost, 0);
    EXPECT_EQ(r.bytes, 0);
    EXPECT_EQ(VeskSim_PushTransportCounters("NOSUCH", &c), VESK_ST_BAD_PARAMETER);
    EXPECT_EQ(VeskSim_PushTransportCounters("VKGM0001", nullptr), VESK_ST_BAD_PARAMETER);

    // A CoaXPress camera through GenTL has no transport statistics.
    void* cxp = openGenTLCamera("VKCX0007");
    ASSERT_NE(cxp, nullptr);
    readNet(cxp, &st);
    EXPECT_EQ(st, VESK_ST_UNSUPPORTED);
}

// Every injection kind comes back as the injected status, on the calls it names.
TEST_F(ServiceTest, InjectedFaultsReturnTheirStatus)
{
    void* h = open("VKGM0001");
    ASSERT_NE(h, nullptr);
    VESKCC_INTVALUE_EX iv {};
    const int unmapped = int(0x80000555);

    ASSERT_EQ(
        VeskSim_InjectFault("VESK_CC_GetIntValueEx", VESK_ST_GC_TIMEOUT, VESKSIM_FAULT_ONCE, 0), VESK_OK);
    EXPECT_EQ(VESK_CC_GetIntValueEx(h, "Width", &iv), VESK_ST_GC_TIMEOUT);
    EXPECT_EQ(VESK_CC_GetIntValueEx(h, "Width", &iv), VESK_OK);

    ASSERT_EQ(VeskSim_InjectFault("VESK_CC_GetIntValueEx", unmapped, VESKSIM_FAULT_TIMES, 2), VESK_OK);
    EXPECT_EQ(VESK_CC_GetIntValueEx(h, "Width", &iv), unmapped);
    EXPECT_EQ(VESK_CC_GetIntValueEx(h, "Width", &iv), unmapped);
    EXPECT_EQ(VESK_CC_GetIntValueEx(h, "Width", &iv), VESK_OK);

    ASSERT_EQ(
        VeskSim_InjectFault("VESK_CC_ReadMemory", VESK_ST_GIGE_BUSY, VESKSIM_FAULT_EVERY_NTH, 3), VESK_OK);
    unsigned char b[4];
    std::vector<int> got;
    for (int i = 0; i < 6; ++i)
        got.push_back(VESK_CC_ReadMemory(h, b, 0x100, 4));
    EXPECT_EQ(got, (std::vector<int> { 0, 0, VESK_ST_GIGE_BUSY, 0, 0, VESK_ST_GIGE_BUSY }));

    ASSERT_EQ(
        VeskSim_InjectFault("VESK_CC_OpenDevice", VESK_ST_GIGE_ACCESS, VESKSIM_FAULT_ALWAYS, 0), VESK_OK);
    void* other = handleOf("VKUC0003");
    EXPECT_EQ(VESK_CC_OpenDevice(other, VESK_ACCESS_CONTROL, 0), VESK_ST_GIGE_ACCESS);
    EXPECT_EQ(VESK_CC_OpenDevice(other, VESK_ACCESS_CONTROL, 0), VESK_ST_GIGE_ACCESS);
    VeskSim_ClearFaults();
    EXPECT_EQ(VESK_CC_OpenDevice(other, VESK_ACCESS_CONTROL, 0), VESK_OK);

    // "*" hits every function; functions that are not statuses answer "no".
    ASSERT_EQ(VeskSim_InjectFault("*", VESK_ST_UNKNOWN, VESKSIM_FAULT_TIMES, 2), VESK_OK);
    VESK_CC_DEVICE_INFO r {};
    EXPECT_FALSE(VESK_CC_IsDeviceAccessible(&r, VESK_ACCESS_CONTROL));
    VESK_CC_DEVICE_INFO_LIST list {};
    EXPECT_EQ(VESK_CC_EnumDevices(0, &list), VESK_ST_UNKNOWN);
    EXPECT_EQ(VESK_CC_EnumDevices(0, &list), VESK_OK);

    EXPECT_EQ(VeskSim_InjectFault("VESK_CC_ReadMemory", 1, VESKSIM_FAULT_TIMES, 0), VESK_ST_BAD_PARAMETER);

    // Counts and latency.
    VeskSim_ResetCallCounts();
    VESK_CC_ReadMemory(h, b, 0x100, 4);
    VESK_CC_ReadMemory(h, b, 0x100, 4);
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_ReadMemory"), 2u);
    EXPECT_EQ(VeskSim_CallCount("*"), 2u);
    ASSERT_EQ(VeskSim_SetLatency("VESK_CC_ReadMemory", 30), VESK_OK);
    auto t0 = std::chrono::steady_clock::now();
    VESK_CC_ReadMemory(h, b, 0x100, 4);
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(30));
}

TEST_F(ServiceTest, ConfigurationFileSwitchesFaultsAndDevices)
{
    TempDataRoot root;
    std::string dir = root.path().toStdString();
    std::string cfg = VeskSim_ConfigPath();
    std::string models = cfg.substr(0, cfg.find_last_of('/')) + "/models";
    writeAll(dir + "/sim.ini",
        "[Sim]\nFault.VESK_CC_OpenDevice=0x80000204,times,1\n"
        "[Device.ONE]\nTransport=USB3\nModel=VK-UC1280\nXML="
            + models
            + "/usb_colour.xml\nAccessible=1\nTimeoutImages=1\n"
              "[Device.HELD]\nTransport=GigE\nModel=VK-GM2448\nXML="
            + models + "/gige_mono.xml\nAccessible=0\nIP=10.0.0.5\nMask=255.0.0.0\n");
    ASSERT_EQ(VeskSim_LoadConfig((dir + "/sim.ini").c_str()), VESK_OK);
    VESK_CC_DEVICE_INFO_LIST list {};
    ASSERT_EQ(VESK_CC_EnumDevices(0, &list), VESK_OK);
    ASSERT_EQ(list.nDeviceNum, 2u);
    void* h = handleOf("ONE");
    EXPECT_EQ(VESK_CC_OpenDevice(h, VESK_ACCESS_CONTROL, 0), VESK_ST_GIGE_BUSY);
    EXPECT_EQ(VESK_CC_OpenDevice(h, VESK_ACCESS_CONTROL, 0), VESK_OK);
    ASSERT_EQ(VESK_CC_StartGrabbing(h), VESK_OK);
    VESK_CC_FRAME_OUT f;
    EXPECT_EQ(VESK_CC_GetImageBuffer(h, &f, 1000), VESK_ST_NO_DATA);
    EXPECT_EQ(VESK_CC_StopGrabbing(h), VESK_OK);
    VESK_CC_DEVICE_INFO held {};
    ASSERT_TRUE(findDevice("HELD", &held));
    EXPECT_FALSE(VESK_CC_IsDeviceAccessible(&held, VESK_ACCESS_CONTROL));
    EXPECT_NE(held.SpecialInfo.stGigEInfo.nOccupyingHostIp, 0u);
    void* hh = handleOf("HELD");
    EXPECT_EQ(VESK_CC_OpenDevice(hh, VESK_ACCESS_CONTROL, 0), VESK_ST_GIGE_ACCESS);
    EXPECT_EQ(VeskSim_LoadConfig((dir + "/missing.ini").c_str()), VESK_ST_BAD_PARAMETER);
    m_handles.clear(); // gone with the reload
}

// User sets of the colour model: a save keeps the writable values under the
// selected set, a load writes them back and becomes the current set, and the
// load status follows the configured sequence from each load on.
TEST_F(ServiceTest, UserSetsAndTheLoadStatus)
{
    TempDataRoot root;
    std::string dir = root.path().toStdString();
    std::string cfg = VeskSim_ConfigPath();
    std::string models = cfg.substr(0, cfg.find_last_of('/')) + "/models";
    const std::string colour = "Transport=GigE\nModel=VK-GC1920\nXML=" + models + "/gige_colour.xml\n";
    writeAll(dir + "/sets.ini",
        "[Device.SEQ]\n" + colour + "IP=10.0.0.7\nUserSetLoadStatus=Loading,Loading,Loading,Ready\n"
            + "[Device.PLAIN]\n" + colour + "IP=10.0.0.8\n");
    ASSERT_EQ(VeskSim_LoadConfig((dir + "/sets.ini").c_str()), VESK_OK);
    auto status = [](void* h) {
        VESKCC_STRINGVALUE s {};
        EXPECT_EQ(VESK_CC_GetStringValue(h, "UserSetLoadStatus", &s), VESK_OK);
        return std::string(s.chCurValue);
    };
    auto gain = [](void* h) {
        VESKCC_FLOATVALUE v {};
        EXPECT_EQ(VESK_CC_GetFloatValue(h, "Gain", &v), VESK_OK);
        return v.fCurValue;
    };
    auto current = [](void* h) {
        VESKCC_INTVALUE_EX v {};
        EXPECT_EQ(VESK_CC_GetIntValueEx(h, "UserSetCurrent", &v), VESK_OK);
        return v.nCurValue;
    };
    void* h = open("SEQ");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(status(h), "Ready"); // before any load
    EXPECT_EQ(current(h), 0);
    const float start = gain(h);
    ASSERT_EQ(VESK_CC_SetFloatValue(h, "Gain", 6.0f), VESK_OK);
    ASSERT_EQ(VESK_CC_SetEnumValue(h, "UserSetSelector", 2), VESK_OK);
    ASSERT_EQ(VESK_CC_SetCommandValue(h, "UserSetSave"), VESK_OK);
    ASSERT_EQ(VESK_CC_SetFloatValue(h, "Gain", 11.0f), VESK_OK);
    ASSERT_EQ(VESK_CC_SetCommandValue(h, "UserSetLoad"), VESK_OK);
    EXPECT_FLOAT_EQ(gain(h), 6.0f);
    EXPECT_EQ(current(h), 2);
    // The selector is not part of a set: it still names set 2.
    VESKCC_ENUMVALUE selector {};
    ASSERT_EQ(VESK_CC_GetEnumValue(h, "UserSetSelector", &selector), VESK_OK);
    EXPECT_EQ(selector.nCurValue, 2u);
    const char* const sequence[] = { "Loading", "Loading", "Loading", "Ready", "Ready" };
    for (const char* expected : sequence)
        EXPECT_EQ(status(h), expected);
    // The default set holds the start values; a set never saved too.
    ASSERT_EQ(VESK_CC_SetEnumValue(h, "UserSetSelector", 0), VESK_OK);
    ASSERT_EQ(VESK_CC_SetCommandValue(h, "UserSetLoad"), VESK_OK);
    EXPECT_FLOAT_EQ(gain(h), start);
    EXPECT_EQ(current(h), 0);
    EXPECT_EQ(status(h), "Loading"); // the sequence starts again

    void* plain = open("PLAIN");
    ASSERT_NE(plain, nullptr);
    ASSERT_EQ(VESK_CC_SetCommandValue(plain, "UserSetLoad"), VESK_OK);
    EXPECT_EQ(status(plain), "Ready");
}
