/*
 * Keeps the program's settings in one shared object and mirrors them to an INI file through a
 * table that ties a key to a member, its two defaults and its rules. Construction fills the
 * members from the table, Instance() then loads the file over them, and saving walks the same
 * table back. Setters change memory only; the file is written by SaveInstance() or by the
 * destructor, and just after a load that succeeded. Accessors share one mutex, which some methods
 * take again while already holding it, so it has to be recursive.
 */
#include "QLocalCfg.h"

#include "VeskGuiThread.h"
#include "VeskShortcutKeys.h"

#include <basekit/VeskFunction.h>
#include <skinkit/Custom.h>

#include <QBrush>
#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRect>
#include <QSettings>
#include <QtDebug>

#include <exception>

// Atomic because worker threads read it in Instance() while the GUI thread sets and clears it.
// Null before the first creation, after a failed load and after ReleaseInstance().
std::atomic<QLocalCfg*> QLocalCfg::ms_pLocalCfg { nullptr };

namespace {

// Values the settings library cannot turn into the member's type read as the
// key's default, as a missing key does.
int readInt(QSettings& s, const QString& key, int fallback)
{
    // The number is parsed from the text, so " 7 " gives 7, while "7px" or an empty value gives
    // the fallback instead of 0.
    const QVariant v = s.value(key);
    if (!v.isValid())
        return fallback;
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? n : fallback;
}

// Accepts both words and numbers: "TRUE" and "2" read as true, "0" as false, and a text such as
// "yes" gives the fallback.
bool readBool(QSettings& s, const QString& key, bool fallback)
{
    const QVariant v = s.value(key);
    if (!v.isValid())
        return fallback;
    const QString text = v.toString().trimmed().toLower();
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok ? n != 0 : fallback;
}

// QString::toFloat() expects a decimal point whatever the system's locale: "12.5" is read, "12,5"
// gives the fallback.
float readFloat(QSettings& s, const QString& key, float fallback)
{
    const QVariant v = s.value(key);
    if (!v.isValid())
        return fallback;
    bool ok = false;
    const float f = v.toString().trimmed().toFloat(&ok);
    return ok ? f : fallback;
}

// Only a missing key gives the fallback here. A key that is present but empty returns the empty
// text, and readSetting() decides by EmptyIsMissing whether that counts.
QString readString(QSettings& s, const QString& key, const QString& fallback)
{
    const QVariant v = s.value(key);
    if (!v.isValid())
        return fallback;
    // A value holding a comma comes back from the settings library as a list.
    if (v.type() == QVariant::StringList)
        return v.toStringList().join(QStringLiteral(", "));
    return v.toString();
}

} // namespace

namespace {
// Merges several lambdas into one visitor, so that std::visit picks the branch by the type of the
// member pointer. A member type without a fitting branch fails to compile instead of being skipped
// at run time.
template <class... Fns> struct Overloaded : Fns... {
    using Fns::operator()...;
};
// Deduces the template arguments from the lambdas passed in braces; C++17 does not do this by
// itself for an aggregate.
template <class... Fns> Overloaded(Fns...) -> Overloaded<Fns...>;
} // namespace

