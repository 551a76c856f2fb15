/*
 * Checks how the settings store loads its ini file, hands the values out and writes them back when
 * it is released. settingRows describes the stored keys with their expected values and accessors,
 * and many tests loop over it, while special rules get tests of their own. A typical test prepares
 * the file, calls Instance to load it, compares, calls ReleaseInstance to save, and then reads the
 * file or loads it again. The store is one shared object and releasing it writes the file, so a
 * test has to put its file in place while no store is alive. The last tests cover damaged files
 * and access from other threads.
 */
#include "QLocalCfg.h"
#include "TempDataRoot.h"
#include "VeskShortcutKeys.h"

#include <basekit/VeskFunction.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using Getter = std::function<QVariant(QLocalCfg*)>;
using Setter = std::function<void(QLocalCfg*, const QVariant&)>;

// One stored setting: its key, the value of a new store, the value when the
// file lacks the key, a non-default sample, and how the store exposes it.
struct Row {
    QString key;
    // A new store and a file that lacks the key can differ: Recording/AutoSave is true in the
    // first case and false in the second, and ResendPackage/Percent is 100 against 0.
    QVariant fresh;
    QVariant missing;
    QVariant sample;
    Getter get;
    // Null for a shortcut row until bindShortcut fills it in.
    Setter set;
};

// A row for a setting with one getter and one setter of its own. fromValue<T> fixes the type of
// each sample, which sameValue and the malformed-value test use to choose their path. Settings
// that share accessors or are plain members are written out as a Row by hand.
#define PLAIN(key, T, fresh, missing, sample, Get, Set)                                                      \
    Row                                                                                                      \
    {                                                                                                        \
        QStringLiteral(key), QVariant::fromValue<T>(fresh), QVariant::fromValue<T>(missing),                 \
            QVariant::fromValue<T>(sample), [](QLocalCfg* c) { return QVariant::fromValue<T>(c->Get()); },   \
            [](QLocalCfg* c, const QVariant& v) { c->Set(v.value<T>()); }                                    \
    }

// Stands in a row for a default that is known only at run time, the grid colour; expectedValue
// replaces it with the colour that freshGridColor found.
const QString kUnchanged = QStringLiteral("<unchanged>");

