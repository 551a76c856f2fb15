/*
 * Averages each column of an image over all rows and plots the means as one grey curve or as red,
 * green and blue ones. ReadImagePixel drives it: it clears the old curves, computes on the calling
 * thread, then hands the means to the plot. Called from another thread, it queues both plot
 * changes to the plot's own thread, so widgets are touched only there. The four curves live as
 * long as the plot and are attached only while they have a profile to show.
 */
#include "CustomPixelPlot.h"

#include <basekit/VeskRaceCheck.h>
#include <skinkit/Custom.h>

#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_layout.h>
#include <qwt_plot_magnifier.h>
#include <qwt_plot_panner.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QtDebug>

#include <vector>

namespace {

// Looks the texts up in the dialog's translation context, so the entries must exist under that
// class name, not under the plot's.
QString tr(const char* text)
{
    return QCoreApplication::translate("FlatFiledCorrectDlg", text);
}

// The curve comes back unattached, so it belongs to the caller and stays invisible until it is
// attached.
QwtPlotCurve* makeCurve(const char* title, Qt::GlobalColor colour)
{
    auto* curve = new QwtPlotCurve(tr(title));
    curve->setPen(QPen(QBrush(colour), 0.5, Qt::SolidLine));
    curve->setRenderHint(QwtPlotItem::RenderAntialiased, true);
    curve->setStyle(QwtPlotCurve::Lines);
    return curve;
}

// The pixel of a row as QImage::pixel gives it, for the formats read
// straight from the scan line; the others go through QImage::pixel.
enum class RowKind { Rgb32, Argb32, Grey8, Indexed8, Rgb888, Other };

// Premultiplied pixels share the ARGB32 path: their colour is taken as stored, without dividing
// the alpha out.
RowKind rowKindOf(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_RGB32:
        return RowKind::Rgb32;
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return RowKind::Argb32;
    case QImage::Format_Grayscale8:
        return RowKind::Grey8;
    case QImage::Format_Indexed8:
        return RowKind::Indexed8;
    case QImage::Format_RGB888:
        return RowKind::Rgb888;
    default:
        return RowKind::Other;
    }
}

// Reads one row into rgb (one QRgb per column).
void readRow(const QImage& image, RowKind kind, int y, const QVector<QRgb>& table, QRgb* rgb)
{
    const int w = image.width();
    const uchar* line = image.constScanLine(y);
    switch (kind) {
    case RowKind::Rgb32: {
        // The top byte of an RGB32 pixel carries no meaning, so it is forced to opaque.
        const QRgb* p = reinterpret_cast<const QRgb*>(line);
        for (int x = 0; x < w; ++x)
            rgb[x] = 0xff000000u | p[x];
        break;
    }
    case RowKind::Argb32: {
        const QRgb* p = reinterpret_cast<const QRgb*>(line);
        for (int x = 0; x < w; ++x)
            rgb[x] = p[x];
        break;
    }
    case RowKind::Grey8:
        for (int x = 0; x < w; ++x)
            rgb[x] = qRgb(line[x], line[x], line[x]);
        break;
    case RowKind::Indexed8:
        // An index beyond a short colour table is left to QImage::pixel instead of being read past
        // the table's end.
        for (int x = 0; x < w; ++x)
            rgb[x] = line[x] < table.size() ? table.at(line[x]) : image.pixel(x, y);
        break;
    case RowKind::Rgb888:
        // Three bytes per pixel in the order red, green, blue: column 2 is read from bytes 6, 7
        // and 8.
        for (int x = 0; x < w; ++x)
            rgb[x] = qRgb(line[3 * x], line[3 * x + 1], line[3 * x + 2]);
        break;
    case RowKind::Other:
        for (int x = 0; x < w; ++x)
            rgb[x] = image.pixel(x, y);
        break;
    }
}

} // namespace

