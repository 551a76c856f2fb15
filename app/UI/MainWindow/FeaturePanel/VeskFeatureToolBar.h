#pragma once

#include <skinkit/CustomToolBar.h>

class CustomComboBox;
class CustomLabel;
class CustomPushButton;
class QButtonGroup;
class QEvent;

// The strip of buttons at the top of the feature panel. It does nothing
// itself: each button sends its command identifier (90 feature-name
// language, 91 import, 92 export, 93 file access, 94 user sets, 95 refresh)
// and a user-level choice sends 96, all through SigToolBarBtnClicked; the
// panel handles 90 and 96 and hands the rest to the central window's
// dispatcher. It keeps the five action buttons enabled as the state and kind
// of the panel's current camera allow.
//
// GUI thread only.
class VeskFeatureToolBar : public CustomToolBar {
    Q_OBJECT
public:
    enum Command {
        Command_Langue = 90,
        Command_Import = 91,
        Command_Export = 92,
        Command_FileAccess = 93,
        Command_UserSet = 94,
        Command_Refresh = 95,
        Command_UserLevel = 96,
    };

    // Throws std::bad_alloc when a control cannot be made.
    explicit VeskFeatureToolBar(QWidget* parent = nullptr);
    ~VeskFeatureToolBar() override;

    // Sets every visible text again; refilling the level box sends no 96.
    void RefreshWidgetInfo();
    // The first call takes the feature-name language of the settings; every
    // later call switches it ("ENG" to "CH", anything else to "ENG").
    void updateLangeBtn();
    // The level box follows the stored user level without sending 96.
    void OnChangedUserLever();
    void UpdateLangueVisible(long cameraId, bool visible);
    // Enables the five action buttons for a camera (-1: none).
    void UpdateToolBarBtn(long cameraId);
    void Release();

    CustomPushButton* button(int command) const;
    CustomComboBox* levelComboBox() const { return m_pLevelComboBox; }
    CustomLabel* levelLabel() const { return m_pLevelLabel; }
    // The feature-name language the language button stands for now.
    QString shownLangue() const;

signals:
    void SigToolBarBtnClicked(int nIndex);

public slots:
    void OnSigToolBarBtnClicked(int nIndex);
    void OnUserLeverChanged(int);

protected:
    void changeEvent(QEvent* event) override;

private:
    // The combo box as wide as its longest level name needs.
    void fitLevelComboBox();
    bool InitWidget();
    bool InitCtrl();
    bool InitSignals();
    bool InitLayout();
    void setLevelSilently(int level);
    // The stored user level, 1 for anything but 0 and 1 (stored back then).
    static int storedUserLevel();

    QButtonGroup* m_pButtonGroup = nullptr;
    CustomPushButton* m_pImportBtn = nullptr;
    CustomPushButton* m_pExportBtn = nullptr;
    CustomPushButton* m_pFileAccessBtn = nullptr;
    CustomPushButton* m_pSaveBtn = nullptr;
    CustomPushButton* m_pRefreshBtn = nullptr;
    CustomPushButton* m_pLangueBtn = nullptr;
    CustomLabel* m_pLevelLabel = nullptr;
    CustomComboBox* m_pLevelComboBox = nullptr;
};
