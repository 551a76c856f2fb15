/*
 * Builds a page of ten read-only key fields and binds the focused one to the combination pressed.
 * The kActions table drives the code: a row's index also selects its name, field, warning label
 * and warning flag. A key press writes the pair into the shared QLocalCfg, reads its text back,
 * tests that text against the other fields and only then shows it. The constructor copies the
 * stored pairs once the controls are built, and rollback() writes that copy back. check() decides
 * by the warning flags, so code that changes a field has to keep them up to date.
 */
#include "QShortcutKeyCfg.h"

#include "VeskCfgPageLook.h"

#include <QLocalCfg.h>

#include <skinkit/Custom.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomLineEdit.h>
#include <skinkit/CustomMessageBox.h>
#include <skinkit/CustomPushButton.h>

#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <new>

namespace {

// One action of the page: its row label, its settings accessors and its
// factory pair.
struct Action {
    _SHORTCUT_KEY_EVENT_ id;
    const char* label;
    // Member pointers, called as (cfg->*a.key)(), let one loop serve ten settings whose accessors
    // all have different names.
    int (QLocalCfg::*modifier)() const;
    int (QLocalCfg::*key)() const;
    void (QLocalCfg::*setModifier)(int);
    void (QLocalCfg::*setKey)(int);
    // Zero stands for no modifier, as in the pairs of F1 to F4.
    int factoryModifier;
    int factoryKey;
};

// Name is pasted into four accessor names: Connect gives GetConnectModifierKey,
// GetConnectShortcutKey, SetConnectModifierKey and SetConnectShortcutKey. A new action needs all
// four in QLocalCfg.
#define TARVO_SHORTCUT_ACTION(id, label, Name, modifier, key)                                                \
    {                                                                                                        \
        id, label, &QLocalCfg::Get##Name##ModifierKey, &QLocalCfg::Get##Name##ShortcutKey,                   \
            &QLocalCfg::Set##Name##ModifierKey, &QLocalCfg::Set##Name##ShortcutKey, modifier, key            \
    }

// Adding a row also means enlarging the member arrays, kWriteOrder and the loops that count to 10.
// QT_TRANSLATE_NOOP only marks a label for translation; tr() in InitCtrl looks it up when the page
// is built. Zoom in carries KeypadModifier, the flag Qt reports for keypad keys, so its factory
// pair is Ctrl with the keypad's plus and differs from Ctrl with a plus typed elsewhere.
const Action kActions[10] = {
    TARVO_SHORTCUT_ACTION(SHORTCUT_KEY_CONNECT, QT_TRANSLATE_NOOP("QShortcutKeyCfg", "Connect/Disconnect"),
        Connect, 0, Qt::Key_F1),
    TARVO_SHORTCUT_ACTION(SHORTCUT_KEY_GRABBING,
        QT_TRANSLATE_NOOP("QShortcutKeyCfg", "Start/Stop Acquisition"), Grabbing, 0, Qt::Key_F2),
    TARVO_SHORTCUT_ACTION(SHORTCUT_KEY_RENDER, QT_TRANSLATE_NOOP("QShortcutKeyCfg", "Start/Stop Live View"),
        Render, 0, Qt::Key_F3),
    TARVO_SHORTCUT_ACTION(SHORTCUT_KEY_IMGSAVE, QT_TRANSLATE_NOOP("QShortcutKeyCfg", "Capture Picture"),
        ImgSave, Qt::ControlModifier, Qt::Key_P),
    TARVO_SHORTCUT_ACTION(SHORTCUT_KEY_RECORD,
        QT_TRANSLATE_NOOP("QShortcutKeyCfg", "Recording/Continuous Capture"), Record, Qt::ControlModifier,
        Qt::Key_R),
    TARVO_SHORTCUT_ACTION(SHORTCUT_KEY_FULLSCREEN, QT_TRANSLATE_NOOP("QShortcutKeyCfg", "Full Screen"),
        FullScreen, 0, Qt::Key_F4),
    TARVO_SHORTCUT_ACTION(SHORTCUT_KEY_ZOOMIN, QT_TRANSLATE_NOOP("QShortcutKeyCfg", "Zoom in"), ZoomIn,
        int(Qt::ControlModifier | Qt::KeypadModifier), Qt::Key_Plus),
    TARVO_SHORTCUT_ACTION(SHORTCUT_KEY_ZOOMOUT, QT_TRANSLATE_NOOP("QShortcutKeyCfg", "Zoom out"), ZoomOut,
        Qt::ControlModifier, Qt::Key_Minus),
    TARVO_SHORTCUT_ACTION(SHORTCUT_KEY_FITTOWINDOW, QT_TRANSLATE_NOOP("QShortcutKeyCfg", "Fit to Window"),
        FitToWindow, Qt::ControlModifier, Qt::Key_1),
    TARVO_SHORTCUT_ACTION(SHORTCUT_KEY_ACTUALSIZE, QT_TRANSLATE_NOOP("QShortcutKeyCfg", "Actual Size"),
        ActualSize, Qt::ControlModifier, Qt::Key_2),
};

#undef TARVO_SHORTCUT_ACTION

// The order in which the factory and the saved pairs are written back.
const int kWriteOrder[10] = { 0, 1, 2, 5, 3, 4, 6, 7, 8, 9 };

const char* const kConflicted = QT_TRANSLATE_NOOP("QShortcutKeyCfg", "Conflicted with the existing shortcut");
const char* const kUnsupported = QT_TRANSLATE_NOOP("QShortcutKeyCfg", "Unsupported shortcut");

// A function-local static gives all pages one runner, made at first use. While it is empty,
// check() shows the real message box.
QShortcutKeyCfg::WarningRunner& warningRunner()
{
    static QShortcutKeyCfg::WarningRunner s_runner;
    return s_runner;
}

CustomLabel* pageLabel(const QString& text, QWidget* parent, int size, const char* colour)
{
    auto* label = new (std::nothrow) CustomLabel(text, parent);
    if (!label)
        return nullptr;
    label->cSetFontSize(size, Custom::Normal);
    label->cSetFontColor(QString::fromLatin1(colour), Custom::Normal);
    label->cSetFontFamily(Custom::globalFontFamily(), Custom::Normal);
    return label;
}

} // namespace

