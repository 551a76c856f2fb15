// The three skinned header views: style, sorting and check boxes.
#include <QCursor>
#include <QMap>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>
#include <QTimer>

#include "skinkit/ChangeSkinEvent.h"
#include "skinkit/CustomCheckBox.h"
#include "skinkit/CustomCheckHeaderView.h"
#include "skinkit/CustomPushButton.h"
#include "skinkit/CustomSortHeaderView.h"
#include "skinkit/CustomStyleHeaderView.h"

namespace {
constexpr int nEdgeMargin = 4;
constexpr int nHintRightMargin = 5;
} // namespace

// ---- CustomStyleHeaderView ---------------------------------------------------

CustomStyleHeaderView::CustomStyleHeaderView(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent)
    , CustomQssHelper(this)
{
    setStyleSheet(Custom::styleSheet(Custom::CustomHeaderView));
}

CustomStyleHeaderView::~CustomStyleHeaderView() = default;

void CustomStyleHeaderView::customEvent(QEvent* event)
{
    if (event->type() == ChangeSkinEvent::EventType)
        setStyleSheet(Custom::styleSheet(Custom::CustomHeaderView));
}

void CustomStyleHeaderView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        cLanguageChange();
    QHeaderView::changeEvent(event);
}

// ---- CustomSortHeaderView ----------------------------------------------------

class CustomSortHeaderViewPrivate {
public:
    static constexpr int nHintWidth = 7;
    static constexpr int nHintHeight = 6;

    explicit CustomSortHeaderViewPrivate(CustomSortHeaderView* header)
        : q(header)
        , timer(header)
    {
    }

    void initBtnStyle(
        int section, CustomPushButton* button, const QRect& rect, QStyleOptionButton* option) const
    {
        button->cSetBackgroundImage(ascending.value(section, false)
                ? QStringLiteral(":/Skinkit/tool/sortAscending_click.png")
                : QStringLiteral(":/Skinkit/tool/sortDescending_click.png"),
            Custom::Normal, QStringList());
        const int x = qMax(rect.left() + rect.width() - nHintWidth - nHintRightMargin, rect.left());
        const int y = qMax(rect.top() + (rect.height() - nHintHeight) / 2, rect.top());
        const int w = rect.width() > nHintWidth ? nHintWidth : rect.width();
        const int h = rect.height() > nHintHeight ? nHintHeight : rect.height();
        option->rect = QRect(x, y, w, h);
    }

    CustomSortHeaderView* q;
    QTimer timer;
    int hoverSection = -1;
    int iconSection = -1;
    QMap<int, bool> sortEnabled;
    QMap<int, bool> ascending;
};

CustomSortHeaderView::CustomSortHeaderView(QWidget* parent)
    : CustomStyleHeaderView(Qt::Horizontal, parent)
    , d(new CustomSortHeaderViewPrivate(this))
{
    connect(&d->timer, &QTimer::timeout, this, &CustomSortHeaderView::onShowSortIcon);
    d->timer.setInterval(150);
}

void CustomSortHeaderView::showEvent(QShowEvent* event)
{
    // The pointer poll runs while the header is on the screen: tables of
    // windows not open would wake the program several times a second for
    // nothing.
    if (!d->timer.isActive())
        d->timer.start();
    CustomStyleHeaderView::showEvent(event);
}

void CustomSortHeaderView::hideEvent(QHideEvent* event)
{
    d->timer.stop();
    const int old = d->hoverSection;
    d->hoverSection = -1;
    if (old >= 0)
        updateSection(old);
    CustomStyleHeaderView::hideEvent(event);
}

CustomSortHeaderView::~CustomSortHeaderView()
{
    delete d;
}

void CustomSortHeaderView::enableSort(int column, bool enable)
{
    d->sortEnabled[column] = enable;
    d->ascending[column] = false;
}

void CustomSortHeaderView::setSortRule(int column, bool ascending)
{
    d->ascending[column] = ascending;
}

void CustomSortHeaderView::showSortIcon(int column)
{
    if (column != d->iconSection) {
        const int old = d->iconSection;
        if (old >= 0)
            updateSection(old);
        d->iconSection = column;
    }
    updateSection(column);
}

int CustomSortHeaderView::cSectionAwayFromEdge(int position) const
{
    const int s = logicalIndexAt(position);
    if (s < 0 || logicalIndexAt(position - nEdgeMargin) != s || logicalIndexAt(position + nEdgeMargin) != s)
        return -1;
    return s;
}

int CustomSortHeaderView::cHoverSection() const
{
    return d->hoverSection;
}

int CustomSortHeaderView::cIconSection() const
{
    return d->iconSection;
}

bool CustomSortHeaderView::cIsSortEnabled(int column) const
{
    return d->sortEnabled.value(column, false);
}

bool CustomSortHeaderView::cIsAscending(int column) const
{
    return d->ascending.value(column, false);
}

void CustomSortHeaderView::onShowSortIcon()
{
    if (isHidden()) {
        d->hoverSection = -1;
        return;
    }
    const QPoint pos = mapFromGlobal(QCursor::pos());
    int s = -1;
    if (rect().contains(pos))
        s = cSectionAwayFromEdge(orientation() == Qt::Horizontal ? pos.x() : pos.y());
    if (s >= 0) {
        if (s == d->hoverSection)
            return;
        const int old = d->hoverSection;
        d->hoverSection = s;
        if (old >= 0)
            updateSection(old);
        updateSection(s);
        return;
    }
    const int old = d->hoverSection;
    d->hoverSection = -1;
    if (old >= 0)
        updateSection(old);
}

