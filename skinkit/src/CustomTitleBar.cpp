/*
 * The title bar of a frameless window: it shows icon, caption, menus, tool buttons and window
 * buttons, and moves, maximises, pins or closes the top widget it is tied to. Menus, tools and
 * custom widgets are collected in area layouts that live on while buildLayout puts a new main
 * layout around them, in one of two arrangements chosen by m_bTitleIsCustom. Changes mostly just
 * set m_bLayoutDirty, and the next setVisible(true) or sizeHint does the build. Dragging runs from
 * mouse press to release through m_bDragArmed and m_dragOffset.
 */
#include "skinkit/CustomTitleBar.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>

#include "skinkit/ChangeSkinEvent.h"
#include "skinkit/Custom.h"
#include "skinkit/CustomLabel.h"
#include "skinkit/CustomLineWidget.h"
#include "skinkit/CustomMenu.h"
#include "skinkit/CustomPushButton.h"

// State of the bar. The widgets made here are children of the bar and are deleted with it, while
// the area layouts change parents with each build and need care of their own.
class CustomTitleBarPrivate {
public:
    explicit CustomTitleBarPrivate(CustomTitleBar* bar);
    ~CustomTitleBarPrivate();

    bool m_bMaximized = false;
    bool m_bStayOnTop = false;
    bool m_bHasToolButton = false;
    // Starts true so that the first sizeHint or show builds the layout; the const sizeHint can
    // clear it because it is reached through the pointer d.
    bool m_bLayoutDirty = true;
    // True from a left press inside the bar until release or close; without it mouse moves do not
    // move the window.
    bool m_bDragArmed = false;
    bool m_bMoveEnabled = true;
    bool m_bTitleIsCustom = false;
    int m_nMenuPosition = Qt::AlignLeft;
    QSize m_customTextSize = QSize(-1, -1);
    // Distance from the window's top left corner to the point that was pressed, in screen
    // coordinates.
    QPoint m_dragOffset;
    CustomTitleBar::TitleControls m_titleControls = CustomTitleBar::MinBtn | CustomTitleBar::MaxBtn
        | CustomTitleBar::CloseBtn | CustomTitleBar::TitleIcon;
    CustomTitleBar* m_pOwnerBar;
    // Becomes null by itself when the window is destroyed, hence the test before each use.
    QPointer<QWidget> m_pTopWidget;
    bool m_bMenuStretch = false;
    bool m_bHasMenu = false;
    QBoxLayout* m_pMenuLayout;
    QBoxLayout* m_pCustomLayout;
    QBoxLayout* m_pToolLayout;
    // The tools at the right end; stays null until the first tool is added that needs it.
    QBoxLayout* m_pToolLayout2 = nullptr;
    // The inner row of the custom arrangement. It is installed on m_pCustomTitleWidget, not on the
    // bar, and is null when the standard arrangement is in place.
    QBoxLayout* m_pCustomTitleLayout = nullptr;
    CustomPushButton* m_pMaxBtn;
    CustomPushButton* m_pMinBtn;
    CustomPushButton* m_pCloseBtn;
    CustomPushButton* m_pStayOnTopBtn;
    CustomLabel* m_pIconLabel;
    CustomLabel* m_pTitleLabel;
    // Where the window goes back to when it leaves the maximised state.
    QRect m_normalGeometry;
    QWidget* m_pCustomTitleWidget;
    QString m_strTitle;
    // The separator lines, made once and placed again by each layout build.
    // A build runs inside layout passes (sizeHint); the layout it installs
    // queues a show for each of its widgets, so a line deleted by the next
    // build could still be shown after it was gone.
    CustomLineWidget* m_pToolLine = nullptr;
    CustomLineWidget* m_pMenuLine = nullptr;

    void limitCursorRect(bool) { }
};

