/*
 * Keeps a row of sixteen text items in which an item's number is its place in m_vecLabels, in the
 * layout and in the width and text tables. The text setters go through setItemText, which calls
 * fitItems only for a changed text; fitItems also runs on resize, show, layout requests and a new
 * skin. Which items are shown is decided apart from that: UpdateStatsBar and
 * UpdateLocalFileStatsBar ask the checker, while SetAllStatusItemVisible and SetStatusBarVisible
 * obey their argument. UpdateLocalFileStatsBar also stores the mode that SetAllStatusItemVisible
 * follows later.
 */
#include "QPrevStatusBar.h"

#include "IVeskStatusItemChecked.h"
#include "VeskStatusItemLabel.h"
#include "VeskViewSkin.h"

#include <COMMONINTERFACE.h>

#include <basekit/VeskFunction.h>
#include <skinkit/ChangeSkinEvent.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomPushButton.h>

#include <QEvent>
#include <QHBoxLayout>

#include <new>

namespace {

// Maximum widths of the items, in item order; item 15 has a fixed width.
const int kMaximumWidths[QPrevStatusBar::ItemCount]
    = { 160, 160, 160, 130, 100, 100, 120, 250, 180, 150, 120, 120, 120, 100, 130, -1 };

} // namespace

QPrevStatusBar::QPrevStatusBar(QWidget* parent)
    : QWidget(parent)
{
    VeskViewSkin::fillBackground(this, QStringLiteral("QPrevStatusBarColor_Background"));
    // A constructor that throws never reaches its own destructor, so whatever the init steps built
    // is deleted before the exception leaves.
    if (!InitWidget()) {
        Release();
        throw std::bad_alloc();
    }
    // The mode is still 0 and m_bLineCamera false here, so this reaches items 1 to 14 and leaves
    // LineRate and FrameProcess alone.
    SetAllStatusItemVisible(true);
}

// Release is not called here: the buttons, the labels and the layout have this widget as parent,
// and Qt deletes them with it.
QPrevStatusBar::~QPrevStatusBar() = default;

// The order matters: the layout takes up the widgets InitCtrl made, and the connections need both
// buttons. The first step to return false ends the chain, and the constructor throws.
bool QPrevStatusBar::InitWidget()
{
    return InitCtrl() && InitLayout() && InitSignals();
}

bool QPrevStatusBar::InitCtrl()
{
    m_pItemSelectBtn = new CustomPushButton(this, CustomPushButton::Default);
    m_pItemSelectBtn->cSetParentClassName(QStringLiteral("QPrevStatusBar"));
    m_pItemSelectBtn->setFixedSize(32, 25);
    const QString expand = QStringLiteral(":/Vesk/btn/expand.png");
    const QString expandSel = QStringLiteral(":/Vesk/btn/expand_sel.png");
    VeskViewSkin::setPictures(m_pItemSelectBtn, expand, expandSel, expandSel, expand);
    m_pItemSelectBtn->cSetControlClickEvent(true);

    m_pSubViewBtn = new CustomPushButton(this, CustomPushButton::Default);
    m_pSubViewBtn->cSetParentClassName(QStringLiteral("QPrevStatusBar"));
    m_pSubViewBtn->setFixedSize(32, 30);
    const QString sub = QStringLiteral(":/Vesk/SkyglassBgp/expand.png");
    const QString subSel = QStringLiteral(":/Vesk/SkyglassBgp/expand_sel.png");
    VeskViewSkin::setPictures(m_pSubViewBtn, sub, subSel, subSel, QString());
    // Hidden explicitly, so showing the bar does not bring it up, and fitItems reserves no room
    // for it while it stays hidden.
    m_pSubViewBtn->hide();

    // Labels are appended in item order; every lookup by item number depends on that.
    for (int i = 0; i < ItemCount; ++i) {
        auto* label = new VeskStatusItemLabel(this);
        // Item 15 has -1 in the table and gets no limit here; applyFrameProcessWidth may fix its
        // width below.
        if (kMaximumWidths[i] > 0)
            label->setMaximumWidth(kMaximumWidths[i]);
        SetLabelStyle(label);
        m_vecLabels.append(label);
    }
    // Must follow the loop, since both calls find the labels through m_vecLabels. m_pLayout is
    // still null at this point, which fitItems allows for.
    applyFrameProcessWidth();
    ResetStatusBarInfo();
    return true;
}

