/*
 * Renders the view in its drawing states and saves each picture as a PNG in the test output
 * directory. One test stops every kind halfway through its mouse steps, the other finishes seven
 * kinds and shows them side by side. The pictures are not compared with stored ones; a test fails
 * if a picture is empty or cannot be written, or if TextFit reports an overflow in the window.
 */
#include "DrawScene.h"
#include "TextFit.h"

#include <QCursor>
#include <QDir>
#include <QLinearGradient>
#include <QPainter>

#include <functional>

namespace {

class DrawScreenshot : public DrawScene {
protected:
    // The base class makes the window and the view, so it has to run first. The gradient then
    // replaces its plain grey frame at the same 800 x 400 size, which keeps two image pixels to
    // one view pixel.
    void SetUp() override
    {
        DrawScene::SetUp();
        QImage image(800, 400, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 800, 400);
        gradient.setColorAt(0, QColor(30, 30, 30));
        gradient.setColorAt(1, QColor(120, 120, 120));
        painter.fillRect(image.rect(), gradient);
        // The painter must be finished before the image is handed on, as it would otherwise still
        // be active on it.
        painter.end();
        m_view->SetImage(image);
        // Setting an image fits the view to it again, so the round size is restored here.
        m_view->setGeometry(0, 0, kWidth, kHeight);
        // QImage::save creates no directories and would fail without this one.
        QDir().mkpath(QStringLiteral(TARVO_TEST_OUTPUT_DIR));
    }

    void save(const QString& name)
    {
        const QImage shown = m_view->grab().toImage();
        EXPECT_FALSE(shown.isNull());
        EXPECT_TRUE(shown.save(QStringLiteral(TARVO_TEST_OUTPUT_DIR "/") + name + QStringLiteral(".png")));
        EXPECT_TRUE(TextFit::overflows(m_window.get()).isEmpty());
    }
};

// Each kind while it is being drawn, the rubber band or the growing shape
// over the stored ones, kept as pictures to look at.
TEST_F(DrawScreenshot, ShapesBeingDrawn)
{
    const struct {
        const char* name;
        DrawZoomShape kind;
        std::function<void(DrawScreenshot&)> steps;
    } states[] = {
        { "drawing-rectangle", DRAW_RECT,
            [](DrawScreenshot& s) {
                // The steps end with the button still held, because the rubber band has to be on
                // screen when the picture is taken.
                s.move(QPoint(60, 40));
                s.press(QPoint(60, 40));
                s.move(QPoint(220, 150), Qt::LeftButton);
            } },
        { "drawing-circle", DRAW_CIRCLE,
            [](DrawScreenshot& s) {
                s.move(QPoint(200, 100));
                s.press(QPoint(200, 100));
                s.move(QPoint(260, 100), Qt::LeftButton);
            } },
        { "drawing-annulus", DRAW_ANNULUS,
            [](DrawScreenshot& s) {
                s.move(QPoint(200, 100));
                s.press(QPoint(200, 100));
                s.move(QPoint(200, 170), Qt::LeftButton);
            } },
        { "drawing-line", DRAW_LINE,
            [](DrawScreenshot& s) {
                // A line needs no held button: the click fixes its start and the move stretches
                // it.
                s.click(QPoint(40, 160));
                s.move(QPoint(350, 30));
            } },
        { "drawing-polygon", DRAW_POLYGON,
            [](DrawScreenshot& s) {
                s.click(QPoint(60, 40));
                s.click(QPoint(300, 30));
                s.click(QPoint(340, 150));
                s.move(QPoint(120, 170));
            } },
        { "drawing-three-point-rectangle", DRAW_ROLATE_RECT_EX,
            [](DrawScreenshot& s) {
                s.click(QPoint(80, 60));
                s.click(QPoint(240, 120));
                s.move(QPoint(300, 60));
            } },
        { "drawing-follow-cursor-rectangle", DRAW_FOLLOW_CURSOR_RECT,
            [](DrawScreenshot& s) {
                RectShape follow;
                follow.dWidth = 0.2;
                follow.dHeight = 0.3;
                follow.strText = QStringLiteral("follow");
                // Comes after the kind is chosen, since choosing the kind resets this rectangle.
                s.m_view->SetFollowCursorRectShape(follow);
                // The rectangle is painted where the real cursor is, so a sent move event alone
                // would not be enough.
                QCursor::setPos(s.m_view->mapToGlobal(QPoint(250, 90)));
                s.move(QPoint(250, 90));
            } },
    };
    for (const auto& state : states) {
        SCOPED_TRACE(state.name);
        m_view->ClearShapes(false, kGroup);
        m_view->SetMouseDrawShape(state.kind);
        // One finished rectangle lies below what is being drawn.
        RectShape stored;
        // Covers x 280 to 360 and y 130 to 180 of the view.
        stored.dX = 0.7;
        stored.dY = 0.65;
        stored.dWidth = 0.2;
        stored.dHeight = 0.25;
        m_view->AddRect(stored, false, kGroup, false);
        state.steps(*this);
        save(QString::fromLatin1(state.name));
        // Ends the press that the dragged kinds leave open. Whatever it stores is cleared at the
        // start of the next round.
        release(QPoint(0, 0));
    }
}

// The finished shapes of every kind, drawn with the mouse.
TEST_F(DrawScreenshot, ShapesDrawn)
{
    m_view->SetMouseDrawShape(DRAW_POINT);
    click(QPoint(30, 30));
    m_view->SetMouseDrawShape(DRAW_LINE);
    click(QPoint(20, 180));
    click(QPoint(120, 120));
    m_view->SetMouseDrawShape(DRAW_CIRCLE);
    drag(QPoint(90, 60), QPoint(120, 60));
    m_view->SetMouseDrawShape(DRAW_RECT);
    drag(QPoint(150, 20), QPoint(230, 80));
    m_view->SetMouseDrawShape(DRAW_POLYGON);
    click(QPoint(250, 20));
    click(QPoint(380, 30));
    click(QPoint(330, 90));
    // Four pixels right of and below the first vertex, which closes the polygon instead of adding
    // a fourth vertex.
    click(QPoint(254, 24));
    m_view->SetMouseDrawShape(DRAW_ANNULUS);
    drag(QPoint(300, 150), QPoint(300, 190));
    m_view->SetMouseDrawShape(DRAW_ROLATE_RECT_EX);
    click(QPoint(150, 110));
    click(QPoint(220, 150));
    move(QPoint(240, 120));
    click(QPoint(240, 120));
    // One report for each of the seven kinds, however many clicks a kind takes.
    EXPECT_EQ(changes().size(), 7u);
    save(QStringLiteral("drawn-every-kind"));
}

} // namespace
