// The dead-pixel dialog over a virtual camera reached through the task
// registry, the real camera wrapper and QCameraTask: what an import leaves in
// the camera's memory at 0x70000 and an export in the file, in both byte
// orders; refused values, lengths and limits; failing register reads and
// writes; the table selector; the heartbeat time-out after every way out; a
// close (event 3) and a destruction while a slowed transfer runs; and the
// result boxes the user sees.

#include "CameraTaskFixture.h"
#include "TempDataRoot.h"
#include "TestWait.h"

#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QFunction.h>
#include <QLocalCfg.h>
#include <QTaskManager.h>
#include <VeskDeadPixelDialog.h>
#include <VeskDpcTable.h>
#include <VeskListenTools.h>

#include <VeskCameraControl.h>
#include <VeskCameraSim.h>

#include <skinkit/CustomLoadingDialog.h>
#include <skinkit/CustomMessageBox.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomSaveDoneHintDlg.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Drives the dialog by real button clicks against a simulated camera and checks the results from
// outside: camera registers, files on disk and the text of the boxes. For each DpcCase the fixture
// writes and loads a simulator configuration and connects the camera under kId. The test body then
// opens the dialog, starts a BoxWatcher that records and closes result boxes, and hands both to
// the case's function through a Rig. Faults, latencies and the file chooser are shared by the
// whole process, so TearDown puts them back before the next case.
constexpr long kId = 7;
const char* const kSerial = "VKDP0001";
// Register address of the table. An entry takes four bytes, so the 16384 bytes that memory() reads
// by default are 4096 entries.
constexpr long long kTable = 0x70000;
// The camera's sensor, and so its inclusive limits: WidthMax 64, HeightMax 48.
constexpr unsigned kWidthMax = 64;
constexpr unsigned kHeightMax = 48;
// Starting time-out that writeConfig gives each camera. It differs from the 100000 seen during a
// transfer and from the 3000 of HeartbeatUnreadable, so a check against it tells a restored value
// from either of those.
constexpr long long kHeartbeat = 5000;

using Entry = std::pair<unsigned, unsigned>;

// Owns the temporary data root for the whole test run; each case makes its own folder under it.
class Environment : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_root = std::make_unique<TempDataRoot>();
        ASSERT_TRUE(m_root->isValid());
        ASSERT_NE(QLocalCfg::Instance(), nullptr);
        ASSERT_NE(QFunction::Instance(), nullptr);
        CustomSaveDoneHintDlg::cSetCloseInterval(30);
    }
    void TearDown() override
    {
        // The singletons are released while the root still exists; the folder goes last so that
        // nothing they do on release meets a missing directory.
        QTaskManager::ReleaseInstance();
        QLocalCfg::ReleaseInstance();
        m_root.reset();
    }
    // Valid only between SetUp and TearDown, since m_root is null outside them.
    const TempDataRoot& root() const { return *m_root; }

private:
    std::unique_ptr<TempDataRoot> m_root;
};

// GoogleTest takes ownership of the environment and deletes it, so s_env must not be deleted here.
// The downcast holds because the call returns the very pointer it was given.
Environment* const s_env = static_cast<Environment*>(::testing::AddGlobalTestEnvironment(new Environment));

// Looks the task up anew on each call and gives null once it is no longer registered, so no case
// keeps a pointer to a camera that was deleted. heartbeat() copes with null; memory() and
// setMemory() need a connected camera.
QCameraTask* camera()
{
    QCameraBasicTask* task = QTaskManager::Instance()->GetTaskByID(kId, false, false);
    return task ? task->_CameraTak() : nullptr;
}

// The folder of the stand-in's own configuration and models.
QString simFolder()
{
    // The static runs this once per process, so the simulator is reset before the first
    // configuration is loaded and not again between cases.
    static const QString folder = [] {
        SimCamera::reset();
        return QFileInfo(QString::fromLocal8Bit(VeskSim_ConfigPath())).absolutePath();
    }();
    return folder;
}

