/*
 * Turns a bandwidth chosen in a table row into an inter-packet delay and writes it to that row's
 * camera. Each row owns a spin box, while one slider is shared by all rows and serves the current
 * one. Slider moves go into the spin box, whose valueChanged does the writing, so there is a
 * single path to the camera. Values read from a camera enter through setBandwidthData with signals
 * blocked, which keeps them off that path.
 */
#include "VeskBandwidthAdjustWidget.h"

#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QTaskManager.h>

#include <skinkit/CustomLabel.h>
#include <skinkit/CustomSlider.h>
#include <skinkit/CustomSortHeaderView.h>
#include <skinkit/CustomSpinBox.h>
#include <skinkit/CustomTableWidget.h>
#include <skinkit/CustomTitleBar.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

const int kWidths[VeskBandwidthAdjustWidget::kColumnCount] = { 250, 170, 140, 110, 150 };

// Camera values are unsigned, while a spin box holds int: 3000000000 becomes 2147483647 instead of
// being squeezed into a type it does not fit.
int clampToInt(unsigned int value)
{
    return value > unsigned(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(value);
}

} // namespace

VeskBandwidthAdjustWidget::VeskBandwidthAdjustWidget(QWidget* parent)
    : VeskCameraPanel(parent, kColumnCount)
{
    initWindow(tr("Bandwidth Adjuster"), QSize(880, 504));
    cSetBackgroundColor(QStringLiteral("DB_COLOR_CommonColor_Widget_Background"));
    // initUI comes first, as setTitle needs the table's columns and the hint label.
    initUI();
    setTitle();
}

void VeskBandwidthAdjustWidget::initUI()
{
    initTable(QAbstractItemView::SingleSelection);
    m_pHintIcon = new CustomLabel(this);
    m_pHintIcon->setFixedSize(24, 24);
    m_pHintIcon->cSetBorderImage(QStringLiteral(":/Vesk/Hint/information.png"));
    m_pHintLabel = new CustomLabel(this);
    m_pHintLabel->setWordWrap(true);
    m_pHintLabel->cSetFontColor(QStringLiteral("DB_COLOR_CommonColor_Label_Font_Light"));
    m_pHintLabel->cSetFontSize(12);
    for (int column = 0; column < kColumnCount; ++column)
        m_pTableWidget->setColumnWidth(column, kWidths[column]);
    // Column 4 takes whatever is left, so its 150 is only a starting value: the widths add up to
    // 820, and the 880 of the window less the two margins of 20 leaves about 840.
    m_pTableWidget->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);

    // A child of the panel and in no layout, so that it can float over the table at any row.
    m_pBandwidthSlider = new CustomSlider(Qt::Horizontal, this);
    m_pBandwidthSlider->hide();
    connect(m_pBandwidthSlider, &CustomSlider::SigSaveParam, this,
        &VeskBandwidthAdjustWidget::OnBandWidthSliderChanged);
    connect(m_pBandwidthSlider, &CustomSlider::SigForceOut, this,
        &VeskBandwidthAdjustWidget::OnBandWidthSliderForceOut);

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(20, 0, 20, 0);
    layout->setSpacing(0);
    layout->addSpacing(20);
    layout->addWidget(m_pTableWidget);
    layout->addSpacing(10);
    auto* hint = new QHBoxLayout;
    hint->setContentsMargins(0, 0, 0, 0);
    hint->setSpacing(0);
    hint->addWidget(m_pHintIcon, 0, Qt::AlignTop);
    hint->addSpacing(10);
    hint->addWidget(m_pHintLabel, 1);
    layout->addLayout(hint);
    layout->addSpacing(10);
    cSetCentralWidget(central);
}

void VeskBandwidthAdjustWidget::setTitle()
{
    setHeaderTitles({
        tr("Camera"),
        tr("Bandwidth Received"),
        tr("Bandwidth(Mbps)"),
        tr("Packets Lost"),
        tr("Status"),
    });
    m_pHintLabel->setText(tr("To ensure the adjusted bandwidth remain effective after the camera being "
                             "repowered, you should click the Save button on the Feature panel after "
                             "adjusting bandwidth."));
    if (CustomTitleBar* bar = cTitleBar())
        bar->cSetTitleText(tr("Bandwidth Adjuster"));
}