bool QPrevStatusBar::InitLayout()
{
    m_pLayout = new QHBoxLayout(this);
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(0);
    // The bar keeps the width it is given, also as a window of its own: its
    // items make room for each other.
    m_pLayout->setSizeConstraint(QLayout::SetNoConstraint);
    m_pLayout->addWidget(m_pItemSelectBtn);
    for (VeskStatusItemLabel* label : qAsConst(m_vecLabels))
        m_pLayout->addWidget(label);
    // Takes the width the items leave over once they reach their maximum widths, which keeps the
    // navigator button at the right.
    m_pLayout->addStretch();
    m_pLayout->addWidget(m_pSubViewBtn);
    m_pLayout->addSpacing(10);
    return true;
}

bool QPrevStatusBar::InitSignals()
{
    // The result of connect converts to bool, so a failed connection makes InitWidget fail.
    return connect(m_pItemSelectBtn, &QPushButton::clicked, this, &QPrevStatusBar::SigItemSelectBtnPressed)
        && connect(m_pSubViewBtn, &QPushButton::clicked, this, &QPrevStatusBar::OnBtnSubView);
}

// Pointers are nulled and the list emptied, so a second call does nothing, and later calls that
// look for a label or a button find none and return.
void QPrevStatusBar::Release()
{
    delete m_pItemSelectBtn;
    m_pItemSelectBtn = nullptr;
    delete m_pSubViewBtn;
    m_pSubViewBtn = nullptr;
    qDeleteAll(m_vecLabels);
    m_vecLabels.clear();
    delete m_pLayout;
    m_pLayout = nullptr;
}

void QPrevStatusBar::SetLabelStyle(CustomLabel* label)
{
    if (!label)
        return;
    label->cSetFontSize(13);
    label->cSetFontColor(QStringLiteral("DB_COLOR_QPrevStatusBarColor_Label_Font"));
    label->setFixedHeight(25);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    label->setAlignment(Qt::AlignCenter);
    label->cSetBorderWidth(1, Custom::Right);
    label->cSetBorderColor(QStringLiteral("DB_COLOR_QPrevStatusBarColor_Separator"), Custom::Right);
}

// Reads the language at each call, so SetFramesProcess picks up a changed language with the next
// position it shows. The width found here, 270 or 200, becomes both the lower and the upper limit
// of the item in fitItems.
void QPrevStatusBar::applyFrameProcessWidth()
{
    CustomLabel* label = itemLabel(FrameProcess);
    if (!label)
        return;
    // Other languages keep the width the layout gives.
    const QString language = VeskInterface::language();
    if (language == QLatin1String("ENG"))
        m_nFrameProcessWidth = 270;
    else if (language == QLatin1String("CH"))
        m_nFrameProcessWidth = 200;
    if (m_nFrameProcessWidth > 0)
        label->setFixedWidth(m_nFrameProcessWidth);
    fitItems();
}

// Gives null for an index outside the list, so callers test the pointer instead of the index.
CustomLabel* QPrevStatusBar::itemLabel(int index) const
{
    return index >= 0 && index < m_vecLabels.size() ? m_vecLabels.at(index) : nullptr;
}

// Methods that use at() with fixed item numbers check this first, because at() requires an index
// within the list.
bool QPrevStatusBar::hasAllLabels() const
{
    return m_vecLabels.size() == ItemCount;
}

// The parent is a plain QWidget pointer, so only a run-time cast can tell whether it implements
// the interface. The result is null when it does not or when there is no parent; the two update
// methods then change nothing.
IVeskStatusItemChecked* QPrevStatusBar::checker() const
{
    if (m_pChecker)
        return m_pChecker;
    return dynamic_cast<IVeskStatusItemChecked*>(parentWidget());
}

void QPrevStatusBar::setItemText(int index, const QString& text)
{
    // The view sets every text a few times a second, most of them as they
    // were: only a new text can change how the row is shared.
    CustomLabel* label = itemLabel(index);
    if (label && label->text() != text) {
        label->setText(text);
        fitItems();
    }
}

