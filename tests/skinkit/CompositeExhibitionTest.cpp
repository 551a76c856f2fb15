// Exhibition mode of the cell grid: frames, labels, coloured areas and
// images placed by an INI file over a full-screen grid, and the bounds on
// what such a file can ask for.
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "TempDataRoot.h"
#include "skinkit/CustomBackgroundWidget.h"
#include "skinkit/CustomMenu.h"
#include "skinkit/CustomMultiSquare.h"

using Cell = CustomMultiSquare::CeilIndex;

namespace {

// Counts calls of two virtual methods, so a test can tell whether the grid itself reached them
// through the overrides.
class ExhibitionGrid : public CustomMultiSquare {
public:
    using CustomMultiSquare::CustomMultiSquare;
    // Forwards to the base after counting, because the base does the real leaving: it hides the
    // labels and ends the window state that the tests check.
    void ExitExhibitionMode() override
    {
        ++exits;
        CustomMultiSquare::ExitExhibitionMode();
    }
    // Returning false refuses the drag. A drag that starts against expectation is therefore
    // counted here without entering the platform's drag loop, which would block the test.
    bool doBeforeExchangeCell(Cell, QPaintDevice*, bool&) override
    {
        ++dragStarts;
        return false;
    }
    int exits = 0;
    int dragStarts = 0;
};

// isHidden() is the frame's own state. isVisible() would also be false for every frame of a grid
// that is not on screen.
QList<CustomBackgroundWidget*> shownFrames(const QWidget& grid)
{
    QList<CustomBackgroundWidget*> shown;
    for (CustomBackgroundWidget* f :
        grid.findChildren<CustomBackgroundWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!f->isHidden())
            shown << f;
    }
    return shown;
}

// Direct children come back in the order they were added, so index 0 is the label made first. The
// tests use this to match labels to the numbered [Text] entries.
QList<QLabel*> labels(const QWidget& grid)
{
    return grid.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
}

// Takes the whole screen and not the available area, since the mode covers panels and docks as
// well.
QSize screenSize()
{
    return QGuiApplication::primaryScreen()->geometry().size();
}

// The exhibition files of the tests, with their images beside them.
struct Exhibition {
    // Each image is one flat colour, so a test can read any pixel of it. The 4 by 4 background
    // gives the same colour whether it is tiled or stretched over the screen.
    Exhibition()
    {
        solid(QStringLiteral("background.png"), QColor(0x12, 0x34, 0x56), 4);
        solid(QStringLiteral("red.png"), Qt::red, 10);
        solid(QStringLiteral("blue.png"), Qt::blue, 10);
        // This file exists but does not decode as an image, which is a different failure from a
        // path that names nothing.
        QFile text(root.filePath(QStringLiteral("not-an-image.png")));
        text.open(QIODevice::WriteOnly);
        text.write("plain text");
    }
    // QImage::save() picks the file format from the suffix, so the name must end in one that Qt
    // can write.
    void solid(const QString& name, const QColor& color, int side)
    {
        QImage image(side, side, QImage::Format_RGB32);
        image.fill(color);
        image.save(root.filePath(name));
    }
    // The QFile is destroyed on return, which flushes and closes it, so the grid reads the
    // complete text through the returned path. Giving a name again replaces the earlier content.
    QString file(const QString& name, const QByteArray& content)
    {
        const QString path = root.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return path;
    }
    // Members are constructed before the constructor body runs, which is what lets that body
    // already write files here.
    TempDataRoot root;
};

// Entries count from 1, as in a QSettings array. The fractions are exact in binary, so float and
// double agree on them. The fourth rectangle lies beyond size=3 and would cover the whole screen
// if it were read.
const QByteArray kThreeCells = R"([RenderRect]
size=3
1\x=0
1\y=0.5
1\width=0.25
1\height=0.25
2\x=0.25
2\y=0.5
2\width=0.25
2\height=0.25
3\x=0.5
3\y=0.75
3\width=0.5
3\height=0.125
4\x=0
4\y=0
4\width=1
4\height=1

[Text]
size=2
1\x=0.5
1\y=0.25
1\width=0.25
1\height=0.125
1\text=Temp %1 C
2\x=0
2\y=0.125
2\width=0.5
2\height=0.0625
2\text=Count: %1
)";

// Exposure alone is not enough: the window can be exposed before its full-screen size arrives, and
// the expected rectangles are computed from the screen size.
void enter(CustomMultiSquare& grid, const QString& ini, const QString& folder)
{
    grid.EnterExhibitionMode(ini, folder);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid.size() == screenSize(); }, 5000));
}

// Multiplies in float and cuts towards zero. On a screen 1366 pixels wide a fraction of 0.25 gives
// 341.5 and so 341.
QRect fractions(double x, double y, double w, double h)
{
    const QSize s = screenSize();
    return QRect(int(s.width() * float(x)), int(s.height() * float(y)), int(s.width() * float(w)),
        int(s.height() * float(h)));
}

} // namespace

