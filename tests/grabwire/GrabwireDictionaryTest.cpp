// The zipped dictionary in device memory.

#include "SimCamera.h"
#include "ZipFixture.h"

#include <grabwire/Grabwire.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr long long kLocator = 70400;
constexpr long long kArchive = 0x30000;

QByteArray dictionaryText(int size)
{
    QByteArray text("<Dictionary>");
    for (int i = 0; text.size() < size - 13; ++i)
        text += "<Feature Name=\"Feature" + QByteArray::number(i) + "\" Text=\"translated\"/>";
    return text.left(size - 13) + "</Dictionary>";
}

class GrabwireDictionary : public ::testing::Test {
protected:
    void SetUp() override
    {
        SimCamera::reset();
        ASSERT_TRUE(SimCamera::open(m_camera, LUMO_INTERFACE_GIGE, SimCamera::kGigeSerial));
    }
    void TearDown() override
    {
        m_camera.Deinit();
        VeskSim_ClearFaults();
    }

    void placeLocator(const QByteArray& text)
    {
        QByteArray block = text.left(99);
        block.append(QByteArray(100 - block.size(), '\0'));
        ASSERT_EQ(m_camera.SetValueFromReg(kLocator, block.data(), 100), 0u);
    }
    // Puts the archive into device memory and points the locator at it.
    void place(const QByteArray& archive)
    {
        QByteArray copy = archive;
        ASSERT_EQ(m_camera.SetValueFromReg(kArchive, copy.data(), copy.size()), 0u);
        placeLocator("Local:dictionary.zip;" + QByteArray::number(kArchive, 16) + ";"
            + QByteArray::number(archive.size(), 16));
    }
    unsigned read(std::vector<unsigned char>& buf, unsigned* needed)
    {
        return m_camera.GetGenICamTranslateXml(buf.data(), static_cast<unsigned>(buf.size()), needed);
    }

    Grabwire m_camera;
};

} // namespace

TEST_F(GrabwireDictionary, TooSmallABufferGivesTheNeededSizeAndTheArchiveStaysCached)
{
    QByteArray text = dictionaryText(5000);
    place(ZipFixture::makeZip("dictionary.xml", text));
    std::vector<unsigned char> small(4096);
    unsigned needed = 0;
    EXPECT_EQ(read(small, &needed), 0x90006104u);
    EXPECT_EQ(needed, 5000u);

    uint64_t reads = VeskSim_CallCount("VESK_CC_ReadMemory");
    std::vector<unsigned char> large(8192);
    needed = 0;
    ASSERT_EQ(read(large, &needed), 0u);
    EXPECT_EQ(needed, 0u); // written only when the buffer is too small
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(large.data()), text.size()), text);
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_ReadMemory"), reads);
}

