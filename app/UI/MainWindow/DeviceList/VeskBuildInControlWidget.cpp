/*
 * Builds a fixed-size settings dialog in which a list on the left switches a stack between two
 * pages, one filtering cameras by vendor and model, the other setting how many lost packets to
 * ignore. Each showing loads the stored values from VeskInterface and QLocalCfg into the pages,
 * and only OK writes them back. The filter switches and the buttons carry a number as user data,
 * which shared slots read from the sender to decide what to do. A language change sets all texts
 * again and refits the label widths to them.
 */
#include "VeskBuildInControlWidget.h"

#include "QLocalCfg.h"

#include <basekit/VeskFunction.h>
#include <skinkit/Custom.h>
#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomLineEdit.h>
#include <skinkit/CustomLineWidget.h>
#include <skinkit/CustomListWidget.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomSpinBox.h>
#include <skinkit/CustomTitleBar.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QListWidgetItem>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtDebug>

#include <new>

// The width of every label of the camera filter page.
int nLabelWidth = 105;

namespace {

// Switch user data: the list each switch turns on.
enum FilterSwitch { VendorExclude = 0, VendorInclude = 1, ModelExclude = 2, ModelInclude = 3 };

// Values stored as user data on the two buttons and read back in onButtonClicked. They only have
// to differ from each other.
const int kOKData = 2;
const int kCancelData = 3;

// Every text of the dialog and its pages is translated in the dialog's
// context.
QString text(const char* source)
{
    // The context has to match the one in the QT_TRANSLATE_NOOP marks of updateText. With another
    // context the lookup finds no entry and Qt returns the source text.
    return QCoreApplication::translate("VeskBuildInControlWidget", source);
}

// The list is wider in English, 230 pixels against 160. The value depends on the current language,
// so updateText asks for it again after a change.
int pageListWidth()
{
    return VeskInterface::language() == QLatin1String("ENG") ? 230 : 160;
}

// Labels of one column share one width, at least `least` and enough for the
// widest of their texts in the font they draw with, so that no translation
// is cut.
void fitLabelWidth(std::initializer_list<CustomLabel*> labels, int least)
{
    // Starts from the least width, not the present one, so a column can shrink again after a
    // change to shorter texts. With least 105, texts 90 and 130 pixels wide, no contents margins
    // and a margin of 2, the needs are 94 and 134, and every label gets 134.
    int width = least;
    for (CustomLabel* label : labels) {
        const QMargins m = label->contentsMargins();
        width = qMax(width,
            label->fontMetrics().horizontalAdvance(label->text()) + m.left() + m.right()
                + 2 * label->margin());
    }
    // A second pass, because the widest need is known only after all labels have been measured.
    for (CustomLabel* label : labels)
        label->setFixedWidth(width);
}

} // namespace

// Returns null when the allocation fails; initUI tests the result before using it.
CustomLineEdit* createEdit(QWidget* parent)
{
    auto* edit = new (std::nothrow) CustomLineEdit(parent, CustomLineEdit::GrayWhite);
    if (edit)
        edit->setFixedHeight(32);
    return edit;
}

// The width is only a starting value that fitLabelWidth replaces later, while the height of 32
// stays and matches the edits from createEdit. Returns null when the allocation fails.
CustomLabel* createLabel(QWidget* parent, int width)
{
    auto* label = new (std::nothrow) CustomLabel(parent);
    if (!label)
        return nullptr;
    label->cSetFontSize(14, Custom::Normal);
    label->cSetFontColor(QStringLiteral("DB_COLOR_CommonColor_Font_Little_Black"), Custom::Normal);
    label->setFixedSize(width, 32);
    return label;
}

// Takes the button's size hint but no less than 74 by 24. A hint of 60 by 30 gives 74 by 30. A
// null button is ignored.
void setButtonSize(CustomPushButton* button)
{
    if (!button)
        return;
    button->setFixedSize(1, 1);
    const QSize hint = button->sizeHint();
    button->setFixedSize(qMax(74, hint.width()), qMax(24, hint.height()));
}

// ---- camera filter page ---------------------------------------------------------