TEST(Exhibition, RenderRectsPlaceTheFramesAndAFourthEntryIsIgnored)
{
    Exhibition ex;
    // With a parent, isWindow() can tell the mode from the normal state. A grid without one is a
    // window all the time.
    QWidget host;
    ExhibitionGrid grid(&host);
    host.show();
    enter(grid, ex.file("three.ini", kThreeCells), ex.root.path());
    EXPECT_TRUE(grid.isWindow());
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.columnCount(), 3);
    const QRect expected[] = { fractions(0, 0.5, 0.25, 0.25), fractions(0.25, 0.5, 0.25, 0.25),
        fractions(0.5, 0.75, 0.5, 0.125) };
    // Each frame is reached through the client put into it, because after setCentralWidget() the
    // client's parent is the frame. No order among the frames is assumed.
    for (int i = 0; i < 3; ++i) {
        auto* client = new QWidget;
        ASSERT_TRUE(grid.setCentralWidget(Cell(0, i), client));
        EXPECT_EQ(client->parentWidget()->geometry(), expected[i]) << "cell " << i;
    }
    EXPECT_EQ(shownFrames(grid).size(), 3);

    // No drag starts while the mode is on.
    grid.setCurrentIndex(Cell(0, 0));
    // The frame is that of the current cell and y 5 lies in the strip that starts drags, so
    // outside the mode this press would call the drag hook.
    QTest::mousePress(shownFrames(grid).first(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(grid.dragStarts, 0);

    grid.ExitExhibitionMode();
    EXPECT_FALSE(grid.isWindow()) << "back to a plain child of its parent";
    for (QLabel* label : labels(grid))
        EXPECT_TRUE(label->isHidden());
}

TEST(Exhibition, LabelsShowTheirTemplatesUntilValuesAreSet)
{
    Exhibition ex;
    ExhibitionGrid grid;
    enter(grid, ex.file("three.ini", kThreeCells), ex.root.path());
    // The pointers are taken once and used for all rows below, as setting a value changes the text
    // of a label and does not replace the label.
    const QList<QLabel*> all = labels(grid);
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all.at(0)->text(), QStringLiteral("Temp %1 C"));
    EXPECT_EQ(all.at(1)->text(), QStringLiteral("Count: %1"));
    EXPECT_EQ(all.at(0)->alignment(), Qt::AlignLeft | Qt::AlignTop);
    EXPECT_EQ(all.at(0)->geometry(), fractions(0.5, 0.25, 0.25, 0.125));
    EXPECT_FALSE(all.at(1)->isHidden());

    // The rows run against one grid, so each expects what the earlier ones left. Labels count from
    // 1; 0, 3 and -1 name none and change nothing. The last row shows that a value goes into the
    // stored template: "Temp 36.5 C" has no %1 left to fill, yet it becomes "Temp 37.0 C".
    const struct {
        int n;
        const char* value;
        const char* first;
        const char* second;
    } cases[] = {
        { 1, "36.5", "Temp 36.5 C", "Count: %1" },
        { 0, "9", "Temp 36.5 C", "Count: %1" },
        { 3, "9", "Temp 36.5 C", "Count: %1" },
        { -1, "9", "Temp 36.5 C", "Count: %1" },
        { 2, "12", "Temp 36.5 C", "Count: 12" },
        { 1, "37.0", "Temp 37.0 C", "Count: 12" },
    };
    for (const auto& c : cases) {
        grid.SetExhibitionLabelValue(c.n, QString::fromLatin1(c.value));
        EXPECT_EQ(all.at(0)->text(), QString::fromLatin1(c.first)) << c.n;
        EXPECT_EQ(all.at(1)->text(), QString::fromLatin1(c.second)) << c.n;
    }
}

TEST(Exhibition, LabelsAreMadeOnceAndASecondEntryRepeatsOnlyTheWindowSteps)
{
    Exhibition ex;
    ExhibitionGrid grid;
    const QString first = ex.file("three.ini", kThreeCells);
    const QString more = ex.file("more.ini", R"([RenderRect]
size=1
1\x=0
1\y=0
1\width=0.5
1\height=0.5

[Text]
size=3
1\text=A %1
2\text=B %1
3\text=C %1
)");
    enter(grid, first, ex.root.path());
    // Entering again without leaving keeps the file, cells and labels.
    grid.EnterExhibitionMode(more, ex.root.path());
    // The second file asks for one cell, so three columns prove that it was not read.
    EXPECT_EQ(grid.columnCount(), 3);
    EXPECT_EQ(labels(grid).size(), 2);
    EXPECT_EQ(labels(grid).at(0)->text(), QStringLiteral("Temp %1 C"));

    grid.ExitExhibitionMode();
    enter(grid, more, ex.root.path());
    EXPECT_EQ(grid.columnCount(), 1);
    // After leaving, the new file is read but the two existing labels are reused. Its third text
    // therefore finds no label to show it.
    ASSERT_EQ(labels(grid).size(), 2) << "as many labels as the first entry made";
    EXPECT_EQ(labels(grid).at(0)->text(), QStringLiteral("A %1"));
    EXPECT_EQ(labels(grid).at(1)->text(), QStringLiteral("B %1"));
    // The value lands in the template of the new file, so the templates are replaced even though
    // the label objects stay.
    grid.SetExhibitionLabelValue(2, QStringLiteral("x"));
    EXPECT_EQ(labels(grid).at(1)->text(), QStringLiteral("B x"));
}

