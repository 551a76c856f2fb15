/*
 * Runs the dialog that switches one camera between static IP, DHCP and LLA. InitWidget makes the
 * controls and the worker, then SetDeviceInfo fills the edits from the camera's record and keeps
 * that record in m_stOld for later comparisons. The edit handlers each judge one row, set its
 * valid flag and indicator, and let settleOK decide about the OK button. OK gathers the choice
 * with GetDeviceInfo and hands it with the old record to the worker thread, whose finished signal
 * ends in OnModifyIPThreadEnd.
 */
#include "QForceIPWidget.h"

#include "QCameraBasicTask.h"
#include "QFunction.h"
#include "QTaskManager.h"
#include "VeskModifyIPThread.h"

#include <basekit/VeskStringUtil.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomLineEdit.h>
#include <skinkit/CustomLoadingDialog.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomRadioButton.h>
#include <skinkit/CustomTitleBar.h>

#include <QBoxLayout>
#include <QtDebug>

#include <algorithm>
#include <new>

namespace {

const char* const kLabelColour = "DB_COLOR_CommonColor_Font_Mid_Black";

QString prefixOf(unsigned address)
{
    return QString::asprintf(
        "%d.%d.%d.", int(address >> 24 & 0xFF), int(address >> 16 & 0xFF), int(address >> 8 & 0xFF));
}

// A missing edit reads as 0, a value OnSubnetMaskChanged refuses as a mask.
unsigned parse(const CustomLineEdit* edit)
{
    return edit ? VeskInterface::strIP2IntIP(edit->text()) : 0;
}

} // namespace

// Makes no controls and no worker; until SetDeviceInfo is called, m_stOld holds the empty setting.
QForceIPWidget::QForceIPWidget(long cameraId, bool accessible, QWidget* parent)
    : CustomMainWindow(parent)
    , m_bAccessible(accessible)
    , m_lCameraId(cameraId)
    , m_stOld(VeskModifyIPThread::emptySetting())
{
    cEnableDefualtShadow();
    setObjectName(QStringLiteral("QForceIPWidget"));
    if (CustomTitleBar* title = cTitleBar()) {
        title->cSetTitleText(tr("Modify IP Address"));
        title->cSetTitleControls(CustomTitleBar::CloseBtn);
    }
    setFixedSize(390, 333);
}

QForceIPWidget::~QForceIPWidget()
{
    // Disconnecting comes first, so that the worker's end does not call OnModifyIPThreadEnd on a
    // dialog that is going away.
    DisconnectSlots();
    // A running QThread must not be deleted; its end no longer reaches this
    // dialog, so its loading dialog goes here.
    if (m_pWorker && m_pWorker->isRunning()) {
        // Blocks the calling thread until the worker's run is over.
        m_pWorker->wait();
        CustomLoadingDialog::hideLoading(0);
    }
    delete m_pWorker;
}

// The order matters: InitSignals and InitLayout use the pointers from InitCtrls without checking
// them, and the && chain stops at the first step that fails.
bool QForceIPWidget::InitWidget()
{
    return InitCtrls() && InitSignals() && InitLayout();
}

