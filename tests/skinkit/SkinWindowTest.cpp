// The window framework: framed window, title bar, tool bar, docks, menus and
// tool tips.
#include <QApplication>
#include <QBoxLayout>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QStyleOptionMenuItem>
#include <QTest>
#include <QTimer>
#include <functional>

#include <gtest/gtest.h>

#include "skinkit/CInterWidgetMenu.h"
#include "skinkit/Custom.h"
#include "skinkit/CustomComboBox.h"
#include "skinkit/CustomDockTitleBar.h"
#include "skinkit/CustomDockWidget.h"
#include "skinkit/CustomLabel.h"
#include "skinkit/CustomLineWidget.h"
#include "skinkit/CustomMainWindow.h"
#include "skinkit/CustomMenu.h"
#include "skinkit/CustomPrivate.h"
#include "skinkit/CustomPushButton.h"
#include "skinkit/CustomTitleBar.h"
#include "skinkit/CustomToolBar.h"
#include "skinkit/CustomToolTip.h"

namespace {

// Runs the dialog modally and does `during` once its loop runs.
int execWith(CustomMainWindow* window, std::function<void()> during)
{
    QTimer::singleShot(0, window, [during]() { during(); });
    return window->exec();
}

CustomPushButton* button(CustomMainWindow& window, int id)
{
    CustomPushButton* b = window.cButton(id);
    EXPECT_NE(b, nullptr) << "no button with id " << id;
    return b;
}

// The kinds of the items of a button row, as a short text: 's' for the
// 10 px spacing, '~' for a stretch, 'b' for a button.
QString rowShape(QLayout* layout)
{
    QString shape;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget()) {
            shape += QLatin1Char('b');
        } else if (QSpacerItem* spacer = item->spacerItem()) {
            if (spacer->expandingDirections() & Qt::Horizontal)
                shape += QLatin1Char('~');
            else
                shape += spacer->sizeHint().width() == 10 ? QLatin1Char('s') : QLatin1Char('?');
        }
    }
    return shape;
}

} // namespace

// ---- framed window ------------------------------------------------------------

TEST(FramedWindow, FramelessFlagsAndDefaultSizes)
{
    CustomMainWindow top;
    EXPECT_EQ(int(top.windowFlags()), 0x801);
    QWidget owner;
    CustomMainWindow child(&owner);
    EXPECT_EQ(int(child.windowFlags()), 0x803);
    // The test skin has no "TitleHeight": the title bar falls back to 32 px.
    EXPECT_EQ(top.cTitleBar()->height(), 32);
    EXPECT_EQ(top.cTitleBar()->maximumHeight(), 32);
    EXPECT_EQ(top.cClassName(), "CustomMainWindow");
    EXPECT_EQ(int(top.cTitleBar()->cTitleControls()), 7);
}

TEST(FramedWindow, ButtonBarIdsClicksAndExecResults)
{
    CustomMainWindow window;
    window.cSetEnableButtonBar(true);
    QSignalSpy clicks(&window, &CustomMainWindow::cSigButtonClick);
    const int accepted = execWith(&window, [&]() { QTest::mouseClick(button(window, 0), Qt::LeftButton); });
    EXPECT_EQ(accepted, 1);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 0);
    EXPECT_EQ(button(window, 0)->text(), "OK");
    EXPECT_EQ(button(window, 1)->text(), "Cancel");
    EXPECT_EQ(window.cButtonCount(), 2);
    // OK before Cancel, right-aligned: 10 px, stretch, OK, 10 px, Cancel, 10 px.
    EXPECT_EQ(rowShape(button(window, 0)->parentWidget()->layout()), "s~bsbs");

    const int rejected = execWith(&window, [&]() { QTest::mouseClick(button(window, 1), Qt::LeftButton); });
    EXPECT_EQ(rejected, 0);
    ASSERT_EQ(clicks.count(), 2);
    EXPECT_EQ(clicks.at(1).at(0).toInt(), 1);
}

TEST(FramedWindow, ExecMakesATopLevelWindowUnlessTheTitleIsHidden)
{
    QWidget owner;
    CustomMainWindow shown(&owner);
    int flags = 0;
    execWith(&shown, [&]() {
        flags = int(shown.windowFlags());
        shown.accept();
    });
    EXPECT_EQ(flags, 0x801);

    CustomMainWindow untitled(&owner);
    untitled.cSetTitleVisible(false);
    execWith(&untitled, [&]() {
        flags = int(untitled.windowFlags());
        untitled.accept();
    });
    EXPECT_EQ(flags, 0x803);
}