// Works in three passes: the room left for the items, the width the shown ones want, then the
// limits of each label. The layout does the actual placing within those limits.
void QPrevStatusBar::fitItems()
{
    // The flag turns away a nested call, should the new limits bring one about while only some
    // labels have theirs.
    if (!hasAllLabels() || m_bFitting)
        return;
    m_bFitting = true;
    // The row's room less what its buttons and spacings take.
    int room = width();
    // Layout entries without a widget are the stretch, which asks for 0, and the spacing of 10.
    // With the navigator button hidden, a bar 800 wide leaves 800 - 32 - 10 = 758 for the items.
    if (m_pLayout) {
        for (int i = 0; i < m_pLayout->count(); ++i) {
            QLayoutItem* item = m_pLayout->itemAt(i);
            QWidget* widget = item->widget();
            if (widget && m_vecLabels.contains(static_cast<VeskStatusItemLabel*>(widget)))
                continue;
            if (!widget)
                room -= item->sizeHint().width();
            else if (!widget->isHidden())
                room -= widget->width();
        }
    }
    // Before the bar is shown its width means nothing: every item gets its
    // whole text.
    const bool crowded = isVisible();
    int wanted = 0;
    // isHidden tells whether a label itself was hidden, so the sum is also right while the bar is
    // not on screen yet, when isVisible would be false for every label.
    for (int i = 0; i < ItemCount; ++i) {
        if (!m_vecLabels.at(i)->isHidden())
            wanted += i == FrameProcess && m_nFrameProcessWidth > 0 ? m_nFrameProcessWidth
                                                                    : m_vecLabels.at(i)->naturalWidth();
    }
    const bool narrow = crowded && wanted > room;
    // With 300 to share and shown texts of 120, 100, 110 and 50, the sum of 380 makes the row
    // narrow. The first two keep 120 and 100, the third is cut to the remaining 80 if its shortest
    // elided form fits there, and the fourth gets 0.
    for (int i = 0; i < ItemCount; ++i) {
        VeskStatusItemLabel* label = m_vecLabels.at(i);
        const bool fixed = i == FrameProcess && m_nFrameProcessWidth > 0;
        const int natural = fixed ? m_nFrameProcessWidth : label->naturalWidth();
        int least = fixed ? natural : 0;
        // The table's maximum gives way to a longer text: with a limit of 160, a text 190 wide
        // raises it to 190, while one 100 wide leaves it at 160.
        int most = fixed            ? natural
            : kMaximumWidths[i] > 0 ? qMax(kMaximumWidths[i], natural)
                                    : QWIDGETSIZE_MAX;
        // The whole items are held at their texts' widths from below, so
        // that the row has no room left to squeeze them.
        if (narrow && !label->isHidden()) {
            if (natural <= room) {
                least = natural;
            } else {
                // The rest of the row is of use only if the shortest elided form fits in it;
                // otherwise the item gets width 0. The upper limit is set to the same value so
                // that the layout cannot widen the label again.
                least = room >= label->smallestElidedWidth() ? room : 0;
                most = least;
            }
            room -= least;
        }
        label->setMinimumWidth(qMin(least, most));
        label->setMaximumWidth(most);
        label->refreshElision();
    }
    m_bFitting = false;
}

// No fitItems is needed here: showing or hiding a child makes Qt post a layout request to the bar,
// and event() answers it.
void QPrevStatusBar::setItemVisible(int index, bool visible)
{
    if (CustomLabel* label = itemLabel(index))
        label->setVisible(visible);
}

void QPrevStatusBar::SetLineRate(const QString& text)
{
    setItemText(LineRate, text);
}

void QPrevStatusBar::SetFrameRate(const QString& text)
{
    setItemText(AcquisitionRate, text);
}

void QPrevStatusBar::SetRecvFrameNum(long number)
{
    setItemText(ImageNumber, tr("Image Number: %1").arg(number));
}

void QPrevStatusBar::SetBandWidth(const QString& text)
{
    setItemText(Bandwidth, text);
}

void QPrevStatusBar::SetImageSize(const QString& text)
{
    setItemText(Resolution, text);
}

void QPrevStatusBar::SetLostFrameNum(const QString& text)
{
    setItemText(Errors, text);
}

void QPrevStatusBar::SetLostPacketNum(const QString& text)
{
    setItemText(PacketsLost, text);
}

void QPrevStatusBar::SetRequestResendCount(const QString& text)
{
    setItemText(PacketsRequested, text);
}

void QPrevStatusBar::SetResendCount(const QString& text)
{
    setItemText(PacketsResent, text);
}

void QPrevStatusBar::SetDisplayRate(const QString& text)
{
    setItemText(DisplayRate, text);
}

void QPrevStatusBar::SetLocate(const QString& text)
{
    setItemText(Location, text);
}

