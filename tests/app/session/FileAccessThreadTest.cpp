/*
 * Runs file transfers between the local disk and a simulated camera on a worker thread, then
 * checks the files left behind and the arguments of the end signal. A typical test puts files in
 * place, sets direction, local path and device name, starts the thread and waits for it before
 * comparing. The fixture registers and connects a camera task, and learns the folder behind the
 * camera's files so that tests can write and read device content directly. The transfer pace is
 * simulator state that outlives a test, so setup and teardown both restore it.
 */
#include "CameraTaskFixture.h"
#include "TempDataRoot.h"

#include <QTaskManager.h>
#include <VeskCameraSim.h>
#include <VeskFileAccessThread.h>

#include <basekit/libcrc32.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace CameraTaskFixture;

namespace {

// The transfer thread is given this id, not the task, so a test can remove the camera while the
// thread object lives on.
constexpr long kId = 41;
const char* const kSerial = "VKGM0001";

// Stores the lowest byte first: 260 becomes 04 01 00 00. The four bytes must already exist in
// data.
void Put32(QByteArray& data, int offset, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        data[offset + i] = char((value >> (8 * i)) & 0xFF);
}

// A device-file container holding text: header, description at 120, the
// payload at 256 and the CRC over the span right behind the payload.
QByteArray TextContainer(const QByteArray& payload)
{
    QByteArray data(256, '\0');
    Put32(data, 0, 0x5A5AAA55u);
    const QByteArray description("Format:txt");
    data.replace(120, description.size(), description);
    data += payload;
    const quint32 crcPos = quint32(data.size());
    data += QByteArray(4, '\0');
    Put32(data, 8, crcPos);
    Put32(data, 32, 256);
    Put32(data, 36, crcPos - 16);
    // The CRC comes last because its span starts at byte 16 and so covers the fields at 32 and 36.
    // For the payload "abc\n", crcPos is 260, the CRC covers the 244 bytes from 16 to 259, and the
    // container is 264 bytes long.
    Put32(data, int(crcPos), crc32(data.constData() + 16, int(crcPos - 16)));
    return data;
}

// A file that can't be opened reads as empty, so comparing it with non-empty content fails the
// test.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed assertion leaves only this helper; the calling test carries on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

class FileAccessThread : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        resetSdk();
        VeskSim_SetFileAccessPace(64 * 1024, 0);
        _LUMO_DEVICE_INFO_EX_ record {};
        ASSERT_TRUE(findDevice(LUMO_INTERFACE_GIGE, kSerial, &record));
        QCameraBasicTask* task = QTaskManager::Instance()->AddTask(kId, false);
        ASSERT_NE(task, nullptr);
        task->_SetTaskInfo(kId, record);
        ASSERT_EQ(task->_ConnectCamera(0), 0u);
        char folder[512] = {};
        ASSERT_EQ(VeskSim_DeviceStorePath(kSerial, folder, sizeof(folder)), 0);
        store = QString::fromLocal8Bit(folder);
    }
    void TearDown() override
    {
        VeskSim_SetFileAccessPace(64 * 1024, 0);
        // The registry lives for the process, as in the program.
        QTaskManager::Instance()->DelTaskByID(kId, false);
    }
    QString Local(const QString& name) const { return root.filePath(name); }
    QString Device(const QString& name) const { return store + "/" + name; }

    // Runs one transfer and returns the end signal's arguments.
    QList<QVariant> Run(VeskFileAccessThread& thread)
    {
        // The spy must be connected before the start, or a quick transfer could end unseen. Its
        // list is read only after wait(), when the worker has stopped emitting.
        QSignalSpy end(&thread, &VeskFileAccessThread::SigEndFileAccessThread);
        thread.start();
        EXPECT_TRUE(thread.wait(20000));
        EXPECT_EQ(1, end.count());
        return end.isEmpty() ? QList<QVariant>() : end.takeFirst();
    }

    TempDataRoot root;
    QString store;
};

} // namespace

TEST_F(FileAccessThread, ExportWritesTheTextFormBesideTheDownload)
{
    const QByteArray payload("Gain=3\nExposure=1000\n");
    WriteFile(Device("UserSet1"), TextContainer(payload));
    VeskFileAccessThread thread(kId);
    thread.setThreadInfo(VeskFileAccessThread::THREAD_EXPORT, Local("set1.ubq"), "UserSet1");
    const QList<QVariant> end = Run(thread);
    // Run returns an empty list when no signal came, so the size is checked before indexing.
    ASSERT_EQ(3, end.size());
    EXPECT_EQ(1, end[0].toInt());
    EXPECT_TRUE(end[1].toBool());
    EXPECT_EQ(QString(), end[2].toString());
    EXPECT_EQ(payload, ReadAll(Local("set1.txt")));
}

