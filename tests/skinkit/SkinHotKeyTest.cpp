// Hot keys: exact modifier match, lowest id first, the shared 200 ms
// throttle, modal suppression and the modal registry's own hygiene.
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "skinkit/Custom.h"
#include "skinkit/CustomCheckBox.h"
#include "skinkit/CustomPrivate.h"
#include "skinkit/HotKeyEvent.h"

namespace {

// Time as the dispatcher sees it through fakeClock(). Tests assign it, so they can hit the edge of
// the throttle to the millisecond without sleeping.
qint64 g_now = 0;
qint64 fakeClock()
{
    return g_now;
}

class Receiver : public QWidget {
public:
    QList<int> ids;
    QList<Qt::KeyboardModifiers> modifiers;

protected:
    // Both lists grow together, so the same index in each belongs to the same delivery, and their
    // order is the order of arrival.
    void customEvent(QEvent* event) override
    {
        if (event->type() == HotKeyEvent::EventType) {
            auto* hot = static_cast<HotKeyEvent*>(event);
            ids.append(hot->id());
            modifiers.append(hot->modifiers());
        }
    }
};

class HotKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registrations and the throttle sit behind static functions and outlive a test, so both
        // are reset before a test registers its own keys.
        Custom::clearHotKey();
        CustomPrivate::setHotKeyClock(&fakeClock);
        CustomPrivate::resetHotKeyThrottle();
        g_now = 100000;
        receiver = new Receiver;
        Custom::setMainDialog(receiver);
    }
    void TearDown() override
    {
        // The receiver is detached before it is deleted, then the fake clock and the registrations
        // go, so the next test inherits none of them.
        Custom::setMainDialog(nullptr);
        delete receiver;
        CustomPrivate::setHotKeyClock(nullptr);
        Custom::clearHotKey();
    }

    // Offers one key press to the dispatcher at the given time; returns
    // whether the dispatcher took it.
    bool press(int key, Qt::KeyboardModifiers modifiers, qint64 at)
    {
        g_now = at;
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        // Qt creates events in the accepted state. Without this call a press the dispatcher left
        // alone would still look taken.
        event.ignore();
        Custom::activeHotKey(&event);
        // Delivers a queued hot key event now, for this receiver and type only, so the receiver's
        // lists are current when press() returns.
        QCoreApplication::sendPostedEvents(receiver, HotKeyEvent::EventType);
        return event.isAccepted();
    }

    Receiver* receiver = nullptr;
};

TEST_F(HotKeys, ModifiersMustMatchExactly)
{
    Custom::registerHotKey(1, Qt::ControlModifier, Qt::Key_S);
    // The presses are 500 ms apart, so the throttle cannot be what refuses them; only the key or
    // the modifiers can.
    EXPECT_FALSE(press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, 100000));
    EXPECT_FALSE(press(Qt::Key_S, Qt::NoModifier, 100500));
    EXPECT_FALSE(press(Qt::Key_D, Qt::ControlModifier, 101000));
    EXPECT_TRUE(receiver->ids.isEmpty());
    EXPECT_TRUE(press(Qt::Key_S, Qt::ControlModifier, 101500));
    ASSERT_EQ(receiver->ids, QList<int>({ 1 }));
    EXPECT_EQ(receiver->modifiers.first(), Qt::ControlModifier);
}

TEST_F(HotKeys, LowestIdWinsForASharedCombination)
{
    Custom::registerHotKey(7, Qt::NoModifier, Qt::Key_F5);
    Custom::registerHotKey(3, Qt::NoModifier, Qt::Key_F2);
    // F5 now belongs to both 7 and 3. Id 7 was registered first, yet 3 fires, so the id decides
    // and not the order of registration.
    Custom::registerHotKey(3, Qt::NoModifier, Qt::Key_F5);
    EXPECT_TRUE(press(Qt::Key_F5, Qt::NoModifier, 100000));
    EXPECT_EQ(receiver->ids, QList<int>({ 3 }));
    Custom::unRegisterHotKey(3);
    // An id that was never registered is ignored; F5 then falls to id 7.
    Custom::unRegisterHotKey(42);
    EXPECT_TRUE(press(Qt::Key_F5, Qt::NoModifier, 101000));
    EXPECT_EQ(receiver->ids, QList<int>({ 3, 7 }));
}

