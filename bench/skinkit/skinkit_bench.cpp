// The cell grid against bare Qt doing the same drawing and placing:
//   - repainting a 3 x 3 grid of empty frames (skin look, image, caption)
//     against a bare fill, drawPixmap and drawText on the same rectangles;
//   - a layout pass of 16 cells against a bare setGeometry of 16 widgets;
//   - an exhibition repaint against a bare paint of the same pixmaps and
//     rectangles.
// Offscreen by default: build-test/bench/skinkit_bench
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QVector>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "SkinkitBenchApp.h"
#include "skinkit/Custom.h"
#include "skinkit/CustomBackgroundWidget.h"
#include "skinkit/CustomMultiSquare.h"

namespace {

// Times three kinds of grid work, each beside hand-written Qt calls that do a comparable job. The
// frame benchmarks share emptyFrames(), and the bare versions take their rectangles and font from
// such a grid, so both sides draw in the same places. The exhibition pair shares the images
// written once by files(), and the bare side repeats the fractions and colours of the ini file, so
// a change to one has to be made in the other. Widgets and pixmaps need the application object,
// which is why the benchmarks reach application() before creating them.
QApplication& application()
{
    return skinkitBenchApplication();
}

// Images and exhibition file on disk, as the program has them.
struct Files {
    Files()
    {
        // A new QImage holds undefined pixels, so it is cleared to transparent before the disc is
        // drawn; the corners then stay see-through.
        QImage icon(64, 64, QImage::Format_ARGB32);
        icon.fill(Qt::transparent);
        {
            // The inner scope destroys the painter, which ends painting on the image before it is
            // saved.
            QPainter p(&icon);
            p.setRenderHint(QPainter::Antialiasing);
            p.setBrush(QColor(0x8a, 0x94, 0xa3));
            p.drawEllipse(8, 8, 48, 48);
        }
        icon.save(path("icon.png"));
        QImage background(1920, 1080, QImage::Format_RGB32);
        {
            QPainter p(&background);
            QLinearGradient g(0, 0, 1920, 1080);
            g.setColorAt(0, QColor(20, 30, 60));
            g.setColorAt(1, QColor(60, 90, 140));
            p.fillRect(background.rect(), g);
        }
        background.save(path("background.png"));
        // The settings object is local, so its destructor writes the ini to disk when the
        // constructor returns, before a benchmark can open it.
        QSettings ini(path("exhibition.ini"), QSettings::IniFormat);
        // File names in the ini are relative; the benchmarks pass this folder along with the ini
        // path.
        ini.setValue("Common/background", "background.png");
        // Must be called between beginWriteArray and endArray, since setArrayIndex picks the entry
        // that the following setValue calls fill. Positions and sizes are fractions of the grid:
        // the three RenderRect entries start at x 0.05, 0.36 and 0.67, and the last ends at 0.95.
        auto area = [&](int i, double x, double y, double w, double h) {
            ini.setArrayIndex(i);
            ini.setValue("x", x);
            ini.setValue("y", y);
            ini.setValue("width", w);
            ini.setValue("height", h);
        };
        ini.beginWriteArray("RenderRect");
        for (int i = 0; i < 3; ++i)
            area(i, 0.05 + 0.31 * i, 0.3, 0.28, 0.4);
        ini.endArray();
        ini.beginWriteArray("Text");
        for (int i = 0; i < 2; ++i) {
            area(i, 0.05, 0.8 + 0.07 * i, 0.5, 0.06);
            // The stored text keeps a literal %1. For i = 0 the first arg gives "Value 0: %2", and
            // the second replaces %2 with "%1", leaving "Value 0: %1".
            ini.setValue("text", QStringLiteral("Value %1: %2").arg(i).arg("%1"));
        }
        ini.endArray();
        ini.beginWriteArray("ColorRect");
        // The third colour carries alpha first: 0x40 is 64 of 255, about a quarter opaque, so that
        // rectangle has to be blended and not just filled.
        const char* colors[] = { "navy", "darkslategray", "#40ffffff", "orange" };
        for (int i = 0; i < 4; ++i) {
            area(i, 0.02 + 0.24 * i, 0.05, 0.2, 0.15);
            ini.setValue("color", colors[i]);
        }
        ini.endArray();
        ini.beginWriteArray("Image");
        for (int i = 0; i < 3; ++i) {
            ini.setArrayIndex(i);
            ini.setValue("file", "icon.png");
            ini.setValue("x", 0.1 + 0.3 * i);
            ini.setValue("y", 0.22);
        }
        ini.endArray();
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

Files& files()
{
    // Built on the first call and kept until the program exits, when QTemporaryDir removes the
    // folder and the files in it.
    static Files f;
    return f;
}

const QSize kGridSize(960, 540);
const QString kCaption = QStringLiteral("No camera");

// Builds the 3 x 3 grid used by both the grid and the bare frame benchmarks. It is never shown, as
// QWidget::render also draws hidden widgets. The caller owns the result.
std::unique_ptr<CustomMultiSquare> emptyFrames()
{
    application();
    auto grid = std::make_unique<CustomMultiSquare>();
    grid->resize(kGridSize);
    grid->beginResetFrame();
    grid->setRowAndColumn(3, 3);
    grid->endResetFrame(true);
    grid->setBackgroundInfo(files().path("icon.png"), kCaption);
    grid->setAllCellWidgetVisible(true);
    grid->setCurrentIndex(CustomMultiSquare::CeilIndex(1, 1));
    return grid;
}

void BM_FrameGridRepaint(benchmark::State& state)
{
    auto grid = emptyFrames();
    QImage target(kGridSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // With its default flags render draws the child widgets too, so the frames are part of the
        // measured time.
        grid->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_FrameGridRepaint)->Unit(benchmark::kMicrosecond);

// The bare drawing on the same rectangles: a plain fill, or (rounded) the
// frames' skin look drawn by hand, a rounded fill and a 2-pixel border.
void barePaint(benchmark::State& state, bool rounded)
{
    // This grid is not painted here; it supplies the frame rectangles and the font, and is laid
    // out before timing starts.
    auto grid = emptyFrames();
    QVector<QRect> rects;
    for (CustomBackgroundWidget* f : grid->findChildren<CustomBackgroundWidget*>())
        rects << f->geometry();
    const QPixmap icon(files().path("icon.png"));
    const QFont font = grid->font();
    QImage target(kGridSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&target);
        p.fillRect(target.rect(), QColor(0x15, 0x17, 0x1a));
        p.setFont(font);
        for (const QRect& r : rects) {
            if (rounded) {
                p.setRenderHint(QPainter::Antialiasing, true);
                p.setPen(QPen(QColor(0x3a, 0x40, 0x48), 2));
                p.setBrush(QColor(0x1d, 0x20, 0x25));
                // A 2-pixel pen reaches 1 pixel to either side of its path, so the path is moved
                // in by 1 to keep the border inside the frame's rectangle.
                p.drawRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), 8, 8);
                // Painter settings last through the loop, so smoothing is switched off again
                // before the icon and caption are drawn.
                p.setRenderHint(QPainter::Antialiasing, false);
            } else {
                p.fillRect(r, QColor(0x1d, 0x20, 0x25));
            }
            // Places the icon above the middle to leave room for the caption. With the 64-pixel
            // icon and a rectangle 180 high, top is 89 - 44 = 45 and the caption starts at 45 + 64
            // + 8 = 117.
            const int top = (r.height() - 1) / 2 - (icon.height() / 2 + 12);
            const int left = (r.width() - 1) / 2 - icon.width() / 2;
            p.drawPixmap(r.x() + left, r.y() + top, icon);
            p.setPen(QColor(0xb0, 0xb7, 0xc0));
            p.drawText(QRect(r.x(), r.y() + top + icon.height() + 8, r.width(), 30),
                Qt::AlignHCenter | Qt::AlignTop, kCaption);
        }
        p.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}

void BM_FrameGridBarePaint(benchmark::State& state)
{
    barePaint(state, false);
}
BENCHMARK(BM_FrameGridBarePaint)->Unit(benchmark::kMicrosecond);

void BM_FrameGridBarePaintRounded(benchmark::State& state)
{
    barePaint(state, true);
}
BENCHMARK(BM_FrameGridBarePaintRounded)->Unit(benchmark::kMicrosecond);

// Two different sizes, because resizing a widget to the size it already has does nothing. The
// loops start with index 1, so the first timed resize is already a change from kSizes[0].
const QSize kSizes[2] = { QSize(800, 600), QSize(801, 603) };

void BM_GridLayoutPass16(benchmark::State& state)
{
    application();
    CustomMultiSquare grid;
    grid.resize(kSizes[0]);
    // A visible widget gets its resize event at once, inside resize(); a hidden one would put it
    // off until shown, and the loop would miss the layout work.
    grid.show();
    grid.beginResetFrame();
    grid.setRowAndColumn(4, 4);
    grid.endResetFrame(true);
    grid.setAllCellWidgetVisible(true);
    QApplication::processEvents();
    int i = 0;
    for (auto _ : state)
        grid.resize(kSizes[++i & 1]);
}
BENCHMARK(BM_GridLayoutPass16)->Unit(benchmark::kMicrosecond);

void BM_BareSetGeometry16(benchmark::State& state)
{
    application();
    QWidget parent;
    parent.resize(kSizes[0]);
    std::vector<QWidget*> children;
    // The parent owns the children, and the vector just points at them. They are created before
    // parent.show() so that they become visible with it.
    for (int n = 0; n < 16; ++n)
        children.push_back(new QWidget(&parent));
    parent.show();
    QApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        const QSize size = kSizes[++i & 1];
        parent.resize(size);
        const int s = 2;
        const int d = 2 * s;
        // Integer division leaves a remainder that the last column and row take up. At 801 x 603,
        // cw is 785 / 4 = 196 and ch is 587 / 4 = 146; the steps are 200 and 150, so the last
        // column is 1 pixel wider and the last row 3 pixels higher.
        const int cw = (size.width() - 4 * d) / 4;
        const int ch = (size.height() - 4 * d) / 4;
        for (int n = 0; n < 16; ++n) {
            const int row = n / 4;
            const int column = n % 4;
            children[n]->setGeometry(column * (d + cw) + s, row * (d + ch) + s,
                cw + (column == 3 ? size.width() - (d + cw) * 4 : 0),
                ch + (row == 3 ? size.height() - (d + ch) * 4 : 0));
        }
    }
}
BENCHMARK(BM_BareSetGeometry16)->Unit(benchmark::kMicrosecond);

void BM_ExhibitionRepaint(benchmark::State& state)
{
    application();
    CustomMultiSquare grid;
    grid.EnterExhibitionMode(files().path("exhibition.ini"), files().dir.path());
    QApplication::processEvents();
    // Sized after entering the mode and handling events, so that the image matches the grid as it
    // then stands.
    QImage target(grid.size(), QImage::Format_ARGB32_Premultiplied);
    // The grid's own painting; frames and labels paint themselves.
    for (auto _ : state) {
        // Empty flags leave out DrawWindowBackground and DrawChildren, which render would
        // otherwise apply.
        grid.render(&target, QPoint(), QRegion(), QWidget::RenderFlags());
        benchmark::DoNotOptimize(target.constBits());
    }
    grid.ExitExhibitionMode();
}
BENCHMARK(BM_ExhibitionRepaint)->Unit(benchmark::kMicrosecond);

void BM_ExhibitionBarePaint(benchmark::State& state)
{
    application();
    CustomMultiSquare grid;
    // The mode is entered here just to learn the grid's size, so that both exhibition benchmarks
    // paint the same area.
    grid.EnterExhibitionMode(files().path("exhibition.ini"), files().dir.path());
    QApplication::processEvents();
    const QSize size = grid.size();
    grid.ExitExhibitionMode();
    const QPixmap background(files().path("background.png"));
    const QPixmap icon(files().path("icon.png"));
    const QColor colors[]
        = { QColor("navy"), QColor("darkslategray"), QColor("#40ffffff"), QColor("orange") };
    QImage target(size, QImage::Format_ARGB32_Premultiplied);
    const int w = size.width();
    const int h = size.height();
    for (auto _ : state) {
        QPainter p(&target);
        // Drawing into a rectangle scales the 1920 x 1080 pixmap whenever the grid has another
        // size, and that cost is counted in each pass.
        p.drawPixmap(QRect(0, 0, w, h), background);
        // Same fractions as the ColorRect entries, cut to whole pixels: at a width of 1920 the
        // second rectangle starts at int(499.2) = 499. Text and render areas have no counterpart
        // here.
        for (int i = 0; i < 4; ++i)
            p.fillRect(
                QRect(int(w * (0.02 + 0.24 * i)), int(h * 0.05), int(w * 0.2), int(h * 0.15)), colors[i]);
        for (int i = 0; i < 3; ++i)
            p.drawPixmap(int(w * (0.1 + 0.3 * i)), int(h * 0.22), icon);
        p.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_ExhibitionBarePaint)->Unit(benchmark::kMicrosecond);

} // namespace
