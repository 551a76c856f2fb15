#include "VeskGridWidgetEditor.h"

#include "VeskRectRoundWidget.h"

#include <QLocalCfg.h>

#include <basekit/VeskFunction.h>

#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomSpinBox.h>

#include <QColorDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const char* const kPresets[] = { "30", "60", "90" };

CustomLabel* makeLabel(QWidget* parent)
{
    auto* label = new CustomLabel(parent);
    label->cSetFontSize(14);
    label->cSetFontColor(QStringLiteral("DB_COLOR_VeskGridWidgetEditorColor_Label_Font"));
    label->setFixedSize(40, 32);
    return label;
}

QHBoxLayout* makeRow(QWidget* label, QWidget* control)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(label);
    row->addSpacing(6);
    row->addWidget(control);
    row->addStretch();
    return row;
}

} // namespace

VeskGridWidgetEditor::VeskGridWidgetEditor(QWidget* parent)
    : CustomMainWindow(parent)
{
    cSetTitleVisible(false);
    cSetBorderWidth(0, Custom::AllEdge);
    setAttribute(Qt::WA_TranslucentBackground, true);
    cSetBackgroundColor(QStringLiteral("DB_COLOR_VeskGridWidgetEditorColor_Background"));
    cSetBorderRadius(2, Custom::AllCorner);
    initUI();
    updateText();
}

void VeskGridWidgetEditor::initUI()
{
    auto* central = new QWidget(this);
    m_pSpacingLabel = makeLabel(central);
    m_pCombo = new CustomComboBox(central, CustomComboBox::DarkBlack, false);
    m_pCombo->setFixedSize(67, 32);
    for (const char* preset : kPresets)
        m_pCombo->addItem(QLatin1String(preset));
    m_pCombo->addItem(tr("Custom"));
    m_pSizeLabel = makeLabel(central);
    m_pSpinBox = new CustomSpinBox(central, Custom::DarkBlack);
    m_pSpinBox->setFixedSize(67, 32);
    m_pSpinBox->setRange(kCustomMin, kCustomMax);
    m_pColorLabel = makeLabel(central);
    m_pSwatch = new VeskRectRoundWidget(central);
    m_pSwatch->setBackgroundPixmap(QPixmap(QStringLiteral(":/Vesk/cross helper/colorFrame.png")));
    m_pSwatch->installEventFilter(this);

    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(20, 10, 20, 10);
    column->setSpacing(0);
    column->addLayout(makeRow(m_pSpacingLabel, m_pCombo));
    column->addSpacing(6);
    column->addLayout(makeRow(m_pSizeLabel, m_pSpinBox));
    column->addSpacing(6);
    column->addLayout(makeRow(m_pColorLabel, m_pSwatch));
    cSetCentralWidget(central);
    setFixedWidth(160);

    // Loaded before the slots are connected: the first loading announces
    // nothing.
    initValue();
    updateSize();
    using Index = void (QComboBox::*)(int);
    using Value = void (QSpinBox::*)(int);
    connect(m_pCombo, static_cast<Index>(&QComboBox::currentIndexChanged), this,
        &VeskGridWidgetEditor::onComboChanged);
    connect(
        m_pSpinBox, static_cast<Value>(&QSpinBox::valueChanged), this, &VeskGridWidgetEditor::onValueChanged);
}

void VeskGridWidgetEditor::initValue()
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg)
        return;
    const QStringList items { QStringLiteral("30"), QStringLiteral("60"), QStringLiteral("90"),
        QStringLiteral("Custom") };
    const int gap = cfg->RenderGridGap();
    const int index = cfg->IsCustomGridGap() ? kCustomIndex : items.indexOf(QString::number(gap));
    m_pSpinBox->setValue(gap);
    m_pCombo->setCurrentIndex(index);
    const QColor color(cfg->RenderGridColor());
    m_pSwatch->setColor(color);
    // A spacing that is no preset leaves no item chosen; the size row
    // follows the choice also when the index did not change.
    updateSize();
}

void VeskGridWidgetEditor::updateSize()
{
    const bool custom = m_pCombo && m_pCombo->currentIndex() == kCustomIndex;
    setFixedHeight(custom ? kHeightCustom : kHeightPreset);
    if (m_pSizeLabel)
        m_pSizeLabel->setVisible(custom);
    if (m_pSpinBox)
        m_pSpinBox->setVisible(custom);
}

void VeskGridWidgetEditor::onComboChanged(int index)
{
    updateSize();
    if (!m_pSpinBox)
        return;
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg)
        return;
    if (index == kCustomIndex) {
        // The spacing stays until the spin box changes.
        cfg->SetIsCustomGridGap(true);
        return;
    }
    cfg->SetIsCustomGridGap(false);
    if (index >= 0 && index < kCustomIndex)
        m_pSpinBox->setValue(QString::fromLatin1(kPresets[index]).toInt());
}

void VeskGridWidgetEditor::onValueChanged(int value)
{
    if (QLocalCfg* cfg = QLocalCfg::Instance())
        cfg->SetRenderGridGap(value);
    emit sigGridChanged();
}

void VeskGridWidgetEditor::updateText()
{
    if (!m_pSpacingLabel || !m_pSizeLabel || !m_pCombo || !m_pSpinBox)
        return;
    m_pSpacingLabel->setText(tr("Grid Spacing"));
    m_pSizeLabel->setText(tr("Size"));
    m_pColorLabel->setText(tr("Color"));
    m_pSpinBox->setToolTip(tr("Range:%1 to %2").arg(m_pSpinBox->minimum()).arg(m_pSpinBox->maximum()));
    const bool english = VeskInterface::language() == QLatin1String("ENG");
    setFixedWidth(english ? 220 : 160);
    for (CustomLabel* label : { m_pSpacingLabel, m_pSizeLabel, m_pColorLabel })
        label->setFixedWidth(english ? 100 : 40);
    m_pSpinBox->setFixedWidth(85);
    m_pCombo->setFixedWidth(85);
    m_pCombo->setItemText(kCustomIndex, tr("Custom"));
}

void VeskGridWidgetEditor::pickColor()
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg)
        return;
    QPointer<VeskGridWidgetEditor> alive(this);
    const QColor chosen = QColorDialog::getColor(QColor(cfg->RenderGridColor()), this, tr("Color of Grid"));
    if (!alive || !chosen.isValid())
        return;
    cfg->SetRenderGridColor(chosen.name());
    m_pSwatch->setColor(chosen);
    emit sigGridChanged();
}

bool VeskGridWidgetEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pSwatch && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        pickColor();
    return CustomMainWindow::eventFilter(watched, event);
}

void VeskGridWidgetEditor::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        updateText();
    CustomMainWindow::changeEvent(event);
}

void VeskGridWidgetEditor::keyPressEvent(QKeyEvent* event)
{
    // The pop-up stays open on Escape.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    CustomMainWindow::keyPressEvent(event);
}
