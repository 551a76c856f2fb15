// Saving the current frame, recording and capture, and the RGB export of
// the central window, over a grabbing virtual camera.
#include "CentralFixture.h"
#include "TempDataRoot.h"

#include <COMMONINTERFACE.h>
#include <QFunction.h>
#include <QLocalCfg.h>
#include <VeskListenTools.h>
#include <VeskSaveTools.h>

#include <basekit/VeskErrorDefine.h>
#include <skinkit/CustomSaveDoneHintDlg.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace CentralFixture;

namespace {

// Saves images, records, captures and exports RGB data through the central window's toolbar, and
// checks file names, message boxes, log entries and the hints given to the view. The fixture
// leaves a simulated camera connected and grabbing, with automatic saving into a temporary folder;
// tests about the dialog turn that off and queue their answers in f.saveAnswers. Button 79 saves
// an image, 80 toggles a recording or capture and 88 exports RGB. Expected error texts are built
// here as the description, a line break and the display code, which is the form many of the boxes
// and log entries use.
QString errorText(unsigned code)
{
    return VeskInterface::GenerateErrorDesc(int(code)) + QStringLiteral("\r\n")
        + VeskInterface::IntCode2DisplayCode(code);
}

class CentralRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        CustomSaveDoneHintDlg::cSetCloseInterval(10);
        ASSERT_NE(f.makeCentral(), nullptr);
        cfg = QLocalCfg::Instance();
        ASSERT_NE(cfg, nullptr);
        out = root.filePath(QStringLiteral("out"));
        cfg->SetDataOutputFolder(out);
        // Automatic saving builds the path from the configuration and asks nothing. Tests that
        // expect a dialog have to set this to false first.
        cfg->SetRecordAutoSave(true);
        ASSERT_TRUE(f.connect(kGige, 1, SimCamera::kGigeSerial));
        // A fatal failure in SetUp keeps the test body from running, so the pointers taken next
        // can be used there without null checks.
        ASSERT_TRUE(f.startGrabbing(kGige));
        camera = f.camera(kGige);
        view = f.view(kGige);
        // Recordings go into a subfolder of the output folder named after the camera; images are
        // written straight into the output folder.
        sub = VeskSaveTools::SafePathPart(camera->GetSaveCameFileName());
        ASSERT_FALSE(sub.isEmpty());
    }
    void TearDown() override
    {
        // The clock and the free-space function are static hooks shared by the whole program, so a
        // fixed time or a full disk would carry over to later tests.
        VeskSaveTools::SetClockFunc(nullptr);
        VeskSaveTools::SetFreeSpaceFunc(nullptr);
    }

    // The path of the last save-done hint of the view.
    QString lastSaved() const
    {
        // A hint reads "title|path", and everything after the first bar is the path. Without a
        // hint, value(-1) yields an empty string and so does this method, rather than crashing.
        // Separators are turned to '/' to match the paths built in the tests.
        const QString last = view->savedTexts.value(view->savedTexts.size() - 1);
        return QDir::fromNativeSeparators(last.section(QLatin1Char('|'), 1));
    }
    // Counts the record-state events of this camera since the last clearBusEvents(). One start and
    // one stop make 2.
    int stateEvents() const
    {
        int n = 0;
        for (const auto& e : busEvents())
            n += e.first == VESK_EVENT_RECORD_STATE && e.second == kGige ? 1 : 0;
        return n;
    }
    void stopGrabbing()
    {
        // SetUp left the camera grabbing, so the toggle stops it. The ASSERT below leaves just
        // this helper; the calling test goes on.
        f.central->OnToolBarBtnClicked(46, kGige);
        f.settle();
        ASSERT_FALSE(camera->IsShotting());
    }
    // Records for a moment and stops; the recorded file.
    QString recordOnce()
    {
        f.central->OnToolBarBtnClicked(80, kGige);
        if (!camera->IsRecording())
            return QString();
        // The path is read while the recording runs, before the second click ends it. If the
        // recording did not start, the empty result makes the caller's name check fail.
        const QString path = camera->saveRecordPath();
        QTest::qWait(300);
        f.central->OnToolBarBtnClicked(80, kGige);
        return path;
    }

    // Declared before the fixture so that it is destroyed after it: the window may still have
    // files in this folder until it is gone.
    TempDataRoot root;
    Fixture f;
    QLocalCfg* cfg = nullptr;
    QString out;
    QString sub;
    QCameraTask* camera = nullptr;
    FakeView* view = nullptr;
};