TEST(FramedWindow, ReusedDialogDoesNotReportThePreviousAnswer)
{
    CustomMainWindow window;
    window.cSetButtons(CustomMainWindow::OKBtn);
    EXPECT_EQ(execWith(&window, [&]() { window.accept(); }), 1);
    // Closed without accept or reject this time: no answer, not the old 1.
    EXPECT_EQ(execWith(&window, [&]() { window.hide(); }), -1);
    EXPECT_EQ(execWith(&window, [&]() { window.reject(); }), 0);
    EXPECT_EQ(execWith(&window, [&]() { window.done(5); }), -1);
}

TEST(FramedWindow, DestroyedDuringTheLoopGivesMinusOne)
{
    auto* window = new CustomMainWindow;
    QPointer<CustomMainWindow> guard(window);
    window->cSetButtons(CustomMainWindow::OKBtn);
    QTimer::singleShot(0, window, [window]() { window->deleteLater(); });
    EXPECT_EQ(window->exec(), -1);
    EXPECT_TRUE(guard.isNull());
}

TEST(FramedWindow, TitleBarCloseRejects)
{
    CustomMainWindow window;
    window.cSetButtons(CustomMainWindow::OKBtn | CustomMainWindow::CancelBtn);
    auto* close = window.cTitleBar()->findChild<CustomPushButton*>("CloseBtn");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(execWith(&window, [&]() { QTest::mouseClick(close, Qt::LeftButton); }), 0);
}

TEST(FramedWindow, EscapeAndReturnNeitherCloseNorClick)
{
    CustomMainWindow window;
    window.cSetButtons(CustomMainWindow::OKBtn | CustomMainWindow::CancelBtn);
    QSignalSpy clicks(&window, &CustomMainWindow::cSigButtonClick);
    bool stillOpen = false;
    const int result = execWith(&window, [&]() {
        CustomPushButton* ok = window.cButton(0);
        ok->setFocus();
        for (QWidget* target : { static_cast<QWidget*>(&window), static_cast<QWidget*>(ok) }) {
            QTest::keyClick(target, Qt::Key_Escape);
            QTest::keyClick(target, Qt::Key_Return);
            QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier);
        }
        QApplication::processEvents();
        stillOpen = window.isVisible();
        EXPECT_FALSE(ok->isDefault());
        EXPECT_FALSE(ok->autoDefault());
        window.accept();
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(result, 1);
}

TEST(FramedWindow, RegisteredAsModalWhileRunningSoHotKeysPause)
{
    CustomMainWindow window;
    bool enabledDuring = true;
    int modalDuring = 0;
    execWith(&window, [&]() {
        enabledDuring = Custom::enableActiveShortcut();
        modalDuring = CustomPrivate::modalWidgetCount();
        window.accept();
    });
    EXPECT_FALSE(enabledDuring);
    EXPECT_EQ(modalDuring, 1);
    EXPECT_TRUE(Custom::enableActiveShortcut());
}

TEST(FramedWindow, CustomButtonsComeFirstAndOnlySignal)
{
    CustomMainWindow window;
    window.cAddCustomButtons({ "One", "Two", "Three" });
    window.cAddCustomButtons({ "Apply", "Reset" });
    window.cSetButtons(CustomMainWindow::CustomBtn | CustomMainWindow::OKBtn);
    QSignalSpy clicks(&window, &CustomMainWindow::cSigButtonClick);
    bool openAfterNamed = false;
    const int result = execWith(&window, [&]() {
        EXPECT_EQ(window.cButtonCount(), 3);
        EXPECT_EQ(button(window, 0)->text(), "Apply");
        EXPECT_EQ(button(window, 1)->text(), "Reset");
        EXPECT_EQ(button(window, 2)->text(), "OK");
        EXPECT_EQ(window.cButton(3), nullptr);
        QTest::mouseClick(button(window, 1), Qt::LeftButton);
        openAfterNamed = window.isVisible();
        QTest::mouseClick(button(window, 2), Qt::LeftButton);
    });
    EXPECT_TRUE(openAfterNamed);
    EXPECT_EQ(result, 1);
    ASSERT_EQ(clicks.count(), 2);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 1);
    EXPECT_EQ(clicks.at(1).at(0).toInt(), 2);
    // Exactly the second list's buttons exist.
    EXPECT_EQ(window.findChildren<CustomPushButton*>().size() - 2 - 4, 2);
}