bool CustomSortHeaderView::sortClick(QMouseEvent* event)
{
    const QPoint p = event->pos();
    const int s = cSectionAwayFromEdge(orientation() == Qt::Horizontal ? p.x() : p.y());
    if (s < 0 || !d->sortEnabled.value(s, false))
        return false;
    d->ascending[s] = !d->ascending.value(s, false);
    showSortIcon(s);
    emit SigSortByColumn(s, d->ascending[s]);
    event->ignore();
    return true;
}

void CustomSortHeaderView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
    sortClick(event);
}

void CustomSortHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    // Qt elides a title by the header's own measure, which knows nothing of
    // the section padding of the skin's style sheet: a title a little too
    // long for its column was cut at the padding instead. Such a title is
    // elided here within the room the style really leaves it.
    const QString title = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.section = logicalIndex;
    option.orientation = orientation();
    if (orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    option.text = title;
    const QVariant align
        = model() ? model()->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole) : QVariant();
    option.textAlignment = align.isValid() ? Qt::Alignment(align.toInt()) : defaultAlignment();
    option.iconAlignment = Qt::AlignVCenter;
    const QRect room = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this);
    // A header view elides nothing by default; a cut title is never better.
    const Qt::TextElideMode mode = textElideMode() == Qt::ElideNone ? Qt::ElideRight : textElideMode();
    const QString shown = option.fontMetrics.elidedText(title, mode, room.width());
    if (shown == title) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
    } else {
        if (isEnabled() && window()->isActiveWindow())
            option.state |= QStyle::State_Active;
        if (logicalIndex == d->hoverSection && isEnabled())
            option.state |= QStyle::State_MouseOver;
        const int visual = visualIndex(logicalIndex);
        if (count() == 1)
            option.position = QStyleOptionHeader::OnlyOneSection;
        else if (visual == 0)
            option.position = QStyleOptionHeader::Beginning;
        else if (visual == count() - 1)
            option.position = QStyleOptionHeader::End;
        else
            option.position = QStyleOptionHeader::Middle;
        option.text = shown;
        style()->drawControl(QStyle::CE_Header, &option, painter, this);
    }
    painter->restore();
    if ((logicalIndex != d->hoverSection && logicalIndex != d->iconSection)
        || !d->sortEnabled.value(logicalIndex, false) || !isEnabled())
        return;
    CustomPushButton button(nullptr, CustomPushButton::Default);
    QStyleOptionButton arrow;
    d->initBtnStyle(logicalIndex, &button, rect, &arrow);
    button.cDrawWidget(Custom::PushButton, painter, arrow.rect, &arrow);
}

// ---- CustomCheckHeaderView ---------------------------------------------------

class CustomCheckHeaderViewPrivate {
public:
    QMap<int, bool> boxVisible;
    QMap<int, Qt::CheckState> boxState;
    mutable QMap<int, bool> boxEnabled;
};

CustomCheckHeaderView::CustomCheckHeaderView(QWidget* parent)
    : CustomSortHeaderView(parent)
    , d(new CustomCheckHeaderViewPrivate)
{
}

CustomCheckHeaderView::~CustomCheckHeaderView()
{
    delete d;
}

void CustomCheckHeaderView::setCheckBoxVisible(int column, bool visible)
{
    d->boxVisible[column] = visible;
    d->boxState[column] = Qt::Unchecked;
    updateSection(column);
}

void CustomCheckHeaderView::setCheckBoxEnable(int column, bool enable) const
{
    d->boxEnabled[column] = enable;
}

Qt::CheckState CustomCheckHeaderView::checkState(int column) const
{
    return d->boxState.value(column, Qt::Unchecked);
}

void CustomCheckHeaderView::setCheckState(int column, Qt::CheckState state, bool notify)
{
    if (!d->boxVisible.contains(column))
        return;
    d->boxState[column] = state;
    updateSection(column);
    if (notify)
        emit SigCheckStateChange(column);
}

void CustomCheckHeaderView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    CustomSortHeaderView::mouseReleaseEvent(event);
    const int s = cSectionAwayFromEdge(orientation() == Qt::Horizontal ? event->pos().x() : event->pos().y());
    if (s < 0 || !d->boxVisible.value(s, false) || !d->boxEnabled.value(s, true))
        return;
    d->boxState[s] = d->boxState.value(s, Qt::Unchecked) == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    updateSection(s);
    emit SigCheckStateChange(s);
    event->ignore();
}

void CustomCheckHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    CustomSortHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    if (!d->boxVisible.value(logicalIndex, false))
        return;
    CustomCheckBox box(nullptr, CustomCheckBox::GrayWhite);
    box.setEnabled(d->boxEnabled.value(logicalIndex, true));
    QStyleOptionButton option;
    box.initCheckBoxOption(&option);
    option.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange);
    switch (d->boxState.value(logicalIndex, Qt::Unchecked)) {
    case Qt::PartiallyChecked:
        option.state |= QStyle::State_NoChange | QStyle::State_Sunken;
        break;
    case Qt::Checked:
        option.state |= QStyle::State_On | QStyle::State_Sunken;
        break;
    default:
        option.state |= QStyle::State_Off;
        break;
    }
    option.state &= ~QStyle::State_MouseOver;
    option.rect = rect;
    box.cDrawWidget(Custom::CheckBox, painter, rect, &option);
}
