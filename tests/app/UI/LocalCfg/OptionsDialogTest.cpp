// The Settings dialog and its Shortcut page over the real settings object in
// a temporary data root: opening on a page, sizes per language, OK with its
// checks and its one write of LocalConfig.ini, Cancel with the roll-back,
// and the shortcut capture with its warnings, keys sent with Qt Test.

#include "SkinFiles.h"
#include "TempDataRoot.h"
#include "TextFit.h"

#include <QBufferCfg.h>
#include <QFunction.h>
#include <QGeneralCfgWidget.h>
#include <QLocalCfg.h>
#include <QOptionsWidget.h>
#include <QRecordingCfg.h>
#include <QShortcutKeyCfg.h>
#include <VeskRetransmitCfg.h>

#include <basekit/VeskFunction.h>
#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomFolderSelectWidget.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomLineEdit.h>
#include <skinkit/CustomListWidget.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomRadioButton.h>
#include <skinkit/CustomSpinBox.h>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>

void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

const QString kShortcutWarning
    = QStringLiteral("There are contain unsupported or conflicting shortcuts. Please reset the shortcuts.");

class Options : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = std::make_unique<TempDataRoot>();
        ASSERT_TRUE(m_root->isValid());
        VeskInterface::setLanguage(QStringLiteral("ENG"));
        ASSERT_NE(cfg(), nullptr);
        cfg()->SetDataOutputFolder(m_out.path());
        ASSERT_TRUE(cfg()->SaveDataToIniFile());
        QFunction::setMessageBoxRunner(
            [this](QWidget*, const QString& text, const QString&, const QString&, int) {
                boxes << text;
                return 0;
            });
        QShortcutKeyCfg::setWarningRunner([this](QWidget*, const QString& text) { boxes << text; });
    }
    void TearDown() override
    {
        QFunction::setMessageBoxRunner({});
        QShortcutKeyCfg::setWarningRunner({});
        QLocalCfg::setIniSync({});
        QLocalCfg::ReleaseInstance();
        m_root.reset();
    }
    static QLocalCfg* cfg() { return QLocalCfg::Instance(); }
    static QByteArray iniBytes()
    {
        QFile file(VeskInterface::programDataPath() + QStringLiteral("/LocalConfig.ini"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    QStringList boxes;

private:
    std::unique_ptr<TempDataRoot> m_root;
    QTemporaryDir m_out;
};

// Presses a combination in an action's field, as the user does.
void press(QShortcutKeyCfg* page, int action, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    CustomLineEdit* field = page->field(action);
    // Focus counts only in the active window.
    QApplication::setActiveWindow(field->window());
    field->setFocus();
    QTest::keyClick(field, key, modifiers);
}

struct Pair {
    int modifier, key;
    bool operator==(const Pair& o) const { return modifier == o.modifier && key == o.key; }
};

QList<Pair> allPairs()
{
    QList<Pair> pairs;
    for (int action : { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12 }) {
        Pair p {};
        QLocalCfg::Instance()->GetShortcutPair(action, p.modifier, p.key);
        pairs << p;
    }
    return pairs;
}

} // namespace

TEST_F(Options, OpensOnThePageAskedForAndSizesByLanguage)
{
    struct Case {
        int tab;
        int shown;
    };
    for (const Case& c : { Case { 2, 2 }, Case { 5, 5 }, Case { 0, 0 }, Case { 9, 0 }, Case { -1, 0 } }) {
        QOptionsWidget dialog(enumOptionStackTab(c.tab), nullptr);
        EXPECT_EQ(dialog.stack()->currentIndex(), c.shown) << c.tab;
        EXPECT_EQ(dialog.pageList()->currentRow(), c.shown) << c.tab;
    }
    struct Size {
        const char* language;
        QSize dialog;
        int list;
    };
    for (const Size& s : { Size { "ENG", { 790, 500 }, 180 }, Size { "CH", { 640, 470 }, 160 },
             Size { "eng", { 640, 470 }, 160 } }) {
        VeskInterface::setLanguage(QString::fromLatin1(s.language));
        QOptionsWidget dialog(OptionTab_General, nullptr);
        // The language's sizes, the list and the dialog wider by as much as
        // the widest entry needs in this font; the pages keep their width.
        const QFontMetrics metrics(dialog.pageList()->font());
        int widest = 0;
        for (int row = 0; row < dialog.pageList()->count(); ++row)
            widest = std::max(widest, metrics.horizontalAdvance(dialog.pageList()->item(row)->text()));
        const int extra = std::max(0, widest + 26 - s.list);
        EXPECT_EQ(dialog.size(), s.dialog + QSize(extra, 0)) << s.language;
        EXPECT_EQ(dialog.pageList()->width(), s.list + extra) << s.language;
        EXPECT_EQ(dialog.width() - dialog.pageList()->width(), s.dialog.width() - s.list) << s.language;
    }
}

TEST_F(Options, ListEntriesAreIndentedAndRenamedOnALanguageChange)
{
    QOptionsWidget dialog(OptionTab_General, nullptr);
    ASSERT_EQ(dialog.pageList()->count(), 6);
    EXPECT_EQ(dialog.pageList()->item(1)->text(), QStringLiteral("     Recording/Capturing"));
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&dialog, &change);
    const QStringList expected = { QStringLiteral("     General"), QStringLiteral("     Recording"),
        QStringLiteral("     Network"), QStringLiteral("     Buffer"), QStringLiteral("     Resend Packet"),
        QStringLiteral("     Shortcut") };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(dialog.pageList()->item(i)->text(), expected.at(i));
    dialog.pageList()->setCurrentRow(3);
    EXPECT_EQ(dialog.stack()->currentIndex(), 3);
}