TEST(FramedWindow, ButtonRowAlignments)
{
    const struct {
        Qt::AlignmentFlag align;
        const char* shape;
    } cases[] = {
        { Qt::AlignCenter, "s~bsbs~" },
        { Qt::AlignLeft, "sbsbs~" },
        { Qt::AlignRight, "s~bsbs" },
        { Qt::AlignHCenter, "s~bsbs" },
    };
    for (const auto& c : cases) {
        CustomMainWindow window;
        window.cSetButtons(CustomMainWindow::OKBtn | CustomMainWindow::CancelBtn);
        window.cSetButtonsAlign(c.align);
        window.show();
        EXPECT_EQ(rowShape(window.cButton(0)->parentWidget()->layout()), c.shape) << int(c.align);
    }
}

TEST(FramedWindow, BarButtonsHaveTheFloorSize)
{
    CustomMainWindow window;
    window.cAddCustomButtons({ "A", "A rather long button caption" });
    CustomPushButton* a = window.cButton(0);
    EXPECT_LT(a->sizeHint().width(), 74);
    EXPECT_EQ(a->size(), QSize(74, qMax(24, a->sizeHint().height())));
    EXPECT_GT(window.cButton(1)->width(), 74);
}

TEST(FramedWindow, RenamingAndLanguageChangeKeepIds)
{
    CustomMainWindow window;
    window.cResetCustomButtonNames({ "Yes", "No" });
    window.cSetButtons(CustomMainWindow::OKBtn | CustomMainWindow::CancelBtn);
    window.show();
    window.cResetCustomButtonNames({ "Yes", "No" });
    EXPECT_EQ(window.cButton(0)->text(), "Yes");
    EXPECT_EQ(window.cButton(1)->text(), "No");
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(&window, &change);
    EXPECT_EQ(window.cButton(0)->text(), "OK");
    EXPECT_EQ(window.cButton(1)->text(), "Cancel");
    EXPECT_EQ(window.cButton(1)->cUserData().toInt(), 1);

    // Cancel alone takes the first name.
    CustomMainWindow cancelOnly;
    cancelOnly.cSetButtons(CustomMainWindow::CancelBtn);
    cancelOnly.cResetCustomButtonNames({ "Close" });
    cancelOnly.show();
    EXPECT_EQ(cancelOnly.cButton(0)->text(), "Close");
}

TEST(FramedWindow, CentralWidgetReplacesThePreviousOne)
{
    CustomMainWindow window;
    auto* first = new QLabel("first");
    auto* second = new QLabel("second");
    window.cSetCentralWidget(first);
    window.cSetCentralWidget(second);
    window.cSetEnableButtonBar(true);
    window.show();
    EXPECT_TRUE(second->isVisible());
    QLayout* area = second->parentWidget()->layout();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->indexOf(second), 0);
    EXPECT_EQ(area->indexOf(first), -1);
    // The previous widget is neither deleted nor re-laid out.
    EXPECT_EQ(first->parentWidget(), second->parentWidget());
}

TEST(FramedWindow, ScrollAreaHoldsTheContentWhenEnabled)
{
    CustomMainWindow window;
    window.cSetEnableScrollBar(true, QSize(200, 100));
    auto* content = new QLabel("long content");
    window.cSetCentralWidget(content);
    window.show();
    auto* scroll = qobject_cast<QScrollArea*>(content->parentWidget()->parentWidget());
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->widget(), content);
    EXPECT_TRUE(scroll->isVisible());
    EXPECT_EQ(scroll->size(), QSize(200, 100));
    EXPECT_EQ(scroll->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST(FramedWindow, DisabledBarShowsNoButtons)
{
    CustomMainWindow window;
    window.cSetButtons(CustomMainWindow::OKBtn | CustomMainWindow::CancelBtn);
    window.cSetEnableButtonBar(false);
    window.show();
    CustomPushButton* ok = nullptr;
    for (CustomPushButton* b : window.findChildren<CustomPushButton*>())
        ok = b->text() == "OK" ? b : ok;
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(ok->isVisible());
    // Ids are given when the bar is filled, so there is no button 0 yet.
    EXPECT_EQ(window.cButton(0), nullptr);
    window.hide();
    window.cSetEnableButtonBar(true);
    window.show();
    EXPECT_EQ(window.cButton(0), ok);
    EXPECT_TRUE(ok->isVisible());
    EXPECT_TRUE(window.cButton(1)->isVisible());
}

TEST(FramedWindow, AClickWithoutADragKeepsTheTitleBarsMoveSetting)
{
    CustomMainWindow window;
    window.cSetStrechEdges(CustomMainWindow::StrechRightBottom);
    window.resize(300, 200);
    window.show();
    window.cTitleBar()->cSetEnableMove(false);
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(150, 100));
    EXPECT_FALSE(window.cTitleBar()->cEnableMove());
    // A border drag switches moving off while it runs and gives the setting back.
    window.cTitleBar()->cSetEnableMove(true);
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(295, 195));
    EXPECT_FALSE(window.cTitleBar()->cEnableMove());
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(295, 195));
    EXPECT_TRUE(window.cTitleBar()->cEnableMove());
}

