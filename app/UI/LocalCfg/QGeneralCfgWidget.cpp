/*
 * Builds a settings page from controls made in code and copies values between those controls and
 * the shared QLocalCfg instance. Construction runs InitCtrl, InitLayout and InitSignals in that
 * order and then Initialize, which reads the settings into the controls. Edits stay in the
 * controls until SaveCfgInfo writes them back to QLocalCfg; storing them on disk is left to the
 * caller. Each colour button carries its colour as text in its user data, and showColour,
 * ChangeColor and SaveCfgInfo all work on that text.
 */
#include "QGeneralCfgWidget.h"

#include "VeskCfgPageLook.h"

#include <QLocalCfg.h>

#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomLineEdit.h>
#include <skinkit/CustomLineWidget.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomRadioButton.h>

#include <QColor>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <new>

namespace {

// The Bayer interpolation methods offered, with the value each stores.
const struct {
    // Kept untranslated here and passed through tr() when the box is filled, so the wording
    // follows the language loaded at that moment.
    const char* text;
    // Stored as the item's user data because it differs from the row: "Balance" is row 1 but
    // stores 2, "Optimal" is row 2 but stores 3.
    int value;
} kBayerMethods[] = { { QT_TRANSLATE_NOOP("QGeneralCfgWidget", "Quick"), 0 },
    { QT_TRANSLATE_NOOP("QGeneralCfgWidget", "Balance"), 2 },
    { QT_TRANSLATE_NOOP("QGeneralCfgWidget", "Optimal"), 3 } };

// Gives back null when the allocation fails; InitCtrl tests for that before it uses any button.
CustomRadioButton* radio(const QString& text, QWidget* parent)
{
    auto* button = new (std::nothrow) CustomRadioButton(text, parent);
    if (button)
        button->cSetFontSize(14, Custom::Normal);
    return button;
}

} // namespace

QGeneralCfgWidget::QGeneralCfgWidget(QWidget* parent)
    : CustomWidget(parent)
{
    // All four radio buttons share this page as parent, so the two groups are what keep a choice
    // of user level from clearing the choice of ACK mode.
    m_userLevelGroup.setExclusive(true);
    m_ackModeGroup.setExclusive(true);
    // A half-built page never reaches the caller: the constructor throws, and Qt's parent-child
    // ownership deletes the controls already made.
    if (!InitWidget())
        throw std::bad_alloc();
    VeskCfgPageLook::pageBackground(this);
}

QGeneralCfgWidget::~QGeneralCfgWidget()
{
    Release();
}

// The order matters: the layout places controls that InitCtrl made, and Initialize needs them all
// to exist. On failure the layout is dropped and false is returned, with no settings read.
bool QGeneralCfgWidget::InitWidget()
{
    if (!InitCtrl() || !InitLayout() || !InitSignals()) {
        Release();
        return false;
    }
    Initialize();
    return true;
}