TEST_F(Options, OkChecksEveryPageThenSavesAndWritesTheFileOnce)
{
    struct Case {
        const char* what;
        int shownPage;
        std::function<void(QOptionsWidget&)> edit;
        QStringList messages;
        bool accepted;
    };
    const Case cases[] = {
        { "plain OK", OptionTab_Buffer, [](QOptionsWidget&) {}, {}, true },
        // A warned shortcut refuses OK from any page.
        { "warned shortcut, OK on the Buffer page", OptionTab_Buffer,
            [](QOptionsWidget& d) { press(d.shortcutPage(), 2, Qt::Key_F1); }, { kShortcutWarning }, false },
        { "warned shortcut, OK on the Shortcut page", OptionTab_Shortcut,
            [](QOptionsWidget& d) { press(d.shortcutPage(), 3, Qt::Key_Escape); }, { kShortcutWarning },
            false },
        { "refused Recording check", OptionTab_General,
            [](QOptionsWidget& d) {
                d.recordingPage()->folder()->setText(QString());
                d.recordingPage()->autoSave()->setChecked(true);
            },
            { QStringLiteral(
                "The saving path in Recording tab doesn't exist. Please reselect saving path.") },
            false },
    };
    for (const Case& c : cases) {
        boxes.clear();
        cfg()->SetUserLevel(1);
        cfg()->SetSDKBufferSize(5);
        ASSERT_TRUE(cfg()->SaveDataToIniFile());
        const QByteArray before = iniBytes();
        const QList<Pair> pairs = allPairs();
        QOptionsWidget dialog(enumOptionStackTab(c.shownPage), nullptr);
        dialog.show();
        // Edits on two pages that a refused OK must not save.
        dialog.generalPage()->guruButton()->setChecked(true);
        dialog.bufferPage()->streamBuffers()->setValue(9);
        c.edit(dialog);
        dialog.cOnOKClicked();
        EXPECT_EQ(boxes, c.messages) << c.what;
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.what;
        if (c.accepted) {
            EXPECT_EQ(cfg()->GetUserLevel(), 0) << c.what;
            EXPECT_EQ(cfg()->GetSDKBufferSize(), 9) << c.what;
            EXPECT_NE(iniBytes(), before) << c.what;
        } else {
            EXPECT_EQ(cfg()->GetUserLevel(), 1) << c.what;
            EXPECT_EQ(cfg()->GetSDKBufferSize(), 5) << c.what;
            EXPECT_EQ(iniBytes(), before) << c.what;
            dialog.rollback();
            EXPECT_TRUE(allPairs() == pairs) << c.what;
        }
    }
}

TEST_F(Options, AFailedWriteKeepsTheDialogOpenAndTheSettingsInMemory)
{
    QLocalCfg::setIniSync([](QSettings&) { return QSettings::AccessError; });
    QOptionsWidget dialog(OptionTab_Buffer, nullptr);
    dialog.show();
    dialog.bufferPage()->saveBuffers()->setValue(42);
    dialog.cOnOKClicked();
    EXPECT_EQ(boxes, QStringList { QStringLiteral("The settings could not be written to LocalConfig.ini.") });
    EXPECT_NE(dialog.result(), int(QDialog::Accepted));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(cfg()->GetImgSaveBufferSize(), 42);
    // Once the disk takes it again, OK closes the dialog.
    QLocalCfg::setIniSync({});
    boxes.clear();
    dialog.cOnOKClicked();
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
}