TEST(FramedWindow, PopupReturnsWhenAClickFallsOutside)
{
    CustomMainWindow popup;
    popup.resize(120, 80);
    bool wasPopup = false;
    QTimer::singleShot(0, &popup, [&]() {
        wasPopup = (popup.windowFlags() & Qt::Popup) == Qt::Popup;
        // A click inside keeps it open; one outside hides it.
        QTest::mousePress(&popup, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(&popup, Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_TRUE(popup.isVisible());
        QTest::mousePress(&popup, Qt::LeftButton, {}, QPoint(300, 300));
    });
    popup.cPopup();
    EXPECT_TRUE(wasPopup);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(popup.windowFlags() & Qt::WindowType_Mask, Qt::Dialog);
}

TEST(FramedWindow, KeyPressesReachInstalledWidgets)
{
    struct Recorder : CustomWidget {
        QList<int> keys;
        void keyPressEvent(QKeyEvent* e) override { keys.append(e->key()); }
    };
    CustomMainWindow window;
    Recorder recorder;
    window.cInstallKeyPressEvent(&recorder);
    window.show();
    QTest::keyClick(&window, Qt::Key_A);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(recorder.keys, (QList<int> { Qt::Key_A, Qt::Key_Escape }));
    EXPECT_TRUE(window.isVisible());
}

// ---- title bar ------------------------------------------------------------------

TEST(TitleBar, MaximiseRoundTripUsesThePrimaryScreen)
{
    CustomMainWindow window;
    window.setGeometry(50, 60, 300, 200);
    window.show();
    QApplication::processEvents();
    CustomTitleBar* bar = window.cTitleBar();
    auto* max = bar->findChild<CustomPushButton*>("MaxBtn");
    ASSERT_NE(max, nullptr);
    EXPECT_EQ(max->cStyleSelector(), "MaxNormal");
    const QRect normal = window.geometry();

    bar->cShowNormal(); // not maximised: nothing
    EXPECT_EQ(window.geometry(), normal);
    bar->cOnMaximum();
    QApplication::processEvents();
    EXPECT_TRUE(bar->cIsMaximized());
    EXPECT_EQ(window.geometry(), QGuiApplication::primaryScreen()->availableGeometry());
    EXPECT_EQ(max->cStyleSelector(), "MaxRecovery");
    bar->cShowMaximized(); // already maximised: nothing
    EXPECT_TRUE(bar->cIsMaximized());

    // While maximised, dragging the bar does not move the window.
    const QRect maximised = window.geometry();
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(100, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(150, 40), QPointF(bar->mapToGlobal(QPoint(150, 40))),
        Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(150, 40));
    EXPECT_EQ(window.geometry(), maximised);

    bar->cOnMaximum();
    QApplication::processEvents();
    EXPECT_FALSE(bar->cIsMaximized());
    EXPECT_EQ(window.geometry(), normal);
    EXPECT_EQ(max->cStyleSelector(), "MaxNormal");
}

TEST(TitleBar, DoubleClickRules)
{
    CustomMainWindow window;
    window.setGeometry(40, 40, 400, 200);
    window.show();
    QApplication::processEvents();
    CustomTitleBar* bar = window.cTitleBar();
    auto* close = bar->findChild<CustomPushButton*>("CloseBtn");
    ASSERT_NE(close, nullptr);

    QTest::mouseDClick(bar, Qt::LeftButton, {}, close->geometry().center());
    EXPECT_FALSE(bar->cIsMaximized());
    EXPECT_TRUE(window.isVisible());

    bar->cSetTitleControls(CustomTitleBar::CloseBtn | CustomTitleBar::MinBtn);
    QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(60, 10));
    EXPECT_FALSE(bar->cIsMaximized());

    bar->cSetTitleControls(CustomTitleBar::CloseBtn | CustomTitleBar::MaxBtn);
    QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(60, 10));
    EXPECT_TRUE(bar->cIsMaximized());
}

