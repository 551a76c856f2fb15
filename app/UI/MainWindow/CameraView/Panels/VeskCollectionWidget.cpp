/*
 * Shows the capture statistics in ten columns and lets the user choose among them. initUI() builds
 * the button, the table and the chooser and connects them to the slots. The column widths are set
 * anew after whatever may change them: a chooser toggle, a new language, or a new size of the
 * window or the table.
 */
#include "VeskCollectionWidget.h"

#include "VeskCollectionSelectedWidget.h"

#include <QLocalCfg.h>

#include <basekit/VeskFunction.h>

#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomTableWidget.h>
#include <skinkit/CustomTitleBar.h>

#include <QEvent>

VeskCollectionWidget::VeskCollectionWidget(QWidget* parent)
    : VeskCameraPanel(parent, kColumnCount)
{
    initWindow(tr("Status"), QSize(1000, 560));
    if (CustomTitleBar* bar = cTitleBar())
        bar->setFixedHeight(38);
    cSetBackgroundColor(QStringLiteral("DB_COLOR_CommonColor_Widget_Background"));
    initUI();
    setTitle();
}

int VeskCollectionWidget::columnWidth(int column)
{
    static const int widths[kColumnCount] = { 70, 100, 100, 100, 90, 80, 100, 230, 105, 105 };
    if (column < 0 || column >= kColumnCount)
        return 0;
    // The Chinese header of "Packets Requested to Resend" is much shorter.
    if (column == 7 && VeskInterface::language(false) == QLatin1String("CH"))
        return 130;
    return widths[column];
}

void VeskCollectionWidget::initUI()
{
    m_pMoreBtn = makeChooserButton();
    initTable(QAbstractItemView::SingleSelection);
    ResetColumnWidth();
    LoadFromXmlFile();
    m_pSelectWidget = new VeskCollectionSelectedWidget(this);
    m_pSelectWidget->hide();
    buildChooserLayout(m_pMoreBtn);
    watchTableResize();
    connect(m_pMoreBtn, &QPushButton::clicked, this, &VeskCollectionWidget::OnMoreBtn);
    // Connected last, so toggles during the chooser's construction do not reach
    // OnSelectedChecked().
    connect(m_pSelectWidget, &VeskCollectionSelectedWidget::SigItemToggled, this,
        &VeskCollectionWidget::OnSelectedChecked);
}

void VeskCollectionWidget::setTitle()
{
    // The order fixes the column numbers used by columnWidth() and the mask: bit 0 is column 1,
    // "Acquisition Rate". "Camera", column 0, has no bit.
    setHeaderTitles({
        tr("Camera"),
        tr("Acquisition Rate"),
        tr("Image Number"),
        tr("Bandwidth"),
        tr("Resolution"),
        tr("Errors"),
        tr("Packets Lost"),
        tr("Packets Requested to Resend"),
        tr("Packets Resent"),
        tr("Display Rate"),
    });
    if (CustomTitleBar* bar = cTitleBar())
        bar->cSetTitleText(tr("Status"));
}

void VeskCollectionWidget::LoadFromXmlFile()
{
    if (QLocalCfg* cfg = QLocalCfg::Instance())
        applyColumnMask(cfg->GetMultiStatusShowFlage());
}

void VeskCollectionWidget::ResetColumnWidth()
{
    // resetColumnWidths() gets no length, so the array must match the column count given to the
    // base class.
    int widths[kColumnCount];
    for (int column = 0; column < kColumnCount; ++column)
        widths[column] = columnWidth(column);
    resetColumnWidths(widths);
}

void VeskCollectionWidget::OnSelectedChecked(int nIndex, bool bChecked)
{
    selectColumns(nIndex, bChecked);
    // Comes after the toggle, which may have changed the last visible column, the one that takes
    // the free width.
    ResetColumnWidth();
}

void VeskCollectionWidget::OnMoreBtn()
{
    toggleChooser(m_pMoreBtn, m_pSelectWidget);
}

void VeskCollectionWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        setTitle();
        // Column 7 changes between 230 and 130 with the language.
        ResetColumnWidth();
    }
    VeskCameraPanel::changeEvent(event);
}

void VeskCollectionWidget::resizeEvent(QResizeEvent* event)
{
    VeskCameraPanel::resizeEvent(event);
    ResetColumnWidth();
}
