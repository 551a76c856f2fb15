#pragma once

#include "VeskCameraPanel.h"

class VeskEmbeddedSelectedWidget;

// The "Embedded Information" panel: what the last frame of every open
// camera carried in its chunk or watermark data, one row each, with a
// chooser of the columns shown (kept as "View/MultiEmbeddedShowFlage").
class QEmbededdedImgInfoWidget : public VeskCameraPanel {
    Q_OBJECT
public:
    static constexpr int kColumnCount = 10;

    explicit QEmbededdedImgInfoWidget(QWidget* parent = nullptr);

    void LoadFromXmlFile();
    void ResetColumnWidth();
    static int columnWidth(int column);
    // The chooser's width: 153 for the Chinese texts, else 197.
    static int chooserWidth();

    CustomPushButton* checkListButton() const { return m_pCheckListBtn; }
    VeskEmbeddedSelectedWidget* selectWidget() const { return m_pSelectWidget; }

public slots:
    void OnSelectedChecked(int nIndex, bool bChecked);
    void OnCheckListBtn();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void onTableResized() override { ResetColumnWidth(); }

private:
    bool InitWidget();
    bool InitCtrl();
    bool InitTabWidget();
    bool InitLayout();
    bool InitSignals();
    void setTitle();

    CustomPushButton* m_pCheckListBtn = nullptr;
    VeskEmbeddedSelectedWidget* m_pSelectWidget = nullptr;
};