TEST(TitleBar, DragMovesTheWindow)
{
    CustomMainWindow window;
    window.setGeometry(100, 100, 300, 200);
    window.show();
    QApplication::processEvents();
    CustomTitleBar* bar = window.cTitleBar();
    const QPoint start = window.pos();
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(50, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(50, 10), QPointF(bar->mapToGlobal(QPoint(80, 30))),
        Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(80, 30));
    EXPECT_EQ(window.pos(), start + QPoint(30, 20));

    bar->cSetEnableMove(false);
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(50, 10));
    QMouseEvent move2(QEvent::MouseMove, QPointF(50, 10), QPointF(bar->mapToGlobal(QPoint(90, 30))),
        Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(bar, &move2);
    EXPECT_EQ(window.pos(), start + QPoint(30, 20));
}

TEST(TitleBar, StayOnTopChangesFlagsOnce)
{
    CustomMainWindow window;
    window.show();
    CustomTitleBar* bar = window.cTitleBar();
    auto* min = bar->findChild<CustomPushButton*>("MinBtn");
    auto* pin = bar->findChild<CustomPushButton*>("StayOnTopBtn");
    ASSERT_NE(min, nullptr);
    bar->cSetStayOnTop(true);
    EXPECT_EQ(int(window.windowFlags()), 0x2000C03);
    EXPECT_FALSE(min->isEnabled());
    EXPECT_EQ(pin->cStyleSelector(), "StayOnTop");
    EXPECT_TRUE(window.isVisible());
    window.setWindowFlags(window.windowFlags() | Qt::WindowStaysOnBottomHint);
    bar->cSetStayOnTop(true); // no change: the flags stay as they are
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnBottomHint);
    bar->cSetStayOnTop(false);
    EXPECT_EQ(int(window.windowFlags()), 0x2000803);
    EXPECT_TRUE(min->isEnabled());
    EXPECT_EQ(pin->cStyleSelector(), "NotStayOnTop");
}

TEST(TitleBar, TitleTextAndControls)
{
    CustomMainWindow window;
    CustomTitleBar* bar = window.cTitleBar();
    bar->cSetTitleText("Options");
    EXPECT_EQ(window.windowTitle(), "Options");
    auto labels = bar->findChildren<CustomLabel*>();
    bool tip = false;
    for (CustomLabel* l : labels)
        tip |= l->toolTip() == "Options";
    EXPECT_TRUE(tip);
    window.show();
    EXPECT_FALSE(bar->findChild<CustomPushButton*>("StayOnTopBtn")->isVisible());
    EXPECT_TRUE(bar->findChild<CustomPushButton*>("MinBtn")->isVisible());

    // Custom form: the window title stays.
    CustomTitleBar custom;
    QWidget top;
    custom.cSetTopWidget(&top);
    custom.cSetTitleIsCustom(true);
    custom.cSetTitleText("Custom");
    EXPECT_TRUE(top.windowTitle().isEmpty());
}

TEST(TitleBar, RebuildKeepsMenusAndToolsInOrder)
{
    CustomTitleBar bar;
    auto* menu = new CustomMenu(&bar);
    CustomPushButton* file = bar.cAddMenu("File", menu);
    CustomPushButton* view = bar.cAddMenu("View", menu);
    CustomPushButton* tool = bar.cAddToolButton(true, 4);
    EXPECT_EQ(file->height(), 31);
    EXPECT_EQ(file->menu(), menu);
    EXPECT_EQ(file->cStyleSelector(), "Menu");
    EXPECT_EQ(tool->cStyleSelector(), "MiddleBase");
    bar.resize(600, 60);
    bar.show();
    QApplication::processEvents();
    EXPECT_LT(file->x(), view->x());
    const int lines = bar.findChildren<CustomLineWidget*>().size();
    EXPECT_EQ(lines, 1); // the line above the tool row
    bar.cSetAttributeValue("ButtonSpacing", "5");
    bar.hide();
    bar.show();
    QApplication::processEvents();
    EXPECT_LT(file->x(), view->x());
    EXPECT_TRUE(tool->isVisible());
    EXPECT_EQ(bar.findChildren<CustomLineWidget*>().size(), lines);

    CustomTitleBar plain;
    plain.show();
    EXPECT_TRUE(plain.findChildren<CustomLineWidget*>().isEmpty());
}

