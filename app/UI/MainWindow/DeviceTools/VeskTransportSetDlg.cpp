#include "VeskTransportSetDlg.h"

#include "QCameraBasicTask.h"
#include "QCameraTask.h"
#include "QFunction.h"
#include "QTaskManager.h"

#include <basekit/VeskErrorDefine.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomSpinBox.h>
#include <skinkit/CustomTitleBar.h>

#include <QBoxLayout>
#include <QCoreApplication>

#include <algorithm>
#include <climits>

namespace {

// The three dialogs share one translation context.
QString text(const char* source)
{
    return QCoreApplication::translate("VeskUSBTransferSetDlg", source);
}

const char* const kFontColour = "DB_COLOR_CommonColor_Font_Little_Black";

CustomLabel* label(const QString& text, QWidget* parent)
{
    auto* l = new CustomLabel(text, parent);
    l->cSetFontSize(14, Custom::Normal);
    l->cSetFontColor(QString::fromLatin1(kFontColour), Custom::Normal);
    return l;
}

// The SDK's value as shown: shifted, and kept within what a spin box holds
// (the spin box then clamps it to its range).
int shownValue(unsigned value, int shift)
{
    return int(std::min<unsigned>(value >> shift, unsigned(INT_MAX)));
}

} // namespace

VeskTransportSetDlg::VeskTransportSetDlg(long cameraId, const char* title, std::vector<Row> rows,
    ReadRule rule, bool stretchAround, QWidget* parent)
    : CustomMainWindow(parent)
    , m_lCameraId(cameraId)
    , m_eRule(rule)
{
    for (const Row& row : rows) {
        Line line;
        line.row = row;
        m_rows.push_back(line);
    }
    cSetButtons(CustomMainWindow::OKBtn | CustomMainWindow::CancelBtn);
    if (CustomTitleBar* bar = cTitleBar()) {
        bar->cSetTitleControls(CustomTitleBar::CloseBtn);
        bar->cSetTitleText(text(title));
    }
    initUI(stretchAround);
    initData();
}

VeskTransportSetDlg::~VeskTransportSetDlg() = default;

CustomSpinBox* VeskTransportSetDlg::spinBox(int row) const
{
    return row >= 0 && row < rowCount() ? m_rows[size_t(row)].spin : nullptr;
}

CustomLabel* VeskTransportSetDlg::caption(int row) const
{
    return row >= 0 && row < rowCount() ? m_rows[size_t(row)].caption : nullptr;
}

void VeskTransportSetDlg::initUI(bool stretchAround)
{
    auto* central = new QWidget(this);
    m_pCentral = central;
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(40, 40, 20, 50);
    column->setSpacing(6);
    int width = 100;
    for (Line& line : m_rows) {
        line.caption = label(text(line.row.caption), central);
        width = std::max(width, line.caption->sizeHint().width() + 5);
    }
    if (stretchAround)
        column->addStretch();
    for (Line& line : m_rows) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        line.caption->setFixedSize(width, 32);
        line.spin = new CustomSpinBox(central, Custom::GrayWhite);
        line.spin->setFixedSize(157, 32);
        row->addWidget(line.caption);
        row->addWidget(line.spin);
        if (line.row.unit) {
            line.unit = label(text(line.row.unit), central);
            line.unit->setFixedSize(35, 32);
            row->addSpacing(10);
            row->addWidget(line.unit);
        }
        row->addStretch();
        column->addLayout(row);
    }
    if (stretchAround)
        column->addStretch();
    cSetCentralWidget(central);
    setFixedSize(width + 263, 225);
}

void VeskTransportSetDlg::setVisible(bool visible)
{
    CustomMainWindow::setVisible(visible);
    if (!visible || m_bFitted || !m_pCentral || !m_pCentral->layout())
        return;
    m_bFitted = true;
    if (layout())
        layout()->activate();
    const QSize frame = size() - m_pCentral->size();
    const QSize needed = frame + m_pCentral->layout()->sizeHint();
    setFixedSize(std::max(width(), needed.width()), std::max(height(), needed.height()));
}

QCameraTask* VeskTransportSetDlg::camera() const
{
    QTaskManager* manager = QTaskManager::Instance();
    QCameraBasicTask* task = manager ? manager->GetTaskByID(m_lCameraId, false, false) : nullptr;
    return task ? task->_CameraTak() : nullptr;
}

void VeskTransportSetDlg::initData()
{
    QCameraTask* task = camera();
    if (!task) {
        // Nothing was read: no row is offered.
        for (Line& line : m_rows)
            line.spin->setEnabled(false);
        return;
    }
    const bool grabbing = task->IsShotting();
    bool stopped = false;
    for (Line& line : m_rows) {
        if (stopped) {
            line.spin->setEnabled(false);
            continue;
        }
        line.spin->setRange(line.row.minimum, line.row.maximum);
        line.spin->setSingleStep(1);
        line.spin->setToolTip(QStringLiteral("Min:%1; Max:%2; Step Value:%3")
                                  .arg(line.spin->minimum())
                                  .arg(line.spin->maximum())
                                  .arg(line.spin->singleStep()));
        unsigned value = 0;
        const unsigned code = (task->*line.row.read)(value);
        if (m_eRule == ReadRule::Stop)
            m_nInitResult = int(code);
        if (code != 0) {
            // Nothing to show: the row is not offered, so OK cannot write
            // its minimum over the camera's setting.
            line.spin->setEnabled(false);
            stopped = m_eRule == ReadRule::Stop;
            continue;
        }
        line.spin->setValue(shownValue(value, line.row.shift));
        line.read = true;
        line.shown = line.spin->value();
    }
    if (grabbing && !stopped)
        for (Line& line : m_rows)
            line.spin->setEnabled(false);
}

void VeskTransportSetDlg::cOnOKClicked()
{
    QCameraTask* task = camera();
    if (m_rows.empty() || !task)
        return;
    if (!task->IsShotting()) {
        for (Line& line : m_rows) {
            const int value = line.spin->value();
            if (!line.read || value == line.shown)
                continue;
            const unsigned code = (task->*line.row.write)(unsigned(value) << line.row.shift);
            if (code != 0) {
                const QString detail = VeskInterface::GenerateErrorDesc(static_cast<int>(code))
                    + QStringLiteral("\r\n") + VeskInterface::IntCode2DisplayCode(code);
                QFunction::ShowMessage(this, text("Operation failed."), detail, QString(), 3);
                return;
            }
            line.shown = value;
        }
    }
    accept();
}
