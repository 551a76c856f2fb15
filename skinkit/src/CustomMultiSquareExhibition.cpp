// Exhibition mode: the grid as a full-screen presentation described by an
// INI file.
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <algorithm>
#include <cmath>

#include "CustomMultiSquare_p.h"
#include "skinkit/CustomMainWindow.h"

namespace {

// Bounds on what a hand-written file can ask for: the cells of the row, and
// the labels, coloured areas and images.
constexpr int kMaxCells = 64;
constexpr int kMaxEntries = 256;

int boundedCount(int count, int low, int high, const QString& path, const char* key)
{
    if (count >= low && count <= high)
        return count;
    const int bounded = std::clamp(count, low, high);
    // The file is read again on every repaint: say it once.
    static QSet<QString> s_told;
    const QString told = QStringLiteral("%1|%2|%3").arg(path, QLatin1String(key)).arg(count);
    if (s_told.contains(told))
        return bounded;
    s_told.insert(told);
    qWarning().noquote() << QStringLiteral("Exhibition file %1: %2 %3 is outside %4 to %5, %6 used")
                                .arg(path, QLatin1String(key))
                                .arg(count)
                                .arg(low)
                                .arg(high)
                                .arg(bounded);
    return bounded;
}

ExhibitionSheet::Area readArea(const QSettings& settings)
{
    ExhibitionSheet::Area area;
    area.x = settings.value(QStringLiteral("x")).toFloat();
    area.y = settings.value(QStringLiteral("y")).toFloat();
    area.width = settings.value(QStringLiteral("width")).toFloat();
    area.height = settings.value(QStringLiteral("height")).toFloat();
    return area;
}

} // namespace

