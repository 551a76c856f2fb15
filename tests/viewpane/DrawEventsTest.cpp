/*
 * Checks how the drawing view shares input with its surroundings: which widget gets the keys, what
 * a press does by button and widget size, and how the cursor and the adjust switches behave. The
 * DrawEvents tests build on DrawScene and send mouse events straight to the view, except for the
 * overlay test. That one and the keyboard test go through the window handle, so Qt picks the
 * receiver itself. The switch and construction tests need no scene and make their own view.
 */
#include "DrawMaskEraserImageWidget.h"
#include "DrawScene.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <functional>

namespace {

class DrawEvents : public DrawScene { };

// Counts the key presses a widget receives.
class KeyCounter : public QObject {
public:
    // The filter sees an event before the widget handles it, so a key counts even if the widget
    // then ignores it.
    explicit KeyCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            ++m_count;
        }
        // False passes the event on to the widget, so counting leaves its behaviour as it was.
        return false;
    }

private:
    int m_count = 0;
};

// A window with a line edit beside the image, as the screening dialog has
// its alarm fields beside the still frame. Keys and the pointer go through
// the window, as the platform delivers them.
TEST(DrawKeyboard, FieldBesideTheViewKeepsItsKeysWhileThePointerRestsOverTheImage)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* edit = new QLineEdit(&window);
    auto* frame = new QWidget(&window);
    frame->setFixedSize(300, 200);
    layout->addWidget(edit);
    layout->addWidget(frame);
    auto* view = new DrawZoomShapeWidget(frame);
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(Qt::darkGray);
    view->SetImage(image);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Set by hand after the window is shown, so that (150, 100) below is the middle of the view.
    view->setGeometry(0, 0, 300, 200);
    QWindow* handle = window.windowHandle();
    KeyCounter viewKeys(view);

    // The platform moves the pointer: enter and move events as a real
    // mouse gives them.
    const auto pointTo = [](QWidget* widget, const QPoint& p) {
        QCursor::setPos(widget->mapToGlobal(p));
        QCoreApplication::processEvents();
    };
    edit->setFocus();
    pointTo(view, QPoint(150, 100));
    // Without the pointer over the view, the key checks that follow would prove nothing.
    ASSERT_TRUE(view->underMouse()) << "the pointer rests over the image";
    for (char c : { '3', '6', '.', '5' }) {
        QTest::keyClick(handle, c);
    }
    // The typed text is 36.5. Home puts the caret before the 3 and Delete removes it, which leaves
    // 6.5; had either key gone to the view, 36.5 would remain.
    QTest::keyClick(handle, Qt::Key_Home);
    QTest::keyClick(handle, Qt::Key_Delete);
    EXPECT_EQ(edit->text(), QStringLiteral("6.5"));
    EXPECT_EQ(viewKeys.count(), 0);
    // A grab would take the keys from the field whatever has the focus, so the view must not hold
    // one either.
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);

    // A press on the image gives it the focus, and the keys follow.
    QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, view->mapTo(&window, QPoint(150, 100)));
    EXPECT_TRUE(view->hasFocus());
    // The count of 1 together with the unchanged 6.5 shows that this Delete went to the view and
    // not to the field.
    QTest::keyClick(handle, Qt::Key_Delete);
    EXPECT_EQ(viewKeys.count(), 1);
    EXPECT_EQ(edit->text(), QStringLiteral("6.5"));

    // Leaving and coming back changes nothing about where keys go.
    edit->setFocus();
    pointTo(edit, edit->rect().center());
    EXPECT_FALSE(view->underMouse());
    pointTo(view, QPoint(100, 50));
    EXPECT_TRUE(view->underMouse());
    // End is needed because the caret still stands before the 6 after the earlier Home and Delete;
    // the letter then gives 6.5a.
    QTest::keyClick(handle, Qt::Key_End);
    QTest::keyClick(handle, Qt::Key_A);
    EXPECT_EQ(edit->text(), QStringLiteral("6.5a"));
    EXPECT_EQ(viewKeys.count(), 1);
}