// Builds the list anew on each call. The shortcut rows are generated from the action table without
// setters and get them in a second step.
std::vector<Row> settingRows()
{
    std::vector<Row> rows = {
        Row { QStringLiteral("Feature/Langue"), QStringLiteral("ENG"), QStringLiteral("ENG"),
            QStringLiteral("CH"), [](QLocalCfg* c) { return QVariant(c->m_strFeatureLangue); },
            [](QLocalCfg* c, const QVariant& v) { c->m_strFeatureLangue = v.toString(); } },
        PLAIN("AddCamera/IP", QString, "0.0.0.0", "0.0.0.0", "192.168.7.9", GetRemoteCamIP, SetRemoteCamIP),
        PLAIN("General/UserLevel", int, 1, 1, 2, GetUserLevel, SetUserLevel),
        PLAIN("General/AutoScanNewDev", bool, true, true, false, GetAutoScanNewDev, SetAutoScanNewDev),
        PLAIN("General/EncodingType", int, 1, 1, 0, GetEncodingType, SetEncodingType),
        PLAIN("General/BayerInterPolationType", int, 3, 3, 1, GetBayerInterpolationType,
            SetBayerInterpolationType),
        PLAIN("General/EunmAckMode", int, 1, 1, 0, GetEnumAckMode, SetEnumAckMode),
        PLAIN("General/DockState", QByteArray, QByteArray(), QByteArray(), QByteArray("\x00\x01dock\xff", 7),
            GetDockState, SetDockState),
        PLAIN("Recording/SaveMode", int, 0, 0, 2, GetSaveMode, SetSaveMode),
        PLAIN("Recording/AutoSave", bool, true, false, true, GetAutoRecordSave, SetRecordAutoSave),
        PLAIN("Recording/RecdingVedioFormat", int, 0, 0, 1, GetRecdingVideoFormat, SetRecdingVideoFormat),
        PLAIN("Recording/VideoQualityType", int, 0, 0, 2, GetVideoQualityType, SetVideoQualityType),
        PLAIN("Recording/VideoQuality", int, 40, 40, 77, GetVideoQuality, SetVideoQuality),
        PLAIN("Recording/EnableSetFixedPlaybackSpeed", bool, false, false, true,
            GetIsEnableFixedPlaybackSpeed, SetEnableFixedPlaybackSpeeed),
        PLAIN("Recording/FixedPlaybackSpeed", float, 25.0f, 25.0f, 12.5f, GetFixedPlaybackSpeed,
            SetFixedPlaybackSpeed),
        PLAIN("Recording/RecSavePreFileName", QString, "Video_", "Video_", "Clip-", GetVideoSavePreName,
            SetVideoSavePreName),
        PLAIN("Recording/RecSaveFileNameIndex", int, 0, 0, 2, GetVideoSaveNameIndexType,
            SetVideoSaveNameIndexType),
        PLAIN("Recording/ImgFormat", int, 0, 0, 3, GetImgSaveFormat, SetImgSaveFormat),
        PLAIN("Recording/ImgQualityType", int, 0, 0, 1, GetImgQualityType, SetImgQualityType),
        PLAIN("Recording/ImgQuality", int, 40, 40, 90, GetImgQuality, SetImgQuality),
        PLAIN("Recording/ImgSaveMode", int, 0, 0, 1, GetImgSaveMode, SetImgSaveMode),
        PLAIN("Recording/ImgSaveSpanFrames", int, 1, 1, 10, GetImgSaveSpanFrames, SetImgSaveSpanFrames),
        PLAIN("Recording/ImgSaveFixedFrames", bool, false, false, true, GetCheckImgSaveFixedFrames,
            SetCheckImgSaveFixedFrames),
        PLAIN("Recording/ImgSaveFixedFramesNum", int, 1000, 1000, 30, GetImgSaveFixedFramesNum,
            SetImgSaveFixedFramesNum),
        PLAIN("Recording/ImgSaveSpanTime", int, 1, 1, 2, GetImgSaveSpanTime, SetImgSaveSpanTime),
        PLAIN("Recording/ImgSaveSpanTimeUnit", int, 1, 1, 3, GetImgSaveSpanTimeUnit, SetImgSaveSpanTimeUnit),
        PLAIN("Recording/ImgSaveFixedTime", bool, false, false, true, GetCheckImgSaveFixedTimes,
            SetCheckImgSaveFixedTimes),
        PLAIN("Recording/ImgSaveFixedTimeNum", int, 5, 5, 9, GetImgSaveFixedTimeNum, SetImgSaveFixedTimeNum),
        PLAIN(
            "Recording/ImgSaveFixedTimeUnit", int, 2, 2, 1, GetImgSaveFixedTimeUnit, SetImgSaveFixedTimeUnit),
        PLAIN("Recording/ImgSavePreFileName", QString, "Image_", "Image_", "Shot, one", GetImgSavePreFileName,
            SetImgSavePreFileName),
        PLAIN("Recording/ImgSaveFileNameIndex", int, 0, 0, 1, GetImgSaveFileNameIndexType,
            SetImgSaveFileNameIndexType),
        PLAIN(
            "NetWorkCfg/AutoCheckNetwork", bool, true, true, false, GetAutoCheckNetwork, SetAutoCheckNetwork),
        PLAIN("NetWorkCfg/AutoLostPacketConfig", bool, true, true, false, GetAutoCheckThrowFrame,
            SetAutoCheckThrowFrame),
        Row { QStringLiteral("Buffers/SDKBufferSize"), 5, 5, 8,
            [](QLocalCfg* c) { return QVariant(c->GetSDKBufferSize()); },
            [](QLocalCfg* c, const QVariant& v) { c->SetSDKBufferSize(v.toInt()); } },
        PLAIN("Buffers/ImgSaveBufferSize", int, 3, 3, 6, GetImgSaveBufferSize, SetImgSaveBufferSize),
        PLAIN("View/StatusShowFlage", int, 638, 638, 1, GetStatusShowFlage, SetStatusShowFlage),
        PLAIN(
            "View/MultiStatusShowFlage", int, 511, 511, 3, GetMultiStatusShowFlage, SetMultiStatusShowFlage),
        Row { QStringLiteral("View/FrameShowFlage"), 0, 0, 3,
            [](QLocalCfg* c) {
                // Kind and name come out of one call, so each of the two rows asks for both and
                // returns its own half.
                int kind = -1;
                QString name;
                c->GetFrameShowFlage(kind, name);
                return QVariant(kind);
            },
            [](QLocalCfg* c, const QVariant& v) {
                // Reads the pair first so that the name is written back as it was. Without this,
                // setting the kind would wipe a name set earlier.
                int kind = -1;
                QString name;
                c->GetFrameShowFlage(kind, name);
                c->SetFrameShowFlage(v.toInt(), name);
            } },
        PLAIN("View/MultiEmbeddedShowFlage", int, 511, 511, 7, GetMultiEmbeddedShowFlage,
            SetMultiEmbeddedShowFlage),
        Row { QStringLiteral("View/SelfDefineFrameShowFlage"), QString(), QString(),
            QStringLiteral("My grid"),
            [](QLocalCfg* c) {
                int kind = -1;
                QString name;
                c->GetFrameShowFlage(kind, name);
                return QVariant(name);
            },
            [](QLocalCfg* c, const QVariant& v) {
                // The same for the name: the kind set by the row before has to survive, and
                // without the read it would be overwritten with -1.
                int kind = -1;
                QString name;
                c->GetFrameShowFlage(kind, name);
                c->SetFrameShowFlage(kind, v.toString());
            } },
        PLAIN("View/LocalFileStatusShowFlage", int, 32776, 32776, 8, GetLocalFileStatusShowFlage,
            SetLocalFileStatusShowFlage),
        PLAIN("Common/RenderEngine", int, 1, 1, 0, GetRenderEngine, SetRenderEngine),
        PLAIN("Common/DisplayRate", int, 30, 30, 60, GetDisplayRate, SetDisplayRate),
        PLAIN("Common/ZQMode", int, 0, 0, 1, GetZQFilterMode, SetZQMode),
        PLAIN("Common/ZQVMode", bool, false, false, true, GetZQVMode, SetZQVMode),
        PLAIN("ResendPackage/IsChecked", bool, true, false, true, IsResendChecked, setIsResendChecked),
        PLAIN("ResendPackage/Percent", int, 100, 0, 20, GetResendPercent, SetResendPercent),
        PLAIN("ResendPackage/Time", int, 50, 0, 15, GetResendTime, SetResendTime),
        PLAIN("Common/PreferentialAnswer", bool, false, false, true, GetPreferentialAnswer,
            SetPreferentialAnswer),
        PLAIN("RenderGridEditor/Gap", int, 30, 30, 45, RenderGridGap, SetRenderGridGap),
        PLAIN("RenderGridEditor/IsCustom", bool, false, false, true, IsCustomGridGap, SetIsCustomGridGap),
        PLAIN("RenderGridEditor/Color", QString, kUnchanged, kUnchanged, "#123456", RenderGridColor,
            SetRenderGridColor),
        Row { QStringLiteral("AWB/IgnoreNotice"), false, false, true,
            [](QLocalCfg* c) { return QVariant(c->m_bAWBIgnoreNotice); },
            [](QLocalCfg* c, const QVariant& v) { c->m_bAWBIgnoreNotice = v.toBool(); } },
        PLAIN("TestTemperature/NormalColor", QString, "#00FF00", "#00FF00", "#010203", GetTestTempNormalColor,
            SetTestTempNormalColor),
        PLAIN("TestTemperature/FontColor", QString, "#00FF00", "#00FF00", "#040506", GetTestTempFontColor,
            SetTestTempFontColor),
        PLAIN("TestTemperature/AlarmColor1", QString, "#FF0000", "#FF0000", "#070809", GetTestTempAlarmColor1,
            SetTestTempAlarmColor1),
        PLAIN("TestTemperature/AlarmColor2", QString, "#FFFF00", "#FFFF00", "#0A0B0C", GetTestTempAlarmColor2,
            SetTestTempAlarmColor2),
        PLAIN("TestTemperature/OutputLog", bool, false, false, true, GetTestTempOutputLog,
            SetTestTempOutputLog),
    };
    // Every shortcut pair; a loaded key 0 is repaired, so the missing-key
    // value is the action's default.
    for (const VeskShortcutKeys::Action& a : VeskShortcutKeys::actions()) {
        // The getters below capture this copy by value because they are called long after the loop
        // variable is gone.
        const int id = a.id;
        // Loading puts the fixed pair back whatever the file says, so the only sample that can
        // survive a round trip is the default itself.
        const bool fixed = (id == SHORTCUT_KEY_BUILDIN);
        const QString name = QString::fromLatin1(a.iniName);
        rows.push_back(Row { QStringLiteral("ModifierKey/") + name, a.defaultModifier, a.defaultModifier,
            fixed ? a.defaultModifier : VeskShortcutKeys::kAlt | VeskShortcutKeys::kShift,
            [id](QLocalCfg* c) {
                int m, k;
                c->GetShortcutPair(id, m, k);
                return QVariant(m);
            },
            nullptr });
        // The sample key is a letter of its own for each action, for instance 'A' for id 0 and 'C'
        // for id 2, so a value that lands in another action's slot shows up.
        rows.push_back(Row { QStringLiteral("ShortcutKey/") + name, a.defaultKey, a.defaultKey,
            fixed ? a.defaultKey : 'A' + id,
            [id](QLocalCfg* c) {
                int m, k;
                c->GetShortcutPair(id, m, k);
                return QVariant(k);
            },
            nullptr });
    }
    // Setters of the shortcut rows go through the generated accessors.
    auto bindShortcut = [&rows](const char* key, std::function<void(QLocalCfg*, int)> set) {
        // Finds the row by its key and wraps the int setter. A key that matches no row changes
        // nothing, and a row that is left out keeps its null setter, which
        // EverySetterReachesTheFileAtRelease reports.
        for (Row& r : rows)
            if (r.key == QLatin1String(key))
                r.set = [set](QLocalCfg* c, const QVariant& v) { set(c, v.toInt()); };
    };
    bindShortcut("ModifierKey/Connect", [](QLocalCfg* c, int v) { c->SetConnectModifierKey(v); });
    bindShortcut("ShortcutKey/Connect", [](QLocalCfg* c, int v) { c->SetConnectShortcutKey(v); });
    bindShortcut("ModifierKey/Grabbing", [](QLocalCfg* c, int v) { c->SetGrabbingModifierKey(v); });
    bindShortcut("ShortcutKey/Grabbing", [](QLocalCfg* c, int v) { c->SetGrabbingShortcutKey(v); });
    bindShortcut("ModifierKey/Render", [](QLocalCfg* c, int v) { c->SetRenderModifierKey(v); });
    bindShortcut("ShortcutKey/Render", [](QLocalCfg* c, int v) { c->SetRenderShortcutKey(v); });
    bindShortcut("ModifierKey/FullScreen", [](QLocalCfg* c, int v) { c->SetFullScreenModifierKey(v); });
    bindShortcut("ShortcutKey/FullScreen", [](QLocalCfg* c, int v) { c->SetFullScreenShortcutKey(v); });
    bindShortcut("ModifierKey/ImgSave", [](QLocalCfg* c, int v) { c->SetImgSaveModifierKey(v); });
    bindShortcut("ShortcutKey/ImgSave", [](QLocalCfg* c, int v) { c->SetImgSaveShortcutKey(v); });
    bindShortcut("ModifierKey/Record", [](QLocalCfg* c, int v) { c->SetRecordModifierKey(v); });
    bindShortcut("ShortcutKey/Record", [](QLocalCfg* c, int v) { c->SetRecordShortcutKey(v); });
    bindShortcut("ModifierKey/ZoomIn", [](QLocalCfg* c, int v) { c->SetZoomInModifierKey(v); });
    bindShortcut("ShortcutKey/ZoomIn", [](QLocalCfg* c, int v) { c->SetZoomInShortcutKey(v); });
    bindShortcut("ModifierKey/ZoomOut", [](QLocalCfg* c, int v) { c->SetZoomOutModifierKey(v); });
    bindShortcut("ShortcutKey/ZoomOut", [](QLocalCfg* c, int v) { c->SetZoomOutShortcutKey(v); });
    bindShortcut("ModifierKey/FitToWindow", [](QLocalCfg* c, int v) { c->SetFitToWindowModifierKey(v); });
    bindShortcut("ShortcutKey/FitToWindow", [](QLocalCfg* c, int v) { c->SetFitToWindowShortcutKey(v); });
    bindShortcut("ModifierKey/ActualSize", [](QLocalCfg* c, int v) { c->SetActualSizeModifierKey(v); });
    bindShortcut("ShortcutKey/ActualSize", [](QLocalCfg* c, int v) { c->SetActualSizeShortcutKey(v); });
    bindShortcut("ModifierKey/BuildIn", [](QLocalCfg* c, int v) { c->SetBuildInModifierKey(v); });
    bindShortcut("ShortcutKey/BuildIn", [](QLocalCfg* c, int v) { c->SetBuildInShortcutKey(v); });
    return rows;
}