// Each row holds the key, the member, the value for a new store, the value for a key the file
// lacks, and the rules. The two defaults can differ: Recording/AutoSave starts as true without a
// file, but reads as false from a file that has no such key. Loading and saving both walk this
// table, so one new row is enough to make a member persistent.
const std::vector<QLocalCfg::Setting>& QLocalCfg::Settings()
{
    static const std::vector<Setting> table = [] {
        using S = QString;
        // An invalid QVariant means "leave the member as it is". RenderGridEditor/Gap starts at 30
        // and, with keep as its missing value, stays 30 when the file lacks the key.
        const QVariant keep;
        std::vector<Setting> t = {
            { S("Feature/Langue"), &QLocalCfg::m_strFeatureLangue, S("ENG"), S("ENG"), EmptyIsMissing },
            { S("AddCamera/IP"), &QLocalCfg::m_strRemoteCamIP, S("0.0.0.0"), S("0.0.0.0"), NoRule },
            { S("General/UserLevel"), &QLocalCfg::m_nUserLevel, 1, 1, NoRule },
            { S("General/AutoScanNewDev"), &QLocalCfg::m_bAutoScanNewDev, true, true, NoRule },
            { S("General/EncodingType"), &QLocalCfg::m_nEncodingType, 1, 1, NoRule },
            { S("General/BayerInterPolationType"), &QLocalCfg::m_nBayerInterpolationType, 3, 3, NoRule },
            { S("General/EunmAckMode"), &QLocalCfg::m_nEnumAckMode, 1, 1, NoRule },
            { S("General/DockState"), &QLocalCfg::m_DockState, QByteArray(), QByteArray(), NoRule },
            { S("General/SupportOtherCameraFeature"), &QLocalCfg::m_bSupportOtherCameraFeature, true, 1,
                PositiveIsTrue | ReadOnly },
            { S("Recording/SaveMode"), &QLocalCfg::m_nSaveMode, 0, 0, NoRule },
            // A new store's folder is made once it has loaded.
            { S("Recording/OutputFolder"), &QLocalCfg::m_strDataOutputFolder, S(), S(), NoRule },
            { S("Recording/AutoSave"), &QLocalCfg::m_bAutoRecordSave, true, false, NoRule },
            { S("Recording/RecdingVedioFormat"), &QLocalCfg::m_nRecdingVideoFormat, 0, 0, NoRule },
            { S("Recording/VideoQualityType"), &QLocalCfg::m_nVideoQualityType, 0, 0, NoRule },
            { S("Recording/VideoQuality"), &QLocalCfg::m_nVideoQuality, 40, 40, NoRule },
            { S("Recording/EnableSetFixedPlaybackSpeed"), &QLocalCfg::m_bFixedPlaybackSpeed, false, false,
                NoRule },
            { S("Recording/FixedPlaybackSpeed"), &QLocalCfg::m_fFixedPlaybackSpeed, 25.0f, 25.0f, NoRule },
            { S("Recording/RecSavePreFileName"), &QLocalCfg::m_strVideoSavePreName, S("Video_"), S("Video_"),
                NoRule },
            { S("Recording/RecSaveFileNameIndex"), &QLocalCfg::m_nVideoSaveNameIndexType, 0, 0, NoRule },
            { S("Recording/ImgFormat"), &QLocalCfg::m_nImgSaveFormat, 0, 0, NoRule },
            { S("Recording/ImgQualityType"), &QLocalCfg::m_nImgQualityType, 0, 0, NoRule },
            { S("Recording/ImgQuality"), &QLocalCfg::m_nImgQuality, 40, 40, NoRule },
            { S("Recording/ImgSaveMode"), &QLocalCfg::m_nImgSaveMode, 0, 0, NoRule },
            { S("Recording/ImgSaveSpanFrames"), &QLocalCfg::m_nImgSaveSpanFrames, 1, 1, NoRule },
            { S("Recording/ImgSaveFixedFrames"), &QLocalCfg::m_bImgSaveFixedFrames, false, false, NoRule },
            { S("Recording/ImgSaveFixedFramesNum"), &QLocalCfg::m_nImgSaveFixedFramesNum, 1000, 1000,
                NoRule },
            { S("Recording/ImgSaveSpanTime"), &QLocalCfg::m_nImgSaveSpanTime, 1, 1, NoRule },
            { S("Recording/ImgSaveSpanTimeUnit"), &QLocalCfg::m_nImgSaveSpanTimeUnit, 1, 1, NoRule },
            { S("Recording/ImgSaveFixedTime"), &QLocalCfg::m_bImgSaveFixedTime, false, false, NoRule },
            { S("Recording/ImgSaveFixedTimeNum"), &QLocalCfg::m_nImgSaveFixedTimeNum, 5, 5, NoRule },
            { S("Recording/ImgSaveFixedTimeUnit"), &QLocalCfg::m_nImgSaveFixedTimeUnit, 2, 2, NoRule },
            { S("Recording/ImgSavePreFileName"), &QLocalCfg::m_strImgSavePreFileName, S("Image_"),
                S("Image_"), NoRule },
            { S("Recording/ImgSaveFileNameIndex"), &QLocalCfg::m_nImgSaveFileNameIndexType, 0, 0, NoRule },
            { S("NetWorkCfg/AutoCheckNetwork"), &QLocalCfg::m_bAutoCheckNetwork, true, true, NoRule },
            { S("NetWorkCfg/AutoLostPacketConfig"), &QLocalCfg::m_bAutoCheckThrowFrame, true, true, NoRule },
            { S("Buffers/SDKBufferSize"), &QLocalCfg::m_nSDKBufferSize, 5, 5, AtLeastTwo },
            { S("Buffers/ImgSaveBufferSize"), &QLocalCfg::m_nImgSaveBufferSize, 3, 3, NoRule },
            { S("View/StatusShowFlage"), &QLocalCfg::m_nStatusShowFlage, 638, 638, NoRule },
            { S("View/MultiStatusShowFlage"), &QLocalCfg::m_nMultiStatusShowFlage, 511, 511, NoRule },
            { S("View/FrameShowFlage"), &QLocalCfg::m_nFrameShowFlage, 0, 0, NoRule },
            { S("View/MultiEmbeddedShowFlage"), &QLocalCfg::m_nMultiEmbeddedShowFlage, 511, 511, NoRule },
            { S("View/SelfDefineFrameShowFlage"), &QLocalCfg::m_strSelfDefineFrameShowFlage, S(), S(),
                NoRule },
            { S("View/LocalFileStatusShowFlage"), &QLocalCfg::m_nLocalFileStatusShowFlage, 32776, 32776,
                NoRule },
            { S("Common/FirstStartClient"), &QLocalCfg::m_bFirstStartClient, true, true, WrittenFalse },
            { S("Common/RenderEngine"), &QLocalCfg::m_nRenderEngine, 1, 1, NoRule },
            { S("Common/DisplayRate"), &QLocalCfg::m_nDisplayRate, 30, 30, NoRule },
            { S("Common/ZQMode"), &QLocalCfg::m_nZQMode, 0, 0, NoRule },
            { S("Common/ZQVMode"), &QLocalCfg::m_bZQVMode, false, false, NoRule },
            { S("ResendPackage/IsChecked"), &QLocalCfg::m_bResendChecked, true, false, NoRule },
            { S("ResendPackage/Percent"), &QLocalCfg::m_nResendPercent, 100, 0, NoRule },
            { S("ResendPackage/Time"), &QLocalCfg::m_nResendTime, 50, 0, NoRule },
            { S("Common/PreferentialAnswer"), &QLocalCfg::m_bPreferentialAnswer, false, false, NoRule },
            { S("RenderGridEditor/Gap"), &QLocalCfg::m_nRenderGridGap, 30, keep, NoRule },
            { S("RenderGridEditor/IsCustom"), &QLocalCfg::m_bCustomGridGap, false, false, NoRule },
            // A new store takes the skin's colour.
            { S("RenderGridEditor/Color"), &QLocalCfg::m_strRenderGridColor, keep, keep, EmptyIsMissing },
            { S("InsideParameter/IgnoreNum"), &QLocalCfg::m_nIgnoreNumber, 100, 100, WrittenWhenPersisted },
            { S("StayTop/Cameras"), &QLocalCfg::m_StayTopCameras, QStringList(), QStringList(),
                SemicolonList },
            { S("AWB/IgnoreNotice"), &QLocalCfg::m_bAWBIgnoreNotice, false, false, NoRule },
            { S("TestTemperature/NormalColor"), &QLocalCfg::m_strTestTempNormalColor, S("#00FF00"),
                S("#00FF00"), NoRule },
            { S("TestTemperature/FontColor"), &QLocalCfg::m_strTestTempFontColor, S("#00FF00"), S("#00FF00"),
                NoRule },
            { S("TestTemperature/AlarmColor1"), &QLocalCfg::m_strTestTempAlarmColor1, S("#FF0000"),
                S("#FF0000"), NoRule },
            { S("TestTemperature/AlarmColor2"), &QLocalCfg::m_strTestTempAlarmColor2, S("#FFFF00"),
                S("#FFFF00"), NoRule },
            { S("TestTemperature/OutputLog"), &QLocalCfg::m_bTestTempOutputLog, false, false, NoRule },
        };
        // A loaded key 0 is repaired to the action's pair after loading.
        for (const VeskShortcutKeys::Action& a : VeskShortcutKeys::actions()) {
            // One name serves two keys, one in the ModifierKey group and one in ShortcutKey. The
            // actions come from VeskShortcutKeys, so an action added there gets its rows here
            // without further work.
            const QString name = QString::fromLatin1(a.iniName);
            t.push_back(
                { S("ModifierKey/") + name, ShortcutSlot { a.id, true }, a.defaultModifier, 0, NoRule });
            t.push_back({ S("ShortcutKey/") + name, ShortcutSlot { a.id, false }, a.defaultKey, 0, NoRule });
        }
        return t;
    }();
    return table;
}