// What a press does beyond the image view's own handling, by button and
// widget size: whether it takes the focus, adds the point of kind 1, or
// starts a press that a release completes.
TEST_F(DrawEvents, PressByButtonAndSize)
{
    const struct {
        const char* name;
        QSize size;
        Qt::MouseButton button;
        bool takesFocus;
        // Serves three checks: the points stored, the change reports after the release and, if
        // above zero, the closed hand as the cursor.
        int pointsAdded;
    } cases[] = {
        { "left button", QSize(kWidth, kHeight), Qt::LeftButton, true, 1 },
        { "middle button", QSize(kWidth, kHeight), Qt::MiddleButton, true, 0 },
        { "right button", QSize(kWidth, kHeight), Qt::RightButton, true, 0 },
        { "no width", QSize(0, kHeight), Qt::LeftButton, false, 0 },
        { "no height", QSize(kWidth, 0), Qt::LeftButton, false, 0 },
        { "no size, middle button", QSize(0, 0), Qt::MiddleButton, false, 0 },
    };
    // Gives the focus another place to go before each case. It has to be shown, as a hidden widget
    // cannot hold the focus.
    auto* other = new QLineEdit(m_window.get());
    other->move(0, 0);
    other->show();
    m_view->SetMouseDrawShape(DRAW_POINT);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The point, the report and the cursor left by one case would otherwise count in the next.
        m_view->ClearPoints(kGroup);
        m_changed->clear();
        m_view->resize(c.size);
        m_view->setCursor(Qt::ArrowCursor);
        other->setFocus();
        QCoreApplication::processEvents();
        ASSERT_FALSE(m_view->hasFocus());

        press(QPoint(0, 0), c.button);
        EXPECT_EQ(m_view->hasFocus(), c.takesFocus);
        QVector<PointShape> points;
        m_view->GetPoints(points, kGroup);
        EXPECT_EQ(points.size(), c.pointsAdded);
        EXPECT_EQ(m_view->cursor().shape(), c.pointsAdded > 0 ? Qt::ClosedHandCursor : Qt::ArrowCursor);
        release(QPoint(0, 0), c.button);
        EXPECT_EQ(m_changed->count(), c.pointsAdded) << "only a left press is completed by its release";
    }
}

TEST_F(DrawEvents, MiddleButtonDragDrawsNothing)
{
    m_view->SetMouseDrawShape(DRAW_RECT);
    move(QPoint(100, 50));
    // Spelled out step by step because drag() holds the left button.
    press(QPoint(100, 50), Qt::MiddleButton);
    move(QPoint(300, 150), Qt::MiddleButton);
    release(QPoint(300, 150), Qt::MiddleButton);
    EXPECT_EQ(storedShapes(), 0);
    EXPECT_EQ(m_changed->count(), 0);
    EXPECT_EQ(m_roiDone->count(), 0);
}

TEST(DrawSwitches, AdjustShapeEnableByKind)
{
    DrawZoomShapeWidget view(nullptr);
    using Setter = void (DrawZoomShapeWidget::*)(bool);
    const struct {
        Setter set;
        // The kinds one switch governs; plain and rotatable rectangles share theirs.
        std::vector<DrawZoomShape> kinds;
    } switches[] = {
        { &DrawZoomShapeWidget::SetAdjustLineEnable, { DRAW_LINE } },
        { &DrawZoomShapeWidget::SetAdjustCircleEnable, { DRAW_CIRCLE } },
        { &DrawZoomShapeWidget::SetAdjustRectEnable, { DRAW_RECT, DRAW_ROTATABLE_RECT } },
        { &DrawZoomShapeWidget::SetAdjustPolygonEnable, { DRAW_POLYGON } },
        { &DrawZoomShapeWidget::SetAdjustAnnulusEnable, { DRAW_ANNULUS } },
        { &DrawZoomShapeWidget::SetAdjustArrayRectEnable, { DRAW_ARRAY_RECT } },
        { &DrawZoomShapeWidget::SetAdjustArrayCircleEnable, { DRAW_ARRAY_CIRCLE } },
    };
    // DRAW_NONE asks about all the switches together: it gives true only while every one of them
    // is on.
    EXPECT_FALSE(view.GetAdjustShapeEnable(DRAW_NONE)) << "all start off";
    for (const auto& s : switches) {
        (view.*s.set)(true);
    }
    EXPECT_TRUE(view.GetAdjustShapeEnable(DRAW_NONE));
    // These kinds have no switch of their own, so they stay false even with everything turned on.
    for (DrawZoomShape other : { DRAW_POINT, DRAW_NO_ACTION, DRAW_DELETE, DRAW_DELETE_RECT,
             DRAW_ROLATE_RECT_EX, DRAW_FOLLOW_CURSOR_RECT }) {
        EXPECT_FALSE(view.GetAdjustShapeEnable(other)) << other;
    }
    // Turns one switch off while the other six stay on, then on again so that the next round also
    // starts from all on. A single switch that is off must be enough to make DRAW_NONE false.
    for (const auto& s : switches) {
        (view.*s.set)(false);
        EXPECT_FALSE(view.GetAdjustShapeEnable(DRAW_NONE)) << s.kinds.front();
        for (DrawZoomShape kind : s.kinds) {
            EXPECT_FALSE(view.GetAdjustShapeEnable(kind)) << kind;
        }
        (view.*s.set)(true);
        for (DrawZoomShape kind : s.kinds) {
            EXPECT_TRUE(view.GetAdjustShapeEnable(kind)) << kind;
        }
    }
}