CustomTitleBarPrivate::CustomTitleBarPrivate(CustomTitleBar* bar)
    : m_pOwnerBar(bar)
    , m_pTopWidget(bar->parentWidget())
    , m_pMenuLayout(Custom::createLayout(Qt::Horizontal))
    , m_pCustomLayout(Custom::createLayout(Qt::Horizontal))
    , m_pToolLayout(Custom::createLayout(Qt::Horizontal))
{
    m_pMaxBtn = new CustomPushButton(bar, CustomPushButton::Default);
    m_pCloseBtn = new CustomPushButton(bar, CustomPushButton::Default);
    m_pMinBtn = new CustomPushButton(bar, CustomPushButton::Default);
    m_pStayOnTopBtn = new CustomPushButton(bar, CustomPushButton::Default);
    m_pMaxBtn->setObjectName(QStringLiteral("MaxBtn"));
    m_pCloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    m_pMinBtn->setObjectName(QStringLiteral("MinBtn"));
    m_pStayOnTopBtn->setObjectName(QStringLiteral("StayOnTopBtn"));
    for (CustomPushButton* b : { m_pMaxBtn, m_pCloseBtn, m_pMinBtn, m_pStayOnTopBtn })
        b->cSetControlClickEvent(true);
    m_pIconLabel = new CustomLabel(bar);
    m_pTitleLabel = new CustomLabel(bar);
    m_pCustomTitleWidget = new QWidget(bar);
}

CustomTitleBarPrivate::~CustomTitleBarPrivate()
{
    // Area layouts outside the current layout belong to nobody else.
    for (QBoxLayout* area : { m_pMenuLayout, m_pCustomLayout, m_pToolLayout, m_pToolLayout2 }) {
        // One that has a parent is part of an installed layout and is deleted along with that.
        if (area && !area->parent())
            delete area;
    }
}

CustomTitleBar::CustomTitleBar(QWidget* parent)
    : QWidget(parent)
    , CustomObject(this, QStringLiteral("Default"))
    , d(new CustomTitleBarPrivate(this))
{
    connect(d->m_pMaxBtn, &QPushButton::clicked, this, &CustomTitleBar::cOnMaximum);
    connect(d->m_pMinBtn, &QPushButton::clicked, this, &CustomTitleBar::cOnMinimum);
    connect(d->m_pCloseBtn, &QPushButton::clicked, this, &CustomTitleBar::cOnClose);
    connect(d->m_pStayOnTopBtn, &QPushButton::clicked, this, &CustomTitleBar::cOnStayOnStop);
    cSetClassName(QLatin1String(metaObject()->className()));
    d->m_pTopWidget = parent;

    // The buttons look up their style under the bar's class name, so cSetClassName has to run
    // before this line.
    const QString cls = cClassName();
    d->m_pMaxBtn->cSetParentClassName(cls);
    d->m_pMaxBtn->cSetStyleSelector(QStringLiteral("MaxNormal"));
    d->m_pCloseBtn->cSetParentClassName(cls);
    d->m_pCloseBtn->cSetStyleSelector(QStringLiteral("Close"));
    d->m_pMinBtn->cSetParentClassName(cls);
    d->m_pMinBtn->cSetStyleSelector(QStringLiteral("Min"));
    d->m_pStayOnTopBtn->cSetParentClassName(cls);
    d->m_pStayOnTopBtn->cSetStyleSelector(QStringLiteral("NotStayOnTop"));
    d->m_pIconLabel->cSetBackgroundImage(cAttributeValue(QStringLiteral("Icon")), Custom::Normal);
}

CustomTitleBar::~CustomTitleBar()
{
    // Runs while the bar's layout still exists, since the destructor of QWidget comes later; the
    // private destructor can therefore still ask each area for its parent.
    delete d;
    d = nullptr;
}

void CustomTitleBar::cSetTopWidget(QWidget* widget)
{
    if (!d || !widget)
        return;
    d->m_pTopWidget = widget;
    // Gives a restore a valid target from the start; cOnMaximum replaces it each time it
    // maximises.
    d->m_normalGeometry = widget->geometry();
}

