// The cell grid in one skin: a custom layout of camera-like views and empty
// frames, and the same grid as an exhibition described by an INI file.
#include "GridGallery.h"

#include "GalleryFit.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <cstdio>

#include "skinkit/CustomLabel.h"
#include "skinkit/CustomMultiSquare.h"
#include "skinkit/CustomWidget.h"

namespace {

using Cell = CustomMultiSquare::CeilIndex;

// Returns the number of failures this picture adds, 0 or 1: a picture that can't be written counts
// 1 and skips the text check, otherwise the result of textsCut() decides. The widget stays with
// the caller.
int save(QWidget* widget, const QString& path)
{
    // Layout requests and updates still in the queue are handled first, so that the grab shows the
    // finished widget.
    QApplication::processEvents();
    if (!widget->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    std::printf("%s\n", qPrintable(path));
    return textsCut(widget, path);
}

// Stands in for a camera view: a grey test scene with a caption strip.
class SceneView : public CustomWidget {
public:
    // The seed only varies the look: it reddens the top of the gradient (seed 4 gives 70 + 40 =
    // 110) and lowers the row of discs.
    SceneView(const QString& caption, int seed)
        : m_caption(caption)
        , m_seed(seed)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The rounded path clips the scene but not the caption strip, which is drawn after
        // clipping is switched off again.
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 8, 8);
        p.setClipPath(clip);
        QLinearGradient sky(0, 0, width(), height());
        sky.setColorAt(0, QColor(70 + 10 * m_seed, 74, 80));
        sky.setColorAt(1, QColor(20, 22, 26));
        p.fillRect(rect(), sky);
        // A checker target and a few parts on a belt.
        const int cell = qMax(6, height() / 14);
        // The board scales with the height: a view 280 px high gets 20 px squares, so the board
        // starts 70 px down and its six rows end at 190. The lower bound of 6 keeps the squares
        // visible in very low views.
        const QPoint origin(width() / 8, height() / 4);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 8; ++x) {
                if ((x + y) % 2 == 0)
                    p.fillRect(
                        origin.x() + x * cell, origin.y() + y * cell, cell, cell, QColor(220, 220, 220));
            }
        }
        p.setPen(Qt::NoPen);
        // Three discs at 55, 68 and 81 percent of the width. Each step of the seed moves the row
        // down by 5 percent of the height, so seed 4 puts it at 75 percent.
        for (int i = 0; i < 3; ++i) {
            p.setBrush(QColor(150 + 30 * i, 150, 140 - 20 * i));
            p.drawEllipse(QPointF(width() * (0.55 + 0.13 * i), height() * (0.55 + 0.05 * m_seed)), cell * 1.4,
                cell * 1.4);
        }
        // Without this the strip would be cut at the rounded top corners; now it covers the full
        // width. Its fill is translucent, so the scene still shows through behind the caption.
        p.setClipping(false);
        p.fillRect(QRect(0, 0, width(), 24), QColor(0, 0, 0, 140));
        p.setPen(QColor(235, 235, 235));
        p.drawText(QRect(10, 0, width() - 20, 24), Qt::AlignVCenter | Qt::AlignLeft, m_caption);
    }

private:
    QString m_caption;
    int m_seed;
};

// A path into the Qt resource system: it resolves only while a resource that holds it is
// registered. Setting up the string before main() opens nothing.
const QString kNoCamera = QStringLiteral(":/Skinkit/Images/MultiSquare/NoCamera.png");

// Returns a window without a parent, which the caller must delete; the title and the grid are its
// children and go with it. The window is shown and its events run before the cells are filled, so
// the grid already has its laid-out size by then.
QWidget* customLayout()
{
    auto* window = new CustomWidget;
    window->cSetStyleSelector("Window");
    window->setFixedSize(760, 500);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(20, 16, 20, 20);
    layout->setSpacing(10);
    auto* title = new CustomLabel(
        QStringLiteral("Cell grid: custom layout 3;3 with a spanning current cell"), window);
    title->cSetStyleSelector("Title");
    layout->addWidget(title);
    auto* grid = new CustomMultiSquare(window);
    layout->addWidget(grid, 1);
    window->show();
    QApplication::processEvents();

    // The layout string is set between the begin and end calls. It gives 3 by 3 units and then one
    // group of four numbers per cell, naming two opposite corners, both included: (0,0,1,1) covers
    // four units and the other five groups one each, which makes up the nine.
    grid->beginResetFrame();
    grid->setCeilsInfo(QStringLiteral("3;3;(0,0,1,1)*(0,2,0,2)*(1,2,1,2)*(2,0,2,0)*(2,1,2,1)*(2,2,2,2)*"));
    grid->endResetFrame(true);
    grid->setBackgroundInfo(kNoCamera, QStringLiteral("No camera"));
    grid->setAllCellWidgetVisible(true);
    grid->setCentralWidget(
        Cell(0, 0, 1, 1), new SceneView(QStringLiteral("Line camera 1   2448 x 2048   30 fps"), 0));
    // A cell is addressed by the same corners as in the layout string; the two-number form stands
    // for a cell of one unit. Three of the six cells get a view, the others stay empty to show the
    // background picture and text.
    grid->setCentralWidget(Cell(0, 2), new SceneView(QStringLiteral("Line camera 2"), 2));
    grid->setCentralWidget(Cell(2, 1), new SceneView(QStringLiteral("Inspection 3"), 4));
    grid->setCurrentIndex(Cell(0, 0, 1, 1));
    return window;
}

