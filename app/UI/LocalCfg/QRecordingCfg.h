/*
 * Declares a settings page that keeps its controls in pointer members and hands out the value
 * controls through getters. The Init steps report failure through their bool result, while
 * Initialize(), SaveCfgInfo() and the slots return nothing. The slots take the new choice, number
 * or text as their argument; the methods that show, hide or enable work on groups of widgets, and
 * the row methods give such groups out as lists. The clock behind the naming examples is set
 * through a static method, so it belongs to no single page.
 */
#pragma once

#include <skinkit/CustomWidget.h>

#include <QButtonGroup>
#include <QDateTime>
#include <QList>
#include <QVariant>

#include <functional>

// Only pointers to these classes are held here, so code that calls into a control through a getter
// has to include that control's own header. QButtonGroup is held by value and needs its full
// include above.
class CustomCheckBox;
class CustomComboBox;
class CustomFolderSelectWidget;
class CustomLabel;
class CustomLineEdit;
class CustomLineWidget;
class CustomRadioButton;
class CustomSpinBox;
class QIntegerParamSetCtrl;
class QVBoxLayout;

// The Settings dialog's "Recording/Capturing" page: where images and
// recordings go and how they are encoded, named and captured. It shows the
// file names the naming rules give, hides what the current choices make
// meaningless, and checks the entries before the dialog saves.
class QRecordingCfg : public CustomWidget {
    Q_OBJECT
public:
    explicit QRecordingCfg(QWidget* parent = nullptr);
    ~QRecordingCfg() override;

    // A false result means that the step could not be completed, and the page must not be used as
    // if it were built.
    bool InitWidget();
    bool InitCtrl();
    bool InitLayout();
    bool InitEngLayout();
    bool InitChLayout();
    bool InitSignals();
    void Initialize();
    bool check();
    // Nothing is returned, so an entry that has to be refused must be caught by check() before
    // this is called.
    void SaveCfgInfo();
    void Release();

    QString GetExampleText(const QString& prefix, int type);
    // Selects by the data attached to an item, not by its row number or its text, so a stored
    // value does not depend on the order of the items. Being static, it uses nothing of the page.
    static void SetCurrentIndexByData(CustomComboBox* box, const QVariant& value);

    // The clock of the naming examples; an empty one restores the system's.
    using Clock = std::function<QDateTime()>;
    // Static, so a replaced clock holds for every page in the process until it is replaced again.
    // Code that sets one for a while has to pass an empty function afterwards.
    static void setClock(Clock clock);

    void SetVideoPlayFPSCtrlsVisible(bool visible);
    void SetVisibleVideoFormatCtrls(bool visible);
    // Takes no argument, unlike its neighbours: what to show has to come from the page's own
    // state, so that state must be up to date before the call.
    void SetVisibleRecordSaveCtrls();
    void SetVisiableImgSaveQuality(bool visible);
    void SetVisibleImgSaveCtrls();
    void SetVisibleImgSaveNumCtrls(bool visible);
    void SetVisibleImgSaveFixedFramesCtrls(bool visible);
    // Enabling is kept apart from showing: in Qt a disabled widget stays visible and keeps its
    // place, while a hidden one gives up its room in the layout.
    void EnabledImgSaveFixedFramesCtrls(bool enabled);
    void SetVisibleImgSaveByTimeCtrls(bool visible);
    void SetVisibleImgSaveFixedTimeCtrls(bool visible);
    void EnabledImgSaveFixedTimeCtrls(bool enabled);

    // The controls, for the dialog's tests.
    CustomFolderSelectWidget* folder() const { return m_pFolder; }
    // The getters are const but return a plain pointer, so a caller can change the control. The
    // pointer is returned as it stands and is null until the control has been made.
    CustomCheckBox* autoSave() const { return m_pAutoSave; }
    CustomComboBox* videoFormat() const { return m_pVideoFormat; }
    CustomComboBox* videoQualityType() const { return m_pVideoQualityType; }
    QIntegerParamSetCtrl* videoQuality() const { return m_pVideoQuality; }
    CustomRadioButton* originalRate() const { return m_pOriginalRate; }
    CustomRadioButton* customRate() const { return m_pCustomRate; }
    CustomLineEdit* customSpeed() const { return m_pCustomSpeed; }
    CustomLineEdit* videoPrefix() const { return m_pVideoPrefix; }
    CustomComboBox* videoIndex() const { return m_pVideoIndex; }
    CustomLabel* videoExample() const { return m_pVideoExample; }
    CustomComboBox* imageFormat() const { return m_pImageFormat; }
    CustomComboBox* imageQualityType() const { return m_pImageQualityType; }
    QIntegerParamSetCtrl* imageQuality() const { return m_pImageQuality; }
    CustomRadioButton* byFrame() const { return m_pByFrame; }
    CustomRadioButton* byTime() const { return m_pByTime; }
    CustomSpinBox* frameInterval() const { return m_pFrameInterval; }
    CustomCheckBox* frameLimitCheck() const { return m_pFrameLimitCheck; }
    CustomSpinBox* frameLimit() const { return m_pFrameLimit; }
    CustomSpinBox* timeInterval() const { return m_pTimeInterval; }
    CustomComboBox* intervalUnit() const { return m_pIntervalUnit; }
    CustomCheckBox* timeLimitCheck() const { return m_pTimeLimitCheck; }
    CustomSpinBox* timeLimit() const { return m_pTimeLimit; }
    CustomComboBox* limitUnit() const { return m_pLimitUnit; }
    CustomLineEdit* imagePrefix() const { return m_pImagePrefix; }
    CustomComboBox* imageIndex() const { return m_pImageIndex; }
    CustomLabel* imageExample() const { return m_pImageExample; }
    // The members of the rows that show and hide together.
    QList<QWidget*> videoFormatRows() const;
    // Returned by value: a caller may change its list without affecting the page, but the pointers
    // in it still refer to the page's own widgets. QWidget is the element type so that labels,
    // fields and boxes can share one list.
    QList<QWidget*> customSpeedRow() const;
    QList<QWidget*> imageQualityRows() const;
    QList<QWidget*> byFrameRows() const;
    QList<QWidget*> byTimeRows() const;

public slots:
    void OnVideoFormatChanged(int nFormat);
    void OnRadioRecordMode(int nPlayMode);
    void OnVideoQualityChanged(int nQuality);
    void OnVideoQualityCtrlChanged(int nValue);
    void OnVideoPreNameChanged(QString strText);
    void OnVideoSuffixTypeChanged(int nType);
    void OnImgFormatChanged(int nFormat);
    void OnImgQualityChanged(int nQuality);
    void OnImgQualityCtrlChanged(int nValue);
    void OnRadioSavePicMode(int nSavePicMode);
    void OnCheckFixedFrames(int nState);
    void OnCheckFixedTime(int nState);
    void OnImgPreNameChanged(QString strText);
    void OnImgSuffixTypeChanged(int nType);

private:
    bool layOut(bool english);
    CustomLabel* caption(const QString& text, const char* colour, bool bold = false);
    void fail(const QString& text);
    static void setShown(const QList<QWidget*>& widgets, bool visible);
    // This overload hides QWidget::setEnabled(bool) for calls made through a QRecordingCfg, and it
    // is private. Enabling the whole page takes a QWidget pointer or an explicit QWidget::
    // qualifier.
    static void setEnabled(const QList<QWidget*>& widgets, bool enabled);
    static int dataOf(const CustomComboBox* box);

