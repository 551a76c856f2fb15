/*
 * Builds and runs the dialog that edits the role, switch, group address and port of a multicast
 * setting. The build goes controls, rows, connections; a failing step returns false and leaves
 * what exists in the members, where Release can find it. A setting is written into the controls by
 * SetMulitcastInfo and read back from them by GetMulitcastInfo, with the role travelling as the
 * index of the role box. Edits run the validity checks, which show or hide a hint under the field
 * and refit the window height; OK repeats the same checks before the dialog accepts.
 */
#include "QMulitcastSettingDlg.h"

#include "QFunction.h"

#include <basekit/VeskFunction.h>
#include <basekit/VeskStringUtil.h>
#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomLineEdit.h>
#include <skinkit/CustomTitleBar.h>

#include <QBoxLayout>
#include <QEvent>
#include <QRegularExpressionValidator>

#include <initializer_list>
#include <new>

namespace {

const char* const kLabelColour = "DB_COLOR_CommonColor_Font_Mid_Black";
const char* const kHintColour = "DB_COLOR_CommonColor_Tip_Label_Font";
constexpr int kRowHeight = 32;
constexpr int kHeight = 257;
// Exclusive bound: 65535 passes a "< kPortLimit" test, 65536 does not.
constexpr unsigned kPortLimit = 65536;

// One value for all dialogs of the process, kept until it is set again. Steps count from 1, so 0
// matches none of them.
int s_failingStep = 0;

bool stepOk(int step)
{
    return step != s_failingStep;
}

// The port field takes no number above the range, not even while it is
// typed (QIntValidator lets a number of as many digits as the top through as
// intermediate): up to four digits, or five up to 65535.
const char* const kPortPattern
    = "^([0-9]{0,4}|[0-5][0-9]{4}|6[0-4][0-9]{3}|65[0-4][0-9]{2}|655[0-2][0-9]|6553[0-5])$";

// The number in a text of ASCII digits; false for anything else or a number
// too large to read.
bool decimal(const QString& text, qulonglong* value)
{
    // CheckIsNumber passes an empty text, hence the test of its own. The digit check must come
    // before the conversion, because toULongLong ignores white space around a number.
    if (text.isEmpty() || !QMulitcastSettingDlg::CheckIsNumber(text))
        return false;
    bool ok = false;
    *value = text.toULongLong(&ok, 10);
    // False for a number beyond 64 bits; *value has then been overwritten with 0, while the early
    // return above leaves it untouched.
    return ok;
}

} // namespace

QMulitcastSettingDlg::QMulitcastSettingDlg(QWidget* parent)
    : CustomMainWindow(parent)
{
    setWindowModality(Qt::WindowModal);
    setObjectName(QStringLiteral("QMulitcastSettingDlg"));
    if (CustomTitleBar* title = cTitleBar())
        title->cSetTitleControls(CustomTitleBar::CloseBtn);
}

QMulitcastSettingDlg::~QMulitcastSettingDlg() = default;

void QMulitcastSettingDlg::setFailingStep(int step)
{
    s_failingStep = step;
}

bool QMulitcastSettingDlg::InitWidget()
{
    // The order is fixed: InitLayout places the controls and uses the widths that InitCtrls
    // settles, and the chain stops at the first step that fails.
    if (!InitCtrls() || !InitLayout() || !InitSignals())
        return false;
    cSetButtons(CustomMainWindow::OKBtn | CustomMainWindow::CancelBtn);
    RefreshWidgetInfo();
    return true;
}