// The expected value's type picks the comparison. Floats pass through text in the file and are
// compared with a relative tolerance, which is of no use around zero; the one float row uses 25
// and 12.5.
bool sameValue(const QVariant& actual, const QVariant& expected)
{
    if (expected.userType() == QMetaType::Float)
        return qFuzzyCompare(actual.toFloat(), expected.toFloat());
    return actual == expected;
}

// An unreadable file gives the same empty result as an empty one.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the folder first and replaces any earlier content. A failed open ends only this helper:
// the failure is recorded, but the calling test runs on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class LocalCfgTest : public ::testing::Test {
protected:
    // The store would otherwise carry one test's values into the next. TearDown runs before the
    // fixture's members are destroyed, so root still exists while the release writes.
    void TearDown() override { QLocalCfg::ReleaseInstance(); }

    // The grid colour of a store that read nothing, i.e. the skin's colour.
    QString freshGridColor()
    {
        // The file can only be removed after the release, since releasing a live store writes it
        // again. The same two steps at the end leave the caller with neither store nor file.
        QLocalCfg::ReleaseInstance();
        QFile::remove(QLocalCfg::iniFilePath());
        const QString color = QLocalCfg::Instance()->RenderGridColor();
        QLocalCfg::ReleaseInstance();
        QFile::remove(QLocalCfg::iniFilePath());
        return color;
    }
    // Turns a row's expected value into a comparable one: the placeholder becomes the given
    // colour, everything else passes through.
    QVariant expectedValue(const QVariant& v, const QString& gridColor)
    {
        return v == QVariant(kUnchanged) ? QVariant(gridColor) : v;
    }

    TempDataRoot root;
};

