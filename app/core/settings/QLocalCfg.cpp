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

std::atomic<QLocalCfg*> QLocalCfg::ms_pLocalCfg { nullptr };

namespace {

// Values the settings library cannot turn into the member's type read as the
// key's default, as a missing key does.
int readInt(QSettings& s, const QString& key, int fallback)
{
    const QVariant v = s.value(key);
    if (!v.isValid())
        return fallback;
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? n : fallback;
}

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

float readFloat(QSettings& s, const QString& key, float fallback)
{
    const QVariant v = s.value(key);
    if (!v.isValid())
        return fallback;
    bool ok = false;
    const float f = v.toString().trimmed().toFloat(&ok);
    return ok ? f : fallback;
}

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

QLocalCfg::QLocalCfg()
{
    // The grid colour follows the skin, which start-up loads before the store.
    m_strRenderGridColor
        = Custom::getDataBaseColor(QStringLiteral("CommonColor_RenderGrid"), QRect()).color().name();
    for (const VeskShortcutKeys::Action& a : VeskShortcutKeys::actions()) {
        m_ShortcutModifier[a.id] = a.defaultModifier;
        m_ShortcutKey[a.id] = a.defaultKey;
    }
}

QLocalCfg::~QLocalCfg()
{
    if (m_bLoadSucceeded)
        SaveDataToIniFile();
}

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
    ms_pLocalCfg = cfg;
    if (!cfg->LoadDataFromIniFile()) {
        // The destructor leaves the file alone after a failed load.
        ms_pLocalCfg = nullptr;
        delete cfg;
        return nullptr;
    }
    return cfg;
}

void QLocalCfg::ReleaseInstance()
{
    QLocalCfg* cfg = ms_pLocalCfg.exchange(nullptr);
    delete cfg;
}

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

bool QLocalCfg::keepAsideUnreadableFile(const QString& path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmsszzz"));
    QString aside = path + QStringLiteral(".unreadable-") + stamp;
    for (int n = 1; QFileInfo::exists(aside); ++n)
        aside = path + QStringLiteral(".unreadable-") + stamp + QStringLiteral("-%1").arg(n);
    if (!QFile::rename(path, aside)) {
        qCritical() << "LocalConfig.ini cannot be parsed and cannot be kept aside:" << path;
        return false;
    }
    qWarning() << "LocalConfig.ini cannot be parsed; kept aside as" << aside << "and the defaults are used";
    return true;
}

bool QLocalCfg::LoadDataFromIniFile()
{
    QMutexLocker lock(&m_mutex);
    m_bLoadSucceeded = false;
    try {
        InitShortKeyMap();
        const QString path = iniFilePath();
        const QFileInfo info(path);
        if (info.exists()) {
            if (!info.isFile())
                return false;
            QFile probe(path);
            if (!probe.open(QIODevice::ReadOnly))
                return false;
            probe.close();

            QSettings settings(path, QSettings::IniFormat);
            settings.value(QStringLiteral("General/UserLevel")); // parses the file
            if (settings.status() == QSettings::FormatError) {
                // Start over from the defaults, but keep the user's file.
                if (!keepAsideUnreadableFile(path))
                    return false;
                useDefaultOutputFolder();
                m_bLoadSucceeded = true;
                return true;
            }
            if (settings.status() != QSettings::NoError)
                return false;
            readAll(settings);
            ResetShorcut();
        } else {
            useDefaultOutputFolder();
        }
    } catch (const std::exception& e) {
        qCritical() << "Loading LocalConfig.ini failed:" << e.what();
        return false;
    } catch (...) {
        qCritical() << "Loading LocalConfig.ini failed";
        return false;
    }
    m_bLoadSucceeded = true;
    return true;
}

void QLocalCfg::useDefaultOutputFolder()
{
    const QString folder = VeskInterface::userDataPath() + QStringLiteral("/Data");
    QDir().mkpath(folder);
    if (m_strDataOutputFolder.isEmpty())
        m_strDataOutputFolder = folder;
}

