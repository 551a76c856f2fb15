// The rectangle dialog over a test image with its corner handles, the
// date-time picker, a month calendar with a marked range, the year and month
// selectors and the four date fields, each with its pop-up open. Every widget
// is grabbed on its own and laid out on one picture.
#include "RectAndDateGallery.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

#include "skinkit/Custom.h"
#include "skinkit/CustomCalendar.h"
#include "skinkit/CustomDrawRect.h"
#include "skinkit/CustomMainWindow.h"
#include "skinkit/CustomPushButton.h"
#include "skinkit/CustomWidget.h"
#include "skinkit/PickDateTimeWidget.h"
#include "skinkit/QCustomCalendarWidget.h"
#include "skinkit/QCustomSelectWidget.h"

namespace {

// Looks the colour up on each call and keeps no copy, because the gallery runs once per skin and a
// kept colour would belong to the skin before.
QColor skinColor(const char* key)
{
    return Custom::getDataBaseColor(QLatin1String(key)).color();
}

// The widget is shown and the pending events are run before the grab, so that its layout is in
// place. It is left visible; hiding or destroying it is up to the caller.
QPixmap grabShown(QWidget* widget)
{
    widget->show();
    QApplication::processEvents();
    return widget->grab();
}

// The widget on the background its pop-ups give it.
QPixmap grabHosted(QWidget* content, const QSize& size = QSize())
{
    // The host lives only for this call and borrows the content, which still belongs to the
    // caller. Without a valid size, as with the default argument, the layout's size hint decides.
    CustomWidget host;
    host.cSetBackgroundColor(QStringLiteral("DB_COLOR_Custom_PickDate_Background_White"), Custom::Normal);
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(8, 8, 8, 8);
    content->setParent(&host);
    layout->addWidget(content);
    if (size.isValid())
        host.resize(size);
    const QPixmap picture = grabShown(&host);
    // Must happen before the host goes out of scope: a QWidget deletes its children, and the
    // callers pass widgets that live on their own stack, which would then be destroyed twice.
    content->setParent(nullptr);
    return picture;
}

// A stand-in camera image: a gradient with a few shapes to draw over.
QPixmap testImage(const QSize& size)
{
    // The pixmap starts with undefined content; the gradient covers it whole. For 480 x 270 the
    // belt starts at y = 180 and the disc is centred at (288, 135).
    QPixmap image(size);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(46, 74, 104));
    sky.setColorAt(1, QColor(150, 160, 150));
    painter.fillRect(image.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(70, 70, 76));
    painter.drawRect(0, size.height() * 2 / 3, size.width(), size.height() / 3);
    painter.setBrush(QColor(196, 120, 48));
    painter.drawEllipse(QPoint(size.width() * 3 / 5, size.height() / 2), 60, 60);
    painter.setBrush(QColor(220, 220, 210));
    for (int i = 0; i < 6; ++i)
        painter.drawRect(40 + i * 70, size.height() * 2 / 3 + 30, 40, 12);
    return image;
}

// Collects the grabbed pictures on one image. The painter is open from the constructor until
// save(), so drawing is possible only in between. The image is declared before the painter and
// thus outlives it on destruction.
class Sheet {
public:
    explicit Sheet(const QSize& size)
        : m_image(size, QImage::Format_ARGB32_Premultiplied)
    {
        m_image.fill(skinColor("Skinkit_Window"));
        m_painter.begin(&m_image);
        m_painter.setRenderHint(QPainter::Antialiasing);
        QFont font = m_painter.font();
        font.setPixelSize(14);
        m_painter.setFont(font);
    }
    // The point is the top left of the caption, while drawText() expects the baseline; the 14 px
    // added match the font's pixel size.
    void caption(const QPoint& at, const QString& text)
    {
        m_painter.setPen(skinColor("Skinkit_Font_Secondary"));
        m_painter.drawText(at + QPoint(0, 14), text);
    }
    // A grabbed picture under its caption; answers where it went.
    QRect place(const QPoint& at, const QString& text, const QPixmap& picture)
    {
        caption(at, text);
        // The picture starts 22 px below the caption's top. The answer covers the picture alone,
        // so callers can place the next one beside it.
        const QRect r(at + QPoint(0, 22), picture.size());
        m_painter.drawPixmap(r.topLeft(), picture);
        return r;
    }
    QPainter& painter() { return m_painter; }
    bool save(const QString& path)
    {
        // The painter has to let go of the image before it is written, so nothing can be drawn on
        // the sheet after this call.
        m_painter.end();
        return m_image.save(path);
    }

private:
    QImage m_image;
    QPainter m_painter;
};

