// Build-time tool: renders the symbolic icons of the system icon theme into
// PNG files in the colours of one skin.
//
//   skinkit_iconbake <icon list> <icon theme folder> <output folder>
//
// Each line of the list reads "<output path> <svg below the theme> <size>
// <colour> [opacity [<width>x<height>] [<badge svg> <badge colour>]]"; lines
// starting with '#' are comments. With a canvas size the icon is drawn
// centred on a transparent picture of that size, so that a button picture
// can carry its own margins. A badge is a second symbolic icon drawn small
// into the icon's lower right corner, on a cut-out of the first, so that
// states of one device can be told apart by shape and not by colour alone.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTextStream>
#include <cstdio>

static QByteArray recolour(QByteArray svg, const QString& colour, double opacity)
{
    QString text = QString::fromUtf8(svg);
    // Symbolic icons paint with a single fill; every fill becomes the skin
    // colour and the icon's own translucency gives way to the one asked for.
    text.replace(QRegularExpression(QStringLiteral("fill=\"#[0-9a-fA-F]{3,8}\"")),
        QStringLiteral("fill=\"%1\"").arg(colour));
    text.replace(
        QRegularExpression(QStringLiteral("fill:#[0-9a-fA-F]{3,8}")), QStringLiteral("fill:%1").arg(colour));
    text.replace(QRegularExpression(QStringLiteral("fill-opacity=\"[0-9.]+\"")),
        QStringLiteral("fill-opacity=\"%1\"").arg(opacity));
    return text.toUtf8();
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: skinkit_iconbake <icon list> <theme folder> <output folder>\n");
        return 2;
    }
    QFile list(QString::fromLocal8Bit(argv[1]));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QDir theme(QString::fromLocal8Bit(argv[2]));
    const QDir out(QString::fromLocal8Bit(argv[3]));
    QTextStream in(&list);
    int failures = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QRegularExpression(QStringLiteral("\\s+")));
        if (f.size() < 4) {
            std::fprintf(stderr, "bad line: %s\n", qPrintable(line));
            ++failures;
            continue;
        }
        const int size = f.at(2).toInt();
        const double opacity = f.size() > 4 ? f.at(4).toDouble() : 1.0;
        QSize canvas(size, size);
        int next = 5;
        if (f.size() > next && !f.at(next).endsWith(QStringLiteral(".svg"))) {
            const QStringList wh = f.at(next++).split(QLatin1Char('x'));
            const int w = wh.size() == 2 ? wh.at(0).toInt() : 0;
            const int h = wh.size() == 2 ? wh.at(1).toInt() : 0;
            if (w < size || h < size) {
                std::fprintf(stderr, "bad canvas size: %s\n", qPrintable(line));
                ++failures;
                continue;
            }
            canvas = QSize(w, h);
        }
        QFile svgFile(theme.filePath(f.at(1)));
        if (size <= 0 || !svgFile.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read icon %s\n", qPrintable(svgFile.fileName()));
            ++failures;
            continue;
        }
        QSvgRenderer renderer(recolour(svgFile.readAll(), f.at(3), opacity));
        if (!renderer.isValid()) {
            std::fprintf(stderr, "invalid icon %s\n", qPrintable(svgFile.fileName()));
            ++failures;
            continue;
        }
        QImage image(canvas, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        const QPointF origin((canvas.width() - size) / 2, (canvas.height() - size) / 2);
        renderer.render(&painter, QRectF(origin, QSizeF(size, size)));
        if (f.size() > next + 1) {
            QFile badgeFile(theme.filePath(f.at(next)));
            if (!badgeFile.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read icon %s\n", qPrintable(badgeFile.fileName()));
                ++failures;
                continue;
            }
            QSvgRenderer badge(recolour(badgeFile.readAll(), f.at(next + 1), 1.0));
            const double b = size * 0.58;
            const QRectF place(origin + QPointF(size - b, size - b), QSizeF(b, b));
            painter.setCompositionMode(QPainter::CompositionMode_Clear);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
            painter.drawEllipse(place.adjusted(-1.5, -1.5, 1.5, 1.5));
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            badge.render(&painter, place);
        }
        painter.end();
        const QString target = out.filePath(f.at(0));
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!image.save(target, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(target));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
