/*
 * Builds a panel of four rows, each with two labelled controls, and moves values between those
 * controls and the settings object. updateData carries the settings into the controls while the
 * change handlers are disconnected; the handlers carry an edit the other way. After a new
 * position, thickness, colour or coordinate system they emit a signal without arguments, so a
 * listener has to read the new values from the settings. With a null settings pointer, updateData
 * and the handlers return without doing anything.
 */
#include "VeskCrossHelperWidgetEditor.h"

#include "CrossHelperConfig.h"
#include "VeskRectRoundWidget.h"

#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomRadioButton.h>
#include <skinkit/CustomSpinBox.h>

#include <QButtonGroup>
#include <QColorDialog>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The context has to match the one in the QT_TRANSLATE_NOOP marks of the callers: a lookup under
// another context finds no translation and gives back the English source.
QString text(const char* source)
{
    return QCoreApplication::translate("VeskCrossHelperWidget", source);
}

CustomLabel* makeLabel(QWidget* parent)
{
    auto* label = new CustomLabel(parent);
    label->cSetFontColor(QStringLiteral("DB_COLOR_VeskCrossHelperWidgetEditorColor_Label_Font"));
    label->cSetFontSize(14);
    return label;
}

CustomSpinBox* makeSpinBox(QWidget* parent, const char* name)
{
    auto* box = new CustomSpinBox(parent, Custom::GrayWhite);
    box->cSetStyleSelector(QStringLiteral("DarkCross"));
    box->setObjectName(QLatin1String(name));
    return box;
}

// A cell: spacing 14, label, spacing 4, the control at 65 x 25, stretch.
QWidget* makeCell(QWidget* parent, CustomLabel* label, QWidget* control)
{
    auto* cell = new QWidget(parent);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addSpacing(14);
    label->setParent(cell);
    row->addWidget(label);
    row->addSpacing(4);
    control->setParent(cell);
    control->setFixedSize(65, 25);
    row->addWidget(control);
    row->addStretch();
    return cell;
}

} // namespace

VeskCrossHelperWidgetEditor::VeskCrossHelperWidgetEditor(CrossHelperConfig* config, QWidget* parent)
    : CustomMainWindow(parent)
    , m_pConfig(config)
{
    // Lets what lies behind the window show through at the corners that the radius below rounds
    // off.
    setAttribute(Qt::WA_TranslucentBackground, true);
    cSetTitleVisible(false);
    cSetBorderWidth(0, Custom::AllEdge);
    cSetBackgroundColor(QStringLiteral("DB_COLOR_VeskCrossHelperWidgetEditorColor_Background"));
    cSetBorderRadius(2, Custom::AllCorner);
    initUI();
}