CameraFilterWidget::CameraFilterWidget(QWidget* parent)
    : QWidget(parent)
{
    if (!initUI())
        return;
    // Labels 4 to 7 belong to the edits and start hidden with them, in step with switches that
    // start off. This has to be done here: setChecked(false) on a switch that is already off emits
    // no signal, so loadCfg would not hide the rows.
    for (int i = 4; i < 8; ++i)
        m_pLabels[i]->hide();
    for (CustomLineEdit* edit :
        { m_pVendorExcludeEdit, m_pVendorIncludeEdit, m_pModelExcludeEdit, m_pModelIncludeEdit })
        edit->hide();
    // Connected before loadCfg ever runs, because loading relies on the switches' signals to show
    // the right rows.
    for (CustomCheckBox* box : { m_pVendorExclude, m_pVendorInclude, m_pModelExclude, m_pModelInclude })
        if (!connect(box, &QCheckBox::stateChanged, this, &CameraFilterWidget::onCheckStateChanged))
            qCritical("CameraFilterWidget: a filter switch could not be connected");
    updateText();
}

// Creates everything first, tests it all, and only then configures and lays it out. False tells
// the constructor to stop before hiding or connecting anything.
bool CameraFilterWidget::initUI()
{
    m_pVendorExclude = new (std::nothrow) CustomCheckBox(this, CustomCheckBox::GraySwitch);
    m_pVendorInclude = new (std::nothrow) CustomCheckBox(this, CustomCheckBox::GraySwitch);
    m_pModelExclude = new (std::nothrow) CustomCheckBox(this, CustomCheckBox::GraySwitch);
    m_pModelInclude = new (std::nothrow) CustomCheckBox(this, CustomCheckBox::GraySwitch);
    m_pVendorExcludeEdit = createEdit(this);
    m_pVendorIncludeEdit = createEdit(this);
    m_pModelExcludeEdit = createEdit(this);
    m_pModelIncludeEdit = createEdit(this);
    // The loop variable is a reference to the pointer, so the new labels land in the member array
    // and not in a copy.
    for (CustomLabel*& label : m_pLabels)
        label = createLabel(this, nLabelWidth);
    m_pSeparator = new (std::nothrow) CustomLineWidget(this);
    m_pContainer = new (std::nothrow) QWidget(this);
    for (QWidget* w : std::initializer_list<QWidget*> { m_pVendorExclude, m_pVendorInclude, m_pModelExclude,
             m_pModelInclude, m_pVendorExcludeEdit, m_pVendorIncludeEdit, m_pModelExcludeEdit,
             m_pModelIncludeEdit, m_pSeparator, m_pContainer })
        if (!w)
            return false;
    for (CustomLabel* label : m_pLabels)
        if (!label)
            return false;

    // The number is stored as a string and turned back with toString().toInt() in
    // onCheckStateChanged. Both ends have to keep the same form.
    m_pVendorExclude->cSetUserData(QString::number(VendorExclude));
    m_pVendorInclude->cSetUserData(QString::number(VendorInclude));
    m_pModelExclude->cSetUserData(QString::number(ModelExclude));
    m_pModelInclude->cSetUserData(QString::number(ModelInclude));
    m_pSeparator->cSetLineType(CustomLineWidget::Horizontal);
    m_pSeparator->cSetBackgroundColor(QStringLiteral("DB_COLOR_CommonColor_SeparatorLine"), Custom::Normal);
    m_pSeparator->setFixedHeight(1);

    // The widgets were created as children of the page, so they have an owner even if initUI gives
    // up early. Here they move into the container, whose layout and height govern them from now
    // on.
    for (QWidget* w : { static_cast<QWidget*>(m_pVendorExclude), static_cast<QWidget*>(m_pVendorInclude),
             static_cast<QWidget*>(m_pModelExclude), static_cast<QWidget*>(m_pModelInclude),
             static_cast<QWidget*>(m_pVendorExcludeEdit), static_cast<QWidget*>(m_pVendorIncludeEdit),
             static_cast<QWidget*>(m_pModelExcludeEdit), static_cast<QWidget*>(m_pModelIncludeEdit) })
        w->setParent(m_pContainer);
    for (CustomLabel* label : m_pLabels)
        label->setParent(m_pContainer);
    m_pSeparator->setParent(m_pContainer);

    auto* column = new (std::nothrow) QVBoxLayout(m_pContainer);
    if (!column)
        return false;
    column->setContentsMargins(45, 25, 45, 0);
    column->setSpacing(0);
    // Label and field share the row's width at 100 to 260. A switch is aligned left so that it
    // keeps its own size, while an edit fills its cell.
    auto addRow = [&](CustomLabel* label, QWidget* field, bool isSwitch) {
        auto* row = new QHBoxLayout();
        row->addWidget(label, 100);
        row->addSpacing(27);
        if (isSwitch)
            row->addWidget(field, 260, Qt::AlignLeft);
        else
            row->addWidget(field, 260);
        column->addLayout(row);
    };
    // Labels 0 to 3 name the switches and 4 to 7 the edits, an edit's label being its switch's
    // index plus 4. The order is vendor exclude, model exclude, vendor include, model include,
    // which differs from FilterSwitch, where ModelExclude is 2 but its label here is 1.
    addRow(m_pLabels[0], m_pVendorExclude, true);
    column->addSpacing(6);
    addRow(m_pLabels[4], m_pVendorExcludeEdit, false);
    column->addSpacing(6);
    addRow(m_pLabels[1], m_pModelExclude, true);
    column->addSpacing(6);
    addRow(m_pLabels[5], m_pModelExcludeEdit, false);
    column->addSpacing(12);
    column->addWidget(m_pSeparator);
    column->addSpacing(12);
    addRow(m_pLabels[2], m_pVendorInclude, true);
    column->addSpacing(6);
    addRow(m_pLabels[6], m_pVendorIncludeEdit, false);
    column->addSpacing(6);
    addRow(m_pLabels[3], m_pModelInclude, true);
    column->addSpacing(6);
    addRow(m_pLabels[7], m_pModelIncludeEdit, false);
    // 480 pixels where the page has them; in a narrower page the edits give
    // way rather than run past the dialog's edge.
    m_pContainer->setMaximumWidth(480);

    auto* page = new (std::nothrow) QVBoxLayout(this);
    if (!page)
        return false;
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(m_pContainer);
    // Takes up the height left over, so the container stays at the top when rows are hidden and it
    // gets shorter.
    page->addStretch();
    return true;
}