void QLocalCfg::readAll(QSettings& s)
{
    m_strFeatureLangue = readString(s, QStringLiteral("Feature/Langue"), QStringLiteral("ENG"));
    if (m_strFeatureLangue.isEmpty())
        m_strFeatureLangue = QStringLiteral("ENG");
    m_strRemoteCamIP = readString(s, QStringLiteral("AddCamera/IP"), QStringLiteral("0.0.0.0"));
    m_nUserLevel = readInt(s, QStringLiteral("General/UserLevel"), 1);
    m_bAutoScanNewDev = readBool(s, QStringLiteral("General/AutoScanNewDev"), true);
    m_nEncodingType = readInt(s, QStringLiteral("General/EncodingType"), 1);
    m_nBayerInterpolationType = readInt(s, QStringLiteral("General/BayerInterPolationType"), 3);
    m_nEnumAckMode = readInt(s, QStringLiteral("General/EunmAckMode"), 1);
    m_DockState = s.value(QStringLiteral("General/DockState")).toByteArray();
    m_bSupportOtherCameraFeature = readInt(s, QStringLiteral("General/SupportOtherCameraFeature"), 1) > 0;

    m_nSaveMode = readInt(s, QStringLiteral("Recording/SaveMode"), 0);
    m_strDataOutputFolder = readString(s, QStringLiteral("Recording/OutputFolder"), QString());
    m_bAutoRecordSave = readBool(s, QStringLiteral("Recording/AutoSave"), false);
    m_nRecdingVideoFormat = readInt(s, QStringLiteral("Recording/RecdingVedioFormat"), 0);
    m_nVideoQualityType = readInt(s, QStringLiteral("Recording/VideoQualityType"), 0);
    m_nVideoQuality = readInt(s, QStringLiteral("Recording/VideoQuality"), 40);
    m_bFixedPlaybackSpeed = readBool(s, QStringLiteral("Recording/EnableSetFixedPlaybackSpeed"), false);
    m_fFixedPlaybackSpeed = readFloat(s, QStringLiteral("Recording/FixedPlaybackSpeed"), 25.0f);
    m_strVideoSavePreName
        = readString(s, QStringLiteral("Recording/RecSavePreFileName"), QStringLiteral("Video_"));
    m_nVideoSaveNameIndexType = readInt(s, QStringLiteral("Recording/RecSaveFileNameIndex"), 0);
    m_nImgSaveFormat = readInt(s, QStringLiteral("Recording/ImgFormat"), 0);
    m_nImgQualityType = readInt(s, QStringLiteral("Recording/ImgQualityType"), 0);
    m_nImgQuality = readInt(s, QStringLiteral("Recording/ImgQuality"), 40);
    m_nImgSaveMode = readInt(s, QStringLiteral("Recording/ImgSaveMode"), 0);
    m_nImgSaveSpanFrames = readInt(s, QStringLiteral("Recording/ImgSaveSpanFrames"), 1);
    m_bImgSaveFixedFrames = readBool(s, QStringLiteral("Recording/ImgSaveFixedFrames"), false);
    m_nImgSaveFixedFramesNum = readInt(s, QStringLiteral("Recording/ImgSaveFixedFramesNum"), 1000);
    m_nImgSaveSpanTime = readInt(s, QStringLiteral("Recording/ImgSaveSpanTime"), 1);
    m_nImgSaveSpanTimeUnit = readInt(s, QStringLiteral("Recording/ImgSaveSpanTimeUnit"), 1);
    m_bImgSaveFixedTime = readBool(s, QStringLiteral("Recording/ImgSaveFixedTime"), false);
    m_nImgSaveFixedTimeNum = readInt(s, QStringLiteral("Recording/ImgSaveFixedTimeNum"), 5);
    m_nImgSaveFixedTimeUnit = readInt(s, QStringLiteral("Recording/ImgSaveFixedTimeUnit"), 2);
    m_strImgSavePreFileName
        = readString(s, QStringLiteral("Recording/ImgSavePreFileName"), QStringLiteral("Image_"));
    m_nImgSaveFileNameIndexType = readInt(s, QStringLiteral("Recording/ImgSaveFileNameIndex"), 0);

    m_bAutoCheckNetwork = readBool(s, QStringLiteral("NetWorkCfg/AutoCheckNetwork"), true);
    m_bAutoCheckThrowFrame = readBool(s, QStringLiteral("NetWorkCfg/AutoLostPacketConfig"), true);
    m_nSDKBufferSize = qMax(2, readInt(s, QStringLiteral("Buffers/SDKBufferSize"), 5));
    m_nImgSaveBufferSize = readInt(s, QStringLiteral("Buffers/ImgSaveBufferSize"), 3);

    m_nStatusShowFlage = readInt(s, QStringLiteral("View/StatusShowFlage"), 638);
    m_nMultiStatusShowFlage = readInt(s, QStringLiteral("View/MultiStatusShowFlage"), 511);
    m_nFrameShowFlage = readInt(s, QStringLiteral("View/FrameShowFlage"), 0);
    m_nMultiEmbeddedShowFlage = readInt(s, QStringLiteral("View/MultiEmbeddedShowFlage"), 511);
    m_strSelfDefineFrameShowFlage = readString(s, QStringLiteral("View/SelfDefineFrameShowFlage"), QString());
    m_nLocalFileStatusShowFlage = readInt(s, QStringLiteral("View/LocalFileStatusShowFlage"), 32776);

    m_bFirstStartClient = readBool(s, QStringLiteral("Common/FirstStartClient"), true);
    m_nRenderEngine = readInt(s, QStringLiteral("Common/RenderEngine"), 1);
    m_nDisplayRate = readInt(s, QStringLiteral("Common/DisplayRate"), 30);
    m_nZQMode = readInt(s, QStringLiteral("Common/ZQMode"), 0);
    m_bZQVMode = readBool(s, QStringLiteral("Common/ZQVMode"), false);

    m_bResendChecked = readBool(s, QStringLiteral("ResendPackage/IsChecked"), false);
    m_nResendPercent = readInt(s, QStringLiteral("ResendPackage/Percent"), 0);
    m_nResendTime = readInt(s, QStringLiteral("ResendPackage/Time"), 0);

    for (const VeskShortcutKeys::Action& a : VeskShortcutKeys::actions()) {
        const QString name = QString::fromLatin1(a.iniName);
        m_ShortcutModifier[a.id] = readInt(s, QStringLiteral("ModifierKey/") + name, 0);
        m_ShortcutKey[a.id] = readInt(s, QStringLiteral("ShortcutKey/") + name, 0);
    }

    m_bPreferentialAnswer = readBool(s, QStringLiteral("Common/PreferentialAnswer"), false);

    if (!readString(s, QStringLiteral("RenderGridEditor/Gap"), QString()).isEmpty())
        m_nRenderGridGap = readInt(s, QStringLiteral("RenderGridEditor/Gap"), m_nRenderGridGap);
    m_bCustomGridGap = readBool(s, QStringLiteral("RenderGridEditor/IsCustom"), false);
    const QString color = readString(s, QStringLiteral("RenderGridEditor/Color"), QString());
    if (!color.isEmpty())
        m_strRenderGridColor = color;

    m_CustomLayouts.clear();
    const int layouts = s.beginReadArray(QStringLiteral("CustomLayout"));
    for (int i = 0; i < layouts; ++i) {
        s.setArrayIndex(i);
        m_CustomLayouts.append(qMakePair(s.value(QStringLiteral("LayoutName")).toString(),
            s.value(QStringLiteral("LayoutInfo")).toString()));
    }
    s.endArray();

    m_nIgnoreNumber = readInt(s, QStringLiteral("InsideParameter/IgnoreNum"), 100);
    m_StayTopCameras = readString(s, QStringLiteral("StayTop/Cameras"), QString())
                           .split(QLatin1Char(';'), Qt::SkipEmptyParts, Qt::CaseSensitive);
    m_bAWBIgnoreNotice = readBool(s, QStringLiteral("AWB/IgnoreNotice"), false);

    m_strTestTempNormalColor
        = readString(s, QStringLiteral("TestTemperature/NormalColor"), QStringLiteral("#00FF00"));
    m_strTestTempFontColor
        = readString(s, QStringLiteral("TestTemperature/FontColor"), QStringLiteral("#00FF00"));
    m_strTestTempAlarmColor1
        = readString(s, QStringLiteral("TestTemperature/AlarmColor1"), QStringLiteral("#FF0000"));
    m_strTestTempAlarmColor2
        = readString(s, QStringLiteral("TestTemperature/AlarmColor2"), QStringLiteral("#FFFF00"));
    m_bTestTempOutputLog = readBool(s, QStringLiteral("TestTemperature/OutputLog"), false);
}