CustomPixelPlot::CustomPixelPlot(QWidget* parent)
    : QwtPlot(parent)
{
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
    plotLayout()->setAlignCanvasToScales(true);
    setContentsMargins(0, 0, 0, 0);
    for (int axis = 0; axis < QwtPlot::axisCnt; ++axis) {
        QwtScaleWidget* scale = axisWidget(axis);
        scale->setMargin(0);
        scale->setStyleSheet(QStringLiteral("font-size:12px;color:#A0A0A4;"));
        axisScaleDraw(axis)->setTickLength(QwtScaleDiv::MajorTick, 5);
    }
    setAxisMaxMinor(QwtPlot::xBottom, 0);
    setAxisMaxMinor(QwtPlot::yLeft, 0);
    setAxisScale(QwtPlot::xBottom, 0, 1000000);
    // A fixed scale switches autoscaling off for the axis. Means of 8-bit values lie between 0 and
    // 255, so this range leaves a margin on both sides.
    setAxisScale(QwtPlot::yLeft, -50, 300);
    axisScaleDraw(QwtPlot::yLeft)->enableComponent(QwtAbstractScaleDraw::Backbone, false);

    m_pCanvas = new QwtPlotCanvas();
    m_pCanvas->setFrameStyle(QFrame::NoFrame);
    QPalette canvasPalette(Qt::white);
    canvasPalette.setColor(QPalette::WindowText, QColor(133, 190, 232));
    m_pCanvas->setPalette(canvasPalette);
    setCanvas(m_pCanvas);

    // Panner and magnifier are children of the canvas and are deleted with it. The panner keeps
    // its default left button, so the magnifier is given the middle one besides the wheel.
    new QwtPlotPanner(m_pCanvas);
    auto* magnifier = new QwtPlotMagnifier(m_pCanvas);
    magnifier->setMouseButton(Qt::MiddleButton);
    magnifier->setWheelFactor(1.2);

    m_pRedCurve = makeCurve("Red", Qt::red);
    m_pGreenCurve = makeCurve("Green", Qt::green);
    m_pBlueCurve = makeCurve("Blue", Qt::blue);
    m_pGrayCurve = makeCurve("Gray", Qt::gray);

    m_pGrid = new QwtPlotGrid();
    m_pGrid->setPen(
        Custom::getDataBaseColor(QStringLiteral("VeskHistogramWidgetColor_CrossLine"), QRect()).color(), 0,
        Qt::DotLine);
    m_pGrid->enableX(false);
    m_pGrid->enableY(true);
    // Attached for good, unlike the curves, so the plot deletes the grid itself.
    m_pGrid->attach(this);
    UpdateText();
}

CustomPixelPlot::~CustomPixelPlot()
{
    // The curves are kept while detached; the plot deletes only what is
    // attached.
    for (QwtPlotCurve* curve : { m_pRedCurve, m_pGreenCurve, m_pBlueCurve, m_pGrayCurve }) {
        curve->detach();
        delete curve;
    }
}

// Sets each title from its source string again, so it can be repeated after a change of language.
// The constructor calls it last, once the curves exist.
void CustomPixelPlot::UpdateText()
{
    setAxisTitle(QwtPlot::xBottom, tr("Pixels"));
    setAxisTitle(QwtPlot::yLeft, tr("Grayscale Value"));
    const std::pair<QwtPlotCurve*, const char*> curves[] = { { m_pRedCurve, "Red" },
        { m_pGreenCurve, "Green" }, { m_pBlueCurve, "Blue" }, { m_pGrayCurve, "Gray" } };
    for (const auto& c : curves) {
        if (!c.first)
            return;
        c.first->setTitle(tr(c.second));
    }
}

// Gives false for an empty image or when stop is set during the rows; out then holds no x or
// values and must not be plotted. It touches no widget, so it can run on a job's thread.
bool CustomPixelPlot::ComputeColumnMeans(const QImage& image, const std::atomic<bool>& stop, ColumnMeans& out)
{
    const int w = image.width(), h = image.height();
    out = ColumnMeans();
    out.width = w;
    if (w <= 0 || h <= 0)
        return false;
    // For 32-bit images this looks at the pixels, not the format: an RGB32 image whose three
    // channels are equal everywhere gives one grey curve.
    out.grey = image.isGrayscale();
    const RowKind kind = rowKindOf(image);
    const QVector<QRgb> table = image.colorTable();
    std::vector<QRgb> row(size_t(w), 0);
    const int channels = out.grey ? 1 : 3;
    // One block of w sums per channel, one after the other: for a colour image 4 wide, red is at 0
    // to 3, green at 4 to 7 and blue at 8 to 11. A 32-bit sum of 255s would overflow after about
    // 16.8 million rows.
    std::vector<uint64_t> sums(size_t(w) * channels, 0);
    // Grey values of a colour table, as the per-pixel formula gives them.
    std::vector<uint32_t> greyOfIndex(256, 0);
    for (int i = 0; i < table.size() && i < 256; ++i) {
        const QRgb p = table.at(i);
        // The weights add up to 32, so the shift by 5 divides by their sum: red 200, green 100,
        // blue 50 give 4050 >> 5 = 126.
        greyOfIndex[size_t(i)] = uint32_t(qRed(p) * 11 + qGreen(p) * 16 + qBlue(p) * 5) >> 5;
    }
    for (int y = 0; y < h; ++y) {
        // Tested once per row, so a stop waits for one row at most. Relaxed order is enough
        // because no other data is read on the strength of the flag.
        if (stop.load(std::memory_order_relaxed))
            return false;
        const uchar* line = image.constScanLine(y);
        // The plain formats are summed straight from the scan line (a grey
        // byte v gives (v * 32) >> 5 = v); the others through QRgb.
        if (out.grey && kind == RowKind::Grey8) {
            uint64_t* s = sums.data();
            for (int x = 0; x < w; ++x)
                s[x] += line[x];
            continue;
        }
        // Only a full table covers every possible byte. With a shorter one the row goes through
        // readRow, which checks each index.
        if (out.grey && kind == RowKind::Indexed8 && table.size() == 256) {
            uint64_t* s = sums.data();
            for (int x = 0; x < w; ++x)
                s[x] += greyOfIndex[line[x]];
            continue;
        }
        const QRgb* pixels = row.data();
        if (kind == RowKind::Rgb32 || kind == RowKind::Argb32)
            pixels = reinterpret_cast<const QRgb*>(line); // the colour bits are the pixel's
        else
            readRow(image, kind, y, table, row.data());
        if (out.grey) {
            uint64_t* s = sums.data();
            for (int x = 0; x < w; ++x) {
                const QRgb p = pixels[x];
                s[x] += uint32_t(qRed(p) * 11 + qGreen(p) * 16 + qBlue(p) * 5) >> 5;
            }
        } else {
            uint64_t* r = sums.data();
            uint64_t* g = r + w;
            uint64_t* b = g + w;
            for (int x = 0; x < w; ++x) {
                const QRgb p = pixels[x];
                r[x] += qRed(p);
                g[x] += qGreen(p);
                b[x] += qBlue(p);
            }
        }
    }
    out.x.resize(w);
    for (int x = 0; x < w; ++x)
        out.x[x] = x;
    // Dividing as double keeps the fraction: a column of 10, 20, 30 and 41 sums to 101 over 4 rows
    // and gives 25.25.
    for (int c = 0; c < channels; ++c) {
        out.values[c].resize(w);
        const uint64_t* s = sums.data() + size_t(c) * w;
        for (int x = 0; x < w; ++x)
            out.values[c][x] = double(s[x]) / double(h);
    }
    return true;
}

