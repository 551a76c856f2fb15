// The producer menu on a temporary producer folder and CtiConfig.ini, its
// value text, and the producer choice reaching the GenTL engine.

#include "EngineFixture.h"
#include "TreeFixture.h"

#include "CCtiItemWidget.h"
#include "CDefaultCtiSelWidget.h"
#include "CtiConfigValue.h"
#include "DevicesEnum.h"
#include "VeskDeviceTreePrivate.h"
#include "VeskGenTLMenu.h"

#include <basekit/VeskErrorDefine.h>
#include <basekit/VeskFunction.h>
#include <skinkit/CInterWidgetMenu.h>
#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomLoadingDialog.h>
#include <skinkit/CustomRadioButton.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>

#include <mutex>

namespace {

// File names are appended directly to this path, so it has to end with a separator.
QString producerFolder()
{
    return CDefaultCtiSelWidget::GetCtiDir();
}

// Creates the producer folder if needed, but no folder inside it: a name such as "sub/x.cti" needs
// "sub" to exist already. An existing file is emptied first.
void touch(const QString& name, const QByteArray& content = QByteArray())
{
    QDir().mkpath(producerFolder());
    QFile f(producerFolder() + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// The settings object writes its changes when it is destroyed, so the value is in the file once
// this returns. QSettings also puts quotes around the text because of its semicolons.
void storeValue(const QString& value)
{
    QSettings s(CDefaultCtiSelWidget::configFilePath(), QSettings::IniFormat);
    s.setValue(QStringLiteral("Common/CtiDefault"), value);
}

// Reads through a settings object of its own, so it sees what the menu has written. A missing key
// gives an empty string.
QString storedValue()
{
    QSettings s(CDefaultCtiSelWidget::configFilePath(), QSettings::IniFormat);
    return s.value(QStringLiteral("Common/CtiDefault")).toString();
}

// Shows the "Default Load" submenu and closes it again, as the user does.
void openAndClose(VeskGenTLMenu& menu)
{
    // popup() does not block, so the test can wait for the list and then hide the submenu. The
    // hiding is what makes the menu write its value and emit SigCtiChanged.
    menu.defaultMenu()->popup(QPoint(10, 10));
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu.defaultList()->isVisible(); }, 2000));
    menu.defaultMenu()->hide();
    QCoreApplication::processEvents();
}

// Picks the file in the next file dialog.
void chooseFileSoon(const QString& path)
{
    // Has to be called before the action is triggered: the trigger blocks in the dialog, and this
    // timer then fires in the dialog's own event loop. The timer deletes itself after it has
    // handled one dialog. An empty path cancels the dialog.
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, path] {
        // The dialog the file is asked with runs modally.
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before the dialog is closed, so that a further timeout cannot act on a later
        // dialog.
        timer->stop();
        timer->deleteLater();
        if (path.isEmpty()) {
            dialog->reject();
        } else {
            // Typed in whole, as a user may: the dialog's own folder may not exist.
            if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                edit->setText(path);
            // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call
            // is virtual, so the file dialog's own version still runs.
            static_cast<QDialog*>(dialog)->accept();
        }
    });
    timer->start();
}

QStringList g_log;
// Guards g_log, since Qt calls the message handler in whichever thread logs.
std::mutex g_logMutex;
QtMessageHandler g_previousHandler = nullptr;
// Keeps the messages and passes nothing on, so they do not reach the console while it is
// installed.
void keepLog(QtMsgType, const QMessageLogContext&, const QString& text)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log << text;
}
// Counts lines, not occurrences: a line that contains the text twice counts once.
int logged(const QString& part)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    int n = 0;
    for (const QString& line : g_log)
        n += line.contains(part);
    return n;
}

} // namespace

// ---- the value text ---------------------------------------------------------