bool QMulitcastSettingDlg::InitCtrls()
{
    // Starting widths, both of which may still grow: 90 + 227 for English, 130 + 150 for other
    // languages.
    const bool english = VeskInterface::language() == QLatin1String("ENG");
    m_nLabelWidth = english ? 90 : 130;
    m_nFieldWidth = english ? 227 : 150;
    auto label = [this](const QString& text) {
        auto* l = new (std::nothrow) CustomLabel(this);
        if (l) {
            l->setText(text);
            l->cSetFontSize(14, Custom::Normal);
            l->cSetFontColor(QString::fromLatin1(kLabelColour), Custom::Normal);
            l->setFixedSize(m_nLabelWidth, kRowHeight);
        }
        return l;
    };
    auto hint = [this](const QString& text) {
        auto* l = new (std::nothrow) CustomLabel(this);
        if (l) {
            l->setText(text);
            l->cSetFontSize(12, Custom::Normal);
            l->cSetFontColor(QString::fromLatin1(kHintColour), Custom::Normal);
            l->setWordWrap(true);
            l->setFixedSize(m_nFieldWidth, kRowHeight);
            l->hide();
        }
        return l;
    };
    auto field = [this](const QString& text) {
        auto* e = new (std::nothrow) CustomLineEdit(this, CustomLineEdit::GrayWhite);
        if (e) {
            e->setText(text);
            e->setFixedSize(m_nFieldWidth, kRowHeight);
        }
        return e;
    };
    m_pRoleLabel = label(tr("Role:"));
    m_pRoleBox = new (std::nothrow) CustomComboBox(this, CustomComboBox::GrayWhite, false);
    m_pEnableLabel = label(tr("Enable:"));
    m_pEnableSwitch = new (std::nothrow) CustomCheckBox(this, CustomCheckBox::GraySwitch);
    m_pAddressLabel = label(tr("IP Address:"));
    m_pAddressEdit = field(QStringLiteral("239.192.1.1"));
    m_pAddressHint = hint(tr("Check the validity of the IP address."));
    m_pPortLabel = label(tr("Port:"));
    m_pPortEdit = field(QStringLiteral("1042"));
    m_pPortHint = hint(portHintText());
    // Tested after all of them were tried, so that a failure leaves each control that was made in
    // its member for Release.
    if (!stepOk(1) || !m_pRoleLabel || !m_pRoleBox || !m_pEnableLabel || !m_pEnableSwitch || !m_pAddressLabel
        || !m_pAddressEdit || !m_pAddressHint || !m_pPortLabel || !m_pPortEdit || !m_pPortHint)
        return false;
    m_pRoleBox->setFocusPolicy(Qt::NoFocus);
    m_pRoleBox->addItems({ tr("Controller and Data Receiver"), tr("Controller"), tr("Data receiver") });
    // Labels and fields are as wide as the language asks, or as their
    // longest text needs in the fonts of this system.
    for (CustomLabel* l : { m_pRoleLabel, m_pEnableLabel, m_pAddressLabel, m_pPortLabel })
        m_nLabelWidth = qMax(m_nLabelWidth, l->sizeHint().width());
    // Measured while the box holds all three roles. SetMulitcastInfo may refill it with two, and
    // the field is then still wide enough for the third.
    m_nFieldWidth = qMax(m_nFieldWidth, m_pRoleBox->sizeHint().width());
    // A second pass, since the widest label is known only after the first loop has seen all four.
    for (CustomLabel* l : { m_pRoleLabel, m_pEnableLabel, m_pAddressLabel, m_pPortLabel })
        l->setFixedWidth(m_nLabelWidth);
    for (QWidget* w : std::initializer_list<QWidget*> {
             m_pRoleBox, m_pAddressEdit, m_pPortEdit, m_pAddressHint, m_pPortHint })
        w->setFixedSize(m_nFieldWidth, kRowHeight);
    m_pEnableSwitch->setFixedHeight(kRowHeight);
    // A child of the port field, so it goes with the field. The pattern accepts an empty text,
    // which lets the user clear the field; CheckIPport refuses that text later.
    auto* validator = new (std::nothrow)
        QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(kPortPattern)), m_pPortEdit);
    if (!validator)
        return false;
    m_pPortEdit->setValidator(validator);
    return true;
}