void CustomTitleBar::cSetTitleText(const QString& text)
{
    if (!d || !d->m_pTitleLabel)
        return;
    d->m_strTitle = text;
    d->m_pTitleLabel->setToolTip(text);
    // In the standard arrangement the text also becomes the window title, and the label is pinned
    // to the size of the new text. In the custom one only label and tool tip change, and the label
    // keeps the size given by cSetCustomTextSize.
    if (!d->m_bTitleIsCustom) {
        d->m_bLayoutDirty = true;
        d->m_pTitleLabel->setText(text);
        d->m_pTitleLabel->setFixedSize(0, 0);
        d->m_pTitleLabel->setMinimumSize(0, 0);
        d->m_pTitleLabel->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        d->m_pTitleLabel->setFixedSize(d->m_pTitleLabel->sizeHint());
        if (d->m_pTopWidget)
            d->m_pTopWidget->setWindowTitle(text);
    } else {
        d->m_pTitleLabel->setText(text);
    }
}

void CustomTitleBar::cSetTitleIcon(const QString& path)
{
    if (!d)
        return;
    d->m_pIconLabel->cSetBackgroundImage(path, Custom::Normal);
    // Giving an icon also switches its display on; the other controls stay as they are.
    cSetTitleControls(cTitleControls() | TitleIcon);
}

void CustomTitleBar::cSetTitleControls(QFlags<CustomTitleBar::TitleControl> controls)
{
    if (!d)
        return;
    d->m_titleControls = controls;
    d->m_pMinBtn->setVisible(controls & MinBtn);
    d->m_pMaxBtn->setVisible(controls & MaxBtn);
    d->m_pCloseBtn->setVisible(controls & CloseBtn);
    d->m_pIconLabel->setVisible(controls & TitleIcon);
    d->m_pStayOnTopBtn->setVisible(controls & StayOnTopBtn);
    // Hidden buttons stay in the layout, but the gap beside the icon depends on whether the icon
    // is shown, and that is decided only in a build.
    d->m_bLayoutDirty = true;
}

QFlags<CustomTitleBar::TitleControl> CustomTitleBar::cTitleControls() const
{
    return d ? d->m_titleControls : TitleControls();
}

void CustomTitleBar::cSetTitleIsCustom(bool custom)
{
    if (d)
        d->m_bTitleIsCustom = custom;
}

void CustomTitleBar::cSetCustomTextSize(const QSize& size)
{
    if (d)
        d->m_customTextSize = size;
}

CustomPushButton* CustomTitleBar::cAddMenu(const QString& text, CustomMenu* menu)
{
    if (!d || !d->m_pMenuLayout)
        return nullptr;
    auto* button = new CustomPushButton(this, CustomPushButton::LittleBase);
    button->cSetParentClassName(cClassName());
    // Without a menu the caller gets a bare button: no selector, no fixed height, and the text is
    // not used.
    if (menu) {
        button->cSetStyleSelector(QStringLiteral("Menu"));
        button->setFixedHeight(31);
        button->setText(text);
        button->setMenu(menu);
    }
    d->m_pMenuLayout->addWidget(button);
    d->m_pMenuLayout->addSpacing(10);
    d->m_bHasMenu = true;
    return button;
}

void CustomTitleBar::cAddMenuLayoutStretch()
{
    if (!d || !d->m_pMenuLayout)
        return;
    // Tells the standard arrangement not to add a stretch of its own, so the free room stays where
    // the caller put it among the menus.
    d->m_bMenuStretch = true;
    d->m_pMenuLayout->addStretch(0);
}

void CustomTitleBar::cSetMenuPosition(Qt::AlignmentFlag position)
{
    if (!d)
        return;
    d->m_nMenuPosition = position;
    d->m_bLayoutDirty = true;
}