TEST_F(HotKeys, ThrottleOf200msIsSharedByAllHotKeys)
{
    Custom::registerHotKey(1, Qt::NoModifier, Qt::Key_F1);
    Custom::registerHotKey(2, Qt::NoModifier, Qt::Key_F2);
    struct Step {
        int key;
        qint64 at;
        bool fires;
    };
    // The limit is inclusive: 199 ms after a hot key that fired is dropped, 200 ms fires. If the
    // press at 100150 restarted the time, the one at 100200 would be only 50 ms late and would
    // fail.
    const Step steps[] = {
        { Qt::Key_F1, 100000, true }, // the first one fires whatever the time
        { Qt::Key_F2, 100150, false }, // 150 ms after the last that fired
        { Qt::Key_F2, 100199, false }, // dropped presses do not restart the time
        { Qt::Key_F2, 100200, true },
        { Qt::Key_F1, 100450, true }, // 250 ms later
        { Qt::Key_F1, 100649, false },
    };
    QList<int> expected;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        EXPECT_EQ(press(s.key, Qt::NoModifier, s.at), s.fires);
        if (s.fires)
            expected.append(s.key == Qt::Key_F1 ? 1 : 2);
        // Comparing the whole list after each step also catches an event delivered for a press
        // that was reported as dropped.
        EXPECT_EQ(receiver->ids, expected);
    }
}

TEST_F(HotKeys, ModalWidgetSuppressesHotKeysAndLeavesTheEventAlone)
{
    Custom::registerHotKey(1, Qt::NoModifier, Qt::Key_F1);
    QDialog dialog;
    CustomPrivate::addModalWidget(&dialog);
    // Adding the same widget twice counts once, so the single removal below is enough to lift the
    // block.
    CustomPrivate::addModalWidget(&dialog);
    EXPECT_EQ(CustomPrivate::modalWidgetCount(), 1);
    EXPECT_FALSE(Custom::enableActiveShortcut());
    EXPECT_FALSE(press(Qt::Key_F1, Qt::NoModifier, 100000));
    EXPECT_TRUE(receiver->ids.isEmpty());
    CustomPrivate::removeModalWidget(&dialog);
    EXPECT_TRUE(Custom::enableActiveShortcut());
    EXPECT_TRUE(press(Qt::Key_F1, Qt::NoModifier, 101000));
    EXPECT_EQ(receiver->ids.size(), 1);
}

TEST_F(HotKeys, TheShortcutWidgetItselfIsNeverModal)
{
    Custom::registerHotKey(1, Qt::NoModifier, Qt::Key_F1);
    // The receiver is the main dialog here. Were it counted as modal, it would block its own hot
    // keys.
    CustomPrivate::addModalWidget(receiver);
    EXPECT_EQ(CustomPrivate::modalWidgetCount(), 0);
    EXPECT_TRUE(press(Qt::Key_F1, Qt::NoModifier, 100000));
}

TEST_F(HotKeys, DestroyedModalWidgetNoLongerBlocksHotKeys)
{
    Custom::registerHotKey(1, Qt::NoModifier, Qt::Key_F1);
    auto* dialog = new QDialog;
    CustomPrivate::addModalWidget(dialog);
    EXPECT_EQ(CustomPrivate::modalWidgetCount(), 1);
    // Deleted without removeModalWidget(): the registry has to notice the destruction itself, or
    // hot keys would stay blocked.
    delete dialog;
    EXPECT_EQ(CustomPrivate::modalWidgetCount(), 0);
    EXPECT_TRUE(press(Qt::Key_F1, Qt::NoModifier, 100000));

    // Removing and adding again must not leave a stale watcher behind.
    auto* again = new QDialog;
    CustomPrivate::addModalWidget(again);
    CustomPrivate::removeModalWidget(again);
    CustomPrivate::addModalWidget(again);
    delete again;
    EXPECT_EQ(CustomPrivate::modalWidgetCount(), 0);
}

TEST_F(HotKeys, DeletedShortcutWidgetReceivesNothing)
{
    Custom::registerHotKey(1, Qt::NoModifier, Qt::Key_F1);
    auto* main = new Receiver;
    Custom::setMainDialog(main);
    delete main;
    EXPECT_EQ(Custom::mainDialog(), nullptr);
    g_now = 100000;
    QKeyEvent event(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    event.ignore();
    Custom::activeHotKey(&event);
    // The combination is registered, so the press is taken even though nobody is left to receive
    // it.
    EXPECT_TRUE(event.isAccepted());
    // Called without a receiver, this drains the whole queue, so an event still addressed to the
    // deleted widget would surface here.
    QCoreApplication::sendPostedEvents();
}

TEST_F(HotKeys, SkinnedControlsOfferKeyPressesFirst)
{
    Custom::registerHotKey(9, Qt::AltModifier, Qt::Key_X);
    CustomCheckBox box("c");
    QKeyEvent event(QEvent::KeyPress, Qt::Key_X, Qt::AltModifier);
    g_now = 100000;
    // The event goes to the check box and not to activeHotKey(), so id 9 can only arrive if the
    // control passes the key on.
    QCoreApplication::sendEvent(&box, &event);
    QCoreApplication::sendPostedEvents(receiver, HotKeyEvent::EventType);
    EXPECT_EQ(receiver->ids, QList<int>({ 9 }));
}

} // namespace