void QLocalCfg::SaveDataToIniFile()
{
    QMutexLocker lock(&m_mutex);
    QSettings s(iniFilePath(), QSettings::IniFormat);

    s.setValue(QStringLiteral("Feature/Langue"), m_strFeatureLangue);
    s.setValue(QStringLiteral("AddCamera/IP"), m_strRemoteCamIP);
    s.setValue(QStringLiteral("General/UserLevel"), m_nUserLevel);
    s.setValue(QStringLiteral("General/AutoScanNewDev"), m_bAutoScanNewDev);
    s.setValue(QStringLiteral("General/EncodingType"), m_nEncodingType);
    s.setValue(QStringLiteral("General/BayerInterPolationType"), m_nBayerInterpolationType);
    s.setValue(QStringLiteral("General/EunmAckMode"), m_nEnumAckMode);
    s.setValue(QStringLiteral("General/DockState"), m_DockState);
    s.setValue(QStringLiteral("Recording/SaveMode"), m_nSaveMode);
    s.setValue(QStringLiteral("Recording/OutputFolder"), m_strDataOutputFolder);
    s.setValue(QStringLiteral("Recording/AutoSave"), m_bAutoRecordSave);
    s.setValue(QStringLiteral("Recording/RecdingVedioFormat"), m_nRecdingVideoFormat);
    s.setValue(QStringLiteral("Recording/VideoQualityType"), m_nVideoQualityType);
    s.setValue(QStringLiteral("Recording/VideoQuality"), m_nVideoQuality);
    s.setValue(QStringLiteral("Recording/EnableSetFixedPlaybackSpeed"), m_bFixedPlaybackSpeed);
    s.setValue(QStringLiteral("Recording/FixedPlaybackSpeed"), m_fFixedPlaybackSpeed);
    s.setValue(QStringLiteral("Recording/RecSavePreFileName"), m_strVideoSavePreName);
    s.setValue(QStringLiteral("Recording/RecSaveFileNameIndex"), m_nVideoSaveNameIndexType);
    s.setValue(QStringLiteral("Recording/ImgFormat"), m_nImgSaveFormat);
    s.setValue(QStringLiteral("Recording/ImgQualityType"), m_nImgQualityType);
    s.setValue(QStringLiteral("Recording/ImgQuality"), m_nImgQuality);
    s.setValue(QStringLiteral("Recording/ImgSaveMode"), m_nImgSaveMode);
    s.setValue(QStringLiteral("Recording/ImgSaveSpanFrames"), m_nImgSaveSpanFrames);
    s.setValue(QStringLiteral("Recording/ImgSaveFixedFrames"), m_bImgSaveFixedFrames);
    s.setValue(QStringLiteral("Recording/ImgSaveFixedFramesNum"), m_nImgSaveFixedFramesNum);
    s.setValue(QStringLiteral("Recording/ImgSaveSpanTime"), m_nImgSaveSpanTime);
    s.setValue(QStringLiteral("Recording/ImgSaveSpanTimeUnit"), m_nImgSaveSpanTimeUnit);
    s.setValue(QStringLiteral("Recording/ImgSaveFixedTime"), m_bImgSaveFixedTime);
    s.setValue(QStringLiteral("Recording/ImgSaveFixedTimeNum"), m_nImgSaveFixedTimeNum);
    s.setValue(QStringLiteral("Recording/ImgSaveFixedTimeUnit"), m_nImgSaveFixedTimeUnit);
    s.setValue(QStringLiteral("Recording/ImgSavePreFileName"), m_strImgSavePreFileName);
    s.setValue(QStringLiteral("Recording/ImgSaveFileNameIndex"), m_nImgSaveFileNameIndexType);
    s.setValue(QStringLiteral("NetWorkCfg/AutoCheckNetwork"), m_bAutoCheckNetwork);
    s.setValue(QStringLiteral("NetWorkCfg/AutoLostPacketConfig"), m_bAutoCheckThrowFrame);
    s.setValue(QStringLiteral("Buffers/SDKBufferSize"), m_nSDKBufferSize);
    s.setValue(QStringLiteral("Buffers/ImgSaveBufferSize"), m_nImgSaveBufferSize);
    s.setValue(QStringLiteral("View/StatusShowFlage"), m_nStatusShowFlage);
    s.setValue(QStringLiteral("View/MultiStatusShowFlage"), m_nMultiStatusShowFlage);
    s.setValue(QStringLiteral("View/FrameShowFlage"), m_nFrameShowFlage);
    s.setValue(QStringLiteral("View/MultiEmbeddedShowFlage"), m_nMultiEmbeddedShowFlage);
    s.setValue(QStringLiteral("View/SelfDefineFrameShowFlage"), m_strSelfDefineFrameShowFlage);
    s.setValue(QStringLiteral("View/LocalFileStatusShowFlage"), m_nLocalFileStatusShowFlage);
    s.setValue(QStringLiteral("Common/FirstStartClient"), false);
    s.setValue(QStringLiteral("Common/RenderEngine"), m_nRenderEngine);
    s.setValue(QStringLiteral("Common/DisplayRate"), m_nDisplayRate);
    s.setValue(QStringLiteral("Common/ZQMode"), m_nZQMode);
    s.setValue(QStringLiteral("Common/ZQVMode"), m_bZQVMode);
    s.setValue(QStringLiteral("ResendPackage/IsChecked"), m_bResendChecked);
    s.setValue(QStringLiteral("ResendPackage/Percent"), m_nResendPercent);
    s.setValue(QStringLiteral("ResendPackage/Time"), m_nResendTime);
    for (const VeskShortcutKeys::Action& a : VeskShortcutKeys::actions()) {
        const QString name = QString::fromLatin1(a.iniName);
        s.setValue(QStringLiteral("ModifierKey/") + name, m_ShortcutModifier[a.id]);
        s.setValue(QStringLiteral("ShortcutKey/") + name, m_ShortcutKey[a.id]);
    }
    s.setValue(QStringLiteral("Common/PreferentialAnswer"), m_bPreferentialAnswer);
    s.setValue(QStringLiteral("RenderGridEditor/Gap"), m_nRenderGridGap);
    s.setValue(QStringLiteral("RenderGridEditor/IsCustom"), m_bCustomGridGap);
    s.setValue(QStringLiteral("RenderGridEditor/Color"), m_strRenderGridColor);

    // Entries of a longer earlier list must not linger beside the new count.
    s.remove(QStringLiteral("CustomLayout"));
    s.beginWriteArray(QStringLiteral("CustomLayout"));
    for (int i = 0; i < m_CustomLayouts.size(); ++i) {
        s.setArrayIndex(i);
        s.setValue(QStringLiteral("LayoutName"), m_CustomLayouts.at(i).first);
        s.setValue(QStringLiteral("LayoutInfo"), m_CustomLayouts.at(i).second);
    }
    s.endArray();

    if (m_bPersistIgnoreNumber)
        s.setValue(QStringLiteral("InsideParameter/IgnoreNum"), m_nIgnoreNumber);
    QString pinned;
    for (const QString& name : qAsConst(m_StayTopCameras))
        pinned += name + QLatin1Char(';');
    s.setValue(QStringLiteral("StayTop/Cameras"), pinned);
    s.setValue(QStringLiteral("AWB/IgnoreNotice"), m_bAWBIgnoreNotice);
    s.setValue(QStringLiteral("TestTemperature/NormalColor"), m_strTestTempNormalColor);
    s.setValue(QStringLiteral("TestTemperature/FontColor"), m_strTestTempFontColor);
    s.setValue(QStringLiteral("TestTemperature/AlarmColor1"), m_strTestTempAlarmColor1);
    s.setValue(QStringLiteral("TestTemperature/AlarmColor2"), m_strTestTempAlarmColor2);
    s.setValue(QStringLiteral("TestTemperature/OutputLog"), m_bTestTempOutputLog);
    s.sync();
}

