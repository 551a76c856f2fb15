// The image tools on the live cameras, as a user reaches them in this process
// under X: VKGC0002 and VKGM0001 opened from the device list, dragged into a
// four-window division and grabbing; the colour camera's view then taken
// over the whole grid with a double-click, and one table of tools, each
// opened through the user's own path (the view's toolbar, the status bar,
// the Features dock, the Settings menu, the device list's context menu) and
// checked on the program's widgets, the camera or the files it writes. A
// line-scan camera with flat-field calibration, listed beside the two, is
// dragged into a third cell for the flat-field tool.
#include "COMMONINTERFACE.h"
#include "ClientProgram.h"
#include "HistogramPlot.h"
#include "IVeskFeaturePanel.h"
#include "OverlayShape.h"
#include "QCameraTask.h"
#include "QLocalCfg.h"
#include "QOptionsWidget.h"
#include "QPrevStatusBar.h"
#include "QPreviewWidget.h"
#include "QRecordingCfg.h"
#include "QRenderToolBar.h"
#include "QRenderWidget.h"
#include "QSubPrevWidget.h"
#include "QVeskMainWindow.h"
#include "VeskAWBWidget.h"
#include "VeskCCMWidget.h"
#include "VeskCrossHelperWidget.h"
#include "VeskDpcTable.h"
#include "VeskGridWidget.h"
#include "VeskHistogramWidget.h"
#include "VeskImgProcessingFeature.h"
#include "VeskRecordingTipWidget.h"
#include "VeskStartup.h"

#include "LogKeeper.h"
#include "TempDataRoot.h"

#include <QLUTDrawWidget.h>
#include <QPropertyLineEdit.h>
#include <basekit/VeskFunction.h>
#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomFolderSelectWidget.h>
#include <skinkit/CustomListWidget.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomSaveDoneHintDlg.h>
#include <skinkit/CustomSpinBox.h>

#include <qwt_plot_curve.h>

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <iostream>
#include <numeric>
#include <optional>
#include <vector>

using namespace ClientProgram;

namespace {

// A writable array rather than a string literal, because the test puts it into argv, whose
// elements are plain char pointers, and C++ does not convert a literal to one.
char g_toolsProgramName[] = "Tarvo";
// The three names are what openIntoCell and listedCamera are given to find a camera. The line-scan
// name also has to match a section of flatfield.ini, since configWithLineScan looks for
// "[Device.VKGL0031]" there.
const QString kToolsColour = QStringLiteral("VKGC0002");
const QString kToolsMono = QStringLiteral("VKGM0001");
const QString kToolsLineScan = QStringLiteral("VKGL0031");

// What the rows share: the program's window, the two grabbing cameras and
// the folders the run writes into.
struct Live {
    QVeskMainWindow* w = nullptr;
    // Both ids stay at -1 until openIntoCell has filled them. The walk over the table starts after
    // both cameras opened without an error, so a row can take them as valid.
    long colour = -1;
    long mono = -1;
    // The folder set as the output folder before the program starts. The "options dialog" row
    // points the program at root/chosen instead, so whatever is saved by rows after that one no
    // longer lands here.
    QString shots;
    QString root;
    // Belongs to the started hook, which sets it just before a row runs. It holds what the boxes
    // and notices said, in order and from the first row on, so a row that searches it also sees
    // the texts of earlier rows.
    const BoxKeeper* boxes = nullptr;
};

// A row of the table: the tool, the path by which the user reaches it, what
// it must show or change; run does it and answers what went wrong (empty
// when it did what it must).
struct Tool {
    const char* tool;
    const char* path;
    const char* check;
    // Called once, inside the program's event loop and with the program's window active. A
    // non-empty answer becomes the row's failure text. The later rows still run after it, which is
    // why a row tries to put back what it opened or switched before it answers.
    std::function<QString(Live&)> run;
    // The texts that the boxes and notices the tool brings up start with.
    std::vector<const char*> boxes = {};
    // The colour camera's view over the whole grid (else the four cells).
    bool overGrid = true;
};

// Looked up anew on each call, so no row holds on to a view from an earlier row. Null when the
// camera has no view or when the widget found is of another class, because qobject_cast passes
// null through.
QRenderWidget* liveView(long id)
{
    return qobject_cast<QRenderWidget*>(COMMONINTERFACE::findRenderWidget(id));
}

// Copies the heights of the curve's samples; for a histogram, sample i is the count of value i.
// The curve is tested in the loop condition, so a null curve gives an empty vector, which callers
// read as "nothing drawn yet".
std::vector<double> samplesOf(const QwtPlotCurve* curve)
{
    std::vector<double> out;
    for (size_t i = 0; curve && i < curve->dataSize(); ++i)
        out.push_back(curve->sample(int(i)).y());
    return out;
}

// The start value is 0.0 and not 0: std::accumulate adds up in the type of its start value, so an
// int would cut every partial sum down to a whole number.
double countOf(const std::vector<double>& curve)
{
    return std::accumulate(curve.begin(), curve.end(), 0.0);
}

// How far apart two histograms lie, as a share of the first one's count.
double spread(const std::vector<double>& a, const std::vector<double>& b)
{
    // A sample that moves from one bin to another counts twice, once where it is missing and once
    // where it is new. With a = {10, 0, 10} and b = {0, 10, 10} the total is 20 and the distance
    // 10 + 10, so the answer is 1. Bins missing from b count as 0, and an empty or all-zero a
    // gives 0, which reads as "no change".
    double total = 0, apart = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        total += a[i];
        apart += std::fabs(a[i] - (i < b.size() ? b[i] : 0));
    }
    return total > 0 ? apart / total : 0;
}

// Whether the overlay draws at the pixel (a clear overlay has alpha 0).
bool drawnAt(const QImage& image, int x, int y)
{
    // Column x - 1 is read as well, so a vertical line lying one pixel to the left still counts;
    // this is why x has to be at least 1. Points outside the image answer false, because
    // QImage::pixel must not be asked for them.
    if (x < 1 || y < 0 || x >= image.width() || y >= image.height())
        return false;
    return qAlpha(image.pixel(x, y)) > 40 || qAlpha(image.pixel(x - 1, y)) > 40;
}

int picturesIn(const QString& folder)
{
    // One search per pattern, added up. A file name ends in one extension, so no picture is
    // counted twice.
    int n = 0;
    for (const char* pattern : { "*.bmp", "*.png", "*.jpg", "*.tif", "*.raw" })
        n += filesBelow(folder, QLatin1String(pattern)).size();
    return n;
}

// Works the Settings dialog while its modal loop runs, then presses the
// named button of its button bar.
void workOptionsDialog(
    QWidget* owner, std::function<void(QOptionsWidget*)> work, const QString& button, bool* done)
{
    // Must be called before the click that opens the dialog: the modal loop holds that click until
    // the dialog closes, and this timer is what still runs meanwhile. A tick that finds no visible
    // Settings dialog returns and leaves the matter to the next one.
    auto* poll = new QTimer(owner);
    QObject::connect(poll, &QTimer::timeout, owner, [poll, work, button, done] {
        auto* dialog = qobject_cast<QOptionsWidget*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before the work starts, because the work waits in event loops of its own and has
        // to be done once. The timer is released with deleteLater since this code runs inside its
        // own signal.
        poll->stop();
        poll->deleteLater();
        work(dialog);
        for (CustomPushButton* b : dialog->findChildren<CustomPushButton*>()) {
            if (b->isVisible() && b->text() == button) {
                // The flag is set when the named button was found and pressed. If the dialog has
                // no such button, done keeps its false value and the caller can tell.
                QTest::mouseClick(b, Qt::LeftButton);
                *done = true;
                break;
            }
        }
    });
    poll->start(50);
}

// The camera's dead-pixel table: device memory of 16 KiB at 0x70000,
// 4-byte entries, big-endian (the camera says so).
constexpr long long kDeadPixelTable = 0x70000;
// 16384 bytes at 4 bytes an entry make room for 4096 entries.
constexpr int kDeadPixelBytes = 16384;