CustomSpinBox* VeskBandwidthAdjustWidget::spinBox(int row) const
{
    return qobject_cast<CustomSpinBox*>(m_pTableWidget->cellWidget(row, kSpinColumn));
}

int VeskBandwidthAdjustWidget::rowOfSpinBox(const QObject* spin) const
{
    if (!spin)
        return -1;
    // Looked up on each call because removing a camera shifts the rows below it; a row number
    // stored with the spin box would go stale.
    for (int row = 0; row < m_pTableWidget->rowCount(); ++row) {
        if (m_pTableWidget->cellWidget(row, kSpinColumn) == spin)
            return row;
    }
    return -1;
}

void VeskBandwidthAdjustWidget::addNamedCameraRow(long id, const QString& name)
{
    // A camera already in the table gives -1, which keeps its present spin box and connections.
    const int row = appendCameraRow(id, name);
    if (row < 0)
        return;
    auto* spin = new CustomSpinBox(nullptr, Custom::Default);
    spin->setFixedHeight(36);
    spin->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The table takes ownership here and deletes the spin box together with its row.
    m_pTableWidget->setCellWidget(row, kSpinColumn, spin);
    connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), this,
        &VeskBandwidthAdjustWidget::OnBandwidthValueChanged);
    connect(spin, &CustomSpinBox::SigForceIn, this, &VeskBandwidthAdjustWidget::OnSpinboxForceIn);
    connect(spin, &CustomSpinBox::SigForceOut, this, &VeskBandwidthAdjustWidget::OnSpinboxForceOut);
}

void VeskBandwidthAdjustWidget::removeCameraRow(long id)
{
    VeskCameraPanel::removeCameraRow(id);
    // Hidden whichever row went, since the slider's position and the current row may no longer
    // belong together.
    if (m_pBandwidthSlider->isVisible())
        m_pBandwidthSlider->hide();
}

void VeskBandwidthAdjustWidget::setBandwidthData(
    long id, unsigned int value, unsigned int minimum, unsigned int maximum)
{
    const int row = matchRow(id);
    CustomSpinBox* spin = row >= 0 ? spinBox(row) : nullptr;
    if (!spin)
        return;
    // Filling shows the camera's own present delay: it must not be written
    // back, least of all to the camera of another row.
    const QSignalBlocker blocker(spin);
    // The range goes first, because QSpinBox clamps a value to the range it has at that moment.
    spin->setRange(clampToInt(minimum), clampToInt(maximum));
    spin->setValue(clampToInt(value));
}

bool VeskBandwidthAdjustWidget::delayForBandwidth(qint64 packetSize, int bandwidth, qint64& delay)
{
    if (bandwidth <= 0)
        return false;
    const float wanted = float(bandwidth) / 1000.0f;
    // With a packet size of 1500 and a bandwidth of 500, wanted is 0.5 and the delay 1464 / 0.5 -
    // 1500 - 18 = 1410. At 1000 it is 1464 - 1518 = -54: a negative result is possible here and is
    // left to the caller to limit.
    const float exact = float(packetSize - 36) / wanted - float(packetSize) - 18.0f;
    // The packet size comes from the camera; keep the conversion defined.
    const double limit = double(std::numeric_limits<qint64>::max());
    if (!std::isfinite(exact))
        return false;
    // As a double the qint64 maximum rounds up to 2^63, which no longer fits in a qint64, hence >=
    // and not >.
    if (double(exact) >= limit)
        delay = std::numeric_limits<qint64>::max();
    else if (double(exact) <= -limit)
        delay = std::numeric_limits<qint64>::min();
    else
        delay = qint64(exact);
    return true;
}