QPixmap drawRectOverImage()
{
    // The area has the same proportions as the virtual range, 1920 / 480 = 1080 / 270 = 4. The
    // virtual rectangle at (560, 300), 720 x 420, thus appears at (140, 75) with 180 x 105 px.
    const QRect area(120, 120, 480, 270);
    const QPixmap image = testImage(area.size());
    CustomDrawRectDialog dialog;
    dialog.cSetShowArea(area);
    dialog.cSetVirtualMaxRange(0, 0, 1920, 1080);
    dialog.cSetVirtualRect(560, 300, 720, 420);
    dialog.show();
    QApplication::processEvents();
    // The handles show while the pointer is over the rectangle.
    QCursor::setPos(dialog.mapToGlobal(QPoint(200, 140)));
    // The position is read and set back unchanged, so the rectangle stays where it was; the events
    // run next, so that any repaint is in before the grab.
    float x = 0, y = 0;
    dialog.cGetViewportPos(x, y);
    dialog.cSetViewportPos(x, y);
    QApplication::processEvents();
    // Leaves 4 px around the image on each side. The image is drawn first and the dialog's grab
    // over it, starting at the outer corner, so that the handles end up on top.
    QPixmap out(area.size() + QSize(8, 8));
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.drawPixmap(4, 4, image);
    painter.drawPixmap(0, 0, dialog.grab());
    return out;
}

QPixmap dateTimePicker()
{
    PickDateTimeWidget picker;
    picker.GetCalendar()->SetSelectedDate(QDate(2024, 5, 15));
    // The chosen time, 14:30:05, lies within the range set before it. The handler is called by
    // hand last, when both are in place.
    picker.GetPickTimeWidget()->SetRangeTime(QTime(8, 0, 0), QTime(18, 30, 0));
    picker.GetPickTimeWidget()->SetSelectTime(QTime(14, 30, 5));
    picker.GetPickTimeWidget()->OnValueChanged();
    return grabHosted(&picker);
}

QPixmap markedCalendar()
{
    // Declared first, so the calendar is destroyed before it. By then grabHosted() has already
    // detached the calendar from any parent.
    QWidget parent;
    QCustomCalendarWidget calendar(&parent);
    calendar.SetEndDateSign(true);
    calendar.SetMinDate(QDate(2024, 5, 3));
    calendar.SetStartDate(QDate(2024, 5, 6));
    calendar.SetEndDate(QDate(2024, 5, 17));
    calendar.SetSelectedDate(QDate(2024, 5, 17));
    return grabHosted(&calendar);
}

QPixmap selector(QCustomSelectWidget::SelectType type)
{
    QCustomSelectWidget widget(type);
    // The current date is May 2024, within the limits June 2015 to August 2030. So are 2027 and
    // September 2024, the cells clicked below.
    widget.setData(QDate(2024, 5, 15), QDate(2015, 6, 1), QDate(2030, 8, 20));
    // Another cell chosen: the first shows the current look, the chosen one the selected look.
    for (QPushButton* b : widget.findChildren<QPushButton*>()) {
        // The button is found by its shown text, so this depends on the English names that main()
        // selects. Without a match nothing is clicked, and the picture shows the current cell
        // alone.
        if (b->text() == (type == QCustomSelectWidget::SelectYear ? "2027" : "SEP"))
            b->click();
    }
    return grabHosted(&widget, QSize(type == QCustomSelectWidget::SelectYear ? 300 : 260, 260));
}