// Reads the raw bytes without decoding them, so they can be compared with what deadPixelEntries
// builds. A missing camera or a failed read gives an empty array, which cannot equal a non-empty
// expected start and so shows up as a failed import.
QByteArray deadPixelTable(long id)
{
    QByteArray bytes(kDeadPixelBytes, '\0');
    QCameraTask* task = cameraTask(id);
    if (!task || !task->GetValueFromReg(kDeadPixelTable, bytes.data(), kDeadPixelBytes))
        return QByteArray();
    return bytes;
}

// The table's first entries as the camera keeps them after an import of
// those pixels.
QByteArray deadPixelEntries(const QList<QPoint>& pixels)
{
    // Room for the pixels and one entry more. Three pixels need 4 * 3 + 4 = 16 bytes: the pixels
    // at offsets 0, 4 and 8 and the closing entry at 12.
    QByteArray bytes(4 * pixels.size() + 4, '\0');
    for (int i = 0; i < pixels.size(); ++i)
        VeskDpcTable::encode(reinterpret_cast<unsigned char*>(bytes.data()) + 4 * i, true,
            unsigned(pixels[i].x()), unsigned(pixels[i].y()));
    // The entry after the last pixel has both coordinates at 0xFFFF. Comparing it too means that
    // an import which wrote a further pixel behind the expected ones does not pass.
    VeskDpcTable::encode(
        reinterpret_cast<unsigned char*>(bytes.data()) + 4 * pixels.size(), true, 0xFFFF, 0xFFFF);
    return bytes;
}

// Whether the colour camera's view lies over the whole grid.
bool viewOverGrid()
{
    return COMMONINTERFACE::renderFullScreenMode() == 3;
}

// The Advanced Features page with one of its groups alone, chosen in the
// Features dock's navigator; null when it did not show.
VeskImgProcessingFeature* advancedGroup(Live& live, const QString& group)
{
    // The page is looked up in the panel first and shown afterwards, so a panel without it ends
    // here at once. The navigator click is then repeated until it reports success, and the page
    // must become visible. All these failures come back as the same null.
    IVeskFeaturePanel* service = COMMONINTERFACE::featurePanel();
    QWidget* panel = service ? service->instance(nullptr) : nullptr;
    auto* page = panel ? panel->findChild<VeskImgProcessingFeature*>() : nullptr;
    if (!page
        || !QTest::qWaitFor(
            [&] { return clickNavigatorRow(live.w, QStringLiteral("Advanced Features")); }, 5000)
        || !QTest::qWaitFor([&] { return page->isVisible(); }, 3000))
        return nullptr;
    // Tried once, without a wait: the page is visible by now. The pause after it gives the page
    // time to lay out the chosen group before the caller looks for widgets in it.
    if (!clickNavigatorRow(live.w, group))
        return nullptr;
    QTest::qWait(300);
    return page;
}

// The virtual cameras of the usual configuration and one GigE line-scan
// camera with flat-field calibration, in a configuration file of the run's
// own whose models are named absolutely.
QString configWithLineScan(const QString& folder)
{
    // Resolved through the link to the running executable, so the folder does not depend on the
    // working directory. For a program at /opt/app/client this gives /opt/app/vesksim.
    const QString sim
        = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QStringLiteral("/vesksim");
    // A file that cannot be opened reads as an empty string. For flatfield.ini the section is then
    // not found and the whole function answers with an empty path.
    auto read = [&](const QString& name) {
        QFile in(sim + QLatin1Char('/') + name);
        return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
    };
    const QString lineScan = read(QStringLiteral("flatfield.ini"));
    // Cuts one section out of the file: from its header up to the line break before the next "[".
    // With the header at 100 and that break at 180, 81 characters are taken and the break comes
    // along. If no section follows, the length -1 takes the rest of the text.
    const int from = lineScan.indexOf(QStringLiteral("[Device.%1]").arg(kToolsLineScan));
    const int to = lineScan.indexOf(QStringLiteral("\n["), from + 1);
    if (from < 0)
        return QString();
    QString text = read(QStringLiteral("default.ini")) + QLatin1Char('\n')
        + lineScan.mid(from, to < 0 ? -1 : to - from + 1);
    // The new file lies in the run's own folder, where the relative names would lead nowhere. The
    // "=" in the pattern limits the change to values that begin with the folder name, so other
    // places that mention it stay untouched.
    text.replace(QStringLiteral("=models/"), QStringLiteral("=%1/models/").arg(sim));
    text.replace(QStringLiteral("=dictionaries/"), QStringLiteral("=%1/dictionaries/").arg(sim));
    const QString path = folder + QStringLiteral("/cameras.ini");
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0)
        return QString();
    return path;
}