CustomPushButton* CustomTitleBar::cAddToolButton(bool first, int spacing)
{
    if (!d)
        return nullptr;
    // The tool row of the standard arrangement is built only when this is set.
    d->m_bHasToolButton = true;
    auto* button = new CustomPushButton(this, CustomPushButton::MiddleBase);
    QBoxLayout* area = d->m_pToolLayout;
    // The first group stands at the left of the tools and the second at the right, with a stretch
    // between them; the second is made on demand.
    if (!first) {
        if (!d->m_pToolLayout2)
            d->m_pToolLayout2 = Custom::createLayout(Qt::Horizontal);
        area = d->m_pToolLayout2;
    }
    area->addWidget(button);
    area->addSpacing(spacing);
    return button;
}

QWidget* CustomTitleBar::cAddToolWidget(bool first, int spacing)
{
    if (!d)
        return nullptr;
    if (!d->m_pToolLayout2)
        d->m_pToolLayout2 = Custom::createLayout(Qt::Horizontal);
    if (!d->m_pToolLayout2)
        return nullptr;
    auto* widget = new QWidget(this);
    QBoxLayout* area = first ? d->m_pToolLayout : d->m_pToolLayout2;
    area->addWidget(widget);
    area->addSpacing(spacing);
    return widget;
}

CustomLineWidget* CustomTitleBar::cAddToolSeparatorLine()
{
    if (!d)
        return nullptr;
    auto* line = new CustomLineWidget(this);
    line->cSetLineType(CustomLineWidget::Vertical);
    line->setFixedSize(1, 18);
    // Separators go into the first group. Colour, dotting and the gap after the line (12 or 7)
    // follow the arrangement set at this moment, so cSetTitleIsCustom has to be called earlier.
    d->m_pToolLayout->addWidget(line);
    if (!d->m_bTitleIsCustom) {
        line->cSetBackgroundColor(QStringLiteral("DB_COLOR_Custom_TitleBar_Background"), Custom::Normal);
        line->cSetIsDottedLine(true);
        d->m_pToolLayout->addSpacing(12);
    } else {
        line->cSetBackgroundColor(
            QStringLiteral("DB_COLOR_Custom_TitleBar_Background_Custom"), Custom::Normal);
        line->cSetIsDottedLine(false);
        d->m_pToolLayout->addSpacing(7);
    }
    return line;
}

QWidget* CustomTitleBar::cAddCustomWidget()
{
    if (!d)
        return nullptr;
    auto* widget = new QWidget(this);
    d->m_pCustomLayout->addWidget(widget);
    return widget;
}

void CustomTitleBar::cSetCustomTitleWidgetVisible(QWidget* widget, bool visible)
{
    if (!d)
        return;
    // The two swap places: showing the title widget hides the given one and the other way round.
    // With a null widget only the title widget changes.
    d->m_pCustomTitleWidget->setVisible(visible);
    if (widget)
        widget->setVisible(!visible);
}

void CustomTitleBar::cSetButtonAttributeValue(
    const QString& name, const QString& value, Custom::ItemStatus status)
{
    if (!d)
        return;
    for (CustomPushButton* b : { d->m_pStayOnTopBtn, d->m_pMaxBtn, d->m_pCloseBtn, d->m_pMinBtn })
        b->cSetAttributeValue(name, value, status, QStringList());
}

// Works as a toggle: one call fills the available area of the primary screen, the next restores
// the saved geometry. The maximised state is the bar's own flag, as the window is only resized and
// its Qt window state is not touched.
void CustomTitleBar::cOnMaximum()
{
    if (!d || !d->m_pTopWidget)
        return;
    QWidget* top = d->m_pTopWidget;
    // The request is dropped in this state, so neither the flag nor the saved geometry changes.
    if (top->testAttribute(Qt::WA_WState_ConfigPending))
        return;
    QScreen* primary = QGuiApplication::primaryScreen();
    const QRect available = primary ? primary->availableGeometry() : QRect();
    if (!d->m_bMaximized) {
        d->m_bMaximized = true;
        // Has to be read before setGeometry, or the restore would lead back to the maximised size.
        d->m_normalGeometry = top->geometry();
        top->setGeometry(available);
        d->m_pMaxBtn->cSetStyleSelector(QStringLiteral("MaxRecovery"));
    } else {
        d->m_bMaximized = false;
        top->setGeometry(d->m_normalGeometry);
        d->m_pMaxBtn->cSetStyleSelector(QStringLiteral("MaxNormal"));
    }
    d->m_pMaxBtn->update();
}

