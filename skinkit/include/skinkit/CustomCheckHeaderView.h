#pragma once

#include "skinkit/CustomSortHeaderView.h"
#include "skinkit/SkinkitExport.h"

class CustomCheckHeaderViewPrivate;

// Sort header with a check box painted in chosen sections. It only reports
// clicks; it never derives a state from the rows.
class SKINKIT_EXPORT CustomCheckHeaderView : public CustomSortHeaderView {
    Q_OBJECT
public:
    explicit CustomCheckHeaderView(QWidget* parent = nullptr);
    ~CustomCheckHeaderView() override;

    void setCheckBoxVisible(int column, bool visible);
    void setCheckBoxEnable(int column, bool enable) const;
    Qt::CheckState checkState(int column) const;
    void setCheckState(int column, Qt::CheckState state, bool notify);

signals:
    void SigCheckStateChange(int nColumn);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    CustomCheckHeaderViewPrivate* d;
};
