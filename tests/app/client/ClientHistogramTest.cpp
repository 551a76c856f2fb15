// The histogram tool as a user meets it, in this process under X over the
// virtual cameras: the program's own start-up, VKGC0002 (showing its still
// gradient) opened by a double-click in the device list and started from its
// view's toolbar; the toolbar's histogram button opens the tool, whose
// statistics are those of the task's frame; in "Line Profile" the profile
// follows the mouse over the preview; the ROI button and a rectangle dragged
// on the preview bring up the overlay with the region's curves; Export,
// with the save dialog answered, writes the CSV file; the button again
// closes the tool. Pictures of the tool (histogram and profile of the colour
// camera) and of the overlay in each skin are written for looking at.
#include "COMMONINTERFACE.h"
#include "ClientProgram.h"
#include "HistogramPlot.h"
#include "QCameraTask.h"
#include "QDataProcessManager.h"
#include "QPreviewWidget.h"
#include "QRenderToolBar.h"
#include "QRenderWidget.h"
#include "QVeskMainWindow.h"
#include "SubHistogramPlot.h"
#include "VeskHistogramIntake.h"
#include "VeskHistogramSubWidget.h"
#include "VeskHistogramWidget.h"
#include "VeskStartup.h"

#include "TempDataRoot.h"
#include "TextFit.h"

#include <basekit/VeskFunction.h>
#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomSpinBox.h>
#include <skinkit/CustomTableWidget.h>

#include <qwt_plot_curve.h>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace ClientProgram;

namespace {

// A writable array, because it goes into argv as a char*, which a string literal cannot be bound
// to in C++.
char g_programName[] = "Tarvo";
const QString kColour = QStringLiteral("VKGC0002");

// Action numbers given to the main window's GetAction. "Default" comes last, so each round through
// the skins ends in it and the next steps start from there.
const struct {
    int action;
    const char* name;
} kSkins[] = { { 42, "GrayWhite" }, { 43, "Blue" }, { 41, "Default" } };

// The task's frame as the tool computes it: BayerRG8 turned into RGB8 by
// the image library.
std::vector<unsigned char> referenceRgb(QCameraTask* task, int& w, int& h)
{
    // The size goes back to the caller through w and h even when the result is empty, so w and h
    // mean something to the caller only together with a non-empty result.
    _VESKCC_INTVALUE_EX_T width {}, height {};
    task->GetIntegerNodePropertyValue(QStringLiteral("Width"), &width);
    task->GetIntegerNodePropertyValue(QStringLiteral("Height"), &height);
    w = int(width.nCurValue);
    h = int(height.nCurValue);
    QByteArray frame = task->CopyCurrentFrame();
    std::vector<unsigned char> out(size_t(w) * h * 3);
    // BayerRG8 holds one byte a pixel and RGB8 three: a 4 by 2 frame needs 8 bytes in and 24 out.
    // A shorter copy, such as an empty one before a frame is held, gives an empty vector, on which
    // the caller tries again.
    if (frame.size() < w * h)
        return {};
    QDataProcessManager process(-78);
    process.CreateHandle();
    _VESK_CONVERT_PIXEL_PARAM_EX_ p;
    // Cleared first, so the fields not set below are zero rather than whatever was on the stack.
    std::memset(&p, 0, sizeof p);
    p.nWidth = unsigned(w);
    p.nHeight = unsigned(h);
    p.enSrcPixelType = QDataProcessManager::GetConvertPixelFormat(VeskPixel::BayerRG8);
    // The parameters only point into frame and out; both are locals that outlive the conversion
    // call, and out already has its full size, as the converter is given a raw buffer that cannot
    // grow.
    p.pSrcData = reinterpret_cast<unsigned char*>(frame.data());
    p.nSrcDataLen = unsigned(w * h);
    p.enDstPixelType = VESK_PIXEL_TYPE_RGB8;
    p.pDstBuffer = out.data();
    p.nDstBufferSize = unsigned(out.size());
    // Any result but 0 counts as a failure and looks to the caller just like a frame that has not
    // come yet.
    if (process.CoverPixelType(p) != 0)
        return {};
    return out;
}

// Adds up the y values of a curve. Over a histogram curve this gives one figure for how much was
// counted, by which a region can be told from the whole frame.
double sumOf(const QwtPlotCurve* curve)
{
    double s = 0;
    // The null test stands in the loop condition, before dataSize is asked for, so a missing curve
    // sums to 0.
    for (size_t i = 0; curve && i < curve->dataSize(); ++i)
        s += curve->sample(int(i)).y();
    return s;
}

} // namespace