QByteArray readFile(const QString& path)
{
    // A missing file and an empty one both give an empty array; cases that must tell them apart
    // use QFileInfo::exists.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    // Opening truncates an earlier file but does not create folders. The size comparison turns a
    // short write into a failure, and the QFile destructor closes the file before the caller uses
    // it.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The texts of a box's labels, one after the other; the line breaks of the
// text and those the box makes to fit it are taken out, and the spaces it
// keeps from breaking are plain spaces again.
QString textsOf(QWidget* box)
{
    QString texts;
    for (QLabel* label : box->findChildren<QLabel*>()) {
        QString text = label->text();
        text.remove(QLatin1Char('\n')).remove(QLatin1Char('\r')).replace(QChar(0xa0), QLatin1Char(' '));
        // Nothing is put between two labels, so an expected text has to lie within one label to be
        // found reliably.
        texts += text;
    }
    return texts;
}

// Keeps the texts of every result box that comes up and closes it, and
// those of the boxes whose text did not show whole (it scrolls).
class BoxWatcher {
public:
    // Polls on the GUI thread every 10 ms, which goes on working while a modal box runs its own
    // event loop. The connection cannot outlive the watcher, because its sender is the member
    // timer.
    BoxWatcher()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* box = QApplication::activeModalWidget();
            // m_last keeps a box that is still the active modal widget after close() from being
            // recorded twice. As a QPointer it turns null when the box is deleted, so a later box
            // at the same address still counts as new. The loading dialog is not a result and
            // stays open.
            if (!box || box == m_last || qobject_cast<CustomLoadingDialog*>(box))
                return;
            if (!qobject_cast<CustomMessageBox*>(box) && !qobject_cast<CustomSaveDoneHintDlg*>(box))
                return;
            const QString texts = textsOf(box);
            // A box without text yet is not remembered, so the next tick looks at it again.
            if (texts.isEmpty())
                return;
            m_last = box;
            m_seen << texts;
            for (QScrollArea* area : box->findChildren<QScrollArea*>()) {
                // Content taller than its scroll area means that the user would have to scroll.
                // Behaves fails the case if a single box was noted here.
                if (area->widget() && area->widget()->height() > area->height())
                    m_scrolled << texts;
            }
            box->close();
        });
        m_timer.start(10);
    }
    const QStringList& boxes() const { return m_seen; }
    const QStringList& scrolled() const { return m_scrolled; }

private:
    QTimer m_timer;
    QPointer<QWidget> m_last;
    QStringList m_seen;
    QStringList m_scrolled;
};

// One scenario on one camera.
struct Rig {
    // Neither pointer is owned by the Rig. A case that deletes the dialog itself also sets this
    // one to null.
    VeskDeadPixelDialog* dialog = nullptr;
    BoxWatcher* watcher = nullptr;
    QString folder;
    QString proposed; // the name the last export proposed

    QString path(const char* name) const { return folder + QLatin1Char('/') + QLatin1String(name); }

    // The table in the camera's memory, written as the camera keeps it.
    QByteArray memory(int length = 16384) const
    {
        QByteArray bytes(length, '\0');
        // A non-fatal check, since GoogleTest's fatal assertions cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(camera()->GetValueFromReg(kTable, bytes.data(), length));
        return bytes;
    }
    void setMemory(const QByteArray& bytes) const
    {
        // data() detaches the copy from the shared buffer, so a constant such as kPattern cannot
        // be altered through the non-const pointer.
        QByteArray copy = bytes;
        // On failure this returns from setMemory only; the calling case carries on with its next
        // line.
        ASSERT_TRUE(camera()->SetValueFromReg(kTable, copy.data(), copy.size()));
    }
    // Builds a table of count entries: the given ones first, then free ones, whose two 0xFFFF
    // halves are the same four bytes in both orders. Entries past count are dropped. The bytes
    // come from the product's own encoder, so the import cases check its output against literal
    // bytes.
    static QByteArray table(const std::vector<Entry>& entries, int count, bool bigEndian)
    {
        QByteArray bytes(4 * count, '\0');
        for (int e = 0; e < count; ++e) {
            const Entry v = e < int(entries.size()) ? entries[size_t(e)] : Entry { 0xFFFF, 0xFFFF };
            VeskDpcTable::encode(
                reinterpret_cast<unsigned char*>(bytes.data()) + 4 * e, bigEndian, v.first, v.second);
        }
        return bytes;
    }

    // The heartbeat time-out as its register holds it, also when the node
    // is made unreadable.
    long long heartbeat() const
    {
        // The address is taken from the GigE model description, once per process. The pattern
        // needs the Address element directly after the IntReg tag and lower-case hex digits;
        // without a match the address is -1 and heartbeat() reports -1.
        static const long long address = [] {
            const QString xml
                = QString::fromUtf8(readFile(simFolder() + QStringLiteral("/models/gige_mono.xml")));
            const QRegularExpressionMatch m = QRegularExpression(
                QStringLiteral("<IntReg Name=\"GevHeartbeatTimeout_Val\"><Address>0x([0-9a-f]+)"))
                                                  .match(xml);
            return m.hasMatch() ? m.captured(1).toLongLong(nullptr, 16) : -1ll;
        }();
        unsigned char be[4] = {};
        // -1 cannot be mistaken for a register value, because four unsigned bytes give 0 to
        // 4294967295.
        if (address < 0 || !camera() || !camera()->GetValueFromReg(address, be, 4))
            return -1;
        // The register is big-endian: 00 00 13 88 gives 0x13 * 256 + 0x88 = 4864 + 136 = 5000. The
        // first byte is widened before the shift so that a high bit cannot overflow an int.
        return (long long)be[0] << 24 | be[1] << 16 | be[2] << 8 | be[3];
    }