void CameraFilterWidget::updateText()
{
    if (!m_pContainer)
        return;
    // The position in this array is the index into m_pLabels, so the order must follow the rows of
    // initUI. QT_TRANSLATE_NOOP only marks the strings for extraction; text() translates them when
    // they are set.
    const char* const texts[] = { QT_TRANSLATE_NOOP("VeskBuildInControlWidget", "Vendor Exclude"),
        QT_TRANSLATE_NOOP("VeskBuildInControlWidget", "Model  Exclude"),
        QT_TRANSLATE_NOOP("VeskBuildInControlWidget", "Vendor Include"),
        QT_TRANSLATE_NOOP("VeskBuildInControlWidget", "Model  Include"),
        QT_TRANSLATE_NOOP("VeskBuildInControlWidget", "Vendor"),
        QT_TRANSLATE_NOOP("VeskBuildInControlWidget", "Model"),
        QT_TRANSLATE_NOOP("VeskBuildInControlWidget", "Vendor"),
        QT_TRANSLATE_NOOP("VeskBuildInControlWidget", "Model") };
    for (int i = 0; i < 8; ++i)
        m_pLabels[i]->setText(text(texts[i]));
    // Has to follow the setText calls, since the widths are measured from the labels' present
    // texts.
    fitLabels();
}

// Called after each text change and again from the dialog's showEvent, when the labels' font may
// differ from the one measured before.
void CameraFilterWidget::fitLabels()
{
    if (m_pContainer)
        fitLabelWidth({ m_pLabels[0], m_pLabels[1], m_pLabels[2], m_pLabels[3], m_pLabels[4], m_pLabels[5],
                          m_pLabels[6], m_pLabels[7] },
            nLabelWidth);
}