bool QMulitcastSettingDlg::InitLayout()
{
    m_pCentral = new (std::nothrow) QWidget(this);
    if (!m_pCentral)
        return false;
    // Rows 4 and 6 hold a hint under the field: their indent is one label.
    QWidget* const cells[6][2] = { { m_pRoleLabel, m_pRoleBox }, { m_pEnableLabel, m_pEnableSwitch },
        { m_pAddressLabel, m_pAddressEdit }, { nullptr, m_pAddressHint }, { m_pPortLabel, m_pPortEdit },
        { nullptr, m_pPortHint } };
    // Made without a parent on purpose: Release takes a missing parent as the sign that the layout
    // has not been handed over yet.
    m_pMainLayout = new (std::nothrow) QVBoxLayout;
    if (!m_pMainLayout)
        return false;
    m_pMainLayout->setContentsMargins(40, 20, 40, 20);
    m_pMainLayout->setSpacing(6);
    for (int row = 0; row < 6; ++row) {
        // A reference to the member, so a row is reachable for Release from the moment it is made,
        // even if it never gets into the main layout.
        QHBoxLayout*& line = m_pRows[row];
        line = new (std::nothrow) QHBoxLayout;
        if (!line)
            return false;
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        if (cells[row][0])
            line->addWidget(cells[row][0]);
        else
            line->addSpacing(m_nLabelWidth);
        line->addWidget(cells[row][1]);
        line->addStretch();
        // Row 0 is step 2 and row 5 is step 7. The test stands before addLayout, so a failure here
        // leaves a row without a parent.
        if (!stepOk(2 + row))
            return false;
        m_pMainLayout->addLayout(line);
    }
    m_pMainLayout->addStretch();
    if (!stepOk(8))
        return false;
    // Installing the layout makes the central widget the parent of the controls, which were
    // created as children of this window.
    m_pCentral->setLayout(m_pMainLayout);
    cSetCentralWidget(m_pCentral);
    // The fields and their labels are as wide as the language needs; the
    // window grows by what they need beyond its own width.
    const int needed = 40 + m_nLabelWidth + m_nFieldWidth + 40;
    // English with unchanged widths needs 40 + 90 + 227 + 40 = 397, so the window is 407 wide.
    // With 130 and 150 the sum is 360, and the minimum of 390 applies instead of 370.
    setFixedSize(qMax(390, needed + 10), kHeight);
    return true;
}

bool QMulitcastSettingDlg::InitSignals()
{
    if (!stepOk(9))
        return false;
    // These signals also fire for changes made by code: the setText and setChecked calls in
    // SetMulitcastInfo run the same slots as the user's input.
    return connect(m_pEnableSwitch, &QCheckBox::stateChanged, this, &QMulitcastSettingDlg::OnCheckEnabled)
        && connect(m_pPortEdit, &QLineEdit::textChanged, this, &QMulitcastSettingDlg::onFinishededit)
        && connect(m_pAddressEdit, &QLineEdit::textChanged, this, &QMulitcastSettingDlg::onFinishededit);
}

void QMulitcastSettingDlg::Release()
{
    // A row belongs to the main layout once added, the main layout to the
    // central widget once installed: only those not handed over yet go here,
    // the rows before the layout that may own them.
    for (QHBoxLayout*& row : m_pRows) {
        if (row && !row->parent())
            delete row;
        // Cleared whether deleted here or not. A row owned by the main layout is deleted along
        // with it, and a second Release finds nothing to do.
        row = nullptr;
    }
    if (m_pMainLayout && !m_pMainLayout->parent())
        delete m_pMainLayout;
    m_pMainLayout = nullptr;
    // The controls are children of this window or of the central widget;
    // deleting one takes it out of its layout.
    auto drop = [](auto*& control) {
        // The parameter is a reference to the member pointer, so the member itself becomes null;
        // deleting a null pointer does nothing.
        delete control;
        control = nullptr;
    };
    drop(m_pAddressLabel);
    drop(m_pPortLabel);
    drop(m_pAddressEdit);
    drop(m_pPortEdit);
    drop(m_pAddressHint);
    drop(m_pPortHint);
    drop(m_pRoleLabel);
    drop(m_pRoleBox);
    drop(m_pEnableLabel);
    drop(m_pEnableSwitch);
}