    // Presses a button with the file chooser answering path; returns the
    // text of the result box (empty when none came up in time).
    QString transfer(bool import, const QString& file)
    {
        // The chooser is static and holds this Rig's address. It stays installed after the
        // transfer until another replaces it or TearDown clears it, so no button may be pressed
        // once the Rig is gone.
        VeskDeadPixelDialog::setFileChooser([this, file](QWidget*, bool, const QString& name) {
            proposed = name;
            return file;
        });
        // Counted before the click, so that the box of an earlier transfer in the same case is not
        // taken for this one's.
        const int before = watcher->boxes().size();
        auto* button
            = dialog->findChild<CustomPushButton*>(import ? QStringLiteral("VeskDeadPixelDialog_Import")
                                                          : QStringLiteral("VeskDeadPixelDialog_Export"));
        EXPECT_NE(button, nullptr);
        if (!button)
            return QString();
        QTest::mouseClick(button, Qt::LeftButton);
        // Waits for both the box and the end of the job, so that the caller can check registers
        // and files at once. After a time-out the empty text fails whatever the caller expects to
        // find in it.
        if (!TestWait::until(
                [&] { return watcher->boxes().size() > before && !dialog->isTransferring(); }, 15000))
            return QString();
        return watcher->boxes().last();
    }
    QString importText(const QByteArray& csv)
    {
        // The same file is overwritten on each call, which lets a case import several contents in
        // turn.
        const QString file = path("in.CSV");
        EXPECT_TRUE(writeFile(file, csv));
        return transfer(true, file);
    }
};

// One scenario: the camera to configure and the steps to run on it. Keys are added to the
// configuration before the camera connects, so they set its state at the start of the case.
struct DpcCase {
    // Serves as the test's name suffix and as its folder name, so it must be unique and hold only
    // letters, digits and underscores.
    const char* name;
    // Further keys of the camera's configuration section.
    const char* keys;
    // Returns void, as the fatal assertions inside need. Such an assertion leaves only this
    // function; Behaves still deletes the dialog afterwards.
    std::function<void(Rig&)> run;
    // Cases that leave this out get a GigE camera; only "USB3" selects the other model and the
    // configuration without network keys.
    const char* transport = "GigE";
};

// Writes the single device section that the simulator loads and returns its path, or an empty
// string when the file could not be written. The case's own keys come last in the section.
QString writeConfig(const QString& folder, const DpcCase& c)
{
    const QString sim = simFolder();
    const bool usb = QLatin1String(c.transport) == QLatin1String("USB3");
    QString ini = QStringLiteral("[Device.%1]\nTransport=%2\nCategory=0\nManufacturer=Vesk\n")
                      .arg(QLatin1String(kSerial), QLatin1String(c.transport));
    if (usb)
        ini += QStringLiteral("Model=VK-UC1280\nXML=%1/models/usb_colour.xml\n").arg(sim);
    else
        ini += QStringLiteral("MAC=00:1c:2d:10:07:01\nIP=192.168.10.71\nMask=255.255.255.0\n"
                              "Gateway=192.168.10.1\nHostIP=192.168.10.2\nXML=%1/models/gige_mono.xml\n")
                   .arg(sim);
    ini += QStringLiteral("Width=%1\nHeight=%2\nPixelFormat=Mono8\nInit.GevHeartbeatTimeout=%3\n")
               .arg(kWidthMax)
               .arg(kHeightMax)
               .arg(kHeartbeat);
    QString keys = QLatin1String(c.keys);
    // The default model is left out when the case brings its own, as ModelWithSeparators does, so
    // the section does not hold the key twice. A USB camera already got its model above.
    if (!keys.contains(QLatin1String("Model=")))
        ini += usb ? QString() : QStringLiteral("Model=VK-GM2448\n");
    ini += keys;
    const QString path = folder + QStringLiteral("/dpc.ini");
    return writeFile(path, ini.toUtf8()) ? path : QString();
}