// Gives the switch for the same attribute with the opposite sense. Null for an unknown number,
// which makes onCheckStateChanged stop before it uses labelOf and editOf.
CustomCheckBox* CameraFilterWidget::pairOf(int data) const
{
    switch (data) {
    case VendorExclude:
        return m_pVendorInclude;
    case VendorInclude:
        return m_pVendorExclude;
    case ModelExclude:
        return m_pModelInclude;
    case ModelInclude:
        return m_pModelExclude;
    default:
        return nullptr;
    }
}

// Follows the order of the rows and not that of the enum values, so the index cannot be computed
// as the number plus 4: ModelExclude is 2 but has label 5.
CustomLabel* CameraFilterWidget::labelOf(int data) const
{
    switch (data) {
    case VendorExclude:
        return m_pLabels[4];
    case ModelExclude:
        return m_pLabels[5];
    case VendorInclude:
        return m_pLabels[6];
    case ModelInclude:
        return m_pLabels[7];
    default:
        return nullptr;
    }
}

// Must know the same numbers as pairOf and labelOf, since onCheckStateChanged uses the result
// without a null test.
CustomLineEdit* CameraFilterWidget::editOf(int data) const
{
    switch (data) {
    case VendorExclude:
        return m_pVendorExcludeEdit;
    case VendorInclude:
        return m_pVendorIncludeEdit;
    case ModelExclude:
        return m_pModelExcludeEdit;
    case ModelInclude:
        return m_pModelIncludeEdit;
    default:
        return nullptr;
    }
}

// Shared by the four switches and dependent on sender(), so a direct call from other code finds no
// box and does nothing.
void CameraFilterWidget::onCheckStateChanged(int state)
{
    auto* box = qobject_cast<CustomCheckBox*>(sender());
    if (!box || !m_pContainer)
        return;
    // toInt gives 0 for text that is no number, and 0 is VendorExclude, so each connected switch
    // needs its user data set beforehand.
    const int data = box->cUserData().toString().toInt();
    CustomCheckBox* pair = pairOf(data);
    if (!pair)
        return;
    // Turning the pair off emits its own stateChanged and enters this slot again with the pair as
    // sender. That inner call has `on` false, hides the pair's row and goes no deeper. Turning
    // vendor include on while vendor exclude is on thus swaps the two rows.
    const bool on = state == Qt::Checked;
    // An attribute is included or excluded, never both.
    if (on)
        pair->setChecked(false);
    labelOf(data)->setVisible(on);
    editOf(data)->setVisible(on);
    // Hidden rows drop out of the layout's size hint, so the fixed height is set anew each time a
    // row appears or goes.
    m_pContainer->setFixedHeight(m_pContainer->sizeHint().height());
}

// Fills all four edits, including those whose switch is off, so a text kept from earlier reappears
// when its switch is turned on. The rows themselves are shown and hidden by onCheckStateChanged as
// the switches change.
void CameraFilterWidget::loadCfg()
{
    if (!m_pContainer)
        return;
    m_pModelExcludeEdit->setText(VeskInterface::modelFilterExclude());
    m_pModelIncludeEdit->setText(VeskInterface::modelFilterInclude());
    m_pVendorExcludeEdit->setText(VeskInterface::vendorFilterExclude());
    m_pVendorIncludeEdit->setText(VeskInterface::vendorFilterInclude());
    // State 0 is neither, 1 include and 2 exclude, the same coding saveCfg writes. The switch that
    // must be off is cleared before the other is set, so the slot has no pair left to clear.
    auto apply = [](int state, CustomCheckBox* include, CustomCheckBox* exclude) {
        switch (state) {
        case 0:
            include->setChecked(false);
            exclude->setChecked(false);
            break;
        case 1:
            exclude->setChecked(false);
            include->setChecked(true);
            break;
        case 2:
            include->setChecked(false);
            exclude->setChecked(true);
            break;
        default:
            break; // an unknown state leaves the switches as they are
        }
    };
    apply(VeskInterface::vendorFilterState(), m_pVendorInclude, m_pVendorExclude);
    apply(VeskInterface::modelFilterState(), m_pModelInclude, m_pModelExclude);
}