TEST(Exhibition, MissingFileGivesOneCellAndNothingElse)
{
    Exhibition ex;
    ExhibitionGrid grid;
    enter(grid, ex.root.filePath("absent.ini"), ex.root.path());
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.columnCount(), 1);
    EXPECT_EQ(shownFrames(grid).size(), 1);
    EXPECT_TRUE(labels(grid).isEmpty());
    // Grabbing forces a paint pass with no background, areas or images loaded, which has to finish
    // and give an image.
    const QImage painted = grid.grab().toImage();
    EXPECT_FALSE(painted.isNull());
}

namespace {

// Replaces Qt's message handler for the whole process while it lives, then puts the former one
// back. The lines are static because a handler is a plain function without an object, so two
// captures alive at once would share one list.
struct CapturedLog {
    CapturedLog()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&CapturedLog::handle);
    }
    ~CapturedLog() { qInstallMessageHandler(m_previous); }
    static void handle(QtMsgType, const QMessageLogContext&, const QString& text) { s_lines << text; }
    static QStringList s_lines;
    QtMessageHandler m_previous;
};
QStringList CapturedLog::s_lines;

} // namespace

TEST(Exhibition, AbsurdFractionsAndCountsAreBounded)
{
    Exhibition ex;
    const QString absurd = ex.file("absurd.ini", R"([RenderRect]
size=2
1\x=1e30
1\y=nan
1\width=-inf
1\height=1e38
2\x=-1e30
2\y=0.5
2\width=inf
2\height=0.125

[Text]
size=1
1\x=inf
1\y=-1e300
1\width=1e20
1\height=nan
1\text=far away

[ColorRect]
size=1
1\x=-inf
1\y=nan
1\width=1e38
1\height=inf
1\color=red
)");
    ExhibitionGrid grid;
    enter(grid, absurd, ex.root.path());
    const QList<CustomBackgroundWidget*> frames = shownFrames(grid);
    ASSERT_EQ(frames.size(), 2);
    QList<QRect> rects;
    for (CustomBackgroundWidget* f : frames)
        rects << f->geometry();
    const int h = screenSize().height();
    // The first entry: 1e30 is cut to the largest widget size, nan becomes 0, -inf is a negative
    // width and becomes 0, and 1e38 is cut like 1e30.
    EXPECT_TRUE(rects.contains(QRect(QWIDGETSIZE_MAX, 0, 0, QWIDGETSIZE_MAX)));
    // A position may be negative, so -1e30 is cut to the negative limit. The ordinary fractions of
    // the same entry still count as usual.
    EXPECT_TRUE(rects.contains(QRect(-QWIDGETSIZE_MAX, h / 2, QWIDGETSIZE_MAX, h / 8)));
    ASSERT_EQ(labels(grid).size(), 1);
    // The same rules hold for labels, also for -1e300, which does not fit into a float.
    EXPECT_EQ(labels(grid).first()->geometry(), QRect(QWIDGETSIZE_MAX, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX, 0));
    // The coloured area with infinite and nan sides is first used here, while painting.
    EXPECT_FALSE(grid.grab().isNull());

    // Counts from 0 to 64 are taken as they are. A larger one is cut to 64 and a negative one
    // becomes 0, both with a message that names the key.
    const struct {
        const char* size;
        int frames;
        bool logged;
    } counts[] = {
        { "1000000", 64, true },
        { "65", 64, true },
        { "64", 64, false },
        { "-5", 0, true },
        { "0", 0, false },
    };
    for (const auto& c : counts) {
        // Stands before the grid, so the handler is in place for every message of the grid's life.
        CapturedLog log;
        ExhibitionGrid many;
        const QString ini = ex.file(QStringLiteral("count%1.ini").arg(QLatin1String(c.size)),
            QByteArray("[RenderRect]\nsize=") + c.size + "\n[Text]\nsize=2000000\n");
        many.EnterExhibitionMode(ini, ex.root.path());
        EXPECT_EQ(shownFrames(many).size(), c.frames) << c.size;
        bool logged = false;
        // The label count is out of bounds in every one of these files, so only lines that name
        // the cell count are looked at.
        for (const QString& line : CapturedLog::s_lines)
            logged = logged || line.contains(QLatin1String("RenderRect/size"));
        EXPECT_EQ(logged, c.logged) << c.size;
        if (c.frames > 0) {
            EXPECT_EQ(labels(many).size(), 256) << "labels are bounded too";
        }
        many.ExitExhibitionMode();
    }
}