// Gives a member its value for a new store. An entry without one is skipped, so its member must be
// set elsewhere, as the constructor does for the grid colour.
void QLocalCfg::setFresh(const Setting& e)
{
    if (!e.fresh.isValid())
        return;
    const QVariant& v = e.fresh;
    std::visit(Overloaded {
                   [&](int QLocalCfg::*m) { this->*m = v.toInt(); },
                   [&](bool QLocalCfg::*m) { this->*m = v.toBool(); },
                   [&](float QLocalCfg::*m) { this->*m = v.toFloat(); },
                   [&](QString QLocalCfg::*m) { this->*m = v.toString(); },
                   [&](QByteArray QLocalCfg::*m) { this->*m = v.toByteArray(); },
                   [&](QStringList QLocalCfg::*m) { this->*m = v.toStringList(); },
                   [&](ShortcutSlot slot) {
                       (slot.modifier ? m_ShortcutModifier : m_ShortcutKey)[slot.action] = v.toInt();
                   },
               },
        e.member);
}

// Loads one entry. The value used for a missing key also replaces one that cannot be converted;
// with keep, the member's present value takes that role, so setFresh() must have run before. The
// byte array branch does not look at the missing value: an absent key gives an empty array.
void QLocalCfg::readSetting(QSettings& s, const Setting& e)
{
    const QString& key = e.key;
    const bool keep = !e.missing.isValid();
    std::visit(
        Overloaded {
            [&](int QLocalCfg::*m) {
                this->*m = readInt(s, key, keep ? this->*m : e.missing.toInt());
                // Raises small values from the file: 0 or 1 becomes 2, 5 stays 5.
                if (e.rules & AtLeastTwo)
                    this->*m = qMax(2, this->*m);
            },
            [&](bool QLocalCfg::*m) {
                // Here the sign counts: -1 is false, whereas readBool() would take any number but
                // 0 as true.
                if (e.rules & PositiveIsTrue)
                    this->*m = readInt(s, key, e.missing.toInt()) > 0;
                else
                    this->*m = readBool(s, key, keep ? this->*m : e.missing.toBool());
            },
            [&](float QLocalCfg::*m) { this->*m = readFloat(s, key, keep ? this->*m : e.missing.toFloat()); },
            [&](QString QLocalCfg::*m) {
                const QString fallback = keep ? this->*m : e.missing.toString();
                const QString text = readString(s, key, fallback);
                // With the rule, an empty Feature/Langue becomes ENG. Without it an empty text is
                // a valid value and is kept.
                this->*m = (e.rules & EmptyIsMissing) && text.isEmpty() ? fallback : text;
            },
            [&](QByteArray QLocalCfg::*m) { this->*m = s.value(key).toByteArray(); },
            [&](QStringList QLocalCfg::*m) {
                // Reverses the form writeSetting() produces: "a;b;" gives the two entries a and b,
                // and the empty part after the last semicolon is dropped.
                this->*m = readString(s, key, QString())
                               .split(QLatin1Char(';'), Qt::SkipEmptyParts, Qt::CaseSensitive);
            },
            [&](ShortcutSlot slot) {
                (slot.modifier ? m_ShortcutModifier : m_ShortcutKey)[slot.action]
                    = readInt(s, key, e.missing.toInt());
            },
        },
        e.member);
}