TEST(DrawSwitches, OutOfRangeKindsDrawNothing)
{
    DrawZoomShapeWidget view(nullptr);
    for (int kind : { 0, 1, 7, 14 }) {
        view.SetMouseDrawShape(static_cast<DrawZoomShape>(kind));
        EXPECT_EQ(view.GetMouseDrawShape(), kind);
    }
    // The view still holds 14 from the loop above when 2 comes in, so a kind it does not accept
    // replaces the current one instead of leaving it in force. 2 lies between accepted values and
    // is refused all the same.
    for (int kind : { 2, 15, 100, -1 }) {
        view.SetMouseDrawShape(static_cast<DrawZoomShape>(kind));
        EXPECT_EQ(view.GetMouseDrawShape(), DRAW_NO_ACTION) << kind;
    }
}

TEST(DrawConstruction, ChildrenAndTracking)
{
    QWidget parent;
    auto* view = new DrawZoomShapeWidget(&parent);
    // Moves must arrive with no button held, or a line or polygon could not follow the pointer
    // between two clicks.
    EXPECT_TRUE(view->hasMouseTracking());
    auto* label = view->findChild<QLabel*>(QStringLiteral("DisplayResultLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isHidden());
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    DrawMaskEraserImageWidget* eraser = view->GetDrawEraserWidget();
    ASSERT_NE(eraser, nullptr);
    EXPECT_EQ(eraser->parentWidget(), view);
    // Qt keeps child widgets in stacking order, so the last one lies on top.
    EXPECT_EQ(view->children().last(), eraser) << "raised over the label";
    EXPECT_FALSE(view->IsHoverShape());
    EXPECT_EQ(view->GetFocusRectIndex(), -1);
    EXPECT_EQ(view->GetFocusArrayRectIndex(), -1);
    EXPECT_EQ(view->GetMouseDrawShape(), DRAW_NONE);
    EXPECT_TRUE(view->IsDragDrawMax()) << "nothing can be drawn before a limit is set";

    parent.resize(500, 300);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    // The size matches no default, so an equal size shows that the overlay followed the resize.
    view->setGeometry(0, 0, 321, 123);
    EXPECT_EQ(eraser->size(), QSize(321, 123)) << "the overlay covers the view";
}

// Presses and moves that draw reach the view through the overlay above it.
TEST_F(DrawEvents, DrawingThroughTheEraserOverlay)
{
    m_view->SetMouseDrawShape(DRAW_RECT);
    QWindow* window = m_window->windowHandle();
    // If the overlay did not lie on top here, the events would reach the view directly and the
    // test would say nothing about the way through it.
    ASSERT_EQ(m_view->childAt(QPoint(150, 100)), m_view->GetDrawEraserWidget());
    QTest::mouseMove(window, QPoint(100, 50));
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(100, 50));
    QTest::mouseMove(window, QPoint(300, 150));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(300, 150));
    // 5 is the number reported for a rectangle, 0 its position in the group's store.
    EXPECT_EQ(changes(), (std::vector<std::pair<int, int>> { { 5, 0 } }));
}

TEST_F(DrawEvents, CursorAfterAPress)
{
    m_view->SetMouseDrawShape(DRAW_RECT);
    move(QPoint(100, 50));
    EXPECT_EQ(m_view->cursor().shape(), Qt::ArrowCursor);
    press(QPoint(100, 50));
    EXPECT_EQ(m_view->cursor().shape(), Qt::ClosedHandCursor);
    move(QPoint(200, 100), Qt::LeftButton);
    EXPECT_EQ(m_view->cursor().shape(), Qt::ClosedHandCursor) << "kept during the press";
    release(QPoint(200, 100));
    move(QPoint(210, 100));
    EXPECT_EQ(m_view->cursor().shape(), Qt::ArrowCursor);

    // With dragging of the image switched off, hovering shows the cross instead of the arrow.
    m_view->SetDragImageAvailable(false);
    move(QPoint(220, 100));
    EXPECT_EQ(m_view->cursor().shape(), Qt::CrossCursor);
    press(QPoint(220, 100));
    EXPECT_EQ(m_view->cursor().shape(), Qt::CrossCursor) << "only an arrow turns into the hand";
    release(QPoint(220, 100));
}

TEST_F(DrawEvents, ClickWithoutMovementReportsNoPositionChange)
{
    QSignalSpy rectMoved(m_view, &DrawZoomShapeWidget::SigRectPosChanged);
    QSignalSpy annulusMoved(m_view, &DrawZoomShapeWidget::SigAnnulusPosChanged);
    m_view->SetMouseDrawShape(DRAW_NONE);
    click(QPoint(100, 50));
    // Nothing is stored, so neither the click nor the drag finds a shape under the pointer, and
    // panning or clicking empty image must not pass for a moved shape.
    drag(QPoint(100, 50), QPoint(200, 100));
    EXPECT_EQ(m_changed->count(), 0) << "no shape pressed";
    EXPECT_EQ(rectMoved.count(), 0);
    EXPECT_EQ(annulusMoved.count(), 0);
}

} // namespace
