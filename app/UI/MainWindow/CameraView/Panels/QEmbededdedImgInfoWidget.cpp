/*
 * Sets up the ten-column table and ties its column chooser to it. The base class does the table
 * work; this class supplies titles, widths and the stored column mask. A toggled box in the
 * chooser, a new language and a resize all end in ResetColumnWidth, which gives the last visible
 * column the room left over.
 */
#include "QEmbededdedImgInfoWidget.h"

#include "VeskEmbeddedSelectedWidget.h"

#include <QLocalCfg.h>

#include <basekit/VeskFunction.h>

#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomTableWidget.h>
#include <skinkit/CustomTitleBar.h>

#include <QEvent>

#include <new>

QEmbededdedImgInfoWidget::QEmbededdedImgInfoWidget(QWidget* parent)
    : VeskCameraPanel(parent, kColumnCount)
{
    initWindow(tr("Embedded Information"), QSize(948, 560));
    if (CustomTitleBar* bar = cTitleBar())
        bar->setFixedHeight(38);
    if (!InitWidget())
        throw std::bad_alloc();
}

int QEmbededdedImgInfoWidget::columnWidth(int column)
{
    // The widths add up to 1287, more than the initial window width of 948, so with every column
    // shown the table scrolls; spare room appears once enough columns are hidden.
    static const int widths[kColumnCount] = { 182, 150, 110, 110, 110, 140, 100, 135, 140, 110 };
    return column >= 0 && column < kColumnCount ? widths[column] : 0;
}

int QEmbededdedImgInfoWidget::chooserWidth()
{
    return VeskInterface::language(false) == QLatin1String("CH") ? 153 : 197;
}

bool QEmbededdedImgInfoWidget::InitWidget()
{
    // The order matters: the layout and the signals use the button and chooser made by InitCtrl,
    // and the layout takes in a table whose columns are already set up.
    return InitCtrl() && InitTabWidget() && InitLayout() && InitSignals();
}

bool QEmbededdedImgInfoWidget::InitCtrl()
{
    m_pCheckListBtn = makeChooserButton();
    m_pCheckListBtn->setObjectName(QStringLiteral("CheckListBtn"));
    m_pSelectWidget = new VeskEmbeddedSelectedWidget(this);
    m_pSelectWidget->hide();
    return true;
}

bool QEmbededdedImgInfoWidget::InitTabWidget()
{
    initTable(QAbstractItemView::NoSelection);
    setTitle();
    LoadFromXmlFile();
    // Runs after the mask is applied, since the column to be widened is the last one still
    // visible.
    ResetColumnWidth();
    return true;
}

bool QEmbededdedImgInfoWidget::InitLayout()
{
    buildChooserLayout(m_pCheckListBtn);
    watchTableResize();
    return true;
}

bool QEmbededdedImgInfoWidget::InitSignals()
{
    connect(m_pCheckListBtn, &QPushButton::clicked, this, &QEmbededdedImgInfoWidget::OnCheckListBtn);
    connect(m_pSelectWidget, &VeskEmbeddedSelectedWidget::SigItemToggled, this,
        &QEmbededdedImgInfoWidget::OnSelectedChecked);
    return true;
}

void QEmbededdedImgInfoWidget::setTitle()
{
    setHeaderTitles({
        tr("Camera"),
        tr("Timestamp"),
        tr("Gain"),
        tr("Exposure"),
        tr("Brightness"),
        tr("WhiteBalance"),
        tr("FrameCounter"),
        tr("ExtTriggerCount"),
        tr("LineInputOutput"),
        tr("ROIPosition"),
    });
    if (CustomTitleBar* bar = cTitleBar())
        bar->cSetTitleText(tr("Embedded Information"));
}

void QEmbededdedImgInfoWidget::LoadFromXmlFile()
{
    // The mask only hides columns, so loading it again does not bring back one that is hidden.
    if (QLocalCfg* cfg = QLocalCfg::Instance())
        applyColumnMask(cfg->GetMultiEmbeddedShowFlage());
}

void QEmbededdedImgInfoWidget::ResetColumnWidth()
{
    int widths[kColumnCount];
    for (int column = 0; column < kColumnCount; ++column)
        widths[column] = columnWidth(column);
    resetColumnWidths(widths);
}

void QEmbededdedImgInfoWidget::OnSelectedChecked(int nIndex, bool bChecked)
{
    selectColumns(nIndex, bChecked);
    // Showing or hiding a column can change which one is last, so the spare room is dealt out
    // anew.
    ResetColumnWidth();
}

void QEmbededdedImgInfoWidget::OnCheckListBtn()
{
    // Set before the chooser is placed, because toggleChooser uses its width to keep it on the
    // screen.
    if (!m_pSelectWidget->isVisible())
        m_pSelectWidget->setFixedWidth(chooserWidth());
    toggleChooser(m_pCheckListBtn, m_pSelectWidget);
}

void QEmbededdedImgInfoWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        setTitle();
        ResetColumnWidth();
    }
    VeskCameraPanel::changeEvent(event);
}

void QEmbededdedImgInfoWidget::resizeEvent(QResizeEvent* event)
{
    VeskCameraPanel::resizeEvent(event);
    ResetColumnWidth();
}