TEST(CtiConfigValue, ParseFollowsTheStoredRules)
{
    // In the third value, " a.cti : 1 " is trimmed to a.cti and 1, the x of b.cti is no number and
    // becomes 0, c.cti has no number and is dropped, ":3" has no name and is dropped, and the 9
    // after d.cti:2 is ignored. A name of blanks only is dropped too, and 0x2 gives 0 because only
    // decimal numbers count.
    const struct {
        const char* value;
        QMap<QString, int> states;
    } cases[] = {
        { "", {} },
        { "xCML.cti:2;y.cti:0;", { { "xCML.cti", 2 }, { "y.cti", 0 } } },
        { " a.cti : 1 ;;b.cti:x;c.cti;:3;d.cti:2:9;", { { "a.cti", 1 }, { "b.cti", 0 }, { "d.cti", 2 } } },
        { "a.cti:1;a.cti:0", { { "a.cti", 0 } } }, // the later piece wins
        { "::a.cti::1", { { "a.cti", 1 } } }, // empty parts are skipped
        { "  :1;e.cti:-4;f.cti:0x2", { { "e.cti", -4 }, { "f.cti", 0 } } },
        { "%1.cti:2;%2%1.cti:1", { { "%1.cti", 2 }, { "%2%1.cti", 1 } } },
    };
    // The last case has names with "%1" and "%2", which must come through as plain text and not be
    // taken for placeholders.
    for (const auto& c : cases)
        EXPECT_EQ(CtiConfigValue::parse(QString::fromLatin1(c.value)), c.states) << c.value;
}

TEST(CtiConfigValue, NamesThatCannotBeStoredAreLeftOut)
{
    // Four names cannot survive the round trip: ":" and ";" are the separators, the leading blank
    // of " e.cti" would be trimmed when read, and an empty name is dropped by the parser.
    const QMap<QString, int> states { { "xCML.cti", 2 }, { "y.cti", 0 }, { "a:b.cti", 1 }, { "c;d.cti", 1 },
        { " e.cti", 1 }, { "", 1 } };
    QStringList skipped;
    const QString text = CtiConfigValue::format(states, &skipped);
    EXPECT_EQ(text, QStringLiteral("xCML.cti:2;y.cti:0;"));
    EXPECT_EQ(skipped.size(), 4);
    // What is written reads back as itself.
    EXPECT_EQ(CtiConfigValue::format(CtiConfigValue::parse(text)), text);
}

// ---- the menu on a temporary folder -----------------------------------------

class ProducerMenu : public TreeFixture { };