TEST_F(Options, CancelAfterEditsOnEveryPageLeavesMemoryAndFileAsTheyWere)
{
    const QByteArray before = iniBytes();
    const QList<Pair> pairs = allPairs();
    const int level = cfg()->GetUserLevel();
    const int buffers = cfg()->GetImgSaveBufferSize();
    const bool resend = cfg()->IsResendChecked();
    {
        QOptionsWidget dialog(OptionTab_Shortcut, nullptr);
        dialog.show();
        dialog.generalPage()->guruButton()->setChecked(true);
        dialog.recordingPage()->autoSave()->setChecked(!dialog.recordingPage()->autoSave()->isChecked());
        dialog.bufferPage()->saveBuffers()->setValue(77);
        dialog.resendPage()->resendSwitch()->setChecked(!resend);
        press(dialog.shortcutPage(), 1, Qt::Key_F7);
        press(dialog.shortcutPage(), 4, Qt::Key_K, Qt::AltModifier);
        dialog.shortcutPage()->restoreButton()->click();
        press(dialog.shortcutPage(), 9, Qt::Key_F9);
        dialog.reject();
        dialog.rollback();
    }
    EXPECT_TRUE(allPairs() == pairs);
    EXPECT_EQ(cfg()->GetUserLevel(), level);
    EXPECT_EQ(cfg()->GetImgSaveBufferSize(), buffers);
    EXPECT_EQ(cfg()->IsResendChecked(), resend);
    EXPECT_EQ(iniBytes(), before);
}

TEST_F(Options, TheShortcutPageMarksUnsupportedAndConflictingCombinations)
{
    QOptionsWidget dialog(OptionTab_Shortcut, nullptr);
    dialog.show();
    QShortcutKeyCfg* page = dialog.shortcutPage();
    const QStringList factory
        = { QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3"), QStringLiteral("Ctrl + P"),
              QStringLiteral("Ctrl + R"), QStringLiteral("F4"), QStringLiteral("Ctrl + +"),
              QStringLiteral("Ctrl + -"), QStringLiteral("Ctrl + 1"), QStringLiteral("Ctrl + 2") };
    for (int action = 1; action <= 10; ++action) {
        EXPECT_EQ(page->field(action)->text(), factory.at(action - 1)) << action;
        EXPECT_FALSE(page->isWarned(action)) << action;
    }

    struct Case {
        const char* what;
        int action;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString shown;
        QString warning; // empty: none
        int storedKey;
    };
    const QString conflicted = QStringLiteral("Conflicted with the existing shortcut");
    const QString unsupported = QStringLiteral("Unsupported shortcut");
    const Case cases[] = {
        { "Escape", 3, Qt::Key_Escape, Qt::NoModifier, QString(), unsupported, Qt::Key_Escape },
        { "Delete", 3, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("None"), QString(), Qt::Key_Delete },
        { "Delete again elsewhere", 8, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("None"), QString(),
            Qt::Key_Delete },
        // Qt reports a modifier key's own press with its bit set.
        { "Ctrl alone", 6, Qt::Key_Control, Qt::NoModifier, QStringLiteral("Ctrl"), unsupported,
            Qt::Key_Control },
        { "a plain letter", 6, Qt::Key_P, Qt::NoModifier, QStringLiteral("P"), QString(), Qt::Key_P },
        { "Ctrl+Shift with +", 5, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier,
            QStringLiteral("Ctrl + +"), conflicted, Qt::Key_Plus },
        { "F1 taken by action 1", 2, Qt::Key_F1, Qt::NoModifier, QStringLiteral("F1"), conflicted,
            Qt::Key_F1 },
    };
    for (const Case& c : cases) {
        press(page, c.action, c.key, c.modifiers);
        EXPECT_TRUE(dialog.isVisible()) << c.what;
        EXPECT_EQ(page->field(c.action)->text(), c.shown) << c.what;
        EXPECT_EQ(page->isWarned(c.action), !c.warning.isEmpty()) << c.what;
        if (!c.warning.isEmpty())
            EXPECT_EQ(page->warning(c.action)->text(), c.warning) << c.what;
        int modifier = 0, key = 0;
        cfg()->GetShortcutPair(c.action, modifier, key);
        EXPECT_EQ(key, c.storedKey) << c.what;
    }
    // The other side of the conflict keeps no warning; moving either side
    // to a free key clears it.
    EXPECT_FALSE(page->isWarned(1));
    press(page, 1, Qt::Key_F5);
    EXPECT_FALSE(page->isWarned(2));
    press(page, 2, Qt::Key_F1);
    EXPECT_FALSE(page->isWarned(2));
    press(page, 1, Qt::Key_F1);
    EXPECT_TRUE(page->isWarned(1));
    press(page, 1, Qt::Key_F6);
    EXPECT_FALSE(page->isWarned(1));
}