// Puts one entry into the settings object. The rules are checked first, and a skipped key keeps
// whatever the file already holds, because QSettings changes only the keys that are set or
// removed.
void QLocalCfg::writeSetting(QSettings& s, const Setting& e) const
{
    if (e.rules & ReadOnly)
        return;
    // After SetIgnoreNumber() with persist false the number holds for this run only, and the file
    // keeps its earlier one.
    if ((e.rules & WrittenWhenPersisted) && !m_bPersistIgnoreNumber)
        return;
    // The member's value is not used: any save stores false, so the next load sees a client that
    // has started before. IsFirstStartClient() still answers with the value loaded for the current
    // run.
    if (e.rules & WrittenFalse) {
        s.setValue(e.key, false);
        return;
    }
    // The generic lambda serves the members that QSettings can store as they are. String lists and
    // shortcut slots match their own lambdas, since overload resolution prefers a non-template
    // over an equally good template.
    std::visit(Overloaded {
                   [&](QStringList QLocalCfg::*m) {
                       // Joined by hand into one text, a and b giving "a;b;", so that the file
                       // holds a single string and not the list form of QSettings.
                       QString list;
                       for (const QString& entry : this->*m)
                           list += entry + QLatin1Char(';');
                       s.setValue(e.key, list);
                   },
                   [&](ShortcutSlot slot) {
                       s.setValue(e.key, (slot.modifier ? m_ShortcutModifier : m_ShortcutKey)[slot.action]);
                   },
                   [&](auto m) { s.setValue(e.key, this->*m); },
               },
        e.member);
}

