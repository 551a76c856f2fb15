#pragma once

#include "VeskCommonTypes.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QPoint>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>

#include <atomic>

class QSettings;

// A plain member with its getter and setter. Every access takes the store's
// lock: camera workers read settings while the GUI thread may change them.
#define QLOCALCFG_VALUE(Type, Getter, Setter, member)                                                        \
public:                                                                                                      \
    Type Getter() const                                                                                      \
    {                                                                                                        \
        QMutexLocker lock(&m_mutex);                                                                         \
        return member;                                                                                       \
    }                                                                                                        \
    void Setter(const Type& value)                                                                           \
    {                                                                                                        \
        QMutexLocker lock(&m_mutex);                                                                         \
        member = value;                                                                                      \
    }                                                                                                        \
                                                                                                             \
private:                                                                                                     \
    Type member

// The accessors of one shortcut action, e.g. GetImgSaveModifierKey.
#define QLOCALCFG_SHORTCUT(Name, id)                                                                         \
public:                                                                                                      \
    int Get##Name##ModifierKey() const                                                                       \
    {                                                                                                        \
        return shortcutModifier(id);                                                                         \
    }                                                                                                        \
    void Set##Name##ModifierKey(int value)                                                                   \
    {                                                                                                        \
        setShortcutModifier(id, value);                                                                      \
    }                                                                                                        \
    int Get##Name##ShortcutKey() const                                                                       \
    {                                                                                                        \
        return shortcutKey(id);                                                                              \
    }                                                                                                        \
    void Set##Name##ShortcutKey(int value)                                                                   \
    {                                                                                                        \
        setShortcutKey(id, value);                                                                           \
    }

// The program's local settings, loaded once from LocalConfig.ini in the
// program-data folder and written back when the options dialog is confirmed
// and when the store is released at exit.
class QLocalCfg : public QObject {
public:
    static QLocalCfg* Instance();
    static void ReleaseInstance();
    // Writes the store to LocalConfig.ini now, when there is one; never
    // creates it.
    static void SaveInstance();

    bool LoadDataFromIniFile();
    void SaveDataToIniFile();

    // Path of the settings file.
    static QString iniFilePath();

    // Language of the GenICam feature names, "ENG" or "CH".
    QString m_strFeatureLangue = QStringLiteral("ENG");
    // The white-balance tool's notice is not shown again once set.
    bool m_bAWBIgnoreNotice = false;

