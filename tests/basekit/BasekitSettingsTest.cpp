/*
 * Checks the settings functions against INI files written into a temporary data root. Each test
 * starts with cleared caches and a program folder without any INI, then writes the files it needs
 * and reads the values back. The cases separate three situations that give different defaults: no
 * file, a file without the key, and a file with an unusable value. Caches, program folder and LANG
 * are process-wide, so the fixture and the tests put them back.
 */
#include "TempDataRoot.h"
#include "VeskTestHooks.h"

#include <basekit/VeskFunction.h>

#include <QDir>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>
#include <memory>

using namespace VeskInterface;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The caches are cleared before the program folder is set, and the tests that clear them
        // again midway set the folder again right after.
        TestHooks::resetCachedValues();
        m_root = std::make_unique<TempDataRoot>();
        ASSERT_TRUE(m_root->isValid());
        // No application INI and no Basekit.ini unless a test writes one.
        QDir().mkpath(programFolder());
        TestHooks::setProgramFolder(programFolder());
    }
    void TearDown() override
    {
        // Drops the path into m_root, whose folder belongs to this test alone.
        TestHooks::setProgramFolder(QString());
        TestHooks::resetCachedValues();
    }

    QString programFolder() const { return m_root->filePath(QStringLiteral("program")); }
    // Holds only while the built-in name is in force: the name is part of the path, so a
    // Basekit.ini that names Demo moves the folder to Demo/bin/Cfg.
    QString cfgFolder() const { return m_root->path() + QStringLiteral("/Tarvo/bin/Cfg"); }
    QString customConfig() const { return cfgFolder() + QStringLiteral("/CustomConfig.ini"); }

    // Creates missing parent folders first. A failed ASSERT here leaves only this helper, not the
    // calling test. The file is closed on return, so the next read sees all bytes.
    void writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // Each rewrite differs in size, so that QSettings' cache of the file
    // notices it even within the same millisecond.
    void writeCustomConfig(const QByteArray& lines)
    {
        // A line that starts with a semicolon is a comment in an INI file, so the padding (";" on
        // the first write, ";;" on the second) changes the size and not the values.
        m_padding += ';';
        writeFile(customConfig(), m_padding + "\n[General]\n" + lines);
    }

    std::unique_ptr<TempDataRoot> m_root;
    QByteArray m_padding;
};

TEST_F(SettingsTest, BuiltInNameAndFoldersWhenNoIniExists)
{
    EXPECT_EQ(appName(), QStringLiteral("Tarvo"));
    EXPECT_EQ(programDataPath(), cfgFolder());
    EXPECT_EQ(userDataPath(), m_root->path() + QStringLiteral("/Tarvo/bin/Temp"));
    // SetUp itself makes only the program folder; these two must exist once the path calls above
    // have returned.
    EXPECT_TRUE(QFileInfo(cfgFolder()).isDir());
    EXPECT_TRUE(QFileInfo(m_root->path() + QStringLiteral("/Tarvo/bin/Temp")).isDir());
    EXPECT_EQ(systemTemp(), cfgFolder());
    EXPECT_EQ(readonlyCfgPath(), programFolder());
    EXPECT_TRUE(commonFilesPath().isEmpty());
    EXPECT_TRUE(localPath().isEmpty());
    EXPECT_TRUE(systemDir(3).isEmpty());
#if defined(__x86_64__)
    // The expected text follows the processor the test is built for; on other processors nothing
    // is compared.
    EXPECT_EQ(curExeVersion(), QStringLiteral("x64"));
#elif defined(__aarch64__)
    EXPECT_EQ(curExeVersion(), QStringLiteral("arm64"));
#elif defined(__arm__)
    EXPECT_EQ(curExeVersion(), QStringLiteral("armhf"));
#endif
}

TEST_F(SettingsTest, AppIniNameIsPlainAndAMissingNameIsLookedUpAgain)
{
    const QString appIni = m_root->filePath(QStringLiteral("app.ini"));
    setAppIniFile(appIni);
    EXPECT_EQ(GetAppIniFile(), appIni);
    writeFile(appIni, "[General]\nSoftwareVersion=2.3.4\n");
    // An application INI without the name gives an empty name, not the built-in one. The empty
    // result must not be cached, or the name written next would stay unseen.
    EXPECT_EQ(appName(), QString());
    writeFile(appIni, "[General]\nAPPName=VGFydm8=\nSoftwareVersion=2.3.4\nAbout=Caf\xc3\xa9 text\n");
    // Taken as it stands, not Base64-decoded.
    EXPECT_EQ(appName(), QStringLiteral("VGFydm8="));
    EXPECT_EQ(softwareVersion(), QStringLiteral("2.3.4"));
    EXPECT_EQ(softwareConfigInfor(QStringLiteral("About")), QString::fromUtf8("Caf\xc3\xa9 text"));
}