int QLocalCfg::GetSDKBufferSize()
{
    QMutexLocker lock(&m_mutex);
    if (m_nSDKBufferSize < 2)
        m_nSDKBufferSize = 2;
    return m_nSDKBufferSize;
}

void QLocalCfg::SetSDKBufferSize(int value)
{
    QMutexLocker lock(&m_mutex);
    m_nSDKBufferSize = value;
}

void QLocalCfg::GetFrameShowFlage(int& kind, QString& name) const
{
    QMutexLocker lock(&m_mutex);
    kind = m_nFrameShowFlage;
    name = m_strSelfDefineFrameShowFlage;
}

void QLocalCfg::SetFrameShowFlage(int kind, QString name)
{
    QMutexLocker lock(&m_mutex);
    m_nFrameShowFlage = kind;
    m_strSelfDefineFrameShowFlage = name;
}

bool QLocalCfg::IsFirstStartClient() const
{
    QMutexLocker lock(&m_mutex);
    return m_bFirstStartClient;
}

bool QLocalCfg::IsSupportOtherCameraFeature() const
{
    QMutexLocker lock(&m_mutex);
    return m_bSupportOtherCameraFeature;
}

void QLocalCfg::GetCustomLayout(QList<QPair<QString, QString>>& out) const
{
    QMutexLocker lock(&m_mutex);
    if (&out != &m_CustomLayouts)
        out = m_CustomLayouts;
}