void QShortcutKeyCfg::setWarningRunner(WarningRunner runner)
{
    warningRunner() = std::move(runner);
}

QShortcutKeyCfg::QShortcutKeyCfg(QWidget* parent)
    : CustomWidget(parent)
{
    // A failed step becomes an exception, so a page that was constructed has all its controls.
    // Children made before the failure are deleted with the QWidget base.
    if (!InitWidget())
        throw std::bad_alloc();
    VeskCfgPageLook::pageBackground(this);
    if (QLocalCfg* cfg = QLocalCfg::Instance()) {
        // Stored under the action's id, not its row, which is also how rollback() looks the pairs
        // up.
        for (const Action& a : kActions) {
            m_savedKeys.insert(a.id, (cfg->*a.key)());
            m_savedModifiers.insert(a.id, (cfg->*a.modifier)());
        }
    }
}

QShortcutKeyCfg::~QShortcutKeyCfg() = default;

bool QShortcutKeyCfg::InitWidget()
{
    // The order counts: the layout and the connection use what InitCtrl makes, and || stops at the
    // first step that fails. Initialize() follows because it writes into the fields.
    if (!InitCtrl() || !InitLayout() || !InitSignals()) {
        Release();
        return false;
    }
    Initialize();
    return true;
}

bool QShortcutKeyCfg::InitCtrl()
{
    for (int i = 0; i < 10; ++i) {
        m_pNames[i] = pageLabel(tr(kActions[i].label), this, 14, "DB_COLOR_CommonColor_Font_Little_Black");
        m_pFields[i] = new (std::nothrow) CustomLineEdit(this, CustomLineEdit::GrayWhite);
        if (!m_pNames[i] || !m_pFields[i])
            return false;
        m_pNames[i]->setFixedHeight(32);
        // A read-only line edit does not insert typed characters, so the key press can pass on to
        // the page's keyPressEvent().
        m_pFields[i]->setReadOnly(true);
        m_pFields[i]->setFixedSize(182, 32);
    }
    m_pHint
        = pageLabel(tr("*Press keys at the same time to set the shortcut. The shortcut can be canceled by\n "
                       "pressing Delete."),
            this, 12, "DB_COLOR_CommonColor_Label_Font_Light");
    m_pRestore
        = new (std::nothrow) CustomPushButton(tr("Restore Defaults"), this, CustomPushButton::GrayWhite);
    if (!m_pHint || !m_pRestore)
        return false;
    m_pHint->setFixedHeight(32);
    // At least its text's width, whatever the skin's font.
    m_pRestore->ensurePolished();
    // The size hint is taken after polishing, when the style's font is in force. A hint of 140
    // gives a button 140 wide, a hint of 70 one of 100.
    m_pRestore->setFixedSize(std::max(100, m_pRestore->sizeHint().width()), 26);
    for (CustomLabel*& warning : m_pWarnings) {
        warning = pageLabel(tr(kConflicted), this, 12, "DB_COLOR_CommonColor_Tip_Label_Font");
        if (!warning)
            return false;
        warning->setFixedHeight(24);
        // A hidden widget takes no room in a layout, so an unmarked row leaves no gap for its
        // warning.
        warning->hide();
    }
    return true;
}