// The field, and under it its pop-up as the click opens it.
QPixmap fieldWithPopup(CustomCalendar::CalendarStyle style)
{
    // The window owns the field and takes exactly its size, so the closed picture has no border
    // around it.
    QWidget window;
    auto* field = new CustomCalendar(style, &window);
    // A range of date-times with minutes needs more than the usual width.
    field->resize(style == CustomCalendar::DateTimeRange ? QSize(380, 32) : field->sizeHint());
    window.resize(field->size());
    const bool dateTimes = style == CustomCalendar::SingleDateTime || style == CustomCalendar::DateTimeRange;
    if (dateTimes) {
        field->cSetDateFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
        field->cSetStartDateTime(QDateTime(QDate(2024, 5, 6), QTime(8, 30)));
        field->cSetEndDateTime(QDateTime(QDate(2024, 5, 17), QTime(18, 0)));
    } else {
        field->cSetStartDate(QDate(2024, 5, 6));
        field->cSetEndDate(QDate(2024, 5, 17));
    }
    const QPixmap closed = grabShown(&window);
    QPixmap popupPicture;
    // Queued before the click because the click is expected to block while the pop-up is open. No
    // events are run after the click, so the timer has to fire in the loop running inside it. It
    // takes the picture and closes the pop-up, which lets the click return. The captured locals
    // are still alive then.
    QTimer::singleShot(0, [&]() {
        for (CustomMainWindow* popup : field->findChildren<CustomMainWindow*>()) {
            // The field may hold more than one pop-up window; only one on screen is of interest.
            if (!popup->isVisible())
                continue;
            QApplication::processEvents();
            popupPicture = popup->grab();
            popup->close();
        }
    });
    // The end button, the field's first.
    field->findChildren<CustomPushButton*>(QString(), Qt::FindDirectChildrenOnly).value(0)->click();
    // Wide enough for the broader of the two, with a gap of 2 px between them. If no pop-up was
    // grabbed, its picture is null and counts as 0 x 0, leaving just the field.
    QPixmap out(qMax(closed.width(), popupPicture.width()), closed.height() + 2 + popupPicture.height());
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.drawPixmap(0, 0, closed);
    painter.drawPixmap(0, closed.height() + 2, popupPicture);
    return out;
}

} // namespace

// Counts one failure at most: the picture as a whole is written or not.
int writeRectAndDateGallery(const QString& skin, const QString& outDir)
{
    Sheet sheet(QSize(1560, 1210));
    sheet.caption(QPoint(20, 12),
        QStringLiteral("Skin \"%1\": rectangle dialog, pickers, calendars and date fields").arg(skin));
    sheet.place(QPoint(20, 44), "Rectangle dialog over an image, pointer inside", drawRectOverImage());
    // The size of a grab depends on the widget, so the returned rectangle serves to place the
    // calendar 30 px to its right.
    const QRect picker = sheet.place(QPoint(540, 44), "Date-time picker (08:00 to 18:30)", dateTimePicker());
    sheet.place(QPoint(picker.right() + 30, 44), "Month calendar, range 6 to 17 May", markedCalendar());
    const QRect years
        = sheet.place(QPoint(20, 430), "Year selector", selector(QCustomSelectWidget::SelectYear));
    sheet.place(
        QPoint(years.right() + 20, 430), "Month selector", selector(QCustomSelectWidget::SelectMonth));
    const struct {
        CustomCalendar::CalendarStyle style;
        const char* name;
    } fields[] = {
        { CustomCalendar::SingleDate, "SingleDate" },
        { CustomCalendar::DateRange, "DateRange" },
        { CustomCalendar::SingleDateTime, "SingleDateTime" },
        { CustomCalendar::DateTimeRange, "DateTimeRange" },
    };
    // The fields start in the row of the selectors, to the right of them.
    int x = 620;
    int y = 430;
    for (const auto& f : fields) {
        const QPixmap picture = fieldWithPopup(f.style);
        // Keeps a right margin of 20 px on the 1560 px sheet. A picture 300 px wide at x = 1300
        // would end at 1600, so it moves to the start of the lower row. There is one such row: a
        // further wrap would go back to the same y.
        if (x + picture.width() > 1540) {
            x = 20;
            y = 760;
        }
        const QRect r = sheet.place(QPoint(x, y), QStringLiteral("%1, pop-up open").arg(f.name), picture);
        x = r.right() + 24;
    }
    const QString path = QStringLiteral("%1/RectAndDates_%2.png").arg(outDir, skin);
    if (!sheet.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    std::printf("%s\n", qPrintable(path));
    return 0;
}
