// Build-time tool: renders the program icon from its SVG into an ICO file.
//
//   vesk_iconbake <svg> <size> <output file>
//
// The output's suffix names the format (.ico, .png).
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: vesk_iconbake <svg> <size> <output file>\n");
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    const int size = QByteArray(argv[2]).toInt();
    if (!renderer.isValid() || size <= 0 || size > 256) {
        std::fprintf(stderr, "cannot render %s at %s pixels\n", argv[1], argv[2]);
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    QImageWriter writer(QString::fromLocal8Bit(argv[3]));
    if (!writer.write(image)) {
        std::fprintf(stderr, "cannot write %s: %s\n", argv[3], qPrintable(writer.errorString()));
        return 1;
    }
    return 0;
}