bool QShortcutKeyCfg::InitLayout()
{
    return VeskCfgPageLook::englishLayout() ? InitEngLayout() : InitChLayout();
}

bool QShortcutKeyCfg::InitEngLayout()
{
    return layOut(true);
}

bool QShortcutKeyCfg::InitChLayout()
{
    return layOut(false);
}

// Both languages share this arrangement and differ only in margins and name width. InitCtrl must
// have succeeded first, since the warnings, the hint and the button are used without a test.
bool QShortcutKeyCfg::layOut(bool english)
{
    if (!allFields())
        return false;
    for (CustomLabel* name : m_pNames)
        if (!name)
            return false;
    // Created with the page as parent, the layout is installed at once and goes with the page,
    // even if a later allocation fails.
    auto* page = new (std::nothrow) QVBoxLayout(this);
    if (!page)
        return false;
    page->setSpacing(6);
    page->setContentsMargins(english ? 38 : 48, 26, 20, english ? 38 : 48);
    const int nameWidth = english ? 220 : 130;
    try {
        for (int i = 0; i < 10; ++i) {
            m_pNames[i]->setFixedWidth(nameWidth);
            auto* row = new QHBoxLayout;
            row->setSpacing(0);
            row->addWidget(m_pNames[i]);
            row->addWidget(m_pFields[i]);
            row->addStretch();
            page->addLayout(row);
            auto* warningRow = new QHBoxLayout;
            warningRow->setSpacing(0);
            // The gap equals the name's width and both rows have no spacing, so a warning starts
            // right below its field: at 38 + 220 = 258 pixels in English, at 48 + 130 = 178
            // otherwise.
            warningRow->addSpacing(nameWidth);
            warningRow->addWidget(m_pWarnings[i]);
            warningRow->addStretch();
            page->addLayout(warningRow);
        }
        auto* hint = new QHBoxLayout;
        hint->addWidget(m_pHint);
        hint->addStretch();
        page->addLayout(hint);
        page->addSpacing(4);
        auto* button = new QHBoxLayout;
        button->addWidget(m_pRestore);
        button->addStretch();
        page->addLayout(button);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool QShortcutKeyCfg::InitSignals()
{
    return m_pRestore
        && connect(m_pRestore, &QPushButton::clicked, this, &QShortcutKeyCfg::OnDefaultSettingBtn);
}

// Refreshes the field texts from the stored pairs and leaves the warnings alone, so a caller that
// replaces pairs must reset those itself. Passing nullptr means that no verdict on unsupported
// pairs is asked for here.
void QShortcutKeyCfg::Initialize()
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg)
        return;
    for (int i = 0; i < 10; ++i) {
        if (!m_pFields[i])
            return;
        m_pFields[i]->setText(cfg->GenerateShortCutString(kActions[i].id, nullptr));
    }
}

