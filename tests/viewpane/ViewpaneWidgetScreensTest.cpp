/*
 * Renders histogram and multi-square frame widgets from fixed data and grabs each window into a
 * PNG. Both tests set up a widget with set sizes and values, then hand it to save(), which shows
 * it, waits for exposure, writes the picture and looks for overflowing texts. The frame test also
 * sends mouse clicks at fixed pixel positions, so its pictures depend on the 600 x 450 size and
 * the 3 x 3 grid.
 */
#include <viewpane/MultiSquareWidgetFrame.h>
#include <viewpane/QHistogramGraphic.h>

#include "TempDataRoot.h"
#include "TextFit.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

// Pictures of the stand-alone widgets for a person to look at; the checks
// are only that each picture is written and its texts fit.
namespace {

QString outputFile(const char* what)
{
    // Saving an image does not create folders, so the folder is made first; mkpath also succeeds
    // when it already exists.
    QDir().mkpath(QStringLiteral(TARVO_TEST_OUTPUT_DIR));
    return QStringLiteral(TARVO_TEST_OUTPUT_DIR "/%1.png").arg(QLatin1String(what));
}

void save(QWidget& window, const char* what)
{
    // The grab needs the final layout, so the window is shown, exposed and its pending events
    // handled first. A failed ASSERT_TRUE leaves only this function: the calling test goes on.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    const QString file = outputFile(what);
    EXPECT_TRUE(window.grab().save(file)) << file.toStdString();
    EXPECT_EQ(TextFit::overflows(&window), QStringList()) << what;
}

// Counts of a bell over 0..255.
QMap<int, int> bell(int centre, int spread, int peak)
{
    QMap<int, int> values;
    // The peak is reached at k == centre and the cast drops the fraction: bell(120, 40, 900) gives
    // 900 at 120, and 900 * exp(-0.5) = 545.9, stored as 545, at 160.
    for (int k = 0; k < 256; ++k)
        values.insert(k, int(peak * std::exp(-0.5 * std::pow((k - centre) / double(spread), 2))));
    return values;
}

TEST(ViewpaneWidgetScreens, HistogramQuickStyles)
{
    for (auto style :
        { QHistogramGraphic::HISTOGRAM_STYLESHEET_GRID, QHistogramGraphic::HISTOGRAM_STYLESHEET_RANGE }) {
        QWidget window;
        window.resize(300, 120);
        // The window owns the graphic as its parent, so each pass starts with a fresh pair and
        // frees both.
        auto* graphic = new QHistogramGraphic(&window);
        graphic->resize(300, 120);
        graphic->SetQuickStyle(style);
        graphic->SetDisplayRange(0, 255);
        graphic->SetValidRange(60, 190);
        graphic->SetValues(bell(120, 40, 900));
        save(window,
            style == QHistogramGraphic::HISTOGRAM_STYLESHEET_GRID ? "histogram_grid" : "histogram_range");
    }

    QWidget window;
    window.resize(300, 120);
    auto* graphic = new QHistogramGraphic(&window);
    graphic->resize(300, 120);
    graphic->SetQuickStyle(QHistogramGraphic::HISTOGRAM_STYLESHEET_RANGE);
    graphic->SetDisplayRange(0, 15);
    graphic->SetValidRange(4, 11);
    // Values run from -50 at k = 0 through 0 at k = 5 to 100 at k = 15, so the data lies on both
    // sides of zero.
    for (int k = 0; k < 16; ++k)
        graphic->AddValue(k, (k * 10) - 50);
    save(window, "histogram_range_negative");
}

TEST(ViewpaneWidgetScreens, SquareFrame)
{
    TempDataRoot root;
    QStringList icons;
    const QColor colours[] = { QColor(220, 220, 220), QColor(255, 160, 60), QColor(90, 90, 90) };
    for (int i = 0; i < 3; ++i) {
        QImage icon(16, 16, QImage::Format_ARGB32);
        icon.fill(Qt::transparent);
        QPainter painter(&icon);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(colours[i], 2));
        painter.drawLine(3, 3, 12, 12);
        painter.drawLine(12, 3, 3, 12);
        painter.end();
        icons << root.filePath(QStringLiteral("close%1.png").arg(i));
        ASSERT_TRUE(icon.save(icons.last()));
    }

    MultiSquareWidgetFrame frame(nullptr);
    frame.resize(600, 450);
    ASSERT_EQ(frame.SetSquareSize(3, 3), 0u);
    struct Cell {
        int id;
        QRect region;
        const char* title;
        const char* colour;
    };
    const Cell cells[] = {
        { 1, QRect(QPoint(0, 0), QPoint(1, 1)), "Camera 1 (2 x 2)", "#2A4D69" },
        { 2, QRect(QPoint(0, 2), QPoint(0, 2)), "Camera 2", "#4B86B4" },
        { 3, QRect(QPoint(2, 1), QPoint(2, 2)), "Camera 3 (1 x 2)", "#63ACE5" },
    };
    std::vector<std::unique_ptr<QLabel>> labels;
    for (const Cell& c : cells) {
        labels.push_back(std::make_unique<QLabel>(QString::fromLatin1(c.title)));
        labels.back()->setAlignment(Qt::AlignCenter);
        labels.back()->setStyleSheet(
            QStringLiteral("background:%1;color:white;").arg(QLatin1String(c.colour)));
        MultiSquareWidgetFrame::SINGLE_SQUARE_INFO info;
        info.nID = c.id;
        info.rcSquare = c.region;
        info.pWidget = labels.back().get();
        ASSERT_EQ(frame.SetSquareInfo(info), 0u);
    }
    frame.SetBtnIcon(3, icons);
    for (const Cell& c : cells) {
        frame.SetToolBarTitle(c.id, QString::fromLatin1(c.title));
        frame.SetBtnVisible(c.id, c.id == 2 ? 3 : 2, true);
        frame.SetToolBarVisible(c.id, true);
    }
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    // With squares of about 200 x 150 pixels this point falls in the third column and third row,
    // which belong to camera 3.
    QTest::mouseClick(&frame, Qt::LeftButton, {}, QPoint(450, 380));
    save(frame, "square_frame_focus");

    frame.SetEditState(true);
    QTest::mouseClick(&frame, Qt::LeftButton, {}, QPoint(500, 75));
    QTest::mouseClick(&frame, Qt::LeftButton, {}, QPoint(50, 380));
    save(frame, "square_frame_edit");
    // The host's labels outlive the frame in this test: it hands them back.
}

} // namespace
