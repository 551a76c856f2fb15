// Build-time tool: draws the placeholder pictures of the thermal palettes
// from their list (one line per palette: number, name, colours from hot to
// cold) into <out>/Temperature: Color<number>.bmp, the colour strip's bar
// with the hot end at the top, and <name>.png, a swatch for lists.
//
//   vesk_palettebake <palette list> <output folder>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

QImage draw(const QVector<QColor>& colours, int width, int height, bool vertical)
{
    QImage image(width, height, QImage::Format_RGB32);
    QLinearGradient gradient(0, 0, vertical ? 0 : width, vertical ? height : 0);
    for (int i = 0; i < colours.size(); ++i)
        gradient.setColorAt(colours.size() == 1 ? 0.0 : double(i) / (colours.size() - 1), colours[i]);
    QPainter painter(&image);
    painter.fillRect(image.rect(), gradient);
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: vesk_palettebake <palette list> <output folder>\n");
        return 2;
    }
    QFile list(QString::fromLocal8Bit(argv[1]));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[2]) + QStringLiteral("/Temperature");
    QDir().mkpath(folder);
    QTextStream in(&list);
    int written = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = line.split(QRegularExpression(QStringLiteral("\\s+")));
        bool ok = false;
        const int number = parts.value(0).toInt(&ok);
        QVector<QColor> colours;
        for (int i = 2; i < parts.size(); ++i)
            colours << QColor(parts[i]);
        if (!ok || parts.size() < 3
            || std::any_of(colours.begin(), colours.end(), [](const QColor& c) { return !c.isValid(); })) {
            std::fprintf(stderr, "bad palette line: %s\n", qPrintable(line));
            return 1;
        }
        if (!draw(colours, 24, 416, true).save(folder + QStringLiteral("/Color%1.bmp").arg(number), "BMP")
            || !draw(colours, 64, 16, false).save(folder + QStringLiteral("/%1.png").arg(parts[1]), "PNG")) {
            std::fprintf(stderr, "cannot write the pictures of palette %d\n", number);
            return 1;
        }
        ++written;
    }
    return written > 0 ? 0 : 1;
}
