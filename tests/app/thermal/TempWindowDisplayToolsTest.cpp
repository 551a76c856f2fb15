// The temperature-window forwarder: what reaches the bound page, on which
// thread, and what is dropped while no page is bound.
#include "TempWindowDisplayTools.h"
#include "DisplayWindowParam.h"
#include "IVeskTempWindowDisplay.h"
#include "TempRegionRowParam.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Calls in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Stands for the temperature-window page: records what reaches it and on
// which thread.
class FakePage : public QWidget, public IVeskTempWindowDisplay {
public:
    QStringList calls;
    QThread* lastThread = nullptr;

    void updateLabelInfo(DisplayWindowParam* window, QMap<int, TempRegionRowParam*>& regions) override
    {
        // Reads only the window number and the region count, and keeps neither pointer, since the
        // records belong to the caller.
        record(QStringLiteral("labels %1 %2").arg(window->nWindowID).arg(regions.size()));
    }
    void updateCurrentData(int index, int value) override
    {
        record(QStringLiteral("current %1 %2").arg(index).arg(value));
    }
    void updateCurveData(int index, const QVector<float>& values, bool reset, QDateTime time) override
    {
        // The flags print as 1 or 0. The time is reduced to whether it is valid, because its value
        // differs on every run.
        record(
            QStringLiteral("curve %1 %2 %3 %4").arg(index).arg(values.size()).arg(reset).arg(time.isValid()));
    }

private:
    void record(const QString& call)
    {
        // There is no lock here, so the list relies on calls arriving on one thread at a time.
        calls << call;
        lastThread = QThread::currentThread();
    }
};

// Every call once, as the camera view makes them.
void feed()
{
    // Both records live on this stack frame and are gone when feed returns, so a label call cannot
    // be carried out later from these pointers.
    DisplayWindowParam window;
    window.nWindowID = 2;
    TempRegionRowParam row;
    QMap<int, TempRegionRowParam*> regions { { 0, &row } };
    TempWindowDisplayTools::updateLabelInfo(&window, regions);
    TempWindowDisplayTools::updateCurrentData(1, 365);
    TempWindowDisplayTools::updateCurveData(1, { 1.f, 2.f }, true, QDateTime::currentDateTime());
}

TEST(TempWindowDisplayTools, ForwardsWhileBoundAndDropsOtherwise)
{
    FakePage page;
    feed(); // unbound: nothing
    TempWindowDisplayTools::boundDisplayWidget(&page);
    EXPECT_EQ(TempWindowDisplayTools::displayWidget(), &page);
    feed();
    // No events are processed between feed and this check, so on the GUI thread the calls must
    // arrive directly.
    EXPECT_EQ(page.calls, (QStringList { "labels 2 1", "current 1 365", "curve 1 2 1 1" }));

    TempWindowDisplayTools::removeDisplayWidget();
    feed();
    EXPECT_EQ(page.calls.size(), 3);
}

TEST(TempWindowDisplayTools, AWidgetThatIsNoPageIsNotBound)
{
    FakePage page;
    TempWindowDisplayTools::boundDisplayWidget(&page);
    QLabel label;
    // A QLabel is a QWidget but does not implement the page interface, so the binding ends up null
    // instead of staying on the earlier page.
    TempWindowDisplayTools::boundDisplayWidget(&label);
    EXPECT_EQ(TempWindowDisplayTools::displayWidget(), nullptr);
    feed();
    EXPECT_TRUE(page.calls.isEmpty()) << "binding replaces the page bound before";
    TempWindowDisplayTools::removeDisplayWidget();
}

TEST(TempWindowDisplayTools, WorkerValuesReachThePageOnTheGuiThreadAndLabelsStayOnIt)
{
    FakePage page;
    TempWindowDisplayTools::boundDisplayWidget(&page);
    std::unique_ptr<QThread> worker(QThread::create(feed));
    worker->start();
    ASSERT_TRUE(worker->wait(5000));
    // Waiting for the worker runs no event loop, so calls posted to this thread are still pending.
    // The retrying comparison below processes events until they arrive or five seconds pass.
    EXPECT_TRUE(page.calls.isEmpty());
    // The label records belong to the worker's stack, so their call is dropped.
    QTRY_COMPARE_WITH_TIMEOUT(page.calls, (QStringList { "current 1 365", "curve 1 2 1 1" }), 5000);
    EXPECT_EQ(page.lastThread, qApp->thread());
    // The binding is held behind static functions, so it is released before the page goes out of
    // scope and does not reach the next test.
    TempWindowDisplayTools::removeDisplayWidget();
}

TEST(TempWindowDisplayTools, PageDestroyedWithoutUnbindingIsNotCalled)
{
    auto page = std::make_unique<FakePage>();
    TempWindowDisplayTools::boundDisplayWidget(page.get());
    page.reset();
    EXPECT_EQ(TempWindowDisplayTools::displayWidget(), nullptr);
    feed();
    // Delivers anything still queued, so that a late call to the deleted page would show up inside
    // this test.
    QCoreApplication::processEvents();
}

} // namespace