void CustomTitleBar::cOnMinimum()
{
    if (d && d->m_pTopWidget)
        d->m_pTopWidget->showMinimized();
}

void CustomTitleBar::cOnClose()
{
    if (!d || !d->m_pTopWidget)
        return;
    d->m_bDragArmed = false;
    d->m_pTopWidget->close();
}

void CustomTitleBar::cShowMaximized()
{
    // cOnMaximum toggles, so the flag is tested first; a second call would otherwise restore the
    // window.
    if (d && !d->m_bMaximized)
        cOnMaximum();
}

void CustomTitleBar::cShowNormal()
{
    if (d && d->m_bMaximized)
        cOnMaximum();
}

bool CustomTitleBar::cIsMaximized() const
{
    return d && d->m_bMaximized;
}

void CustomTitleBar::cSetStayOnTop(bool on, bool)
{
    // Leaving early when nothing changes also spares the window the hide and show that new flags
    // bring.
    if (!d || !d->m_pTopWidget || on == d->m_bStayOnTop)
        return;
    d->m_bStayOnTop = on;
    QWidget* top = d->m_pTopWidget;
    if (on) {
        d->m_pStayOnTopBtn->cSetStyleSelector(QStringLiteral("StayOnTop"));
        d->m_pStayOnTopBtn->update();
        // Replaces the full set of window flags, not just one. While the window is pinned the
        // minimise button is disabled.
        top->setWindowFlags(
            Qt::Dialog | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint | Qt::CustomizeWindowHint);
        d->m_pMinBtn->setEnabled(false);
    } else {
        d->m_pStayOnTopBtn->cSetStyleSelector(QStringLiteral("NotStayOnTop"));
        d->m_pStayOnTopBtn->update();
        top->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
        d->m_pMinBtn->setEnabled(true);
    }
    // setWindowFlags hides a visible window, so it has to be shown again in both cases.
    top->showNormal();
}

void CustomTitleBar::cOnStayOnStop()
{
    if (d)
        cSetStayOnTop(!d->m_bStayOnTop, false);
}

bool CustomTitleBar::cIsStayOnTop() const
{
    return d && d->m_bStayOnTop;
}

void CustomTitleBar::cSetEnableMove(bool enable)
{
    if (d)
        d->m_bMoveEnabled = enable;
}

bool CustomTitleBar::cEnableMove() const
{
    return d && d->m_bMoveEnabled;
}

void CustomTitleBar::cNotifyUpdateValue(const QString& name, const QString& value, Custom::ItemStatus status)
{
    CustomObject::cNotifyUpdateValue(name, value, status);
    // Attributes such as margins and spacing are read only during a build, so a new value takes
    // effect with the next one.
    if (d)
        d->m_bLayoutDirty = true;
}

void CustomTitleBar::setVisible(bool visible)
{
    if (visible && d && d->m_bLayoutDirty) {
        // Cleared before the build, so that a sizeHint call arriving during it does not start a
        // second one.
        d->m_bLayoutDirty = false;
        buildLayout();
    }
    QWidget::setVisible(visible);
}

QSize CustomTitleBar::sizeHint() const
{
    // QWidget::sizeHint answers from the installed layout, so a pending build has to happen before
    // the question is passed on.
    if (d && d->m_bLayoutDirty) {
        d->m_bLayoutDirty = false;
        buildLayout();
    }
    return QWidget::sizeHint();
}