TEST_F(ProducerMenu, FirstSightDefaultsAndTheStoredValue)
{
    // Of what is created here just three entries are listed. The text file, the upper-case
    // extension, the folder named like a producer and the file one level down must all be passed
    // over.
    touch("VeskFG_A.cti");
    touch("Other.cti");
    touch("xcml_port.cti");
    touch("Notes.txt");
    touch("upper.CTI");
    QDir().mkpath(producerFolder() + "Folder.cti");
    QDir().mkpath(producerFolder() + "sub");
    touch("sub/VeskFG_Deep.cti");
    VeskGenTLMenu menu;
    EXPECT_EQ(menu.defaultMenu()->title(), QStringLiteral("Default Load"));
    EXPECT_EQ(menu.importAction()->text(), QStringLiteral("Import Cti File"));
    const QMap<QString, CCtiItemWidget*> rows = menu.defaultList()->items();
    // The map sorts by character code, so the capitals come before "xcml_port.cti".
    ASSERT_EQ(rows.keys(), QStringList({ "Other.cti", "VeskFG_A.cti", "xcml_port.cti" }));
    EXPECT_EQ(rows["VeskFG_A.cti"]->checkBox()->text(), QStringLiteral("VeskFG_A"));
    EXPECT_TRUE(rows["VeskFG_A.cti"]->checkBox()->isChecked());
    EXPECT_FALSE(rows["Other.cti"]->checkBox()->isChecked());
    // "CML" in any case gets the port options, hidden while unchecked.
    ASSERT_NE(rows["xcml_port.cti"]->virtualPortButton(), nullptr);
    EXPECT_EQ(rows["xcml_port.cti"]->virtualPortButton()->text(), QStringLiteral("Virtual Port"));
    // isVisibleTo() asks whether the button would show if its row did. The menu is closed here, so
    // isVisible() would be false in any case.
    EXPECT_FALSE(rows["xcml_port.cti"]->virtualPortButton()->isVisibleTo(rows["xcml_port.cti"]));
    EXPECT_EQ(rows["Other.cti"]->virtualPortButton(), nullptr);

    QMap<QString, int> states;
    // The states are keyed by the full path, while the stored value has the bare file names.
    menu.GetCtiStates(states);
    const QMap<QString, int> expected { { producerFolder() + "Other.cti", 0 },
        { producerFolder() + "VeskFG_A.cti", 1 }, { producerFolder() + "xcml_port.cti", 0 } };
    EXPECT_EQ(states, expected);

    // The user checks the CML producer and chooses its virtual port.
    rows["xcml_port.cti"]->checkBox()->setChecked(true);
    EXPECT_TRUE(rows["xcml_port.cti"]->virtualPortButton()->isVisibleTo(rows["xcml_port.cti"]));
    // Checked together with the virtual port gives state 2; checked with the default port gives 1.
    rows["xcml_port.cti"]->virtualPortButton()->setChecked(true);
    rows["VeskFG_A.cti"]->checkBox()->setChecked(false);
    QSignalSpy changed(&menu, &VeskGenTLMenu::SigCtiChanged);
    openAndClose(menu);
    EXPECT_EQ(changed.size(), 1);
    // Unchecked producers are written with an explicit 0. Without it the next start could not tell
    // a "VeskFG" producer that was switched off from a new one, which starts checked.
    EXPECT_EQ(storedValue(), QStringLiteral("Other.cti:0;VeskFG_A.cti:0;xcml_port.cti:2;"));

    // At the next start the stored 0 of the "VeskFG" producer is respected,
    // and a producer whose file went is gone from the list and the value.
    QFile::remove(producerFolder() + "Other.cti");
    // A second menu on the same folder and file stands for a restart of the program.
    VeskGenTLMenu next;
    const QMap<QString, CCtiItemWidget*> again = next.defaultList()->items();
    ASSERT_EQ(again.keys(), QStringList({ "VeskFG_A.cti", "xcml_port.cti" }));
    EXPECT_FALSE(again["VeskFG_A.cti"]->checkBox()->isChecked());
    EXPECT_TRUE(again["xcml_port.cti"]->virtualPortButton()->isChecked());
    EXPECT_EQ(again["xcml_port.cti"]->GetCtiState(), 2);
    // Unchecked, a CML producer is off whatever its option says.
    again["xcml_port.cti"]->checkBox()->setChecked(false);
    EXPECT_FALSE(again["xcml_port.cti"]->virtualPortButton()->isVisibleTo(again["xcml_port.cti"]));
    EXPECT_EQ(again["xcml_port.cti"]->GetCtiState(), 0);
    openAndClose(next);
    EXPECT_EQ(storedValue(), QStringLiteral("VeskFG_A.cti:0;xcml_port.cti:0;"));
}

TEST_F(ProducerMenu, ClosingWithoutChangeStillWritesAndAnnounces)
{
    touch("xCML.cti");
    touch("y.cti");
    storeValue("xCML.cti:2;y.cti:0;");
    VeskGenTLMenu menu;
    // Removed after the menu has read it, so the value found at the end can only have been written
    // by the closing.
    QFile::remove(CDefaultCtiSelWidget::configFilePath());
    QSignalSpy changed(&menu, &VeskGenTLMenu::SigCtiChanged);
    openAndClose(menu);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(storedValue(), QStringLiteral("xCML.cti:2;y.cti:0;"));
}

