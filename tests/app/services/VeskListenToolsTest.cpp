#include "VeskListenTools.h"
#include "VeskCommonTypes.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <vector>

namespace {

// Records every call into a shared journal, optionally running an action.
class RecordingListener final : public IVeskListen {
public:
    RecordingListener(std::vector<int>* journal, int tag)
        : m_journal(journal)
        , m_tag(tag)
    {
    }
    void notify(int event, void* data) override
    {
        m_journal->push_back(m_tag);
        lastEvent = event;
        lastData = data;
        if (onNotify)
            onNotify(event, data);
    }
    std::function<void(int, void*)> onNotify;
    int lastEvent = -1;
    void* lastData = nullptr;

private:
    std::vector<int>* m_journal;
    int m_tag;
};

class ListenBusTest : public ::testing::Test {
protected:
    void TearDown() override { VeskListenTools::release(); }
    VeskListenTools* bus() { return VeskListenTools::instance(); }
    std::vector<int> journal;
};

TEST_F(ListenBusTest, GroupsAreNotifiedInPriorityOrderThenRegistrationOrder)
{
    RecordingListener multiView(&journal, 20), central(&journal, 10), devList(&journal, 11),
        early(&journal, 0);
    bus()->addListener(&multiView, 2);
    bus()->addListener(&central, 1);
    bus()->addListener(&devList, 1);
    bus()->addListener(&early, 0);
    int itemType = 11;
    bus()->notifyListeners(VESK_EVENT_CURRENT_CAMERA, &itemType);
    EXPECT_EQ(journal, (std::vector<int> { 0, 10, 11, 20 }));
    EXPECT_EQ(multiView.lastData, &itemType);
}

TEST_F(ListenBusTest, DuplicateAndInvalidRegistrations)
{
    RecordingListener a(&journal, 1);
    bus()->addListener(&a, 1);
    bus()->addListener(&a, 1); // same level: once
    bus()->addListener(&a, 3); // no such level
    bus()->addListener(&a, -1);
    bus()->notifyListeners(0, nullptr);
    EXPECT_EQ(journal.size(), 1u);

    bus()->addListener(&a, 2); // another level: heard twice
    journal.clear();
    bus()->notifyListeners(0, nullptr);
    EXPECT_EQ(journal.size(), 2u);

    bus()->removeListener(&a); // removes the level-1 entry only
    journal.clear();
    bus()->notifyListeners(0, nullptr);
    EXPECT_EQ(journal.size(), 1u);
    bus()->removeListener(&a);
    bus()->removeListener(&a); // nothing left: no effect
    journal.clear();
    bus()->notifyListeners(0, nullptr);
    EXPECT_TRUE(journal.empty());
}

TEST_F(ListenBusTest, ListenerRemovingItselfDuringNotifyDoesNotBreakTheWalk)
{
    RecordingListener first(&journal, 1), second(&journal, 2), third(&journal, 3), late(&journal, 9);
    first.onNotify = [&](int, void*) { bus()->removeListener(&first); };
    third.onNotify = [&](int, void*) { bus()->addListener(&late, 1); };
    bus()->addListener(&first, 1);
    bus()->addListener(&second, 1);
    bus()->addListener(&third, 1);
    bus()->notifyListeners(5, nullptr);
    // The entry after the removed one may be skipped; nothing is called twice,
    // and an addition at the end is heard in the same pass.
    for (int tag : { 1, 3, 9 })
        EXPECT_LE(std::count(journal.begin(), journal.end(), tag), 1) << tag;
    EXPECT_EQ(std::count(journal.begin(), journal.end(), 9), 1);

    journal.clear();
    bus()->notifyListeners(5, nullptr);
    EXPECT_EQ(journal, (std::vector<int> { 2, 3, 9 }));
}

TEST_F(ListenBusTest, SpecifiedListenerOnly)
{
    RecordingListener a(&journal, 1), b(&journal, 2);
    bus()->addListener(&a, 1);
    bus()->notifySpecifiedListener(nullptr, VESK_EVENT_OPERATE_END, nullptr);
    EXPECT_TRUE(journal.empty());
    int payload = 7;
    bus()->notifySpecifiedListener(&b, VESK_EVENT_OPERATE_END, &payload);
    EXPECT_EQ(journal, (std::vector<int> { 2 }));
    EXPECT_EQ(b.lastEvent, VESK_EVENT_OPERATE_END);
}

// A capture that must stop reports from the save loop; the listeners must be
// called on the GUI thread with a copy of the record, which the sender frees
// as soon as notifyListeners returns.
TEST_F(ListenBusTest, WorkerEventsAreDeliveredOnTheGuiThreadWithCopiedData)
{
    RecordingListener central(&journal, 1);
    QThread* calledOn = nullptr;
    _STOP_RECORD_INFO_ received;
    long receivedId = 0;
    central.onNotify = [&](int event, void* data) {
        calledOn = QThread::currentThread();
        if (event == VESK_EVENT_STOP_RECORD)
            received = *static_cast<_STOP_RECORD_INFO_*>(data);
        if (event == VESK_EVENT_FULLSCREEN_TEMPERATURE)
            receivedId = *static_cast<long*>(data);
    };
    bus()->addListener(&central, 1);

    std::unique_ptr<QThread> worker(QThread::create([&] {
        auto* info = new _STOP_RECORD_INFO_ { 42, true, false, 0x70000019 };
        bus()->notifyListeners(VESK_EVENT_STOP_RECORD, info);
        delete info;
        long id = 43;
        bus()->notifyListeners(VESK_EVENT_FULLSCREEN_TEMPERATURE, &id);
        id = -99; // the sender's variable is gone or changed by delivery time
    }));
    worker->start();
    ASSERT_TRUE(worker->wait(5000));
    EXPECT_TRUE(journal.empty()) << "called on the worker thread";

    QTRY_COMPARE_WITH_TIMEOUT(journal.size(), size_t(2), 5000);
    EXPECT_EQ(calledOn, QCoreApplication::instance()->thread());
    EXPECT_EQ(received.lCameraID, 42);
    EXPECT_TRUE(received.bShowImg);
    EXPECT_FALSE(received.bFromReading);
    EXPECT_EQ(received.nErrorCode, 0x70000019);
    EXPECT_EQ(receivedId, 43);
}

TEST_F(ListenBusTest, ListenerRemovedOnTheGuiThreadIsNeverCalledByLaterWorkerEvents)
{
    std::atomic<int> calls { 0 };
    std::atomic<bool> stop { false };
    auto* view = new RecordingListener(&journal, 1);
    view->onNotify = [&](int, void*) { ++calls; };
    bus()->addListener(view, 1);

    // The render thread keeps sending event 20 while the GUI thread removes
    // and destroys the view; a call after the removal would touch freed memory
    // (AddressSanitizer builds report it).
    std::unique_ptr<QThread> render(QThread::create([&] {
        long id = 5;
        while (!stop) {
            bus()->notifyListeners(VESK_EVENT_FULLSCREEN_TEMPERATURE, &id);
            QThread::usleep(50); // a frame rate, not a flood of the GUI queue
        }
    }));
    render->start();
    QTRY_VERIFY_WITH_TIMEOUT(calls > 0, 5000);
    bus()->removeListener(view);
    delete view;
    const int callsAtRemoval = calls;
    QCoreApplication::processEvents();
    QTest::qWait(20);
    stop = true;
    ASSERT_TRUE(render->wait(5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, callsAtRemoval);
}

TEST_F(ListenBusTest, WorkerEventQueuedAcrossAReleaseOfTheBusIsDropped)
{
    RecordingListener old(&journal, 1);
    bus()->addListener(&old, 1);
    std::unique_ptr<QThread> worker(QThread::create([&] {
        long id = 1;
        bus()->notifyListeners(VESK_EVENT_FULLSCREEN_TEMPERATURE, &id);
    }));
    worker->start();
    ASSERT_TRUE(worker->wait(5000));
    VeskListenTools::release(); // the main window's destructor at exit
    QCoreApplication::processEvents();
    EXPECT_TRUE(journal.empty());
}

TEST_F(ListenBusTest, WorkerEventsWithObjectDataAreNotDelivered)
{
    RecordingListener central(&journal, 1);
    bus()->addListener(&central, 1);
    std::unique_ptr<QThread> worker(QThread::create([&] {
        int dummy = 0;
        bus()->notifyListeners(VESK_EVENT_LOCAL_TASK_READ, &dummy);
    }));
    worker->start();
    ASSERT_TRUE(worker->wait(5000));
    QTest::qWait(20);
    EXPECT_TRUE(journal.empty());
}

} // namespace