// Counterpart of loadCfg, reached only through OK. It reads the widgets directly, so whatever they
// show at that moment is stored.
void CameraFilterWidget::saveCfg()
{
    if (!m_pContainer)
        return;
    auto state = [](CustomCheckBox* include, CustomCheckBox* exclude) {
        // Include is tested first and would win if both were on, a case onCheckStateChanged
        // prevents. With include off and exclude on the result is 2, with both off 0.
        return include->isChecked() ? 1 : exclude->isChecked() ? 2 : 0;
    };
    VeskInterface::setModelFilterState(state(m_pModelInclude, m_pModelExclude));
    VeskInterface::setVendorFilterState(state(m_pVendorInclude, m_pVendorExclude));
    // The texts as they stand, whichever switch is on.
    VeskInterface::setVendorFilterInclude(m_pVendorIncludeEdit->text());
    VeskInterface::setVendorFilterExclude(m_pVendorExcludeEdit->text());
    VeskInterface::setModelFilterInclude(m_pModelIncludeEdit->text());
    VeskInterface::setModelFilterExclude(m_pModelExcludeEdit->text());
}

// ---- lost-packet page -------------------------------------------------------------

LostPacketThresholdWidget::LostPacketThresholdWidget(QWidget* parent)
    : QWidget(parent)
{
    // Texts are set only when all widgets exist. There is nothing to connect, as the value is read
    // from the spin box when it is applied.
    if (initUI())
        updateText();
}

bool LostPacketThresholdWidget::initUI()
{
    auto* container = new (std::nothrow) QWidget(this);
    m_pSpinBox = new (std::nothrow) CustomSpinBox(container, Custom::GrayWhite);
    m_pLabel = createLabel(container, 200);
    if (!container || !m_pSpinBox || !m_pLabel)
        return false;
    // Limits what the user can enter, and with it what apply hands to the configuration.
    m_pSpinBox->setRange(0, 1000);
    m_pSpinBox->setFixedHeight(32);
    auto* column = new QVBoxLayout(container);
    // Margins, spacing, the 100 to 260 split and the 480 limit repeat those of the camera filter
    // page. Change them in both places to keep the pages alike.
    column->setContentsMargins(45, 25, 45, 0);
    auto* row = new QHBoxLayout();
    row->addWidget(m_pLabel, 100);
    row->addSpacing(27);
    row->addWidget(m_pSpinBox, 260, Qt::AlignLeft);
    column->addLayout(row);
    container->setMaximumWidth(480);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(container);
    page->addStretch();
    return true;
}

void LostPacketThresholdWidget::updateText()
{
    if (m_pLabel)
        m_pLabel->setText(text("Lostpacket Ignore Number"));
    fitLabels();
}

void LostPacketThresholdWidget::fitLabels()
{
    // 200 is also the width the label was created with, so it grows for a long translation but
    // does not fall below its first size.
    if (m_pLabel)
        fitLabelWidth({ m_pLabel }, 200);
}

// Without a configuration object the spin box keeps the value it already shows.
void LostPacketThresholdWidget::restore()
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (cfg && m_pSpinBox)
        m_pSpinBox->setValue(cfg->GetIgnoreNumber());
}

// Writes the value back through the same object restore reads from, so a value that is applied is
// the one the next showing starts with.
void LostPacketThresholdWidget::apply()
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (cfg && m_pSpinBox)
        cfg->SetIgnoreNumber(m_pSpinBox->value(), false);
}

// ---- the dialog ---------------------------------------------------------------------

VeskBuildInControlWidget::VeskBuildInControlWidget(QWidget* parent)
    : CustomMainWindow(parent)
{
    // Signals are connected only after initUI has selected the first row, so that selection does
    // not reach ListOptionsRowChanged. This is why initUI sets the stack's page itself.
    if (!initUI())
        return;
    updateText();
    // The chain stops at the first connection that fails, leaving those after it unmade, and one
    // message covers all three.
    const bool ok
        = connect(m_pCancelBtn, &QPushButton::clicked, this, &VeskBuildInControlWidget::onButtonClicked)
        && connect(m_pOKBtn, &QPushButton::clicked, this, &VeskBuildInControlWidget::onButtonClicked)
        && connect(m_pListOptions, &QListWidget::currentRowChanged, this,
            &VeskBuildInControlWidget::ListOptionsRowChanged);
    if (!ok)
        qCritical("VeskBuildInControlWidget: a signal could not be connected");
}