// Takes the area layouts out of the old arrangement, deletes what is left of it and puts a new one
// around the same areas and widgets. Const only because sizeHint calls it; it changes the bar
// through self and d.
void CustomTitleBar::buildLayout() const
{
    auto* self = const_cast<CustomTitleBar*>(this);
    CustomTitleBarPrivate* p = d;
    QFont font = self->cFont(Custom::Normal);
    font.setWeight(75);
    p->m_pTitleLabel->cSetFont(font, Custom::Normal);
    p->m_pTitleLabel->cSetFontColor(self->cFontColor(Custom::Normal).name(), Custom::Normal);

    QBoxLayout* areas[] = { p->m_pMenuLayout, p->m_pToolLayout, p->m_pToolLayout2, p->m_pCustomLayout };
    // Deleting a layout deletes the layouts nested in it, so each area is taken out first, or the
    // menus and tools would lose their arrangement. The parent is cleared too, because Qt refuses
    // to add a layout that still has one.
    if (QLayout* old = self->layout()) {
        for (QBoxLayout* area : areas) {
            if (!area)
                continue;
            Custom::removeChildLayoutItem(old, area);
            if (p->m_pCustomTitleLayout)
                Custom::removeChildLayoutItem(p->m_pCustomTitleLayout, area);
            area->setParent(nullptr);
        }
        delete old;
    }
    // This row hangs on the title widget and is not reached by deleting the bar's layout. It has
    // to go before a new one is installed, since a widget accepts only one layout.
    if (p->m_pCustomTitleLayout) {
        for (QBoxLayout* area : areas) {
            if (area) {
                Custom::removeChildLayoutItem(p->m_pCustomTitleLayout, area);
                area->setParent(nullptr);
            }
        }
        delete p->m_pCustomTitleLayout;
        p->m_pCustomTitleLayout = nullptr;
    }
    // Only the line of the kind of title being built is placed below.
    for (CustomLineWidget* line : { p->m_pToolLine, p->m_pMenuLine }) {
        if (line)
            line->hide();
    }

    QBoxLayout* main = Custom::createLayout(Qt::Horizontal);
    // On failure the bar is left without a layout; the areas have no parent then and are freed by
    // the private destructor.
    if (!main || !p->m_pMenuLayout || !p->m_pToolLayout) {
        delete main;
        return;
    }
    // A missing or non-numeric attribute gives 0. With LeftIconMargin 8 and RightIconMargin 5 the
    // standard arrangement starts 8 pixels from the left edge and leaves 5 between icon and
    // caption.
    const int l = self->cAttributeValue(QStringLiteral("LeftIconMargin")).toInt();
    const int r = self->cAttributeValue(QStringLiteral("RightIconMargin")).toInt();
    const int s = self->cAttributeValue(QStringLiteral("ButtonSpacing")).toInt();
    // A child that was never shown also reports isHidden(). Only when somebody hid it explicitly
    // does the icon count as absent, so a build before the first show still leaves the gap.
    const bool iconShown
        = !p->m_pIconLabel->isHidden() || !p->m_pIconLabel->testAttribute(Qt::WA_WState_ExplicitShowHide);

    // Standard arrangement: the icon at the left and beside it a column with caption, menus and
    // window buttons on top and, if there are tool buttons, a line and the tool row below.
    if (!p->m_bTitleIsCustom) {
        QBoxLayout* row = Custom::createLayout(Qt::Horizontal);
        QBoxLayout* column = Custom::createLayout(Qt::Vertical);
        row->addWidget(p->m_pTitleLabel);
        // With an empty caption the label stays at this size and takes no room; otherwise it is
        // released and pinned to its text below.
        p->m_pTitleLabel->setFixedSize(0, 0);
        if (!p->m_pTitleLabel->text().isEmpty()) {
            p->m_pTitleLabel->setMinimumSize(0, 0);
            p->m_pTitleLabel->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            p->m_pTitleLabel->setText(p->m_strTitle);
            p->m_pTitleLabel->setFixedSize(p->m_pTitleLabel->sizeHint());
            p->m_pTitleLabel->cDisplayElidedText();
            row->addSpacing(10);
        }
        if (!p->m_bMenuStretch)
            p->m_pMenuLayout->addStretch();
        row->addLayout(p->m_pMenuLayout);
        row->addSpacing(s);
        row->addWidget(p->m_pStayOnTopBtn);
        row->addSpacing(s);
        row->addWidget(p->m_pMinBtn);
        row->addSpacing(s);
        row->addWidget(p->m_pMaxBtn);
        row->addSpacing(s);
        row->addWidget(p->m_pCloseBtn);
        column->addLayout(row);
        if (p->m_bHasToolButton) {
            column->addSpacing(3);
            if (!p->m_pToolLine) {
                p->m_pToolLine = new CustomLineWidget(self);
                p->m_pToolLine->cSetLineType(CustomLineWidget::Horizontal);
                p->m_pToolLine->cSetBackgroundColor(
                    QStringLiteral("DB_COLOR_Custom_TitleBarLine_Background_H"), Custom::Normal);
                p->m_pToolLine->setFixedSize(420, 1);
                p->m_pToolLine->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            }
            p->m_pToolLine->show();
            column->addWidget(p->m_pToolLine);
            column->addSpacing(3);
            // First group, stretch, second group: the stretch pushes the second one to the right
            // end.
            QBoxLayout* toolRow = Custom::createLayout(Qt::Horizontal);
            toolRow->addSpacing(4);
            toolRow->addLayout(p->m_pToolLayout);
            toolRow->addStretch();
            if (p->m_pToolLayout2)
                toolRow->addLayout(p->m_pToolLayout2);
            column->addLayout(toolRow);
            column->addStretch();
        }
        main->setContentsMargins(l, 0, 6, 0);
        main->addWidget(p->m_pIconLabel);
        if (iconShown)
            main->addSpacing(r);
        main->addLayout(column);
    } else {
        // Custom arrangement: icon, caption and tools form an inner row on the title widget, which
        // sits in the custom area; menus, a line and the window buttons follow in the main row.
        QBoxLayout* row = Custom::createLayout(Qt::Horizontal);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(p->m_pIconLabel);
        if (iconShown)
            row->addSpacing(r);
        row->addWidget(p->m_pTitleLabel);
        if (!p->m_pTitleLabel->text().isEmpty()) {
            // expandedTo lifts negative sides to 0: the initial size of (-1, -1) becomes 0 x 0 and
            // (200, -1) becomes 200 x 0, so a visible caption needs cSetCustomTextSize first.
            p->m_pTitleLabel->setFixedSize(p->m_customTextSize.expandedTo(QSize(0, 0)));
            p->m_pTitleLabel->setText(p->m_strTitle);
            p->m_pTitleLabel->cDisplayElidedText();
        }
        row->addLayout(p->m_pToolLayout);
        row->addStretch();
        if (p->m_pToolLayout2)
            row->addLayout(p->m_pToolLayout2);
        // Remembered because the next build has to take the tool areas out of it and delete it.
        p->m_pCustomTitleLayout = row;
        p->m_pCustomTitleWidget->setLayout(row);
        // The custom area outlives the layouts built around it (a skin
        // change builds a new one): the title widget goes into it once, or
        // every build would add it again and the copies would share its
        // room, cutting the title shorter at each build.
        p->m_pCustomLayout->removeWidget(p->m_pCustomTitleWidget);
        p->m_pCustomLayout->addWidget(p->m_pCustomTitleWidget);

        main->setContentsMargins(l, 0, r, 0);
        main->addLayout(p->m_pCustomLayout);
        main->addLayout(p->m_pMenuLayout);
        if (!p->m_pMenuLine) {
            p->m_pMenuLine = new CustomLineWidget(self);
            p->m_pMenuLine->cSetLineType(CustomLineWidget::Vertical);
            p->m_pMenuLine->cSetBackgroundColor(
                QStringLiteral("DB_COLOR_Custom_TitleBarLine_Background_V"), Custom::Normal);
            p->m_pMenuLine->setFixedSize(1, 13);
        }
        // The line separates the menus from the window buttons, so it shows only once cAddMenu has
        // been called.
        p->m_pMenuLine->setVisible(p->m_bHasMenu);
        main->addWidget(p->m_pMenuLine);
        main->addWidget(p->m_pStayOnTopBtn);
        main->addSpacing(s);
        main->addWidget(p->m_pMinBtn);
        main->addSpacing(s);
        main->addWidget(p->m_pMaxBtn);
        main->addSpacing(s);
        main->addWidget(p->m_pCloseBtn);
    }
    // Works only because the old layout was deleted above: Qt ignores a new layout while the
    // widget still has one.
    self->setLayout(main);
}

