/*
 * Checks the three bridges that pass camera status on to a bound panel. A call made on the GUI
 * thread reaches the panel at once, while one from a worker arrives when the GUI thread next runs
 * its events. Without a bound panel a call does nothing. The bindings are static and outlast a
 * test, so each test unbinds its panels or destroys them while bound.
 */
#include "VeskBandwidthAdjustInfoTools.h"
#include "VeskCollectInfoTools.h"
#include "VeskEmbeddedInfoTools.h"

#include <QApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

// Stands for a status table: records what reaches it and on which thread.
class FakePanel : public QWidget {
    Q_OBJECT
public:
    QStringList calls;
    QThread* lastThread = nullptr;

public slots:
    void addCameraRow(long id) { record(QStringLiteral("add %1").arg(id)); }
    void removeCameraRow(long id) { record(QStringLiteral("remove %1").arg(id)); }
    void setData(long id, int column, const QString& text)
    {
        // The text goes in last, so a percent sign in it is not taken for a slot.
        record(QStringLiteral("set %1 %2 %3").arg(id).arg(column).arg(text));
    }
    void setBandwidthData(long id, unsigned int value, unsigned int minimum, unsigned int maximum)
    {
        record(QStringLiteral("bandwidth %1 %2 %3 %4").arg(id).arg(value).arg(minimum).arg(maximum));
    }

private:
    // Uses no lock, since the calls are expected on the GUI thread only; lastThread lets a test
    // check that.
    void record(const QString& call)
    {
        calls << call;
        lastThread = QThread::currentThread();
    }
};

namespace {

TEST(StatusBridges, ForwardWhileBoundAndIgnoreOtherwise)
{
    FakePanel collect, embedded, bandwidth;
    VeskCollectInfoTools::addCaptureCamera(1); // unbound: nothing
    VeskCollectInfoTools::boundDisplayWidget(&collect);
    VeskEmbeddedInfoTools::boundDisplayWidget(&embedded);
    VeskBandwidthAdjustInfoTools::boundDisplayWidget(&bandwidth);

    VeskCollectInfoTools::addCaptureCamera(3);
    VeskCollectInfoTools::updateCaptureInfo(
        3, VeskCollectInfoTools::COLUMN_DISPLAY_RATE, QStringLiteral("25"));
    VeskCollectInfoTools::removeCaptureCamera(3);
    VeskEmbeddedInfoTools::addEmbeddedCamera(4);
    VeskEmbeddedInfoTools::updateEmbeddedInfo(4, VeskEmbeddedInfoTools::COLUMN_GAIN, QStringLiteral("1.5"));
    VeskEmbeddedInfoTools::removeEmbeddedCamera(4);
    VeskBandwidthAdjustInfoTools::addBandwidthAdjustCamera(5);
    VeskBandwidthAdjustInfoTools::updateBandwidthAdjustInfo(
        5, VeskBandwidthAdjustInfoTools::COLUMN_STATUS, QStringLiteral("ok"));
    VeskBandwidthAdjustInfoTools::updateBandwidth(5, 500, 10, 1000);
    VeskBandwidthAdjustInfoTools::removeBandwidthAdjustCamera(5);

    // Compared without running any events, so the calls must have been direct. The columns appear
    // as numbers: the display rate is 9, the gain is 2 and the bandwidth status is 4.
    EXPECT_EQ(collect.calls, (QStringList { "add 3", "set 3 9 25", "remove 3" }));
    EXPECT_EQ(embedded.calls, (QStringList { "add 4", "set 4 2 1.5", "remove 4" }));
    EXPECT_EQ(
        bandwidth.calls, (QStringList { "add 5", "set 5 4 ok", "bandwidth 5 500 10 1000", "remove 5" }));

    VeskCollectInfoTools::removeDisplayWidget();
    VeskCollectInfoTools::addCaptureCamera(9);
    // Still the three earlier calls: the one for camera 9 came after the unbinding.
    EXPECT_EQ(collect.calls.size(), 3);
    VeskEmbeddedInfoTools::removeDisplayWidget();
    VeskBandwidthAdjustInfoTools::removeDisplayWidget();
}

TEST(StatusBridges, WorkerCallsReachThePanelOnTheGuiThread)
{
    FakePanel panel;
    VeskCollectInfoTools::boundDisplayWidget(&panel);
    std::unique_ptr<QThread> worker(QThread::create([] {
        VeskCollectInfoTools::updateCaptureInfo(
            8, VeskCollectInfoTools::COLUMN_IMAGE_NUMBER, QStringLiteral("100"));
    }));
    worker->start();
    ASSERT_TRUE(worker->wait(5000));
    // The GUI thread was blocked in wait, so the update can only be queued at this point.
    EXPECT_TRUE(panel.calls.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(panel.calls, QStringList { "set 8 2 100" }, 5000);
    EXPECT_EQ(panel.lastThread, qApp->thread());
    VeskCollectInfoTools::removeDisplayWidget();
}

TEST(StatusBridges, PanelDestroyedWithoutUnbindingIsNotCalled)
{
    auto* panel = new FakePanel;
    VeskEmbeddedInfoTools::boundDisplayWidget(panel);
    // Deleted while still bound. The bridge has to notice this by itself, and the binding then
    // reads as null.
    delete panel;
    VeskEmbeddedInfoTools::addEmbeddedCamera(1);
    EXPECT_EQ(VeskEmbeddedInfoTools::displayWidget(), nullptr);
}

} // namespace

#include "StatusBridgesTest.moc"