// An exhibition file and its pictures in a temporary folder.
QString writeExhibition(const QTemporaryDir& dir)
{
    QImage background(1280, 720, QImage::Format_RGB32);
    {
        // The painter lives in a block of its own so that it has finished with the image before
        // the image is saved.
        QPainter p(&background);
        QLinearGradient g(0, 0, 1280, 720);
        g.setColorAt(0, QColor(16, 32, 64));
        g.setColorAt(1, QColor(8, 12, 20));
        p.fillRect(background.rect(), g);
        p.setPen(QColor(255, 255, 255, 18));
        for (int x = 0; x < 1280; x += 40)
            p.drawLine(x, 0, x, 720);
        for (int y = 0; y < 720; y += 40)
            p.drawLine(0, y, 1280, y);
    }
    background.save(dir.filePath("background.png"));
    QImage badge(48, 48, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and the disc doesn't cover the corners, so the image is
    // cleared first.
    badge.fill(Qt::transparent);
    {
        QPainter p(&badge);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(60, 200, 120));
        p.setPen(Qt::NoPen);
        p.drawEllipse(4, 4, 40, 40);
        p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygon({ QPoint(14, 25), QPoint(21, 32), QPoint(34, 17) }));
    }
    badge.save(dir.filePath("badge.png"));

    const QString ini = dir.filePath("exhibition.ini");
    QSettings s(ini, QSettings::IniFormat);
    s.setIniCodec("UTF-8");
    s.setValue("Common/background", "background.png");
    // Selects the array entry and writes its rectangle. The index stays selected afterwards, so a
    // "color" or "text" set right after a call lands in the same entry.
    auto area = [&](int i, double x, double y, double w, double h) {
        s.setArrayIndex(i);
        s.setValue("x", x);
        s.setValue("y", y);
        s.setValue("width", w);
        s.setValue("height", h);
    };
    // No size is given, so QSettings derives it from the highest index written. The values lie
    // between 0 and 1: the two areas run from 0.04 to 0.48 and from 0.52 to 0.96, leaving equal
    // margins left and right.
    s.beginWriteArray("RenderRect");
    area(0, 0.04, 0.2, 0.44, 0.52);
    area(1, 0.52, 0.2, 0.44, 0.52);
    s.endArray();
    s.beginWriteArray("ColorRect");
    area(0, 0.0, 0.0, 1.0, 0.14);
    s.setValue("color", "#c0101820");
    area(1, 0.04, 0.78, 0.92, 0.17);
    s.setValue("color", "#80203040");
    s.endArray();
    s.beginWriteArray("Image");
    s.setArrayIndex(0);
    s.setValue("file", "badge.png");
    s.setValue("x", 0.04);
    s.setValue("y", 0.03);
    s.endArray();
    s.beginWriteArray("Text");
    area(0, 0.12, 0.035, 0.8, 0.08);
    // The %1 is written to the file as it stands; the value comes later through
    // SetExhibitionLabelValue(). Index 0 here goes with label 1 there, as QSettings also numbers
    // stored array entries from 1.
    s.setValue("text", "<span style='color:#ffffff; font-size:26px; font-weight:600'>%1</span>");
    area(1, 0.07, 0.8, 0.4, 0.06);
    s.setValue("text", "<span style='color:#9fe0b8; font-size:20px'>Passed: %1</span>");
    area(2, 0.07, 0.87, 0.4, 0.06);
    s.setValue("text", "<span style='color:#ffb080; font-size:20px'>Rejected: %1</span>");
    area(3, 0.55, 0.8, 0.4, 0.12);
    s.setValue("text", "<span style='color:#d0d8e0; font-size:18px'>Throughput %1 parts/min</span>");
    s.endArray();
    // Writes the values out, so that the file is on disk before its path is used.
    s.sync();
    return ini;
}

} // namespace

// Each of the two pictures adds at most one failure, so the result lies between 0 and 2.
int writeGridGallery(const QString& skin, const QString& outDir)
{
    int failures = 0;
    QWidget* page = customLayout();
    failures += save(page, QStringLiteral("%1/Grid_%2.png").arg(outDir, skin));
    delete page;

    // Declared before the grid and therefore destroyed after it: the folder with the INI file and
    // the images outlasts the widget that was given them.
    QTemporaryDir dir;
    CustomMultiSquare exhibition;
    exhibition.EnterExhibitionMode(writeExhibition(dir), dir.path());
    // One view for each of the two RenderRect entries, addressed as two cells of row 0.
    exhibition.setCentralWidget(Cell(0, 0), new SceneView(QStringLiteral("Station A"), 1));
    exhibition.setCentralWidget(Cell(0, 1), new SceneView(QStringLiteral("Station B"), 3));
    exhibition.SetExhibitionLabelValue(1, QStringLiteral("Line 3 bottle inspection"));
    exhibition.SetExhibitionLabelValue(2, QStringLiteral("12 480"));
    exhibition.SetExhibitionLabelValue(3, QStringLiteral("37"));
    exhibition.SetExhibitionLabelValue(4, QStringLiteral("412"));
    failures += save(&exhibition, QStringLiteral("%1/Exhibition_%2.png").arg(outDir, skin));
    exhibition.ExitExhibitionMode();
    return failures;
}