QString QMulitcastSettingDlg::portHintText()
{
    return tr("The port ranges from 0 to 65535.");
}

QString QMulitcastSettingDlg::portErrorText()
{
    return tr("Check the validity of the port (0 to 65535).");
}

void QMulitcastSettingDlg::showAddressAndPort(bool shown)
{
    for (QWidget* w : { static_cast<QWidget*>(m_pAddressLabel), static_cast<QWidget*>(m_pAddressEdit),
             static_cast<QWidget*>(m_pPortLabel), static_cast<QWidget*>(m_pPortEdit) })
        if (w)
            w->setVisible(shown);
    fitHeight();
}

void QMulitcastSettingDlg::setVisible(bool visible)
{
    CustomMainWindow::setVisible(visible);
    // The frame height is measured once, on the first show; -1 marks it as unknown until then.
    if (!visible || !m_pCentral || m_nFrameHeight >= 0)
        return;
    // The layout has to be applied first, otherwise the central widget may not have its final
    // height and the difference below would be wrong.
    if (layout())
        layout()->activate();
    m_nFrameHeight = height() - m_pCentral->height();
    fitHeight();
}

void QMulitcastSettingDlg::fitHeight()
{
    // Before the first show the frame height is still -1, so calls made while the dialog is being
    // filled change nothing; setVisible fits the height afterwards.
    if (!m_pMainLayout || m_nFrameHeight < 0)
        return;
    // With both hints the six rows need more than the window's own height;
    // it never gets smaller than that.
    m_pMainLayout->invalidate();
    // Six visible rows need 20 + 6 * 32 + 5 * 6 + 20 = 262 even without the frame, which is more
    // than kHeight. Hidden rows take no room.
    setFixedHeight(qMax(kHeight, m_nFrameHeight + m_pMainLayout->sizeHint().height()));
}

void QMulitcastSettingDlg::SetMulitcastInfo(bool cameraOpen, const _STRUCT_MULTICAST_& setting)
{
    if (!m_pRoleBox || !m_pEnableSwitch || !m_pAddressEdit || !m_pPortEdit)
        return;
    // If this changes the text, onFinishededit runs, so a stored address outside the multicast
    // range shows its hint straight away.
    m_pAddressEdit->setText(VeskInterface::numIP2StrIP(static_cast<int>(setting.nGroupAddress)));
    m_pPortEdit->setText(QString::number(setting.nPort));
    const QStringList roles = { tr("Controller and Data Receiver"), tr("Controller"), tr("Data receiver") };
    // The list is rebuilt on each call, because the number of roles offered depends on the
    // setting.
    m_pRoleBox->clear();
    if (setting.nRole == 2) {
        m_pRoleBox->addItems(roles);
        m_pRoleBox->setCurrentIndex(2);
        m_pRoleBox->setEnabled(false);
        // The switch is hidden for this role but still read by GetMulitcastInfo, which therefore
        // reports multicast as enabled.
        m_pEnableSwitch->setChecked(true);
        m_pEnableLabel->hide();
        m_pEnableSwitch->hide();
        showAddressAndPort(true);
        m_pAddressEdit->setEnabled(false);
        m_pPortEdit->setEnabled(false);
        return;
    }
    // The third role is not offered here. The remaining two keep their positions, so an index
    // still equals its role number.
    m_pRoleBox->addItems(roles.mid(0, 2));
    // A role this dialog does not know is shown as the first one.
    m_pRoleBox->setCurrentIndex(setting.nRole == 1 ? 1 : 0);
    m_pRoleBox->setEnabled(!cameraOpen);
    if (cameraOpen) {
        m_pEnableSwitch->setChecked(setting.bEnable);
        m_pEnableLabel->show();
        m_pEnableSwitch->show();
        // Called directly because setChecked emits nothing when the switch is already in that
        // state.
        showAddressAndPort(setting.bEnable);
    } else {
        m_pEnableSwitch->setChecked(true);
        m_pEnableLabel->hide();
        m_pEnableSwitch->hide();
        showAddressAndPort(true);
    }
    // Undoes the locking that an earlier call with role 2 may have left behind.
    m_pAddressEdit->setEnabled(true);
    m_pPortEdit->setEnabled(true);
}