// The order matters: the widgets are made first, then given their texts and measured, then laid
// out, and the handlers are connected last, so nothing done here can write to the settings.
void VeskCrossHelperWidgetEditor::initUI()
{
    auto* central = new QWidget(this);
    m_pWidgetCoor = new CustomRadioButton(central);
    m_pWidgetCoor->setObjectName(QStringLiteral("WidgetCoorBox"));
    m_pImageCoor = new CustomRadioButton(central);
    m_pImageCoor->setObjectName(QStringLiteral("ImageCoorBox"));
    // The two radio buttons end up in different cells, and Qt makes radio buttons exclude each
    // other by themselves only under one parent. The group keeps exactly one of them chosen across
    // the cells.
    m_pCoorGroup = new QButtonGroup(this);
    m_pCoorGroup->addButton(m_pWidgetCoor);
    m_pCoorGroup->addButton(m_pImageCoor);
    m_pX = makeSpinBox(central, "CoordinatesX");
    m_pY = makeSpinBox(central, "CoordinatesY");
    m_pThickness = makeSpinBox(central, "ThicknessSpinBox");
    m_pCenterBtn = new CustomPushButton(central, CustomPushButton::DarkBlack);
    m_pCenterBtn->setObjectName(QStringLiteral("DisplayBtn"));
    m_pSwatch = new VeskRectRoundWidget(central);
    m_pZoomBox = new CustomCheckBox(central, CustomCheckBox::DarkSwitch);
    m_pZoomBox->setObjectName(QStringLiteral("CenterZoomBox"));
    m_pWindowLabel = makeLabel(central);
    m_pImageLabel = makeLabel(central);
    m_pXLabel = makeLabel(central);
    m_pYLabel = makeLabel(central);
    m_pThicknessLabel = makeLabel(central);
    m_pPositionLabel = makeLabel(central);
    m_pColorLabel = makeLabel(central);
    m_pZoomLabel = makeLabel(central);
    // The labels measure their texts before the cells fix their heights.
    updateText();

    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(14);
    const struct {
        CustomLabel* leftLabel;
        QWidget* left;
        CustomLabel* rightLabel;
        QWidget* right;
    } rows[] = {
        { m_pWindowLabel, m_pWidgetCoor, m_pImageLabel, m_pImageCoor },
        { m_pXLabel, m_pX, m_pYLabel, m_pY },
        { m_pThicknessLabel, m_pThickness, m_pPositionLabel, m_pCenterBtn },
        { m_pColorLabel, m_pSwatch, m_pZoomLabel, m_pZoomBox },
    };
    // With labels no higher than the 25 pixel controls, the column is 14 + 4 x (25 + 8) + 8 = 154
    // pixels high.
    for (const auto& r : rows) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(makeCell(central, r.leftLabel, r.left));
        row->addWidget(makeCell(central, r.rightLabel, r.right));
        row->addSpacing(14);
        column->addLayout(row);
        column->addSpacing(8);
    }
    column->addSpacing(8);
    cSetCentralWidget(central);

    m_pSwatch->setBackgroundPixmap(QPixmap(QStringLiteral(":/Vesk/cross helper/colorFrame.png")));
    // Presses on the swatch arrive in eventFilter, which opens the colour dialog.
    m_pSwatch->installEventFilter(this);
    updateText();
    connectSignals(true);
}

// The labels of the two coordinate system buttons are left out, so their texts do not widen the
// shared column.
QList<CustomLabel*> VeskCrossHelperWidgetEditor::valueLabels() const
{
    return { m_pXLabel, m_pYLabel, m_pThicknessLabel, m_pPositionLabel, m_pColorLabel, m_pZoomLabel };
}

void VeskCrossHelperWidgetEditor::updateText()
{
    // The zoom label is the last widget initUI makes, so once it is set, all the pointers used
    // below are set too. A language change that comes earlier is ignored.
    if (!m_pZoomLabel)
        return;
    m_pWindowLabel->setText(text(QT_TRANSLATE_NOOP("VeskCrossHelperWidget", "Window Coordinates")));
    m_pImageLabel->setText(text(QT_TRANSLATE_NOOP("VeskCrossHelperWidget", "Image Coordinates")));
    m_pXLabel->setText(text(QT_TRANSLATE_NOOP("VeskCrossHelperWidget", "Axis X")));
    m_pYLabel->setText(text(QT_TRANSLATE_NOOP("VeskCrossHelperWidget", "Axis Y")));
    m_pThicknessLabel->setText(text(QT_TRANSLATE_NOOP("VeskCrossHelperWidget", "Thickness")));
    m_pPositionLabel->setText(text(QT_TRANSLATE_NOOP("VeskCrossHelperWidget", "Position")));
    m_pColorLabel->setText(text(QT_TRANSLATE_NOOP("VeskCrossHelperWidget", "Color")));
    m_pZoomLabel->setText(text(QT_TRANSLATE_NOOP("VeskCrossHelperWidget", "Zoom Center")));
    m_pCenterBtn->setText(text(QT_TRANSLATE_NOOP("VeskCrossHelperWidget", "Center")));
    // One column width for the six value labels, so that the controls line
    // up whatever the language.
    int w = kMinLabelWidth;
    const QList<CustomLabel*> labels = valueLabels();
    for (CustomLabel* label : labels) {
        // The pass before left minimum and maximum at the same width; both limits are lifted so
        // that each label is measured without them. If the widest hint is 70 and kMinLabelWidth is
        // less, all six labels become 70 wide.
        label->setMinimumWidth(0);
        label->setMaximumWidth(QWIDGETSIZE_MAX);
        w = std::max(w, label->sizeHint().width());
    }
    for (CustomLabel* label : labels)
        label->setFixedWidth(w);
    fitLabelHeights();
}

