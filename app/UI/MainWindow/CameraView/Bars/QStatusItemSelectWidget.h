#pragma once

#include "IVeskStatusItemChecked.h"
#include "VeskStatusItems.h"

#include <skinkit/CustomMainWindow.h>

#include <QVector>

class CustomCheckBox;
class QButtonGroup;
class QVBoxLayout;

// The pop-up of check boxes through which the user picks the items of a
// view's status bar: sixteen items and "All". Every click applies at once
// and is kept in the settings, one mask for camera views and one for
// local-file views. The view tells it the camera's kind, which hides the
// items that do not apply; such items count as checked so that they never
// hold "All" back, and never reach the stored mask.
class QStatusItemSelectWidget : public CustomMainWindow,
                                public IVeskStatusItemChecked,
                                public VeskStatusItems {
    Q_OBJECT
public:
    // Its boxes: the items and "All".
    static constexpr int BoxCount = ItemCount + 1;
    // The bit of an item in the stored masks: the item's own bit, except
    // that Bandwidth and Resolution have each other's.
    static int maskBit(int item);

    explicit QStatusItemSelectWidget(QWidget* parent);
    ~QStatusItemSelectWidget() override;

    // The stored camera-view mask; 0 without settings.
    int GetStatusFlage();
    // The mask the boxes give now: checked items that are shown.
    int GenerateStatusFlage();
    void LoadFromXmlFile();
    void LoadLocalFileFromXmlFile();
    void SaveToXmlFile();

    bool IsItemChecked(int index);
    bool IsStatusItemChecked(int index) override { return IsItemChecked(index); }
    void SetItemVisible(int index, bool visible);
    void SetAllItemChecked(bool checked);
    void SetLineCamera(bool lineCamera);
    void SetIsGigeCamera(bool gige);
    void SetLocalFile(bool singleImage);
    void Release();
    void RefreshWidgetInfo();

    CustomCheckBox* itemBox(int index) const;
    int localFileMode() const { return m_nLocalFileMode; }

signals:
    void SigItemToggled(int nIndex, bool bChecked);
    void SigStatusChanged(int nFlage);

public slots:
    void OnBtnClicked(int nBtnIndex);

protected:
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool InitWidget();
    bool InitCtrl();
    bool InitLayout();
    bool InitSignals();
    bool boxChecked(int index) const;
    void setBoxChecked(int index, bool checked);

    QVector<CustomCheckBox*> m_vecBoxes;
    QWidget* m_pContainer = nullptr;
    QButtonGroup* m_pButtonGroup = nullptr;
    QVBoxLayout* m_pLayout = nullptr;
    bool m_bLineCamera = false;
    bool m_bGigeCamera = true;
    // 0 camera view, 1 local file without frame counter, 2 with one.
    int m_nLocalFileMode = 0;
};