void QMulitcastSettingDlg::GetMulitcastInfo(_STRUCT_MULTICAST_& setting)
{
    if (!m_pRoleBox || !m_pEnableSwitch || !m_pAddressEdit || !m_pPortEdit)
        return;
    setting.nRole = m_pRoleBox->currentIndex();
    setting.bEnable = m_pEnableSwitch->isChecked();
    setting.nGroupAddress = VeskInterface::strIP2IntIP(m_pAddressEdit->text());
    qulonglong port = 0;
    // An empty, unreadable or too large port becomes 0. After OK this cannot occur, as CheckIPport
    // has passed the same text.
    setting.nPort = decimal(m_pPortEdit->text(), &port) && port < kPortLimit ? unsigned(port) : 0u;
}

bool QMulitcastSettingDlg::CheckIsNumber(QString text)
{
    // Compared with '0' and '9' because QChar::isDigit would also accept the digits of other
    // scripts.
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

bool QMulitcastSettingDlg::CheckIPAddress(QString text)
{
    if (text.isEmpty())
        return false;
    // Empty parts must count: "239.1..1.1" gives five parts and is refused, whereas without the
    // empty one it would look like four good numbers.
    const QStringList parts = text.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.size() != 4)
        return false;
    qulonglong values[4] = {};
    for (int i = 0; i < 4; ++i)
        if (!decimal(parts[i], &values[i]) || values[i] > 255)
            return false;
    // The other three numbers may be anything from 0 to 255; a first number of 223 or 240 fails.
    return values[0] >= 224 && values[0] <= 239;
}

bool QMulitcastSettingDlg::CheckIPport(QString text)
{
    qulonglong value = 0;
    return decimal(text, &value) && value < kPortLimit;
}

void QMulitcastSettingDlg::OnCheckEnabled(int state)
{
    showAddressAndPort(state != 0);
}

void QMulitcastSettingDlg::onFinishededit()
{
    if (!m_pAddressHint || !m_pPortHint || !m_pPortEdit)
        return;
    // Tells which field changed. Called directly rather than through a signal, the slot finds no
    // sender and only refits the height.
    QObject* edit = sender();
    if (edit == m_pPortEdit)
        m_pPortHint->setVisible(!CheckIPport(m_pPortEdit->text()));
    else if (edit == m_pAddressEdit && m_pAddressEdit)
        m_pAddressHint->setVisible(!CheckIPAddress(m_pAddressEdit->text()));
    fitHeight();
}

void QMulitcastSettingDlg::cOnOKClicked()
{
    // The hints do not block anything, so OK checks again. The address comes first: with both
    // fields wrong, only its message is shown. The dialog stays open after a refusal.
    if (!CheckIPAddress(m_pAddressEdit ? m_pAddressEdit->text() : QString())) {
        QFunction::ShowMessage(this, tr("Check the validity of the IP address."), QString(), QString(), 3);
        return;
    }
    if (!CheckIPport(m_pPortEdit ? m_pPortEdit->text() : QString())) {
        QFunction::ShowMessage(this, portErrorText(), QString(), QString(), 3);
        return;
    }
    accept();
}

void QMulitcastSettingDlg::RefreshWidgetInfo()
{
    if (m_pAddressLabel)
        m_pAddressLabel->setText(tr("IP Address:"));
    if (m_pPortLabel)
        m_pPortLabel->setText(tr("Port:"));
    if (CustomTitleBar* title = cTitleBar())
        title->cSetTitleText(tr("Multicast Setting"));
    if (m_pAddressHint && m_pPortHint) {
        m_pAddressHint->setText(tr("Check the validity of the IP address."));
        m_pPortHint->setText(portHintText());
    }
}

void QMulitcastSettingDlg::changeEvent(QEvent* event)
{
    CustomMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}