TEST_F(GrabwireDictionary, MarkAndDeclarationAreRemoved)
{
    place(ZipFixture::makeZip(
        "dictionary.xml", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Dictionary/>"));
    // No length comes back with the text, so the bytes the stripping
    // vacated must not leave a tail of the declaration behind the root.
    std::vector<unsigned char> buf(1024, 0);
    unsigned needed = 0;
    ASSERT_EQ(read(buf, &needed), 0u);
    EXPECT_STREQ(reinterpret_cast<char*>(buf.data()), "<Dictionary/>");
}

TEST_F(GrabwireDictionary, ReconnectReadsTheDeviceAgain)
{
    place(ZipFixture::makeZip("dictionary.xml", "<Dictionary>old</Dictionary>"));
    std::vector<unsigned char> buf(1024, 0);
    unsigned needed = 0;
    ASSERT_EQ(read(buf, &needed), 0u);
    EXPECT_EQ(m_camera.DisConnect(), 0u);
    ASSERT_EQ(m_camera.Connect(VESK_ACCESS_EXCLUSIVE), 0u);
    place(ZipFixture::makeZip("dictionary.xml", "<Dictionary>new</Dictionary>"));
    std::fill(buf.begin(), buf.end(), 0);
    ASSERT_EQ(read(buf, &needed), 0u);
    EXPECT_STREQ(reinterpret_cast<char*>(buf.data()), "<Dictionary>new</Dictionary>");
}

TEST_F(GrabwireDictionary, LocatorTexts)
{
    QByteArray zip = ZipFixture::makeZip("dictionary.xml", "<Dictionary/>");
    QByteArray copy = zip;
    ASSERT_EQ(m_camera.SetValueFromReg(kArchive, copy.data(), copy.size()), 0u);
    const QByteArray hexLength = QByteArray::number(zip.size(), 16);
    struct Case {
        const char* name;
        QByteArray locator;
        unsigned status;
        uint64_t memoryReads; // device reads the call makes
    };
    const Case cases[] = {
        { "three parts", "Local:d.zip;30000;" + hexLength, 0, 2 },
        { "0x prefixes and empty parts", ";;Local:d.zip;;0x30000;0X" + hexLength + ";", 0, 2 },
        { "trailing junk stops the number", "Local:d.zip;30000zz;" + hexLength + "h", 0, 2 },
        { "two parts", "Local:d.zip;30000", 0x90006004, 1 },
        { "empty text", "", 0x90006004, 1 },
        { "zero length means no dictionary", "Local:d.zip;30000;0", 0x90006004, 1 },
        { "no digits", "Local:d.zip;30000;zz", 0x90006004, 1 },
        // A length from the device beyond the cap is refused, not allocated.
        { "huge length", "Local:d.zip;30000;FFFFFFFF", 0x90006004, 1 },
        { "over the cap", "Local:d.zip;30000;400001", 0x90006004, 1 },
        { "overflowing number", "Local:d.zip;30000;FFFFFFFFFFFFFFFFFFFF", 0x90006004, 1 },
    };
    for (const Case& c : cases) {
        m_camera.DisConnect(); // drops the cache
        ASSERT_EQ(m_camera.Connect(VESK_ACCESS_EXCLUSIVE), 0u);
        placeLocator(c.locator);
        std::vector<unsigned char> buf(1024, 0);
        unsigned needed = 0;
        uint64_t reads = VeskSim_CallCount("VESK_CC_ReadMemory");
        EXPECT_EQ(read(buf, &needed), c.status) << c.name;
        EXPECT_EQ(VeskSim_CallCount("VESK_CC_ReadMemory") - reads, c.memoryReads) << c.name;
        if (c.status == 0) {
            EXPECT_STREQ(reinterpret_cast<char*>(buf.data()), "<Dictionary/>") << c.name;
        }
    }
}

TEST_F(GrabwireDictionary, ArchivesThatCannotBeRead)
{
    QByteArray notZip("<Dictionary>this was never zipped</Dictionary>");
    QByteArray noEntry = QByteArray("stub") + ZipFixture::makeZip(QList<QPair<QByteArray, QByteArray>>());
    QByteArray truncated = ZipFixture::makeZip("dictionary.xml", dictionaryText(3000));
    truncated.chop(truncated.size() / 2);
    const std::pair<QByteArray, unsigned> cases[] = {
        { notZip, 0x90006506u },
        { noEntry, 0x90006005u },
        { truncated, 0x90006506u },
    };
    for (const auto& c : cases) {
        m_camera.DisConnect();
        ASSERT_EQ(m_camera.Connect(VESK_ACCESS_EXCLUSIVE), 0u);
        place(c.first);
        std::vector<unsigned char> buf(8192, 0);
        unsigned needed = 0;
        EXPECT_EQ(read(buf, &needed), c.second);
        EXPECT_EQ(needed, 0u);
    }
}

TEST_F(GrabwireDictionary, FailedArchiveReadIsNotCached)
{
    place(ZipFixture::makeZip("dictionary.xml", "<Dictionary/>"));
    // The second device read of the call is the archive itself.
    ASSERT_EQ(
        VeskSim_InjectFault("VESK_CC_ReadMemory", static_cast<int>(0x80000201), VESKSIM_FAULT_EVERY_NTH, 2),
        0);
    std::vector<unsigned char> buf(1024, 0);
    unsigned needed = 0;
    EXPECT_EQ(read(buf, &needed), 0x90006301u);
    VeskSim_ClearFaults();
    uint64_t reads = VeskSim_CallCount("VESK_CC_ReadMemory");
    ASSERT_EQ(read(buf, &needed), 0u);
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_ReadMemory") - reads, 2u);
    EXPECT_STREQ(reinterpret_cast<char*>(buf.data()), "<Dictionary/>");
}

TEST_F(GrabwireDictionary, DeviceWithoutADictionaryNode)
{
    Grabwire lineScan;
    ASSERT_TRUE(SimCamera::open(lineScan, LUMO_INTERFACE_CAMERALINK, SimCamera::kCameraLinkSerial));
    std::vector<unsigned char> buf(1024, 0);
    unsigned needed = 0;
    uint64_t reads = VeskSim_CallCount("VESK_CC_ReadMemory");
    EXPECT_EQ(lineScan.GetGenICamTranslateXml(buf.data(), 1024, &needed), 0x90006004u);
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_ReadMemory"), reads);
    lineScan.Deinit();
}

TEST_F(GrabwireDictionary, TheDevicesOwnDictionary)
{
    // Whatever the virtual camera carries by itself reads as XML text.
    std::vector<unsigned char> buf(3 * 1024 * 1024, 0);
    unsigned needed = 0;
    ASSERT_EQ(read(buf, &needed), 0u);
    EXPECT_EQ(buf[0], '<');
}