bool QGeneralCfgWidget::InitCtrl()
{
    using namespace VeskCfgPageLook;
    m_pUserLevelTitle = title(tr("User Level"), this);
    m_pSeparator1 = separator(this);
    m_pBeginner = radio(tr("Beginner"), this);
    m_pGuru = radio(tr("Guru"), this);
    m_pAppTitle = title(tr("Application Options"), this);
    m_pAutoRefreshName = name(tr("Camera List Auto-Refresh"), this);
    m_pAutoRefresh = onOff(this);
    m_pAckModeName = name(tr("ACK mode of devices Discovery"), this);
    m_pUnicast = radio(tr("Unicast"), this);
    m_pBroadcast = radio(tr("Broadcast"), this);
    m_pBayerName = name(tr("Bayer Interpolation"), this);
    m_pBayer = new (std::nothrow) CustomComboBox(this, CustomComboBox::GrayWhite, false);
    m_pSeparator2 = separator(this);
    m_pTempTitle = title(tr("Temperature Screening Settings"), this);
    m_pFontColourName = name(tr("Font Color"), this);
    m_pColourName[0] = name(tr("Normal Region Color"), this);
    m_pColourName[1] = name(tr("Alarm Region Color 1"), this);
    m_pColourName[2] = name(tr("Alarm Region Color 2"), this);
    m_pOutputLogName = name(tr("Output Logs"), this);
    m_pFontColour = new (std::nothrow) CustomLineEdit(this, CustomLineEdit::GrayWhite);
    for (CustomPushButton*& button : m_pColour)
        button = new (std::nothrow) CustomPushButton(this, CustomPushButton::Default);
    m_pOutputLog = onOff(this);
    // One pass tests every allocation above, so the code below and the later steps can use the
    // controls without null checks. A control added to this page belongs in this list too.
    for (QObject* made : std::initializer_list<QObject*> { m_pUserLevelTitle, m_pSeparator1, m_pBeginner,
             m_pGuru, m_pAppTitle, m_pAutoRefreshName, m_pAutoRefresh, m_pAckModeName, m_pUnicast,
             m_pBroadcast, m_pBayerName, m_pBayer, m_pSeparator2, m_pTempTitle, m_pFontColourName,
             m_pColourName[0], m_pColourName[1], m_pColourName[2], m_pOutputLogName, m_pFontColour,
             m_pColour[0], m_pColour[1], m_pColour[2], m_pOutputLog })
        if (!made)
            return false;
    // Only buttons added to a group take part in its exclusivity. The groups do not own the
    // buttons; the page does, as their parent.
    m_userLevelGroup.addButton(m_pBeginner);
    m_userLevelGroup.addButton(m_pGuru);
    m_ackModeGroup.addButton(m_pUnicast);
    m_ackModeGroup.addButton(m_pBroadcast);
    m_pBayer->setFixedHeight(32);
    // The value travels with the item as user data, which lets Initialize find a row by value and
    // SaveCfgInfo read the value of the chosen row.
    for (const auto& method : kBayerMethods)
        m_pBayer->addItem(tr(method.text), QVariant(method.value));
    // The screening's font colour is kept, not edited, here.
    m_pFontColourName->hide();
    m_pFontColour->hide();
    return true;
}

bool QGeneralCfgWidget::InitLayout()
{
    return VeskCfgPageLook::englishLayout() ? InitEngLayout() : InitChLayout();
}

bool QGeneralCfgWidget::InitEngLayout()
{
    return layOut(true);
}

bool QGeneralCfgWidget::InitChLayout()
{
    return layOut(false);
}

