// The program's table of Chinese feature names ("Features.xml" in the
// program-data folder) and the parser shared with the cameras' own
// translation XML.

#include "TempDataRoot.h"

#include <VeskPropertyTransXml.h>
#include <VeskPropertyTreeItem.h>

#include <basekit/VeskFunction.h>

#include <QDateTime>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTranslator>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace {

// Several tests lean on the exact shape of this table. Gain has texts in both languages but no
// entries, TriggerMode has entries but no description, and Width is listed twice so that the two
// records can be told apart. The closing "</Features>" tag occurs once, which lets a test break
// the file by changing one letter. The Chinese word for Gain stands in both its name and its
// description, so replacing it changes two places.
const QByteArray kTable = R"(<?xml version="1.0" encoding="utf-8"?>
<Features>
  <Feature Name="Gain">
    <DisplayName::en>Gain</DisplayName::en>
    <DisplayName::cn>增益</DisplayName::cn>
    <Description::en>Gain in dB</Description::en>
    <Description::cn>增益（dB）</Description::cn>
  </Feature>
  <Feature Name="TriggerMode">
    <DisplayName::cn>触发模式</DisplayName::cn>
    <EnumEntry Name="Off"><DisplayName::en>Off</DisplayName::en><DisplayName::cn>关闭</DisplayName::cn></EnumEntry>
    <EnumEntry Name="On"><DisplayName::en>On</DisplayName::en><DisplayName::cn>打开</DisplayName::cn></EnumEntry>
  </Feature>
  <Feature Name="Width">
    <DisplayName::cn>旧宽度</DisplayName::cn>
    <Description::cn>旧说明</Description::cn>
  </Feature>
  <Feature Name="Width">
    <DisplayName::cn>宽度</DisplayName::cn>
  </Feature>
</Features>
)";

// Gives each test its own data folder and an empty translation table. The table is shared by the
// whole process and outlives a single test, so without the releases on both sides a test could be
// answered from the file of the one before it.
class FeatureTrans : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = std::make_unique<TempDataRoot>();
        // Drops whatever an earlier test loaded, so the first look-up has to go to the file under
        // the new root.
        VeskPropertyTreeItem::releaseTransInfo();
    }
    void TearDown() override
    {
        // The table goes before the folder it was read from, and nothing of this test is left for
        // the next one.
        VeskPropertyTreeItem::releaseTransInfo();
        m_root.reset();
    }
    // Replaces the whole file. The ASSERT inside leaves only this function, not the calling test,
    // so after a failed open the test goes on and fails at its next look-up. The QFile closes at
    // the end of the scope, which flushes the bytes before the caller looks anything up.
    static void write(const QByteArray& bytes)
    {
        QFile file(propertyTransXmlPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    std::unique_ptr<TempDataRoot> m_root;
};

} // namespace

TEST_F(FeatureTrans, TheFileLiesInTheProgramDataFolder)
{
    EXPECT_EQ(propertyTransXmlPath(), VeskInterface::programDataPath() + QStringLiteral("/Features.xml"));
    // The path has to follow the temporary root; otherwise the writes in these tests would land in
    // the real program-data folder.
    EXPECT_TRUE(propertyTransXmlPath().startsWith(m_root->path()));
}

TEST_F(FeatureTrans, LooksUpNamesDescriptionsAndEntries)
{
    write(kTable);
    // Rows with an entry check the entry's text alone, and their description stays null and is
    // never read. An entry that is not found gives an empty text, not the name of its feature:
    // TriggerMode/Edge is "" although TriggerMode itself has a name.
    const struct {
        const char* feature;
        const char* entry; // null: the name and description look-ups
        const char* name;
        const char* description;
    } cases[] = {
        { "Gain", nullptr, "增益", "增益（dB）" },
        // A Chinese name without a Chinese description.
        { "TriggerMode", nullptr, "触发模式", "" },
        // Listed twice: the second record answers, without the first's description.
        { "Width", nullptr, "宽度", "" },
        { "Unknown", nullptr, "", "" },
        { "TriggerMode", "On", "打开", nullptr },
        { "TriggerMode", "Off", "关闭", nullptr },
        { "TriggerMode", "Edge", "", nullptr },
        { "Gain", "On", "", nullptr },
        { "Unknown", "On", "", nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.feature) + "/" + (c.entry ? c.entry : ""));
        const QString feature = QString::fromLatin1(c.feature);
        if (c.entry) {
            EXPECT_EQ(
                getPropEnumerationTrans(feature, QString::fromLatin1(c.entry)), QString::fromUtf8(c.name));
        } else {
            // The expected texts are UTF-8 literals and need fromUtf8; the feature and entry names
            // are plain ASCII, so fromLatin1 is enough for them.
            EXPECT_EQ(getPropDisplayNameTrans(feature), QString::fromUtf8(c.name));
            EXPECT_EQ(getPropDescriptionTrans(feature), QString::fromUtf8(c.description));
        }
    }
}