void VeskBandwidthAdjustWidget::OnBandwidthValueChanged(int bandwidth)
{
    // The camera of the spin box that changed; called directly, the one of
    // the current row.
    const QObject* from = sender();
    // A change made with the slider also arrives with the spin box as sender, since the slider
    // only sets the spin box.
    const int row = from ? rowOfSpinBox(from) : m_pTableWidget->currentRow();
    const QTableWidgetItem* item = row >= 0 ? m_pTableWidget->item(row, 0) : nullptr;
    QTaskManager* registry = QTaskManager::Instance();
    if (!item || !registry)
        return;
    const long id = long(item->data(kCameraIdRole).toLongLong());
    const QTaskManager::TaskRef task = registry->GetTaskRefByID(id, false, false);
    const QCameraBasicTask::CameraTaskRef camera = task ? task->_CameraTaskRef() : nullptr;
    // Nothing is read from or written to a camera that is not connected.
    if (!camera || !camera->IsConnect())
        return;
    _VESKCC_INTVALUE_EX_T packetSize {};
    if (!camera->GetIntegerNodePropertyValue(QStringLiteral("GevSCPSPacketSize"), &packetSize, nullptr, true))
        return;
    qint64 delay = 0;
    if (!delayForBandwidth(packetSize.nCurValue, bandwidth, delay))
        return;
    _VESKCC_INTVALUE_EX_T limits {};
    // Brings the delay into the range the camera reports; the -54 of a bandwidth of 1000 becomes
    // nMin if that is 0.
    if (camera->GetIntegerNodePropertyValue(QStringLiteral("GevSCPD"), &limits, nullptr, true)) {
        if (delay > limits.nMax)
            delay = limits.nMax;
        else if (delay < limits.nMin)
            delay = limits.nMin;
    }
    if (!camera->SetIntegerNodePropertyValue(QStringLiteral("GevSCPD"), delay))
        return;
    // Reached only when the write reported success. Should the slider answer by setting the spin
    // box, the chain ends there: QSpinBox emits valueChanged only for a different value.
    if (m_pBandwidthSlider)
        m_pBandwidthSlider->setValue(bandwidth);
}

void VeskBandwidthAdjustWidget::OnSpinboxForceIn()
{
    auto* spin = qobject_cast<CustomSpinBox*>(sender());
    const int row = rowOfSpinBox(spin);
    if (row < 0)
        return;
    // The slider's own handlers find their spin box through the current row, so it must be set
    // before the slider is used.
    m_pTableWidget->setCurrentCell(row, kSpinColumn);
    m_pBandwidthSlider->resize(spin->size());
    {
        // Loading the slider must not pass for a move by the user, which would go through the spin
        // box to the camera.
        const QSignalBlocker blocker(m_pBandwidthSlider);
        m_pBandwidthSlider->setRange(spin->minimum(), spin->maximum());
        m_pBandwidthSlider->setValue(spin->value());
    }
    // Overlaps the spin box's bottom edge by one pixel, in the panel's coordinates because the
    // panel is the slider's parent.
    m_pBandwidthSlider->move(spin->mapTo(this, QPoint(0, spin->height() - 1)));
    m_pBandwidthSlider->show();
    m_pBandwidthSlider->raise();
}

void VeskBandwidthAdjustWidget::OnSpinboxForceOut()
{
    // Focus that went from the spin box to the slider keeps the slider open; otherwise it could
    // not be used.
    if (!m_pBandwidthSlider->hasFocus())
        m_pBandwidthSlider->hide();
}

void VeskBandwidthAdjustWidget::OnBandWidthSliderForceOut()
{
    const int row = m_pTableWidget->currentRow();
    if (row < 0) {
        m_pBandwidthSlider->hide();
        return;
    }
    m_pTableWidget->setCurrentCell(row, kSpinColumn);
    CustomSpinBox* spin = spinBox(row);
    // The counterpart of OnSpinboxForceOut: the slider stays only if focus went back to the spin
    // box of its row.
    if (!spin || !spin->hasFocus())
        m_pBandwidthSlider->hide();
}

void VeskBandwidthAdjustWidget::OnBandWidthSliderChanged()
{
    if (CustomSpinBox* spin = spinBox(m_pTableWidget->currentRow()))
        spin->setValue(m_pBandwidthSlider->value());
}

void VeskBandwidthAdjustWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        setTitle();
    VeskCameraPanel::changeEvent(event);
}
