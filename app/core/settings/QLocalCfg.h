#pragma once

#include <functional>

#include "VeskCommonTypes.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPoint>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <mutex>
#include <variant>
#include <vector>

// A plain member with its getter and setter. Every access takes the store's
// lock: camera workers read settings while the GUI thread may change them.
#define QLOCALCFG_VALUE(Type, Getter, Setter, member)                                                        \
public:                                                                                                      \
    Type Getter() const                                                                                      \
    {                                                                                                        \
        std::lock_guard lock(m_mutex);                                                                       \
        return member;                                                                                       \
    }                                                                                                        \
    void Setter(const Type& value)                                                                           \
    {                                                                                                        \
        std::lock_guard lock(m_mutex);                                                                       \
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
    // Writes every setting to LocalConfig.ini; false when the file could not
    // be written (a read-only folder, a full disk).
    bool SaveDataToIniFile();
    // How the written file is finished: by default QSettings::sync() and its
    // status. Tests make the write fail here (CI runs as root, whom a
    // read-only folder does not stop); an empty one restores the real write.
    using IniSync = std::function<QSettings::Status(QSettings& settings)>;
    static void setIniSync(IniSync sync);

    // Path of the settings file.
    static QString iniFilePath();
    // Where the load moved a settings file it could not parse before it
    // took the defaults (the start-up tells the user); empty when it did not.
    QString setAsideFile() const;

    // Language of the GenICam feature names, "ENG" or "CH".
    QString m_strFeatureLangue;
    // The white-balance tool's notice is not shown again once set.
    bool m_bAWBIgnoreNotice;

    // The stored settings, one entry a key: reading, saving and a new
    // store's values all go by this table (the custom layouts, an array, are
    // read and written beside it).
    struct ShortcutSlot {
        int action;
        bool modifier; // the modifier of the pair, else its key
    };
    using Member = std::variant<int QLocalCfg::*, bool QLocalCfg::*, float QLocalCfg::*, QString QLocalCfg::*,
        QByteArray QLocalCfg::*, QStringList QLocalCfg::*, ShortcutSlot>;
    enum Rule : unsigned {
        NoRule = 0,
        EmptyIsMissing = 1, // an empty text reads as a missing key
        AtLeastTwo = 2, // a smaller number reads as 2
        PositiveIsTrue = 4, // a number, true when above 0
        ReadOnly = 8, // never written
        WrittenFalse = 16, // always written as false
        WrittenWhenPersisted = 32, // written only while the persist flag is set
        SemicolonList = 64, // a list, each entry followed by ";"
    };
    struct Setting {
        QString key;
        Member member;
        QVariant fresh; // a new store's value; invalid: what the constructor gives
        QVariant missing; // read for a missing or unreadable value; invalid: the member is kept
        unsigned rules;
    };
    static const std::vector<Setting>& Settings();

    QLOCALCFG_VALUE(QString, GetRemoteCamIP, SetRemoteCamIP, m_strRemoteCamIP);
    QLOCALCFG_VALUE(int, GetUserLevel, SetUserLevel, m_nUserLevel);
    QLOCALCFG_VALUE(bool, GetAutoScanNewDev, SetAutoScanNewDev, m_bAutoScanNewDev);
    QLOCALCFG_VALUE(int, GetEncodingType, SetEncodingType, m_nEncodingType);
    QLOCALCFG_VALUE(int, GetBayerInterpolationType, SetBayerInterpolationType, m_nBayerInterpolationType);
    QLOCALCFG_VALUE(int, GetEnumAckMode, SetEnumAckMode, m_nEnumAckMode);
    QLOCALCFG_VALUE(QByteArray, GetDockState, SetDockState, m_DockState);
    QLOCALCFG_VALUE(int, GetSaveMode, SetSaveMode, m_nSaveMode);
    QLOCALCFG_VALUE(QString, GetDataOutputFolder, SetDataOutputFolder, m_strDataOutputFolder);
    QLOCALCFG_VALUE(bool, GetAutoRecordSave, SetRecordAutoSave, m_bAutoRecordSave);
    QLOCALCFG_VALUE(int, GetRecdingVideoFormat, SetRecdingVideoFormat, m_nRecdingVideoFormat);
    QLOCALCFG_VALUE(int, GetVideoQualityType, SetVideoQualityType, m_nVideoQualityType);
    QLOCALCFG_VALUE(int, GetVideoQuality, SetVideoQuality, m_nVideoQuality);
    QLOCALCFG_VALUE(bool, GetIsEnableFixedPlaybackSpeed, SetEnableFixedPlaybackSpeeed, m_bFixedPlaybackSpeed);
    QLOCALCFG_VALUE(float, GetFixedPlaybackSpeed, SetFixedPlaybackSpeed, m_fFixedPlaybackSpeed);
    QLOCALCFG_VALUE(QString, GetVideoSavePreName, SetVideoSavePreName, m_strVideoSavePreName);
    QLOCALCFG_VALUE(int, GetVideoSaveNameIndexType, SetVideoSaveNameIndexType, m_nVideoSaveNameIndexType);
    QLOCALCFG_VALUE(int, GetImgSaveFormat, SetImgSaveFormat, m_nImgSaveFormat);
    QLOCALCFG_VALUE(int, GetImgQualityType, SetImgQualityType, m_nImgQualityType);
    QLOCALCFG_VALUE(int, GetImgQuality, SetImgQuality, m_nImgQuality);
    QLOCALCFG_VALUE(int, GetImgSaveMode, SetImgSaveMode, m_nImgSaveMode);
    QLOCALCFG_VALUE(int, GetImgSaveSpanFrames, SetImgSaveSpanFrames, m_nImgSaveSpanFrames);
    QLOCALCFG_VALUE(bool, GetCheckImgSaveFixedFrames, SetCheckImgSaveFixedFrames, m_bImgSaveFixedFrames);
    QLOCALCFG_VALUE(int, GetImgSaveFixedFramesNum, SetImgSaveFixedFramesNum, m_nImgSaveFixedFramesNum);
    QLOCALCFG_VALUE(int, GetImgSaveSpanTime, SetImgSaveSpanTime, m_nImgSaveSpanTime);
    QLOCALCFG_VALUE(int, GetImgSaveSpanTimeUnit, SetImgSaveSpanTimeUnit, m_nImgSaveSpanTimeUnit);
    QLOCALCFG_VALUE(bool, GetCheckImgSaveFixedTimes, SetCheckImgSaveFixedTimes, m_bImgSaveFixedTime);
    QLOCALCFG_VALUE(int, GetImgSaveFixedTimeNum, SetImgSaveFixedTimeNum, m_nImgSaveFixedTimeNum);
    QLOCALCFG_VALUE(int, GetImgSaveFixedTimeUnit, SetImgSaveFixedTimeUnit, m_nImgSaveFixedTimeUnit);
    QLOCALCFG_VALUE(QString, GetImgSavePreFileName, SetImgSavePreFileName, m_strImgSavePreFileName);
    QLOCALCFG_VALUE(
        int, GetImgSaveFileNameIndexType, SetImgSaveFileNameIndexType, m_nImgSaveFileNameIndexType);
    QLOCALCFG_VALUE(bool, GetAutoCheckNetwork, SetAutoCheckNetwork, m_bAutoCheckNetwork);
    QLOCALCFG_VALUE(bool, GetAutoCheckThrowFrame, SetAutoCheckThrowFrame, m_bAutoCheckThrowFrame);
    QLOCALCFG_VALUE(int, GetImgSaveBufferSize, SetImgSaveBufferSize, m_nImgSaveBufferSize);
    QLOCALCFG_VALUE(int, GetStatusShowFlage, SetStatusShowFlage, m_nStatusShowFlage);
    QLOCALCFG_VALUE(int, GetMultiStatusShowFlage, SetMultiStatusShowFlage, m_nMultiStatusShowFlage);
    QLOCALCFG_VALUE(int, GetMultiEmbeddedShowFlage, SetMultiEmbeddedShowFlage, m_nMultiEmbeddedShowFlage);
    QLOCALCFG_VALUE(
        int, GetLocalFileStatusShowFlage, SetLocalFileStatusShowFlage, m_nLocalFileStatusShowFlage);
    QLOCALCFG_VALUE(int, GetRenderEngine, SetRenderEngine, m_nRenderEngine);
    QLOCALCFG_VALUE(int, GetDisplayRate, SetDisplayRate, m_nDisplayRate);
    QLOCALCFG_VALUE(int, GetZQFilterMode, SetZQMode, m_nZQMode);
    QLOCALCFG_VALUE(bool, GetZQVMode, SetZQVMode, m_bZQVMode);
    QLOCALCFG_VALUE(bool, IsResendChecked, setIsResendChecked, m_bResendChecked);
    QLOCALCFG_VALUE(int, GetResendPercent, SetResendPercent, m_nResendPercent);
    QLOCALCFG_VALUE(int, GetResendTime, SetResendTime, m_nResendTime);
    QLOCALCFG_VALUE(bool, GetPreferentialAnswer, SetPreferentialAnswer, m_bPreferentialAnswer);
    QLOCALCFG_VALUE(int, RenderGridGap, SetRenderGridGap, m_nRenderGridGap);
    QLOCALCFG_VALUE(bool, IsCustomGridGap, SetIsCustomGridGap, m_bCustomGridGap);
    QLOCALCFG_VALUE(QString, RenderGridColor, SetRenderGridColor, m_strRenderGridColor);
    QLOCALCFG_VALUE(QString, GetTestTempNormalColor, SetTestTempNormalColor, m_strTestTempNormalColor);
    QLOCALCFG_VALUE(QString, GetTestTempFontColor, SetTestTempFontColor, m_strTestTempFontColor);
    QLOCALCFG_VALUE(QString, GetTestTempAlarmColor1, SetTestTempAlarmColor1, m_strTestTempAlarmColor1);
    QLOCALCFG_VALUE(QString, GetTestTempAlarmColor2, SetTestTempAlarmColor2, m_strTestTempAlarmColor2);
    QLOCALCFG_VALUE(bool, GetTestTempOutputLog, SetTestTempOutputLog, m_bTestTempOutputLog);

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
    void readSetting(QSettings& settings, const Setting& setting);
    void writeSetting(QSettings& settings, const Setting& setting) const;
    void setFresh(const Setting& setting);
    void useDefaultOutputFolder();
    // Moves the file aside; its new name goes to *kept.
    static bool keepAsideUnreadableFile(const QString& path, QString* kept);

    static std::atomic<QLocalCfg*> ms_pLocalCfg;

    mutable std::recursive_mutex m_mutex;
    // Only a store whose file was read (or found missing) may write the file:
    // a failed load must never replace the user's settings with defaults.
    bool m_bLoadSucceeded = false;
    QString m_strSetAsideFile;

    int m_nSDKBufferSize;
    int m_nFrameShowFlage;
    QString m_strSelfDefineFrameShowFlage;
    bool m_bFirstStartClient;
    bool m_bSupportOtherCameraFeature;
    QList<QPair<QString, QString>> m_CustomLayouts;
    int m_nIgnoreNumber;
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