bool QForceIPWidget::InitCtrls()
{
    // A width of 0 leaves the label free to take its own size, as the wrapping hint needs.
    auto label = [this](const QString& text, int width) {
        auto* l = new (std::nothrow) CustomLabel(this);
        if (!l)
            return l;
        l->setText(text);
        l->cSetFontSize(14, Custom::Normal);
        l->cSetFontColor(QString::fromLatin1(kLabelColour), Custom::Normal);
        if (width > 0)
            l->setFixedWidth(width);
        return l;
    };
    auto edit = [this]() {
        auto* e = new (std::nothrow) CustomLineEdit(this, CustomLineEdit::GrayWhite);
        if (e) {
            e->setFixedSize(135, 32);
            e->cSetEnableIntoSelected(false);
        }
        return e;
    };
    m_pHintLabel = label(QString(), 0);
    m_pStaticRadio = new (std::nothrow) CustomRadioButton(tr("Static IP"), this);
    m_pIpLabel = label(tr("IP address:"), 120);
    m_pIpEdit = edit();
    m_pMaskLabel = label(tr("Subnet Mask:"), 120);
    m_pMaskEdit = edit();
    m_pGatewayLabel = label(tr("Default GateWay:"), 120);
    m_pGatewayEdit = edit();
    m_pDhcpRadio = new (std::nothrow) CustomRadioButton(tr("DHCP"), this);
    m_pLlaRadio = new (std::nothrow) CustomRadioButton(tr("LLA"), this);
    for (CustomPushButton*& state : m_pState) {
        state = new (std::nothrow) CustomPushButton(this, CustomPushButton::Default);
        if (!state)
            return false;
        state->setFixedSize(26, 26);
        // Keeps the indicators out of the tab order, so the keyboard moves only between real
        // inputs.
        state->setFocusPolicy(Qt::NoFocus);
        // Only the picture shows: the look's face and frame would put the
        // indicator in a button.
        for (Custom::ItemStatus status :
            { Custom::Normal, Custom::Hover, Custom::Pressed, Custom::Disabled }) {
            state->cSetBackgroundColor(QStringLiteral("transparent"), status);
            state->cSetBorderWidth(0, Custom::AllEdge, status);
        }
        // The indicators stay hidden until updateStateLabel has something to report.
        state->hide();
    }
    m_pWorker = new (std::nothrow) VeskModifyIPThread(m_lCameraId);
    // The one check for all the allocations above, apart from the indicators; on failure the
    // pointers that were set stay set, and Release clears some of them.
    if (!m_pHintLabel || !m_pStaticRadio || !m_pIpLabel || !m_pIpEdit || !m_pMaskLabel || !m_pMaskEdit
        || !m_pGatewayLabel || !m_pGatewayEdit || !m_pDhcpRadio || !m_pLlaRadio || !m_pWorker)
        return false;
    for (CustomRadioButton* option : { m_pStaticRadio, m_pDhcpRadio, m_pLlaRadio }) {
        option->cSetFontSize(14, Custom::Normal);
        option->cSetFontColor(QString::fromLatin1(kLabelColour), Custom::Normal);
    }
    m_pHintLabel->setWordWrap(true);
    m_pHintLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cSetButtons(CustomMainWindow::OKBtn | CustomMainWindow::CancelBtn);
    return true;
}

bool QForceIPWidget::InitSignals()
{
    // finished is emitted in the worker's thread while this dialog lives in the GUI thread, so Qt
    // queues the call and the slot may touch widgets.
    connect(m_pWorker, &QThread::finished, this, &QForceIPWidget::OnModifyIPThreadEnd);
    // clicked comes from the user only, not from setChecked, which is why SetDeviceInfo calls the
    // OnSelect methods itself.
    connect(m_pStaticRadio, &QAbstractButton::clicked, this, &QForceIPWidget::OnSelectStaticIp);
    connect(m_pDhcpRadio, &QAbstractButton::clicked, this, &QForceIPWidget::OnSelectDHCP);
    connect(m_pLlaRadio, &QAbstractButton::clicked, this, &QForceIPWidget::OnSelectLLA);
    // textChanged also fires for setText, so filling the edits in SetDeviceInfo runs these
    // handlers too. The lambda leaves bSelf at its default.
    connect(m_pIpEdit, &QLineEdit::textChanged, this, [this](const QString& text) { OnIpAddrChanged(text); });
    connect(m_pMaskEdit, &QLineEdit::textChanged, this,
        [this](const QString& text) { OnSubnetMaskChanged(text); });
    connect(m_pGatewayEdit, &QLineEdit::textChanged, this,
        [this](const QString& text) { OnGatewayChanged(text); });
    return true;
}