TEST_F(ProducerMenu, VirtualPortSwitchedOff)
{
    touch("aCML.cti");
    touch("bCML.cti");
    touch("cCML.cti");
    // One row for each state that a CML producer can have: virtual port, default port and off.
    storeValue("aCML.cti:2;bCML.cti:1;cCML.cti:0;");
    VeskGenTLMenu menu;
    const QMap<QString, CCtiItemWidget*> rows = menu.defaultList()->items();
    menu.SetEnableVirtualPort(false);
    // A row stored as 2 keeps reporting 2 while it shows "Default".
    EXPECT_TRUE(rows["aCML.cti"]->defaultButton()->isChecked());
    EXPECT_FALSE(rows["aCML.cti"]->virtualPortButton()->isEnabled());
    EXPECT_EQ(rows["aCML.cti"]->GetCtiState(), 2);
    EXPECT_EQ(rows["bCML.cti"]->GetCtiState(), 1);
    // Switched on by the user meanwhile: loaded, not left off.
    rows["cCML.cti"]->checkBox()->setChecked(true);
    EXPECT_EQ(rows["cCML.cti"]->GetCtiState(), 1);
    openAndClose(menu);
    EXPECT_EQ(storedValue(), QStringLiteral("aCML.cti:2;bCML.cti:1;cCML.cti:1;"));
    // The 2 does not come back by itself. The row still has "Default" checked from the time it was
    // switched off, and that now gives 1.
    menu.SetEnableVirtualPort(true);
    EXPECT_EQ(rows["aCML.cti"]->GetCtiState(), 1); // the shown option counts again
}

TEST_F(ProducerMenu, BadStoredValuesAndNames)
{
    touch("a.cti");
    touch("VeskFG_b.cti");
    touch("c.cti");
    // Both names are legal for a file but contain a separator of the stored value.
    touch("x:y.cti");
    touch("VeskFG;z.cti");
    // A name found in the value takes its number even if that is unreadable, so
    // "VeskFG_b.cti:zero" gives 0 and not the default 1. The 2 of c.cti shows as 1, since the row
    // has no port options. With commas the text becomes "c.cti:1,a.cti:1", one piece whose number
    // "1,a.cti" is unreadable: c is 0, and a is not found and stays at its default 0.
    const struct {
        const char* raw; // the file's text; null: no file
        const char* rows;
    } cases[] = {
        { nullptr, "a0 VeskFG_b1 c0" },
        { "[Common]\nCtiDefault=\n", "a0 VeskFG_b1 c0" },
        { "[Common]\nCtiDefault=\"a.cti:1;VeskFG_b.cti:zero;c.cti:2;x:y.cti:1;\"\n", "a1 VeskFG_b0 c1" },
        // Unquoted: the reader ends the value at the first ";" ...
        { "[Common]\nCtiDefault=a.cti:1;c.cti:1;\n", "a1 VeskFG_b1 c0" },
        // ... and splits it at commas, which are put back.
        { "[Common]\nCtiDefault=\"c.cti:1\",\"a.cti:1\"\n", "a0 VeskFG_b1 c0" },
        { "garbage without a section\n\x01\x02", "a0 VeskFG_b1 c0" },
    };
    for (const auto& c : cases) {
        // Closing the menu at the end of the previous case has written the file again.
        QFile::remove(CDefaultCtiSelWidget::configFilePath());
        if (c.raw) {
            // Written as raw bytes, since QSettings would put quotes and escapes around the text
            // and never produce the malformed cases.
            QFile f(CDefaultCtiSelWidget::configFilePath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.raw);
        }
        VeskGenTLMenu menu;
        QStringList rows;
        const QMap<QString, CCtiItemWidget*> items = menu.defaultList()->items();
        for (const char* name : { "a.cti", "VeskFG_b.cti", "c.cti" })
            rows << QString::fromLatin1(name).remove(".cti")
                    + QString::number(items.value(QLatin1String(name))->GetCtiState());
        EXPECT_EQ(rows.join(' '), QString::fromLatin1(c.rows)) << (c.raw ? c.raw : "no file");
        // Names that cannot be stored are listed with their default state.
        ASSERT_TRUE(items.contains("x:y.cti"));
        // The third case does store "x:y.cti:1", but it is read as the name "x" with the number
        // "y.cti", so this row finds no entry and starts at 0.
        EXPECT_EQ(items["x:y.cti"]->GetCtiState(), 0);
        // Not storable either, but its name begins with "VeskFG", so its default is 1.
        EXPECT_EQ(items["VeskFG;z.cti"]->GetCtiState(), 1);
        items["x:y.cti"]->checkBox()->setChecked(true);
        openAndClose(menu);
        const QString stored = storedValue();
        EXPECT_FALSE(stored.contains("x:y") || stored.contains("z.cti")) << stored.toStdString();
        // ... yet while the program runs the choice holds.
        QMap<QString, int> states;
        menu.GetCtiStates(states);
        EXPECT_EQ(states.value(producerFolder() + "x:y.cti"), 1);
    }
}