// The type is checked first, so values that are not strings are never converted to text for the
// comparison.
bool unchanged(const QVariant& v)
{
    return v.userType() == QMetaType::QString && v.toString() == kUnchanged;
}

// The store reads, writes and starts from one table; it holds exactly the
// keys these rows describe (and those the tests below check one by one),
// with the values the rows expect.
TEST_F(LocalCfgTest, TheStoresTableHoldsTheseRows)
{
    // Keys with rules that a row cannot express, for example being written only under a condition.
    const QStringList checkedApart = { QStringLiteral("General/SupportOtherCameraFeature"),
        QStringLiteral("Recording/OutputFolder"), QStringLiteral("Common/FirstStartClient"),
        QStringLiteral("InsideParameter/IgnoreNum"), QStringLiteral("StayTop/Cameras") };
    std::map<QString, const QLocalCfg::Setting*> table;
    for (const QLocalCfg::Setting& setting : QLocalCfg::Settings()) {
        // emplace refuses a key that is already there, so a key listed twice in the store's table
        // fails here.
        EXPECT_TRUE(table.emplace(setting.key, &setting).second) << "twice: " << qPrintable(setting.key);
    }
    const std::vector<Row> rows = settingRows();
    // Equal sizes, together with finding each expected key below, prove that the table holds no
    // further key.
    EXPECT_EQ(table.size(), rows.size() + checkedApart.size());
    for (const QString& key : checkedApart)
        EXPECT_EQ(table.count(key), 1u) << qPrintable(key);
    for (const Row& row : rows) {
        const auto it = table.find(row.key);
        ASSERT_NE(it, table.end()) << qPrintable(row.key);
        const QLocalCfg::Setting& setting = *it->second;
        // An invalid variant in the table means that it has no value of its own to give. The grid
        // colour has none at all, and the grid gap has none for a missing key, where the store
        // keeps the fresh 30.
        if (unchanged(row.fresh))
            EXPECT_FALSE(setting.fresh.isValid()) << qPrintable(row.key);
        else
            EXPECT_TRUE(sameValue(setting.fresh, row.fresh)) << qPrintable(row.key);
        // A missing shortcut reads as 0 and is repaired to the pair's default.
        if (row.key.startsWith(QLatin1String("ModifierKey/"))
            || row.key.startsWith(QLatin1String("ShortcutKey/")))
            EXPECT_EQ(setting.missing, QVariant(0)) << qPrintable(row.key);
        else if (unchanged(row.missing) || row.key == QLatin1String("RenderGridEditor/Gap"))
            EXPECT_FALSE(setting.missing.isValid()) << qPrintable(row.key);
        else
            EXPECT_TRUE(sameValue(setting.missing, row.missing)) << qPrintable(row.key);
    }
}

// With no file at all the rows' fresh values apply, and the release then writes each key of the
// rows.
TEST_F(LocalCfgTest, NewStoreHoldsDefaultsAndWritesEveryKeyAtRelease)
{
    const QString grid = freshGridColor();
    QLocalCfg* cfg = QLocalCfg::Instance();
    ASSERT_NE(cfg, nullptr);
    EXPECT_FALSE(QFileInfo::exists(QLocalCfg::iniFilePath())) << "loading alone writes nothing";
    for (const Row& row : settingRows())
        EXPECT_TRUE(sameValue(row.get(cfg), expectedValue(row.fresh, grid))) << qPrintable(row.key);
    const QString output = VeskInterface::userDataPath() + QStringLiteral("/Data");
    EXPECT_EQ(cfg->GetDataOutputFolder(), output);
    // The output folder exists as soon as the store is loaded, although the ini file does not.
    EXPECT_TRUE(QFileInfo(output).isDir());
    EXPECT_TRUE(cfg->IsFirstStartClient());
    EXPECT_TRUE(cfg->IsSupportOtherCameraFeature());
    EXPECT_EQ(cfg->GetIgnoreNumber(), 100);

    QLocalCfg::ReleaseInstance();
    QSettings file(QLocalCfg::iniFilePath(), QSettings::IniFormat);
    for (const Row& row : settingRows())
        EXPECT_TRUE(file.contains(row.key)) << qPrintable(row.key);
    // The running store still answers true; the file gets false, so that the next start is no
    // longer the first.
    EXPECT_EQ(file.value(QStringLiteral("Common/FirstStartClient")).toString(), QStringLiteral("false"));
    EXPECT_EQ(file.value(QStringLiteral("Recording/OutputFolder")).toString(), output);
    // These two keys are left out of the file: the ignore number because its persist flag was not
    // set, the camera feature switch because a release does not write it.
    EXPECT_FALSE(file.contains(QStringLiteral("InsideParameter/IgnoreNum")));
    EXPECT_FALSE(file.contains(QStringLiteral("General/SupportOtherCameraFeature")));
}

