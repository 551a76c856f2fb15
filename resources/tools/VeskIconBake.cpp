// Build-time tool: renders one of the program's SVG pictures (its icon, the
// pictures of the camera view) into an image file.
//
//   vesk_iconbake <svg> <size | width x height> <output file>
//
// The output's suffix names the format (.ico, .png).
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QList>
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
    const QList<QByteArray> sides = QByteArray(argv[2]).split('x');
    const int width = sides.value(0).toInt();
    const int height = sides.size() > 1 ? sides.value(1).toInt() : width;
    const bool icon = QByteArray(argv[3]).endsWith(".ico");
    if (!renderer.isValid() || width <= 0 || height <= 0 || width > 4096 || height > 4096
        || (icon && (width > 256 || height > 256))) {
        std::fprintf(stderr, "cannot render %s at %s pixels\n", argv[1], argv[2]);
        return 1;
    }
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, width, height));
    painter.end();
    QImageWriter writer(QString::fromLocal8Bit(argv[3]));
    if (!writer.write(image)) {
        std::fprintf(stderr, "cannot write %s: %s\n", argv[3], qPrintable(writer.errorString()));
        return 1;
    }
    return 0;
}