TEST_F(ProducerMenu, ImportingProducers)
{
    touch("VeskFG_A.cti");
    QTemporaryDir elsewhere;
    const QString imported = elsewhere.filePath("third.cti");
    // Opening for writing creates the empty file; the temporary object closes it at the end of the
    // statement.
    QFile(imported).open(QIODevice::WriteOnly);
    VeskGenTLMenu menu;
    QSignalSpy changed(&menu, &VeskGenTLMenu::SigCtiChanged);
    MessageBoxCloser closer;

    chooseFileSoon(QString());
    // trigger() returns only after the dialog is closed, so the spy can be read straight away.
    menu.importAction()->trigger(); // cancelled
    EXPECT_EQ(changed.size(), 0);

    chooseFileSoon(imported);
    menu.importAction()->trigger();
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(menu.importedPaths(), QStringList({ imported }));
    QMap<QString, int> states;
    menu.GetCtiStates(states);
    // Imported producers are reported as 3, under the path they were chosen with and not copied
    // into the producer folder's names.
    EXPECT_EQ(states.value(imported), 3);

    chooseFileSoon(imported);
    menu.importAction()->trigger();
    chooseFileSoon(producerFolder() + "VeskFG_A.cti");
    menu.importAction()->trigger();
    // Neither attempt is announced: the first file is already imported, and the second is in the
    // default folder.
    EXPECT_EQ(changed.size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return closer.texts().size() == 2 && !closer.isOpen(); }, 2000));
    EXPECT_EQ(closer.texts(), QStringList({ "Thectifilehavebeenload.", "Itisthedefaultloadctifile." }));

    menu.Delete3rdCti(QStringLiteral("/not/imported.cti"));
    // A path that was not imported changes nothing and is not announced.
    EXPECT_EQ(changed.size(), 1);
    menu.Delete3rdCti(imported);
    EXPECT_EQ(changed.size(), 2);
    EXPECT_TRUE(menu.importedPaths().isEmpty());
}

// ---- the choice reaching the GenTL engine -------------------------------------

class ProducerChoice : public TreeFixture {
protected:
    // The hook has to be set before the tree creates its engines, that is before the first tree()
    // in a test. It only notes the GenTL engine and changes nothing in it.
    void SetUp() override
    {
        TreeFixture::SetUp();
        SimCamera::reset();
        g_previousHandler = qInstallMessageHandler(keepLog);
        VeskDeviceTreePrivate::setEngineSetup([this](CDevicesEnum& engine, unsigned int type) {
            if (type == LUMO_INTERFACE_GENTL)
                m_gentl = &engine;
        });
    }
    // The tree goes first, because its engines may log until they are gone. Only then are the hook
    // and the message handler taken back and the kept lines cleared for the next test.
    void TearDown() override
    {
        TreeFixture::TearDown();
        VeskDeviceTreePrivate::setEngineSetup({});
        qInstallMessageHandler(g_previousHandler);
        std::lock_guard<std::mutex> lock(g_logMutex);
        g_log.clear();
    }
    // One GenTL round through the tree; its end handled.
    void round(bool requeue = true)
    {
        // The spy is in place before the round is asked for, so the end of a quick round is not
        // missed.
        QSignalSpy finished(&tree(), &VeskDeviceTree::sigFinishEnumOnce);
        tree().updateDeviceTypes(LUMO_INTERFACE_GENTL, true, requeue, false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 1; }, 10000));
    }
    VeskGenTLMenu* menu() { return tree().findChild<VeskGenTLMenu*>(); }
    // Reads the current children of the GenTL group. The pointers are good only until a round or a
    // deletion removes the items.
    QList<QTreeWidgetItem*> interfaces()
    {
        QList<QTreeWidgetItem*> out;
        QTreeWidgetItem* gentl = tree().findItem(VeskDeviceTree::ItemGenTLRoot, -1);
        for (int i = 0; i < gentl->childCount(); ++i)
            out << gentl->child(i);
        return out;
    }
    // Not owned; null until a GenTL engine has been set up, and of no use once the tree is
    // destroyed.
    CDevicesEnum* m_gentl = nullptr;
};