// The rows run in this order on the same cameras, and some depend on it. The histogram row leaves
// the colour camera on its still gradient. The recording row looks for its video in the first
// output folder and so has to come before the row that changes that folder. The two rows that need
// the four cells stand last, so the view leaves the whole grid once.
std::vector<Tool> tools()
{
    std::vector<Tool> rows;
    // The braces fill a Tool by position, so this order has to follow the order of its fields. The
    // defaults here are the ones that count for rows which leave out the boxes or the grid flag.
    auto add
        = [&rows](const char* tool, const char* path, const char* check, std::function<QString(Live&)> run,
              std::vector<const char*> boxes = {}, bool overGrid = true) {
              rows.push_back({ tool, path, check, std::move(run), std::move(boxes), overGrid });
          };

    // Takes the red curve twice, before and after a stop and restart with another test pattern,
    // and asks for two things: the curve moved away from the first one, and the second has the
    // flat shape of a gradient.
    add("histogram", "view toolbar: Histogram", "its curves change as the frames change", [](Live& live) {
        QRenderWidget* view = liveView(live.colour);
        auto* tool = view ? qobject_cast<VeskHistogramWidget*>(view->histogramWidget()) : nullptr;
        if (!tool)
            return QStringLiteral("the view has no histogram");
        if (!clickViewButton(live.colour, "VeskHistogram")
            || !QTest::qWaitFor([&] { return tool->isVisible(); }, 3000))
            return QStringLiteral("the histogram did not come up");
        // Declared outside the wait, so the sample that ended it is kept for the comparison
        // further down.
        std::vector<double> moving;
        if (!QTest::qWaitFor(
                [&] {
                    // Ready when there is one bin for each of the 256 values and at least one
                    // sample counted. A curve that exists but is still all zero would make spread
                    // answer 0 whatever came later.
                    moving = samplesOf(tool->plot()->GetPlotCurve(1));
                    return moving.size() == 256 && countOf(moving) > 0;
                },
                10000))
            return QStringLiteral("no red curve drawn");
        // Other frames: the camera's still gradient in place of its moving
        // pattern, taken at the next start of acquisition.
        if (!clickViewButton(live.colour, "VeskGrabbing")
            || !QTest::qWaitFor([&] { return !grabbing(live.colour); }, 5000))
            return QStringLiteral("the camera did not stop");
        cameraTask(live.colour)->SetEnumerationNodePropertyValue(QStringLiteral("TestPattern"), 2);
        QTest::qWait(300);
        if (!clickViewButton(live.colour, "VeskGrabbing")
            || !QTest::qWaitFor([&] { return grabbing(live.colour); }, 5000))
            return QStringLiteral("the camera did not start again");
        std::vector<double> still;
        const bool followed = QTest::qWaitFor(
            [&] {
                still = samplesOf(tool->plot()->GetPlotCurve(1));
                // A fifth of the count has to differ. Of 1000 samples that is more than 200,
                // reached once over 100 samples have changed their bin, as each of them counts
                // twice. Small variations between frames of one pattern stay below it.
                return spread(moving, still) > 0.2;
            },
            10000);
        // The gradient's red rises evenly across the frame: no value holds
        // more than a few times its share.
        const double total = countOf(still);
        // The empty case is handled apart, because max_element then gives the end iterator, which
        // must not be read.
        const double highest = still.empty() ? 0 : *std::max_element(still.begin(), still.end());
        // Closed before the results are judged, so a curve that failed its check does not leave
        // the histogram standing over the rows that follow.
        const bool closed = clickViewButton(live.colour, "VeskHistogram")
            && QTest::qWaitFor([&] { return !tool->isVisible(); }, 3000);
        if (!followed)
            return QStringLiteral("the curve stayed at %1 of the moving pattern's")
                .arg(spread(moving, still));
        // With 256000 samples the even share is 1000 a bin, and up to 8000 is accepted.
        if (total <= 0 || highest > 8 * total / 256)
            return QStringLiteral("the gradient's red curve peaks at %1 of %2").arg(highest).arg(total);
        return closed ? QString() : QStringLiteral("the button did not close the histogram");
    });

    add("cross line", "view toolbar: cross line",
        "a cross drawn through the middle of the overlay laid over the preview", [](Live& live) {
            QRenderWidget* view = liveView(live.colour);
            VeskCrossHelperWidget* cross = view ? view->crossHelperWidget() : nullptr;
            if (!cross)
                return QStringLiteral("the view has no cross line");
            if (!clickViewButton(live.colour, "VeskCrossHelper")
                || !QTest::qWaitFor([&] { return cross->isVisible(); }, 3000))
                return QStringLiteral("the cross line did not come up");
            QTest::qWait(200);
            // In the overlay's pixels it lies over the whole preview.
            QWidget* preview = view->previewWidget();
            // The lines are probed away from the crossing, so a mark in the middle alone does not
            // pass. On an 800 x 600 overlay the point is 400, 300; the vertical line is looked for
            // in column 400 at rows 150 and 450, the horizontal one in row 300 at column 201.
            const QPoint at = cross->crossPoint();
            // grab renders this widget alone, with its alpha, so the picture beneath cannot be
            // taken for a line.
            const QImage drawn = cross->grab().toImage();
            QString why;
            // Held in the overlay's pixels, kept in its middle.
            if (cross->GetCrossIsImageCoor() || at != QPoint(cross->width() / 2, cross->height() / 2))
                why = QStringLiteral("at %1, %2 of %3 x %4 (image pixels: %5)")
                          .arg(at.x())
                          .arg(at.y())
                          .arg(cross->width())
                          .arg(cross->height())
                          .arg(cross->GetCrossIsImageCoor());
            else if (cross->geometry() != QRect(preview->mapToGlobal(QPoint(0, 0)), preview->size()))
                why = QStringLiteral("the overlay at %1, %2 (%3 x %4), the picture at %5, %6 (%7 x %8)")
                          .arg(cross->x())
                          .arg(cross->y())
                          .arg(cross->width())
                          .arg(cross->height())
                          .arg(preview->mapToGlobal(QPoint(0, 0)).x())
                          .arg(preview->mapToGlobal(QPoint(0, 0)).y())
                          .arg(preview->width())
                          .arg(preview->height());
            else if (!drawnAt(drawn, at.x(), at.y() / 2)
                || !drawnAt(drawn, at.x(), (at.y() + drawn.height()) / 2)
                || !drawnAt(drawn, at.x() / 2 + 1, at.y()))
                why = QStringLiteral("no line drawn through %1, %2").arg(at.x()).arg(at.y());
            // Pressed whatever was found above, since the button toggles and the overlay would
            // otherwise stay over the preview for the next rows. The wait below runs in both cases
            // too, but its message is used if nothing failed earlier: the first fault is the one
            // reported.
            clickViewButton(live.colour, "VeskCrossHelper");
            if (!QTest::qWaitFor([&] { return !cross->isVisible(); }, 3000) && why.isEmpty())
                why = QStringLiteral("the button did not take the cross line away");
            return why;
        });

    add("grid", "view toolbar: grid", "lines at the grid's spacing over the picture", [](Live& live) {
        QRenderWidget* view = liveView(live.colour);
        if (!view)
            return QStringLiteral("the camera has no view");
        // The first press of the button brings the grid up: the view has
        // not made it before.
        VeskGridWidget* grid = nullptr;
        if (!clickViewButton(live.colour, "VeskGrid")
            || !QTest::qWaitFor(
                [&] {
                    // Asked for again at each poll, because the pointer is null until the press
                    // has been handled.
                    grid = view->gridWidget();
                    return grid && grid->isVisible();
                },
                3000))
            return QStringLiteral("the grid did not come up");
        QTest::qWait(200);
        const QImage lines = grid->grab().toImage();
        // Without a compositor the overlay is an opaque window cut to its
        // lines: what the screen shows of it is what lies inside the cut.
        const QRegion cut = OverlayShape::cut(grid);
        // A point counts as seen if the grid draws there and the window's cut lets it through. An
        // empty cut means the window is not cut at all, so the drawing alone decides. Column x - 1
        // is allowed here as well, to match the tolerance in drawnAt.
        const auto shown = [&](int x, int y) {
            return drawnAt(lines, x, y)
                && (cut.isEmpty() || cut.contains(QPoint(x, y)) || cut.contains(QPoint(x - 1, y)));
        };
        const int s = grid->spacing();
        QString why;
        // With a spacing of 50, lines must show at x = 50 and 100 and none at 75. All three are
        // probed at y = 25, halfway between two horizontal lines, which would otherwise count as
        // hits. Spacings under 4 are refused first: at 3 the gap's probe at x = 4 also reads
        // column 3, which is a line.
        if (s < 4 || !shown(s, s / 2) || !shown(2 * s, s / 2) || shown(s + s / 2, s / 2))
            why = QStringLiteral("no lines every %1 pixels").arg(s);
        clickViewButton(live.colour, "VeskGrid");
        if (!QTest::qWaitFor([&] { return !grid->isVisible(); }, 3000) && why.isEmpty())
            why = QStringLiteral("the button did not take the grid away");
        return why;
    });

    // The recording is checked in three places in turn: the overlay's clock while it runs, the
    // file that appears after the stop, and the notice that names the file's folder.
    add("recording overlay", "view toolbar: Start Recording, then Stop Recording",
        "the overlay's clock runs while it records; the AVI written holds the frames",
        [](Live& live) {
            QRenderWidget* view = liveView(live.colour);
            VeskRecordingTipWidget* tip = view ? view->recordingTip() : nullptr;
            if (!tip)
                return QStringLiteral("the view has no recording overlay");
            // The files already there are noted first, so the new video is found by what was added
            // and not by its name.
            const QStringList before = filesBelow(live.shots, QStringLiteral("*.avi"));
            if (!clickViewButton(live.colour, "VeskRecord")
                || !QTest::qWaitFor([&] { return tip->isVisible(); }, 3000))
                return QStringLiteral("no overlay while recording");
            const QString start = tip->elapsedText();
            // Waits for exactly two seconds on the clock. The text stands for a second and is
            // polled far more often than that, so it is not missed, and the recording is then long
            // enough for the frame count asked for below.
            const bool ran
                = QTest::qWaitFor([&] { return tip->elapsedText() == QLatin1String("00:00:02"); }, 5000);
            const QString later = tip->elapsedText();
            // The stop is pressed before the clock is judged, so a wrong clock does not leave the
            // camera recording.
            clickViewButton(live.colour, "VeskRecord");
            if (!QTest::qWaitFor(
                    [&] { return !tip->isVisible() && !cameraTask(live.colour)->IsRecording(); }, 5000))
                return QStringLiteral("the overlay stayed after the stop");
            if (start != QLatin1String("00:00:00") || !ran)
                return QStringLiteral("the clock showed %1, then %2").arg(start, later);
            QStringList added;
            // The result of this wait is dropped on purpose: the size is tested again right after
            // it, so that the message can say how many files there were, none or several.
            QTest::qWaitFor(
                [&] {
                    added = filesBelow(live.shots, QStringLiteral("*.avi"));
                    for (const QString& f : before)
                        added.removeAll(f);
                    return added.size() == 1;
                },
                5000);
            if (added.size() != 1)
                return QStringLiteral("%1 new video files").arg(added.size());
            int width = 0;
            int frames = -1;
            // The writer closes the file a moment after the stop.
            QTest::qWaitFor([&] { return (frames = framesInVideo(added.first(), &width)) > 10; }, 5000);
            // The width read from the video is compared with the camera's own, so a file whose
            // frames were cut or scaled fails even if their number is right.
            if (frames <= 10 || width != int(integerOfCamera(live.colour, "Width")))
                return QStringLiteral("%1 holds %2 frames %3 wide").arg(added.first()).arg(frames).arg(width);
            // The notice names where the video went.
            const QString where = QDir::toNativeSeparators(QFileInfo(added.first()).absolutePath());
            const bool told = QTest::qWaitFor(
                [&] {
                    for (const QString& box : live.boxes->seen()) {
                        if (box.startsWith(QLatin1String("Video files saved.")) && box.contains(where))
                            return true;
                    }
                    return false;
                },
                3000);
            return told ? QString() : QStringLiteral("no notice naming %1").arg(where);
        },
        { "Video files saved." });

    add("options dialog", "Settings menu: Recording; the save folder chosen in its folder dialog, OK",
        "the next picture saved lands in the new folder",
        [](Live& live) {
            // A sibling of the shots folder and not a folder inside it. Counting the pictures
            // below shots therefore does not include the ones saved here.
            const QString folder = live.root + QStringLiteral("/chosen");
            QDir().mkpath(folder);
            bool done = false;
            QString shown;
            // Set up before the menu entry is chosen, because that call returns after the dialog
            // has closed. The work may refer to locals of this row for the same reason.
            workOptionsDialog(
                live.w,
                [&](QOptionsWidget* d) {
                    CustomFolderSelectWidget* field = d->recordingPage()->folder();
                    // The answer is arranged before the button is pressed: the folder dialog opens
                    // inside the press, and nothing after that line runs until it has been
                    // answered.
                    answerNextFileDialog(
                        d, [&](const QString&) { return folder; }, nullptr);
                    QTest::mouseClick(field->getSearchButton(), Qt::LeftButton);
                    QTest::qWaitFor([&] { return field->text() == folder; }, 5000);
                    // Read while the Settings dialog is still open; once OK is pressed the field
                    // may no longer exist.
                    shown = field->text();
                },
                QStringLiteral("OK"), &done);
            if (!chooseMenuEntry(
                    live.w, QStringLiteral("SettingMenu"), QStringLiteral("SettingRecordAction")))
                return QStringLiteral("the entry was not there or disabled");
            if (!done || shown != folder)
                return QStringLiteral("the folder field shows \"%1\"").arg(shown);
            QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 3000);
            // Counted before the capture. An unchanged number afterwards, together with one
            // picture in the new folder, shows that the picture moved and was not written twice.
            const int elsewhere = picturesIn(live.shots);
            if (!clickViewButton(live.colour, "VeskSaveImg"))
                return QStringLiteral("no Capture and Save button");
            if (!QTest::qWaitFor([&] { return picturesIn(folder) == 1; }, 5000))
                return QStringLiteral("%1 pictures in the chosen folder").arg(picturesIn(folder));
            if (picturesIn(live.shots) != elsewhere)
                return QStringLiteral("a picture still went to the old folder");
            // A new QSettings object on the program's own file, so the check covers what was
            // stored for the next start and not just what the dialog shows.
            const QSettings kept(QLocalCfg::iniFilePath(), QSettings::IniFormat);
            return kept.value(QStringLiteral("Recording/OutputFolder")).toString() == folder
                ? QString()
                : QStringLiteral("the settings file keeps \"%1\"")
                      .arg(kept.value(QStringLiteral("Recording/OutputFolder")).toString());
        },
        { "Picture saved." });

    add("region drawing", "Features dock: Advanced Features, ROI, ReDraw; a rectangle dragged on the picture",
        "the camera's region shrinks to the rectangle, and is restored", [](Live& live) {
            IVeskFeaturePanel* service = COMMONINTERFACE::featurePanel();
            QWidget* panel = service ? service->instance(nullptr) : nullptr;
            auto* page = panel ? panel->findChild<VeskImgProcessingFeature*>() : nullptr;
            if (!page)
                return QStringLiteral("no Advanced Features page");
            // The width before the drawing serves as the measure for all that follows: the region
            // has to become narrower than this and, after the restore, equal to it again.
            const qint64 full = integerOfCamera(live.colour, "Width");
            if (!QTest::qWaitFor(
                    [&] { return clickNavigatorRow(live.w, QStringLiteral("Advanced Features")); }, 5000)
                || !QTest::qWaitFor([&] { return page->isVisible(); }, 3000))
                return QStringLiteral("the Advanced Features page was not offered");
            // The ROI group alone (the AOI group has a ReDraw of its own).
            auto redraws = [&] {
                QList<CustomPushButton*> shown;
                for (CustomPushButton* b : page->findChildren<CustomPushButton*>()) {
                    if (b->isVisible() && b->text() == QLatin1String("ReDraw"))
                        shown << b;
                }
                return shown;
            };
            // Exactly one visible button is awaited, not at least one. While two groups are on the
            // page, a ReDraw button could belong to the other one and start another kind of
            // drawing.
            if (!clickNavigatorRow(live.w, QStringLiteral("ROI"))
                || !QTest::qWaitFor([&] { return redraws().size() == 1; }, 3000))
                return QStringLiteral("the ROI group was not shown alone: %1 ReDraw buttons")
                    .arg(redraws().size());
            CustomPushButton* redraw = shownButton(page, QStringLiteral("ReDraw"));
            QWidget* preview = liveView(live.colour)->previewWidget();
            if (!redraw)
                return QStringLiteral("no ReDraw button");
            QTest::mouseClick(redraw, Qt::LeftButton);
            if (!QTest::qWaitFor([&] { return drawDialogOf(preview) != nullptr; }, 3000))
                return QStringLiteral("no rectangle over the picture");
            if (COMMONINTERFACE::drawingMode() != COMMONINTERFACE::DrawingMode_ROI)
                return QStringLiteral("drawing mode %1").arg(int(COMMONINTERFACE::drawingMode()));
            // Over the part of the picture the screen shows: the window may
            // reach past the screen's edge.
            const QRect screen = QApplication::primaryScreen()->geometry();
            const QRect seen = QRect(preview->mapToGlobal(QPoint(0, 0)), preview->size()).intersected(screen);
            // The visible part, turned back into the preview's own coordinates. If 200 of its 800
            // pixels lie beyond the right edge, the part is 600 wide and the drag goes from 150 to
            // 450. That is 300 of 800 pixels, still over the quarter asked for below.
            const QRect on(preview->mapFromGlobal(seen.topLeft()), seen.size());
            dragOnPreview(preview, on.topLeft() + QPoint(on.width() / 4, on.height() / 4),
                on.topLeft() + QPoint(on.width() * 3 / 4, on.height() * 3 / 4));
            CustomPushButton* finish = nullptr;
            // The button is looked for in all visible top-level windows, since the drawing tools
            // need not lie in the main window or on the page. The first match is kept.
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (!finish && top->isVisible())
                    finish = shownButton(top, QStringLiteral("roiFinish"), 0);
            }
            if (!finish)
                return QStringLiteral("no button to finish the drawing");
            QTest::mouseClick(finish, Qt::LeftButton);
            QTest::qWaitFor([&] { return integerOfCamera(live.colour, "Width") < full; }, 10000);
            const qint64 drawn = integerOfCamera(live.colour, "Width");
            // Counted once the width has changed, so the more than three further frames were
            // received after the new region was in force.
            const unsigned frames = framesOf(live.colour);
            const bool flowing = QTest::qWaitFor(
                [&] { return grabbing(live.colour) && framesOf(live.colour) > frames + 3; }, 10000);
            // The rectangle covers about half the picture's width.
            QString why;
            // For a full width of 1920 the drawn one has to lie between 480 and 1440, both
            // excluded. The range is wide because the camera may round the width and part of the
            // preview may be off the screen.
            if (drawn <= full / 4 || drawn >= full * 3 / 4)
                why = QStringLiteral("width %1 of %2 after the drawing (the other camera's %3; current %4)")
                          .arg(drawn)
                          .arg(full)
                          .arg(integerOfCamera(live.mono, "Width"))
                          .arg(COMMONINTERFACE::currentCameraID());
            else if (!flowing)
                why = QStringLiteral("no frames after the region changed");
            // Done even after a failure, as the rows that follow work on the same camera and need
            // its full picture.
            if (CustomPushButton* restore = shownButton(page, QStringLiteral("Custom_RecoverROI"))) {
                QTest::mouseClick(restore, Qt::LeftButton);
                QTest::qWaitFor([&] { return integerOfCamera(live.colour, "Width") == full; }, 10000);
            }
            if (why.isEmpty() && integerOfCamera(live.colour, "Width") != full)
                why = QStringLiteral("not restored: width %1").arg(integerOfCamera(live.colour, "Width"));
            QTest::qWaitFor([&] { return grabbing(live.colour); }, 5000);
            return why;
        });

    // The rectangle from GetDisplayRectVideo is the part of the frame on show, as shares of the
    // frame's width and height. The row zooms in until that part is smaller than the frame and
    // then measures how far a drag in the navigator shifts it.
    add("navigator", "view toolbar: Zoom In, then the status bar's navigator button",
        "the navigator shows the whole frame; a drag in it moves the zoomed view", [](Live& live) {
            QRenderWidget* view = liveView(live.colour);
            if (!view || !view->statusBar())
                return QStringLiteral("no view");
            for (int i = 0; i < 4; ++i) {
                tagZQRectF shown {};
                view->GetDisplayRectVideo(shown);
                // The width before this step. The step is done when the part on show is narrower
                // by more than a rounding error. A step that never takes effect is not reported
                // here; the test against 0.9 further down catches a view that stayed unzoomed.
                const float width = shown.fX2 - shown.fX1;
                // A click within the button's guard against repeated clicks
                // is dropped (on a slow machine the guard can outlast the
                // pause): it is given again until the view zooms.
                QTest::qWaitFor(
                    [&] {
                        clickViewButton(live.colour, "VeskZoomIn");
                        QTest::qWait(120);
                        view->GetDisplayRectVideo(shown);
                        return shown.fX2 - shown.fX1 < width - 1e-4f;
                    },
                    3000);
            }
            CustomPushButton* button = view->statusBar()->subViewButton();
            QSubPrevWidget* nav = view->subPrevWidget();
            if (!button || !nav)
                return QStringLiteral("no navigator");
            QTest::mouseClick(button, Qt::LeftButton);
            // The navigator takes the place of its button, so both changes are awaited together.
            if (!QTest::qWaitFor([&] { return nav->isVisible() && !button->isVisible(); }, 3000))
                return QStringLiteral("the navigator did not come up");
            tagZQRectF before {};
            view->GetDisplayRectVideo(before);
            if (before.fX2 - before.fX1 > 0.9f)
                return QStringLiteral("the view is not zoomed in");
            // The press has to land inside the part on show. If that runs from 0.25 to 0.75 and
            // the navigator is 200 pixels wide, the press goes to x = 100.
            const QPoint middle(int((before.fX1 + before.fX2) / 2 * nav->width()),
                int((before.fY1 + before.fY2) / 2 * nav->height()));
            // The events are built by hand so that the move carries the left button as held down,
            // which makes it a drag. The release carries no held button, as in a real one.
            auto send = [&](QEvent::Type type, QPoint at) {
                QMouseEvent event(type, QPointF(at), nav->mapToGlobal(at), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(nav, &event);
            };
            send(QEvent::MouseButtonPress, middle);
            send(QEvent::MouseMove, middle + QPoint(-10, 0));
            send(QEvent::MouseButtonRelease, middle + QPoint(-10, 0));
            tagZQRectF after {};
            view->GetDisplayRectVideo(after);
            const float shift = after.fX1 - before.fX1;
            // Back to the whole frame in the view for the rows after.
            QString why;
            // Ten pixels to the left in a navigator 200 pixels wide are 10 / 200 = 0.05 of the
            // frame, so the shift should be -0.05. Adding the same share gives about 0, and a
            // thousandth of the frame is allowed for rounding.
            if (std::fabs(shift + 10.0f / nav->width()) > 1e-3f)
                why = QStringLiteral("the view moved by %1 of the frame").arg(shift);
            clickViewButton(live.colour, "VeskFitToWindowActialSize");
            return why;
        });

    add("white balance", "Features dock: Common Features, ISP, the white-balance command; Optimize, Apply",
        "the camera's balance ratios become the ones the assistant found", [](Live& live) {
            QCameraTask* task = cameraTask(live.colour);
            // Kept for the last check of the row: without a real change, an assistant that merely
            // found the values the camera already held would pass the comparison by channel.
            const std::array<qint64, 3> before = balanceRatiosOf(task);
            if (!QTest::qWaitFor([&] { return clickRow(live.w, QStringLiteral("Common Features")); }, 5000)
                || !clickRow(live.w, QStringLiteral("ISP")))
                return QStringLiteral("the Common Features page was not offered");
            CustomPushButton* command = shownButton(live.w, QStringLiteral("Custom_BalanceCommand"));
            if (!command)
                return QStringLiteral("no white-balance command");
            std::array<int, 3> found { -1, -1, -1 };
            bool answered = false;
            // Arranged before the command is pressed. The callback works the assistant through to
            // Apply and hands its findings out through found and answered, for which the row waits
            // below.
            whenWindowShown("VeskAWBWidget", [&](QWidget* dialog) {
                auto button = [dialog](int id) {
                    return dialog->findChild<CustomPushButton*>(
                        QStringLiteral("VeskAWBWidget_Button%1").arg(id));
                };
                // The notice first, then the captured frame is ready.
                auto* notice = dialog->findChild<QWidget*>(QStringLiteral("VeskAWBWidget_Notice"));
                if (notice && QTest::qWaitFor([&] { return notice->isVisible(); }, 3000))
                    QTest::mouseClick(button(VeskAWBWidget::CloseNoticeBtn), Qt::LeftButton);
                QTest::qWaitFor([&] { return button(VeskAWBWidget::OptimizeBtn)->isEnabled(); }, 5000);
                QTest::mouseClick(button(VeskAWBWidget::OptimizeBtn), Qt::LeftButton);
                const char* names[] = { "VeskAWBWidget_Red", "VeskAWBWidget_Green", "VeskAWBWidget_Blue" };
                // Read after Optimize has set the boxes and before Apply, which ends the dialog. A
                // box that is missing leaves -1 in its place, so the comparison with the camera
                // fails for that channel. The names stand in the order of balanceRatiosOf: red,
                // green, blue.
                for (int c = 0; c < 3; ++c) {
                    if (auto* box = dialog->findChild<CustomSpinBox*>(QLatin1String(names[c])))
                        found[c] = box->value();
                }
                QTest::mouseClick(button(VeskAWBWidget::ApplyBtn), Qt::LeftButton);
                answered = true;
            });
            QTest::mouseClick(command, Qt::LeftButton);
            if (!QTest::qWaitFor([&] { return answered; }, 30000))
                return QStringLiteral("the assistant did not come up or was not answered");
            QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 3000);
            const std::array<qint64, 3> after = balanceRatiosOf(task);
            for (int c = 0; c < 3; ++c) {
                if (after[c] != found[c])
                    return QStringLiteral("channel %1: the camera holds %2, the assistant found %3")
                        .arg(c)
                        .arg(after[c])
                        .arg(found[c]);
            }
            return after != before ? QString() : QStringLiteral("the ratios stayed as they were");
        });

    add("colour matrix", "Features dock: Advanced Features, CCM; switched on, a matrix typed into its cells",
        "the camera holds the matrix typed, its own transformation switched off", [](Live& live) {
            VeskImgProcessingFeature* page = advancedGroup(live, QStringLiteral("CCM"));
            VeskCCMWidget* editor = page ? shownMatrixEditor(page) : nullptr;
            if (!editor)
                return QStringLiteral("no matrix editor");
            // Asked before anything is typed, because the row compares with the matrix in the
            // camera, and this is the mode in which the editor works on the camera.
            if (!editor->cameraMode())
                return QStringLiteral("the editor is not in camera mode for the colour camera");
            QCameraTask* task = cameraTask(live.colour);
            // Switched on as the camera's state shows it (its own colour
            // transformation off), else switched on here.
            const bool wasOn = editor->lineEdit(0)->isEnabled();
            if (!wasOn
                && (!clickMatrixEnable(page)
                    || !QTest::qWaitFor([&] { return editor->lineEdit(0)->isEnabled(); }, 3000)))
                return QStringLiteral("the switch did not free the cells");
            // Red from blue, blue from red, and a weaker green.
            const std::array<float, 9> typed { 0, 0, 1, 0, 0.5f, 0, 1, 0, 0 };
            QString why;
            // Stops at the first cell that does not take its value. The values 0, 0.5 and 1 are
            // exact in binary and survive the way through text, which is what lets the camera's
            // matrix be compared with == below.
            for (int i = 0; i < 9 && why.isEmpty(); ++i) {
                if (!typeIntoMatrixCell(editor, i, QString::number(double(typed[size_t(i)]))))
                    why = QStringLiteral("cell %1 shows %2").arg(i).arg(editor->lineEdit(i)->text());
            }
            std::array<float, 9> held {};
            // The assignment inside the condition keeps the last matrix read, so the failure text
            // shows what the camera held when the time ran out.
            if (why.isEmpty()
                && !QTest::qWaitFor([&] { return (held = colourMatrixOf(task)) == typed; }, 5000)) {
                QStringList values;
                for (float v : held)
                    values << QString::number(double(v));
                why = QStringLiteral("the camera holds %1").arg(values.join(QLatin1Char(' ')));
            }
            // The camera's own transformation gives way to the matrix.
            bool builtIn = true;
            if (why.isEmpty()
                && !(task->GetBooleanNodePropertyValue(QStringLiteral("ColorTransformationEnable"), &builtIn)
                    && !builtIn))
                why = QStringLiteral("the camera's own colour transformation is still on");
            if (!wasOn) {
                clickMatrixEnable(page);
                QTest::qWaitFor([&] { return !editor->lineEdit(0)->isEnabled(); }, 3000);
            }
            return why;
        });

    add("LUT", "Features dock: Advanced Features, LUT; switched on, a free line drawn, Apply to Camera",
        "the camera's table is the line drawn",
        [](Live& live) {
            VeskImgProcessingFeature* page = advancedGroup(live, QStringLiteral("LUT"));
            QLUTDrawWidget* editor = page ? page->curveEditor() : nullptr;
            if (!editor || !QTest::qWaitFor([&] { return editor->isVisible(); }, 3000))
                return QStringLiteral("no curve editor");
            QCameraTask* task = cameraTask(live.colour);
            auto* enable = shownEditor<CustomCheckBox>(page, QStringLiteral("LUTEnable"));
            if (!enable)
                return QStringLiteral("no LUTEnable row");
            bool on = false;
            // Pressed near the left edge, where the box itself is drawn; the middle of a wide
            // check box may be empty space.
            QTest::mouseClick(enable, Qt::LeftButton, Qt::NoModifier, QPoint(8, enable->height() / 2));
            if (!QTest::qWaitFor(
                    [&] { return task->GetBooleanNodePropertyValue(QStringLiteral("LUTEnable"), &on) && on; },
                    3000))
                return QStringLiteral("the camera's LUT is not switched on");
            // The editor has to have turned to this camera and finished its transfer before the
            // table is noted and a line is drawn, or the values still arriving could replace the
            // line.
            QTest::qWaitFor([&] { return editor->cameraID() == live.colour && !editor->isBusy(); }, 30000);
            const QVector<int> before = lutTableOf(live.colour);
            auto* lineType = shownEditor<QComboBox>(page, QStringLiteral("Custom_LUTLineType"));
            if (!lineType || !chooseEntry(lineType, QStringLiteral("Free Line"))
                || !QTest::qWaitFor(
                    [&] { return editor->GetCurrentDrawLine() == QLUTDrawWidget::LINE_FREE; }, 3000))
                return QStringLiteral("\"Free Line\" was not taken");
            stroke(editor, QPoint(60, 240), QPoint(240, 60));
            QVector<QPoint> drawn;
            // The editor's own points are the expected values: x is the entry in the table and y
            // what it should hold. That way the check does not have to repeat how the stroke's
            // pixels turn into entries.
            editor->GetSettinngPoints(drawn);
            auto* apply = shownEditor<CustomPushButton>(page, QStringLiteral("Custom_LUTSetToCamera"));
            if (!apply)
                return QStringLiteral("no Apply to Camera");
            QTest::mouseClick(apply, Qt::LeftButton);
            // Busy has to be seen before idle is awaited. Waiting for idle alone could succeed at
            // once, before the transfer had begun, and the table would be read too early.
            const bool applied = QTest::qWaitFor([&] { return editor->isBusy(); }, 3000)
                && QTest::qWaitFor([&] { return !editor->isBusy(); }, 60000);
            const QVector<int> now = lutTableOf(live.colour);
            int differing = 0;
            // A point (100, 150) is right when entry 100 of the camera's table is 150. A point
            // outside the table counts as differing, which also covers a table that could not be
            // read.
            for (const QPoint& p : drawn) {
                if (p.x() < 0 || p.x() >= now.size() || now[p.x()] != p.y())
                    ++differing;
            }
            QString why;
            if (!applied)
                why = QStringLiteral("the transfer did not run");
            else if (drawn.isEmpty() || now == before)
                why = QStringLiteral("the table did not change");
            else if (differing > 0)
                why = QStringLiteral("%1 of %2 entries differ from the line drawn")
                          .arg(differing)
                          .arg(drawn.size());
            // Presses the same switch again. The drawn line stays in the camera's table but is no
            // longer applied to the picture in the rows that follow.
            QTest::mouseClick(enable, Qt::LeftButton, Qt::NoModifier, QPoint(8, enable->height() / 2));
            QTest::qWaitFor(
                [&] { return task->GetBooleanNodePropertyValue(QStringLiteral("LUTEnable"), &on) && !on; },
                3000);
            return why;
        },
        { "Applied to camera successfully." });

    // The camera is stopped, the import is driven through menu, dialog and result box by a timer,
    // and the camera's memory is then compared with the bytes the file should lead to. The button
    // that stops the camera also starts it again at the end.
    add(
        "dead pixels", "device list: the mono camera's context menu, Dead Pixel Correction, Import",
        "the pixels of the file marked in the camera's table",
        [](Live& live) {
            QString why = clickRaisedViewButton(live.w, live.mono, "VeskGrabbing");
            if (!why.isEmpty() || !QTest::qWaitFor([&] { return !grabbing(live.mono); }, 5000))
                return QStringLiteral("the mono camera did not stop: %1").arg(why);
            long id = -1;
            QTreeWidget* tree = listedCamera(live.w, kToolsMono, &id, 2000);
            QTreeWidgetItem* row = tree ? rowOf(tree, kToolsMono) : nullptr;
            if (!row)
                return QStringLiteral("no row of the mono camera");
            // The same three pixels as in the text written to the file below; the two lists have
            // to be changed together, and so does the count in the expected result text.
            const QList<QPoint> pixels { { 5, 6 }, { 17, 33 }, { 2000, 1500 } };
            const QString file = live.root + QStringLiteral("/dead_pixels.csv");
            {
                // The inner block closes the file at its end, so its text is on disk before the
                // program opens it.
                QFile out(file);
                if (!out.open(QIODevice::WriteOnly))
                    return QStringLiteral("no file to import");
                out.write("H,Y,\n5,6,\n17,33,\n2000,1500,\n");
            }
            // The dialog is modal, opened inside the menu's click: it is
            // worked from a timer.
            enum { Menu, Dialog, Result, Close, Done };
            // Moves forward one step at a time, Menu to Done, and is set by the timer alone. The
            // number is also what the failure text reports, so the order of the names tells where
            // a run stopped.
            int state = Menu;
            QString box;
            QString trace;
            // Guarded pointers, because both objects can go away while the row waits: the dialog
            // once it is closed, the timer together with the tree it belongs to.
            QPointer<QWidget> dialog;
            QPointer<QTimer> poll = new QTimer(tree);
            QElapsedTimer clock;
            clock.start();
            QObject::connect(poll, &QTimer::timeout, tree, [&] {
                // Gives up after 20 seconds and closes the popup and the dialog. That matters
                // because the call that opened them does not return while their loops run, and the
                // row would otherwise never get to its report.
                if (clock.elapsed() > 20000) {
                    poll->stop();
                    trace += QStringLiteral(" gave up in state %1").arg(state);
                    if (QWidget* popup = QApplication::activePopupWidget())
                        popup->hide();
                    if (dialog)
                        dialog->close();
                    return;
                }
                QWidget* modal = QApplication::activeModalWidget();
                switch (state) {
                case Menu: {
                    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                    if (!menu)
                        return;
                    for (QAction* a : menu->actions()) {
                        if (a->text() == QLatin1String("Dead Pixel Correction") && a->isEnabled()) {
                            // The state changes before the press is even sent, so the next tick
                            // looks for the dialog and does not choose the entry a second time.
                            state = Dialog;
                            const QRect at = menu->actionGeometry(a);
                            // Posted and not pressed here: the entry opens the modal dialog inside
                            // the click, so this tick has to return first for the later ones to
                            // work the dialog. The button presses below are posted for the same
                            // reason.
                            QTimer::singleShot(0, menu, [menu, at] {
                                QTest::mouseMove(menu, at.center());
                                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at.center());
                            });
                            return;
                        }
                    }
                    trace += QStringLiteral(" no enabled entry");
                    menu->hide();
                    poll->stop();
                    return;
                }
                case Dialog:
                    if (!modal || !modal->inherits("VeskDeadPixelDialog"))
                        return;
                    dialog = modal;
                    // Arranged before the import starts, since the file dialog comes up inside the
                    // press on Import.
                    answerNextFileDialog(
                        modal, [&](const QString&) { return file; }, nullptr);
                    state = Result;
                    if (auto* import
                        = modal->findChild<CustomPushButton*>(QStringLiteral("VeskDeadPixelDialog_Import")))
                        QTimer::singleShot(
                            0, import, [import] { QTest::mouseClick(import, Qt::LeftButton); });
                    return;
                case Result:
                    // The import dialog is modal itself, so it has to be told apart from the
                    // result box that opens above it.
                    if (!modal || modal == dialog || !modal->inherits("CustomMessageBox"))
                        return;
                    box = textsOf(modal).simplified();
                    // A box without text is not accepted yet; the next tick reads it again before
                    // OK takes it away.
                    if (box.isEmpty())
                        return;
                    clickBoxButton(modal, QStringLiteral("OK"));
                    state = Close;
                    return;
                case Close:
                    // The dialog is the active modal widget again once the result box is gone.
                    // Closing it earlier would mean closing it from beneath the box.
                    if (!dialog || modal != dialog)
                        return;
                    state = Done;
                    if (auto* close = dialog->findChild<CustomPushButton*>(QStringLiteral("CloseBtn")))
                        QTimer::singleShot(0, close, [close] { QTest::mouseClick(close, Qt::LeftButton); });
                    else
                        dialog->close();
                    return;
                default:
                    // The Done state. The timer keeps running until the dialog has really
                    // disappeared, as its stop is the signal on which the row's last wait ends.
                    if (!dialog || !dialog->isVisible())
                        poll->stop();
                    return;
                }
            });
            poll->start(50);
            // Scrolled into view before its rectangle is taken, because the press needs a point
            // that lies inside the viewport.
            tree->scrollToItem(row);
            const QPoint at = tree->visualItemRect(row).center();
            // A menu that never came up (its pointer grab refused on a loaded
            // machine) is asked for again, as a user clicks again.
            for (int attempt = 0; attempt < 3 && state == Menu && poll && poll->isActive(); ++attempt) {
                if (attempt > 0) {
                    live.w->activateWindow();
                    QTest::qWaitForWindowActive(live.w, 1000);
                    QTest::qWait(300);
                }
                // The context-menu event is sent explicitly between press and release. sendEvent
                // works synchronously, so if the menu runs a loop of its own, the timer's ticks do
                // their work before this call returns.
                QTest::mousePress(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
                QContextMenuEvent request(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
                QApplication::sendEvent(tree->viewport(), &request);
                QTest::mouseRelease(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
                QTest::qWaitFor([&] { return state != Menu || !poll || !poll->isActive(); }, 1500);
            }
            // Longer than the timer's own 20 seconds, so that it can give up by itself, close what
            // is open and leave its trace.
            QTest::qWaitFor([&] { return !poll || !poll->isActive(); }, 25000);
            // The timer's code refers to locals of this row, so it must not outlive them. If the
            // timer is already gone the pointer is null, and deleting null does nothing.
            delete poll.data();
            const QByteArray expected = deadPixelEntries(pixels);
            const QByteArray table = deadPixelTable(live.mono);
            // The earliest fault is named first: a run that did not finish explains a missing box
            // text, and a wrong text explains a wrong table.
            if (state != Done)
                why = QStringLiteral("the dialog's run stopped in state %1%2").arg(state).arg(trace);
            else if (!box.startsWith(QLatin1String("Imported. 3 of")))
                why = QStringLiteral("the result box said \"%1\"").arg(box);
            else if (table.left(expected.size()) != expected)
                why = QStringLiteral("the camera's table begins %1")
                          .arg(QString::fromLatin1(table.left(16).toHex()));
            // Grabbing again for the rows after.
            QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 3000);
            // Started again whatever the import gave, and a failure to start is added to the text
            // and does not replace it. The test also ends by asking that this camera grabs.
            const QString again = clickRaisedViewButton(live.w, live.mono, "VeskGrabbing");
            if (!again.isEmpty() || !QTest::qWaitFor([&] { return grabbing(live.mono); }, 5000))
                why += QStringLiteral(" the mono camera did not start again %1").arg(again);
            return why;
        },
        { "Imported." }, false);

    add(
        "flat-field correction",
        "device list: the line-scan camera dragged into a cell and grabbing; its feature tree's Flat Field "
        "Correction Tool; the tool's four steps",
        "the step log shows both calibrations taken, each after its image",
        [](Live& live) {
            // Opened from its row into the free cell below, and grabbing
            // from its view's toolbar.
            long id = -1;
            const QString opened = openIntoCell(live.w, kToolsLineScan, 1, 1, &id);
            if (!opened.isEmpty())
                return opened;
            // The entry lies in the "Shading Correction" category, listed once
            // the tree's first reading has ended.
            CustomPushButton* entry = nullptr;
            QTest::qWaitFor(
                [&] {
                    // Both clicks are repeated at each poll, because the rows do not exist until
                    // the tree has been read; a click on a row that is not there yet has no
                    // effect.
                    clickRow(live.w, QStringLiteral("Shading Correction"));
                    clickRow(live.w, QStringLiteral("Flat Field Correction Tool"));
                    for (auto* b : live.w->findChildren<CustomPushButton*>(
                             QStringLiteral("Flat Field Correction Tool"))) {
                        // A button can count as visible while it is scrolled out of its area. A
                        // non-empty visible region means that part of it shows and can be pressed.
                        if (b->isVisible() && !b->visibleRegion().isEmpty())
                            entry = b;
                    }
                    return entry != nullptr;
                },
                15000);
            if (!entry)
                return QStringLiteral("no Flat Field Correction Tool entry");
            QTest::mouseClick(entry, Qt::LeftButton);
            QWidget* tool = waitForShown("FlatFiledCorrectDlg");
            if (!tool)
                return QStringLiteral("the tool did not come up");
            QString why;
            // The number of log lines expected in total after each step, not per step. An
            // acquisition adds one line and a correction two: 1, then 1 + 2 = 3, then 4, then 6.
            const struct {
                const char* button;
                int rowsAfter;
            } steps[] = {
                { "FlatFiledCorrectDlg_AcquireDark", 1 },
                { "FlatFiledCorrectDlg_FPNCorrect", 3 },
                { "FlatFiledCorrectDlg_AcquireBright", 4 },
                { "FlatFiledCorrectDlg_PRNUCorrect", 6 },
            };
            for (const auto& step : steps) {
                if (!why.isEmpty())
                    break;
                // Each button is waited for until it is enabled, so a step starts when the tool
                // offers it and not while the one before is still at work.
                auto* b = tool->findChild<CustomPushButton*>(QLatin1String(step.button));
                if (!b || !QTest::qWaitFor([&] { return b->isEnabled(); }, 5000)) {
                    why = QStringLiteral("%1 not offered").arg(QLatin1String(step.button));
                    break;
                }
                QTest::mouseClick(b, Qt::LeftButton);
                if (!QTest::qWaitFor([&] { return flatFieldSteps(tool).size() >= step.rowsAfter; }, 20000))
                    why = QStringLiteral("after %1: %2")
                              .arg(QLatin1String(step.button), flatFieldSteps(tool).join(QLatin1Char('|')));
            }
            // The newest line stands first, so the list reads from the last step up to the first:
            // the dark half, marked FPN, is at the bottom and the bright half, marked PRNU, above
            // it. The exact comparison also catches a line too many, which the "at least" in the
            // loop lets through.
            const QStringList expected { QStringLiteral("PRNUC image acquired."),
                QStringLiteral("PRNU calibration completed."), QStringLiteral("PRNUC image acquired."),
                QStringLiteral("FPNC image acquired."), QStringLiteral("FPN calibration completed."),
                QStringLiteral("FPNC image acquired.") };
            if (why.isEmpty() && flatFieldSteps(tool) != expected)
                why = QStringLiteral("the step log reads %1")
                          .arg(flatFieldSteps(tool).join(QLatin1Char('|')));
            tool->close();
            return why;
        },
        {}, false);

    return rows;
}

} // namespace