void VeskCrossHelperWidgetEditor::fitLabelHeights()
{
    // Each label as high as its text in the skin's font, which the skin
    // sets when the label is polished and again after a skin switch.
    for (CustomLabel* label : { m_pWindowLabel, m_pImageLabel, m_pXLabel, m_pYLabel, m_pThicknessLabel,
             m_pPositionLabel, m_pColorLabel, m_pZoomLabel }) {
        label->ensurePolished();
        label->setFixedHeight(label->sizeHint().height());
    }
}

void VeskCrossHelperWidgetEditor::showEvent(QShowEvent* event)
{
    // Measures again on each show, so a font that changed while the window was hidden is taken
    // into account.
    fitLabelHeights();
    CustomMainWindow::showEvent(event);
}

// Calls have to alternate between on and off. A second call with true would connect every handler
// twice, and one edit would then run it twice.
void VeskCrossHelperWidgetEditor::connectSignals(bool on)
{
    using Spin = void (QSpinBox::*)(int);
    // The typed pointer picks the int signal where QSpinBox has overloads of valueChanged.
    const Spin changed = &QSpinBox::valueChanged;
    if (on) {
        for (CustomSpinBox* box : { m_pX, m_pY, m_pThickness })
            connect(box, changed, this, &VeskCrossHelperWidgetEditor::on_SpinBoxValueChange);
        connect(m_pZoomBox, &QCheckBox::stateChanged, this, &VeskCrossHelperWidgetEditor::on_CheckBox);
        connect(m_pCenterBtn, &QPushButton::clicked, this, &VeskCrossHelperWidgetEditor::on_Clicked);
        connect(
            m_pCoorGroup, &QButtonGroup::idClicked, this, &VeskCrossHelperWidgetEditor::on_BtnGroupClicked);
    } else {
        for (CustomSpinBox* box : { m_pX, m_pY, m_pThickness })
            disconnect(box, changed, this, &VeskCrossHelperWidgetEditor::on_SpinBoxValueChange);
        disconnect(m_pZoomBox, &QCheckBox::stateChanged, this, &VeskCrossHelperWidgetEditor::on_CheckBox);
        disconnect(m_pCenterBtn, &QPushButton::clicked, this, &VeskCrossHelperWidgetEditor::on_Clicked);
        disconnect(
            m_pCoorGroup, &QButtonGroup::idClicked, this, &VeskCrossHelperWidgetEditor::on_BtnGroupClicked);
    }
}

void VeskCrossHelperWidgetEditor::updateData(const QRect& bounds)
{
    if (!m_pConfig)
        return;
    // Without this, setting X would run on_SpinBoxValueChange, which stores all three boxes at
    // once. With a stored position of (320, 240) and a Y box still at 0, loading X would overwrite
    // the stored 240 with 0 and also clear the centred flag.
    connectSignals(false);
    // The range goes in before the value, because a spin box clamps to the range it has: under an
    // old range of 0 to 99, a stored 500 would show as 99. The edges of a QRect are inclusive, so
    // bounds of 640 x 480 at the origin allow 0 to 639 and 0 to 479.
    m_pX->setRange(bounds.left(), bounds.right());
    m_pX->setValue(m_pConfig->GetCrossX());
    m_pX->setToolTip(QStringLiteral("%1~%2").arg(bounds.left()).arg(bounds.right()));
    m_pY->setRange(bounds.top(), bounds.bottom());
    m_pY->setValue(m_pConfig->GetCrossY());
    m_pY->setToolTip(QStringLiteral("%1~%2").arg(bounds.top()).arg(bounds.bottom()));
    m_pThickness->setRange(1, 10);
    m_pThickness->setValue(m_pConfig->GetCrossThickness());
    m_pThickness->setToolTip(QStringLiteral("1~10"));
    m_pSwatch->setColor(QColor(m_pConfig->GetCrossColor()));
    m_pZoomBox->setChecked(m_pConfig->GetCrossEnableZoom());
    if (m_pConfig->GetCrossIsImageCoor())
        m_pImageCoor->setChecked(true);
    else
        m_pWidgetCoor->setChecked(true);
    connectSignals(true);
}