class DeadPixelDialog : public ::testing::TestWithParam<DpcCase> {
protected:
    // The steps depend on each other: the configuration must be loaded before a camera with
    // kSerial can be connected. If an assertion fails here, GoogleTest skips the test body but
    // still calls TearDown.
    void SetUp() override
    {
        const DpcCase& c = GetParam();
        m_folder = s_env->root().filePath(QStringLiteral("dpc-%1").arg(QLatin1String(c.name)));
        ASSERT_TRUE(QDir().mkpath(m_folder));
        const QString config = writeConfig(m_folder, c);
        ASSERT_FALSE(config.isEmpty());
        ASSERT_EQ(VeskSim_LoadConfig(QFile::encodeName(config).constData()), 0);
        // The device type has to agree with the Transport key that writeConfig put into the
        // section.
        const unsigned type = QLatin1String(c.transport) == QLatin1String("USB3") ? 4 : 1;
        ASSERT_TRUE(CameraTaskFixture::connectRegistered(kId, type, kSerial));
        ASSERT_NE(camera(), nullptr);
    }
    void TearDown() override
    {
        // Clears the state that outlives a case, whether or not the case got as far as using it.
        // Otherwise a fault or delay set by one case would strike the next one, and the chooser
        // would still point to a Rig that no longer exists.
        VeskDeadPixelDialog::setFileChooser(nullptr);
        VeskSim_ClearFaults();
        VeskSim_SetLatency("VESK_CC_ReadMemory", 0);
        VeskSim_SetLatency("VESK_CC_WriteMemory", 0);
        // In CameraGone the case has already deleted this task, so the call also happens with an
        // id that is no longer registered.
        QTaskManager::Instance()->DelTaskByID(kId, false);
        CustomLoadingDialog::hideLoading(0);
    }
    QString m_folder;
};

TEST_P(DeadPixelDialog, Behaves)
{
    const DpcCase& c = GetParam();
    BoxWatcher watcher;
    // The QPointer turns null if the case deletes the dialog itself, as DestroyedDuringTransfer
    // does; the delete after the run then does nothing instead of freeing it twice.
    QPointer<VeskDeadPixelDialog> dialog = new VeskDeadPixelDialog(kId, nullptr);
    dialog->show();
    // The dialog must be on screen before a case sends mouse clicks to its buttons.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    Rig rig;
    rig.dialog = dialog;
    rig.watcher = &watcher;
    rig.folder = m_folder;
    c.run(rig);
    // Deleted while the watcher still exists and before TearDown removes the camera, so a transfer
    // left running by a failed case can still finish against it.
    delete dialog.data();
    // Every result shows whole, however many lines it has.
    EXPECT_TRUE(watcher.scrolled().isEmpty()) << watcher.scrolled().join(QLatin1Char('|')).toStdString();
}

const QByteArray kFree = QByteArray("\xff\xff\xff\xff", 4);

// Every entry of the camera's table past the first `stored` is free.
void expectFreeFrom(const QByteArray& memory, int stored, int length = 16384)
{
    for (int e = stored; e < length / 4; ++e) {
        if (memory.mid(4 * e, 4) != kFree) {
            // One failure is enough; without the return a table that was not cleared would report
            // thousands of entries.
            ADD_FAILURE() << "entry " << e << " is not free";
            return;
        }
    }
}

// What a failed transfer must show and leave.
void expectFailure(const QString& box, const char* text)
{
    // The check that also catches a time-out: an empty box text passes the two negative checks
    // below but not this one.
    EXPECT_TRUE(box.contains(QLatin1String(text))) << box.toStdString();
    EXPECT_FALSE(box.contains(QLatin1String("Imported."))) << box.toStdString();
    EXPECT_FALSE(box.contains(QLatin1String("Exported."))) << box.toStdString();
}

// Fills the table with bytes that are neither free entries nor zeros. Each half reads 0x5a5a =
// 23130, far outside the 64 by 48 limits, so any write by an import shows up in a comparison.
const QByteArray kPattern = QByteArray(16384, '\x5a');