// A new skin marks the shown bar's layout for a rebuild, which its size hint
// does inside a layout pass; the layout it installs queues a show for each of
// its widgets. Two rebuilds before those shows come keep one separator line
// alive and shown, and the queued shows find every widget still there.
TEST(TitleBar, RebuildsBeforeTheQueuedShowsKeepTheLine)
{
    CustomTitleBar bar;
    auto* menu = new CustomMenu(&bar);
    bar.cAddMenu("File", menu);
    bar.cAddToolButton(true, 4);
    bar.resize(600, 60);
    bar.show();
    QApplication::processEvents();
    QPointer<CustomLineWidget> line = bar.findChild<CustomLineWidget*>();
    ASSERT_NE(line, nullptr);

    for (const char* spacing : { "5", "6", "7" }) {
        bar.cSetAttributeValue("ButtonSpacing", spacing);
        bar.sizeHint();
    }
    QApplication::processEvents();
    ASSERT_FALSE(line.isNull());
    EXPECT_EQ(bar.findChildren<CustomLineWidget*>().size(), 1);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->parentWidget(), &bar);
}

// ---- tool bar -------------------------------------------------------------------

TEST(ToolBar, RowAndClear)
{
    CustomToolBar bar;
    CustomPushButton* a = bar.cAddButton(nullptr);
    EXPECT_EQ(a->parentWidget(), &bar);
    EXPECT_EQ(a->cStyleSelector(), "Default");
    a->setFixedSize(30, 20);
    bar.cAddSpacing(8);
    auto* b = bar.cAddButton(new CustomPushButton("b", &bar));
    b->setFixedSize(30, 20);
    bar.cAddEnd();
    CustomLineWidget* line = bar.cAddSeperator();
    EXPECT_EQ(line->size(), QSize(1, 18));
    EXPECT_EQ(line->cAttributeValue("IsDottedLine"), "1");
    EXPECT_EQ(line->cAttributeValue("LineType"), "0");
    EXPECT_EQ(line->cAttributeValue("BackgroundColor"), "DB_COLOR_Custom_ToolBar_Background");
    CustomComboBox* combo = bar.cAddCommBox();
    EXPECT_EQ(combo->cStyleSelector(), "DarkBlack");
    EXPECT_EQ(bar.cClassName(), "CustomWidget");
    bar.resize(300, 24);
    bar.show();
    QApplication::processEvents();
    EXPECT_EQ(a->x(), 0);
    EXPECT_EQ(b->x(), 38);

    bar.cClear();
    EXPECT_EQ(bar.layout()->count(), 0);
    EXPECT_EQ(a->parentWidget(), &bar);
    bar.cAddButton(b);
    bar.cAddButton(a);
    bar.cAddEnd();
    QApplication::processEvents();
    EXPECT_EQ(b->x(), 0);
    EXPECT_EQ(a->x(), 30);
    EXPECT_TRUE(combo->isVisible());
}

// ---- docks ----------------------------------------------------------------------

TEST(Dock, TitleBarExpandCollapse)
{
    QMainWindow main;
    auto* dock = new QDockWidget("dock", &main);
    auto* bar = new CustomDockTitleBar(dock);
    dock->setTitleBarWidget(bar);
    main.addDockWidget(Qt::LeftDockWidgetArea, dock);
    main.show();
    QApplication::processEvents();
    auto buttons = bar->findChildren<CustomPushButton*>();
    ASSERT_EQ(buttons.size(), 2);
    CustomPushButton* close
        = buttons.at(0)->cStyleSelector() == "DockTitleBarClose" ? buttons.at(0) : buttons.at(1);
    CustomPushButton* expand = close == buttons.at(0) ? buttons.at(1) : buttons.at(0);
    EXPECT_TRUE(close->isVisible());
    EXPECT_TRUE(expand->isVisible());
    EXPECT_EQ(expand->size(), QSize(16, 16));
    EXPECT_EQ(expand->toolTip(), "Collapse");
    EXPECT_EQ(bar->sizeHint(), QSize(200, 17));
    CustomLabel* title = bar->findChild<CustomLabel*>();
    bar->SetTitle("Device");
    EXPECT_EQ(title->text(), "Device");

    QSignalSpy spy(bar, &CustomDockTitleBar::SigExpandBtn);
    QTest::mouseClick(expand, Qt::LeftButton);
    EXPECT_EQ(expand->cStyleSelector(), "DockTitleExpand");
    EXPECT_EQ(expand->toolTip(), "Expand");
    EXPECT_FALSE(title->isVisible());
    QTest::mouseClick(expand, Qt::LeftButton);
    EXPECT_EQ(expand->cStyleSelector(), "DockTitleCollapse");
    EXPECT_TRUE(title->isVisible());
    ASSERT_EQ(spy.count(), 2);
    EXPECT_FALSE(spy.at(0).at(0).toBool());
    EXPECT_TRUE(spy.at(1).at(0).toBool());

    bar->cSetTitleControls(CustomDockTitleBar::DockExpandBtn);
    EXPECT_FALSE(close->isVisible());
    EXPECT_TRUE(expand->isVisible());
    bar->cSetTitleControls(
        CustomDockTitleBar::DockCloseBtn | CustomDockTitleBar::DockExpandBtn | CustomDockTitleBar::DockNoBtn);
    EXPECT_FALSE(close->isVisible());
    EXPECT_FALSE(expand->isVisible());

    dock->setFeatures(dock->features() | QDockWidget::DockWidgetVerticalTitleBar);
    EXPECT_EQ(bar->sizeHint(), QSize(17, 200));
    bar->OnClose();
    EXPECT_FALSE(dock->isVisible());
}