TEST_F(LocalCfgTest, FileWithoutTheKeysLoadsMissingKeyDefaults)
{
    const QString grid = freshGridColor();
    // A file that parses but holds none of the keys makes the missing-key values apply instead of
    // the fresh ones, such as false instead of true for ResendPackage/IsChecked.
    writeBytes(QLocalCfg::iniFilePath(), "[Unknown]\nSomething=1\n");
    QLocalCfg* cfg = QLocalCfg::Instance();
    ASSERT_NE(cfg, nullptr);
    for (const Row& row : settingRows())
        EXPECT_TRUE(sameValue(row.get(cfg), expectedValue(row.missing, grid))) << qPrintable(row.key);
    // The output folder keeps what the file gave, even nothing.
    EXPECT_EQ(cfg->GetDataOutputFolder(), QString());
    EXPECT_TRUE(cfg->IsSupportOtherCameraFeature());
}

TEST_F(LocalCfgTest, EveryKeyRoundTripsThroughTheFile)
{
    {
        // The inner scope matters: QSettings writes its pending values when it is destroyed, so
        // the file is complete before Instance loads it.
        QSettings file(QLocalCfg::iniFilePath(), QSettings::IniFormat);
        for (const Row& row : settingRows())
            file.setValue(row.key, row.sample);
        file.setValue(QStringLiteral("Recording/OutputFolder"), QStringLiteral("/data/out"));
        file.setValue(QStringLiteral("Common/FirstStartClient"), false);
    }
    QLocalCfg* cfg = QLocalCfg::Instance();
    ASSERT_NE(cfg, nullptr);
    for (const Row& row : settingRows())
        EXPECT_TRUE(sameValue(row.get(cfg), row.sample))
            << qPrintable(row.key) << " = " << qPrintable(row.get(cfg).toString());
    EXPECT_EQ(cfg->GetDataOutputFolder(), QStringLiteral("/data/out"));
    EXPECT_FALSE(cfg->IsFirstStartClient());

    // Saved and loaded again, nothing changes.
    QLocalCfg::ReleaseInstance();
    cfg = QLocalCfg::Instance();
    for (const Row& row : settingRows())
        EXPECT_TRUE(sameValue(row.get(cfg), row.sample)) << qPrintable(row.key);
}

// Sets every value before saving, so a setter that disturbed a neighbouring setting would show
// after the reload.
TEST_F(LocalCfgTest, EverySetterReachesTheFileAtRelease)
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    ASSERT_NE(cfg, nullptr);
    for (const Row& row : settingRows()) {
        // Calling an empty std::function throws, so a row without a setter is reported by its key
        // instead.
        ASSERT_TRUE(row.set) << qPrintable(row.key);
        row.set(cfg, row.sample);
    }
    QLocalCfg::ReleaseInstance();
    cfg = QLocalCfg::Instance();
    for (const Row& row : settingRows())
        EXPECT_TRUE(sameValue(row.get(cfg), row.sample)) << qPrintable(row.key);
}

// Text that is no number or bool has to give the missing-key value. QVariant alone would read such
// text as true for a bool, yet Recording/AutoSave must come out false.
TEST_F(LocalCfgTest, MalformedValuesReadAsTheKeyDefault)
{
    const QString grid = freshGridColor();
    QByteArray text;
    for (const Row& row : settingRows()) {
        const int t = row.missing.userType();
        // Strings and byte arrays accept any text, so only the other types can be malformed.
        if (t != QMetaType::Int && t != QMetaType::Bool && t != QMetaType::Float)
            continue;
        // Recording/ImgQuality, for example, becomes a section header [Recording] and the line
        // "ImgQuality=not a value". A group with several keys has its header repeated, and the
        // settings library joins the parts.
        const QStringList parts = row.key.split(QLatin1Char('/'));
        // The settings library keeps the group "General" under "%General".
        const QByteArray group = parts[0] == QLatin1String("General") ? "%General" : parts[0].toLatin1();
        text += "[" + group + "]\n" + parts[1].toLatin1() + "=not a value\n";
    }
    writeBytes(QLocalCfg::iniFilePath(), text);
    QLocalCfg* cfg = QLocalCfg::Instance();
    ASSERT_NE(cfg, nullptr);
    for (const Row& row : settingRows()) {
        const int t = row.missing.userType();
        // The same filter as above; the skipped rows were never put into the file.
        if (t == QMetaType::Int || t == QMetaType::Bool || t == QMetaType::Float) {
            EXPECT_TRUE(sameValue(row.get(cfg), expectedValue(row.missing, grid))) << qPrintable(row.key);
        }
    }
}