void CustomTitleBar::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect area(0, 0, width(), height());
    cDrawBackground(&painter, area, Custom::Normal, QStringList());
    cDrawBorder(&painter, area, Custom::Normal, QStringList());
    painter.end();
    QWidget::paintEvent(event);
}

void CustomTitleBar::customEvent(QEvent* event)
{
    const bool newSkin = event && event->type() == ChangeSkinEvent::EventType;
    cCustomEvent(event);
    // The caption holds the bar's colour and font as plain values from the
    // last lay-out: without a new one it keeps the old skin's colour, which
    // may not read on the new skin's bar.
    if (newSkin && d) {
        // A visible bar is built again at once, while a hidden one is only marked and built at its
        // next show or size request.
        d->m_bLayoutDirty = !isVisible();
        if (!d->m_bLayoutDirty)
            buildLayout();
        // Makes the parent layout ask for the size hint again, as the new skin may bring other
        // fonts and margins.
        updateGeometry();
    }
}

void CustomTitleBar::mousePressEvent(QMouseEvent* event)
{
    event->ignore();
    if (d && event->button() == Qt::LeftButton && d->m_bMoveEnabled && !d->m_bMaximized && d->m_pTopWidget) {
        // A press at screen point (500, 310) on a window at (400, 300) gives (100, 10); moving the
        // mouse to (520, 330) then puts the window at (420, 320), so the pressed point stays under
        // the mouse.
        d->m_dragOffset = event->screenPos().toPoint() - d->m_pTopWidget->pos();
        d->m_bDragArmed = rect().contains(event->localPos().toPoint());
        d->limitCursorRect(d->m_bDragArmed);
    }
    QWidget::mousePressEvent(event);
}