TEST_F(Options, ActionsMayNotShareTheBuildInCombination)
{
    int modifier = 0, key = 0;
    cfg()->GetShortcutPair(SHORTCUT_KEY_BUILDIN, modifier, key);
    QOptionsWidget dialog(OptionTab_Shortcut, nullptr);
    dialog.show();
    QShortcutKeyCfg* page = dialog.shortcutPage();
    press(page, 4, Qt::Key(key), Qt::KeyboardModifiers(modifier));
    EXPECT_EQ(page->field(4)->text(), cfg()->GenerateShortCutString(SHORTCUT_KEY_BUILDIN, nullptr));
    EXPECT_TRUE(page->isWarned(4));
    EXPECT_EQ(page->warning(4)->text(), QStringLiteral("Conflicted with the existing shortcut"));
    // BuildIn itself is never changed by the page.
    page->restoreButton()->click();
    int afterModifier = 0, afterKey = 0;
    cfg()->GetShortcutPair(SHORTCUT_KEY_BUILDIN, afterModifier, afterKey);
    EXPECT_EQ(afterKey, key);
    EXPECT_EQ(afterModifier, modifier);
}

TEST_F(Options, RestoreDefaultsThenCancelStillPutsBackTheOpeningPairs)
{
    cfg()->SetConnectShortcutKey(Qt::Key_F8);
    const QList<Pair> opening = allPairs();
    QOptionsWidget dialog(OptionTab_Shortcut, nullptr);
    dialog.show();
    QShortcutKeyCfg* page = dialog.shortcutPage();
    press(page, 2, Qt::Key_F3);
    ASSERT_TRUE(page->isWarned(2));
    page->restoreButton()->click();
    EXPECT_EQ(page->field(1)->text(), QStringLiteral("F1"));
    EXPECT_EQ(page->field(2)->text(), QStringLiteral("F2"));
    EXPECT_FALSE(page->isWarned(2));
    int modifier = 0, key = 0;
    cfg()->GetShortcutPair(SHORTCUT_KEY_ZOOMIN, modifier, key);
    EXPECT_EQ(modifier, int(Qt::ControlModifier | Qt::KeypadModifier));
    EXPECT_EQ(key, int(Qt::Key_Plus));
    dialog.rollback();
    EXPECT_TRUE(allPairs() == opening);
}

class OptionsScreens : public ::testing::TestWithParam<std::tuple<const char*, const char*>> { };

TEST_P(OptionsScreens, TheDialogOnEachPage)
{
    const char* skin = std::get<0>(GetParam());
    const QString language = QString::fromLatin1(std::get<1>(GetParam()));
    TempDataRoot root;
    ASSERT_TRUE(root.isValid());
    SkinFiles::Scope scope(skin, language);
    ASSERT_TRUE(scope.ok());
    {
        QTemporaryDir out;
        QLocalCfg::Instance()->SetDataOutputFolder(out.path());
        const QString dir = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
        QDir().mkpath(dir);
        QOptionsWidget dialog(OptionTab_General, nullptr);
        dialog.show();
        // One warned shortcut, so that a warning shows on that page.
        press(dialog.shortcutPage(), 2, Qt::Key_F1);
        for (int page = 0; page < 6; ++page) {
            dialog.pageList()->setCurrentRow(page);
            QCoreApplication::processEvents();
            EXPECT_EQ(TextFit::overflows(dialog.stack()->currentWidget()), QStringList())
                << page << " " << skin;
            EXPECT_EQ(TextFit::lowContrast(&dialog), QStringList()) << page << " " << skin;
            // The page list too, with the page's entry drawn as chosen.
            EXPECT_EQ(TextFit::overflows(dialog.pageList()), QStringList()) << page << " " << skin;
            EXPECT_TRUE(dialog.grab().save(
                dir + QStringLiteral("/options_%1_%2_%3.png").arg(page).arg(QLatin1String(skin), language)));
        }
    }
    QLocalCfg::ReleaseInstance();
}

INSTANTIATE_TEST_SUITE_P(SkinsAndLanguages, OptionsScreens,
    ::testing::Combine(::testing::ValuesIn(SkinFiles::kSkins), ::testing::Values("ENG", "CH")));