bool VeskBuildInControlWidget::initUI()
{
    setFixedSize(640, 470);
    cSetBackgroundColor(QStringLiteral("DB_COLOR_CommonColor_Widget_Background"), Custom::Normal);
    cSetStrechEdges(CustomMainWindow::StrechEdges(QFlag(203)));
    cSetEnableButtonBar(false);

    m_pOKBtn = new (std::nothrow) CustomPushButton(this, CustomPushButton::GrayWhite);
    m_pCancelBtn = new (std::nothrow) CustomPushButton(this, CustomPushButton::GrayWhite);
    auto* central = new (std::nothrow) QWidget(this);
    m_pListOptions = new (std::nothrow) CustomListWidget(central);
    m_pStacked = new (std::nothrow) QStackedWidget(central);
    m_pCameraFilter = new (std::nothrow) CameraFilterWidget(m_pStacked);
    m_pLostPacket = new (std::nothrow) LostPacketThresholdWidget(m_pStacked);
    auto* bar = new (std::nothrow) QFrame(central);
    // The note needs the bar as its parent, so it is not created without one. The test below
    // catches either being null.
    m_pRestartNote = bar ? new (std::nothrow) CustomLabel(bar) : nullptr;
    if (!m_pOKBtn || !m_pCancelBtn || !central || !m_pListOptions || !m_pStacked || !m_pCameraFilter
        || !m_pLostPacket || !bar || !m_pRestartNote)
        return false;

    m_pOKBtn->cSetUserData(kOKData);
    setButtonSize(m_pOKBtn);
    m_pCancelBtn->cSetBackgroundColor(
        QStringLiteral("DB_COLOR_CommonColor_PushButton_Background_Default"), Custom::Normal);
    m_pCancelBtn->cSetBackgroundColor(
        QStringLiteral("DB_COLOR_CommonColor_PushButton_Background_Hover"), Custom::Hover);
    m_pCancelBtn->cSetBackgroundColor(
        QStringLiteral("DB_COLOR_CommonColor_PushButton_Background_Clicked"), Custom::Pressed);
    m_pCancelBtn->cSetBackgroundColor(
        QStringLiteral("DB_COLOR_CommonColor_PushButton_Background_Disable"), Custom::Disabled);
    setButtonSize(m_pCancelBtn);
    m_pCancelBtn->cSetUserData(kCancelData);

    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* pagesRow = new QHBoxLayout();
    pagesRow->setContentsMargins(0, 0, 0, 0);
    pagesRow->setSpacing(0);
    pagesRow->addWidget(m_pListOptions);
    pagesRow->addWidget(m_pStacked);
    column->addLayout(pagesRow);

    m_pListOptions->setGridSize(QSize(0, 40));
    // The order of the items must match the order in which the pages are added to m_pStacked,
    // because the row number is used directly as the page index. Row 0 is the camera filter, row 1
    // the lost packets.
    m_pFilterItem = new QListWidgetItem();
    m_pLostPacketItem = new QListWidgetItem();
    for (QListWidgetItem* item : { m_pFilterItem, m_pLostPacketItem }) {
        item->setSizeHint(QSize(156, 40));
        m_pListOptions->addItem(item);
    }
    m_pListOptions->setCurrentItem(m_pFilterItem);
    m_pListOptions->setFixedWidth(pageListWidth());
    m_pListOptions->setContentsMargins(23, 10, 0, 0);

    m_pStacked->addWidget(m_pCameraFilter);
    m_pStacked->addWidget(m_pLostPacket);
    m_pStacked->setCurrentIndex(0);

    bar->setFixedHeight(34);
    // Scoped to the bar itself, so that the note inside it draws no border
    // of its own.
    bar->setObjectName(QStringLiteral("BuildInBottomBar"));
    // The first colour fills %1, the background, and the second %2, the line on top. Both are
    // looked up once here and become fixed names in the style sheet.
    bar->setStyleSheet(
        QStringLiteral("QFrame#BuildInBottomBar{background-color: %1;border-top:1px solid %2}")
            .arg(Custom::getDataBaseColor(QStringLiteral("CommonColor_Widget_Bottom_Background"), QRect())
                     .color()
                     .name(),
                Custom::getDataBaseColor(QStringLiteral("CommonColor_Widget_Border"), QRect())
                    .color()
                    .name()));
    // The device tree reads the filters when it is built: edits made here
    // show from the next start on, which the user is told.
    m_pRestartNote->cSetFontSize(12, Custom::Normal);
    m_pRestartNote->cSetFontColor(QStringLiteral("DB_COLOR_CommonColor_Font_Little_Black"), Custom::Normal);
    m_pRestartNote->setWordWrap(true);
    auto* buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(18, 0, 0, 0);
    // The note takes the room left of the buttons and wraps within it, so a long translation does
    // not push them out of the bar.
    buttons->addWidget(m_pRestartNote, 1, Qt::AlignVCenter);
    buttons->addStretch();
    buttons->addWidget(m_pOKBtn, 0, Qt::AlignVCenter);
    buttons->addSpacing(14);
    buttons->addWidget(m_pCancelBtn, 0, Qt::AlignVCenter);
    buttons->addSpacing(18);
    column->addWidget(bar, 0, Qt::AlignBottom);
    cSetCentralWidget(central);

    if (CustomTitleBar* title = cTitleBar())
        title->cSetTitleControls(CustomTitleBar::CloseBtn);
    return true;
}

