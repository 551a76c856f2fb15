// The sharpness gauge's ring painted into an image in the program's own
// skin: the filled part clockwise from twelve o'clock in one colour, the
// rest of the ring in the other, the value in the middle.
#include "TempDataRoot.h"

#include <InterSharpnessWidget.h>

#include <skinkit/Custom.h>

#include <QApplication>
#include <QImage>
#include <QResource>

#include <gtest/gtest.h>

#include <cmath>

namespace {

QString rcc(const char* name)
{
    return QStringLiteral(TARVO_OUTPUT_DIR "/rcc/%1_Default.rcc").arg(QLatin1String(name));
}

int distance(QRgb a, const QColor& b)
{
    return std::abs(qRed(a) - b.red()) + std::abs(qGreen(a) - b.green()) + std::abs(qBlue(a) - b.blue());
}

// The colour of the ring at an angle (degrees, clockwise from twelve).
QRgb ringAt(const QImage& image, const QRect& square, double degrees)
{
    const double r = square.width() / 2.0;
    const QPointF c = QRectF(square).center();
    const double a = degrees * M_PI / 180.0;
    return image.pixel(QPointF(c.x() + r * std::sin(a), c.y() - r * std::cos(a)).toPoint());
}

TEST(GaugePaint, RingFilledClockwiseByTheValue)
{
    TempDataRoot root;
    for (const char* name : { "Skinkit", "Client" })
        ASSERT_TRUE(QResource::registerResource(rcc(name))) << name;
    Custom::addXmlPath(QStringLiteral(":/Skinkit/QSS/CustomStyleSheet.xml"));
    Custom::changeSkin();
    const QColor filled
        = Custom::getDataBaseColor(QStringLiteral("InterSharpnessWidgetColor_Circle_Border1")).color();
    const QColor rest
        = Custom::getDataBaseColor(QStringLiteral("InterSharpnessWidgetColor_Circle_Border2")).color();
    ASSERT_GT(distance(filled.rgb(), rest), 60) << "the two parts of the ring look different";

    struct Case {
        int value;
        double angle;
        bool isFilled;
    };
    const Case cases[] = {
        { 0, 45, false },
        { 0, 200, false },
        { 25, 45, true },
        { 25, 135, false },
        { 50, 135, true },
        { 50, 270, false },
        { 100, 300, true },
        { 100, 10, true },
    };
    InterSharpnessWidget gauge(nullptr, 1);
    gauge.resize(200, 64);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << "% at " << c.angle << " degrees");
        gauge.SetSharpnessValue(c.value);
        const QImage image = gauge.grab().toImage();
        const QRgb at = ringAt(image, gauge.GaugeRect(), c.angle);
        const QColor expected = c.isFilled ? filled : rest;
        const QColor other = c.isFilled ? rest : filled;
        EXPECT_LT(distance(at, expected), distance(at, other));
    }
    gauge.SetSharpnessValue(140);
    EXPECT_EQ(gauge.SharpnessValue(), 100) << "a percent at most";
}

} // namespace