TEST_F(ProducerChoice, SwitchingAProducerOnlyOffReachesTheEngine)
{
    ASSERT_FALSE(SimCamera::installProducer(producerFolder().toStdString(), "VeskFG_SimCML.cti").empty());
    const QString path = producerFolder() + QStringLiteral("VeskFG_SimCML.cti");
    // Created after the producer file is in its folder, so the menu lists it from the start.
    tree();
    round();
    const QList<QTreeWidgetItem*> listed = interfaces();
    ASSERT_EQ(listed.size(), 2) << dump().toStdString();
    const int id0 = listed[0]->data(0, VeskDeviceTree::ItemIdRole).toInt();
    EXPECT_FALSE(tree().IsOpenByVirtualPort(id0));
    QList<QTreeWidgetItem*> ofProducer;
    tree().GetInterfaceItemList(path, ofProducer);
    EXPECT_EQ(ofProducer, listed);

    QSignalSpy beforeDelete(&tree(), &VeskDeviceTree::sigBeforeDeleteCti);
    CCtiItemWidget* row = menu()->defaultList()->items().value("VeskFG_SimCML.cti");
    ASSERT_NE(row, nullptr);
    // 1 -> 2: nothing for the engine to do.
    row->virtualPortButton()->setChecked(true);
    openAndClose(*menu());
    // Closing the menu may start work behind a loading display; the checks wait until it has gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !CustomLoadingDialog::isLoading(4097); }, 10000));
    EXPECT_EQ(beforeDelete.size(), 0);
    EXPECT_EQ(interfaces(), listed);
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_UnloadGenTLLibrary"), 0u);
    EXPECT_TRUE(tree().IsOpenByVirtualPort(id0));
    // An identifier that no interface has gives false.
    EXPECT_FALSE(tree().IsOpenByVirtualPort(12345));

    // -> 0: announced while the engine still holds the interfaces' handles,
    // then removed, which drops them at once.
    Grabwire owner;
    _LUMO_GENTL_IF_INFO_ record
        = recordFrom<_LUMO_GENTL_IF_INFO_>(listed[0]->data(0, VeskDeviceTree::ItemInfoRole));
    void* handle = nullptr;
    // The interface is opened by the test's own Grabwire and only lent to the tree, so the test
    // closes it itself at the end.
    ASSERT_EQ(owner.OpenGenTLInterface(&handle, &record), 0u);
    tree().setGenTLInterfaceHandle(id0, handle);
    void* heldAtSignal = nullptr;
    // Reads the engine while the signal is being emitted. Afterwards the handle has already been
    // dropped and the order could not be seen.
    QObject::connect(&tree(), &VeskDeviceTree::sigBeforeDeleteCti, &tree(),
        [&](const QString&) { heldAtSignal = m_gentl->GetGenTlInterfaceHandle(id0); });
    row->checkBox()->setChecked(false);
    openAndClose(*menu());
    // No waiting: the announcement and the dropping of the handle both happen before
    // openAndClose() returns.
    ASSERT_EQ(beforeDelete.size(), 1);
    EXPECT_EQ(beforeDelete[0][0].toString(), path);
    EXPECT_EQ(heldAtSignal, handle);
    EXPECT_EQ(m_gentl->GetGenTlInterfaceHandle(id0), nullptr);
    // The items and the library go later than the handle, so both are waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return interfaces().isEmpty(); }, 10000)) << dump().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([] { return VeskSim_CallCount("VESK_CC_UnloadGenTLLibrary") >= 1; }, 5000));
    owner.CloseGenTLInterface(handle);
}