void QLocalCfg::SetCustomLayout(const QList<QPair<QString, QString>>& layouts)
{
    QMutexLocker lock(&m_mutex);
    if (&layouts != &m_CustomLayouts)
        m_CustomLayouts = layouts;
}

QString QLocalCfg::GetCustomInfo(const QString& name) const
{
    QMutexLocker lock(&m_mutex);
    for (const auto& layout : m_CustomLayouts) {
        if (layout.first == name)
            return layout.second;
    }
    return QString();
}

int QLocalCfg::GetIgnoreNumber() const
{
    QMutexLocker lock(&m_mutex);
    return m_nIgnoreNumber;
}

void QLocalCfg::SetIgnoreNumber(int value, bool persist)
{
    QMutexLocker lock(&m_mutex);
    m_nIgnoreNumber = value;
    m_bPersistIgnoreNumber = persist;
}

QStringList QLocalCfg::GetStayTopCameras() const
{
    QMutexLocker lock(&m_mutex);
    return m_StayTopCameras;
}

void QLocalCfg::SetCameraIsStayTop(const QString& name, bool stayTop)
{
    QMutexLocker lock(&m_mutex);
    if (stayTop) {
        if (!m_StayTopCameras.contains(name, Qt::CaseSensitive))
            m_StayTopCameras.append(name);
    } else {
        m_StayTopCameras.removeOne(name);
    }
}