TEST_F(SettingsTest, BasekitIniValuesAreBase64Decoded)
{
    // The same keys as in the application INI, but here each value is Base64. The text @@@ does
    // not decode and reads as empty.
    writeFile(programFolder() + QStringLiteral("/readonlyCfg/Basekit.ini"),
        "[General]\nAPPName=" + QByteArray("Demo").toBase64() + "\nAbout=" + QByteArray("x y").toBase64()
            + "\nBroken=@@@\n");
    EXPECT_EQ(appName(), QStringLiteral("Demo"));
    EXPECT_EQ(softwareConfigInfor(QStringLiteral("About")), QStringLiteral("x y"));
    EXPECT_EQ(softwareConfigInfor(QStringLiteral("Broken")), QString());
    EXPECT_EQ(programDataPath(), m_root->path() + QStringLiteral("/Demo/bin/Cfg"));
}

TEST_F(SettingsTest, LanguageWithoutFileIsEnglishWhateverTheEnvironment)
{
    const QByteArray oldLang = qgetenv("LANG");
    qputenv("LANG", "zh_CN.UTF-8");
    EXPECT_EQ(language(false), QStringLiteral("ENG"));
    // Once the file exists it is read.
    writeCustomConfig("Language=" + QByteArray("CH").toBase64() + "\n");
    EXPECT_EQ(language(false), QStringLiteral("CH"));
    qputenv("LANG", oldLang);
}

TEST_F(SettingsTest, LanguageFallsBackToTheEnvironmentInAnyCase)
{
    const QByteArray oldLang = qgetenv("LANG");
    for (const char* lang : { "zh_CN.UTF-8", "ZH_cn.utf8" }) {
        TestHooks::resetCachedValues();
        TestHooks::setProgramFolder(programFolder());
        // The file exists but lacks Language. That is what sends the lookup to LANG; without a
        // file the answer would be ENG, as in the test before.
        writeCustomConfig("Vision=" + QByteArray("x").toBase64() + "\n");
        qputenv("LANG", lang);
        EXPECT_EQ(language(true), QStringLiteral("CH")) << lang;
        QSettings settings(customConfig(), QSettings::IniFormat);
        // The language taken from LANG is only returned, not written into the file.
        EXPECT_FALSE(settings.contains(QStringLiteral("Language")));
    }
    qputenv("LANG", "en_US.UTF-8");
    // The last pass gave CH and no reset follows, so the call with true has to look at LANG again.
    EXPECT_EQ(language(true), QStringLiteral("ENG"));
    qputenv("LANG", oldLang);
}

TEST_F(SettingsTest, StoreLanguageWritesTheCachedCode)
{
    setLanguage(QStringLiteral("CH"));
    // setLanguage changes the cached value alone; storeLanguage writes it. The reset below forces
    // the last read to come from the file.
    EXPECT_FALSE(QFile::exists(customConfig()));
    storeLanguage();
    TestHooks::resetCachedValues();
    TestHooks::setProgramFolder(programFolder());
    EXPECT_EQ(language(false), QStringLiteral("CH"));
}

TEST_F(SettingsTest, SoftwareVersionCreatesTheFile)
{
    // Reading the version without a file gives the default and also creates the file, where the
    // five characters are stored as eight of Base64.
    EXPECT_EQ(softwareVersion(), QStringLiteral("1.0.0"));
    QSettings settings(customConfig(), QSettings::IniFormat);
    EXPECT_EQ(settings.value(QStringLiteral("SoftwareVersion")).toByteArray(), QByteArray("MS4wLjA="));
}

TEST_F(SettingsTest, FilterStatesAndTheirDefaults)
{
    // Without a file both states are 0 and the setters create none. Once a file exists, even an
    // empty one, the vendor default becomes 2 while the model default stays 0, and the setters
    // take effect.
    EXPECT_EQ(vendorFilterState(), 0);
    EXPECT_EQ(modelFilterState(), 0);
    setVendorFilterState(1);
    setVendorFilterInclude(QStringLiteral("A/B"));
    EXPECT_FALSE(QFile::exists(customConfig()));

    writeCustomConfig("");
    EXPECT_EQ(vendorFilterState(), 2);
    EXPECT_EQ(modelFilterState(), 0);
    setVendorFilterState(1);
    setModelFilterState(3);
    setVendorFilterInclude(QStringLiteral("A/B"));
    setModelFilterExclude(QStringLiteral("M1/M2"));
    EXPECT_EQ(vendorFilterState(), 1);
    EXPECT_EQ(modelFilterState(), 3);
    EXPECT_EQ(vendorFilterInclude(), QStringLiteral("A/B"));
    EXPECT_EQ(vendorFilterExclude(), QString());
    EXPECT_EQ(modelFilterExclude(), QStringLiteral("M1/M2"));
}

TEST_F(SettingsTest, ToolsSupportNumTable)
{
    EXPECT_EQ(toolsSupportNum(), 20u);
    const struct {
        QByteArray stored;
        unsigned int expected;
    } cases[] = {
        { QByteArray("0").toBase64(), 20 },
        { QByteArray("abc").toBase64(), 20 },
        { QByteArray(), 20 },
        { QByteArray("35").toBase64(), 35 },
        { QByteArray("!!not base64!!"), 20 },
    };
    for (const auto& c : cases) {
        // Only the default-constructed entry is null; for it the key is left out altogether.
        writeCustomConfig(c.stored.isNull() ? QByteArray() : "ToolsSupportNum=" + c.stored + "\n");
        EXPECT_EQ(toolsSupportNum(), c.expected) << c.stored.constData();
    }
}