TEST(Exhibition, PaintsBackgroundColouredAreasAndImages)
{
    Exhibition ex;
    // The single cell sits at the bottom left, where its frame covers none of the points sampled
    // below.
    const QString ini = ex.file("paint.ini", R"([Common]
background=background.png

[RenderRect]
size=1
1\x=0
1\y=0.875
1\width=0.125
1\height=0.125

[ColorRect]
size=2
1\x=0.5
1\y=0
1\width=0.25
1\height=0.25
1\color=lime
2\x=0
2\y=0
2\width=0.25
2\height=0.25
2\color=no-such-colour

[Image]
size=4
1\file=red.png
1\x=0.25
1\y=0.5
2\file=red.png
2\x=0.75
2\y=0.5
3\file=missing.png
3\x=0.5
3\y=0.5
4\file=not-an-image.png
4\x=0.125
4\y=0.5
)");
    ExhibitionGrid grid;
    enter(grid, ini, ex.root.path());
    const QSize s = screenSize();
    // Reads 3 pixels inside the corner of an area. The images are 10 pixels a side, so the point
    // stays within them even if the corner is rounded by one.
    auto at = [&](const QImage& image, double x, double y) {
        return image.pixelColor(int(s.width() * x) + 3, int(s.height() * y) + 3);
    };
    const QColor background(0x12, 0x34, 0x56);
    QImage painted = grid.grab().toImage();
    // This point lies between the two coloured areas, which end at 0.25 and begin at 0.5.
    EXPECT_EQ(at(painted, 0.375, 0.0625), background);
    EXPECT_EQ(at(painted, 0.5, 0), QColor(Qt::green));
    EXPECT_EQ(at(painted, 0, 0), background) << "an unknown colour draws nothing";
    EXPECT_EQ(at(painted, 0.25, 0.5), QColor(Qt::red));
    EXPECT_EQ(at(painted, 0.75, 0.5), QColor(Qt::red));
    // The image file is missing here and unreadable at the next point; both leave the background
    // as it is.
    EXPECT_EQ(at(painted, 0.5, 0.5), background);
    EXPECT_EQ(at(painted, 0.125, 0.5), background);

    // Images count from 1 too, and the bare name is looked up in the folder given on entry. Image
    // 1 came from the same red file and must keep it.
    grid.ChangedExhibitionImage(2, QStringLiteral("blue.png"));
    painted = grid.grab().toImage();
    EXPECT_EQ(at(painted, 0.75, 0.5), QColor(Qt::blue));
    EXPECT_EQ(at(painted, 0.25, 0.5), QColor(Qt::red));

    // Leaving paints the grid's own look again.
    grid.ExitExhibitionMode();
    grid.resize(200, 100);
    painted = grid.grab().toImage();
    EXPECT_NE(painted.pixelColor(150, 10), QColor(Qt::green));
}

TEST(Exhibition, ContextMenuLeavesThroughTheOverriddenExit)
{
    Exhibition ex;
    ExhibitionGrid grid;
    grid.resize(300, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    {
        QContextMenuEvent outside(QContextMenuEvent::Mouse, QPoint(10, 10), grid.mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(&grid, &outside);
        EXPECT_EQ(grid.findChild<CustomMenu*>(), nullptr) << "no menu outside the mode";
    }
    enter(grid, ex.file("three.ini", kThreeCells), ex.root.path());
    QString offered;
    // The timer is set before the event is sent because the menu runs its own event loop inside
    // sendEvent(). Code placed after that call would wait for a menu that nobody closes.
    QTimer::singleShot(50, &grid, [&] {
        auto* menu = grid.findChild<CustomMenu*>();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 1);
        offered = menu->actions().first()->text();
        menu->actions().first()->trigger();
        // Triggering an action from code does not close its menu, so this is what ends the menu's
        // loop.
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), grid.mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(&grid, &event);
    EXPECT_EQ(offered, QStringLiteral("Exit Exhibition Mode"));
    EXPECT_EQ(grid.exits, 1);
    for (QLabel* label : labels(grid))
        EXPECT_TRUE(label->isHidden());
    // The grid has no parent and remains a window, so the window type and the frameless flag are
    // compared and not isWindow().
    EXPECT_NE(grid.windowType(), Qt::Dialog);
    EXPECT_FALSE(grid.windowFlags() & Qt::FramelessWindowHint);
}