// Detaches without deleting, so the curves can be used again. Only the x axis is reset to the new
// width; a y range the user has zoomed or panned stays. The redraw is left to applyMeans.
void CustomPixelPlot::clearCurves(int width)
{
    for (QwtPlotCurve* curve : { m_pRedCurve, m_pGreenCurve, m_pBlueCurve, m_pGrayCurve })
        curve->detach();
    setAxisScale(QwtPlot::xBottom, 0, width);
}

// Expects clearCurves to have run first: it attaches just the curves this image needs and would
// leave, say, the grey curve of an earlier image beside three new colour ones.
void CustomPixelPlot::applyMeans(const ColumnMeans& means)
{
    if (means.grey) {
        m_pGrayCurve->attach(this);
        m_pGrayCurve->setSamples(means.x, means.values[0]);
    } else {
        QwtPlotCurve* curves[3] = { m_pRedCurve, m_pGreenCurve, m_pBlueCurve };
        for (int c = 0; c < 3; ++c) {
            curves[c]->attach(this);
            curves[c]->setSamples(means.x, means.values[c]);
        }
    }
    replot();
}

namespace {

// What a queued call from a job's thread carries to the plot; the race
// checker is told of the hand-over Qt makes under its own lock.
struct CarriedWidth {
    int width;
    VeskRaceCheck::Carried mark;
};

} // namespace

// From another thread, true means that the new profile has been queued, not that it is already on
// screen. False means an empty image or a stop, and no new curves follow.
bool CustomPixelPlot::ReadImagePixel(const QImage& image)
{
    // Also a call dropped unrun (the plot going first) frees its means.
    struct CarriedMeans {
        ~CarriedMeans() { mark.take(); }
        ColumnMeans means;
        VeskRaceCheck::Carried mark;
    };
    // Compares with the thread the plot lives in. Queued calls from one thread reach the plot in
    // the order they were posted, so the clearing still runs before the means are applied.
    const bool here = QThread::currentThread() == thread();
    const int width = image.width();
    if (here)
        clearCurves(width);
    else
        QMetaObject::invokeMethod(
            this,
            [this, data = CarriedWidth { width, {} }] {
                data.mark.take();
                clearCurves(data.width);
            },
            Qt::QueuedConnection);
    // Checked after the clearing, so an empty image also removes the previous profile.
    if (image.width() == 0) {
        qCritical("The width of the image is 0.");
        return false;
    }
    if (image.height() == 0) {
        qCritical("The height of the image is 0.");
        return false;
    }
    ColumnMeans means;
    // The long part runs on the caller's thread, which keeps the window responsive when a job
    // makes the call.
    if (!ComputeColumnMeans(image, m_bStop, means))
        return false;
    // The means move into the queued call, so the job keeps no reference to data that the plot's
    // thread will read.
    if (here)
        applyMeans(means);
    else
        QMetaObject::invokeMethod(
            this,
            [this, data = CarriedMeans { std::move(means), {} }] {
                data.mark.take();
                applyMeans(data.means);
            },
            Qt::QueuedConnection);
    return true;
}