// Runs once from the constructor and again on every language change, so any new text of the dialog
// belongs here and not in initUI. The pages translate their own labels through the calls near the
// end.
void VeskBuildInControlWidget::updateText()
{
    if (!m_pListOptions)
        return;
    const QString title = text("Build-In Control");
    if (CustomTitleBar* bar = cTitleBar())
        bar->cSetTitleText(title);
    setWindowTitle(title);
    m_pOKBtn->setText(text("OK"));
    m_pCancelBtn->setText(text("Cancel"));
    m_pRestartNote->setText(text("Filter changes apply from the next start of the program."));
    // The leading spaces indent the entry and are added after translation, so they are not part of
    // the string to translate.
    m_pFilterItem->setText(QStringLiteral("     ") + text("Camera Filter"));
    m_pLostPacketItem->setText(QStringLiteral("     ") + text("Lostpacket Ignore Number"));
    m_pCameraFilter->updateText();
    m_pLostPacket->updateText();
    // The width follows the language, for example from 160 to 230 when it changes to "ENG".
    m_pListOptions->setFixedWidth(pageListWidth());
}

// Qt sends LanguageChange to widgets when a translator is installed or removed. Other events are
// left to the base class.
void VeskBuildInControlWidget::changeEvent(QEvent* event)
{
    CustomMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        updateText();
}

void VeskBuildInControlWidget::showEvent(QShowEvent* event)
{
    // The base class comes first, so that the labels are measured with the font they have once
    // shown.
    CustomMainWindow::showEvent(event);
    // The skin sets the labels' font once they are shown.
    if (m_pCameraFilter)
        m_pCameraFilter->fitLabels();
    if (m_pLostPacket)
        m_pLostPacket->fitLabels();
    // Every showing starts from what is stored.
    if (m_pCameraFilter)
        m_pCameraFilter->loadCfg();
    if (m_pLostPacket)
        m_pLostPacket->restore();
}

// The list gives -1 when no row is current. QStackedWidget ignores an index that has no page, so
// the page shown stays.
void VeskBuildInControlWidget::ListOptionsRowChanged(int nIndex)
{
    if (m_pStacked)
        m_pStacked->setCurrentIndex(nIndex);
}

// One slot serves both buttons and tells them apart by user data, set in initUI. A button with
// another number does nothing.
void VeskBuildInControlWidget::onButtonClicked()
{
    auto* button = qobject_cast<CustomPushButton*>(sender());
    if (!button)
        return;
    switch (button->cUserData().toInt()) {
    case kOKData:
        // Both pages are stored, not just the visible one, and before accept() ends the dialog.
        // Cancel goes straight to reject(), so the stored settings stay as they were.
        m_pCameraFilter->saveCfg();
        m_pLostPacket->apply();
        accept();
        break;
    case kCancelData:
        reject();
        break;
    default:
        break;
    }
}
