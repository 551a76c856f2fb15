// The edit handles of each kind and the position tip on a real X window,
// kept as pictures to look at.

#include "DisplayImageWithPosWidget.h"
#include "DrawScene.h"
#include "TextFit.h"

#include <QDir>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

#include <cstdint>
#include <functional>

namespace {

// Paints the edit handles of five shape kinds, a result label and the position tip, and writes
// them as PNG files into TARVO_TEST_OUTPUT_DIR. The fixture reuses one view: a table entry stores
// its content, the pointer is moved, and save() grabs the view. The tip test builds its own window
// and depth buffer instead. No picture is compared with a reference; the checks stop at a
// successful write and text that fits.
QImage gradientFrame()
{
    QImage image(800, 400, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 800, 400);
    gradient.setColorAt(0, QColor(30, 30, 30));
    gradient.setColorAt(1, QColor(120, 120, 120));
    painter.fillRect(image.rect(), gradient);
    return image;
}

class DrawEditScreenshot : public DrawScene {
protected:
    // The base SetUp runs first because the lines after it use m_view. The directory is made here
    // since QImage::save does not create missing ones.
    void SetUp() override
    {
        DrawScene::SetUp();
        m_view->SetImage(gradientFrame());
        m_view->setGeometry(0, 0, kWidth, kHeight);
        m_view->SetAdjustRectEnable(true);
        m_view->SetAdjustCircleEnable(true);
        m_view->SetAdjustPolygonEnable(true);
        m_view->SetAdjustAnnulusEnable(true);
        m_view->SetAdjustLineEnable(true);
        QDir().mkpath(QStringLiteral(TARVO_TEST_OUTPUT_DIR));
    }

    // EXPECT rather than ASSERT, so one failed picture does not keep the later table entries from
    // being saved.
    void save(const QString& name)
    {
        const QImage shown = m_view->grab().toImage();
        EXPECT_FALSE(shown.isNull());
        EXPECT_TRUE(shown.save(QStringLiteral(TARVO_TEST_OUTPUT_DIR "/") + name + QStringLiteral(".png")));
        EXPECT_TRUE(TextFit::overflows(m_window.get()).isEmpty());
    }
};

TEST_F(DrawEditScreenshot, HandlesOfThePointedShape)
{
    // Shapes are given in fractions of the frame, the pointer in widget pixels: the rectangle's
    // centre at 0.45 and 0.5 is (180, 100) in the 400 x 200 view.
    const struct {
        const char* name;
        std::function<void(DrawZoomShapeWidget*)> store;
        QPoint at;
    } states[] = {
        { "edit-rotatable-rectangle",
            [](DrawZoomShapeWidget* v) {
                RectShape rect;
                rect.dX = 0.3;
                rect.dY = 0.3;
                rect.dWidth = 0.3;
                rect.dHeight = 0.4;
                rect.fAngle = 20.0f;
                rect.bRotatable = true;
                rect.bShowDetail = true;
                v->SetRects({ rect }, true, DrawScene::kGroup, false);
            },
            QPoint(180, 100) },
        { "edit-circle",
            [](DrawZoomShapeWidget* v) {
                CircleShape circle;
                circle.dCenterX = 0.5;
                circle.dCenterY = 0.5;
                circle.fRadius = 0.15f;
                v->SetCircles({ circle }, true, DrawScene::kGroup);
            },
            QPoint(200, 100) },
        { "edit-polygon",
            [](DrawZoomShapeWidget* v) {
                PolygonShape polygon;
                polygon.vecPoints
                    = { QPointF(0.2, 0.2), QPointF(0.7, 0.25), QPointF(0.6, 0.8), QPointF(0.3, 0.7) };
                v->SetPolygons({ polygon }, true, DrawScene::kGroup);
            },
            QPoint(180, 100) },
        { "edit-annulus",
            [](DrawZoomShapeWidget* v) {
                AnnulusShape annulus;
                annulus.dCenterX = 0.5;
                annulus.dCenterY = 0.5;
                // The radii come to 40 and 80 widget pixels, so the pointer at the centre is in
                // the hole, not on the ring.
                annulus.fInnerRadius = 0.1f;
                annulus.fOuterRadius = 0.2f;
                annulus.fStartAngle = 30.0f;
                annulus.fEndAngle = 270.0f;
                v->SetAnnuluses({ annulus }, true, DrawScene::kGroup);
            },
            QPoint(200, 100) },
        { "edit-line",
            [](DrawZoomShapeWidget* v) {
                LineShape line;
                line.dX1 = 0.2;
                line.dY1 = 0.3;
                line.dX2 = 0.8;
                line.dY2 = 0.7;
                v->SetLines({ line }, true, DrawScene::kGroup);
            },
            QPoint(80, 60) },
        { "result-label",
            [](DrawZoomShapeWidget* v) {
                // These points are in image pixels, not fractions. 640 - 160 gives the 480 of the
                // text, which is passed in ready-made.
                v->AddTwoPointsDist(QPointF(160, 100), QPointF(640, 300), QStringLiteral("480.0 px"),
                    DrawZoomShapeWidget::RESULT_DIST_HORIZONTAL);
            },
            QPoint(10, 190) },
    };
    for (const auto& state : states) {
        // Clearing first keeps the previous entry's shape out of the picture, and the pointer
        // moves only after the store so that it meets the new shape.
        m_view->ClearShapes(true, kGroup);
        state.store(m_view);
        move(state.at);
        move(state.at);
        save(QString::fromLatin1(state.name));
        m_view->ClearResultContents();
    }
}

TEST(DrawEditScreenshotTip, PositionTip)
{
    QWidget window;
    window.resize(400, 200);
    // Owned by the window as its child. Being created before show(), it becomes visible together
    // with the window.
    auto* view = new DisplayImageWithPosWidget(&window);
    view->SetImage(gradientFrame());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    view->setGeometry(0, 0, 400, 200);
    std::vector<std::int32_t> depth(800 * 400, 12345);
    // The pixel under (0, 0) gets the lowest value, 11 characters long against 5 for 12345.
    depth[0] = INT32_MIN;
    view->UpdateData(reinterpret_cast<const char*>(depth.data()), int(depth.size() * 4), 0x81203006);
    for (const QPoint& p : { QPoint(100, 60), QPoint(0, 0) }) {
        // sendEvent delivers at once, so the tip can be checked on the following lines.
        QMouseEvent event(QEvent::MouseMove, QPointF(p), QPointF(view->mapToGlobal(p)), Qt::NoButton,
            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
        QLabel* tip = view->findChild<QLabel*>(QStringLiteral("DisplayPos"));
        ASSERT_NE(tip, nullptr);
        ASSERT_TRUE(tip->isVisible());
        QDir().mkpath(QStringLiteral(TARVO_TEST_OUTPUT_DIR));
        // The file name carries only x, so the points need different x values or one picture
        // overwrites the other.
        EXPECT_TRUE(tip->grab().toImage().save(
            QStringLiteral(TARVO_TEST_OUTPUT_DIR "/position-tip-%1.png").arg(p.x())));
        EXPECT_TRUE(TextFit::overflows(tip).isEmpty()) << tip->text().toStdString();
    }
}

} // namespace
