// The cross line and the grid over a camera view as a user meets them, in
// this process under X over the virtual cameras: the program's own start-up,
// VKGC0002 opened from the device list and started from its view's toolbar.
// The cross-line button lays the cross on an image pixel (the camera's
// settings say image coordinates); zoom steps, a wheel turn over the cross
// and a drag of the preview keep it on that pixel; with "Zoom Center" ticked
// in the editor that the toolbar's editor button opens, the wheel zooms
// about the cross. The grid button lays the grid over the preview, and 60
// chosen in the grid editor moves its lines. Pictures of the cross with its
// tip box, the locked cross, the cross editor, the grid and its editor in
// both heights are written per skin for looking at.
#include "COMMONINTERFACE.h"
#include "ClientProgram.h"
#include "CrossHelperConfig.h"
#include "QLocalCfg.h"
#include "QPreviewWidget.h"
#include "QRenderWidget.h"
#include "QVeskMainWindow.h"
#include "VeskCrossHelperWidget.h"
#include "VeskCrossHelperWidgetEditor.h"
#include "VeskGridWidget.h"
#include "VeskGridWidgetEditor.h"
#include "VeskMultiRenderWidget.h"
#include "VeskStartup.h"

#include "TempDataRoot.h"
#include "TextFit.h"

#include <basekit/VeskFunction.h>
#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomComboBox.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace ClientProgram;

namespace {

char g_programName[] = "Tarvo";
const QString kColour = QStringLiteral("VKGC0002");

const struct {
    int action;
    const char* name;
} kSkins[] = { { 42, "GrayWhite" }, { 43, "Blue" }, { 41, "Default" } };

// Runs the pop-up that the click opens and, from inside its loop, hands the
// first visible window of the type to the step, then hides it (as a click
// outside it would); false when no such window came up.
template <class Popup>
bool inPopup(const std::function<void()>& click, const std::function<void(Popup*)>& step)
{
    bool found = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* popup = qobject_cast<Popup*>(top);
            if (!popup || !popup->isVisible() || found)
                continue;
            found = true;
            poll.stop();
            step(popup);
            popup->hide();
        }
    });
    poll.start(100);
    click();
    poll.stop();
    return found;
}

