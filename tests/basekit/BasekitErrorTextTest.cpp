#include <basekit/VeskErrorDefine.h>

#include <gtest/gtest.h>

using namespace VeskInterface;

namespace {

TEST(ErrorText, MessagesTable)
{
    const struct {
        unsigned int code;
        const char* text;
    } cases[] = {
        { 0x90006000u, "The camera handle is null or invalid" },
        { 0x90006001u, "Parameter error" },
        { 0x90006104u, "Parameter error" },
        { 0x90006101u, "Unsupported feature" },
        { 0x900061FFu, "Unknow error" },
        { 0x90006206u, "Node access conditions error" },
        { 0x90006309u, "Operate time out" },
        { 0x900064FFu, "Usb error" },
        { 0x9000651Eu, "Upgrade package decompression failed." },
        { 0x9000660Eu, "File name check error" },
        { 0x90006710u, "Delete project failed" },
        { 0x9000680Du, "The pixel format of base image is not correct" },
        { 0x90006914u, "Failed to import the global configuration file" },
        { 0x90006AFFu, "Network unknown error." },
        { 0x70000001u, "Operation failed." },
        { 0x70000012u, "The pixel format is not supported." },
        { 0x70000014u, "The pixel format is not supported." },
        { 0x7000001Cu, "Operation failed." },
        { 0x7000001Du, "Failed to remove file." },
        { 0x7000001Fu, "The file path is too long." },
        // A write a camera's feature tree skipped.
        { 0x70000021u, "The camera is busy; the feature was not written." },
        { 0x80000004u, "Operation failed." },
        { 0x90006008u, "Operation failed." },
        { 0u, "Operation failed." },
    };
    for (const auto& c : cases)
        EXPECT_EQ(GenerateErrorDesc(int(c.code)), QLatin1String(c.text)) << std::hex << c.code;
}

TEST(ErrorText, DeviceTableHasExactlyItsBlocks)
{
    EXPECT_TRUE(GenerateBrinErrorDesc(int(0x90006008u)).isEmpty());
    EXPECT_TRUE(GenerateBrinErrorDesc(0x70000001).isEmpty());
    int entries = 0;
    for (unsigned int code = 0x90006000u; code <= 0x90006AFFu; ++code)
        entries += GenerateBrinErrorDesc(int(code)).isEmpty() ? 0 : 1;
    EXPECT_EQ(entries, 160);
    for (unsigned int code = 0x70000001u; code <= 0x7000001Fu; ++code)
        EXPECT_FALSE(GenerateErrorDesc(int(code)).isEmpty());
}

TEST(ErrorText, DisplayCode)
{
    EXPECT_EQ(IntCode2DisplayCode(0x90006001u), QStringLiteral("(Error Code : 0x90006001)"));
    EXPECT_EQ(IntCode2DisplayCode(0u), QStringLiteral("(Error Code : 0x0)"));
    EXPECT_EQ(IntCode2DisplayCode(0x1Fu), QStringLiteral("(Error Code : 0x1f)"));
}

} // namespace