QLocalCfg::QLocalCfg()
{
    // These values are also the base for the load: entries whose missing value is keep fall back
    // to what is set here.
    for (const Setting& setting : Settings())
        setFresh(setting);
    // The grid colour follows the skin, which start-up loads before the store.
    m_strRenderGridColor
        = Custom::getDataBaseColor(QStringLiteral("CommonColor_RenderGrid"), QRect()).color().name();
}

// Saves on destruction, but only after a successful load. Otherwise the defaults would overwrite a
// file that merely could not be read this time.
QLocalCfg::~QLocalCfg()
{
    if (m_bLoadSucceeded)
        SaveDataToIniFile();
}

// Returns the store, creating and loading it on the first call from the GUI thread. Callers must
// handle null: other threads get it while no store exists, and the GUI thread gets it when
// construction or loading fails. A failed attempt leaves the pointer null, so the next call on the
// GUI thread tries again.
QLocalCfg* QLocalCfg::Instance()
{
    if (QLocalCfg* cfg = ms_pLocalCfg.load())
        return cfg;
    // A camera loop that still runs after the store was released at exit
    // must not build a second store on its pool thread that nobody saves or
    // frees; it gets null, which callers treat as "no settings".
    if (!VeskGuiThread::isGuiThread()) {
        qWarning("QLocalCfg::Instance: no settings store; it is only created on the GUI thread");
        return nullptr;
    }
    QLocalCfg* cfg = nullptr;
    try {
        cfg = new QLocalCfg;
    } catch (...) {
        return nullptr;
    }
    // Published before the load, so a call to Instance() made during the load finds this object
    // and does not build another.
    ms_pLocalCfg = cfg;
    if (!cfg->LoadDataFromIniFile()) {
        // The destructor leaves the file alone after a failed load.
        ms_pLocalCfg = nullptr;
        delete cfg;
        return nullptr;
    }
    return cfg;
}

// The exchange hands the object to one caller only; a second call deletes null, which does
// nothing. The destructor saves the settings. A later Instance() on the GUI thread would build and
// load a new store.
void QLocalCfg::ReleaseInstance()
{
    QLocalCfg* cfg = ms_pLocalCfg.exchange(nullptr);
    delete cfg;
}

// Saves without creating a store: before the first Instance() or after ReleaseInstance() nothing
// happens.
void QLocalCfg::SaveInstance()
{
    QLocalCfg* cfg = ms_pLocalCfg.load();
    if (cfg && cfg->m_bLoadSucceeded)
        cfg->SaveDataToIniFile();
}

QString QLocalCfg::iniFilePath()
{
    return VeskInterface::programDataPath() + QStringLiteral("/LocalConfig.ini");
}

// Empty unless the last load had to rename a file it could not parse; then the path that file now
// has.
QString QLocalCfg::setAsideFile() const
{
    std::lock_guard lock(m_mutex);
    return m_strSetAsideFile;
}

// Renames the file instead of copying it, which frees the path for the next save to start a new
// file. *kept is written only on success; on failure the caller gives up the load, so the user's
// file is not overwritten.
bool QLocalCfg::keepAsideUnreadableFile(const QString& path, QString* kept)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmsszzz"));
    QString aside = path + QStringLiteral(".unreadable-") + stamp;
    // QFile::rename() does not replace an existing file, so a free name is needed: if the stamped
    // name is taken, "-1" is added, then "-2" and so on.
    for (int n = 1; QFileInfo::exists(aside); ++n)
        aside = path + QStringLiteral(".unreadable-") + stamp + QStringLiteral("-%1").arg(n);
    if (!QFile::rename(path, aside)) {
        qCritical() << "LocalConfig.ini cannot be parsed and cannot be kept aside:" << path;
        return false;
    }
    qWarning() << "LocalConfig.ini cannot be parsed; kept aside as" << aside << "and the defaults are used";
    *kept = aside;
    return true;
}

