#pragma once

#include <skinkit/CustomMainWindow.h>

#include <QWidget>

class CustomCheckBox;
class CustomLabel;
class CustomLineEdit;
class CustomLineWidget;
class CustomListWidget;
class CustomPushButton;
class CustomSpinBox;
class QListWidgetItem;
class QStackedWidget;

// The camera filter page: the vendor and model include and exclude lists
// that decide which cameras the device tree lists, each with a switch; the
// include and exclude switch of one attribute are never on together.
class CameraFilterWidget : public QWidget {
    Q_OBJECT
public:
    explicit CameraFilterWidget(QWidget* parent = nullptr);

    // Switches and edits from the stored filters.
    void loadCfg();
    // The stored filters from the switches and edits.
    void saveCfg();
    void updateText();
    // The labels as wide as their widest text.
    void fitLabels();

    // The switch and edit of each list, for the dialog's tests and pictures.
    CustomCheckBox* vendorIncludeSwitch() const { return m_pVendorInclude; }
    CustomCheckBox* vendorExcludeSwitch() const { return m_pVendorExclude; }
    CustomCheckBox* modelIncludeSwitch() const { return m_pModelInclude; }
    CustomCheckBox* modelExcludeSwitch() const { return m_pModelExclude; }
    CustomLineEdit* vendorIncludeEdit() const { return m_pVendorIncludeEdit; }
    CustomLineEdit* vendorExcludeEdit() const { return m_pVendorExcludeEdit; }
    CustomLineEdit* modelIncludeEdit() const { return m_pModelIncludeEdit; }
    CustomLineEdit* modelExcludeEdit() const { return m_pModelExcludeEdit; }

public slots:
    void onCheckStateChanged(int state);

private:
    bool initUI();
    CustomCheckBox* pairOf(int data) const;
    CustomLabel* labelOf(int data) const;
    CustomLineEdit* editOf(int data) const;

    CustomCheckBox* m_pVendorInclude = nullptr;
    CustomLineEdit* m_pVendorIncludeEdit = nullptr;
    CustomCheckBox* m_pVendorExclude = nullptr;
    CustomLineWidget* m_pSeparator = nullptr;
    CustomLineEdit* m_pVendorExcludeEdit = nullptr;
    CustomCheckBox* m_pModelInclude = nullptr;
    CustomLineEdit* m_pModelIncludeEdit = nullptr;
    CustomCheckBox* m_pModelExclude = nullptr;
    CustomLineEdit* m_pModelExcludeEdit = nullptr;
    // The labels of the Vendor Exclude, Model Exclude, Vendor Include and
    // Model Include switches, then those beside the vendor-exclude,
    // model-exclude, vendor-include and model-include edits.
    CustomLabel* m_pLabels[8] = {};
    QWidget* m_pContainer = nullptr;
};

// The page of the number of lost packets below which the status panels
// ignore packet loss; it holds for the running program only.
class LostPacketThresholdWidget : public QWidget {
    Q_OBJECT
public:
    explicit LostPacketThresholdWidget(QWidget* parent = nullptr);

    // The spin box from the settings.
    void restore();
    // The settings from the spin box (not written to the settings file).
    void apply();
    void updateText();
    // The label as wide as its text.
    void fitLabels();
    CustomSpinBox* spinBox() const { return m_pSpinBox; }

private:
    bool initUI();

    CustomLabel* m_pLabel = nullptr;
    CustomSpinBox* m_pSpinBox = nullptr;
};

// The Build-In Control dialog: camera filters and the lost-packet ignore
// number, reached through the BuildIn hot key. Each showing starts from the
// stored values; OK stores them, Cancel and the close button do not.
class VeskBuildInControlWidget : public CustomMainWindow {
    Q_OBJECT
public:
    explicit VeskBuildInControlWidget(QWidget* parent = nullptr);

    void updateText();
    CustomListWidget* pageList() const { return m_pListOptions; }
    CameraFilterWidget* cameraFilterPage() const { return m_pCameraFilter; }
    LostPacketThresholdWidget* lostPacketPage() const { return m_pLostPacket; }
    CustomPushButton* okButton() const { return m_pOKBtn; }
    CustomPushButton* cancelButton() const { return m_pCancelBtn; }
    QStackedWidget* pages() const { return m_pStacked; }
    CustomLabel* restartNote() const { return m_pRestartNote; }

public slots:
    void onButtonClicked();
    void ListOptionsRowChanged(int nIndex);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool initUI();

    CustomListWidget* m_pListOptions = nullptr;
    QListWidgetItem* m_pFilterItem = nullptr;
    QListWidgetItem* m_pLostPacketItem = nullptr;
    CameraFilterWidget* m_pCameraFilter = nullptr;
    LostPacketThresholdWidget* m_pLostPacket = nullptr;
    CustomPushButton* m_pOKBtn = nullptr;
    CustomPushButton* m_pCancelBtn = nullptr;
    QStackedWidget* m_pStacked = nullptr;
    CustomLabel* m_pRestartNote = nullptr;
};