TEST(Dock, StyleSheetCarriesTheSkinColour)
{
    CustomDockWidget dock("Features");
    const QString colour = Custom::getDataBaseColor("Custom_DockWidget_Background", QRect()).color().name();
    EXPECT_TRUE(
        dock.styleSheet().startsWith(QStringLiteral("CustomDockWidget{background-color: %1;").arg(colour)));
    EXPECT_TRUE(dock.styleSheet().contains("QDockWidget::title{height:31px;}"));
    EXPECT_EQ(int(dock.windowFlags()), 0x801);
}

// ---- menus ----------------------------------------------------------------------

TEST(Menu, ItemMetrics)
{
    CustomMenu menu;
    QAction* first = menu.addAction("Open");
    QAction* separator = menu.addSeparator();
    QAction* sub = menu.addMenu(new CustomMenu("More", &menu));
    menu.show();
    QApplication::processEvents();
    EXPECT_EQ(menu.actionGeometry(first).height(), 30);
    EXPECT_EQ(menu.actionGeometry(separator).height(), 14);
    EXPECT_EQ(menu.actionGeometry(sub).height(), 30);
    QStyleOptionMenuItem option;
    option.menuItemType = QStyleOptionMenuItem::Normal;
    EXPECT_EQ(
        menu.style()->sizeFromContents(QStyle::CT_MenuItem, &option, QSize(40, 16), &menu), QSize(105, 30));
    option.menuItemType = QStyleOptionMenuItem::Separator;
    EXPECT_EQ(
        menu.style()->sizeFromContents(QStyle::CT_MenuItem, &option, QSize(0, 2), &menu), QSize(65, 14));
    EXPECT_EQ(menu.style()->pixelMetric(QStyle::PM_MenuHMargin), 3);
    EXPECT_EQ(menu.style()->pixelMetric(QStyle::PM_MenuVMargin), 6);
    EXPECT_EQ(menu.style()->styleHint(QStyle::SH_Menu_AllowActiveAndDisabled), 1);
    EXPECT_EQ(menu.style()->styleHint(QStyle::SH_Menu_MouseTracking), 1);
    menu.hide();
}

TEST(Menu, HoveredItemIsFilledAndUnderlined)
{
    CustomMenu menu;
    menu.cSetAttributeValue("BackgroundColor", "#00ff00", Custom::Hover, { "item" });
    menu.cSetAttributeValue("HoverLineColor", "#ff0000");
    QAction* a = menu.addAction("Alpha");
    menu.addAction("Beta");
    menu.show();
    menu.setActiveAction(a);
    QApplication::processEvents();
    const QImage image = menu.grab().toImage();
    const QRect g = menu.actionGeometry(a);
    EXPECT_EQ(image.pixelColor(g.left() + 2, g.top() + 3), QColor("#00ff00"));
    EXPECT_EQ(image.pixelColor(g.center().x(), g.bottom()), QColor("#ff0000"));
    menu.hide();
}

TEST(Menu, WidgetSubMenuTakesTheWidgetSize)
{
    CustomMenu menu;
    auto* content = new QWidget;
    content->setFixedSize(140, 90);
    CInterWidgetMenu* sub = menu.cAddCustomWidgetMenu(content);
    EXPECT_EQ(sub->sizeHint(), content->sizeHint());
    EXPECT_EQ(content->parentWidget(), sub);
}