TEST_F(SettingsTest, EditionAndBasicFeatureFilter)
{
    EXPECT_FALSE(isNeutralVision());
    // This list is the default without a file. A file that lacks the key gives an empty text
    // instead. The edition check is case-sensitive: neu does not count, NEU does.
    EXPECT_EQ(basicFeatureFilter(), QStringLiteral("Pellorin/pellorin/Quastor/quastor/GEV/U3V"));
    writeCustomConfig("Vision=" + QByteArray("neu").toBase64() + "\n");
    EXPECT_FALSE(isNeutralVision());
    EXPECT_EQ(basicFeatureFilter(), QString());
    writeCustomConfig("Vision=" + QByteArray("NEU").toBase64() + "\n");
    EXPECT_TRUE(isNeutralVision());
}

TEST_F(SettingsTest, TextsRoundTripBeyondLatin1)
{
    // Written as UTF-8, the encoding the readers decode.
    const QString text = QString::fromUtf8("Kamera \xe4\xb8\xad\xe6\x96\x87 / B\xc3\xa4r");
    // No file exists yet, so this call has to create it. The filter setter below relies on that,
    // since it does not create one.
    setCustomConfig(QStringLiteral("Owner"), text);
    EXPECT_EQ(getCustomConfig(QStringLiteral("Owner")), text);
    setVendorFilterInclude(text);
    EXPECT_EQ(vendorFilterInclude(), text);
    QSettings settings(customConfig(), QSettings::IniFormat);
    EXPECT_EQ(QByteArray::fromBase64(settings.value(QStringLiteral("Owner")).toByteArray()), text.toUtf8());
}

TEST_F(SettingsTest, ValuesReadUpToTheirFirstNulAndInvalidBase64IsAbsent)
{
    // The length 9 (4 + 1 + 4) is given because the constructor would otherwise stop at the NUL
    // and leave out the tail under test.
    writeCustomConfig("EnumFilter=" + QByteArray("GigE\0junk", 9).toBase64() + "\nUnEnumFilter=%%%\n");
    EXPECT_EQ(enumFilter(), QStringLiteral("GigE"));
    EXPECT_EQ(unEnumFilter(), QString());
    EXPECT_EQ(getCustomConfig(QStringLiteral("Missing")), QString());
}

TEST_F(SettingsTest, MalformedFileGivesTheKeyDefaults)
{
    static const char garbage[] = "\x00\xff[[[=\n\x01garbage=\n[General\nVendorFilter";
    // The bytes begin with a NUL, so the length comes from sizeof, less the closing terminator.
    // The file counts as present: the vendor state is 2, not the 0 of an absent file.
    writeFile(customConfig(), QByteArray(garbage, int(sizeof garbage) - 1));
    EXPECT_EQ(vendorFilterState(), 2);
    EXPECT_EQ(modelFilterState(), 0);
    EXPECT_EQ(toolsSupportNum(), 20u);
    EXPECT_EQ(basicFeatureFilter(), QString());
    EXPECT_FALSE(isNeutralVision());
}

TEST(Flags, TestFlagTable)
{
    // All bits of the flag must be set in the value: 3 is contained in 7, 8 is not. A zero flag
    // matches only a zero value.
    const struct {
        int flag, value;
        bool expected;
    } cases[] = { { 0, 0, true }, { 0, 5, false }, { 3, 7, true }, { 8, 7, false }, { -1, -1, true } };
    for (const auto& c : cases) {
        EXPECT_EQ(testFlag(c.flag, c.value), c.expected) << c.flag << " " << c.value;
        EXPECT_EQ(testFlag(unsigned(c.flag), unsigned(c.value)), c.expected);
    }
}

TEST(Flags, HexadecimalStringTable)
{
    // The high word goes in front of the low one, which is then filled to eight digits: 1 and 5
    // give 100000005. Width is a minimum, so 255 at width 1 still prints FF. A zero value has no
    // digits of its own, hence the bare 0x at width 0. In the last row 16 digits get four zeros to
    // reach 20.
    const struct {
        int low, high, width;
        const char* expected;
    } cases[] = {
        { 26, 0, 4, "0x001A" },
        { 5, 1, 0, "0x100000005" },
        { -1, 0, 0, "0xFFFFFFFF" },
        { 255, 0, 1, "0xFF" },
        { 0, 0, 3, "0x000" },
        { 0, 0, 1, "0x0" },
        { 0, 0, 0, "0x" },
        { 0x1234, -1, 20, "0x0000FFFFFFFF00001234" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(toHexadecimalString(c.low, c.high, c.width), QLatin1String(c.expected))
            << c.low << " " << c.high << " " << c.width;
}

} // namespace
