#pragma once

#include "skinkit/CustomStyleHeaderView.h"
#include "skinkit/SkinkitExport.h"

class CustomSortHeaderViewPrivate;

// Horizontal header that asks its owner to sort a column when the column is
// clicked away from its edges, alternating ascending and descending, and
// shows an arrow in the section under the mouse or sorted last.
class SKINKIT_EXPORT CustomSortHeaderView : public CustomStyleHeaderView {
    Q_OBJECT
public:
    explicit CustomSortHeaderView(QWidget* parent = nullptr);
    ~CustomSortHeaderView() override;

    void enableSort(int column, bool enable);
    void setSortRule(int column, bool ascending);
    void showSortIcon(int column);

    // Logical index under a point along the header when the points 4 pixels
    // before and after it are in the same section, else -1.
    int cSectionAwayFromEdge(int position) const;
    int cHoverSection() const;
    int cIconSection() const;
    bool cIsSortEnabled(int column) const;
    bool cIsAscending(int column) const;

signals:
    void SigSortByColumn(int nColumn, bool bAscending);

public slots:
    void onShowSortIcon();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    // The sorting part of a release; true when it asked for a sort.
    bool sortClick(QMouseEvent* event);

private:
    CustomSortHeaderViewPrivate* d;
};