TEST_F(LocalCfgTest, LoadRules)
{
    const QString grid = freshGridColor();
    // Each section breaks or stretches one loading rule that is checked below. The camera list is
    // quoted because an unquoted semicolon ends the value for the settings library.
    writeBytes(QLocalCfg::iniFilePath(),
        "[Feature]\nLangue=\n"
        "[Buffers]\nSDKBufferSize=1\n"
        "[RenderGridEditor]\nGap=\nColor=\n"
        "[StayTop]\nCameras=\";cam A;;cam B;;\"\n"
        "[CustomLayout]\n1\\LayoutName=L1\n1\\LayoutInfo=2x2:abc\n2\\LayoutName=L2\n2\\LayoutInfo=3x3\n"
        "3\\LayoutName=beyond the count\nsize=2\n");
    QLocalCfg* cfg = QLocalCfg::Instance();
    ASSERT_NE(cfg, nullptr);
    // An empty language counts as missing.
    EXPECT_EQ(cfg->m_strFeatureLangue, QStringLiteral("ENG"));
    // The stored 1 is raised to the lower limit of 2.
    EXPECT_EQ(cfg->GetSDKBufferSize(), 2);
    EXPECT_EQ(cfg->RenderGridGap(), 30);
    EXPECT_EQ(cfg->RenderGridColor(), grid);
    // Empty parts between the semicolons are dropped: six separators here give just two names.
    EXPECT_EQ(cfg->GetStayTopCameras(), (QStringList { QStringLiteral("cam A"), QStringLiteral("cam B") }));
    QList<QPair<QString, QString>> layouts;
    cfg->GetCustomLayout(layouts);
    // The array's size entry decides, so the third layout stays unread although it is in the file.
    ASSERT_EQ(layouts.size(), 2);
    EXPECT_EQ(layouts[0], qMakePair(QStringLiteral("L1"), QStringLiteral("2x2:abc")));
    EXPECT_EQ(cfg->GetCustomInfo(QStringLiteral("L2")), QStringLiteral("3x3"));
    // Layout names are matched with regard to case, and an unknown name gives an empty text.
    EXPECT_EQ(cfg->GetCustomInfo(QStringLiteral("l2")), QString());

    // A shorter list leaves no stale entries behind.
    cfg->SetCustomLayout({ qMakePair(QStringLiteral("only"), QStringLiteral("4x4")) });
    QLocalCfg::ReleaseInstance();
    {
        QSettings file(QLocalCfg::iniFilePath(), QSettings::IniFormat);
        // On saving, a semicolon follows each name, the last one too; loading ignores the empty
        // part this leaves.
        EXPECT_EQ(file.value(QStringLiteral("StayTop/Cameras")).toString(), QStringLiteral("cam A;cam B;"));
        EXPECT_EQ(file.value(QStringLiteral("CustomLayout/size")).toInt(), 1);
        EXPECT_FALSE(file.contains(QStringLiteral("CustomLayout/2/LayoutName")));
        EXPECT_FALSE(file.contains(QStringLiteral("CustomLayout/3/LayoutName")));
    }
    cfg = QLocalCfg::Instance();
    // The list still held the two layouts from before, so a size of one shows that the call
    // replaces the content and does not append.
    cfg->GetCustomLayout(layouts);
    EXPECT_EQ(layouts.size(), 1);
}

TEST_F(LocalCfgTest, AccessorRules)
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    ASSERT_NE(cfg, nullptr);
    // The setter applies the same lower limit as loading, and the raised value, not the 0, goes
    // into the file.
    cfg->SetSDKBufferSize(0);
    EXPECT_EQ(cfg->GetSDKBufferSize(), 2);
    QLocalCfg::ReleaseInstance();
    EXPECT_EQ(
        QSettings(QLocalCfg::iniFilePath(), QSettings::IniFormat).value("Buffers/SDKBufferSize").toInt(), 2);

    cfg = QLocalCfg::Instance();
    // Adding a name twice keeps one entry, and removing "cam" leaves "Cam" alone because case
    // counts.
    cfg->SetCameraIsStayTop(QStringLiteral("Cam"), true);
    cfg->SetCameraIsStayTop(QStringLiteral("Cam"), true);
    cfg->SetCameraIsStayTop(QStringLiteral("cam"), false);
    EXPECT_EQ(cfg->GetStayTopCameras(), QStringList { QStringLiteral("Cam") });
    cfg->SetCameraIsStayTop(QStringLiteral("Cam"), false);
    EXPECT_TRUE(cfg->GetStayTopCameras().isEmpty());

    cfg->SetCrossZoomPoint(QPoint(3, 4));
    EXPECT_EQ(cfg->GetCrossZoomPoint(), QPoint(3, 4));

    // The ignore number is written only while the persist flag is set.
    cfg->SetIgnoreNumber(7, false);
    QLocalCfg::ReleaseInstance();
    EXPECT_FALSE(
        QSettings(QLocalCfg::iniFilePath(), QSettings::IniFormat).contains("InsideParameter/IgnoreNum"));
    cfg = QLocalCfg::Instance();
    // The 7 was never written, so the reloaded store is back at its default.
    EXPECT_EQ(cfg->GetIgnoreNumber(), 100);
    cfg->SetIgnoreNumber(7, true);
    QLocalCfg::ReleaseInstance();
    EXPECT_EQ(
        QSettings(QLocalCfg::iniFilePath(), QSettings::IniFormat).value("InsideParameter/IgnoreNum").toInt(),
        7);
    EXPECT_EQ(QLocalCfg::Instance()->GetIgnoreNumber(), 7);
}