// Serves all three boxes, so the new value passed in is not used and each box is read instead. The
// sender decides about the centred flag: a new thickness leaves a centred cross centred.
void VeskCrossHelperWidgetEditor::on_SpinBoxValueChange(int)
{
    if (!m_pConfig)
        return;
    m_pConfig->SetCrossX(m_pX->value());
    m_pConfig->SetCrossY(m_pY->value());
    m_pConfig->SetCrossThickness(m_pThickness->value());
    // A typed position is where the user wants the cross, not the centre.
    if (sender() == m_pX || sender() == m_pY)
        m_pConfig->SetCrossCentral(false);
    emit SigCrossParameterChange();
}

void VeskCrossHelperWidgetEditor::on_CheckBox(int state)
{
    if (!m_pConfig)
        return;
    // Only the setting is written; no signal goes out for this switch.
    m_pConfig->SetCrossEnableZoom(state != Qt::Unchecked);
}

void VeskCrossHelperWidgetEditor::on_Clicked()
{
    if (!m_pConfig)
        return;
    // Only the flag is set here. The X and Y boxes keep their numbers until updateData loads them
    // again.
    m_pConfig->SetCrossCentral(true);
    emit SigCrossParameterChange();
}

void VeskCrossHelperWidgetEditor::on_BtnGroupClicked(int)
{
    if (!m_pConfig)
        return;
    const bool image = m_pImageCoor->isChecked();
    // A click on the button already chosen also arrives here, and must not announce a change of
    // system.
    if (image == m_pConfig->GetCrossIsImageCoor())
        return;
    // The numbers stay; the overlay clamps them in the other system.
    m_pConfig->SetCrossIsImageCoor(image);
    emit SigCrossCoorChanged();
}

void VeskCrossHelperWidgetEditor::pickColor()
{
    if (!m_pConfig)
        return;
    // The dialog runs its own event loop, in which this editor can be destroyed. The guard is
    // tested first after it returns, since reading m_pConfig needs a living editor; a cancelled
    // dialog returns an invalid colour.
    QPointer<VeskCrossHelperWidgetEditor> alive(this);
    const QColor chosen = QColorDialog::getColor(QColor(m_pConfig->GetCrossColor()), this,
        text(QT_TRANSLATE_NOOP("VeskCrossHelperWidget", "Color of Cross Line")));
    if (!alive || !m_pConfig || !chosen.isValid())
        return;
    // Stored as text such as #ff0000 for red, which the QColor constructor in updateData reads
    // back.
    m_pConfig->SetCrossColor(chosen.name());
    m_pSwatch->setColor(chosen);
    emit SigCrossParameterChange();
}

bool VeskCrossHelperWidgetEditor::eventFilter(QObject* watched, QEvent* event)
{
    // The cast is valid only because the event type is tested before it.
    if (watched == m_pSwatch && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        pickColor();
    return CustomMainWindow::eventFilter(watched, event);
}

void VeskCrossHelperWidgetEditor::hideEvent(QHideEvent* event)
{
    // Drops the text selection, so the boxes do not come back with digits still marked when the
    // window is shown again.
    for (CustomSpinBox* box : { m_pX, m_pY, m_pThickness })
        if (box && box->cInterLineEdit())
            box->cInterLineEdit()->deselect();
    CustomMainWindow::hideEvent(event);
}

void VeskCrossHelperWidgetEditor::changeEvent(QEvent* event)
{
    // New texts have new widths, so updateText also measures the labels again.
    if (event->type() == QEvent::LanguageChange)
        updateText();
    CustomMainWindow::changeEvent(event);
}
