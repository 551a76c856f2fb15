/*
 * Builds a title bar for a dock: a label at the left, a stretch, then a close and an expand button
 * at the right. Clicks come back to the bar itself. Closing is passed to the parent dock, while
 * expanding flips a flag, refreshes the button, shows or hides the title and is then announced by
 * a signal without touching the dock.
 */
#include "skinkit/CustomDockTitleBar.h"

#include <QDockWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <new>

#include "skinkit/CustomLabel.h"
#include "skinkit/CustomPushButton.h"

CustomDockTitleBar::CustomDockTitleBar(QWidget* parent)
    : CustomWidget(parent)
    , m_pCloseBtn(new CustomPushButton(this, CustomPushButton::Default))
    , m_pExpandBtn(new CustomPushButton(this, CustomPushButton::Default))
    , m_bExpanded(true)
    , m_pBarLayout(new QHBoxLayout)
    , m_bDrawHeightMinus(false)
    , m_pTitleLabel(new CustomLabel(this))
{
    m_pTitleLabel->cSetFontSize(14, Custom::Normal);
    m_pTitleLabel->cSetFontColor(QStringLiteral("DB_COLOR_Custom_DockTitleBarLabel_Font"), Custom::Normal);
    m_pCloseBtn->setToolTip(tr("Close"));
    m_pCloseBtn->cSetStyleSelector(QStringLiteral("DockTitleBarClose"));
    m_pCloseBtn->setFixedSize(16, 16);
    // Reads m_bExpanded, which the initialiser list has already set to true, so the button starts
    // out as "Collapse".
    updateExpandButton();
    m_pBarLayout->setContentsMargins(0, 0, 0, 0);
    m_pBarLayout->setSpacing(0);
    m_pBarLayout->addSpacing(14);
    m_pBarLayout->addWidget(m_pTitleLabel);
    m_pBarLayout->addStretch();
    m_pBarLayout->addWidget(m_pCloseBtn);
    m_pBarLayout->addWidget(m_pExpandBtn);
    m_pBarLayout->addSpacing(10);
    setLayout(m_pBarLayout);
    // A failed connect converts to false; the exception keeps a bar with dead buttons from coming
    // into being.
    if (!connect(m_pCloseBtn, &QPushButton::clicked, this, &CustomDockTitleBar::OnClose)
        || !connect(m_pExpandBtn, &QPushButton::clicked, this, &CustomDockTitleBar::OnExpand))
        throw std::bad_alloc();
    cSetBackgroundColor(QStringLiteral("DB_COLOR_Custom_DockTitleBar_Background"), Custom::Normal);
}

CustomDockTitleBar::~CustomDockTitleBar() = default;

void CustomDockTitleBar::SetTitle(const QString& title)
{
    if (m_pTitleLabel)
        m_pTitleLabel->setText(title);
}

void CustomDockTitleBar::SetTitleVisible(bool visible)
{
    if (m_pTitleLabel)
        m_pTitleLabel->setVisible(visible);
}

void CustomDockTitleBar::cSetTitleControls(QFlags<CustomDockTitleBar::TitleControl> controls)
{
    // When this flag tests true it outranks the other two, and both buttons go.
    if (controls & DockNoBtn) {
        m_pCloseBtn->hide();
        m_pExpandBtn->hide();
        return;
    }
    m_pCloseBtn->setVisible(controls & DockCloseBtn);
    m_pExpandBtn->setVisible(controls & DockExpandBtn);
}

void CustomDockTitleBar::SetDrawHeightMinus()
{
    m_bDrawHeightMinus = true;
}

QSize CustomDockTitleBar::minimumSizeHint() const
{
    // Without a QDockWidget as parent the bar counts as horizontal. 200 is the length and 17 the
    // thickness; a vertical title bar swaps them.
    auto* dock = qobject_cast<QDockWidget*>(parentWidget());
    if (dock && (dock->features() & QDockWidget::DockWidgetVerticalTitleBar))
        return QSize(17, 200);
    return QSize(200, 17);
}

QSize CustomDockTitleBar::sizeHint() const
{
    return minimumSizeHint();
}

void CustomDockTitleBar::updateMask()
{
}

void CustomDockTitleBar::OnClose()
{
    if (auto* dock = qobject_cast<QDockWidget*>(parentWidget()))
        dock->close();
}

void CustomDockTitleBar::updateExpandButton()
{
    if (m_bExpanded) {
        m_pExpandBtn->setToolTip(tr("Collapse"));
        m_pExpandBtn->cSetStyleSelector(QStringLiteral("DockTitleCollapse"));
    } else {
        m_pExpandBtn->setToolTip(tr("Expand"));
        m_pExpandBtn->cSetStyleSelector(QStringLiteral("DockTitleExpand"));
    }
    m_pExpandBtn->setFixedSize(16, 16);
    m_pExpandBtn->update();
}

void CustomDockTitleBar::OnExpand()
{
    // The flag flips first because the button and the label both take their state from it. The
    // signal goes last, so a slot finds the bar already changed.
    m_bExpanded = !m_bExpanded;
    updateExpandButton();
    m_pTitleLabel->setVisible(m_bExpanded);
    emit SigExpandBtn(m_bExpanded);
}

void CustomDockTitleBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Tooltips are stored as translated text and have to be fetched again; which one the expand
    // button gets depends on m_bExpanded.
    if (event->type() == QEvent::LanguageChange) {
        m_pCloseBtn->setToolTip(tr("Close"));
        updateExpandButton();
    }
}
