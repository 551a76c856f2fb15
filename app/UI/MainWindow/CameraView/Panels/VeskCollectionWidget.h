#pragma once

#include "VeskCameraPanel.h"

class VeskCollectionSelectedWidget;

// The "Status" panel: the capture statistics of every open camera, one row
// each, with a chooser of the statistic columns shown (kept as
// "View/MultiStatusShowFlage").
class VeskCollectionWidget : public VeskCameraPanel {
    Q_OBJECT
public:
    static constexpr int kColumnCount = 10;

    explicit VeskCollectionWidget(QWidget* parent = nullptr);

    void LoadFromXmlFile();
    void ResetColumnWidth();
    // The width a column gets before the free width is shared out.
    static int columnWidth(int column);

    CustomPushButton* moreButton() const { return m_pMoreBtn; }
    VeskCollectionSelectedWidget* selectWidget() const { return m_pSelectWidget; }

public slots:
    void OnSelectedChecked(int nIndex, bool bChecked);
    void OnMoreBtn();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void onTableResized() override { ResetColumnWidth(); }

private:
    void initUI();
    void setTitle();

    CustomPushButton* m_pMoreBtn = nullptr;
    VeskCollectionSelectedWidget* m_pSelectWidget = nullptr;
};