// Succeeds in three cases: the file was read, there is no file, or its format was broken and it
// has been kept aside. A path that is no regular file, a file that cannot be opened, any other
// settings error or an exception gives false.
bool QLocalCfg::LoadDataFromIniFile()
{
    std::lock_guard lock(m_mutex);
    // Cleared first, so that each early return below leaves saving blocked.
    m_bLoadSucceeded = false;
    m_strSetAsideFile.clear();
    try {
        // Locks m_mutex a second time on this thread, as ResetShorcut() does further down; a plain
        // mutex would hang here.
        InitShortKeyMap();
        const QString path = iniFilePath();
        const QFileInfo info(path);
        if (info.exists()) {
            if (!info.isFile())
                return false;
            // Opened once as a trial, so that an existing file without read access ends the load
            // and is not treated as one without settings.
            QFile probe(path);
            if (!probe.open(QIODevice::ReadOnly))
                return false;
            probe.close();

            QSettings settings(path, QSettings::IniFormat);
            settings.value(QStringLiteral("General/UserLevel")); // parses the file
            // Checked before readAll(), so no member is filled from a file that was only partly
            // understood.
            if (settings.status() == QSettings::FormatError) {
                // Start over from the defaults, but keep the user's file.
                if (!keepAsideUnreadableFile(path, &m_strSetAsideFile))
                    return false;
                // The members still hold their defaults, and only the output folder is left to
                // set. The settings object has no changes pending, so its destruction does not
                // write to the old path.
                useDefaultOutputFolder();
                m_bLoadSucceeded = true;
                return true;
            }
            if (settings.status() != QSettings::NoError)
                return false;
            readAll(settings);
            // Must follow readAll(): a shortcut missing from the file has been read as 0 and gets
            // its default pair here. The other branches need no repair, as the constructor has set
            // those pairs.
            ResetShorcut();
        } else {
            // Only a store without a usable file gets the default folder. After a normal load the
            // folder from the file stands, even if it is empty.
            useDefaultOutputFolder();
        }
    } catch (const std::exception& e) {
        // Some members may already hold values from the file at this point. With m_bLoadSucceeded
        // still false, this mixture is not saved.
        qCritical() << "Loading LocalConfig.ini failed:" << e.what();
        return false;
    } catch (...) {
        qCritical() << "Loading LocalConfig.ini failed";
        return false;
    }
    m_bLoadSucceeded = true;
    return true;
}

// Creates the default folder in any case, but makes it the output folder only if none is set yet.
void QLocalCfg::useDefaultOutputFolder()
{
    const QString folder = VeskInterface::userDataPath() + QStringLiteral("/Data");
    QDir().mkpath(folder);
    if (m_strDataOutputFolder.isEmpty())
        m_strDataOutputFolder = folder;
}

// Expects the caller to hold m_mutex and to have checked the status of the settings object.
void QLocalCfg::readAll(QSettings& s)
{
    for (const Setting& setting : Settings())
        readSetting(s, setting);

    // Emptied first, because the loop appends; otherwise a repeated load would double the layouts.
    m_CustomLayouts.clear();
    // Gives 0 when the file has no such array, and the list then stays empty.
    const int layouts = s.beginReadArray(QStringLiteral("CustomLayout"));
    for (int i = 0; i < layouts; ++i) {
        s.setArrayIndex(i);
        m_CustomLayouts.append(qMakePair(s.value(QStringLiteral("LayoutName")).toString(),
            s.value(QStringLiteral("LayoutInfo")).toString()));
    }
    // Leaves the array's group; without it, later keys would be looked up below CustomLayout.
    s.endArray();
}

namespace {

// A static inside a function is built on first use, so setIniSync() works even during the start-up
// of other static objects.
QLocalCfg::IniSync& iniSync()
{
    static QLocalCfg::IniSync s_sync;
    return s_sync;
}

} // namespace

// Replaces the last step of later saves, in which the values are written out. The function gets
// the filled settings object and its status decides the result; an empty function brings back the
// plain sync().
void QLocalCfg::setIniSync(IniSync sync)
{
    iniSync() = std::move(sync);
}