TEST_F(LocalCfgTest, ShortcutRepairAfterLoading)
{
    // A modifier of 67108864 with key 70 reads back as "Ctrl + F", as Record and ZoomOut show.
    // ImgSave has a modifier but key 0, and ZoomIn has no entry at all.
    writeBytes(QLocalCfg::iniFilePath(),
        "[ModifierKey]\nImgSave=134217728\nBuildIn=67108864\nConnect=0\nRecord=67108864\nZoomOut=67108864\n"
        "[ShortcutKey]\nImgSave=0\nBuildIn=88\nConnect=16777223\nRecord=70\nZoomOut=70\n");
    QLocalCfg* cfg = QLocalCfg::Instance();
    ASSERT_NE(cfg, nullptr);
    // Starts as true so that a false afterwards proves the call has set it.
    bool invalid = true;
    // A cleared key takes the whole default pair back.
    EXPECT_EQ(cfg->GenerateShortCutString(SHORTCUT_KEY_IMGSAVE, &invalid), QStringLiteral("Ctrl + P"));
    EXPECT_FALSE(invalid);
    // The stored modifier 134217728 is dropped along with the cleared key; a repair never mixes a
    // stored half with a default half.
    EXPECT_EQ(cfg->GetImgSaveModifierKey(), VeskShortcutKeys::kCtrl);
    // The Build-In Control pair is fixed.
    EXPECT_EQ(cfg->GenerateShortCutString(SHORTCUT_KEY_BUILDIN, &invalid), QStringLiteral("Ctrl + Alt + M"));
    // "No shortcut" survives.
    EXPECT_EQ(cfg->GenerateShortCutString(SHORTCUT_KEY_CONNECT, &invalid), QStringLiteral("None"));
    EXPECT_FALSE(invalid);
    // Two actions on one pair load as stored; the shortcut page reports the conflict.
    EXPECT_EQ(cfg->GenerateShortCutString(SHORTCUT_KEY_RECORD, &invalid), QStringLiteral("Ctrl + F"));
    EXPECT_EQ(cfg->GenerateShortCutString(SHORTCUT_KEY_ZOOMOUT, &invalid), QStringLiteral("Ctrl + F"));
    // Absent keys repaired too.
    EXPECT_EQ(cfg->GenerateShortCutString(SHORTCUT_KEY_ZOOMIN, &invalid), QStringLiteral("Ctrl + +"));

    // settingRows binds eleven actions; an id beyond them yields only the names of the modifiers
    // and raises the flag.
    EXPECT_EQ(cfg->GenerateShortCutString(_SHORTCUT_KEY_EVENT_(11), &invalid),
        QStringLiteral("Shift + Ctrl + Alt"));
    EXPECT_TRUE(invalid);
}