void QPrevStatusBar::SetRGBInfo(int r, int g, int b)
{
    setItemText(Rgb, QStringLiteral("RGB: %1 %2 %3").arg(r).arg(g).arg(b));
}

void QPrevStatusBar::SetYUVInfo(int y, int u, int v)
{
    setItemText(Yuv, QStringLiteral("YUV: %1 %2 %3").arg(y).arg(u).arg(v));
}

void QPrevStatusBar::SetZoomInfo(const QString& text)
{
    setItemText(Zoom, text);
}

void QPrevStatusBar::SetTemperatureInfo(const QString& text)
{
    setItemText(Temperature, text);
}

void QPrevStatusBar::SetFramesProcess(int current, int total)
{
    if (!itemLabel(FrameProcess))
        return;
    setItemText(FrameProcess, tr("Current Frames / Total Frames: %1 / %2").arg(current).arg(total));
    applyFrameProcessWidth();
}

// SetLineCamera has to come before this call, as LineRate is shown only when m_bLineCamera is
// already set. Without a checker nothing changes, not even for bShow false.
void QPrevStatusBar::UpdateStatsBar(bool bShow)
{
    IVeskStatusItemChecked* items = checker();
    if (!hasAllLabels() || !m_pItemSelectBtn || !items)
        return;
    // Disabling does not hide a label; what is shown is settled separately below.
    m_vecLabels.at(LineRate)->setEnabled(false);
    for (int i = ImageNumber; i <= Temperature; ++i)
        m_vecLabels.at(i)->setEnabled(false);
    m_vecLabels.at(FrameProcess)->hide();
    if (bShow) {
        // An area camera's line rate stays as it was.
        if (m_bLineCamera && items->IsStatusItemChecked(LineRate))
            m_vecLabels.at(LineRate)->show();
        for (int i = AcquisitionRate; i <= Temperature; ++i)
            m_vecLabels.at(i)->setVisible(items->IsStatusItemChecked(i));
        m_pItemSelectBtn->show();
    } else {
        for (int i = LineRate; i <= Temperature; ++i)
            m_vecLabels.at(i)->hide();
        m_pItemSelectBtn->hide();
    }
}

void QPrevStatusBar::UpdateLocalFileStatsBar(bool bShow, bool bSingleImage)
{
    IVeskStatusItemChecked* items = checker();
    if (!hasAllLabels() || !m_pItemSelectBtn || !items)
        return;
    m_vecLabels.at(LineRate)->setEnabled(false);
    for (int i = ImageNumber; i <= FrameProcess; ++i)
        m_vecLabels.at(i)->setEnabled(false);
    // These are the items with no use for a file: all but Resolution (4), Location (10), Rgb (11),
    // Yuv (12) and FrameProcess (15).
    for (int i : { 0, 1, 2, 3, 5, 6, 7, 8, 9, 13, 14 })
        m_vecLabels.at(i)->hide();
    // Done whatever bShow says; the else branch below hides the four again.
    for (int i : { int(Resolution), int(Location), int(Rgb), int(Yuv) })
        m_vecLabels.at(i)->setVisible(items->IsStatusItemChecked(i));
    if (bShow) {
        if (bSingleImage) {
            // The mode outlives this call: hiding the items with bShow false does not reset it, so
            // SetAllStatusItemVisible goes on treating the bar as a local-file one.
            m_nLocalFileMode = 1;
            m_vecLabels.at(FrameProcess)->hide();
        } else {
            m_nLocalFileMode = 2;
            m_vecLabels.at(FrameProcess)->setVisible(items->IsStatusItemChecked(FrameProcess));
        }
    } else {
        for (int i : { int(Resolution), int(Location), int(Rgb), int(Yuv), int(FrameProcess) })
            m_vecLabels.at(i)->hide();
    }
    m_pItemSelectBtn->setVisible(bShow);
}

void QPrevStatusBar::ResetStatusBarInfo()
{
    if (!hasAllLabels())
        return;
    // The position in this table is the item number, so a new item needs its text at the same
    // place as its width in kMaximumWidths.
    const QString texts[ItemCount] = {
        tr("Line Rate: --Hz"),
        tr("Acquisition Rate: --fps"),
        tr("Image Number: --"),
        tr("BW: --"),
        tr("Resolution: --"),
        tr("Errors: --"),
        tr("Lost Packet: --"),
        tr("Packets Requested to Resend: --"),
        tr("Packets Resent: --"),
        tr("Display Rate: --"),
        tr("Location: --,--"),
        QStringLiteral("RGB: --"),
        QStringLiteral("YUV: --"),
        tr("Zoom: --%"),
        tr("Temperature: --"),
        tr("Current Frames / Total Frames: -- / --"),
    };
    for (int i = 0; i < ItemCount; ++i)
        m_vecLabels.at(i)->setText(texts[i]);
}