TEST_F(CentralRecord, AutomaticImageNamesFollowTheNamingScheme)
{
    // Fixing the time makes the time-based names exact: 2024-04-01 12:00:00 and 7 ms become
    // 20240401120000007.
    VeskSaveTools::SetClockFunc([] { return QDateTime(QDate(2024, 4, 1), QTime(12, 0, 0, 7)); });
    cfg->SetImgSavePreFileName(QStringLiteral("Shot_"));
    struct Case {
        int index;
        int format;
        QString expected; // pattern of the file name
    };
    // Index type 0 names by time, 1 by a number without leading zeros and 2 by sixteen digits.
    // With 5 nothing is put before the ending, not even the prefix. Raw files also carry width,
    // height and pixel format, which a reader needs since raw data has no header.
    const Case cases[] = {
        { 0, 0, QStringLiteral("^Shot_20240401120000007\\.bmp$") },
        { 1, 3, QStringLiteral("^Shot_[1-9][0-9]*\\.png$") },
        { 2, 4, QStringLiteral("^Shot_[0-9]{16}\\.tif$") },
        { 0, 2, QStringLiteral("^Shot_20240401120000007_w2448_h2048_p[^.]+\\.raw$") },
        { 5, 1, QStringLiteral("^\\.jpg$") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        cfg->SetImgSaveFileNameIndexType(c.index);
        cfg->SetImgSaveFormat(c.format);
        // The hint count must grow by exactly one per save; otherwise lastSaved() would return the
        // file of the case before and hide a failure.
        const int hints = view->savedTexts.size();
        f.central->OnToolBarBtnClicked(79, kGige);
        ASSERT_EQ(view->savedTexts.size(), hints + 1)
            << (f.boxes.isEmpty() ? "" : f.boxes.last().text.toStdString());
        EXPECT_TRUE(view->savedTexts.last().startsWith(QStringLiteral("Picture saved.|")));
        const QFileInfo file(lastSaved());
        EXPECT_TRUE(file.exists());
        // Images lie directly in the output folder, without the camera's subfolder.
        EXPECT_EQ(file.absolutePath(), out);
        EXPECT_TRUE(QRegExp(c.expected).exactMatch(file.fileName())) << file.fileName().toStdString();
    }
    EXPECT_TRUE(f.dialogCaptions.isEmpty());
}

TEST_F(CentralRecord, FrameNumberNamesOfAutomaticSavesAreNotWrittenOver)
{
    // With grabbing stopped the current frame stays the same, so both saves want the same frame
    // number as their name.
    stopGrabbing();
    cfg->SetImgSaveFileNameIndexType(1);
    cfg->SetImgSaveFormat(0);
    f.central->OnToolBarBtnClicked(79, kGige);
    const QString first = lastSaved();
    f.central->OnToolBarBtnClicked(79, kGige);
    const QString second = lastSaved();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_NE(first, second);
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_TRUE(QFile::exists(second));
    // The second file steps aside by a suffix: if the first base name ended in 12, the second ends
    // in 12_1.
    EXPECT_EQ(
        QFileInfo(second).completeBaseName(), QFileInfo(first).completeBaseName() + QStringLiteral("_1"));
}

TEST_F(CentralRecord, DialogNamesKeepTheirEndingAndFollowTheFrameNumber)
{
    cfg->SetRecordAutoSave(false);
    cfg->SetImgSaveFormat(0);
    cfg->SetImgSaveFileNameIndexType(1);
    const QString chosen = root.filePath(QStringLiteral("pick"));
    ASSERT_TRUE(QDir().mkpath(chosen));
    // An upper-case ending is not one of the formats: the configured one is
    // appended and used.
    f.saveAnswers = { chosen + QStringLiteral("/pic.BMP"), chosen + QStringLiteral("/pic.png"),
        chosen + QStringLiteral("/Image_FrameNumber.bmp") };
    // Each save takes the next queued answer: an ending that is not recognised, a known ending,
    // and a name with the frame number placeholder.
    for (int i = 0; i < 3; ++i)
        f.central->OnToolBarBtnClicked(79, kGige);
    ASSERT_EQ(f.dialogCaptions, QStringList({ "Save Image", "Save Image", "Save Image" }));
    // The dialog proposes the placeholder, not a number. The number is filled in after the choice,
    // as the last file shows.
    EXPECT_EQ(f.dialogNames.value(0), QStringLiteral("Image_FrameNumber"));
    EXPECT_TRUE(view->calls.contains("SetToolBarShow 0"));
    EXPECT_TRUE(QFile::exists(chosen + QStringLiteral("/pic.BMP.bmp")));
    QFile png(chosen + QStringLiteral("/pic.png"));
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    // The first bytes are the PNG signature, so the content follows the chosen ending although the
    // configured format is BMP, and the file is not a bitmap under another name.
    EXPECT_EQ(png.read(4), QByteArray("\x89PNG"));
    EXPECT_TRUE(
        QRegExp(QStringLiteral("^Image_[1-9][0-9]*\\.bmp$")).exactMatch(QFileInfo(lastSaved()).fileName()));
    // The folder of the last choice is the output folder now.
    EXPECT_EQ(cfg->GetDataOutputFolder(), chosen);
}

TEST_F(CentralRecord, ImagePathsOver256BytesAreRefusedByTheTask)
{
    cfg->SetRecordAutoSave(false);
    cfg->SetImgSaveFormat(0);
    cfg->SetImgSaveFileNameIndexType(0);
    const QString head = root.filePath(QStringLiteral("p")) + QLatin1Char('/');
    ASSERT_TRUE(QDir().mkpath(head));
    // Builds a path of exactly the given length: with a head of 40 characters, 257 - 40 - 4 gives
    // 213 letters, and ".bmp" fills the last four. Characters equal bytes as long as the temporary
    // folder's path is ASCII.
    const auto pathOf
        = [&](int bytes) { return head + QString(bytes - head.size() - 4, QLatin1Char('q')) + ".bmp"; };
    // One byte over the limit comes first, then the longest path that is still accepted.
    f.saveAnswers = { pathOf(257), pathOf(256) };
    f.central->OnToolBarBtnClicked(79, kGige);
    ASSERT_EQ(f.boxes.size(), 1);
    // This error is shown as the bare description, with neither a heading nor the display code.
    EXPECT_EQ(f.boxes.first().text, VeskInterface::GenerateErrorDesc(0x7000001f));
    EXPECT_TRUE(f.boxes.first().heading.isEmpty());
    EXPECT_FALSE(QFile::exists(pathOf(257)));
    f.central->OnToolBarBtnClicked(79, kGige);
    EXPECT_TRUE(QFile::exists(pathOf(256)));
    // The box count is unchanged, so the second save went through without a message.
    EXPECT_EQ(f.boxes.size(), 1);
}

TEST_F(CentralRecord, AFullDiskFailsTheSaveWithItsTextAndAMessageLogEntry)
{
    // Reporting no free space plays a full disk without filling one.
    VeskSaveTools::SetFreeSpaceFunc([](const QString&) { return qint64(0); });
    QSignalSpy entries(QFunction::Instance(), &QFunction::SigShowMessage);
    f.central->OnToolBarBtnClicked(79, kGige);
    ASSERT_EQ(f.boxes.size(), 1);
    EXPECT_EQ(f.boxes.first().heading, QStringLiteral("Failed to save the captured image."));
    EXPECT_EQ(f.boxes.first().text, errorText(0x70000019));
    // The entry must have level 2, the camera's serial number as its source, and the box's heading
    // and text joined into one line.
    bool logged = false;
    for (const QList<QVariant>& e : entries)
        logged = logged
            || (e.at(0).toInt() == 2 && e.at(1).toString() == QLatin1String(SimCamera::kGigeSerial)
                && e.at(2).toString()
                    == QStringLiteral("Failed to save the captured image. (%1)").arg(errorText(0x70000019)));
    EXPECT_TRUE(logged);

    // The RGB export reports the same way.
    f.saveAnswers = { root.filePath(QStringLiteral("rgb.csv")) };
    // The export asks for its file even though automatic saving is on, which is why an answer is
    // queued.
    f.central->OnToolBarBtnClicked(88, kGige);
    ASSERT_EQ(f.boxes.size(), 2);
    EXPECT_EQ(f.boxes.last().heading, QStringLiteral("Failed to export RGB."));
    EXPECT_EQ(f.boxes.last().text, errorText(0x70000019));
}

TEST_F(CentralRecord, RgbExportWritesTheFrameAndTellsTheView)
{
    stopGrabbing();
    const QString path = root.filePath(QStringLiteral("rgb.csv"));
    f.saveAnswers = { path };
    f.central->OnToolBarBtnClicked(88, kGige);
    EXPECT_EQ(f.dialogCaptions, QStringList { "RGB Export" });
    ASSERT_TRUE(QFile::exists(path));
    // The frame has 2448 * 2048 = 5,013,504 pixels. A text export needs more than one byte for
    // each, so a smaller file would be missing pixels.
    EXPECT_GT(QFileInfo(path).size(), 2448 * 2048);
    EXPECT_EQ(view->savedTexts.last(), QStringLiteral("RGB Export.|") + QDir::toNativeSeparators(path));
}

TEST_F(CentralRecord, CounterNamesOfVideosPassOverFilesThatExist)
{
    cfg->SetVideoSaveNameIndexType(1);
    cfg->SetVideoSavePreName(QStringLiteral("Video_"));
    cfg->SetRecdingVideoFormat(0);
    // A recording of an earlier run of the program.
    ASSERT_TRUE(QDir().mkpath(out + QLatin1Char('/') + sub));
    // Takes the first number of the counter, so a recording that ignored existing files would
    // overwrite this one.
    QFile earlier(out + QLatin1Char('/') + sub + QStringLiteral("/Video_1.avi"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();

    clearBusEvents();
    const QString first = recordOnce();
    const QString second = recordOnce();
    // Video_1 is taken, so the first recording gets 2, and the second goes on with 3.
    EXPECT_EQ(QFileInfo(first).fileName(), QStringLiteral("Video_2.avi"));
    EXPECT_EQ(QFileInfo(second).fileName(), QStringLiteral("Video_3.avi"));
    EXPECT_EQ(QFileInfo(first).absolutePath(), out + QLatin1Char('/') + sub);
    QFile kept(earlier.fileName());
    // The old content is compared as well, since the file could keep its name and still have been
    // emptied.
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("earlier"));
    // Started and stopped twice.
    EXPECT_EQ(stateEvents(), 4);
    EXPECT_TRUE(view->savedTexts.last().startsWith(QStringLiteral("Video files saved.|")));
}

TEST_F(CentralRecord, TheFileNamesOwnEndingChoosesTheRecordingKind)
{
    cfg->SetRecordAutoSave(false);
    cfg->SetRecdingVideoFormat(0);
    // The folder's own name contains ".raw.", so code that searched the whole path for an ending,
    // and not just the file name, would choose the wrong kind.
    const QString folder = root.filePath(QStringLiteral("x.raw.d"));
    ASSERT_TRUE(QDir().mkpath(folder));
    struct Case {
        QString answer;
        int type;
        QString recorded;
    };
    // A known ending decides the kind, and mp4 gives type 1 against the configured 0. No ending
    // gets the configured ".avi". Upper-case ".AVI" is not recognised, so ".avi" is added behind
    // it.
    const Case cases[] = {
        { folder + QStringLiteral("/rec.mp4"), 1, folder + QStringLiteral("/rec.mp4") },
        { folder + QStringLiteral("/rec"), 0, folder + QStringLiteral("/rec.avi") },
        { folder + QStringLiteral("/clip.AVI"), 0, folder + QStringLiteral("/clip.AVI.avi") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        f.saveAnswers = { c.answer };
        f.central->OnToolBarBtnClicked(80, kGige);
        ASSERT_TRUE(camera->IsRecording());
        EXPECT_EQ(camera->GetRecordType(), c.type);
        EXPECT_EQ(camera->saveRecordPath(), c.recorded);
        QTest::qWait(200);
        f.central->OnToolBarBtnClicked(80, kGige);
        EXPECT_FALSE(camera->IsRecording());
    }
    EXPECT_EQ(f.dialogCaptions.value(0), QStringLiteral("Save Recorded Video"));
}

TEST_F(CentralRecord, EveryStopTellsTheOtherPartsWhateverItsMessage)
{
    struct Case {
        unsigned code;
        QString heading;
        QString text;
    };
    // The three codes lead to three forms of box: a fixed advice text, the description with its
    // code, and a description without a heading.
    const Case cases[] = {
        { 0x7000001c, QStringLiteral("Recording failed."),
            QStringLiteral(
                "The number of the buffers for capture and recording is too large or the system memory is "
                "insufficient. It is recommended to decrease the number of buffers.") },
        { 0x70000019, QStringLiteral("Recording failed."), errorText(0x70000019) },
        { 0x7000001f, QString(), VeskInterface::GenerateErrorDesc(0x7000001f) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        f.central->OnToolBarBtnClicked(80, kGige);
        ASSERT_TRUE(camera->IsRecording());
        // Cleared after the start, so that the single state event expected below can come only
        // from the stop.
        clearBusEvents();
        f.boxes.clear();
        // The save thread asks for the stop, as on a full disk.
        _STOP_RECORD_INFO_ info;
        info.lCameraID = kGige;
        info.bShowImg = false;
        info.bFromReading = true;
        info.nErrorCode = int(c.code);
        // The event carries a pointer to this local structure, so it must be handled, or its data
        // taken, before the loop round ends.
        VeskListenTools::instance()->notifyListeners(VESK_EVENT_STOP_RECORD, &info);
        QCoreApplication::processEvents();
        EXPECT_FALSE(camera->IsRecording());
        ASSERT_EQ(f.boxes.size(), 1);
        EXPECT_EQ(f.boxes.first().heading, c.heading);
        EXPECT_EQ(f.boxes.first().text, c.text);
        EXPECT_EQ(stateEvents(), 1);
    }
}

TEST_F(CentralRecord, ACaptureWithoutPicturesSaysSo)
{
    // Without grabbing no new frames arrive, so the capture ends with nothing collected.
    stopGrabbing();
    // Mode 1 makes button 80 start and stop a capture where it would otherwise record a video.
    camera->SetRecordMode(1);
    clearBusEvents();
    f.central->OnToolBarBtnClicked(80, kGige);
    ASSERT_TRUE(camera->IsCapturing());
    EXPECT_TRUE(view->calls.contains("OnSetRecord 0 1"));
    f.central->OnToolBarBtnClicked(80, kGige);
    EXPECT_FALSE(camera->IsCapturing());
    ASSERT_EQ(f.boxes.size(), 1);
    EXPECT_EQ(f.boxes.first().heading, QStringLiteral("No picture saved."));
    EXPECT_EQ(f.boxes.first().text, errorText(0x70000018));
    // A capture reports its start and its end even though it saved nothing.
    EXPECT_EQ(stateEvents(), 2);
}

TEST_F(CentralRecord, AFailedStartLeavesNoEmptyFolder)
{
    // The task records only paths of at most 255 bytes.
    const QString longOut
        = root.filePath(QString(200, QLatin1Char('a')) + QLatin1Char('/') + QString(40, 'b'));
    // The two levels add 200 + 1 + 40 = 241 characters to the temporary folder's path, and the
    // camera's subfolder and the file name take it past 255. Each single name stays short enough
    // for the file system to create the folder.
    cfg->SetDataOutputFolder(longOut);
    cfg->SetVideoSaveNameIndexType(0);
    QSignalSpy entries(QFunction::Instance(), &QFunction::SigShowMessage);
    f.central->OnToolBarBtnClicked(80, kGige);
    EXPECT_FALSE(camera->IsRecording());
    ASSERT_EQ(f.boxes.size(), 1);
    EXPECT_EQ(f.boxes.first().heading, QStringLiteral("Recording failed."));
    EXPECT_EQ(f.boxes.first().text, errorText(0x7000001f));
    // The camera's subfolder must not be left behind by the failed start, while the output folder
    // itself stays.
    EXPECT_FALSE(QFileInfo::exists(longOut + QLatin1Char('/') + sub));
    EXPECT_TRUE(QFileInfo::exists(longOut));
    bool logged = false;
    for (const QList<QVariant>& e : entries)
        logged = logged
            || e.at(2).toString() == QStringLiteral("Recording failed. (%1)").arg(errorText(0x7000001f));
    EXPECT_TRUE(logged);
}

TEST_F(CentralRecord, SdkFailuresOfConnectAndStartAreReported)
{
    ASSERT_TRUE(f.list->addCamera(kColour, 1, "VKGC0002"));
    VeskSim_InjectFault("VESK_CC_OpenDevice", int(0x80000203), VESKSIM_FAULT_ONCE, 1);
    // The camera is opened through the list's signal, as a user would do it, because the failure
    // has to pass through the worker to reach its box.
    f.list->emitOpen(kColour);
    f.settle();
    EXPECT_EQ(f.camera(kColour), nullptr);
    bool connectBox = false;
    for (const Box& b : f.boxes)
        connectBox = connectBox || b.heading == QStringLiteral("Failed to connect camera.");
    EXPECT_TRUE(connectBox);

    // The fault was good for one call, so the same camera connects now. The next fault is set
    // after this, for the start alone.
    ASSERT_TRUE(f.connect(kColour, 1, "VKGC0002"));
    VeskSim_InjectFault("VESK_CC_StartGrabbing", int(0x80000203), VESKSIM_FAULT_ONCE, 1);
    f.central->OnToolBarBtnClicked(46, kColour);
    f.settle();
    EXPECT_FALSE(f.camera(kColour)->IsShotting());
    bool startBox = false;
    // Boxes from the failed connect are still in the list, so the heading is what tells the two
    // failures apart.
    for (const Box& b : f.boxes)
        startBox = startBox || b.heading == QStringLiteral("Failed to start acquisition.");
    EXPECT_TRUE(startBox);
    EXPECT_FALSE(f.list->calls.contains("OnStartGrabbing 2"));
    VeskSim_ClearFaults();
}

} // namespace