// A file the settings library cannot parse is moved aside untouched; the run
// goes on with defaults and writes a fresh file at exit.
TEST_F(LocalCfgTest, UnparsableFileIsKeptAsideBeforeDefaultsAreWritten)
{
    // The unclosed section bracket makes the whole file unparsable, so the 3 and the 77 after it
    // are not used either.
    const QByteArray broken = "[General\nUserLevel=3\n[Recording]\nImgQuality=77\n";
    writeBytes(QLocalCfg::iniFilePath(), broken);
    QLocalCfg* cfg = QLocalCfg::Instance();
    ASSERT_NE(cfg, nullptr);
    EXPECT_EQ(cfg->GetUserLevel(), 1);
    // The start-up names the kept copy to the user.
    const QString keptAs = cfg->setAsideFile();
    QLocalCfg::ReleaseInstance();

    const QFileInfo ini(QLocalCfg::iniFilePath());
    // The kept copy lies beside the original, under the original name with ".unreadable-" and a
    // further part added.
    const QStringList aside
        = ini.dir().entryList({ ini.fileName() + QStringLiteral(".unreadable-*") }, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(keptAs, ini.dir().filePath(aside.first()));
    EXPECT_EQ(readBytes(keptAs), broken);
    // The release has written a new file under the original name, and that one parses.
    EXPECT_EQ(QSettings(ini.filePath(), QSettings::IniFormat).status(), QSettings::NoError);
    // The fresh file written at exit reads as it is: nothing is set aside.
    cfg = QLocalCfg::Instance();
    ASSERT_NE(cfg, nullptr);
    EXPECT_TRUE(cfg->setAsideFile().isEmpty());
}

TEST_F(LocalCfgTest, FailedLoadGivesNoStoreAndWritesNothing)
{
    // A folder where the file should be cannot be read.
    QDir().mkpath(QLocalCfg::iniFilePath());
    // A file that cannot be read gives no store at all, unlike one that can be read but not
    // parsed, which gives defaults. Callers therefore have to expect null from Instance.
    EXPECT_EQ(QLocalCfg::Instance(), nullptr);
    EXPECT_TRUE(QFileInfo(QLocalCfg::iniFilePath()).isDir());
    EXPECT_TRUE(QDir(QLocalCfg::iniFilePath()).isEmpty());
}

// Root reads and writes every file through two capabilities: the calling
// thread gives them up from its effective set while the object lives and
// takes them back from its permitted set afterwards. Without them a file
// that only its owner may write is unreadable but still writable, for root
// as for any user.
class WithoutPermissionBypass {
public:
    // If either system call fails, m_active stays false and the thread's rights are as they were.
    WithoutPermissionBypass()
    {
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        // This version of the interface splits the capability bits over two 32-bit words. The
        // change is made on a copy so that m_saved keeps the state to restore.
        __user_cap_data_struct reduced[2];
        std::memcpy(reduced, m_saved, sizeof reduced);
        // cap / 32 picks the word and cap % 32 the bit. CAP_DAC_OVERRIDE is 1 and
        // CAP_DAC_READ_SEARCH is 2, so bits 0x2 and 0x4 of the first word are cleared. The
        // permitted set is left alone, since the destructor could not raise them again without it.
        for (unsigned cap : { CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH })
            reduced[cap / 32].effective &= ~(1u << (cap % 32));
        m_active = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    // The raw call affects only the calling thread, so the object has to be destroyed in the
    // thread that created it.
    ~WithoutPermissionBypass()
    {
        if (m_active)
            syscall(SYS_capset, &m_header, m_saved);
    }
    // To be checked before relying on the restriction: false means that the rights were not
    // reduced.
    bool active() const { return m_active; }

private:
    // Process id 0 means the calling thread.
    __user_cap_header_struct m_header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct m_saved[2] {};
    bool m_active = false;
};

TEST_F(LocalCfgTest, UnreadableFileIsNeverOverwritten)
{
    const QByteArray original = "[%General]\nUserLevel=3\n";
    writeBytes(QLocalCfg::iniFilePath(), original);
    // Writing stays allowed, so a save would succeed and show up in the byte comparison at the
    // end.
    QFile::setPermissions(QLocalCfg::iniFilePath(), QFileDevice::WriteOwner);
    {
        WithoutPermissionBypass asAnyUser;
        ASSERT_TRUE(asAnyUser.active());
        // Without this probe the test could run against a readable file and prove nothing about
        // unreadable ones.
        QFile probe(QLocalCfg::iniFilePath());
        ASSERT_FALSE(probe.open(QIODevice::ReadOnly)) << "the file must be unreadable here";
        EXPECT_EQ(QLocalCfg::Instance(), nullptr);
        // With no store loaded, neither releasing nor saving may touch the file.
        QLocalCfg::ReleaseInstance();
        QLocalCfg::SaveInstance();
    }
    // Reading is allowed again only for the comparison below; by now the capabilities are back as
    // well.
    QFile::setPermissions(QLocalCfg::iniFilePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(readBytes(QLocalCfg::iniFilePath()), original);
}

} // namespace

namespace {

// Content the store can read always leads to a store, however damaged it is: intact keys keep
// their values and the others fall back to the defaults 1 and 40.
TEST_F(LocalCfgTest, DamagedFilesLoadWithDefaults)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        int userLevel;
        int imgQuality;
    };
    // "ImgQua" is simply another key, so the quality stays at 40, while a value cut to "7" is a
    // valid number and is taken. The binary case passes its length because its first byte is zero.
    // UserLevel under [Nope] is a different key from the one under General, and a number too large
    // for an int counts as malformed.
    const Case cases[] = {
        { "empty", "", 1, 40 },
        { "truncated in a key", "[%General]\nUserLevel=2\n[Recording]\nImgQua", 2, 40 },
        { "truncated in a value", "[%General]\nUserLevel=2\n[Recording]\nImgQuality=7", 2, 7 },
        { "binary", QByteArray("\x00\xff\x13\x37[\x01=\x02\n", 10), 1, 40 },
        { "unknown keys and sections", "[Nope]\nUserLevel=9\n[%General]\nUserLevelX=9\nUserLevel=3\n", 3,
            40 },
        { "out of range number", "[Recording]\nImgQuality=99999999999999999999\n", 1, 40 },
    };
    for (const Case& c : cases) {
        // Must come before the write: releasing the store of the previous round saves it and would
        // overwrite the new bytes.
        QLocalCfg::ReleaseInstance();
        writeBytes(QLocalCfg::iniFilePath(), c.bytes);
        QLocalCfg* cfg = QLocalCfg::Instance();
        ASSERT_NE(cfg, nullptr) << c.what;
        EXPECT_EQ(cfg->GetUserLevel(), c.userLevel) << c.what;
        EXPECT_EQ(cfg->GetImgQuality(), c.imgQuality) << c.what;
        bool invalid = true;
        // None of the files names a shortcut, so the default of this action has to be filled in
        // each time.
        EXPECT_EQ(cfg->GenerateShortCutString(SHORTCUT_KEY_GRABBING, &invalid), QStringLiteral("F2"))
            << c.what;
    }
}

// Instance creates the store only when called outside a worker thread. A worker gets null while
// there is none and the existing store afterwards, so code running in a worker has to handle null.
TEST_F(LocalCfgTest, WorkerThreadsNeverCreateTheStore)
{
    // A marker that is never dereferenced: finding null later proves that the worker ran and
    // assigned the result.
    QLocalCfg* fromWorker = reinterpret_cast<QLocalCfg*>(1);
    std::unique_ptr<QThread> worker(QThread::create([&] { fromWorker = QLocalCfg::Instance(); }));
    worker->start();
    // Waiting for the thread's end also makes its write to fromWorker visible here.
    ASSERT_TRUE(worker->wait(5000));
    EXPECT_EQ(fromWorker, nullptr);

    QLocalCfg* cfg = QLocalCfg::Instance();
    ASSERT_NE(cfg, nullptr);
    worker.reset(QThread::create([&] { fromWorker = QLocalCfg::Instance(); }));
    worker->start();
    ASSERT_TRUE(worker->wait(5000));
    EXPECT_EQ(fromWorker, cfg);
}

// Save loops read the file-name prefix per frame while the options dialog may
// change it; sanitizer builds report an unguarded string member.
TEST_F(LocalCfgTest, TextSettingsCanBeReadWhileTheGuiThreadChangesThem)
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    ASSERT_NE(cfg, nullptr);
    std::atomic<bool> stop { false };
    std::atomic<int> bad { 0 };
    std::unique_ptr<QThread> saver(QThread::create([&] {
        while (!stop) {
            const QString prefix = cfg->GetImgSavePreFileName();
            // A new store already holds "Image_", so even a read before the first change matches
            // one of the two texts. A half-changed text would match neither.
            if (prefix != QLatin1String("Image_") && prefix != QLatin1String("Frame-with-a-longer-prefix_"))
                ++bad;
            // The result is not used; the call reads the camera list while the other thread adds
            // to it and removes from it.
            cfg->GetStayTopCameras();
        }
    }));
    saver->start();
    // Odd rounds set the short prefix and add the camera, even rounds set the long prefix and
    // remove it, so both values change on every pass.
    for (int i = 0; i < 2000; ++i) {
        cfg->SetImgSavePreFileName(
            i % 2 ? QStringLiteral("Image_") : QStringLiteral("Frame-with-a-longer-prefix_"));
        cfg->SetCameraIsStayTop(QStringLiteral("cam"), i % 2);
    }
    stop = true;
    // The saver must have ended before TearDown releases the store that it reads through cfg.
    ASSERT_TRUE(saver->wait(5000));
    EXPECT_EQ(bad, 0);
}

} // namespace
