// A camera's whole way through the main and central windows with the
// program's own camera views, multi-view, panels, worker and camera tasks
// over a virtual camera; only the device list and the feature panel are
// stand-ins. Opened from its item's button, grabbed, a BMP and a PNG saved
// and read back, three seconds recorded and read back with OpenCV, stopped
// and closed.
#include "CentralFixture.h"
#include "TempDataRoot.h"

#include <COMMONINTERFACE.h>
#include <QLocalCfg.h>
#include <QVeskMainWindow.h>
#include <VeskCameraPanel.h>

#include <basekit/VeskFunction.h>
#include <skinkit/CustomSaveDoneHintDlg.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTest>

#include <opencv2/videoio.hpp>

#include <gtest/gtest.h>

using namespace CentralFixture;

namespace {

bool hasRow(QWidget* panel, long id)
{
    auto* table = qobject_cast<VeskCameraPanel*>(panel);
    return table && table->matchRow(id) >= 0;
}

TEST(CentralEndToEnd, OpenGrabSaveRecordStopAndClose)
{
    CustomSaveDoneHintDlg::cSetCloseInterval(10);
    TempDataRoot root;
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    Fixture f(true);
    ASSERT_NE(f.makeMain(), nullptr);
    QLocalCfg* cfg = QLocalCfg::Instance();
    const QString out = root.filePath(QStringLiteral("out"));
    cfg->SetDataOutputFolder(out);
    cfg->SetRecordAutoSave(true);
    cfg->SetImgSaveFileNameIndexType(0);
    cfg->SetVideoSaveNameIndexType(1);
    cfg->SetRecdingVideoFormat(0);
    f.main->show();

    // The item's right button asks to open the camera.
    ASSERT_TRUE(f.list->addCamera(kGige, 1, SimCamera::kGigeSerial));
    f.list->emitOpen(kGige);
    f.settle();
    QCameraTask* camera = f.camera(kGige);
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(camera->IsConnect());
    QWidget* view = COMMONINTERFACE::findRenderWidget(kGige);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->inherits("QRenderWidget"));
    EXPECT_TRUE(hasRow(f.central->statusWidget(), kGige));
    EXPECT_TRUE(hasRow(f.central->embeddedWidget(), kGige));

    ASSERT_TRUE(f.startGrabbing(kGige));
    EXPECT_TRUE(hasRow(f.central->bandwidthWidget(), kGige));

    // A BMP and a PNG of the frame, read back.
    for (int format : { 0, 3 }) {
        cfg->SetImgSaveFormat(format);
        const int before = QDir(out).entryList(QDir::Files).size();
        f.central->OnToolBarBtnClicked(79, kGige);
        const QStringList files = QDir(out).entryList(QDir::Files, QDir::Time);
        ASSERT_EQ(files.size(), before + 1) << format;
        const QImage image(QDir(out).filePath(files.first()));
        EXPECT_EQ(image.size(), QSize(2448, 2048)) << files.first().toStdString();
        EXPECT_TRUE(files.first().endsWith(format == 0 ? QStringLiteral(".bmp") : QStringLiteral(".png")));
    }

    // Three seconds of video.
    f.central->OnToolBarBtnClicked(80, kGige);
    ASSERT_TRUE(camera->IsRecording());
    const QString video = camera->saveRecordPath();
    QTest::qWait(3000);
    f.central->OnToolBarBtnClicked(80, kGige);
    EXPECT_FALSE(camera->IsRecording());
    ASSERT_TRUE(QFileInfo::exists(video));
    EXPECT_TRUE(f.boxes.isEmpty()) << f.boxes.value(0).heading.toStdString()
                                   << f.boxes.value(0).text.toStdString();
    cv::VideoCapture reader(video.toStdString());
    ASSERT_TRUE(reader.isOpened());
    EXPECT_EQ(int(reader.get(cv::CAP_PROP_FRAME_WIDTH)), 2448);
    EXPECT_EQ(int(reader.get(cv::CAP_PROP_FRAME_HEIGHT)), 2048);
    cv::Mat frame;
    int frames = 0;
    while (reader.read(frame))
        ++frames;
    EXPECT_GE(frames, 30) << video.toStdString();

    f.central->OnToolBarBtnClicked(46, kGige);
    f.settle();
    EXPECT_FALSE(camera->IsShotting());
    EXPECT_FALSE(hasRow(f.central->bandwidthWidget(), kGige));

    f.list->emitClose(kGige);
    f.settle();
    EXPECT_EQ(f.camera(kGige), nullptr);
    EXPECT_FALSE(hasRow(f.central->statusWidget(), kGige));
    EXPECT_FALSE(hasRow(f.central->embeddedWidget(), kGige));
    EXPECT_EQ(f.list->states.value(kGige), QList<int>({ 1, 4, 5, 4, 1 }));
    VeskInterface::setLanguage(QString());
}

} // namespace