// Does not ask the checker. For a local file it reaches only the items that apply to one, for a
// camera items 1 to 14, plus LineRate on a line camera.
void QPrevStatusBar::SetAllStatusItemVisible(bool bVisible)
{
    if (!hasAllLabels())
        return;
    if (m_nLocalFileMode == 1 || m_nLocalFileMode == 2) {
        for (int i : { int(Resolution), int(Location), int(Rgb), int(Yuv) })
            m_vecLabels.at(i)->setVisible(bVisible);
        if (m_nLocalFileMode == 2)
            m_vecLabels.at(FrameProcess)->setVisible(bVisible);
        return;
    }
    if (m_bLineCamera)
        m_vecLabels.at(LineRate)->setVisible(bVisible);
    for (int i = AcquisitionRate; i <= Temperature; ++i)
        m_vecLabels.at(i)->setVisible(bVisible);
}

// Numbers 0 to 15 switch one item without regard to the mode or camera type, All goes through
// SetAllStatusItemVisible, and other numbers are ignored.
void QPrevStatusBar::SetStatusBarVisible(int nIndex, bool bVisible)
{
    if (!hasAllLabels() || !m_pItemSelectBtn)
        return;
    if (nIndex >= 0 && nIndex < ItemCount)
        setItemVisible(nIndex, bVisible);
    else if (nIndex == All)
        SetAllStatusItemVisible(bVisible);
}

void QPrevStatusBar::OnItemSelectWidgetToggled(int nIndex, bool bChecked)
{
    SetStatusBarVisible(nIndex, bChecked);
}

// Gives the screen position of the bar's own top-left corner, not of the button.
QPoint QPrevStatusBar::GetStatusSelectWidgetPosition()
{
    if (!m_pItemSelectBtn)
        return QPoint(0, 0);
    return mapToGlobal(QPoint(0, 0));
}

void QPrevStatusBar::OnBtnSubView()
{
    // The navigator stays as it is while a region is being drawn.
    if (COMMONINTERFACE::drawingMode() != COMMONINTERFACE::DrawingMode_None)
        return;
    // The state is flipped before the signal, so a receiver that asks isSubViewOpen gets the new
    // one.
    OnBtnSubViewWidget();
    emit SigSubViewBtnPressed();
}

// Flips the state and the picture without emitting a signal, so it can also be called to follow a
// change made elsewhere. The picture shows what the next click does: retract while open, expand
// while closed.
void QPrevStatusBar::OnBtnSubViewWidget()
{
    if (!m_pSubViewBtn)
        return;
    const bool wasOpen = m_bSubViewOpen;
    m_bSubViewOpen = !m_bSubViewOpen;
    const QString base = wasOpen ? QStringLiteral(":/Vesk/SkyglassBgp/expand")
                                 : QStringLiteral(":/Vesk/SkyglassBgp/retract");
    const QString sel = base + QStringLiteral("_sel.png");
    VeskViewSkin::setPictures(m_pSubViewBtn, base + QStringLiteral(".png"), sel, sel, QString());
    // Paints at once, whereas update would wait for the event loop.
    m_pSubViewBtn->repaint();
}

void QPrevStatusBar::customEvent(QEvent* event)
{
    if (event->type() == ChangeSkinEvent::EventType) {
        VeskViewSkin::fillBackground(this, QStringLiteral("QPrevStatusBarColor_Background"));
        fitItems();
    }
    QWidget::customEvent(event);
}

// The base class handles the event first, so the widths are shared out from the state it leaves.
// On Show the bar already counts as visible, which lets fitItems use its real width.
bool QPrevStatusBar::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)
        fitItems();
    return handled;
}

// fitItems raises the labels' minimum widths to their texts' widths; without this override they
// would add up to a minimum for the whole bar, and a parent layout could not make it narrower.
QSize QPrevStatusBar::minimumSizeHint() const
{
    // The items make room for each other, however narrow the view.
    return QSize(m_pItemSelectBtn ? m_pItemSelectBtn->width() : 0, QWidget::minimumSizeHint().height());
}

void QPrevStatusBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitItems();
}
