// The histogram overlay over a real camera view of a virtual colour camera:
// its place in the preview's corner, the drag limits and the curve feed.
#include <PreviewTestSupport.h>

#include <CameraTaskFixture.h>
#include <CurveTracker.h>
#include <CustomPixelPlot.h>
#include <HistogramPlot.h>
#include <SubHistogramPlot.h>
#include <TempDataRoot.h>
#include <TextFit.h>
#include <VeskHistogramSubWidget.h>

#include <COMMONINTERFACE.h>
#include <QCameraBasicTask.h>
#include <QLocalCfg.h>
#include <QPreviewWidget.h>
#include <QRenderWidget.h>
#include <VeskListenTools.h>
#include <skinkit/CustomPushButton.h>

#include <qwt_plot_curve.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>
#include <qwt_symbol.h>

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <skinkit/Custom.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

// The ThreadSanitizer runtime looks this hook up by name at start-up, so it needs C linkage and
// default visibility; "used" keeps the compiler from dropping a function that has no caller in the
// program.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    // Each newline-ended entry is one suppression in the form type:pattern. Race reports with a
    // matching library in their stack are dropped, while races in the application's own code still
    // show.
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\n";
}

namespace {

// The connection, the view and the final removal all use this id; if they differed, the view would
// not belong to the connected camera's task.
constexpr long kCameraId = 63;

// The camera and the skin are set up once for the suite, while the view and the overlay are built
// anew for each test, so no position, drag or curve carries over from one test to the next.
class Overlay : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        CameraTaskFixture::resetSdk();
        s_camera = PreviewTest::connectCamera(kCameraId, "VKGC0002");
        PreviewTest::loadSkin();
    }
    static void TearDownTestSuite()
    {
        PreviewTest::unloadSkin();
        PreviewTest::removeTask(kCameraId);
        COMMONINTERFACE::clearRenderWidget();
    }
    void SetUp() override
    {
        // A fatal failure here makes googletest skip the test body but still run TearDown, which
        // copes because resetting an empty unique_ptr does nothing.
        ASSERT_NE(s_camera, nullptr);
        ASSERT_TRUE(QLocalCfg::Instance());
        m_view = std::make_unique<QRenderWidget>(kCameraId);
        m_view->resize(820, 680);
        m_view->move(40, 30);
        m_view->show();
        // Delivers the show and layout events, so that the preview has its real geometry before
        // the overlay is built and placed against it.
        QApplication::processEvents();
        m_overlay = std::make_unique<VeskHistogramSubWidget>(m_view.get(), m_view.get());
        // The overlay learns of a new view size through this connection; without it the resize
        // test would find it at its old place.
        QObject::connect(
            m_view.get(), &QRenderWidget::SigResize, m_overlay.get(), &VeskHistogramSubWidget::onResize);
        m_overlay->hide();
    }
    void TearDown() override
    {
        // The overlay was given the view's pointer at construction, so it has to go while the view
        // still exists.
        m_overlay.reset();
        m_view.reset();
    }
    // The preview's inclusive edges in global coordinates.
    QRect previewGlobal() const
    {
        // The geometry is relative to the preview's parent, so adding the view's global origin is
        // right only while the preview sits directly in the view. Global coordinates are needed
        // because the tests compare the result with the overlay's own pos().
        const QRect g = m_view->previewWidget()->geometry();
        return g.translated(m_view->mapToGlobal(QPoint(0, 0)));
    }
    // Sends a press, one move and a release straight to the plot, each handled before the next is
    // sent. The buttons argument changes only what the move reports as held; the press and the
    // release are of the left button in every case.
    void drag(QPoint by, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        SubHistogramPlot* plot = m_overlay->plot();
        const QPoint local(50, 50);
        // Taken before the press, because the plot moves with the overlay. The later global points
        // are counted from this fixed start, whereas the local ones refer to where the plot stood
        // at the press.
        const QPoint start = plot->mapToGlobal(local);
        QMouseEvent press(
            QEvent::MouseButtonPress, local, start, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(plot, &press);
        // For a move Qt expects NoButton as the causing button; the held ones go into the separate
        // buttons argument.
        QMouseEvent move(QEvent::MouseMove, local + by, start + by, Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(plot, &move);
        QMouseEvent release(
            QEvent::MouseButtonRelease, local + by, start + by, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(plot, &release);
    }

    // Set once by SetUpTestSuite and shared by the tests, hence static; SetUp stops a test if the
    // connection gave null.
    static QCameraBasicTask* s_camera;
    // Declared before the widgets, so it exists when SetUp builds them and is destroyed after
    // them.
    TempDataRoot m_root;
    std::unique_ptr<QRenderWidget> m_view;
    std::unique_ptr<VeskHistogramSubWidget> m_overlay;
};
QCameraBasicTask* Overlay::s_camera = nullptr;

TEST_F(Overlay, ShowsInThePreviewsCornerAndFollowsAResize)
{
    QSignalSpy shown(m_overlay.get(), &VeskHistogramSubWidget::sigShow);
    // The argument runs opposite to the overlay's visibility: false brings it up and true hides
    // it. The signal carries the overlay's own state, so it reports true here.
    m_overlay->onHistogramShow(false);
    ASSERT_TRUE(m_overlay->isVisible());
    ASSERT_EQ(shown.count(), 1);
    EXPECT_TRUE(shown.at(0).at(0).toBool());
    EXPECT_EQ(m_overlay->size(), QSize(215, 136));
    QRect p = previewGlobal();
    // The overlay is 215 wide, so its last column is x + 214. With a preview ending at column 800
    // that column must be 789, which puts x at 575.
    EXPECT_EQ(m_overlay->x() + m_overlay->width() - 1, p.right() - 11);
    EXPECT_EQ(m_overlay->y() + m_overlay->height() - 1, p.bottom() - 11);

    // The resize reaches the overlay through SigResize. The preview's rectangle has to be read
    // again after the events have run, since the old one describes the former layout.
    m_view->resize(700, 560);
    QApplication::processEvents();
    p = previewGlobal();
    EXPECT_EQ(m_overlay->x() + m_overlay->width() - 1, p.right() - 11);
    EXPECT_EQ(m_overlay->y() + m_overlay->height() - 1, p.bottom() - 11);

    m_overlay->onHistogramShow(true);
    EXPECT_FALSE(m_overlay->isVisible());
}

TEST_F(Overlay, DragsStopTenPixelsInsideThePreview)
{
    m_overlay->onHistogramShow(false);
    const QRect p = previewGlobal();
    // The starting corner lies 11 pixels inside the preview, one pixel short of the drag limit of
    // 10, so a drag to the far right and down still moves the overlay by one pixel each way.
    const QPoint corner = m_overlay->pos();
    // The order of the cases matters, because the overlay is not put back between them. The first
    // two must leave it in the corner, and the last starts from the lower right limit reached by
    // the one before, so its wanted place is that limit less 30 and 20.
    struct {
        const char* name;
        QPoint by;
        Qt::MouseButtons buttons;
        QPoint want;
    } cases[] = {
        { "shorter than the drag distance", { 1, 1 }, Qt::LeftButton, corner },
        { "with the right button", { -200, -200 }, Qt::RightButton, corner },
        { "far left and up", { -5000, -5000 }, Qt::LeftButton, { p.left() + 10, p.top() + 10 } },
        { "far right and down", { 5000, 5000 }, Qt::LeftButton,
            { p.right() - 214 - 10, p.bottom() - 135 - 10 } },
        { "a little back", { -30, -20 }, Qt::LeftButton,
            { p.right() - 214 - 10 - 30, p.bottom() - 135 - 10 - 20 } },
    };
    for (const auto& c : cases) {
        drag(c.by, c.buttons);
        EXPECT_EQ(m_overlay->pos(), c.want) << c.name;
    }
    // Moves without a press do nothing.
    const QPoint before = m_overlay->pos();
    // The left button is reported as held and the global point lies far from the last one, so a
    // drag left open by the previous release would show as a jump.
    QMouseEvent move(QEvent::MouseMove, QPoint(60, 60), m_overlay->plot()->mapToGlobal(QPoint(300, 300)),
        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_overlay->plot(), &move);
    EXPECT_EQ(m_overlay->pos(), before);
}

TEST_F(Overlay, TheFeedAttachesAndDetachesARowsCurve)
{
    const QVector<double> x { 0, 1, 2, 3 }, y { 5, 0, 9, 2 };
    const _DataRange_ range { 0, 3 };
    // The rows repeat on purpose: row 1 is shown, hidden and shown again to prove that a detached
    // curve comes back, and row 0 is attached first and detached last.
    struct {
        int row;
        bool visible;
        bool histogram;
        bool attached;
    } cases[] = { { 0, true, true, true }, { 1, true, false, true }, { 1, false, false, false },
        { 1, true, false, true }, { 6, true, true, true }, { 0, false, true, false } };
    for (const auto& c : cases) {
        m_overlay->onPlotDataIn(x, y, range, c.row, c.visible, c.histogram);
        QwtPlotCurve* curve = m_overlay->plot()->GetPlotCurve(c.row);
        EXPECT_EQ(curve->plot() != nullptr, c.attached) << c.row;
        // For a hidden row only the detachment is checked, not what its samples or style have
        // become.
        if (c.visible) {
            EXPECT_EQ(curve->dataSize(), 4u);
            // A histogram is drawn as vertical lines without a symbol. Otherwise the line is
            // switched off and the symbol alone marks the samples, so exactly one of the two is in
            // use.
            EXPECT_EQ(curve->style(), c.histogram ? QwtPlotCurve::Lines : QwtPlotCurve::NoCurve);
            EXPECT_EQ(curve->symbol() != nullptr, !c.histogram);
        }
    }
    // Rows 4 to 6 have no skin colour; 0 to 3 have one.
    EXPECT_TRUE(m_overlay->plot()->GetPlotCurve(1)->pen().color().isValid());
    // A default QBrush has a valid black colour, so an invalid one here shows that the feed did
    // set the brush for this row.
    EXPECT_FALSE(m_overlay->plot()->GetPlotCurve(6)->brush().color().isValid());
    // Mismatched and empty vectors draw what both have.
    m_overlay->onPlotDataIn(QVector<double> { 1, 2, 3 }, QVector<double> { 1 }, range, 2, true, true);
    // Three x values against one y value leave one complete pair.
    EXPECT_EQ(m_overlay->plot()->GetPlotCurve(2)->dataSize(), 1u);
    m_overlay->onPlotDataIn({}, {}, range, 2, true, false);
    EXPECT_EQ(m_overlay->plot()->GetPlotCurve(2)->dataSize(), 0u);
    // No expectation follows a negative row; the step passes if the call returns.
    m_overlay->onPlotDataIn(x, y, range, -1, true, true);
}

TEST_F(Overlay, TheUnfoldButtonHidesItAndAsksForTheWindow)
{
    m_overlay->onHistogramShow(false);
    // Created after the overlay is shown, so the count of one below belongs to the click alone.
    QSignalSpy shown(m_overlay.get(), &VeskHistogramSubWidget::sigShow);
    QTest::mouseClick(m_overlay->unfoldButton(), Qt::LeftButton);
    EXPECT_FALSE(m_overlay->isVisible());
    ASSERT_EQ(shown.count(), 1);
    EXPECT_FALSE(shown.at(0).at(0).toBool());
}

TEST_F(Overlay, APreviewSmallerThanTheOverlayKeepsItAtTheLowerLimits)
{
    m_overlay->onHistogramShow(false);
    // Smaller than the view's layout allows; set straight, as a view not
    // laid out yet may have it.
    QPreviewWidget* preview = m_view->previewWidget();
    // At 120 by 90 the preview cannot hold the 215 by 136 overlay, so the drag limits cross: the
    // right-hand limit is left + 119 - 214 - 10 = left - 105, which lies before the left-hand
    // limit of left + 10.
    preview->setGeometry(QRect(preview->geometry().topLeft(), QSize(120, 90)));
    const QRect p = previewGlobal();
    // Guards the premise: if the layout had stretched the preview again, the limits would not
    // cross and the checks below would prove little.
    ASSERT_EQ(p.width(), 120);
    // Drags in opposite directions must end at the same point, because the left and upper limits
    // win when the limits cross.
    for (const QPoint by : { QPoint(4000, 4000), QPoint(-4000, -4000) }) {
        drag(by);
        EXPECT_EQ(m_overlay->pos(), QPoint(p.left() + 10, p.top() + 10));
    }
    // Placing in the corner does not apply the drag limits. Here x becomes left + 119 - 214 - 11 =
    // left - 106, so the overlay sticks out past the preview's left edge.
    m_overlay->onResize();
    EXPECT_EQ(m_overlay->pos(), QPoint(p.right() - 214 - 11, p.bottom() - 135 - 11));
}

} // namespace

// ---- Pictures ------------------------------------------------------------
// Not checks of their own: the plots, the tracker, the overlay over the view
// and the column profile drawn in each skin into PNGs to look at, with the
// texts that do not fit reported.
namespace {

QwtPlotCurve* curveOf(HistogramPlot& plot, int row, const QVector<double>& x, const QVector<double>& y)
{
    // Indexed by row, so a row must be 0 to 6; rows 5 and 6 borrow the colours of rows 0 and 1.
    // The colours come from the loaded skin, which therefore has to be in place before the curves
    // are made.
    static const char* const keys[] = { "VeskHistogramWidgetColor_Gray", "VeskHistogramWidgetColor_Red",
        "VeskHistogramWidgetColor_Green", "VeskHistogramWidgetColor_Blue", "VeskHistogramWidgetColor_Y",
        "VeskHistogramWidgetColor_Gray", "VeskHistogramWidgetColor_Red" };
    QwtPlotCurve* c = plot.GetPlotCurve(row);
    // A curve starts without a pen, so it would stay invisible if none were set here.
    c->setPen(QPen(Custom::getDataBaseColor(QString::fromLatin1(keys[row])).color(), 1));
    c->setSamples(x, y);
    return c;
}

void sevenCurves(HistogramPlot& plot, bool histogram)
{
    const int n = histogram ? 256 : 640;
    for (int row = 0; row < 7; ++row) {
        QVector<double> x, y;
        for (int i = 0; i < n; ++i) {
            x.append(i);
            // Spreads the seven peaks evenly over the axis: with 256 values, row 0 peaks at 32 and
            // row 6 at 224.
            const double c = n * (row + 1) / 8.0;
            // Away from its peak a histogram stays near 1 and falls to about 0 at every seventh
            // value, which gives the logarithmic axis gaps to cope with. A profile is a sine of
            // height 20 around 40 + 25 * row, so row 6 swings around 190.
            y.append(histogram ? 4000.0 * std::exp(-(i - c) * (i - c) / 400.0) + (i % 7 == 0 ? 0 : 1)
                               : 40 + row * 25 + 20 * std::sin(i / 30.0 + row));
        }
        QwtPlotCurve* curve = curveOf(plot, row, x, y);
        if (!histogram) {
            curve->setStyle(QwtPlotCurve::NoCurve);
            // The curve takes ownership of the symbol and deletes it, so each curve needs one of
            // its own.
            curve->setSymbol(
                new QwtSymbol(QwtSymbol::Ellipse, curve->pen().color(), curve->pen(), QSize(1, 2)));
        }
    }
}

void save(const QPixmap& pixmap, const QString& name)
{
    // The macro has to expand to a string literal, as QStringLiteral accepts nothing else.
    const QString dir = QStringLiteral(TARVO_PLOTS_SHOTS);
    QDir().mkpath(dir);
    // A non-fatal check, so one picture that cannot be written does not stop the rest.
    EXPECT_TRUE(pixmap.save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
}

// Prints the texts that do not fit but never fails the test.
void report(QWidget* w, const QString& name)
{
    const QStringList over = TextFit::overflows(w);
    if (!over.isEmpty())
        std::printf("%s: %s\n", qPrintable(name), qPrintable(over.join(QStringLiteral("; "))));
}

} // namespace

// The labels of each axis drawn where the plot puts them, in the plot's
// coordinates.
QVector<QRect> axisLabels(QwtPlot* plot, int axis)
{
    QVector<QRect> rects;
    const QwtScaleDraw* draw = plot->axisScaleDraw(axis);
    const QFont font = plot->axisWidget(axis)->font();
    // The scale draw gives label rectangles in the axis widget's coordinates; this offset moves
    // them into the plot's, so that labels can be held against the plot's own rectangle.
    const QPoint offset = plot->axisWidget(axis)->mapTo(plot, QPoint(0, 0));
    // Only major ticks carry labels, so the other tick lists are left out.
    for (double value : plot->axisScaleDiv(axis).ticks(QwtScaleDiv::MajorTick))
        rects << draw->boundingLabelRect(font, value).translated(offset);
    return rects;
}

// The overlay's labels stand apart and inside the small plot for the ranges
// a camera gives: 8-bit, 12- and 16-bit histograms and a part of a range
// after a zoom.
TEST_F(Overlay, AxisLabelsStandApart)
{
    m_overlay->onHistogramShow(false);
    SubHistogramPlot* plot = m_overlay->plot();
    const struct {
        const char* name;
        int lower, upper;
        double peak;
    } cases[] = {
        { "8-bit", 0, 255, 3500 },
        { "a zoomed part", 40, 200, 3500 },
        { "12-bit", 0, 4095, 120000 },
        { "16-bit", 0, 65535, 2500000 },
    };
    for (const auto& c : cases) {
        QVector<double> x, y;
        // The step keeps wide ranges to a few hundred samples: 65535 / 256 gives 255 and thus 258
        // samples. For the 8-bit range the division gives 0, and without the lower bound of 1 the
        // loop would never end.
        for (int i = c.lower; i <= c.upper; i += std::max(1, (c.upper - c.lower) / 256)) {
            x.append(i);
            // A bell centred in the range, whose exponent reaches about -4 at both ends. The
            // height therefore runs from roughly 2 % of the peak up to the peak, whatever the
            // range.
            y.append(c.peak
                * std::exp(-std::pow((i - (c.lower + c.upper) / 2.0) / (c.upper - c.lower + 1) * 4, 2)));
        }
        m_overlay->onPlotDataIn(x, y, { c.lower, c.upper }, 1, true, true);
        QApplication::processEvents();
        for (int axis : { int(QwtPlot::xBottom), int(QwtPlot::yLeft) }) {
            const QVector<QRect> labels = axisLabels(plot, axis);
            EXPECT_GE(labels.size(), 2) << c.name << " axis " << axis;
            for (const QRect& label : labels)
                EXPECT_TRUE(plot->rect().contains(label))
                    << c.name << " axis " << axis << ": a label stands out of the plot";
            // Labels follow the order of the ticks along the axis, so comparing neighbours is
            // enough.
            for (int i = 1; i < labels.size(); ++i)
                EXPECT_FALSE(labels[i - 1].intersects(labels[i]))
                    << c.name << " axis " << axis << ": labels " << i - 1 << " and " << i << " meet";
        }
    }
}

TEST_F(Overlay, Pictures)
{
    for (const char* skin : { "Default", "GrayWhite", "Blue" }) {
        PreviewTest::loadSkin(skin);
        const QString s = QString::fromLatin1(skin);
        for (const bool histogram : { true, false }) {
            for (const bool log : { false, true }) {
                // The logarithmic scale is drawn for histograms alone, which makes three plot
                // pictures per skin.
                if (!histogram && log)
                    continue;
                HistogramPlot plot;
                plot.resize(640, 360);
                plot.SetLogScaleEngine(log);
                sevenCurves(plot, histogram);
                // A Qwt picker becomes a child of the canvas it is given, so the plot deletes it
                // at the end of the round.
                auto* tracker = new CurveTracker(plot.canvas());
                tracker->SetTipPrefix(histogram ? QStringLiteral("Gray Value") : QStringLiteral("Position"));
                plot.setTracker(tracker);
                plot.show();
                plot.replot();
                QApplication::processEvents();
                // The mouse over the canvas starts the tracker.
                QWidget* canvas = plot.canvas();
                const QPoint at(canvas->width() * 2 / 5, canvas->height() / 2);
                QEvent enter(QEvent::Enter);
                QApplication::sendEvent(canvas, &enter);
                QMouseEvent move(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                    Qt::NoModifier);
                QApplication::sendEvent(canvas, &move);
                // Lets the tracker's text appear before the picture is taken.
                QApplication::processEvents();
                const QString name = s
                    + (histogram ? QStringLiteral("_histogram") : QStringLiteral("_profile"))
                    + (log ? QStringLiteral("_log") : QStringLiteral("_linear"));
                save(plot.grab(), name);
                report(&plot, name);
            }
        }
        // The overlay over the view, drawn where it stands on the screen.
        m_overlay->onHistogramShow(false);
        QVector<double> x, y;
        for (int i = 0; i < 256; ++i) {
            x.append(i);
            y.append(1000 * std::exp(-(i - 120) * (i - 120) / 900.0));
        }
        for (int row = 0; row < 4; ++row) {
            QVector<double> yy = y;
            // Scales the rows to 100, 80, 60 and 40 % of the same bell, so the curves lie inside
            // one another and each stays visible.
            for (double& v : yy)
                v *= 1.0 - row * 0.2;
            m_overlay->onPlotDataIn(x, yy, { 0, 255 }, row, true, true);
        }
        QApplication::processEvents();
        // Grabbing the view does not include the overlay, which has its own screen position, so it
        // is painted in below at that position less the view's origin.
        QPixmap view = m_view->grab();
        {
            // The inner block ends the painter before the pixmap is saved.
            QPainter painter(&view);
            painter.drawPixmap(m_overlay->pos() - m_view->mapToGlobal(QPoint(0, 0)), m_overlay->grab());
        }
        save(view, s + QStringLiteral("_overlay"));
        report(m_overlay.get(), s + QStringLiteral("_overlay"));
        m_overlay->hide();

        CustomPixelPlot pixels;
        pixels.resize(640, 360);
        QImage image(1024, 64, QImage::Format_RGB32);
        // The colour depends on the column alone, so each column's mean equals its pixels. Red
        // climbs from 120 to 179, green falls from 150 to 138 in a sawtooth of 97 columns, and
        // blue swings around 90.
        for (int yy = 0; yy < image.height(); ++yy)
            for (int xx = 0; xx < image.width(); ++xx)
                image.setPixel(xx, yy,
                    qRgb(120 + (xx * 60 / 1024), 150 - (xx % 97) / 8, 90 + int(30 * std::sin(xx / 80.0))));
        ASSERT_TRUE(pixels.ReadImagePixel(image));
        pixels.show();
        QApplication::processEvents();
        save(pixels.grab(), s + QStringLiteral("_pixels"));
        report(&pixels, s + QStringLiteral("_pixels"));
        PreviewTest::unloadSkin(skin);
    }
    // The loop unloaded its last skin, so the default is loaded again for the tests that follow
    // and for the unload in TearDownTestSuite.
    PreviewTest::loadSkin();
}