void wheelOver(QWidget* widget, const QPoint& at, int delta)
{
    QWheelEvent wheel(QPointF(at), QPointF(widget->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

// The column is drawn on: some pixel of it is not clear.
// What an overlay's paint event draws, on a transparent image: its window's
// background is opaque where no compositor blends it.
QImage drawn(QWidget* overlay)
{
    QImage image(overlay->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    overlay->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

bool lit(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y)) > 40 || qAlpha(image.pixel(x - 1, y)) > 40;
}

} // namespace

TEST(ClientCrossGrid, CrossLineAndGridAsAUserMeetsThem)
{
    struct {
        bool opened = false;
        bool grabbing = false;
        bool crossShown = false;
        bool buttonOn = false;
        bool imageCoor = false;
        bool overDisplay = false;
        bool centred = false;
        bool onPixelShown = false;
        bool zoomed = false;
        bool onPixelZoomed = false;
        int wheelMoved = -1;
        bool onPixelWheel = false;
        bool panned = false;
        bool onPixelPanned = false;
        bool pixelKept = false;
        bool editorOpened = false;
        bool zoomTicked = false;
        bool zoomSaved = false;
        bool zoomedAgain = false;
        int aboutCross = -1;
        bool tipShown = false;
        bool locked = false;
        bool gridShown = false;
        bool gridOverPreview = false;
        bool lines30 = false;
        bool gridEditorOpened = false;
        int gapChosen = -1;
        bool lines60 = false;
        QStringList cut;
        QStringList pictures;
    } seen;
    bool exitAsked = false;

    TempDataRoot root;
    placeVirtualProducer(root);
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    // The camera's cross line is kept on image pixels.
    {
        QSettings ini(CrossHelperConfig::filePath(), QSettings::IniFormat);
        ini.setValue(kColour + QStringLiteral("/CrossIsImageCoor"), true);
    }
    const QString folder = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);
    const auto save = [&](const QImage& image, const QString& what, const char* skin) {
        const QString name = folder + QStringLiteral("/%1_%2.png").arg(what, QLatin1String(skin));
        if (image.save(name))
            seen.pictures << name;
    };
    const auto fit = [&](QWidget* widget, const QString& what, const char* skin) {
        for (const QString& c : TextFit::overflows(widget) + TextFit::lowContrast(widget))
            seen.cut << QStringLiteral("%1, %2: %3").arg(what, QLatin1String(skin), c);
    };
    // The view as drawn with its still frame, the overlay's own picture laid
    // where it stands on the screen.
    const auto overView = [&](QRenderWidget* view, QWidget* overlay) {
        if (auto* grid = qobject_cast<VeskMultiRenderWidget*>(COMMONINTERFACE::multiRenderWidget()))
            grid->createTempImge(view->GetCameraID());
        QImage image(view->size(), QImage::Format_ARGB32);
        image.fill(Qt::black);
        view->renderImage(&image, false);
        QPainter painter(&image);
        painter.drawImage(overlay->geometry().topLeft() - view->mapToGlobal(QPoint(0, 0)), drawn(overlay));
        return image;
    };
    const auto inSkin = [&](QVeskMainWindow* w, const char* skin) {
        for (const auto& s : kSkins)
            if (QLatin1String(s.name) == QLatin1String(skin))
                w->OnMenuActionTriggered(w->GetAction(s.action));
        QTest::qWait(300);
    };

    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        long id = -1;
        QTreeWidget* tree = listedCamera(w, kColour, &id);
        seen.opened = tree && doubleClickRow(tree, kColour)
            && QTest::qWaitFor([&] { return connected(id); }, 10000)
            && QTest::qWaitFor([&] { return COMMONINTERFACE::findRenderWidget(id) != nullptr; }, 5000);
        seen.grabbing = seen.opened && clickViewButton(id, "VeskGrabbing")
            && QTest::qWaitFor([&] { return grabbing(id) && framesOf(id) > 10; }, 5000);
        auto* view = qobject_cast<QRenderWidget*>(COMMONINTERFACE::findRenderWidget(id));
        VeskCrossHelperWidget* cross = view ? view->crossHelperWidget() : nullptr;
        VeskGridWidget* grid = view ? view->gridWidget() : nullptr;
        if (!seen.grabbing || !cross || !grid) {
            quitFromTitleBar(w, &exitAsked);
            return;
        }
        QPreviewWidget* preview = view->previewWidget();
        QWidget* display = preview->displayWidget();
        QTest::qWait(300);

        // ---- the cross line on an image pixel ----
        seen.crossShown = clickViewButton(id, "VeskCrossHelper")
            && QTest::qWaitFor([&] { return cross->isVisible(); }, 3000);
        seen.buttonOn = view->GetCrossHelpBtnIsOpen();
        seen.imageCoor = cross->GetCrossIsImageCoor();
        seen.overDisplay = cross->geometry() == QRect(display->mapToGlobal(QPoint(0, 0)), display->size());
        const QPoint pixel(cross->GetCrossX(), cross->GetCrossY());
        seen.centred = pixel == QPoint(cross->imageSize().width() / 2, cross->imageSize().height() / 2);
        const auto onPixel = [&] {
            const QPoint drawn = VeskCrossHelperWidget::image2WindowCoor(
                pixel, cross->width(), cross->height(), preview->curIamgeRect());
            return drawn.x() >= 0 && cross->crossPoint() == drawn
                && QPoint(cross->GetCrossX(), cross->GetCrossY()) == pixel;
        };
        seen.onPixelShown = onPixel();

        const QRect whole = preview->curIamgeRect();
        clickViewButton(id, "VeskZoomIn");
        QTest::qWait(200);
        seen.zoomed = preview->curIamgeRect().width() < whole.width();
        seen.onPixelZoomed = QTest::qWaitFor(onPixel, 2000);

        // A wheel turn over the overlay zooms the preview about the pointer.
        // Where the cross stands on the screen.
        const auto onScreen = [&] { return cross->mapToGlobal(cross->crossPoint()); };
        QPoint before = onScreen();
        wheelOver(cross, QPoint(20, 20), 120);
        QTest::qWait(200);
        seen.wheelMoved = (onScreen() - before).manhattanLength();
        seen.onPixelWheel = QTest::qWaitFor(onPixel, 2000);

        // A drag of the preview away from the cross's lines pans the
        // picture; the cross keeps its pixel.
        const QRect beforePan = preview->curIamgeRect();
        const QPoint from = preview->rect().center() + QPoint(60, 45);
        QTest::mousePress(preview, Qt::LeftButton, Qt::NoModifier, from);
        // Moves go to the preview itself: Qt Test would move the X pointer,
        // whose moves reach the window under it.
        for (int step = 1; step <= 6; ++step) {
            const QPoint at = from + QPoint(8 * step, 5 * step);
            QMouseEvent move(QEvent::MouseMove, at, preview->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                Qt::NoModifier);
            QApplication::sendEvent(preview, &move);
        }
        QTest::mouseRelease(preview, Qt::LeftButton, Qt::NoModifier, from + QPoint(48, 30));
        QTest::qWait(200);
        seen.panned = preview->curIamgeRect() != beforePan;
        seen.onPixelPanned = QTest::qWaitFor(onPixel, 2000);

        // "Zoom Center" ticked in the editor from the toolbar's editor button.
        seen.editorOpened
            = inPopup<VeskCrossHelperWidgetEditor>([&] { clickViewButton(id, "VeskHelperEdit"); },
                [&](VeskCrossHelperWidgetEditor* editor) {
                    QTest::mouseClick(editor->zoomCenterBox(), Qt::LeftButton);
                });
        seen.zoomTicked = cross->GetCrossEnableZoom();
        seen.zoomSaved = QSettings(CrossHelperConfig::filePath(), QSettings::IniFormat)
                             .value(kColour + QStringLiteral("/CrossEnableZoom"))
                             .toBool();
        const QRect beforeAbout = preview->curIamgeRect();
        before = onScreen();
        wheelOver(cross, QPoint(20, 20), 120);
        QTest::qWait(200);
        seen.zoomedAgain = preview->curIamgeRect().width() < beforeAbout.width();
        seen.aboutCross = (onScreen() - before).manhattanLength();
        seen.pixelKept = onPixel();

        // ---- pictures of the cross ----
        const QPoint centre = cross->mapToGlobal(cross->crossPoint());
        for (const auto& skin : kSkins) {
            inSkin(w, skin.name);
            QCursor::setPos(centre);
            cross->setCursorPosition(centre);
            (void)QTest::qWaitFor(
                [&] { return cross->hoverState() == VeskCrossHelperWidget::HoverCentre; }, 1000);
            seen.tipShown = cross->hoverState() == VeskCrossHelperWidget::HoverCentre;
            save(overView(view, cross), QStringLiteral("cross_tip"), skin.name);
        }
        cross->menuAction(VeskCrossHelperWidget::ActLock)->trigger();
        seen.locked = cross->config()->GetCrossIsLocked();
        QCursor::setPos(centre + QPoint(0, 60));
        cross->setCursorPosition(centre + QPoint(0, 60));
        for (const auto& skin : kSkins) {
            inSkin(w, skin.name);
            save(overView(view, cross), QStringLiteral("cross_locked"), skin.name);
        }
        cross->menuAction(VeskCrossHelperWidget::ActLock)->trigger();
        for (const auto& skin : kSkins) {
            inSkin(w, skin.name);
            if (VeskCrossHelperWidgetEditor* editor = cross->editor()) {
                editor->show();
                QTest::qWait(100);
                save(editor->grab().toImage(), QStringLiteral("cross_editor"), skin.name);
                fit(editor, QStringLiteral("cross editor"), skin.name);
                editor->hide();
            }
        }

        // ---- the grid ----
        seen.gridShown
            = clickViewButton(id, "VeskGrid") && QTest::qWaitFor([&] { return grid->isVisible(); }, 3000);
        seen.gridOverPreview = grid->geometry() == QRect(preview->mapToGlobal(QPoint(0, 0)), preview->size());
        QImage lines = drawn(grid);
        seen.lines30
            = grid->spacing() == 30 && lit(lines, 30, 15) && lit(lines, 90, 15) && !lit(lines, 45, 15);
        seen.gridEditorOpened = inPopup<VeskGridWidgetEditor>([&] { clickViewButton(id, "VeskGridEditor"); },
            [&](VeskGridWidgetEditor* editor) { editor->spacingCombo()->setCurrentIndex(1); });
        seen.gapChosen = QLocalCfg::Instance()->RenderGridGap();
        lines = drawn(grid);
        seen.lines60
            = grid->spacing() == 60 && lit(lines, 60, 15) && lit(lines, 120, 15) && !lit(lines, 30, 15);
        for (const auto& skin : kSkins) {
            inSkin(w, skin.name);
            save(overView(view, grid), QStringLiteral("grid"), skin.name);
            if (VeskGridWidgetEditor* editor = grid->editor()) {
                for (int index : { 1, VeskGridWidgetEditor::kCustomIndex }) {
                    editor->spacingCombo()->setCurrentIndex(index);
                    editor->show();
                    QTest::qWait(100);
                    save(editor->grab().toImage(), QStringLiteral("grid_editor_%1").arg(editor->height()),
                        skin.name);
                    fit(editor, QStringLiteral("grid editor"), skin.name);
                    editor->hide();
                }
                editor->spacingCombo()->setCurrentIndex(1);
            }
        }
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());

    ASSERT_TRUE(seen.opened) << "VKGC0002 opened from the device list";
    ASSERT_TRUE(seen.grabbing);
    ASSERT_TRUE(seen.crossShown) << "the cross-line button shows the cross";
    EXPECT_TRUE(seen.buttonOn);
    EXPECT_TRUE(seen.imageCoor);
    EXPECT_TRUE(seen.overDisplay) << "laid over the image";
    EXPECT_TRUE(seen.centred);
    EXPECT_TRUE(seen.onPixelShown);
    EXPECT_TRUE(seen.zoomed);
    EXPECT_TRUE(seen.onPixelZoomed) << "a zoom step keeps the cross on its pixel";
    EXPECT_GT(seen.wheelMoved, 10) << "the wheel zooms about the pointer, not the cross";
    EXPECT_TRUE(seen.onPixelWheel);
    EXPECT_TRUE(seen.panned);
    EXPECT_TRUE(seen.onPixelPanned) << "a drag keeps the cross on its pixel";
    EXPECT_TRUE(seen.editorOpened);
    EXPECT_TRUE(seen.zoomTicked);
    EXPECT_TRUE(seen.zoomSaved) << "written when the editor closed";
    EXPECT_TRUE(seen.zoomedAgain);
    EXPECT_LE(seen.aboutCross, 2) << "with Zoom Center the wheel zooms about the cross";
    EXPECT_TRUE(seen.pixelKept);
    EXPECT_TRUE(seen.tipShown);
    EXPECT_TRUE(seen.locked);
    EXPECT_TRUE(seen.gridShown);
    EXPECT_TRUE(seen.gridOverPreview);
    EXPECT_TRUE(seen.lines30);
    EXPECT_TRUE(seen.gridEditorOpened);
    EXPECT_EQ(seen.gapChosen, 60);
    EXPECT_TRUE(seen.lines60) << "60 chosen in the editor moves the lines";
    EXPECT_EQ(seen.pictures.size(), 18);
    EXPECT_TRUE(seen.cut.isEmpty()) << seen.cut.join("\n").toStdString();
    EXPECT_TRUE(exitAsked);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