ExhibitionSheet ExhibitionSheet::read(const QString& path)
{
    ExhibitionSheet sheet;
    QSettings settings(path, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    sheet.cells = boundedCount(
        settings.value(QStringLiteral("RenderRect/size"), 1).toInt(), 0, kMaxCells, path, "RenderRect/size");

    // The same key sizes the array; its bound was reported just above.
    int n = std::clamp(settings.beginReadArray(QStringLiteral("RenderRect")), 0, kMaxCells);
    for (int i = 0; i < n; ++i) {
        settings.setArrayIndex(i);
        sheet.renderRects.append(readArea(settings));
    }
    settings.endArray();

    n = boundedCount(settings.beginReadArray(QStringLiteral("Text")), 0, kMaxEntries, path, "Text/size");
    for (int i = 0; i < n; ++i) {
        settings.setArrayIndex(i);
        sheet.texts.append({ readArea(settings), settings.value(QStringLiteral("text")).toString() });
    }
    settings.endArray();

    n = boundedCount(
        settings.beginReadArray(QStringLiteral("ColorRect")), 0, kMaxEntries, path, "ColorRect/size");
    for (int i = 0; i < n; ++i) {
        settings.setArrayIndex(i);
        QColor color;
        color.setNamedColor(settings.value(QStringLiteral("color")).toString());
        sheet.colorRects.append({ readArea(settings), color });
    }
    settings.endArray();

    n = boundedCount(settings.beginReadArray(QStringLiteral("Image")), 0, kMaxEntries, path, "Image/size");
    for (int i = 0; i < n; ++i) {
        settings.setArrayIndex(i);
        Image image;
        image.file = settings.value(QStringLiteral("file")).toString();
        image.x = settings.value(QStringLiteral("x")).toFloat();
        image.y = settings.value(QStringLiteral("y")).toFloat();
        sheet.images.append(image);
    }
    settings.endArray();

    sheet.background = settings.value(QStringLiteral("Common/background")).toString();
    return sheet;
}

int ExhibitionSheet::toPixel(float fraction, int side)
{
    // The product in single precision, as the fractions are; a fraction that
    // is not finite or too large for a widget is cut to the widget range.
    const float product = float(side) * fraction;
    if (std::isnan(product))
        return 0;
    return int(std::clamp<double>(product, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

QRect ExhibitionSheet::toRect(const Area& area, int width, int height)
{
    return QRect(toPixel(area.x, width), toPixel(area.y, height), toPixel(area.width, width),
        toPixel(area.height, height));
}

QPixmap CustomMultiSquarePrivate::loadImage(const QString& file) const
{
    const QString path = m_strExhibitionFolder + QDir::separator() + file;
    // Only plain files: a name that leads to a folder, a pipe or a device
    // must not stall the GUI thread.
    if (!QFileInfo(path).isFile())
        return QPixmap();
    return QPixmap(path);
}

void CustomMultiSquarePrivate::layoutExhibition()
{
    CustomMultiSquare* q = q_ptr;
    const ExhibitionSheet sheet = ExhibitionSheet::read(m_strExhibitionFile);
    const int count = std::min(sheet.renderRects.size(), m_cells.size());
    for (int i = 0; i < count; ++i) {
        if (CustomBackgroundWidget* frame = frameAt(m_cells.at(i)))
            frame->setGeometry(ExhibitionSheet::toRect(sheet.renderRects.at(i), q->width(), q->height()));
    }
    if (m_exhibitionLabels.isEmpty()) {
        for (int i = 0; i < sheet.texts.size(); ++i) {
            auto* label = new QLabel(q);
            label->hide();
            m_exhibitionLabels.append(label);
        }
    }
}

void CustomMultiSquarePrivate::paintExhibition(QPainter* painter)
{
    CustomMultiSquare* q = q_ptr;
    const ExhibitionSheet sheet = ExhibitionSheet::read(m_strExhibitionFile);
    const int w = q->width();
    const int h = q->height();
    const QString backgroundKey = QStringLiteral("Common_background");
    if (!m_imageCache.contains(backgroundKey))
        m_imageCache.insert(backgroundKey, loadImage(sheet.background));
    const QPixmap& background = m_imageCache[backgroundKey];
    if (!background.isNull())
        painter->drawPixmap(QRect(0, 0, w, h), background);
    for (const ExhibitionSheet::ColorArea& area : sheet.colorRects) {
        // An unknown colour name draws nothing rather than black.
        if (area.color.isValid())
            painter->fillRect(ExhibitionSheet::toRect(area.area, w, h), area.color);
    }
    for (int i = 0; i < sheet.images.size(); ++i) {
        const ExhibitionSheet::Image& image = sheet.images.at(i);
        const QString key = QStringLiteral("Image_%1").arg(i);
        if (!m_imageCache.contains(key))
            m_imageCache.insert(key, loadImage(image.file));
        const QPixmap& pixmap = m_imageCache[key];
        if (!pixmap.isNull())
            painter->drawPixmap(
                ExhibitionSheet::toPixel(image.x, w), ExhibitionSheet::toPixel(image.y, h), pixmap);
    }
}

void CustomMultiSquare::EnterExhibitionMode(const QString& iniFile, const QString& imageFolder)
{
    CustomMainWindow::cSetIsFullScreen(true, nullptr);
    if (QScreen* s = screen())
        setGeometry(s->availableGeometry());
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    showFullScreen();
    if (d->m_bExhibition)
        return;
    d->m_imageCache.clear();
    d->m_strExhibitionFile = iniFile;
    d->m_strExhibitionFolder = imageFolder;
    d->m_bExhibition = true;
    d->m_bFramesReady = false;
    const ExhibitionSheet sheet = ExhibitionSheet::read(iniFile);
    setRowAndColumn(1, sheet.cells);
    d->m_bFramesReady = true;
    d->init(true, false);
    for (CustomBackgroundWidget* frame : qAsConst(d->m_frames))
        frame->show();
    for (int i = 0; i < sheet.texts.size() && i < d->m_exhibitionLabels.size(); ++i) {
        QLabel* label = d->m_exhibitionLabels.at(i);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        const QString& text = sheet.texts.at(i).text;
        if (i < d->m_exhibitionTexts.size())
            d->m_exhibitionTexts[i] = text;
        else
            d->m_exhibitionTexts.append(text);
        label->setText(text);
        label->setGeometry(ExhibitionSheet::toRect(sheet.texts.at(i).area, width(), height()));
        label->show();
    }
}

void CustomMultiSquare::ExitExhibitionMode()
{
    CustomMainWindow::cSetIsFullScreen(false, nullptr);
    setWindowFlags(Qt::WindowFlags());
    showNormal();
    if (!d->m_bExhibition)
        return;
    d->m_bExhibition = false;
    for (QLabel* label : qAsConst(d->m_exhibitionLabels))
        label->hide();
}

void CustomMultiSquare::SetExhibitionLabelValue(int n, const QString& value)
{
    if (n < 1 || n > d->m_exhibitionLabels.size())
        return;
    d->m_exhibitionLabels.at(n - 1)->setText(d->m_exhibitionTexts.value(n - 1).arg(value));
}

void CustomMultiSquare::ChangedExhibitionImage(int n, const QString& file)
{
    d->m_imageCache.insert(QStringLiteral("Image_%1").arg(qint64(n) - 1), d->loadImage(file));
}