// Everything the program reads at its start is prepared first: data folder, language, settings and
// camera configuration. The walk then runs inside the program, from the started hook, and its
// results are kept in locals and judged after the program has ended.
TEST(ClientEveryEntry, ToolsOnTheLiveCamerasDoWhatTheyShow)
{
    TempDataRoot root;
    placeVirtualProducer(root);
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    // The save notices close themselves sooner.
    CustomSaveDoneHintDlg::cSetCloseInterval(300);
    const QString shots = root.filePath(QStringLiteral("shots"));
    QDir().mkpath(shots);
    {
        // The block ends before the program starts, so the destructor has written the values to
        // disk by the time they are read.
        QSettings earlier(
            root.filePath(QStringLiteral("Tarvo/bin/Cfg/LocalConfig.ini")), QSettings::IniFormat);
        // The four-window division, and pictures and videos saved without
        // asking into a folder of our own.
        earlier.setValue(QStringLiteral("View/FrameShowFlage"), 1);
        earlier.setValue(QStringLiteral("Recording/AutoSave"), true);
        earlier.setValue(QStringLiteral("Recording/OutputFolder"), shots);
    }
    // A line-scan camera with flat-field calibration beside the usual ones.
    const QString cameras = configWithLineScan(root.path());
    ASSERT_FALSE(cameras.isEmpty());
    qputenv("VESK_SIM_CONFIG", cameras.toUtf8());
    // Created in the hook and released right after the run, so it covers the time the program was
    // up. Its lines are read further down through a static function.
    std::optional<LogKeeper> log;
    struct Result {
        QString row;
        QString why;
        qint64 ms = 0;
    };
    std::vector<Result> results;
    QString setup;
    bool overGrid = false;
    bool exitAsked = false;
    const std::vector<Tool> table = tools();

    // The hook works on this test's locals by reference. They are still there, because the hook
    // runs within VeskStartup::run and is taken out again before the test ends.
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        log.emplace();
        Live live;
        live.w = w;
        live.shots = shots;
        live.root = root.path();
        w->activateWindow();
        QTest::qWaitForWindowActive(w);
        QTest::qWait(300);
        // The mono camera is opened after the colour one succeeded, so setup keeps the first
        // error. An error here skips the whole walk but not the request to quit.
        setup = openIntoCell(w, kToolsColour, 0, 0, &live.colour);
        if (setup.isEmpty())
            setup = openIntoCell(w, kToolsMono, 0, 1, &live.mono);
        if (setup.isEmpty()) {
            // The colour camera's view over the whole grid, with its own
            // toolbar.
            doubleClickPicture(live.colour);
            QRenderWidget* view = liveView(live.colour);
            // The view's own toolbar showing is the sign that the double-click took effect. The
            // rows press buttons on it, so without it none of them is started.
            overGrid = QTest::qWaitFor(
                [&] { return view->embeddedToolBar() && view->embeddedToolBar()->isVisible(); }, 3000);
        }
        if (setup.isEmpty() && overGrid) {
            BoxKeeper boxes;
            for (const Tool& row : table) {
                QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 5000);
                // The colour camera's view over the grid, or back in its cell,
                // with a double-click on its picture.
                if (viewOverGrid() != row.overGrid) {
                    doubleClickPicture(live.colour);
                    QTest::qWaitFor([&] { return viewOverGrid() == row.overGrid; }, 3000);
                }
                QElapsedTimer clock;
                clock.start();
                // The keeper collects over the whole walk, so each row's share begins at this
                // index. With 4 texts before and 6 after, mid(4) gives the two that belong to the
                // row.
                const int before = boxes.seen().size();
                live.boxes = &boxes;
                QString why = row.run(live);
                // The boxes the row's tool brought up are what it expects.
                QTest::qWait(100);
                const QStringList came = boxes.seen().mid(before);
                QStringList expected;
                for (const char* text : row.boxes)
                    expected << QLatin1String(text);
                QStringList unexpected;
                // Works one way: a box that the row did not name is a failure, but a named one
                // that stays away is not reported here. A row for which the box matters checks it
                // itself, as the recording row does.
                for (const QString& box : came) {
                    if (std::none_of(expected.begin(), expected.end(),
                            [&](const QString& e) { return box.startsWith(e); }))
                        unexpected << box;
                }
                if (!unexpected.isEmpty())
                    why += QStringLiteral(" unexpected box: %1").arg(unexpected.join(QStringLiteral(" | ")));
                // A loop because popups can be stacked: closing a submenu leaves its parent as the
                // active one. A popup left open would take the next row's clicks.
                while (QWidget* popup = QApplication::activePopupWidget())
                    popup->close();
                results.push_back(
                    { QStringLiteral("%1 (%2) -> %3")
                            .arg(QLatin1String(row.tool), QLatin1String(row.path), QLatin1String(row.check)),
                        why, clock.elapsed() });
            }
            // Both cameras grabbed all along.
            if (!grabbing(live.colour) || !grabbing(live.mono))
                setup = QStringLiteral("a camera stopped grabbing during the walk");
        }
        // Asked for on every way through the hook, also when the cameras did not open, since
        // VeskStartup::run returns when the program quits.
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    // The list ends with a null pointer, as the argv of main does, and argc does not count it.
    char* argv[] = { g_toolsProgramName, nullptr };
    // Blocks for the program's whole life; the hook above has run and the results are filled in
    // when it returns.
    const int code = VeskStartup::run(argc, argv);
    log.reset();
    // The hook, the language and the variable are reset before the first ASSERT after the run. A
    // failing ASSERT leaves the function at once, and these process-wide settings would then reach
    // other tests.
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());
    qunsetenv("VESK_SIM_CONFIG");
    EXPECT_EQ(code, 0);

    ASSERT_TRUE(setup.isEmpty()) << setup.toStdString();
    ASSERT_TRUE(overGrid) << "the double-click did not take the view over the grid";
    // Shows that no row was left out, which the checks on the single results could not notice.
    ASSERT_EQ(results.size(), table.size());
    // Every row is printed with its time, the successful ones too, before a single one is judged.
    for (const Result& r : results)
        std::cout << (r.why.isEmpty() ? "[ done ] " : "[FAILED] ") << r.row.toStdString() << " (" << r.ms
                  << " ms)\n";
    // The failures last, where a log cut short in the middle still shows them.
    for (const Result& r : results)
        EXPECT_TRUE(r.why.isEmpty()) << r.row.toStdString() << ": " << r.why.toStdString();
    EXPECT_TRUE(exitAsked);
    QStringList missing;
    // The lines logged during the run are searched for the program's notice about a function it
    // does not have, so a tool that opens but answers with this notice fails the test as well.
    for (const QString& line : LogKeeper::lines()) {
        if (line.contains(QStringLiteral("not in the program yet")))
            missing << line;
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral("\n")).toStdString();
}