// Writes the table and the layouts, and returns whether the settings library reported no error.
// The lock is held through the file access, so accessors on other threads wait until the save is
// done.
bool QLocalCfg::SaveDataToIniFile()
{
    std::lock_guard lock(m_mutex);
    QSettings s(iniFilePath(), QSettings::IniFormat);
    for (const Setting& setting : Settings())
        writeSetting(s, setting);

    // Entries of a longer earlier list must not linger beside the new count.
    s.remove(QStringLiteral("CustomLayout"));
    // No size is passed, so endArray() derives it from the highest index used: layouts at indexes
    // 0 to 2 give a size of 3.
    s.beginWriteArray(QStringLiteral("CustomLayout"));
    for (int i = 0; i < m_CustomLayouts.size(); ++i) {
        s.setArrayIndex(i);
        s.setValue(QStringLiteral("LayoutName"), m_CustomLayouts.at(i).first);
        s.setValue(QStringLiteral("LayoutInfo"), m_CustomLayouts.at(i).second);
    }
    s.endArray();
    if (iniSync())
        return iniSync()(s) == QSettings::NoError;
    s.sync();
    return s.status() == QSettings::NoError;
}

// Not const, because a value below 2 is corrected in the member too: after SetSDKBufferSize(1)
// this returns 2, and a later save writes 2.
int QLocalCfg::GetSDKBufferSize()
{
    std::lock_guard lock(m_mutex);
    if (m_nSDKBufferSize < 2)
        m_nSDKBufferSize = 2;
    return m_nSDKBufferSize;
}

// Stores the value unchecked; the lower limit is applied by GetSDKBufferSize() and when loading.
void QLocalCfg::SetSDKBufferSize(int value)
{
    std::lock_guard lock(m_mutex);
    m_nSDKBufferSize = value;
}

// Reads both values under one lock, so that a kind is not paired with the name from another
// SetFrameShowFlage() call.
void QLocalCfg::GetFrameShowFlage(int& kind, QString& name) const
{
    std::lock_guard lock(m_mutex);
    kind = m_nFrameShowFlage;
    name = m_strSelfDefineFrameShowFlage;
}

void QLocalCfg::SetFrameShowFlage(int kind, QString name)
{
    std::lock_guard lock(m_mutex);
    m_nFrameShowFlage = kind;
    m_strSelfDefineFrameShowFlage = name;
}

bool QLocalCfg::IsFirstStartClient() const
{
    std::lock_guard lock(m_mutex);
    return m_bFirstStartClient;
}

bool QLocalCfg::IsSupportOtherCameraFeature() const
{
    std::lock_guard lock(m_mutex);
    return m_bSupportOtherCameraFeature;
}

void QLocalCfg::GetCustomLayout(QList<QPair<QString, QString>>& out) const
{
    std::lock_guard lock(m_mutex);
    // Skips the copy when the caller passes the member itself.
    if (&out != &m_CustomLayouts)
        out = m_CustomLayouts;
}

// Replaces the whole list; nothing is merged by name.
void QLocalCfg::SetCustomLayout(const QList<QPair<QString, QString>>& layouts)
{
    std::lock_guard lock(m_mutex);
    if (&layouts != &m_CustomLayouts)
        m_CustomLayouts = layouts;
}

// With duplicate names the first layout wins. An unknown name gives an empty string, the same
// answer as a layout whose info is empty.
QString QLocalCfg::GetCustomInfo(const QString& name) const
{
    std::lock_guard lock(m_mutex);
    for (const auto& layout : m_CustomLayouts) {
        if (layout.first == name)
            return layout.second;
    }
    return QString();
}

int QLocalCfg::GetIgnoreNumber() const
{
    std::lock_guard lock(m_mutex);
    return m_nIgnoreNumber;
}

// The new value applies at once; persist only decides whether saves write it. The latest call
// counts: after (50, true) and then (80, false) with no save between, neither number is written
// and the file keeps its old one.
void QLocalCfg::SetIgnoreNumber(int value, bool persist)
{
    std::lock_guard lock(m_mutex);
    m_nIgnoreNumber = value;
    m_bPersistIgnoreNumber = persist;
}