// ---- tool tips ------------------------------------------------------------------

namespace {
QWidget* currentTip()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("CustomToolTip_label") && w->isVisible())
            return w;
    }
    return nullptr;
}

void flushTips()
{
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}
} // namespace

TEST(ToolTip, DisplayTimes)
{
    const QString short100(100, QLatin1Char('x'));
    const QString long150(150, QLatin1Char('x'));
    EXPECT_EQ(CustomToolTip::displayTime(short100, -1), 10000);
    EXPECT_EQ(CustomToolTip::displayTime("hi", 0), 10000);
    EXPECT_EQ(CustomToolTip::displayTime(long150, -1), 12000);
    EXPECT_EQ(CustomToolTip::displayTime(long150, 500), 500);
}

TEST(ToolTip, SizePlacementAndLines)
{
    QWidget owner;
    owner.show();
    const QString text = "first\r\nsecond\r\nthird";
    CustomToolTip::showText(QPoint(400, 200), text, &owner, true);
    QWidget* tip = currentTip();
    ASSERT_NE(tip, nullptr);
    auto* label = qobject_cast<QLabel*>(tip);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(tip->width(), label->sizeHint().width() + 10);
    EXPECT_EQ(tip->height(), label->sizeHint().height() + 16);
    EXPECT_EQ(tip->x(), 400 - (80 * tip->width()) / 100);
    EXPECT_EQ(tip->y(), 208);

    // Near the bottom of the screen the tip goes 16 px above the cursor;
    // near the left edge it is moved right to the edge.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    CustomToolTip::showText(QPoint(5, screen.bottom() - 2), "edge", &owner, true);
    tip = currentTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->x(), screen.x());
    EXPECT_EQ(tip->y(), screen.bottom() - 2 + 8 - (tip->height() + 24));
    CustomToolTip::showText(QPoint(0, 0), QString(), &owner, false);
    flushTips();
}

TEST(ToolTip, ReuseForceNewAndEmptyText)
{
    QWidget owner;
    owner.show();
    CustomToolTip::showText(QPoint(100, 100), QString(), &owner, true);
    EXPECT_EQ(currentTip(), nullptr);
    CustomToolTip::showText(QPoint(100, 100), "one", &owner, false);
    QPointer<QWidget> first = currentTip();
    ASSERT_FALSE(first.isNull());
    CustomToolTip::showText(QPoint(120, 100), "two", &owner, false);
    EXPECT_EQ(currentTip(), first.data());
    EXPECT_EQ(qobject_cast<QLabel*>(first.data())->text(), "two");
    CustomToolTip::showText(QPoint(120, 100), "two", &owner, true);
    EXPECT_TRUE(first.isNull()); // replaced and deleted
    QPointer<QWidget> second = currentTip();
    ASSERT_FALSE(second.isNull());
    // A click anywhere closes it at once.
    QTest::mouseClick(&owner, Qt::LeftButton);
    flushTips();
    EXPECT_TRUE(second.isNull());
}

TEST(ToolTip, ExpiresAfterItsDisplayTime)
{
    QWidget owner;
    owner.show();
    CustomToolTip::showText(QPoint(100, 100), "short lived", &owner, QRect(), 40, true);
    QPointer<QWidget> tip = currentTip();
    ASSERT_FALSE(tip.isNull());
    EXPECT_TRUE(QTest::qWaitFor([&]() { return tip.isNull(); }, 2000));
}

TEST(ToolTip, LeavingTheRectangleHidesAfterADelay)
{
    QWidget owner;
    owner.resize(200, 200);
    owner.show();
    QApplication::setActiveWindow(&owner);
    flushTips();
    CustomToolTip::showText(
        owner.mapToGlobal(QPoint(20, 20)), "in the box", &owner, QRect(0, 0, 50, 50), true);
    QPointer<QWidget> tip = currentTip();
    ASSERT_FALSE(tip.isNull());
    QMouseEvent inside(QEvent::MouseMove, QPointF(30, 30), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(&owner, &inside);
    QTest::qWait(350);
    EXPECT_FALSE(tip.isNull());
    QMouseEvent outside(QEvent::MouseMove, QPointF(120, 120), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(&owner, &outside);
    EXPECT_FALSE(tip.isNull()); // not at once
    EXPECT_TRUE(QTest::qWaitFor([&]() { return tip.isNull(); }, 2000));
}