TEST_F(FileAccessThread, ImportRebuildsTheContainerFromTheEditedText)
{
    const QByteArray original("Gain=3\nExposure=1000\n");
    const QByteArray edited("Gain=9\nExposure=2000\n");
    // The rebuild needs a text of the same length; FailedRebuildWritesNothingIntoTheCamera covers
    // the other case.
    ASSERT_EQ(original.size(), edited.size());
    WriteFile(Local("set2.ubq"), TextContainer(original));
    WriteFile(Local("set2.txt"), edited);
    // Slow enough that the progress can be watched from here.
    VeskSim_SetFileAccessPace(16, 2);
    VeskFileAccessThread thread(kId);
    thread.setThreadInfo(VeskFileAccessThread::THREAD_IMPORT, Local("set2.ubq"), "UserSet2");
    // Run would block until the end, so this test starts the thread itself and polls from here.
    QSignalSpy end(&thread, &VeskFileAccessThread::SigEndFileAccessThread);
    thread.start();
    auto camera = QTaskManager::Instance()->GetTaskByID(kId, false, false)->_CameraTaskRef();
    long long done = 0, total = 0, seenMidway = 0;
    while (thread.isRunning()) {
        // The strict bounds leave out samples taken before the first byte and after the last.
        if (camera->FileAccessProgress(done, total) == 0 && total > 0 && done > 0 && done < total)
            ++seenMidway;
        QThread::msleep(3);
    }
    thread.wait();
    ASSERT_EQ(1, end.count());
    EXPECT_TRUE(end.at(0).at(1).toBool()) << end.at(0).at(2).toString().toStdString();
    EXPECT_GT(seenMidway, 0) << "progress moves while the transfer runs";
    // Comparing whole containers also proves that the CRC was recomputed for the edited text.
    EXPECT_EQ(TextContainer(edited), ReadAll(Device("UserSet2")));

    // Round trip: what went in comes out again as the same text.
    VeskSim_SetFileAccessPace(64 * 1024, 0);
    thread.setThreadInfo(VeskFileAccessThread::THREAD_EXPORT, Local("back.ubq"), "UserSet2");
    EXPECT_TRUE(Run(thread)[1].toBool());
    EXPECT_EQ(edited, ReadAll(Local("back.txt")));
}

TEST_F(FileAccessThread, ImportWithoutTextWritesTheContainerAsItIs)
{
    const QByteArray container = TextContainer("abc\n");
    WriteFile(Local("plain.ubq"), container);
    VeskFileAccessThread thread(kId);
    thread.setThreadInfo(VeskFileAccessThread::THREAD_IMPORT, Local("plain.ubq"), "UserSet1");
    // No plain.txt exists beside the container, so there is nothing to rebuild from.
    EXPECT_TRUE(Run(thread)[1].toBool());
    EXPECT_EQ(container, ReadAll(Device("UserSet1")));
}

TEST_F(FileAccessThread, FailedRebuildWritesNothingIntoTheCamera)
{
    const QByteArray before = TextContainer("keep me\n");
    // The device file exists beforehand, so an overwrite or a truncation would show.
    WriteFile(Device("UserSet1"), before);
    WriteFile(Local("bad.ubq"), TextContainer("old text\n"));
    // 25 bytes against the 9 of the text in the container.
    WriteFile(Local("bad.txt"), "a text of another length\n");
    VeskFileAccessThread thread(kId);
    thread.setThreadInfo(VeskFileAccessThread::THREAD_IMPORT, Local("bad.ubq"), "UserSet1");
    const QList<QVariant> end = Run(thread);
    ASSERT_EQ(3, end.size());
    EXPECT_EQ(0, end[0].toInt());
    EXPECT_FALSE(end[1].toBool());
    EXPECT_TRUE(end[2].toString().startsWith("\r\nSDK Error:")) << end[2].toString().toStdString();
    EXPECT_EQ(before, ReadAll(Device("UserSet1"))) << "the camera keeps its file";
}

TEST_F(FileAccessThread, TransferErrorsAndMissingCameraFail)
{
    VeskFileAccessThread thread(kId);
    thread.setThreadInfo(VeskFileAccessThread::THREAD_EXPORT, Local("none.ubq"), "NoSuchFile");
    QList<QVariant> end = Run(thread);
    EXPECT_FALSE(end[1].toBool());
    EXPECT_TRUE(end[2].toString().startsWith("\r\nSDK Error:"));

    // TearDown deletes the same id again, so deleting an absent task has to stay harmless.
    QTaskManager::Instance()->DelTaskByID(kId, false);
    thread.setThreadInfo(VeskFileAccessThread::THREAD_EXPORT, Local("gone.ubq"), "UserSet1");
    end = Run(thread);
    EXPECT_FALSE(end[1].toBool());
    // Called directly on the test's thread, which shows the error code itself and not just the
    // signal's text.
    EXPECT_EQ(0x70000004u, thread.FileAccessExport());
}

TEST_F(FileAccessThread, SettingsWhileRunningChangeNothing)
{
    // The 2000-byte payload makes a 2260-byte container, which at the slow pace keeps the export
    // busy while the settings are changed.
    WriteFile(Device("UserSet1"), TextContainer(QByteArray(2000, 'x')));
    VeskSim_SetFileAccessPace(64, 2);
    VeskFileAccessThread thread(kId);
    thread.setThreadInfo(VeskFileAccessThread::THREAD_EXPORT, Local("run.ubq"), "UserSet1");
    QSignalSpy end(&thread, &VeskFileAccessThread::SigEndFileAccessThread);
    thread.start();
    QThread::msleep(5);
    thread.setThreadInfo(VeskFileAccessThread::THREAD_IMPORT, Local("other.ubq"), "UserSet2");
    ASSERT_TRUE(thread.wait(20000));
    ASSERT_EQ(1, end.count());
    EXPECT_EQ(1, end.at(0).at(0).toInt()) << "the running transfer reports its own type";
    // The text file carries the name from the first setting, so the second path was not picked up
    // midway.
    EXPECT_TRUE(QFile::exists(Local("run.txt")));
}