QBoxLayout* QForceIPWidget::createLayout(Qt::Orientation orientation)
{
    QBoxLayout* layout = orientation == Qt::Horizontal
        ? static_cast<QBoxLayout*>(new (std::nothrow) QHBoxLayout)
        : static_cast<QBoxLayout*>(new (std::nothrow) QVBoxLayout);
    if (layout) {
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    return layout;
}

bool QForceIPWidget::InitLayout()
{
    auto* central = new (std::nothrow) QWidget(this);
    QBoxLayout* column = central ? createLayout(Qt::Vertical) : nullptr;
    if (!column)
        return false;
    // With the layout installed on central, the widgets added to it are moved from the dialog to
    // central.
    central->setLayout(column);
    column->setContentsMargins(40, 10, 40, 10);
    column->setSpacing(5);
    column->addWidget(m_pHintLabel);
    column->addSpacing(15);
    column->addWidget(m_pStaticRadio);
    // Pairs each row with its indicator: 0 is the address, 1 the mask, 2 the gateway. The row
    // numbers passed to updateStateLabel rely on this order.
    const struct {
        CustomLabel* label;
        CustomLineEdit* edit;
        CustomPushButton* state;
    } rows[] = { { m_pIpLabel, m_pIpEdit, m_pState[0] }, { m_pMaskLabel, m_pMaskEdit, m_pState[1] },
        { m_pGatewayLabel, m_pGatewayEdit, m_pState[2] } };
    // The row labels share one width, at least 120 and enough for the
    // longest text in this language and skin; the dialog widens by what
    // that adds.
    int labelWidth = 120;
    for (const auto& r : rows)
        labelWidth = std::max(labelWidth, r.label->sizeHint().width());
    for (const auto& r : rows)
        r.label->setFixedWidth(labelWidth);
    // A widest label of 150 makes the dialog 420 wide. SetDeviceInfo measures the hint against
    // this width, so it has to run after the layout is made.
    setFixedSize(390 + (labelWidth - 120), 333);
    for (const auto& r : rows) {
        QBoxLayout* line = createLayout(Qt::Horizontal);
        if (!line)
            return false;
        line->addSpacing(20);
        line->addWidget(r.label);
        line->addWidget(r.edit);
        line->addSpacing(5);
        line->addWidget(r.state);
        line->addStretch();
        column->addLayout(line);
    }
    column->addWidget(m_pDhcpRadio);
    column->addWidget(m_pLlaRadio);
    column->addStretch();
    cSetCentralWidget(central);
    return true;
}

void QForceIPWidget::Release()
{
    // The controls InitWidget made before it failed; the frame deletes the
    // rest with itself.
    delete m_pHintLabel;
    m_pHintLabel = nullptr;
    delete m_pIpLabel;
    m_pIpLabel = nullptr;
    delete m_pMaskLabel;
    m_pMaskLabel = nullptr;
    delete m_pGatewayLabel;
    m_pGatewayLabel = nullptr;
    // With m_pIpEdit null, SetDeviceInfo and GetDeviceInfo return at their first check.
    delete m_pIpEdit;
    m_pIpEdit = nullptr;
}

// Copes with a partly built dialog, as the destructor also runs after InitCtrls has failed. The
// connections of the edits are left in place.
void QForceIPWidget::DisconnectSlots()
{
    if (m_pWorker)
        disconnect(m_pWorker, &QThread::finished, this, nullptr);
    for (CustomRadioButton* option : { m_pStaticRadio, m_pDhcpRadio, m_pLlaRadio })
        if (option)
            disconnect(option, &QAbstractButton::clicked, this, nullptr);
}

// Null for a row outside 0 to 2.
CustomPushButton* QForceIPWidget::indicator(int row) const
{
    return row >= 0 && row < 3 ? m_pState[row] : nullptr;
}

// Shows the camera's present mode and proposes values that fit the network card's address,
// info.nNetIp. Needs the controls from InitWidget and returns without them.
void QForceIPWidget::SetDeviceInfo(const _FORCEIP_SETTING_INFO& info)
{
    if (!m_pIpEdit || !m_pMaskEdit || !m_pGatewayEdit || !m_pStaticRadio || !m_pDhcpRadio || !m_pLlaRadio)
        return;
    const unsigned nic = info.nNetIp;
    const QString prefix = prefixOf(nic);
    m_pIpEdit->setText(prefix);
    m_pMaskEdit->setText(QString::asprintf("%d.%d.%d.0", 255, 255, 255));
    m_pGatewayEdit->setText(prefix + QStringLiteral("254"));

    // Has to be stored before the CheckIPReachable calls below, which compare against the card's
    // address and mask in m_stOld.
    m_stOld = info;
    // The static bit is tested first, so a record with both bits set counts as static; one with
    // neither counts as LLA.
    if (info.nFlags & VeskModifyIPThread::kStaticBit) {
        const bool addressReachable = CheckIPReachable(info.nDeviceIp, info.nDeviceMask);
        const unsigned address = addressReachable ? info.nDeviceIp : (nic & 0xFFFFFF00u);
        unsigned mask = 0xFFFFFF00u;
        unsigned gateway = VeskInterface::strIP2IntIP(prefix + QStringLiteral("254"));
        // Mask and gateway are taken from the camera together or replaced together, so a mask is
        // not combined with a gateway it was not meant for.
        if (CheckIPReachable(info.nDeviceGateway, info.nDeviceMask)) {
            mask = info.nDeviceMask;
            gateway = info.nDeviceGateway;
        }
        // Kept for GetDeviceInfo, which sends them along when a camera that is not accessible is
        // switched to DHCP.
        m_nSuggestedIp = address;
        m_nSuggestedMask = mask;
        m_nSuggestedGateway = gateway;
        m_pMaskEdit->setText(VeskInterface::numIP2StrIP(static_cast<int>(mask)));
        m_pIpEdit->setText(addressReachable ? VeskInterface::numIP2StrIP(static_cast<int>(address)) : prefix);
        m_pGatewayEdit->setText(VeskInterface::numIP2StrIP(static_cast<int>(gateway)));
        // The radio has to be checked before OnSelectStaticIp, because OnIpAddrChanged does
        // nothing while another mode is chosen.
        m_pStaticRadio->setChecked(true);
        EnabledStaticIPCtrls(true);
        OnSelectStaticIp();
    } else if (info.nFlags & VeskModifyIPThread::kDhcpBit) {
        m_pDhcpRadio->setChecked(true);
        EnabledStaticIPCtrls(false);
        OnSelectDHCP();
    } else {
        m_pLlaRadio->setChecked(true);
        EnabledStaticIPCtrls(false);
        OnSelectLLA();
    }
    if (m_pHintLabel) {
        const QString range
            = QStringLiteral("%1%2 - %3%4").arg(prefix, QStringLiteral("1"), prefix, QStringLiteral("254"));
        m_pHintLabel->setText(tr("Modify IP address to make device reachable.\n%1").arg(range));
        // The hint may wrap in another language or font: the dialog grows
        // to hold it rather than cut it.
        // (the label's width: the dialog's less the column's margins and
        // the frame's edges).
        m_pHintLabel->setMinimumHeight(m_pHintLabel->heightForWidth(width() - 84));
        // Only the height adapts, and never below 333: a needed height of 360 is taken as it is,
        // one of 300 gives 333.
        if (QLayout* frame = layout())
            setFixedHeight(std::max(333, frame->minimumSize().height()));
    }
}

// Fills setting from the chosen mode and marks what differs from m_stOld. Fields that the mode
// does not use keep the caller's values, so the caller passes an initialised record.
void QForceIPWidget::GetDeviceInfo(_FORCEIP_SETTING_INFO& setting)
{
    if (!m_pStaticRadio || !m_pDhcpRadio || !m_pLlaRadio || !m_pIpEdit || !m_pMaskEdit || !m_pGatewayEdit)
        return;
    const unsigned old = m_stOld.nFlags;
    if (m_pStaticRadio->isChecked()) {
        setting.nFlags = VeskModifyIPThread::kStatic;
        // Moving to static from DHCP or LLA changes the configuration; a new address on a camera
        // already static changes only the IP part, judged below.
        VeskModifyIPThread::setConfigChanged(setting, !(old & VeskModifyIPThread::kStaticBit));
        setting.nDeviceIp = parse(m_pIpEdit);
        setting.nDeviceMask = parse(m_pMaskEdit);
        setting.nDeviceGateway = parse(m_pGatewayEdit);
        // One differing field of the three is enough.
        VeskModifyIPThread::setIpChanged(setting,
            setting.nDeviceIp != m_stOld.nDeviceIp || setting.nDeviceMask != m_stOld.nDeviceMask
                || setting.nDeviceGateway != m_stOld.nDeviceGateway);
    } else if (m_pDhcpRadio->isChecked()) {
        setting.nFlags = VeskModifyIPThread::kDhcp;
        // A record with both bits set was shown as static, so choosing DHCP for it counts as a
        // change even though its DHCP bit is already set.
        VeskModifyIPThread::setConfigChanged(
            setting, !(old & VeskModifyIPThread::kDhcpBit) || (old & VeskModifyIPThread::kStaticBit));
        if (!m_bAccessible) {
            setting.nDeviceIp = m_nSuggestedIp;
            setting.nDeviceMask = m_nSuggestedMask;
            setting.nDeviceGateway = m_nSuggestedGateway;
        }
    } else if (m_pLlaRadio->isChecked()) {
        setting.nFlags = VeskModifyIPThread::kLla;
        // LLA is the mode with neither bit, so either bit in the old flags means a change.
        VeskModifyIPThread::setConfigChanged(
            setting, (old & (VeskModifyIPThread::kStaticBit | VeskModifyIPThread::kDhcpBit)) != 0);
    }
}

void QForceIPWidget::cOnOKClicked()
{
    // A second OK during a run is ignored, so the worker is not started twice.
    if (!m_pWorker || m_pWorker->isRunning())
        return;
    _FORCEIP_SETTING_INFO setting = VeskModifyIPThread::emptySetting();
    GetDeviceInfo(setting);
    // Shown before the worker starts and hidden in OnModifyIPThreadEnd; both calls pass the same
    // 0.
    CustomLoadingDialog::showLoading(tr("Modify IP Address..."), 0);
    m_pWorker->exec(m_bAccessible, setting, m_stOld);
}

void QForceIPWidget::OnModifyIPThreadEnd()
{
    // The loading dialog goes first, so it is not up together with the message.
    CustomLoadingDialog::hideLoading(0);
    bool success = false;
    QString message, detail;
    int icon = 0;
    m_pWorker->getResult(success, message, detail, icon);
    if (!message.isEmpty())
        QFunction::ShowMessage(this, message, detail, QString(), icon);
    // After a failure the dialog stays open with its entries, and OK can start another run.
    if (success)
        accept();
}

void QForceIPWidget::OnSelectStaticIp()
{
    // All three checks run with bSelf true because a check that finds its own text invalid returns
    // before looking at the others; this way each row gets its own verdict.
    EnabledStaticIPCtrls(true);
    OnIpAddrChanged(m_pIpEdit->text(), true);
    OnSubnetMaskChanged(m_pMaskEdit->text(), true);
    OnGatewayChanged(m_pGatewayEdit->text(), true);
}

void QForceIPWidget::OnSelectDHCP()
{
    // DHCP and LLA need no typed values, so OK is enabled whatever the three valid flags say, and
    // indicators left by the edit handlers are cleared.
    EnabledStaticIPCtrls(false);
    EnabledOKBtn(true);
    hideIndicators();
}

void QForceIPWidget::OnSelectLLA()
{
    OnSelectDHCP();
}

// passed is the result of the check that has just run; true still enables OK only if the other
// rows are valid as well.
void QForceIPWidget::settleOK(bool passed)
{
    EnabledOKBtn(passed && m_bIpValid && m_bMaskValid && m_bGatewayValid);
}

// Judges the address row. bSelf asks for the other two rows to be judged again, since they depend
// on the address; those nested calls pass false, otherwise the handlers would call each other
// without end.
void QForceIPWidget::OnIpAddrChanged(const QString& text, bool bSelf)
{
    if (!m_pStaticRadio || !m_pStaticRadio->isChecked())
        return;
    if (!VeskInterface::CheckIpAble(text)) {
        m_bIpValid = false;
        updateStateLabel(0, StateError, tr("Check the validity of the IP address."));
        settleOK(false);
        return;
    }
    // The nested checks run before this row's flag is set, so the settleOK call at the end of this
    // method comes last and decides with all three flags up to date.
    if (bSelf) {
        OnSubnetMaskChanged(m_pMaskEdit->text(), false);
        OnGatewayChanged(m_pGatewayEdit->text(), false);
    }
    const unsigned address = VeskInterface::strIP2IntIP(text);
    const unsigned mask = parse(m_pMaskEdit);
    // A gateway that is no address has its own error; the address is not
    // faulted for it.
    if (CheckGateWay(m_pGatewayEdit->text())
        && !CheckIPGatewayReachable(address, parse(m_pGatewayEdit), mask)) {
        m_bIpValid = false;
        updateStateLabel(0, StateError, tr("Device IP Address does not match Device Gateway."));
        settleOK(false);
        return;
    }
    m_bIpValid = true;
    // An address off the card's network only warns: the flag stays true and OK remains available.
    if (CheckIPReachable(address, mask))
        updateStateLabel(0, StateHidden, QString());
    else
        updateStateLabel(
            0, StateWarning, tr("The IP address is not reachable. Are you sure you want to continue?"));
    settleOK(true);
}

void QForceIPWidget::OnSubnetMaskChanged(const QString& text, bool bSelf)
{
    const unsigned mask = VeskInterface::strIP2IntIP(text);
    // The two extremes are refused apart from CheckSubnetMask: a mask of 0 would let every gateway
    // match every address, and all ones would accept only a gateway equal to the address.
    if (!VeskInterface::CheckSubnetMask(text) || mask == 0 || mask == 0xFFFFFFFFu) {
        m_bMaskValid = false;
        updateStateLabel(1, StateError, tr("Check the validity of the Subnet Mask."));
        settleOK(false);
        return;
    }
    if (bSelf) {
        OnIpAddrChanged(m_pIpEdit->text(), false);
        OnGatewayChanged(m_pGatewayEdit->text(), false);
    }
    m_bMaskValid = true;
    // A device that answered through an address no card of this computer
    // holds comes with no card mask (0, which is no mask): there is nothing
    // for the entered one to differ from.
    if (m_stOld.nNetMask != 0 && mask != m_stOld.nNetMask)
        updateStateLabel(1, StateWarning, tr("Device Subnet Mask does not match NIC Subnet Mask."));
    else
        updateStateLabel(1, StateHidden, QString());
    settleOK(true);
}

// Works like OnIpAddrChanged with the roles swapped; an address and gateway that do not match are
// reported on the row being judged.
void QForceIPWidget::OnGatewayChanged(const QString& text, bool bSelf)
{
    if (!CheckGateWay(text)) {
        m_bGatewayValid = false;
        updateStateLabel(2, StateError, tr("Check the validity of the Default Gateway."));
        settleOK(false);
        return;
    }
    if (bSelf) {
        OnSubnetMaskChanged(m_pMaskEdit->text(), false);
        OnIpAddrChanged(m_pIpEdit->text(), false);
    }
    const unsigned gateway = VeskInterface::strIP2IntIP(text);
    const unsigned mask = parse(m_pMaskEdit);
    // Likewise an address still being typed does not fault the gateway.
    if (VeskInterface::CheckIpAble(m_pIpEdit->text())
        && !CheckIPGatewayReachable(parse(m_pIpEdit), gateway, mask)) {
        m_bGatewayValid = false;
        updateStateLabel(2, StateError, tr("Device Gateway Address does not match Device IP Address."));
        settleOK(false);
        return;
    }
    m_bGatewayValid = true;
    // Here the gateway is compared with the card's network, whereas the check above compared it
    // with the entered address.
    if (CheckIPReachable(gateway, mask))
        updateStateLabel(2, StateHidden, QString());
    else
        updateStateLabel(
            2, StateWarning, tr("The Gateway address is not reachable. Are you sure you want to continue?"));
    settleOK(true);
}

// Rows are 0 to 2. A state other than hidden or warning shows the serious picture.
void QForceIPWidget::updateStateLabel(unsigned int row, unsigned int state, const QString& tip)
{
    if (row > 2 || !m_pState[row])
        return;
    CustomPushButton* button = m_pState[row];
    // Set before the hidden case returns, so an empty tip also clears the old one.
    button->setToolTip(tip);
    if (state == StateHidden) {
        button->hide();
        return;
    }
    const QString image = state == StateWarning ? QStringLiteral(":/Vesk/Hint/ResultMedium.png")
                                                : QStringLiteral(":/Vesk/Hint/ResultSerious.png");
    // The same picture for each status, so that hovering or pressing does not change the
    // indicator.
    for (Custom::ItemStatus status : { Custom::Normal, Custom::Hover, Custom::Pressed, Custom::Disabled })
        button->cSetBorderImage(image, status);
    // Written only when the indicator is shown: a hidden one keeps its former value, so visibility
    // has to be read first.
    button->setProperty("indicatorState", state);
    button->show();
}

void QForceIPWidget::hideIndicators()
{
    for (unsigned row = 0; row < 3; ++row)
        updateStateLabel(row, StateHidden, QString());
}

bool QForceIPWidget::CheckIPReachable(unsigned int ip, unsigned int mask) const
{
    return ((ip ^ m_stOld.nNetIp) & (mask | m_stOld.nNetMask)) == 0;
}

// Uses the entered mask alone; the card plays no part.
bool QForceIPWidget::CheckIPGatewayReachable(unsigned int ip, unsigned int gateway, unsigned int mask)
{
    return ((ip ^ gateway) & mask) == 0;
}

bool QForceIPWidget::CheckGateWay(QString text)
{
    return VeskInterface::CheckIpAble(text);
}

// Looks for a task that already has this address, in the same number form as strIP2IntIP gives;
// without a task manager the answer is false.
bool QForceIPWidget::IsOtherDeviceUsed(unsigned int ip)
{
    QTaskManager* manager = QTaskManager::Instance();
    if (!manager)
        return false;
    for (int i = 0, n = manager->GetTaskCount(false); i < n; ++i) {
        const QTaskManager::TaskRef task = manager->GetTaskRefByIndex(i, false);
        // The reference can be empty, so it is tested before use.
        if (task && task->_GetIP() == ip)
            return true;
    }
    return false;
}

void QForceIPWidget::EnabledIPAddr(bool on)
{
    m_pIpLabel->setEnabled(on);
    m_pIpEdit->setEnabled(on);
}

void QForceIPWidget::EnabledSubMask(bool on)
{
    m_pMaskLabel->setEnabled(on);
    m_pMaskEdit->setEnabled(on);
}

void QForceIPWidget::EnabledGateway(bool on)
{
    m_pGatewayLabel->setEnabled(on);
    m_pGatewayEdit->setEnabled(on);
}

// Switches labels and edits only; the indicators are handled by the checks and by hideIndicators.
void QForceIPWidget::EnabledStaticIPCtrls(bool on)
{
    EnabledIPAddr(on);
    EnabledSubMask(on);
    EnabledGateway(on);
}

void QForceIPWidget::EnabledOKBtn(bool on)
{
    // Remembered even when there is no button yet, so setVisible can apply it later.
    m_bOkEnabled = on;
    if (CustomPushButton* ok = cButton(0))
        ok->setEnabled(on);
}

// The base class goes first and the remembered state is applied after it, so the last verdict of
// the checks holds for the OK button once the dialog is shown.
void QForceIPWidget::setVisible(bool visible)
{
    CustomMainWindow::setVisible(visible);
    if (visible)
        EnabledOKBtn(m_bOkEnabled);
}