// Places the controls for both languages; the flag changes margins, gaps and the user level row,
// while the order of the rows stays the same. Returns false when an allocation fails.
bool QGeneralCfgWidget::layOut(bool english)
{
    m_pLayout = new (std::nothrow) QVBoxLayout(this);
    if (!m_pLayout)
        return false;
    const int side = english ? 38 : 48;
    m_pLayout->setContentsMargins(side, 26, side, 20);
    m_pLayout->setSpacing(0);
    // Appends an empty row to the page layout. addLayout makes the row a child of m_pLayout, so
    // deleting m_pLayout in Release frees the rows as well.
    auto row = [this]() {
        // Uses the throwing form of new, unlike the rest of the page, so that callers need no null
        // check; the catch below turns a failure into false.
        auto* r = new QHBoxLayout;
        r->setContentsMargins(0, 0, 0, 0);
        r->setSpacing(0);
        m_pLayout->addLayout(r);
        return r;
    };
    const int above = english ? 16 : 18;
    const int below = english ? 12 : 18;
    try {
        m_pLayout->addWidget(m_pUserLevelTitle);
        QHBoxLayout* levels = row();
        if (english) {
            m_pBeginner->setFixedWidth(150);
            m_pGuru->setFixedWidth(150);
            levels->addWidget(m_pBeginner);
            levels->addWidget(m_pGuru);
        } else {
            levels->addWidget(m_pBeginner);
            levels->addSpacing(76);
            levels->addWidget(m_pGuru);
        }
        levels->addStretch();

        m_pLayout->addSpacing(above);
        m_pLayout->addWidget(m_pSeparator1);
        m_pLayout->addSpacing(below);

        m_pLayout->addWidget(m_pAppTitle);
        QHBoxLayout* refresh = row();
        refresh->addWidget(m_pAutoRefreshName);
        refresh->addSpacing(english ? 12 : 10);
        refresh->addWidget(m_pAutoRefresh);
        refresh->addStretch();
        m_pLayout->addWidget(m_pAckModeName);
        QHBoxLayout* modes = row();
        modes->addWidget(m_pUnicast);
        modes->addSpacing(76);
        modes->addWidget(m_pBroadcast);
        modes->addStretch();
        QHBoxLayout* bayer = row();
        bayer->addWidget(m_pBayerName);
        bayer->addWidget(m_pBayer);
        bayer->addStretch();

        m_pLayout->addSpacing(above);
        m_pLayout->addWidget(m_pSeparator2);
        m_pLayout->addSpacing(below);

        m_pLayout->addWidget(m_pTempTitle);
        // Index i joins a label to its button: 0 is the normal region, 1 and 2 the alarm regions.
        // The equal label widths line the buttons up in one column.
        for (int i = 0; i < 3; ++i) {
            m_pColourName[i]->setFixedWidth(160);
            m_pColour[i]->setFixedSize(20, 20);
            m_pColour[i]->cSetBorderWidth(1, Custom::AllEdge, Custom::Normal);
            m_pColour[i]->cSetBorderColor(QStringLiteral("DB_COLOR_QGeneralCfgWidget_ColorSelect_Btn_Border"),
                Custom::AllEdge, Custom::Normal);
            QHBoxLayout* colour = row();
            colour->addWidget(m_pColourName[i]);
            colour->addWidget(m_pColour[i]);
            colour->addStretch();
        }
        m_pOutputLogName->setFixedWidth(160);
        m_pOutputLog->setFixedSize(120, 30);
        QHBoxLayout* log = row();
        log->addWidget(m_pOutputLogName);
        log->addWidget(m_pOutputLog);
        log->addStretch();
        // These two controls are hidden, so the row shows nothing, but the line edit still carries
        // the stored font colour from Initialize to SaveCfgInfo.
        m_pFontColourName->setFixedWidth(160);
        m_pFontColour->setFixedSize(120, 30);
        QHBoxLayout* font = row();
        font->addWidget(m_pFontColourName);
        font->addWidget(m_pFontColour);
        font->addStretch();
        m_pLayout->addStretch();
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool QGeneralCfgWidget::InitSignals()
{
    bool connected = true;
    // connect stands to the left of &&, so each button is connected even after an earlier one has
    // failed, and one failure is enough to return false.
    for (CustomPushButton* button : m_pColour)
        connected
            = connect(button, &QPushButton::clicked, this, &QGeneralCfgWidget::ChangeColor) && connected;
    return connected;
}

// Sets a button's colour and the text that will be saved. The text goes into the user data whether
// or not it names a colour, so saving an untouched page writes back what was read.
void QGeneralCfgWidget::showColour(CustomPushButton* button, const QString& colour)
{
    // A hand-edited text that is no colour is kept as the value but never
    // painted: the button then shows no colour.
    if (QColor(colour).isValid())
        button->cSetBackgroundColor(colour, Custom::Normal);
    button->cSetUserData(colour);
    button->update();
}

// Loads the settings into the controls. Calling it again discards edits that were not saved.
void QGeneralCfgWidget::Initialize()
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!m_pBeginner || !m_pGuru || !m_pAutoRefresh || !cfg)
        return;
    // 0 stands for Guru and 1 for Beginner; SaveCfgInfo uses the same mapping.
    const int level = cfg->GetUserLevel();
    // Neither button for a level the program does not know; OK then saves
    // Beginner.
    m_userLevelGroup.setExclusive(false);
    m_pGuru->setChecked(level == 0);
    m_pBeginner->setChecked(level == 1);
    m_userLevelGroup.setExclusive(true);
    const int ack = cfg->GetEnumAckMode();
    // The same step as for the user level. With a stored mode of 2 neither button is checked, and
    // SaveCfgInfo then writes 1, the value for Broadcast.
    m_ackModeGroup.setExclusive(false);
    m_pUnicast->setChecked(ack == 0);
    m_pBroadcast->setChecked(ack == 1);
    m_ackModeGroup.setExclusive(true);
    m_pAutoRefresh->setChecked(cfg->GetAutoScanNewDev());
    m_pFontColour->setText(cfg->GetTestTempFontColor());
    showColour(m_pColour[0], cfg->GetTestTempNormalColor());
    showColour(m_pColour[1], cfg->GetTestTempAlarmColor1());
    showColour(m_pColour[2], cfg->GetTestTempAlarmColor2());
    m_pOutputLog->setChecked(cfg->GetTestTempOutputLog());
    // findData gives -1 for a value not in kBayerMethods, which clears the selection. A stored 1
    // therefore shows an empty box, and SaveCfgInfo turns it into 0 unless the user picks a
    // method.
    m_pBayer->setCurrentIndex(m_pBayer->findData(cfg->GetBayerInterpolationType(), Qt::UserRole));
}