QPoint QLocalCfg::GetCrossZoomPoint() const
{
    QMutexLocker lock(&m_mutex);
    return m_CrossZoomPoint;
}

void QLocalCfg::SetCrossZoomPoint(QPoint point)
{
    QMutexLocker lock(&m_mutex);
    m_CrossZoomPoint = point;
}

void QLocalCfg::InitShortKeyMap()
{
    QMutexLocker lock(&m_mutex);
    m_ShortKeyMap = VeskShortcutKeys::keyNameMap();
}

QString QLocalCfg::GenerateShortCutString(_SHORTCUT_KEY_EVENT_ action, bool* invalid) const
{
    QMutexLocker lock(&m_mutex);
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

void QLocalCfg::ResetShorcut()
{
    QMutexLocker lock(&m_mutex);
    for (const VeskShortcutKeys::Action& a : VeskShortcutKeys::actions()) {
        if (a.id == SHORTCUT_KEY_BUILDIN || m_ShortcutKey[a.id] == 0) {
            m_ShortcutModifier[a.id] = a.defaultModifier;
            m_ShortcutKey[a.id] = a.defaultKey;
        }
    }
}

void QLocalCfg::GetShortcutPair(int action, int& modifier, int& key) const
{
    if (!VeskShortcutKeys::action(action)) {
        modifier = -1;
        key = -1;
        return;
    }
    QMutexLocker lock(&m_mutex);
    modifier = m_ShortcutModifier[action];
    key = m_ShortcutKey[action];
}

int QLocalCfg::shortcutModifier(int id) const
{
    QMutexLocker lock(&m_mutex);
    return m_ShortcutModifier[id];
}

int QLocalCfg::shortcutKey(int id) const
{
    QMutexLocker lock(&m_mutex);
    return m_ShortcutKey[id];
}

void QLocalCfg::setShortcutModifier(int id, int value)
{
    QMutexLocker lock(&m_mutex);
    m_ShortcutModifier[id] = value;
}

void QLocalCfg::setShortcutKey(int id, int value)
{
    QMutexLocker lock(&m_mutex);
    m_ShortcutKey[id] = value;
}