    // A button group is exclusive by default, so with two groups a choice in one leaves the choice
    // in the other alone. Both are members by value and are destroyed before the base class
    // deletes the page's child widgets.
    QButtonGroup m_playbackGroup;
    QButtonGroup m_captureGroup;

    // Captions.
    CustomLabel* m_pDirectoryTitle = nullptr;
    // The null defaults, here and below, let code tell a control that was not made from one that
    // was, which matters when a build stops halfway.
    CustomLabel* m_pSavingPathName = nullptr;
    CustomLabel* m_pAutoSaveName = nullptr;
    CustomLabel* m_pRecordingTitle = nullptr;
    CustomLabel* m_pVideoFormatName = nullptr;
    CustomLabel* m_pVideoQualityName = nullptr;
    CustomLabel* m_pPlaybackName = nullptr;
    CustomLabel* m_pFpsName = nullptr;
    CustomLabel* m_pVideoNamingName = nullptr;
    CustomLabel* m_pVideoPlus = nullptr;
    CustomLabel* m_pCapturingTitle = nullptr;
    CustomLabel* m_pImageFormatName = nullptr;
    CustomLabel* m_pImageQualityName = nullptr;
    CustomLabel* m_pFrameIntervalName = nullptr;
    CustomLabel* m_pFrameIntervalUnit = nullptr;
    CustomLabel* m_pFrameLimitUnit = nullptr;
    CustomLabel* m_pTimeIntervalName = nullptr;
    CustomLabel* m_pTimeIntervalEnd = nullptr;
    CustomLabel* m_pTimeLimitEnd = nullptr;
    CustomLabel* m_pContinuousTitle = nullptr;
    CustomLabel* m_pFileNamingName = nullptr;
    CustomLabel* m_pImagePlus = nullptr;
    CustomLineWidget* m_pSeparator = nullptr;

    // Values.
    CustomFolderSelectWidget* m_pFolder = nullptr;
    CustomCheckBox* m_pAutoSave = nullptr;
    CustomComboBox* m_pVideoFormat = nullptr;
    CustomComboBox* m_pVideoQualityType = nullptr;
    QIntegerParamSetCtrl* m_pVideoQuality = nullptr;
    CustomRadioButton* m_pOriginalRate = nullptr;
    CustomRadioButton* m_pCustomRate = nullptr;
    CustomLineEdit* m_pCustomSpeed = nullptr;
    CustomLineEdit* m_pVideoPrefix = nullptr;
    CustomComboBox* m_pVideoIndex = nullptr;
    CustomLabel* m_pVideoExample = nullptr;
    CustomComboBox* m_pImageFormat = nullptr;
    CustomComboBox* m_pImageQualityType = nullptr;
    QIntegerParamSetCtrl* m_pImageQuality = nullptr;
    CustomRadioButton* m_pByFrame = nullptr;
    CustomRadioButton* m_pByTime = nullptr;
    CustomSpinBox* m_pFrameInterval = nullptr;
    CustomCheckBox* m_pFrameLimitCheck = nullptr;
    CustomSpinBox* m_pFrameLimit = nullptr;
    CustomSpinBox* m_pTimeInterval = nullptr;
    CustomComboBox* m_pIntervalUnit = nullptr;
    CustomCheckBox* m_pTimeLimitCheck = nullptr;
    CustomSpinBox* m_pTimeLimit = nullptr;
    CustomComboBox* m_pLimitUnit = nullptr;
    CustomLineEdit* m_pImagePrefix = nullptr;
    CustomComboBox* m_pImageIndex = nullptr;
    CustomLabel* m_pImageExample = nullptr;

    QVBoxLayout* m_pLayout = nullptr;
};