bool QShortcutKeyCfg::allFields() const
{
    for (CustomLineEdit* f : m_pFields)
        if (!f)
            return false;
    return true;
}

// Takes an action id, not a row index. An id without a row, such as SHORTCUT_KEY_BUILDIN, gives
// null.
CustomLineEdit* QShortcutKeyCfg::field(int action) const
{
    for (int i = 0; i < 10; ++i)
        if (kActions[i].id == action)
            return m_pFields[i];
    return nullptr;
}

CustomLabel* QShortcutKeyCfg::warning(int action) const
{
    for (int i = 0; i < 10; ++i)
        if (kActions[i].id == action)
            return m_pWarnings[i];
    return nullptr;
}

bool QShortcutKeyCfg::isWarned(int action) const
{
    for (int i = 0; i < 10; ++i)
        if (kActions[i].id == action)
            return m_bWarned[i];
    return false;
}

// Here i is the row index, 0 to 9, not an action id. Flag and label are changed together so that
// what check() reads agrees with what is shown.
void QShortcutKeyCfg::setWarned(int i, bool warned)
{
    m_bWarned[i] = warned;
    if (m_pWarnings[i])
        m_pWarnings[i]->setVisible(warned);
}

// Runs for each key event, modifiers included: pressing Ctrl+P brings Key_Control first and Key_P
// next, both are stored in turn, and the last one stands. Delete gets no special branch; what a
// pair means is left to GenerateShortCutString().
void QShortcutKeyCfg::keyPressEvent(QKeyEvent* event)
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!allFields() || !event || !cfg)
        return;
    const int key = event->key();
    const int modifier = int(event->modifiers());
    // Both numbers are written in hexadecimal: Ctrl+P appears as key 50 with modifiers 4000000.
    qDebug().noquote() << QStringLiteral("Tarvo/ KEY: %1    modifiers:%2")
                              .arg(unsigned(key), 0, 16)
                              .arg(unsigned(modifier), 0, 16);
    for (int i = 0; i < 10; ++i) {
        // Only the field with the focus is bound. Without one, nothing is stored and the event
        // goes straight to QWidget.
        if (!m_pFields[i]->hasFocus())
            continue;
        if (!m_pWarnings[i])
            return;
        // The pair has to be stored before its text is asked for, because GenerateShortCutString()
        // is given only the action's id.
        const Action& a = kActions[i];
        (cfg->*a.setModifier)(modifier);
        (cfg->*a.setKey)(key);
        bool invalid = false;
        const QString text = cfg->GenerateShortCutString(a.id, &invalid);
        // Must come before setText(): the test treats a text equal to the field's own as no
        // conflict, so afterwards it would find none.
        const bool conflict = IsShortCutConfilict(text, m_pFields[i]);
        // Keeps the mark when a refused combination is pressed again. Give Zoom out the
        // combination of Capture Picture: the first press reports a conflict. On the second the
        // field already holds that text, conflict is false, and only this test keeps the warning
        // up.
        const bool unchanged = m_pFields[i]->text() == text && m_bWarned[i];
        m_pFields[i]->setText(text);
        setWarned(i, invalid || conflict || unchanged);
        // An unsupported pair is reported as such even if it also conflicts.
        if (invalid)
            m_pWarnings[i]->setText(tr(kUnsupported));
        else if (conflict || unchanged)
            m_pWarnings[i]->setText(tr(kConflicted));
        // Called after setText(), since it compares the texts now on display; freeing a
        // combination here can clear the warning of another row.
        UpdateOtherKeyEdit(a.id);
        break;
    }
    QWidget::keyPressEvent(event);
}