// The user's steps run in the started hook, inside VeskStartup::run, and only note what they saw;
// the checks follow once the program has ended. A failed ASSERT inside the hook would return from
// the lambda alone, past the quit that lets run come to an end.
TEST(ClientHistogram, TheHistogramToolAsAUserMeetsIt)
{
    // The flags start as false and the locations as -1, so a step that was not reached after an
    // early return reads as failed and not as passed.
    struct {
        bool opened = false;
        bool grabbing = false;
        bool toolShown = false;
        bool buttonOn = false;
        bool statsShown = false;
        bool referenceTaken = false;
        // Minimum, maximum and mean of a channel as the table's own text; index 0 is red, 1 green,
        // 2 blue.
        QStringList table[3];
        QStringList expected[3];
        double deviation[3] = {};
        double expectedDeviation[3] = {};
        bool profileChosen = false;
        QString located;
        int locationX = -1;
        int locationY = -1;
        std::vector<double> profile;
        std::vector<double> expectedProfile;
        bool roiHidTool = false;
        bool overlayShown = false;
        bool rectangleShown = false;
        double fullCount = 0;
        double regionCount = 0;
        bool overlayFed = false;
        bool toolBack = false;
        QString proposed;
        QStringList csv;
        bool exported = false;
        bool restedOnStop = false;
        bool workOnStart = false;
        bool restartClicked = false;
        bool regrabbing = false;
        bool closedAgain = false;
        bool buttonOff = false;
        QStringList pictures;
        QStringList blankPictures;
        QStringList cut;
        QStringList unreadable;
    } seen;
    bool exitAsked = false;

    TempDataRoot root;
    placeVirtualProducer(root);
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    const QString folder = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);
    // Saves a grab of the widget and gathers what is wrong with it into lists instead of failing
    // at once, so one run reports on each picture taken. The skin's name is part of the file name,
    // which keeps the pictures from overwriting each other.
    const auto picture = [&](QWidget* widget, const QString& what, const char* skin) {
        const QImage image = widget->grab().toImage();
        const QString name = folder + QStringLiteral("/%1_%2.png").arg(what, QLatin1String(skin));
        if (image.save(name))
            seen.pictures << name;
        QSet<QRgb> colours;
        // Every second pixel of every second row is enough: a 300 by 200 picture gives 15000
        // samples. A plain fill has a single colour, while drawn text and curves bring in more, so
        // fewer than 8 counts as blank.
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                colours.insert(image.pixel(x, y));
        if (colours.size() < 8)
            seen.blankPictures << name;
        for (const QString& c : TextFit::overflows(widget))
            seen.cut << QStringLiteral("%1, %2: %3").arg(what, QLatin1String(skin), c);
        for (const QString& c : TextFit::lowContrast(widget))
            seen.unreadable << QStringLiteral("%1, %2: %3").arg(what, QLatin1String(skin), c);
    };
    const auto inEachSkin = [&](QVeskMainWindow* w, QWidget* widget, const QString& what) {
        for (const auto& skin : kSkins) {
            w->OnMenuActionTriggered(w->GetAction(skin.action));
            // The wait keeps the event loop running, so that the restyling and the repaints it
            // causes are done before the picture is taken.
            QTest::qWait(600);
            picture(widget, what, skin.name);
        }
    };

    // The waits in here run the event loop themselves, so the program goes on working while the
    // hook is active. Each way out of the hook has to pass through quitFromTitleBar.
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        long id = -1;
        QTreeWidget* tree = listedCamera(w, kColour, &id);
        // Each part runs only if the one before it succeeded, so a camera that is not listed costs
        // no waiting time and leaves task null below.
        seen.opened = tree && doubleClickRow(tree, kColour)
            && QTest::qWaitFor([&] { return connected(id); }, 10000)
            && QTest::qWaitFor([&] { return COMMONINTERFACE::findRenderWidget(id) != nullptr; }, 5000);
        QCameraTask* task = seen.opened ? cameraTask(id) : nullptr;
        // The still gradient: every frame the same, so the tool's figures
        // can be set against any frame of the task.
        if (task)
            task->SetEnumerationNodePropertyValue(QStringLiteral("TestPattern"), 2);
        // Waiting for more than 10 frames shows that images really flow, not merely that the state
        // says grabbing.
        seen.grabbing = task && clickViewButton(id, "VeskGrabbing")
            && QTest::qWaitFor([&] { return grabbing(id) && framesOf(id) > 10; }, 5000);
        // A null view, or a widget of another type, ends as a null pointer here; the test below
        // catches them all, and the steps after it use view, tool and overlay without asking
        // again.
        auto* view = qobject_cast<QRenderWidget*>(COMMONINTERFACE::findRenderWidget(id));
        auto* tool = view ? qobject_cast<VeskHistogramWidget*>(view->histogramWidget()) : nullptr;
        auto* overlay = view ? qobject_cast<VeskHistogramSubWidget*>(view->histogramSubWidget()) : nullptr;
        if (!seen.grabbing || !tool || !overlay) {
            quitFromTitleBar(w, &exitAsked);
            return;
        }

        // The toolbar's button opens the tool.
        seen.toolShown = clickViewButton(id, "VeskHistogram")
            && QTest::qWaitFor([&] { return tool->isVisible(); }, 3000);
        seen.buttonOn = view->embeddedToolBar() && view->embeddedToolBar()->isHistogramShown();
        CustomTableWidget* table = tool->table();
        // Row 1 is red, followed by green and blue. The hidden test comes first, so the cell's
        // text is read only when the row is shown; text in it means that a first frame has been
        // worked out.
        seen.statsShown = QTest::qWaitFor(
            [&] { return !table->isRowHidden(1) && !table->item(1, 2)->text().isEmpty(); }, 10000);
        int fw = 0, fh = 0;
        std::vector<unsigned char> rgb;
        // The task hands out a copy of its frame once one is held.
        seen.referenceTaken = QTest::qWaitFor(
            [&] {
                rgb = referenceRgb(task, fw, fh);
                return !rgb.empty();
            },
            5000);
        if (seen.statsShown && !rgb.empty()) {
            // The figures are worked out independently of the tool, from interleaved bytes:
            // channel k of pixel i lies at i * 3 + k. The low and high bounds start at the
            // opposite ends, so the first value sets both.
            for (int k = 0; k < 3; ++k) {
                int low = 255, high = 0;
                double sum = 0, squares = 0;
                const size_t n = size_t(fw) * fh;
                for (size_t i = 0; i < n; ++i) {
                    const int v = rgb[i * 3 + k];
                    low = std::min(low, v);
                    high = std::max(high, v);
                    sum += v;
                    squares += double(v) * v;
                }
                // The text is compared exactly, so the mean is narrowed to float and written with
                // six significant digits: a mean of one third becomes "0.333333".
                const float mean = float(sum / double(n));
                seen.expected[k] = QStringList { QString::number(low), QString::number(high),
                    QString::number(mean, 'g', 6) };
                // Mean of the squares less the square of the mean. For the values 10 and 20 that
                // is 250 - 225 = 25, hence a deviation of 5.
                seen.expectedDeviation[k] = std::sqrt(squares / double(n) - (sum / n) * (sum / n));
                seen.table[k] = QStringList { table->item(1 + k, 2)->text(), table->item(1 + k, 3)->text(),
                    table->item(1 + k, 4)->text() };
                // Taken as a number, unlike the other cells, because it is compared with a
                // tolerance.
                seen.deviation[k] = table->item(1 + k, 5)->text().toDouble();
            }
        }
        // Summed while the tool still works on the whole frame; it is the upper bound for the
        // region's sum later.
        seen.fullCount = sumOf(tool->plot()->GetPlotCurve(1));
        inEachSkin(w, tool, QStringLiteral("histogram_colour"));

        // "Line Profile" from the combo by keys; the mouse over the preview's
        // image sets the location, and the next frames draw that row.
        QTest::mouseClick(tool->viewModeCombo(), Qt::LeftButton);
        // The opened list may hold the keyboard focus instead of the combo, so the keys go to
        // whichever widget has it, and to the combo if none does.
        QTest::keyClick(
            QApplication::focusWidget() ? QApplication::focusWidget() : tool->viewModeCombo(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : tool->viewModeCombo(),
            Qt::Key_Return);
        // A popup left open would take the next mouse events away from the preview.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->hide();
        seen.profileChosen = tool->viewModeCombo()->currentIndex() == 1;
        QWidget* preview = view->previewWidget();
        // -1 marks that no position has come yet; the wait below ends with the first x of 0 or
        // more.
        QPoint underMouse(-1, -1);
        QObject::connect(
            view, &QRenderWidget::SigMousePos, tool, [&underMouse](QPoint p) { underMouse = p; });
        // The tool is dragged aside first, off the preview's left half.
        const int right = QApplication::primaryScreen()->geometry().right();
        // On a screen 1920 wide starting at 0, right is 1919 and the tool's left edge goes to
        // 1619.
        tool->move(right - 300, tool->y());
        QTest::qWait(300);
        const QPoint at(preview->width() / 4, preview->height() / 3);
        QCursor::setPos(preview->mapToGlobal(at));
        // Besides setting the cursor, a move event is sent to the widget that is topmost at that
        // point, in its own coordinates, since the preview may be covered by a child that receives
        // the mouse.
        if (QWidget* surface = QApplication::widgetAt(QCursor::pos()))
            QTest::mouseMove(surface, surface->mapFromGlobal(QCursor::pos()));
        (void)QTest::qWaitFor([&] { return underMouse.x() >= 0; }, 3000);
        seen.located = QStringLiteral("%1, %2").arg(underMouse.x()).arg(underMouse.y());
        seen.locationX = tool->locationX()->value();
        seen.locationY = tool->locationY()->value();
        // The row comes from the tool, so it is checked against the frame before it is used as an
        // index. With a width of 4, row 1 and x 2 the red byte is at (1 * 4 + 2) * 3 = 18.
        if (!rgb.empty() && seen.locationY >= 0 && seen.locationY < fh) {
            for (int x = 0; x < fw; ++x) {
                const int v = rgb[(size_t(seen.locationY) * fw + x) * 3];
                // The curve is expected without points for zero values: a row of 0, 5, 9 gives the
                // profile 5, 9.
                if (v != 0)
                    seen.expectedProfile.push_back(v);
            }
        }
        (void)QTest::qWaitFor(
            [&] {
                // Read afresh on each try, as the curve changes with the frames. The wait's result
                // is dropped on purpose: the last reading stays in seen.profile, and the
                // comparison after the run shows how it differs.
                const QwtPlotCurve* red = tool->plot()->GetPlotCurve(1);
                seen.profile.clear();
                for (size_t i = 0; red && i < red->dataSize(); ++i)
                    seen.profile.push_back(red->sample(int(i)).y());
                return tool->locationRow()->isVisible() && seen.profile == seen.expectedProfile;
            },
            10000);
        inEachSkin(w, tool, QStringLiteral("profile_colour"));

        // Back to the histogram, then the region: the tool hides, the
        // overlay stands in for it and the rectangle is drawn on the preview.
        QTest::mouseClick(tool->viewModeCombo(), Qt::LeftButton);
        QTest::keyClick(
            QApplication::focusWidget() ? QApplication::focusWidget() : tool->viewModeCombo(), Qt::Key_Up);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : tool->viewModeCombo(),
            Qt::Key_Return);
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->hide();
        (void)QTest::qWaitFor([&] { return !tool->locationRow()->isVisible(); }, 5000);
        QTest::mouseClick(tool->roiButton(), Qt::LeftButton);
        seen.roiHidTool = QTest::qWaitFor([&] { return !tool->isVisible(); }, 3000);
        seen.overlayShown = QTest::qWaitFor([&] { return overlay->isVisible(); }, 3000);
        QWidget* rectangle = nullptr;
        seen.rectangleShown = QTest::qWaitFor(
            [&] {
                // Found by its class name at run time, so the test needs no declaration of the
                // class.
                for (QWidget* c : preview->findChildren<QWidget*>()) {
                    if (qstrcmp(c->metaObject()->className(), "CustomDrawRectDialog") == 0 && c->isVisible())
                        rectangle = c;
                }
                return rectangle != nullptr;
            },
            3000);
        // On a preview of 800 by 600 the drag goes from (200, 150) to (400, 300), a sixteenth of
        // its area, so the region's sum must fall well below the full one.
        const QSize s = preview->size();
        dragOnPreview(preview, QPoint(s.width() / 4, s.height() / 4), QPoint(s.width() / 2, s.height() / 2));
        seen.overlayFed = QTest::qWaitFor(
            [&] {
                // Above 0 rules out a curve not fed yet, below the full count rules out one that
                // still covers the whole frame. The last sum is kept for the failure message.
                seen.regionCount = sumOf(overlay->plot()->GetPlotCurve(1));
                return seen.regionCount > 0 && seen.regionCount < seen.fullCount;
            },
            10000);
        inEachSkin(w, overlay, QStringLiteral("overlay_colour"));
        QTest::mouseClick(overlay->unfoldButton(), Qt::LeftButton);
        seen.toolBack = QTest::qWaitFor([&] { return tool->isVisible() && !overlay->isVisible(); }, 3000);
        QTest::mouseClick(tool->fullButton(), Qt::LeftButton);

        // Export, answered in the save dialog.
        const QString csv = root.filePath(QStringLiteral("histogram.csv"));
        // Arranged before the click, because the click is what brings the dialog up. The name the
        // dialog proposes is kept for the check, while the answer sends the file to the test's own
        // folder.
        answerNextFileDialog(
            w, [&](const QString&) { return csv; }, &seen.proposed);
        QTest::mouseClick(tool->exportButton(), Qt::LeftButton);
        // The file can exist before its last line is written, so the end of the export is awaited
        // too.
        seen.exported = QTest::qWaitFor([&] { return QFile::exists(csv) && !tool->isExporting(); }, 15000);
        QTest::qWait(2500); // the hint closes itself
        QFile file(csv);
        // If the file cannot be opened the list stays empty, and the size check after the run
        // stops the test before any line is indexed.
        if (file.open(QIODevice::ReadOnly))
            seen.csv = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));

        // Grabbing stopped from the toolbar rests the tool; started again,
        // it works again.
        seen.restedOnStop = clickViewButton(id, "VeskGrabbing")
            && QTest::qWaitFor([&] { return !grabbing(id) && !tool->intake()->isWork(); }, 5000);
        QTest::qWait(500);
        seen.restartClicked = clickViewButton(id, "VeskGrabbing");
        // Kept apart from the click's own result, so a failure tells whether the button was missed
        // or the camera did not start again.
        seen.regrabbing = seen.restartClicked && QTest::qWaitFor([&] { return grabbing(id); }, 5000);
        seen.workOnStart = QTest::qWaitFor([&] { return tool->intake()->isWork(); }, 5000);

        // The toolbar's button again closes the tool.
        seen.closedAgain = clickViewButton(id, "VeskHistogram")
            && QTest::qWaitFor([&] { return !tool->isVisible(); }, 3000);
        seen.buttonOff = view->embeddedToolBar() && !view->embeddedToolBar()->isHistogramShown();
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    // Ends with a null pointer, as the argv of a real main does.
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    // The hook holds references to this test's locals, so it must not stay set once the test
    // returns.
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());

    ASSERT_TRUE(seen.opened) << "VKGC0002 opened from the device list";
    ASSERT_TRUE(seen.grabbing);
    ASSERT_TRUE(seen.toolShown) << "the toolbar's button opens the tool";
    EXPECT_TRUE(seen.buttonOn);
    ASSERT_TRUE(seen.statsShown) << "rows Red, Green and Blue filled";
    ASSERT_TRUE(seen.referenceTaken) << "a copy of the task's frame";
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(seen.table[k], seen.expected[k]) << "channel " << k;
        // A thousandth of the deviation, but at least 0.001: 50 allows 0.05, while 0.2 still
        // allows 0.001.
        EXPECT_NEAR(
            seen.deviation[k], seen.expectedDeviation[k], 1e-3 * std::max(1.0, seen.expectedDeviation[k]));
    }
    EXPECT_TRUE(seen.profileChosen);
    const QString xy = QStringLiteral("%1, %2").arg(seen.locationX).arg(seen.locationY);
    EXPECT_EQ(seen.located, xy) << "the location boxes hold the pixel under the mouse";
    // Without this, two empty profiles would compare equal and the next check would pass with
    // nothing drawn.
    EXPECT_FALSE(seen.expectedProfile.empty());
    EXPECT_EQ(seen.profile, seen.expectedProfile) << "the red curve is the row under the mouse";
    EXPECT_TRUE(seen.roiHidTool);
    EXPECT_TRUE(seen.overlayShown);
    EXPECT_TRUE(seen.rectangleShown);
    EXPECT_TRUE(seen.overlayFed) << "region " << seen.regionCount << " of " << seen.fullCount;
    EXPECT_TRUE(seen.toolBack);
    EXPECT_TRUE(seen.exported);
    EXPECT_TRUE(seen.proposed.contains(QRegExp("Histogram_\\d{14}\\.csv$"))) << seen.proposed.toStdString();
    ASSERT_GE(seen.csv.size(), 6);
    EXPECT_EQ(seen.csv.at(0).toStdString(), "Channel,Min,Max,Mean,Std.Deviation");
    EXPECT_TRUE(seen.csv.at(1).startsWith("r,"));
    EXPECT_EQ(seen.csv.at(5).toStdString(), "axis x,r,g,b");
    // Six lines come before the values, at 0 to 5; the values take 6 to 261, and splitting after
    // the last line end leaves one empty string, 263 in all.
    EXPECT_EQ(seen.csv.size(), 6 + 256 + 1) << "256 values and the last line end";
    EXPECT_TRUE(seen.restedOnStop) << "grabbing stopped: the tool's work is off";
    EXPECT_TRUE(seen.restartClicked);
    EXPECT_TRUE(seen.regrabbing);
    EXPECT_TRUE(seen.workOnStart);
    EXPECT_TRUE(seen.closedAgain);
    EXPECT_TRUE(seen.buttonOff);
    // Three widgets or views in three skins each; a picture that could not be saved is missing
    // from the count.
    EXPECT_EQ(seen.pictures.size(), 9);
    EXPECT_TRUE(seen.blankPictures.isEmpty()) << seen.blankPictures.join("\n").toStdString();
    EXPECT_TRUE(seen.cut.isEmpty()) << seen.cut.join("\n").toStdString();
    EXPECT_TRUE(seen.unreadable.isEmpty()) << seen.unreadable.join("\n").toStdString();
    EXPECT_TRUE(exitAsked);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