QStringList QLocalCfg::GetStayTopCameras() const
{
    std::lock_guard lock(m_mutex);
    return m_StayTopCameras;
}

void QLocalCfg::SetCameraIsStayTop(const QString& name, bool stayTop)
{
    std::lock_guard lock(m_mutex);
    if (stayTop) {
        // Keeps a name from being added twice, so that the single removeOne() below undoes the
        // add. Names that differ in case are different cameras here.
        if (!m_StayTopCameras.contains(name, Qt::CaseSensitive))
            m_StayTopCameras.append(name);
    } else {
        m_StayTopCameras.removeOne(name);
    }
}

QPoint QLocalCfg::GetCrossZoomPoint() const
{
    std::lock_guard lock(m_mutex);
    return m_CrossZoomPoint;
}

// Has no row in Settings(), so the point lasts for the life of the store and is not saved.
void QLocalCfg::SetCrossZoomPoint(QPoint point)
{
    std::lock_guard lock(m_mutex);
    m_CrossZoomPoint = point;
}

// Builds the key name table that GenerateShortCutString() reads, which is why loading calls it
// before anything else can fail.
void QLocalCfg::InitShortKeyMap()
{
    std::lock_guard lock(m_mutex);
    m_ShortKeyMap = VeskShortcutKeys::keyNameMap();
}

QString QLocalCfg::GenerateShortCutString(_SHORTCUT_KEY_EVENT_ action, bool* invalid) const
{
    // Held across both steps, so the pair and the name table belong together; GetShortcutPair()
    // locks again inside it.
    std::lock_guard lock(m_mutex);
    int modifier = -1;
    int key = -1;
    GetShortcutPair(action, modifier, key);
    return VeskShortcutKeys::shortcutText(m_ShortKeyMap, modifier, key, invalid);
}

QString QLocalCfg::GetModifierKeyText(int modifier)
{
    return VeskShortcutKeys::modifierText(modifier);
}

void QLocalCfg::RemoveShiftText(int& key, int& modifier)
{
    VeskShortcutKeys::removeShiftText(key, modifier);
}

bool QLocalCfg::GetMatchShortcutKey(int& key, int& modifier, int& twinKey, int& twinModifier)
{
    return VeskShortcutKeys::matchShortcutKey(key, modifier, twinKey, twinModifier);
}

// A repair more than a reset: only actions whose key is 0 get their defaults, and
// SHORTCUT_KEY_BUILDIN gets them whatever was loaded. The modifier is replaced along with the key,
// so a modifier from the file does not end up beside a default key.
void QLocalCfg::ResetShorcut()
{
    std::lock_guard lock(m_mutex);
    for (const VeskShortcutKeys::Action& a : VeskShortcutKeys::actions()) {
        if (a.id == SHORTCUT_KEY_BUILDIN || m_ShortcutKey[a.id] == 0) {
            m_ShortcutModifier[a.id] = a.defaultModifier;
            m_ShortcutKey[a.id] = a.defaultKey;
        }
    }
}

void QLocalCfg::GetShortcutPair(int action, int& modifier, int& key) const
{
    // Checked before the lookups below, since action is used as an index. An unknown action gives
    // -1 for both values.
    if (!VeskShortcutKeys::action(action)) {
        modifier = -1;
        key = -1;
        return;
    }
    std::lock_guard lock(m_mutex);
    modifier = m_ShortcutModifier[action];
    key = m_ShortcutKey[action];
}

// Unlike GetShortcutPair(), this does not check id, so the caller must pass the id of a known
// action. The same holds for the three methods below.
int QLocalCfg::shortcutModifier(int id) const
{
    std::lock_guard lock(m_mutex);
    return m_ShortcutModifier[id];
}

int QLocalCfg::shortcutKey(int id) const
{
    std::lock_guard lock(m_mutex);
    return m_ShortcutKey[id];
}

// Changes only the modifier. A new combination takes this call and setShortcutKey(), and another
// thread may read the pair between the two.
void QLocalCfg::setShortcutModifier(int id, int value)
{
    std::lock_guard lock(m_mutex);
    m_ShortcutModifier[id] = value;
}

// A key of 0 does not last as "no shortcut": it is saved as 0, and the next load puts the action's
// default key and modifier in its place.
void QLocalCfg::setShortcutKey(int id, int value)
{
    std::lock_guard lock(m_mutex);
    m_ShortcutKey[id] = value;
}