// Accepts any state of the page. The dialog calls it before saving, so a future rule that should
// block OK belongs here.
bool QGeneralCfgWidget::check()
{
    return true;
}

// Copies the controls into QLocalCfg in memory. The dialog's OK handler writes the file
// afterwards, once its pages have saved.
void QGeneralCfgWidget::SaveCfgInfo()
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!m_pBeginner || !m_pGuru || !m_pAutoRefresh || !cfg)
        return;
    cfg->SetUserLevel(m_pBeginner->isChecked() ? 1 : (m_pGuru->isChecked() ? 0 : 1));
    cfg->SetAutoScanNewDev(m_pAutoRefresh->isChecked());
    cfg->SetEnumAckMode(m_pUnicast->isChecked() ? 0 : 1);
    cfg->SetTestTempFontColor(m_pFontColour->text());
    // The saved colour is the text kept by showColour, not the painted background, so a text that
    // could not be painted is saved unchanged.
    cfg->SetTestTempNormalColor(m_pColour[0]->cUserData().toString());
    cfg->SetTestTempAlarmColor1(m_pColour[1]->cUserData().toString());
    cfg->SetTestTempAlarmColor2(m_pColour[2]->cUserData().toString());
    cfg->SetTestTempOutputLog(m_pOutputLog->isChecked());
    const int index = m_pBayer->currentIndex();
    cfg->SetBayerInterpolationType(index >= 0 ? m_pBayer->itemData(index, Qt::UserRole).toInt() : 0);
}

// One slot serves the three colour buttons and finds the clicked one through sender(). Called
// directly rather than by a signal, it has no sender and does nothing.
void QGeneralCfgWidget::ChangeColor()
{
    auto* button = qobject_cast<CustomPushButton*>(sender());
    if (!button)
        return;
    QColor initial;
    initial.setNamedColor(button->cUserData().toString());
    const QColor chosen = QColorDialog::getColor(initial, nullptr, tr("Select Color"));
    // The colour dialog returns an invalid colour when the user cancels; the button then keeps its
    // old colour and text.
    if (!chosen.isValid())
        return;
    // name() gives the form "#rrggbb", so pure red is kept and saved as "#ff0000".
    showColour(button, chosen.name());
}

// Deletes only the layout and its nested rows. The controls are children of the page and go with
// it. Clearing the pointer makes a second call harmless.
void QGeneralCfgWidget::Release()
{
    delete m_pLayout;
    m_pLayout = nullptr;
}
