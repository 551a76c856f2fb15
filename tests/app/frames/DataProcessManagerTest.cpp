#include <QDataProcessManager.h>
#include <QRenderManager.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

_VESK_RECORD_PARAM_ RecordParam(const QString& path)
{
    _VESK_RECORD_PARAM_ p;
    std::memset(&p, 0, sizeof(p));
    p.enPixelType = VESK_PIXEL_TYPE_Mono8;
    p.nWidth = 64;
    p.nHeight = 48;
    p.fFrameRate = 10.0f;
    p.nBitRate = 1000;
    p.enRecordFormat = VESK_RECORD_AVI;
    const QByteArray utf8 = path.toUtf8();
    std::strncpy(p.strFilePath, utf8.constData(), sizeof(p.strFilePath) - 1);
    return p;
}

TEST(DataProcessManager, VideoFramesAfterStopAreIgnored)
{
    QTemporaryDir dir;
    QDataProcessManager adapter(1);
    adapter.CreateHandle();
    std::vector<unsigned char> frame(64 * 48, 100);
    EXPECT_EQ(0u, adapter.SaveRecord(frame.data(), static_cast<unsigned>(frame.size())))
        << "nothing recording yet";

    auto param = RecordParam(dir.filePath("a.avi"));
    ASSERT_EQ(0u, adapter.StartRecord(param, 0, QString()));
    EXPECT_EQ(dir.filePath("a.avi"), adapter.RecordFileName());
    EXPECT_EQ(0u, adapter.SaveRecord(frame.data(), static_cast<unsigned>(frame.size())));
    EXPECT_EQ(0u, adapter.StopRecord());
    // The library refuses frames without a recording: reaching it would
    // turn into a write failure.
    EXPECT_EQ(0u, adapter.SaveRecord(frame.data(), static_cast<unsigned>(frame.size())));
    EXPECT_TRUE(QFile::exists(dir.filePath("a.avi")));
}

TEST(DataProcessManager, EncoderRefusalIsAWriteFailure)
{
    QTemporaryDir dir;
    QDataProcessManager adapter(1);
    adapter.CreateHandle();
    auto param = RecordParam(dir.filePath("b.avi"));
    ASSERT_EQ(0u, adapter.StartRecord(param, 0, QString()));
    unsigned char tooShort[4] = {};
    EXPECT_EQ(0x70000019u, adapter.SaveRecord(tooShort, 4));
    adapter.StopRecord();
}

TEST(DataProcessManager, RawRecordingWritesFramesBackToBack)
{
    QTemporaryDir dir;
    QDataProcessManager adapter(1);
    _VESK_RECORD_PARAM_ param = RecordParam(dir.filePath("c.raw"));
    const QString path = dir.filePath("c.raw");
    ASSERT_EQ(0u, adapter.StartRecord(param, 2, path));
    std::vector<unsigned char> frame(100, 7);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(0u, adapter.SaveRecord(frame.data(), 100));
    EXPECT_EQ(0u, adapter.StopRecord());
    EXPECT_EQ(300, QFileInfo(path).size());
    EXPECT_EQ(0u, adapter.SaveRecord(frame.data(), 100)) << "no open file: nothing written";
    EXPECT_EQ(300, QFileInfo(path).size());
}

TEST(DataProcessManager, RawRecordingThatCannotOpenLeavesNoFile)
{
    QTemporaryDir dir;
    QDataProcessManager adapter(1);
    _VESK_RECORD_PARAM_ param = RecordParam(dir.filePath("x.raw"));
    const QString path = dir.filePath("missing/folder/x.raw");
    EXPECT_EQ(0x70000019u, adapter.StartRecord(param, 2, path));
    std::vector<unsigned char> frame(10, 1);
    EXPECT_EQ(0u, adapter.SaveRecord(frame.data(), 10));
    EXPECT_FALSE(QFile::exists(path));
}

// A Bayer frame converted to RGB through one adapter; a zero colour matrix
// turns it black.
bool ConvertsToBlack(QDataProcessManager& adapter)
{
    const unsigned w = 8, h = 8;
    std::vector<unsigned char> bayer(w * h, 200);
    std::vector<unsigned char> rgb(w * h * 3, 0);
    _VESK_CONVERT_PIXEL_PARAM_EX_ p;
    std::memset(&p, 0, sizeof(p));
    p.nWidth = w;
    p.nHeight = h;
    p.enSrcPixelType = VESK_PIXEL_TYPE_BayerRG8;
    p.pSrcData = bayer.data();
    p.nSrcDataLen = w * h;
    p.enDstPixelType = VESK_PIXEL_TYPE_RGB8;
    p.pDstBuffer = rgb.data();
    p.nDstBufferSize = w * h * 3;
    p.nBayerInterpolation = 0;
    EXPECT_EQ(0u, adapter.CoverPixelType(p));
    for (unsigned char v : rgb) {
        if (v != 0)
            return false;
    }
    return true;
}

TEST(DataProcessManager, ColourMatrixReachesEveryAdapterOfTheCamera)
{
    QDataProcessManager taskAdapter(71);
    QRenderManager render(71); // owns an adapter of the same camera
    QDataProcessManager other(72);
    taskAdapter.CreateHandle();
    other.CreateHandle();
    EXPECT_EQ(2, QDataProcessManager::RegisteredCount(71));

    int zero[9] = {};
    QDataProcessManager::SetBayerCCMParam(71, true, zero);
    EXPECT_TRUE(ConvertsToBlack(taskAdapter));
    EXPECT_FALSE(ConvertsToBlack(other));

    QDataProcessManager::SetBayerCCMParam(7777, true, zero); // unknown camera: nothing happens
    int unity[9] = { 1024, 0, 0, 0, 1024, 0, 0, 0, 1024 };
    QDataProcessManager::SetBayerCCMParam(71, false, unity);
    EXPECT_FALSE(ConvertsToBlack(taskAdapter));
}

TEST(DataProcessManager, RegistryToleratesAdaptersMadeOnWorkerThreads)
{
    std::atomic<bool> stop { false };
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&stop, t] {
            for (int i = 0; i < 3000 && !stop; ++i) {
                QDataProcessManager a(500 + (i % 3));
                QDataProcessManager b(500 + t);
            }
        });
    }
    int matrix[9] = { 1024, 0, 0, 0, 1024, 0, 0, 0, 1024 };
    for (int i = 0; i < 3000; ++i)
        QDataProcessManager::SetBayerCCMParam(500 + (i % 4), true, matrix);
    stop = true;
    for (auto& w : workers)
        w.join();
    for (long id = 500; id < 504; ++id)
        EXPECT_EQ(0, QDataProcessManager::RegisteredCount(id));
}

} // namespace