    QLOCALCFG_VALUE(QString, GetRemoteCamIP, SetRemoteCamIP, m_strRemoteCamIP) = QStringLiteral("0.0.0.0");
    QLOCALCFG_VALUE(int, GetUserLevel, SetUserLevel, m_nUserLevel) = 1;
    QLOCALCFG_VALUE(bool, GetAutoScanNewDev, SetAutoScanNewDev, m_bAutoScanNewDev) = true;
    QLOCALCFG_VALUE(int, GetEncodingType, SetEncodingType, m_nEncodingType) = 1;
    QLOCALCFG_VALUE(int, GetBayerInterpolationType, SetBayerInterpolationType, m_nBayerInterpolationType) = 3;
    QLOCALCFG_VALUE(int, GetEnumAckMode, SetEnumAckMode, m_nEnumAckMode) = 1;
    QLOCALCFG_VALUE(QByteArray, GetDockState, SetDockState, m_DockState);
    QLOCALCFG_VALUE(int, GetSaveMode, SetSaveMode, m_nSaveMode) = 0;
    QLOCALCFG_VALUE(QString, GetDataOutputFolder, SetDataOutputFolder, m_strDataOutputFolder);
    QLOCALCFG_VALUE(bool, GetAutoRecordSave, SetRecordAutoSave, m_bAutoRecordSave) = true;
    QLOCALCFG_VALUE(int, GetRecdingVideoFormat, SetRecdingVideoFormat, m_nRecdingVideoFormat) = 0;
    QLOCALCFG_VALUE(int, GetVideoQualityType, SetVideoQualityType, m_nVideoQualityType) = 0;
    QLOCALCFG_VALUE(int, GetVideoQuality, SetVideoQuality, m_nVideoQuality) = 40;
    QLOCALCFG_VALUE(bool, GetIsEnableFixedPlaybackSpeed, SetEnableFixedPlaybackSpeeed, m_bFixedPlaybackSpeed)
        = false;
    QLOCALCFG_VALUE(float, GetFixedPlaybackSpeed, SetFixedPlaybackSpeed, m_fFixedPlaybackSpeed) = 25.0f;
    QLOCALCFG_VALUE(QString, GetVideoSavePreName, SetVideoSavePreName, m_strVideoSavePreName)
        = QStringLiteral("Video_");
    QLOCALCFG_VALUE(int, GetVideoSaveNameIndexType, SetVideoSaveNameIndexType, m_nVideoSaveNameIndexType) = 0;
    QLOCALCFG_VALUE(int, GetImgSaveFormat, SetImgSaveFormat, m_nImgSaveFormat) = 0;
    QLOCALCFG_VALUE(int, GetImgQualityType, SetImgQualityType, m_nImgQualityType) = 0;
    QLOCALCFG_VALUE(int, GetImgQuality, SetImgQuality, m_nImgQuality) = 40;
    QLOCALCFG_VALUE(int, GetImgSaveMode, SetImgSaveMode, m_nImgSaveMode) = 0;
    QLOCALCFG_VALUE(int, GetImgSaveSpanFrames, SetImgSaveSpanFrames, m_nImgSaveSpanFrames) = 1;
    QLOCALCFG_VALUE(bool, GetCheckImgSaveFixedFrames, SetCheckImgSaveFixedFrames, m_bImgSaveFixedFrames)
        = false;
    QLOCALCFG_VALUE(int, GetImgSaveFixedFramesNum, SetImgSaveFixedFramesNum, m_nImgSaveFixedFramesNum) = 1000;
    QLOCALCFG_VALUE(int, GetImgSaveSpanTime, SetImgSaveSpanTime, m_nImgSaveSpanTime) = 1;
    QLOCALCFG_VALUE(int, GetImgSaveSpanTimeUnit, SetImgSaveSpanTimeUnit, m_nImgSaveSpanTimeUnit) = 1;
    QLOCALCFG_VALUE(bool, GetCheckImgSaveFixedTimes, SetCheckImgSaveFixedTimes, m_bImgSaveFixedTime) = false;
    QLOCALCFG_VALUE(int, GetImgSaveFixedTimeNum, SetImgSaveFixedTimeNum, m_nImgSaveFixedTimeNum) = 5;
    QLOCALCFG_VALUE(int, GetImgSaveFixedTimeUnit, SetImgSaveFixedTimeUnit, m_nImgSaveFixedTimeUnit) = 2;
    QLOCALCFG_VALUE(QString, GetImgSavePreFileName, SetImgSavePreFileName, m_strImgSavePreFileName)
        = QStringLiteral("Image_");
    QLOCALCFG_VALUE(
        int, GetImgSaveFileNameIndexType, SetImgSaveFileNameIndexType, m_nImgSaveFileNameIndexType)
        = 0;
    QLOCALCFG_VALUE(bool, GetAutoCheckNetwork, SetAutoCheckNetwork, m_bAutoCheckNetwork) = true;
    QLOCALCFG_VALUE(bool, GetAutoCheckThrowFrame, SetAutoCheckThrowFrame, m_bAutoCheckThrowFrame) = true;
    QLOCALCFG_VALUE(int, GetImgSaveBufferSize, SetImgSaveBufferSize, m_nImgSaveBufferSize) = 3;
    QLOCALCFG_VALUE(int, GetStatusShowFlage, SetStatusShowFlage, m_nStatusShowFlage) = 638;
    QLOCALCFG_VALUE(int, GetMultiStatusShowFlage, SetMultiStatusShowFlage, m_nMultiStatusShowFlage) = 511;
    QLOCALCFG_VALUE(int, GetMultiEmbeddedShowFlage, SetMultiEmbeddedShowFlage, m_nMultiEmbeddedShowFlage)
        = 511;
    QLOCALCFG_VALUE(
        int, GetLocalFileStatusShowFlage, SetLocalFileStatusShowFlage, m_nLocalFileStatusShowFlage)
        = 32776;
    QLOCALCFG_VALUE(int, GetRenderEngine, SetRenderEngine, m_nRenderEngine) = 1;
    QLOCALCFG_VALUE(int, GetDisplayRate, SetDisplayRate, m_nDisplayRate) = 30;
    QLOCALCFG_VALUE(int, GetZQFilterMode, SetZQMode, m_nZQMode) = 0;
    QLOCALCFG_VALUE(bool, GetZQVMode, SetZQVMode, m_bZQVMode) = false;
    QLOCALCFG_VALUE(bool, IsResendChecked, setIsResendChecked, m_bResendChecked) = true;
    QLOCALCFG_VALUE(int, GetResendPercent, SetResendPercent, m_nResendPercent) = 100;
    QLOCALCFG_VALUE(int, GetResendTime, SetResendTime, m_nResendTime) = 50;
    QLOCALCFG_VALUE(bool, GetPreferentialAnswer, SetPreferentialAnswer, m_bPreferentialAnswer) = false;
    QLOCALCFG_VALUE(int, RenderGridGap, SetRenderGridGap, m_nRenderGridGap) = 30;
    QLOCALCFG_VALUE(bool, IsCustomGridGap, SetIsCustomGridGap, m_bCustomGridGap) = false;
    QLOCALCFG_VALUE(QString, RenderGridColor, SetRenderGridColor, m_strRenderGridColor);
    QLOCALCFG_VALUE(QString, GetTestTempNormalColor, SetTestTempNormalColor, m_strTestTempNormalColor)
        = QStringLiteral("#00FF00");
    QLOCALCFG_VALUE(QString, GetTestTempFontColor, SetTestTempFontColor, m_strTestTempFontColor)
        = QStringLiteral("#00FF00");
    QLOCALCFG_VALUE(QString, GetTestTempAlarmColor1, SetTestTempAlarmColor1, m_strTestTempAlarmColor1)
        = QStringLiteral("#FF0000");
    QLOCALCFG_VALUE(QString, GetTestTempAlarmColor2, SetTestTempAlarmColor2, m_strTestTempAlarmColor2)
        = QStringLiteral("#FFFF00");
    QLOCALCFG_VALUE(bool, GetTestTempOutputLog, SetTestTempOutputLog, m_bTestTempOutputLog) = false;

