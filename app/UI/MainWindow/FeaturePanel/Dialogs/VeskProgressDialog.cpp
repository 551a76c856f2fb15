/*
 * Shows how far a device file transfer has got, as a byte bar with two texts under it. A transfer
 * begins with initInfo, which sets the direction and zeroes the total; setTotalBytes must then
 * bring the size before setCurBytes has an effect. Both setters feed the bar's 64-bit counts and
 * the base class's int range, and write the byte text through writeBytes.
 */
#include "VeskProgressDialog.h"

#include "VeskFileAccessProgress.h"

#include <skinkit/CustomLabel.h>
#include <skinkit/CustomTitleBar.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The texts belong to the file access dialog.
QString trText(const char* text)
{
    // The context must match the one in the translation files; without a match, translate gives
    // back the English text.
    return QCoreApplication::translate("VeskFileAccessDialog", text);
}

} // namespace

VeskProgressDialog::VeskProgressDialog(bool isImport, QWidget* parent)
    : CustomMainWindow(parent)
{
    setObjectName(QStringLiteral("VeskProgressDialog"));
    initUI();
    // Writes to the bar and both labels at once, so initUI must have made them first.
    initInfo(isImport);
}

void VeskProgressDialog::initUI()
{
    cEnableDefualtShadow();
    if (CustomTitleBar* title = cTitleBar())
        title->cSetTitleControls({});
    cSetEnableButtonBar(false);
    auto* central = new QWidget(this);
    m_pProgress = new VeskFileAccessProgress(central);
    m_pProgress->setFixedHeight(25);
    m_pBytesLabel = new CustomLabel(central);
    m_pPercentLabel = new CustomLabel(central);
    m_pBytesLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pPercentLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (CustomLabel* label : { m_pBytesLabel, m_pPercentLabel }) {
        label->cSetFontSize(13);
        label->cSetFontColor(QStringLiteral("DB_COLOR_CommonColor_Font_Little_Black"));
    }
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_pBytesLabel);
    row->addStretch();
    row->addWidget(m_pPercentLabel);
    auto* box = new QVBoxLayout(central);
    box->setContentsMargins(10, 10, 10, 10);
    box->setSpacing(0);
    box->addSpacing(10);
    box->addWidget(m_pProgress);
    box->addSpacing(5);
    box->addLayout(row);
    box->addSpacing(10);
    cSetCentralWidget(central);
    setFixedSize(350, 120);
}

void VeskProgressDialog::writeBytes(qint64 done, qint64 total)
{
    const QString text = m_bImport ? trText("%1/%2 bytes imported...") : trText("%1/%2 bytes exported...");
    m_pBytesLabel->setText(text.arg(done).arg(total));
}

void VeskProgressDialog::initInfo(bool isImport)
{
    m_bImport = isImport;
    m_pProgress->setMinimum(0);
    // A total of 0 makes the bar paint empty, and lets the next setTotalBytes through even when
    // the new file is as large as the last one.
    m_pProgress->setTotalBytes(0);
    m_pProgress->setFixedHeight(25);
    m_pProgress->repaint();
    if (CustomTitleBar* title = cTitleBar())
        title->cSetTitleText(isImport ? trText("Import Progress") : trText("Export Progress"));
    m_pPercentLabel->setText(QStringLiteral("0%"));
    writeBytes(0, 0);
}

void VeskProgressDialog::setTotalBytes(qint64 total)
{
    if (!m_pProgress || !m_pPercentLabel || !m_pBytesLabel || total == m_pProgress->totalBytes())
        return;
    m_pProgress->setTotalBytes(total);
    // QProgressBar counts in int: the painted share uses the 64-bit counts.
    m_pProgress->setMaximum(int(qMin<qint64>(total, INT_MAX)));
    writeBytes(0, total);
}

void VeskProgressDialog::setCurBytes(qint64 done)
{
    if (!m_pProgress || !m_pPercentLabel || !m_pBytesLabel || m_pProgress->totalBytes() == 0)
        return;
    const qint64 total = m_pProgress->totalBytes();
    m_pProgress->setCurBytes(done);
    m_pProgress->setValue(int(qMin<qint64>(done, INT_MAX)));
    // setValue asks for no repaint when its int is unchanged, as for counts beyond INT_MAX, while
    // the painted share still moves.
    m_pProgress->update();
    writeBytes(done, total);
    // Truncated, not rounded: 2047 of 2048 bytes is 99.95 and shows 99%.
    const int percent = int(double(done) / double(total) * 100.0);
    m_pPercentLabel->setText(QStringLiteral("%1%").arg(percent));
}