// The BuildIn shortcut is not on the page, but an action must not share its
// combination either.
static QString buildInText()
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    return cfg ? cfg->GenerateShortCutString(SHORTCUT_KEY_BUILDIN, nullptr) : QString();
}

// For a text not yet shown in f. "None" never conflicts, so several actions may be left without a
// shortcut.
bool QShortcutKeyCfg::IsShortCutConfilict(QString text, CustomLineEdit* f)
{
    if (text.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0 || !f || !allFields())
        return false;
    if (text == f->text())
        return false;
    for (CustomLineEdit* other : m_pFields)
        if (other->text() == text)
            return true;
    return text == buildInText();
}

// Leaves out the action's own row by id, so unlike the other overload it can judge a text that its
// field already shows.
bool QShortcutKeyCfg::IsShortCutConfilict(_SHORTCUT_KEY_EVENT_ action, QString text)
{
    if (text.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0 || !allFields())
        return false;
    for (int i = 0; i < 10; ++i)
        if (kActions[i].id != action && m_pFields[i]->text() == text)
            return true;
    return text == buildInText();
}

// Re-tests only rows that are already marked. A conflict is therefore marked on the field that was
// changed last and does not spread to the row it clashes with; once that other row gets a new
// combination, the mark is dropped here.
void QShortcutKeyCfg::UpdateOtherKeyEdit(_SHORTCUT_KEY_EVENT_ action)
{
    for (int i = 0; i < 10; ++i) {
        if (kActions[i].id == action)
            continue;
        if (!m_pFields[i] || !m_pWarnings[i])
            return;
        const QString text = m_pFields[i]->text();
        if (m_bWarned[i] && !text.isEmpty())
            setWarned(i, IsShortCutConfilict(kActions[i].id, text));
    }
}

void QShortcutKeyCfg::OnDefaultSettingBtn()
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg)
        return;
    // kWriteOrder holds row indices: n = 3 picks row 5, so Full Screen is written before Capture
    // Picture and Recording. Each row occurs once.
    for (int n = 0; n < 10; ++n) {
        const Action& a = kActions[kWriteOrder[n]];
        (cfg->*a.setModifier)(a.factoryModifier);
        (cfg->*a.setKey)(a.factoryKey);
    }
    Initialize();
    for (CustomLabel* w : m_pWarnings)
        if (!w)
            return;
    // No test is needed among the rows, as no two factory pairs in kActions are alike.
    for (int i = 0; i < 10; ++i)
        setWarned(i, false);
}

// Changes the settings only; the fields and warnings on the page keep what they show.
void QShortcutKeyCfg::rollback()
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg)
        return;
    for (int n = 0; n < 10; ++n) {
        const Action& a = kActions[kWriteOrder[n]];
        (cfg->*a.setModifier)(m_savedModifiers.value(a.id, 0));
        (cfg->*a.setKey)(m_savedKeys.value(a.id, 0));
    }
}

bool QShortcutKeyCfg::check()
{
    for (CustomLabel* w : m_pWarnings)
        if (!w)
            return false;
    bool warned = false;
    // Reads the flags, not the labels' visibility, because a label on a page that is not on screen
    // counts as invisible.
    for (bool w : m_bWarned)
        warned = warned || w;
    if (!warned)
        return true;
    const QString text
        = tr("There are contain unsupported or conflicting shortcuts. Please reset the shortcuts.");
    // A runner takes the place of the message box, so no modal box waits for a click. The result
    // is false either way.
    if (warningRunner())
        warningRunner()(this, text);
    else
        CustomMessageBox::warning(this, text, tr("Prompt"), CustomMainWindow::OKBtn, QString());
    return false;
}

// Has nothing to write, because keyPressEvent() and OnDefaultSettingBtn() put each pair into the
// settings at once.
void QShortcutKeyCfg::SaveCfgInfo()
{
}

// Frees nothing: the controls are children of the page and Qt deletes them with it.
void QShortcutKeyCfg::Release()
{
}