    QLOCALCFG_SHORTCUT(Connect, SHORTCUT_KEY_CONNECT)
    QLOCALCFG_SHORTCUT(Grabbing, SHORTCUT_KEY_GRABBING)
    QLOCALCFG_SHORTCUT(Render, SHORTCUT_KEY_RENDER)
    QLOCALCFG_SHORTCUT(FullScreen, SHORTCUT_KEY_FULLSCREEN)
    QLOCALCFG_SHORTCUT(ImgSave, SHORTCUT_KEY_IMGSAVE)
    QLOCALCFG_SHORTCUT(Record, SHORTCUT_KEY_RECORD)
    QLOCALCFG_SHORTCUT(ZoomIn, SHORTCUT_KEY_ZOOMIN)
    QLOCALCFG_SHORTCUT(ZoomOut, SHORTCUT_KEY_ZOOMOUT)
    QLOCALCFG_SHORTCUT(FitToWindow, SHORTCUT_KEY_FITTOWINDOW)
    QLOCALCFG_SHORTCUT(ActualSize, SHORTCUT_KEY_ACTUALSIZE)
    QLOCALCFG_SHORTCUT(BuildIn, SHORTCUT_KEY_BUILDIN)

public:
    // Stream buffers of the camera SDK; a value below 2 is raised to 2 and kept.
    int GetSDKBufferSize();
    void SetSDKBufferSize(int value);

    // Multi-view layout kind and, for a custom layout, its name.
    void GetFrameShowFlage(int& kind, QString& name) const;
    void SetFrameShowFlage(int kind, QString name);

    bool IsFirstStartClient() const;
    bool IsSupportOtherCameraFeature() const;

    void GetCustomLayout(QList<QPair<QString, QString>>& out) const;
    void SetCustomLayout(const QList<QPair<QString, QString>>& layouts);
    QString GetCustomInfo(const QString& name) const;

    // Lost-packet count below which capture statistics ignore losses; it is
    // written to the file only while persist is set.
    int GetIgnoreNumber() const;
    void SetIgnoreNumber(int value, bool persist);

    QStringList GetStayTopCameras() const;
    void SetCameraIsStayTop(const QString& name, bool stayTop);

    // Zoom centre of the cross-line helper; never stored.
    QPoint GetCrossZoomPoint() const;
    void SetCrossZoomPoint(QPoint point);

    // Shortcuts.
    void InitShortKeyMap();
    QString GenerateShortCutString(_SHORTCUT_KEY_EVENT_ action, bool* invalid) const;
    static QString GetModifierKeyText(int modifier);
    static void RemoveShiftText(int& key, int& modifier);
    static bool GetMatchShortcutKey(int& key, int& modifier, int& twinKey, int& twinModifier);
    void ResetShorcut();
    // The pair of an action; (-1, -1) for an unknown identifier.
    void GetShortcutPair(int action, int& modifier, int& key) const;

private:
    QLocalCfg();
    ~QLocalCfg() override;
    Q_DISABLE_COPY(QLocalCfg)

    int shortcutModifier(int id) const;
    int shortcutKey(int id) const;
    void setShortcutModifier(int id, int value);
    void setShortcutKey(int id, int value);

    void readAll(QSettings& settings);
    void useDefaultOutputFolder();
    static bool keepAsideUnreadableFile(const QString& path);

    static std::atomic<QLocalCfg*> ms_pLocalCfg;

    mutable QRecursiveMutex m_mutex;
    // Only a store whose file was read (or found missing) may write the file:
    // a failed load must never replace the user's settings with defaults.
    bool m_bLoadSucceeded = false;

    int m_nSDKBufferSize = 5;
    int m_nFrameShowFlage = 0;
    QString m_strSelfDefineFrameShowFlage;
    bool m_bFirstStartClient = true;
    bool m_bSupportOtherCameraFeature = true;
    QList<QPair<QString, QString>> m_CustomLayouts;
    int m_nIgnoreNumber = 100;
    bool m_bPersistIgnoreNumber = false;
    QStringList m_StayTopCameras;
    QPoint m_CrossZoomPoint;
    QMap<int, QString> m_ShortKeyMap;
    static constexpr int kShortcutSlots = 13;
    int m_ShortcutModifier[kShortcutSlots] = {};
    int m_ShortcutKey[kShortcutSlots] = {};
};

#undef QLOCALCFG_VALUE
#undef QLOCALCFG_SHORTCUT