TEST_F(ProducerChoice, RefusedImportedProducerIsReportedOncePerImport)
{
    QTemporaryDir elsewhere;
    const QString real = elsewhere.filePath("real.cti");
    {
        QFile f(real);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The start of an ELF header and nothing after it, so loading fails. The literal is split
        // because "E" is a hex digit and would be read as part of the \x7f escape.
        f.write(QByteArray("\x7f"
                           "ELF\x02\x01\x01",
            7));
    }
    const QString good = elsewhere.filePath("good.cti");
    ASSERT_FALSE(SimCamera::installProducer(elsewhere.path().toStdString(), "good.cti").empty());
    tree();
    MessageBoxCloser closer;
    QSignalSpy finished(&tree(), &VeskDeviceTree::sigFinishEnumOnce);
    chooseFileSoon(real);
    menu()->importAction()->trigger(); // asks for a GenTL round of its own
    // Waiting for the box to close as well makes sure that its text has been recorded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 1 && !closer.isOpen(); }, 10000));
    unsigned int status = 0;
    // True means that the engine has tried this path; the status then tells how it went, and 0
    // would be a success.
    ASSERT_TRUE(m_gentl->GetCtiLoadStatus(real, &status));
    ASSERT_NE(status, 0u);
    // The heading and the content are joined by "/" as MessageBoxCloser does, and the whole text
    // is squeezed in the same way. The description and the code are built from the status the
    // engine gave, so no number is fixed here.
    EXPECT_EQ(closer.texts(),
        QStringList({ squeezed(QStringLiteral("The GenTL producer cannot be loaded./") + real
            + VeskInterface::GenerateErrorDesc(int(status)) + VeskInterface::IntCode2DisplayCode(status)) }));
    // Kept, and not reported again by later rounds.
    EXPECT_EQ(menu()->importedPaths(), QStringList({ real }));
    round();
    EXPECT_EQ(closer.texts().size(), 1);

    // A loadable import is listed and nothing is said.
    int ends = finished.size();
    chooseFileSoon(good);
    menu()->importAction()->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == ends + 1; }, 10000));
    EXPECT_EQ(closer.texts().size(), 1);
    EXPECT_EQ(interfaces().size(), 2);
    QList<QTreeWidgetItem*> ofGood;
    tree().GetInterfaceItemList(good, ofGood);
    // Both come from good.cti, as the refused file adds no interface.
    ASSERT_EQ(ofGood.size(), 2);
    EXPECT_TRUE(tree().Is3rdCtiInterface(ofGood[0]));
    // Deleting the imported producer through its interface: no announcement.
    QSignalSpy beforeDelete(&tree(), &VeskDeviceTree::sigBeforeDeleteCti);
    ends = finished.size();
    // Given one interface, the whole producer file is removed, and the other interface goes with
    // it.
    tree().DeleteCtiFile(ofGood[1]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == ends + 1; }, 10000));
    EXPECT_EQ(beforeDelete.size(), 0);
    EXPECT_EQ(menu()->importedPaths(), QStringList({ real }));
    EXPECT_TRUE(interfaces().isEmpty());

    // Removed and imported again: said again.
    ends = finished.size();
    // Forgetting the path also forgets that it was reported, so the next import of the same file
    // raises the box again.
    menu()->Delete3rdCti(real);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == ends + 1; }, 10000));
    chooseFileSoon(real);
    menu()->importAction()->trigger();
    // Two rounds, one for the removal that was already waited for and one for the new import.
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == ends + 2 && !closer.isOpen(); }, 10000));
    EXPECT_EQ(closer.texts().size(), 2);
}

TEST_F(ProducerChoice, RefusedDefaultProducerKeepsItsRowAndIsLoggedOnce)
{
    // The same broken header as above, but in the default folder, where a refusal goes to the log
    // and raises no box.
    touch("VeskFG_Real.cti",
        QByteArray("\x7f"
                   "ELF\x02\x01\x01",
            7));
    MessageBoxCloser closer;
    tree();
    round();
    // The second round meets the same refusal and must not add another line to the log.
    round();
    EXPECT_EQ(logged(QStringLiteral("GenTL producer cannot be loaded")), 1);
    EXPECT_TRUE(closer.texts().isEmpty());
    CCtiItemWidget* row = menu()->defaultList()->items().value("VeskFG_Real.cti");
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->checkBox()->isChecked());
    // A producer that cannot be loaded can still be switched off, and the 0 is stored like that of
    // others.
    row->checkBox()->setChecked(false);
    openAndClose(*menu());
    EXPECT_EQ(storedValue(), QStringLiteral("VeskFG_Real.cti:0;"));
}