void CustomTitleBar::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
    // The conditions are tested again on every move, so a window maximised or a move disabled in
    // the middle of a drag stops following the mouse.
    if (d && d->m_pTopWidget && d->m_bMoveEnabled && d->m_bDragArmed && !d->m_bMaximized) {
        d->m_pTopWidget->move(event->screenPos().toPoint() - d->m_dragOffset);
        QWidget::mouseMoveEvent(event);
        event->ignore();
    }
}

void CustomTitleBar::mouseReleaseEvent(QMouseEvent* event)
{
    event->ignore();
    if (d) {
        // Any button's release ends the drag.
        d->m_bDragArmed = false;
        d->limitCursorRect(false);
    }
    QWidget::mouseReleaseEvent(event);
}

void CustomTitleBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->ignore();
    // Without the maximise control no double click acts, not even the one on the icon that closes
    // the window.
    if (!d || event->button() != Qt::LeftButton || !(d->m_titleControls & MaxBtn)) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    const QPoint p = event->localPos().toPoint();
    d->m_dragOffset = p;
    // The close button's area is left out, so a double click there does not maximise. The icon
    // comes next and closes; the rest of the bar toggles the size.
    if (!d->m_pCloseBtn->isHidden() && d->m_pCloseBtn->geometry().contains(p))
        return;
    if (!d->m_pIconLabel->isHidden() && d->m_pIconLabel->geometry().contains(p)) {
        cOnClose();
        return;
    }
    if (rect().contains(p))
        cOnMaximum();
    QWidget::mouseDoubleClickEvent(event);
}
