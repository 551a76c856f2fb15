// The LUT editor in each skin, written as pictures for looking at: the fold
// line, the curve, the free line with a stroke, a zoomed window, and the
// message of an apply whose writes were partly refused over the editor.

#include "LUTCameraFixture.h"
#include "LUTSkin.h"
#include "TempDataRoot.h"
#include "TestWait.h"
#include "TextFit.h"

#include <QLUTDrawWidget.h>
#include <VeskLUTThread.h>

#include <QFunction.h>

#include <skinkit/CustomLoadingDialog.h>

#include <VeskCameraControl.h>
#include <VeskCameraSim.h>
#include <grabwire/GrabwireTypes.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

// Draws the LUT editor offscreen in three skins and saves the pictures, checking on the way that
// no text overflows its widget. Synthetic mouse and wheel events in the editor's logical
// coordinates drive the drawing, and the first test feeds the editor a ready table, so it needs no
// camera. The second connects a virtual camera, makes some of its writes fail, and lets a timer
// photograph and close the message box that the apply opens. Each test depends on SetUp having
// loaded the skin and on TearDown taking the process-wide settings back. The function here keeps
// ThreadSanitizer quiet about races inside the three named libraries.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\n";
}

namespace {

using Editor = QLUTDrawWidget;
// Id of the camera that the apply test connects and removes; the drawing test uses none.
constexpr long kLut = 95;

void mouse(Editor& e, QEvent::Type type, const QPoint& logical)
{
    // Logical points count up from the lower left of the plot, widget points down from the top, so
    // y is flipped: logical (60, 180) becomes widget (90, 90).
    const QPoint at(logical.x() + 30, 270 - logical.y());
    // The held buttons are the state after the event, so a release reports none while a press and
    // a move report the left one.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, e.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(&e, &event);
}

void wheelIn(Editor& e, const QPoint& logical, int steps)
{
    const QPointF at(logical.x() + 30, 270 - logical.y());
    for (int k = 0; k < steps; ++k) {
        // An angle delta of 120 is one notch of a common wheel. Each notch goes out as its own
        // event, so ten steps are ten separate zoom requests at the same point.
        QWheelEvent event(at, e.mapToGlobal(at.toPoint()), QPoint(), QPoint(0, 120), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&e, &event);
    }
}

QString outputFile(const char* skin, const char* what)
{
    // mkpath also succeeds when the directory exists, so every call may make it. The skin is part
    // of the name, which keeps the three runs from overwriting each other:
    // LUTEditor_Blue_Curve.png.
    QDir().mkpath(QStringLiteral(TARVO_TEST_OUTPUT_DIR));
    return QStringLiteral(TARVO_TEST_OUTPUT_DIR "/LUTEditor_%1_%2.png")
        .arg(QLatin1String(skin), QLatin1String(what));
}

// An editor with the 1024-entry table a camera read hands over.
void adoptStraight(Editor& e)
{
    QVector<QPoint> table;
    for (int i = 0; i < 1024; ++i)
        table.append(QPoint(i, 4 * i));
    // The table goes to the worker first, then the extents with their scales: 239/1023 is about
    // 0.234 per index and 239/4095 about 0.058 per value step. Values rise by 4, so the last entry
    // is 4092, just under the maximum of 4095.
    e.worker()->SetPointerVector(table);
    e.UpdateLutInfo(1023, 4095, 239.0f / 1023.0f, 239.0f / 4095.0f);
    e.ClearDraw();
}

class LUTScreens : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(LUTSkin::load(GetParam()));
        // The apply test compares English message text, so the language is fixed here for every
        // skin.
        Custom::setLanguage(Custom::En_us);
    }
    void TearDown() override
    {
        QFunction::setMessageBoxRunner(nullptr);
        // The apply test clears its fault only once the message box appears. Clearing again here
        // covers a run that ended before that.
        VeskSim_ClearFaults();
        LUTSkin::unload(GetParam());
    }

    void save(QWidget& editor, const char* what)
    {
        // With a parent, the whole page is grabbed, so the picture has the skin's background
        // around the editor.
        QWidget& w = editor.parentWidget() ? *editor.parentWidget() : editor;
        const QString file = outputFile(GetParam(), what);
        EXPECT_TRUE(w.grab().save(file)) << file.toStdString();
        EXPECT_EQ(TextFit::overflows(&w), QStringList()) << what;
    }

    TempDataRoot m_root;
};

// The editor on a feature page's background, as the image-processing page
// holds it.
QWidget* pageOf(QWidget* host)
{
    // The colour is looked up at the time of the call, so the skin must already be loaded. Filling
    // has to be switched on for the widget to paint the brush itself.
    QPalette palette = host->palette();
    palette.setBrush(
        QPalette::Window, Custom::getDataBaseColor(QStringLiteral("IVeskFeatureWidgetColor_Background")));
    host->setPalette(palette);
    host->setAutoFillBackground(true);
    return host;
}