// A look-up that finds no file must not settle on an empty table. All three look-ups miss first,
// then the file is written and the next look-up finds it, with no releaseTransInfo() in between.
TEST_F(FeatureTrans, AMissingFileIsFoundOnceItAppears)
{
    ASSERT_FALSE(QFileInfo::exists(propertyTransXmlPath()));
    EXPECT_TRUE(getPropDisplayNameTrans(QStringLiteral("Gain")).isEmpty());
    EXPECT_TRUE(getPropDescriptionTrans(QStringLiteral("Gain")).isEmpty());
    EXPECT_TRUE(getPropEnumerationTrans(QStringLiteral("TriggerMode"), QStringLiteral("On")).isEmpty());
    write(kTable);
    EXPECT_EQ(getPropDisplayNameTrans(QStringLiteral("Gain")), QStringLiteral("增益"));
}

TEST_F(FeatureTrans, AnUnusableFileIsReadAgainOnlyOnceItChanged)
{
    // Broken, then mended with the same size and time stamp: the look-up
    // does not parse it again; a new time stamp makes it read.
    QByteArray broken = kTable;
    broken.replace("</Features>", "</Featurez>");
    write(broken);
    // Taken before the first look-up, so this is the time stamp the failed parse belongs to.
    const QDateTime stamp = QFileInfo(propertyTransXmlPath()).lastModified();
    EXPECT_TRUE(getPropDisplayNameTrans(QStringLiteral("Gain")).isEmpty());

    const QByteArray mended = kTable;
    // Equal sizes matter because a different size could also count as a change. The swapped letter
    // in the closing tag keeps the length, and this check guards that if the table is edited.
    ASSERT_EQ(mended.size(), broken.size());
    write(mended);
    {
        // Writing the mended bytes moved the modification time, so it is set back to the old
        // stamp. setFileTime needs an open file, and ReadWrite opens it without truncating. The
        // inner scope closes it before the look-up.
        QFile file(propertyTransXmlPath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    // The file is good by now, yet the answer stays empty: with size and stamp unchanged, the
    // earlier failure still stands.
    EXPECT_TRUE(getPropDisplayNameTrans(QStringLiteral("Gain")).isEmpty());

    {
        QFile file(propertyTransXmlPath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Five whole seconds make the new stamp differ even on a file system that keeps times
        // coarsely. The size is still the same, so the stamp alone triggers the new read.
        ASSERT_TRUE(file.setFileTime(stamp.addSecs(5), QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(getPropDisplayNameTrans(QStringLiteral("Gain")), QStringLiteral("增益"));
}

TEST_F(FeatureTrans, AReleasedTableIsReadAgain)
{
    write(kTable);
    EXPECT_EQ(getPropDisplayNameTrans(QStringLiteral("Gain")), QStringLiteral("增益"));
    EXPECT_EQ(getPropEnumerationTrans(QStringLiteral("TriggerMode"), QStringLiteral("Off")),
        QStringLiteral("关闭"));
    // The file has not changed, so getting the same name and entry again shows that the table was
    // rebuilt from it after the release.
    VeskPropertyTreeItem::releaseTransInfo();
    EXPECT_EQ(getPropDisplayNameTrans(QStringLiteral("Gain")), QStringLiteral("增益"));
    EXPECT_EQ(getPropEnumerationTrans(QStringLiteral("TriggerMode"), QStringLiteral("Off")),
        QStringLiteral("关闭"));

    // A filled table is not read again until it is released.
    QByteArray changed = kTable;
    // Adds one three-byte character in two places, so the file grows by six bytes. Even a changed
    // size does not make a filled table reload, unlike the unusable file in the test above.
    changed.replace("增益", "新增益");
    write(changed);
    EXPECT_EQ(getPropDisplayNameTrans(QStringLiteral("Gain")), QStringLiteral("增益"));
    VeskPropertyTreeItem::releaseTransInfo();
    EXPECT_EQ(getPropDisplayNameTrans(QStringLiteral("Gain")), QStringLiteral("新增益"));
}

// Each row is a whole file with the name it should yield. A file that is not well-formed gives
// nothing at all: the "cut off" row ends inside TriggerMode, after Gain's record is complete, and
// Gain must still be empty. A Feature counts when it is a direct child of the document element,
// whatever that element is called. The "binary" row passes its length because it starts with a
// zero byte, where a plain C string would end.
TEST_F(FeatureTrans, BadFilesGiveEmptyTexts)
{
    const QByteArray longText(200000, 'x');
    const struct {
        const char* what;
        QByteArray bytes;
        const char* feature;
        QString name; // what the look-up gives
    } cases[] = {
        { "empty", QByteArray(), "Gain", QString() },
        { "not XML", QByteArray("Gain=增益\n"), "Gain", QString() },
        { "binary", QByteArray("\x00\xff\xfe<\x01", 5), "Gain", QString() },
        { "cut off", kTable.left(kTable.size() / 2), "Gain", QString() },
        { "no Feature", QByteArray("<Features><Item Name=\"Gain\"/></Features>"), "Gain", QString() },
        { "nested too deep",
            QByteArray("<a><b><Feature Name=\"Gain\"><DisplayName::cn>x</DisplayName::cn></Feature></b></a>"),
            "Gain", QString() },
        { "any document element",
            QByteArray(
                "<Table><Feature Name=\"Gain\"><DisplayName::cn>增益</DisplayName::cn></Feature></Table>"),
            "Gain", QStringLiteral("增益") },
        { "without a name (stored under \"\")",
            QByteArray("<T><Feature><DisplayName::cn>无名</DisplayName::cn></Feature></T>"), "",
            QStringLiteral("无名") },
        { "first of two names",
            QByteArray("<T><Feature Name=\"Gain\"><DisplayName::cn>一</DisplayName::cn>"
                       "<DisplayName::cn>二</DisplayName::cn></Feature></T>"),
            "Gain", QStringLiteral("一") },
        { "wrong encoding declared",
            QByteArray("<?xml version=\"1.0\" encoding=\"no-such-codec\"?><T><Feature Name=\"Gain\">"
                       "<DisplayName::cn>gain</DisplayName::cn></Feature></T>"),
            "Gain", QString() },
        { "long text",
            QByteArray("<T><Feature Name=\"Gain\"><DisplayName::cn>") + longText
                + "</DisplayName::cn></Feature></T>",
            "Gain", QString::fromLatin1(longText) },
        { "byte-order mark",
            QByteArray("\xEF\xBB\xBF<T><Feature "
                       "Name=\"Gain\"><DisplayName::cn>增益</DisplayName::cn></Feature></T>"),
            "Gain", QStringLiteral("增益") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Needed in every round: once a row has filled the table, the rows after it would be
        // answered from that table instead of their own file.
        VeskPropertyTreeItem::releaseTransInfo();
        write(c.bytes);
        const QString name = getPropDisplayNameTrans(QString::fromLatin1(c.feature));
        // An unknown codec is read some way or refused; never a failure.
        if (QByteArray(c.what) != "wrong encoding declared") {
            EXPECT_EQ(name, c.name);
        }
        // No row yields a description or an entry. For "cut off" this matters most, since Gain's
        // description lies whole in the half that is kept.
        EXPECT_TRUE(getPropDescriptionTrans(QString::fromLatin1(c.feature)).isEmpty());
        EXPECT_TRUE(getPropEnumerationTrans(QString::fromLatin1(c.feature), QStringLiteral("On")).isEmpty());
    }
}

// Works on a local map and a document in memory, so it needs neither the data folder nor the
// shared table and does without the fixture.
TEST(FeatureTransParser, ReplacesAndFreesARecordOfTheSameName)
{
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(
        QByteArray("<T>"
                   "<Feature Name=\"PixelFormat\"><DisplayName::cn>一</DisplayName::cn>"
                   "<EnumEntry Name=\"Mono8\"><DisplayName::cn>甲</DisplayName::cn></EnumEntry>"
                   "<EnumEntry Name=\"Mono8\"><DisplayName::en>Mono 8</DisplayName::en>"
                   "<DisplayName::cn>乙</DisplayName::cn></EnumEntry>"
                   "<EnumEntry><DisplayName::cn>丙</DisplayName::cn></EnumEntry></Feature>"
                   "<Feature Name=\"PixelFormat\"><DisplayName::cn>二</DisplayName::cn>"
                   "<Name>Other</Name></Feature>"
                   "</T>")));
    QMap<QString, CVeskPropertyTransItem*> table;
    QDomElement first = doc.documentElement().firstChildElement(QStringLiteral("Feature"));
    parseOneFeature(first, table);
    ASSERT_EQ(table.size(), 1);
    CVeskPropertyTransItem* record = table.value(QStringLiteral("PixelFormat"));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->strName, QStringLiteral("PixelFormat"));
    EXPECT_EQ(record->strDisplayNameCn, QStringLiteral("一"));
    // Three EnumEntry elements give two entries: the second Mono8 replaces the first, and the one
    // without a name is stored under the empty key.
    ASSERT_EQ(record->mapEnumEntries.size(), 2);
    EXPECT_EQ(record->mapEnumEntries.value(QStringLiteral("Mono8")).strDisplayNameCn, QStringLiteral("乙"));
    EXPECT_EQ(
        record->mapEnumEntries.value(QStringLiteral("Mono8")).strDisplayNameEn, QStringLiteral("Mono 8"));
    EXPECT_EQ(record->mapEnumEntries.value(QString()).strDisplayNameCn, QStringLiteral("丙"));

    // The name is the attribute: the second element replaces the first
    // record (which is freed; the leak check of the sanitizer run sees it).
    parseOneFeature(first.nextSiblingElement(QStringLiteral("Feature")), table);
    ASSERT_EQ(table.size(), 1);
    // The record is fetched from the map again because the earlier pointer, record, dangles once
    // the second element has been parsed.
    EXPECT_EQ(table.value(QStringLiteral("PixelFormat"))->strDisplayNameCn, QStringLiteral("二"));
    EXPECT_FALSE(table.contains(QStringLiteral("Other")));
    // The map holds raw pointers and does not delete them itself, so whoever owns the map has to
    // free the records.
    qDeleteAll(table);
}

TEST_F(FeatureTrans, TheShippedTableIsPlacedWhenAbsentAndAUsersTableKept)
{
    ASSERT_FALSE(QFileInfo::exists(propertyTransXmlPath()));
    // Returns true both when it places the file and, further down, when it finds one already there
    // and leaves it alone.
    ASSERT_TRUE(placeDefaultPropertyTransXml());
    const QFileInfo placed(propertyTransXmlPath());
    ASSERT_TRUE(placed.exists());
    // The file must stay open to editing; the write() below also depends on it.
    EXPECT_TRUE(placed.isWritable());
    EXPECT_EQ(getPropDisplayNameTrans(QStringLiteral("ExposureAuto")), QStringLiteral("自动曝光"));
    // The simulated camera's own dictionary words this entry differently in the camera test, so
    // the text also tells which source answered.
    EXPECT_EQ(getPropEnumerationTrans(QStringLiteral("PixelFormat"), QStringLiteral("Mono8")),
        QStringLiteral("单色8位"));
    EXPECT_FALSE(getPropDescriptionTrans(QStringLiteral("GevSCPD")).isEmpty());

    write(QByteArray("<T><Feature Name=\"Gain\"><DisplayName::cn>我的增益</DisplayName::cn></Feature></T>"));
    ASSERT_TRUE(placeDefaultPropertyTransXml());
    // The look-ups above filled the table from the shipped file. Without this release they would
    // go on answering and hide whether the user's file survived.
    VeskPropertyTreeItem::releaseTransInfo();
    EXPECT_EQ(getPropDisplayNameTrans(QStringLiteral("Gain")), QStringLiteral("我的增益"));
}

// The group the tree makes for the features "Root" lists itself is named
// by the same table as the camera's own groups.
TEST_F(FeatureTrans, TheShippedTableNamesTheTreesOtherGroup)
{
    // A look-up does not place the file by itself, so it has to be put there first.
    ASSERT_TRUE(placeDefaultPropertyTransXml());
    EXPECT_EQ(getPropDisplayNameTrans(QStringLiteral("VeskCustom_Other")), QStringLiteral("其他"));
}

// The first look-ups come from eight threads at once; each sees the whole
// table (run under ThreadSanitizer).
TEST_F(FeatureTrans, FirstLookUpsFromEightThreads)
{
    write(kTable);
    // SetUp left the table empty, so the threads race to fill it. Odd threads ask for a name and
    // even ones for an entry, and both then ask for TriggerMode's missing description, which must
    // stay empty.
    constexpr int kThreads = 8;
    std::atomic<int> ready { 0 };
    std::atomic<int> wrong { 0 };
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The index t is captured by value because the loop goes on changing it; the counters are
        // shared by reference and outlive the threads, which are waited for below.
        threads.emplace_back(QThread::create([&, t] {
            ++ready;
            // Spins until all eight threads have arrived, so that their first look-ups overlap
            // instead of the first thread filling the table alone.
            while (ready < kThreads) { }
            for (int i = 0; i < 200; ++i) {
                const bool ok
                    = (t % 2 ? getPropDisplayNameTrans(QStringLiteral("Gain")) == QStringLiteral("增益")
                             : getPropEnumerationTrans(QStringLiteral("TriggerMode"), QStringLiteral("On"))
                                  == QStringLiteral("打开"))
                    && getPropDescriptionTrans(QStringLiteral("TriggerMode")).isEmpty();
                // Mismatches are counted here and judged on the main thread after the wait, over 8
                // x 200 = 1600 rounds.
                if (!ok)
                    ++wrong;
            }
        }));
        threads.back()->start();
    }
    for (auto& thread : threads)
        ASSERT_TRUE(thread->wait(30000));
    EXPECT_EQ(wrong.load(), 0);
}

TEST(FeatureTreeCatalogue, TheBuildPutsALoadableCatalogueBesideTheProgram)
{
    QTranslator translator;
    EXPECT_TRUE(translator.load(
        QStringLiteral("FeatureTree_zh_CN.qm"), QStringLiteral(TARVO_OUTPUT_DIR "/Translation")));
}

TEST(FeatureTreeCatalogue, TheEditorsTextsAreInIt)
{
    QTranslator translator;
    ASSERT_TRUE(translator.load(
        QStringLiteral("FeatureTree_zh_CN.qm"), QStringLiteral(TARVO_OUTPUT_DIR "/Translation")));
    // The translator is asked directly, without being installed in an application. The context and
    // the source text must match the catalogue exactly, and a missing entry gives an empty string,
    // which fails the comparison.
    EXPECT_EQ(translator.translate("VeskFeatureDrawWidget", "ReDraw"), QStringLiteral("重绘"));
    // Placeholders such as %1 come back unfilled, so the translation has to carry the same ones as
    // the source.
    EXPECT_EQ(translator.translate("QPropertyLineEdit", "Range: %1 to %2"), QStringLiteral("范围：%1 到 %2"));
    EXPECT_EQ(translator.translate("VeskPropertySpinBox", "Min:%1; Max:%2; Step Value:%3"),
        QStringLiteral("最小值：%1；最大值：%2；步长：%3"));
}

TEST(FeatureTreeCatalogue, TheWritersMessagesAreInIt)
{
    QTranslator translator;
    ASSERT_TRUE(translator.load(
        QStringLiteral("FeatureTree_zh_CN.qm"), QStringLiteral(TARVO_OUTPUT_DIR "/Translation")));
    // These sources are look-up keys down to the line break: the reboot message is found only with
    // its "\n" in the same place, so rewording or rewrapping it in the program needs the catalogue
    // changed too.
    const struct {
        const char* source;
        const char* chinese;
    } cases[] = {
        { "Failed to set the feature value.", "设置属性值失败。" },
        { "Node '%1':failed to save value '%2'. %3", "节点“%1”：保存值“%2”失败。%3" },
        { "Node '%1': Failed to execute Node. %2", "节点“%1”：执行节点失败。%2" },
        { "Recommended value: %1", "推荐值：%1" },
        { "The camera is about to reboot. Reconnect the\ncamera later.",
            "相机即将重启，请稍后\n重新连接相机。" },
        { "Prompt", "提示" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(translator.translate("VeskFeatureTree", c.source), QString::fromUtf8(c.chinese))
            << c.source;
}