INSTANTIATE_TEST_SUITE_P(Transfers, DeadPixelDialog,
    ::testing::Values(DpcCase { "ExportOneEntryAndFreeEntries", "",
                          [](Rig& r) {
                              // No BigEndian key is given: the GigE camera of the default
                              // configuration is read as big-endian, so the table is encoded that
                              // way.
                              r.setMemory(Rig::table({ { 10, 20 } }, 4096, true));
                              const QString file = r.path("out.CSV");
                              const QString box = r.transfer(false, file);
                              EXPECT_TRUE(box.contains(QLatin1String("Exported."))) << box.toStdString();
                              EXPECT_TRUE(box.contains(QLatin1String("1 of 4096 entries written.")))
                                  << box.toStdString();
                              // The 4095 free entries leave no line in the file.
                              EXPECT_EQ(readFile(file), QByteArray("H,Y,\n10,20,\n"));
                              EXPECT_EQ(r.heartbeat(), kHeartbeat);
                          } },
        // On a big-endian camera an import is stored big-endian, so
        // that the export reads back the same file.
        DpcCase { "ImportOnBigEndianCameraReadsBack", "BigEndian=1\n",
            [](Rig& r) {
                // The last two entries sit exactly on the inclusive limits, 64 and 48, and must
                // survive the round trip.
                const QByteArray csv = "H,Y,\n10,20,\n64,0,\n0,48,\n";
                const QString box = r.importText(csv);
                EXPECT_TRUE(box.contains(QLatin1String("Imported."))) << box.toStdString();
                EXPECT_TRUE(box.contains(QLatin1String("3 of 4096 entries stored."))) << box.toStdString();
                const QByteArray memory = r.memory();
                // Each entry is the 16-bit H followed by the 16-bit Y: 64 is 00 40 and 48 is 00
                // 30. The explicit length is needed because the literal holds zero bytes, at which
                // a plain conversion would stop.
                EXPECT_EQ(
                    memory.left(12), QByteArray("\x00\x0a\x00\x14\x00\x40\x00\x00\x00\x00\x00\x30", 12));
                expectFreeFrom(memory, 3);
                const QString file = r.path("back.CSV");
                EXPECT_TRUE(r.transfer(false, file).contains(QLatin1String("Exported.")));
                EXPECT_EQ(readFile(file), csv);
                EXPECT_EQ(r.heartbeat(), kHeartbeat);
            } },
        DpcCase { "ImportOnLittleEndianCameraReadsBack", "BigEndian=0\n",
            [](Rig& r) {
                const QByteArray csv = "H,Y,\n10,20,\n";
                EXPECT_TRUE(r.importText(csv).contains(QLatin1String("Imported.")));
                // The whole 32-bit word is swapped, not each half: 10,20 is 0x000a0014 and is
                // stored as 14 00 0a 00, with Y first.
                EXPECT_EQ(r.memory().left(4), QByteArray("\x14\x00\x0a\x00", 4));
                const QString file = r.path("back.CSV");
                EXPECT_TRUE(r.transfer(false, file).contains(QLatin1String("Exported.")));
                EXPECT_EQ(readFile(file), csv);
            } },
        DpcCase { "UsbCameraIsLittleEndian", "",
            [](Rig& r) {
                EXPECT_TRUE(r.importText("H,Y,\n10,20,\n").contains(QLatin1String("Imported.")));
                EXPECT_EQ(r.memory().left(4), QByteArray("\x14\x00\x0a\x00", 4));
            },
            "USB3" },
        // No value wraps onto a valid pixel; the limits are inclusive.
        DpcCase { "ValuesOutsideTheImageRefused", "",
            [](Rig& r) {
                // Only 64,5 is within the limits; -1, 70000, 65 and 49 make the four skipped
                // lines. The accepted entry is third in the file but lands in slot 0, so refused
                // lines leave no gaps in the table.
                const QString box = r.importText("H,Y,\n-1,5,\n70000,5,\n64,5,\n65,1,\n1,49,\n");
                EXPECT_TRUE(box.contains(QLatin1String("1 of 4096 entries stored."))) << box.toStdString();
                EXPECT_TRUE(box.contains(QLatin1String("4 lines skipped"))) << box.toStdString();
                const QByteArray memory = r.memory();
                EXPECT_EQ(memory.left(4), QByteArray("\x00\x40\x00\x05", 4));
                expectFreeFrom(memory, 1);
            } },
        DpcCase { "HeaderEntryAndJunk", "",
            [](Rig& r) {
                // The last line has no trailing comma and no number in its first field; it must
                // not stop the import of the entry before it.
                const QString box = r.importText("H,Y,\n5,6,\nabc,7\n");
                EXPECT_TRUE(box.contains(QLatin1String("Imported."))) << box.toStdString();
                EXPECT_TRUE(box.contains(QLatin1String("1 of 4096 entries stored."))) << box.toStdString();
                const QByteArray memory = r.memory();
                EXPECT_EQ(memory.left(4), QByteArray("\x00\x05\x00\x06", 4));
                expectFreeFrom(memory, 1);
            } },
        // A file that gives no entry is refused: the camera keeps its table.
        DpcCase { "FileWithNoEntryChangesNothing", "",
            [](Rig& r) {
                r.setMemory(kPattern);
                QByteArray noise(600, '\0');
                // A fixed seed makes the same noise on every run, and the unsigned arithmetic
                // wraps in a defined way. The upper bits are used because the low bits of such a
                // generator repeat quickly. Another seed or length could by chance hold a line
                // that parses as an entry.
                quint32 seed = 100;
                for (char& c : noise) {
                    seed = seed * 1103515245u + 12345u;
                    c = char(seed >> 16);
                }
                const struct {
                    const char* what;
                    QByteArray csv;
                } files[] = {
                    { "random bytes", noise },
                    { "empty", QByteArray() },
                    { "the header only", "H,Y,\n" },
                    { "entries outside the image only", "H,Y,\n65,1,\n1,49,\n" },
                };
                // All the files run against one camera and one dialog, so the pattern must still
                // be whole after each refusal, not only after the last.
                for (const auto& f : files) {
                    SCOPED_TRACE(f.what);
                    const QString box = r.importText(f.csv);
                    expectFailure(
                        box, "The file holds no dead-pixel entry; the camera's table was not changed.");
                    EXPECT_TRUE(box.contains(QLatin1String("Not imported."))) << box.toStdString();
                    EXPECT_EQ(r.memory(), kPattern);
                    EXPECT_EQ(r.heartbeat(), kHeartbeat);
                }
            } },
        DpcCase { "CrLfFile", "",
            [](Rig& r) {
                EXPECT_TRUE(r.importText("H,Y,\r\n10,20,\r\n30,40,\r\n")
                                .contains(QLatin1String("2 of 4096 entries stored.")));
                // 30 and 40 are 0x1e and 0x28; the carriage returns neither spoil a value nor add
                // an entry.
                EXPECT_EQ(r.memory().left(8), QByteArray("\x00\x0a\x00\x14\x00\x1e\x00\x28", 8));
            } },
        // Lines beyond the table are reported, and nothing past the
        // table's length is written.
        DpcCase { "MoreLinesThanEntries", "Init.DPCValueAll_LEN_Val=8\n",
            [](Rig& r) {
                r.setMemory(kPattern);
                // A length of 8 bytes gives 8 / 4 = 2 entries. The file has no header, and its
                // first line still counts as an entry.
                const QString box = r.importText("1,1,\n2,2,\n3,3,\n4,4,\n");
                EXPECT_TRUE(box.contains(QLatin1String("2 of 2 entries stored."))) << box.toStdString();
                EXPECT_TRUE(box.contains(QLatin1String("2 entries beyond the table's 2 not imported.")))
                    << box.toStdString();
                const QByteArray memory = r.memory();
                EXPECT_EQ(memory.left(8), QByteArray("\x00\x01\x00\x01\x00\x02\x00\x02", 8));
                EXPECT_EQ(memory.mid(8), kPattern.mid(8));
            } },
        DpcCase { "LengthUnreadable", "AccessMode.DPCValueAll_LEN=1\n",
            [](Rig& r) {
                r.setMemory(kPattern);
                expectFailure(r.importText("H,Y,\n10,20,\n"), "Failed to read the length");
                EXPECT_EQ(r.memory(), kPattern);
                EXPECT_EQ(r.heartbeat(), kHeartbeat);
                // The export must fail before it creates the file, so the path is checked for
                // existence and not for content.
                const QString file = r.path("none.CSV");
                expectFailure(r.transfer(false, file), "Failed to read the length");
                EXPECT_FALSE(QFileInfo::exists(file));
            } },
        DpcCase { "LengthZero", "Init.DPCValueAll_LEN_Val=0\n",
            [](Rig& r) {
                r.setMemory(kPattern);
                // Zero is a multiple of four, so a test for whole entries alone would let it
                // through.
                expectFailure(r.importText("10,20,\n"), "(0 bytes) is not usable");
                EXPECT_EQ(r.memory(), kPattern);
            } },
        DpcCase { "LengthNotWholeEntries", "Init.DPCValueAll_LEN_Val=6\n",
            [](Rig& r) {
                r.setMemory(kPattern);
                // 6 bytes would be one entry and a half.
                expectFailure(r.importText("10,20,\n"), "(6 bytes) is not usable");
                EXPECT_EQ(r.memory(), kPattern);
            } },
        DpcCase { "LengthNegative", "Init.DPCValueAll_LEN_Val=-16\n",
            [](Rig& r) {
                // -16 is also a multiple of four; the sign has to be checked separately.
                expectFailure(r.transfer(false, r.path("neg.CSV")), "(-16 bytes) is not usable");
                EXPECT_FALSE(QFileInfo::exists(r.path("neg.CSV")));
            } },
        // Refused before anything of that size is allocated.
        DpcCase { "LengthBeyondAnyBuffer", "Init.DPCValueAll_LEN_Val=1099511627776\n",
            [](Rig& r) {
                // This is 2 to the power of 40, whose low 32 bits are all zero. The full number in
                // the message shows that the length was not narrowed before it was checked.
                expectFailure(r.transfer(false, r.path("huge.CSV")), "(1099511627776 bytes) is not usable");
                EXPECT_EQ(r.heartbeat(), kHeartbeat);
            } },
        DpcCase { "LimitsUnreadable", "AccessMode.HeightMax=1\n",
            [](Rig& r) {
                r.setMemory(kPattern);
                expectFailure(r.importText("10,20,\n"), "Failed to read the camera's largest image size");
                EXPECT_EQ(r.memory(), kPattern);
                EXPECT_EQ(r.heartbeat(), kHeartbeat);
            } },
        DpcCase { "RegisterWriteFails", "",
            [](Rig& r) {
                // The fault strikes one call only, so the transfer can still put the heartbeat
                // back afterwards.
                ASSERT_EQ(
                    VeskSim_InjectFault("VESK_CC_WriteMemory", VESK_ST_GIGE_WRITE, VESKSIM_FAULT_ONCE, 0), 0);
                expectFailure(
                    r.importText("H,Y,\n10,20,\n"), "Failed to write the dead-pixel table to the camera.");
                EXPECT_EQ(r.heartbeat(), kHeartbeat);
            } },
        DpcCase { "RegisterReadFails", "",
            [](Rig& r) {
                ASSERT_EQ(
                    VeskSim_InjectFault("VESK_CC_ReadMemory", VESK_ST_GIGE_NETWORK, VESKSIM_FAULT_ONCE, 0),
                    0);
                const QString file = r.path("old.CSV");
                // The earlier content proves the order of an export: the table has to be read
                // before the target file is opened, since opening it for writing would empty it.
                ASSERT_TRUE(writeFile(file, "H,Y,\n1,2,\n"));
                expectFailure(
                    r.transfer(false, file), "Failed to read the dead-pixel table from the camera.");
                // An earlier file is left as it was.
                EXPECT_EQ(readFile(file), QByteArray("H,Y,\n1,2,\n"));
                EXPECT_EQ(r.heartbeat(), kHeartbeat);
            } },
        DpcCase { "FileCannotBeOpened", "",
            [](Rig& r) {
                // An export fails on a missing folder and an import on a missing file; each must
                // end with the heartbeat as it was.
                expectFailure(r.transfer(false, r.path("no/such/folder/x.CSV")), "Failed to open the file.");
                EXPECT_EQ(r.heartbeat(), kHeartbeat);
                expectFailure(r.transfer(true, r.path("missing.CSV")), "Failed to open the file.");
                EXPECT_EQ(r.heartbeat(), kHeartbeat);
            } },
        DpcCase { "HeartbeatUnreadable", "AccessMode.GevHeartbeatTimeout=2\n",
            [](Rig& r) {
                EXPECT_TRUE(r.importText("10,20,\n").contains(QLatin1String("Imported.")));
                // With the node unreadable the original 5000 cannot be learned, and the transfer
                // is expected to end at 3000. The register is read directly here, which still
                // works.
                EXPECT_EQ(r.heartbeat(), 3000);
            } },
        DpcCase { "SecondTableSelectedAway", "Init.DPCTableNum_Val=3\nInit.DPCTableSelector=Table2\n",
            [](Rig& r) {
                _VESKCC_ENUMVALUE_T selector {};
                ASSERT_TRUE(
                    camera()->GetEnumerationNodePropertyValue(QStringLiteral("DPCTableSelector"), &selector));
                // Proves that the case starts away from the first table. As the same structure is
                // reused below, the later 0 must have come from the camera and not from the
                // initialiser.
                ASSERT_EQ(selector.nCurValue, 2u);
                EXPECT_TRUE(r.importText("10,20,\n").contains(QLatin1String("Imported.")));
                ASSERT_TRUE(
                    camera()->GetEnumerationNodePropertyValue(QStringLiteral("DPCTableSelector"), &selector));
                // The import leaves the selector at 0; the earlier 2 is not put back.
                EXPECT_EQ(selector.nCurValue, 0u);
            } },
        DpcCase { "CameraGone", "",
            [](Rig& r) {
                QTaskManager::Instance()->DelTaskByID(kId, false);
                // Only the box can be checked here: camera() is null now, so memory() would
                // dereference a null pointer.
                expectFailure(r.importText("10,20,\n"), "Failed to find the camera.");
            } },
        // Device texts never become folders of the proposed name.
        DpcCase { "ModelWithSeparators", "Model=A/B\n",
            [](Rig& r) {
                r.setMemory(Rig::table({}, 4096, true));
                EXPECT_TRUE(r.transfer(false, r.path("m.CSV")).contains(QLatin1String("Exported.")));
                EXPECT_EQ(r.proposed, QStringLiteral("A_B_%1_DPC").arg(QLatin1String(kSerial)));
                // Unlike an import without entries, an export of an entirely free table succeeds
                // and writes the header alone.
                EXPECT_EQ(readFile(r.path("m.CSV")), QByteArray("H,Y,\n"));
            } },
        // Event 3 during a slowed transfer closes the dialog only after
        // the job; the heartbeat is raised meanwhile and back afterwards.
        // Each read is slowed well past a stall of the GUI thread on a
        // machine running many tests: the raised heartbeat must be seen
        // while the job still runs.
        DpcCase { "CameraClosingDuringTransfer", "",
            [](Rig& r) {
                r.setMemory(Rig::table({ { 1, 2 } }, 4096, true));
                ASSERT_EQ(VeskSim_SetLatency("VESK_CC_ReadMemory", 1500), 0);
                const QString file = r.path("slow.CSV");
                // Rig::transfer is not used because it would wait for the end of the job; the case
                // has to act while the job runs.
                VeskDeadPixelDialog::setFileChooser([file](QWidget*, bool, const QString&) { return file; });
                QPointer<VeskDeadPixelDialog> dialog = r.dialog;
                QTest::mouseClick(
                    dialog->findChild<CustomPushButton*>(QStringLiteral("VeskDeadPixelDialog_Export")),
                    Qt::LeftButton);
                ASSERT_TRUE(dialog->isTransferring());
                EXPECT_TRUE(TestWait::until([&] { return r.heartbeat() == 100000; }, 5000));
                long id = kId;
                VeskListenTools::instance()->notifyListeners(VESK_EVENT_FEATURE_TREE_REMOVE, &id);
                // notifyListeners has returned by now, so a dialog that is still visible shows
                // that the close was put off and not carried out at once.
                EXPECT_TRUE(dialog->isVisible());
                EXPECT_TRUE(dialog->isTransferring());
                ASSERT_TRUE(TestWait::until([&] { return !dialog->isVisible(); }, 10000));
                EXPECT_FALSE(dialog->isTransferring());
                EXPECT_EQ(readFile(file), QByteArray("H,Y,\n1,2,\n"));
                EXPECT_EQ(r.heartbeat(), kHeartbeat);
                // Nobody waits for a result box any more.
                TestWait::pumpFor(100);
                EXPECT_TRUE(r.watcher->boxes().isEmpty());
            } },
        // The destructor waits for a transfer still running.
        DpcCase { "DestroyedDuringTransfer", "",
            [](Rig& r) {
                // The slowed write keeps the job running until the delete below; without it the
                // job might already be over and the destructor would have nothing to wait for.
                ASSERT_EQ(VeskSim_SetLatency("VESK_CC_WriteMemory", 400), 0);
                const QString file = r.path("in.CSV");
                ASSERT_TRUE(writeFile(file, "7,8,\n"));
                VeskDeadPixelDialog::setFileChooser([file](QWidget*, bool, const QString&) { return file; });
                QTest::mouseClick(
                    r.dialog->findChild<CustomPushButton*>(QStringLiteral("VeskDeadPixelDialog_Import")),
                    Qt::LeftButton);
                ASSERT_TRUE(r.dialog->isTransferring());
                delete r.dialog;
                r.dialog = nullptr;
                // Read straight after the delete: the entry is in the camera, so the destructor
                // let the write finish instead of abandoning it.
                EXPECT_EQ(r.memory().left(4), QByteArray("\x00\x07\x00\x08", 4));
                EXPECT_EQ(r.heartbeat(), kHeartbeat);
                // 100 ms covers several ticks of the watcher's 10 ms timer, so a box that came up
                // late would have been recorded.
                TestWait::pumpFor(100);
                EXPECT_TRUE(r.watcher->boxes().isEmpty());
            } }),
    [](const ::testing::TestParamInfo<DpcCase>& info) { return std::string(info.param.name); });

TEST(DeadPixelDialogName, DeviceTextsBecomeOneSafeComponent)
{
    // Needs neither a camera nor a dialog, since the function is static. For the serial number
    // only the absence of separators and of a double dot is required, not an exact replacement.
    const QString name = VeskDeadPixelDialog::defaultFileName(QStringLiteral("A/B"), QStringLiteral("../x"));
    EXPECT_FALSE(name.contains(QLatin1Char('/')));
    EXPECT_FALSE(name.contains(QLatin1String("..")));
    EXPECT_TRUE(name.startsWith(QLatin1String("A_B_"))) << name.toStdString();
    EXPECT_TRUE(name.endsWith(QLatin1String("_DPC"))) << name.toStdString();
    // Texts without special characters pass through unchanged, hyphen included.
    EXPECT_EQ(VeskDeadPixelDialog::defaultFileName(QStringLiteral("VK-GM2448"), QStringLiteral("VKGM0001")),
        QStringLiteral("VK-GM2448_VKGM0001_DPC"));
}

} // namespace