TEST_P(LUTScreens, LineTypesAndZoom)
{
    QWidget page;
    pageOf(&page)->resize(300, 300);
    // The page owns the editor and deletes it, so the reference is good as long as the page lives.
    Editor& e = *new Editor(&page);
    adoptStraight(e);
    page.show();
    save(e, "FoldLine");

    e.SetDrawLineChanged(Editor::LINE_CURVE);
    // The press has to land on the curve: index 255 of 1023 lies about 60 of 240 units across, and
    // the value is scaled to the same height. A value of 1020, for example, gives 59.
    mouse(e, QEvent::MouseButtonPress, QPoint(60, int(e.smoothTable()[255].y() * 240.0 / 4095.0)));
    mouse(e, QEvent::MouseMove, QPoint(60, 180));
    save(e, "CurveHeld");
    mouse(e, QEvent::MouseButtonRelease, QPoint(60, 180));
    save(e, "Curve");

    e.SetDrawLineChanged(Editor::LINE_FREE);
    mouse(e, QEvent::MouseButtonPress, QPoint(10, 20));
    for (const QPoint& p : { QPoint(60, 200), QPoint(120, 60), QPoint(180, 150), QPoint(235, 230) })
        mouse(e, QEvent::MouseMove, p);
    mouse(e, QEvent::MouseButtonRelease, QPoint(235, 230));
    save(e, "FreeLineStroke");

    e.SetDrawLineChanged(Editor::LINE_FOLD);
    // The wheel turns over logical (120, 120), the middle of the plot, and the ten notches must
    // show up as zoom level 10.
    wheelIn(e, QPoint(120, 120), 10);
    EXPECT_EQ(e.zoomLevel(), 10);
    save(e, "FoldLineZoom10");
}

// The message of an apply whose writes the camera partly refused, as the
// program shows it over the editor.
TEST_P(LUTScreens, PartialApplyMessageOverTheEditor)
{
    ASSERT_TRUE(LUTCamera::loadConfig(m_root.filePath("sim")));
    ASSERT_TRUE(LUTCamera::connect(kLut, LUMO_INTERFACE_USB3, LUTCamera::kLut1024Serial));
    {
        // The block destroys the host, and with it the editor and the timer, before the camera is
        // removed below.
        QWidget host;
        pageOf(&host)->resize(520, 360);
        auto* e = new Editor(&host);
        e->move(110, 30);
        host.show();
        e->resetCameraID(kLut);
        // The read of the camera's table must be over before the stroke and the fault, or it could
        // overwrite the one and run into the other.
        ASSERT_TRUE(TestWait::until([e] { return !e->isBusy(); }, 30000));
        e->SetDrawLineChanged(Editor::LINE_FREE);
        mouse(*e, QEvent::MouseButtonPress, QPoint(0, 230));
        mouse(*e, QEvent::MouseMove, QPoint(240, 15));
        mouse(*e, QEvent::MouseButtonRelease, QPoint(240, 15));

        QImage shot;
        QStringList overflow;
        QString text;
        // The box is modal, so the test cannot count on getting control back while it is open. A
        // timer started before the apply still fires and can handle it from inside.
        auto* timer = new QTimer(&host);
        QObject::connect(timer, &QTimer::timeout, [&] {
            QWidget* box = QApplication::activeModalWidget();
            // The loading dialog is modal too, and a box may be found before it is visible; both
            // are left for a later tick.
            if (!box || qobject_cast<CustomLoadingDialog*>(box) || !box->isVisible())
                return;
            for (QLabel* label : box->findChildren<QLabel*>())
                text += label->text() + "|";
            // Each label adds at least its separator, so the text is empty only if the box has no
            // labels yet.
            if (text.isEmpty())
                return;
            timer->stop();
            VeskSim_ClearFaults();
            overflow = TextFit::overflows(box);
            // The box is a window of its own and missing from the host's grab, so it is painted
            // in, centred: a 300 by 160 box on the 520 by 360 host starts at (110, 100). A filled
            // shot is also what the wait below looks for.
            shot = host.grab().toImage();
            QPainter painter(&shot);
            const QImage boxImage = box->grab().toImage();
            painter.drawImage(
                (shot.width() - boxImage.width()) / 2, (shot.height() - boxImage.height()) / 2, boxImage);
            painter.end();
            // Closing the box is part of the job; the apply cannot finish while it stays open.
            if (auto* dialog = qobject_cast<QDialog*>(box))
                dialog->accept();
            else
                box->close();
        });
        timer->start(50);
        // An entry takes two writes, index and value, so 1024 entries make 2048 writes. The 1000th
        // and the 2000th are refused, which gives the 2 of 1024 in the message.
        ASSERT_EQ(
            VeskSim_InjectFault("VESK_CC_SetIntValueEx", VESK_ST_GC_TIMEOUT, VESKSIM_FAULT_EVERY_NTH, 1000),
            0);
        e->SetToCamera();
        ASSERT_TRUE(TestWait::until([&shot] { return !shot.isNull(); }, 30000));
        ASSERT_TRUE(TestWait::until([e] { return !e->isBusy(); }, 30000));
        // Line breaks are taken out of a copy so that a wrapped sentence still matches; the
        // untouched text is kept for the failure output.
        const QString shown = QString(text).remove("\r\n");
        EXPECT_TRUE(shown.contains("Applying to camera failed.")) << text.toStdString();
        EXPECT_TRUE(shown.contains("2 of 1024 entries could not be written.")) << text.toStdString();
        EXPECT_EQ(overflow, QStringList());
        const QString file = outputFile(GetParam(), "PartialApplyMessage");
        EXPECT_TRUE(shot.save(file)) << file.toStdString();
    }
    LUTCamera::remove(kLut);
}

// The skin name is both the parameter and the test suffix, so it may hold only characters gtest
// accepts in names.
INSTANTIATE_TEST_SUITE_P(Skins, LUTScreens, ::testing::Values("Default", "GrayWhite", "Blue"),
    [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
