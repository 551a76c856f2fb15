// Display type 3 with no 3D renderer library anywhere: the label is shown
// and stays empty, point data reports the manager's failure, and the render
// loop runs on.
#include "RenderFrames.h"
#include "RenderWidget.h"
#include "SysFunction.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(RenderWithoutRenderer, PointCloudTypeShowsAnEmptyLabelAndKeepsRendering)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    SetOutsideLibraryFolderForTest(empty.path().toStdString());

    RenderWidget widget(nullptr);
    widget.resize(200, 150);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    widget.SetDisplayType(RENDER_DISPLAY_POINT_CLOUD);
    EXPECT_FALSE(widget.PointCloudLabel()->isHidden());
    EXPECT_TRUE(widget.PointCloudLabel()->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_TRUE(widget.PointCloudLabel()->text().isEmpty());

    float cloud[6] = { 0, 0, 0, 1, 1, 1 };
    EXPECT_EQ(
        widget.SetPointCloudData(reinterpret_cast<unsigned char*>(cloud), sizeof cloud, 2, 1), 0x09001000);

    widget.StartRender();
    for (unsigned n = 1; n <= 3; ++n) {
        TestFrame f = TestFrame::profile(30, n);
        ASSERT_EQ(widget.LoadCameraImage(f.info), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return widget.RenderedFrameCount() >= n; }, 3000)) << n;
    }
    EXPECT_TRUE(widget.IsRendering());
    widget.StopRender();
}

} // namespace
