/*
 * Builds one row from a file name and a stored state, and turns the row's controls back into a
 * state when asked. Names holding "CML" also get two radio buttons; in other rows those pointers
 * stay null, so the methods test for that before use. Ticking the check box shows the radio
 * buttons and clearing it hides them. The state given at construction is kept, because
 * GetCtiState() falls back on it while the virtual port is disabled.
 */
#include "CCtiItemWidget.h"

#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomRadioButton.h>

#include <QCoreApplication>
#include <QEvent>
#include <QVBoxLayout>

#include <initializer_list>

namespace {
const char kRowTextColour[] = "#e8eaed";
} // namespace

CCtiItemWidget::CCtiItemWidget(const QString& fileName, int state, QWidget* parent)
    : CustomWidget(parent)
    , m_nInitState(state)
    , m_strFileName(fileName)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_pCheckBox = new CustomCheckBox(this, CustomCheckBox::DarkBlack);
    m_pCheckBox->setFixedHeight(30);
    QString text = fileName;
    // Only the label is shortened: "abcCML.cti" shows as "abcCML", while m_strFileName keeps the
    // full name.
    text.remove(QStringLiteral(".cti"), Qt::CaseSensitive);
    m_pCheckBox->setText(text);
    m_pCheckBox->setChecked(state != 0);
    layout->addWidget(m_pCheckBox);

    if (text.contains(QStringLiteral("CML"), Qt::CaseInsensitive)) {
        m_pOptionPanel = new CustomWidget(this);
        auto* options = new QVBoxLayout(m_pOptionPanel);
        options->setContentsMargins(26, 0, 0, 0);
        options->setSpacing(0);
        m_pDefaultBtn = new CustomRadioButton(m_pOptionPanel);
        m_pDefaultBtn->setFixedHeight(30);
        m_pVirtualPortBtn = new CustomRadioButton(m_pOptionPanel);
        m_pVirtualPortBtn->setFixedHeight(30);
        options->addWidget(m_pDefaultBtn);
        options->addWidget(m_pVirtualPortBtn);
        // States 0 and 1 both preselect the default port, so just ticking a row that was off gives
        // state 1.
        m_pDefaultBtn->setChecked(state != 2);
        m_pVirtualPortBtn->setChecked(state == 2);
        layout->addWidget(m_pOptionPanel);
    }

    // The list keeps its dark background in every skin, so its rows keep a
    // light text in every skin too.
    for (CustomObject* control :
        std::initializer_list<CustomObject*> { m_pCheckBox, m_pDefaultBtn, m_pVirtualPortBtn })
        if (control)
            control->cSetFontColor(QString::fromLatin1(kRowTextColour));
    // Sets the radio buttons' texts, so it has to follow their creation.
    UpdateText();
    connect(m_pCheckBox, &QCheckBox::stateChanged, this, &CCtiItemWidget::OnCheckBoxChanged);
    // setChecked() ran before the connection was made, so the slot is called once by hand to bring
    // the buttons' visibility in line with the stored state.
    OnCheckBoxChanged(m_pCheckBox->checkState());
}

CCtiItemWidget::~CCtiItemWidget() = default;

void CCtiItemWidget::UpdateText()
{
    if (m_pVirtualPortBtn)
        m_pVirtualPortBtn->setText(QCoreApplication::translate("VeskGenTLMenu", "Virtual Port"));
    if (m_pDefaultBtn)
        m_pDefaultBtn->setText(QCoreApplication::translate("VeskGenTLMenu", "Default"));
}

void CCtiItemWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        UpdateText();
    CustomWidget::changeEvent(event);
}

void CCtiItemWidget::OnCheckBoxChanged(int state)
{
    // A partially checked box counts as checked.
    const bool checked = state != Qt::Unchecked;
    if (m_pDefaultBtn)
        m_pDefaultBtn->setVisible(checked);
    if (m_pVirtualPortBtn)
        m_pVirtualPortBtn->setVisible(checked);
}

int CCtiItemWidget::GetCtiState() const
{
    if (!m_pCheckBox->isChecked())
        return 0;
    if (!m_pVirtualPortBtn)
        return 1;
    // With a stored state of 2 and the port disabled, a ticked row still reports 2, although the
    // default button is the one checked then.
    if (m_bEnableVirtualPort)
        return m_pVirtualPortBtn->isChecked() ? 2 : 1;
    // While the virtual port is offered to nobody the stored choice stands,
    // but a producer the user has just switched on is loaded, not left off.
    return m_nInitState != 0 ? m_nInitState : 1;
}

void CCtiItemWidget::SetEnableVirtualPort(bool enable)
{
    if (!m_pVirtualPortBtn)
        return;
    m_bEnableVirtualPort = enable;
    m_pDefaultBtn->setEnabled(enable);
    m_pVirtualPortBtn->setEnabled(enable);
    if (!enable) {
        m_pDefaultBtn->setChecked(true);
        m_pVirtualPortBtn->setChecked(false);
    }
}
