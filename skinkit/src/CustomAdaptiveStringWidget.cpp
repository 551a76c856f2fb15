/*
 * Builds a hint panel from an optional icon, a heading and a body text, and centres them in an
 * area of at least the preferred size. The constructor stores its arguments and calls initUI,
 * which makes the icon first, then the text column, and adds up in w and h the room that they
 * need. adaptiveSize turns the slack between that and the preferred size into equal margins. A
 * null m_pIconLabel means that the panel has no icon. The fixed size is worked out once, during
 * construction.
 */
#include "skinkit/CustomAdaptiveStringWidget.h"

#include <QHBoxLayout>
#include <QPixmap>
#include <QVBoxLayout>

#include "skinkit/Custom.h"
#include "skinkit/CustomLabel.h"

CustomAdaptiveStringWidget::CustomAdaptiveStringWidget(
    QWidget* parent, QString text, HintIconStyle style, QString heading, QSize size)
    : QWidget(parent)
    , m_iconStyle(style)
    , m_strText(std::move(text))
    , m_strHeading(std::move(heading))
    , m_preferredSize(size)
{
    // Comes after the member initialisers because it reads the style, both texts and the preferred
    // size.
    initUI();
}

CustomAdaptiveStringWidget::~CustomAdaptiveStringWidget() = default;

// Takes an int, so a value outside the listed styles is possible; it gives an empty path, which
// initIconWidget treats as "no icon".
QString CustomAdaptiveStringWidget::iconPath(int style)
{
    switch (style) {
    case Information:
        return QStringLiteral(":/Skinkit/Hint/information.png");
    case Warning:
        return QStringLiteral(":/Skinkit/Hint/warning.png");
    case Error:
        return QStringLiteral(":/Skinkit/Hint/error.png");
    case Ask:
        return QStringLiteral(":/Skinkit/Hint/Ask.png");
    case Figure:
        return QStringLiteral(":/Skinkit/Hint/figure.png");
    default:
        return QString();
    }
}

// Does nothing when the style gave no icon. The panel keeps the fixed size it got from the first
// icon, so a larger picture does not make it grow.
void CustomAdaptiveStringWidget::setPixmapFile(const QString& path)
{
    if (m_pIconLabel)
        m_pIconLabel->setPixmap(QPixmap(path));
}

void CustomAdaptiveStringWidget::initIconWidget()
{
    const QString path = iconPath(m_iconStyle);
    if (path.isEmpty())
        return;
    m_pIconLabel = new CustomLabel(this);
    m_pIconLabel->cSetBackgroundImage(path, Custom::Normal, QStringList());
}

void CustomAdaptiveStringWidget::initUI()
{
    // The name has to match the # selector below, which limits the background colour to this
    // widget and keeps it off the labels inside.
    setObjectName(QStringLiteral("CustomAdaptiveStringWidget"));
    setStyleSheet(
        QStringLiteral("#CustomAdaptiveStringWidget{background-color:%1;}")
            .arg(Custom::getDataBaseColor(QStringLiteral("Custom_Adaptive_Background")).color().name()));
    // Has to run before the layouts are made: m_pIconLabel decides below whether a row is needed,
    // and its size hint is added to the content's size.
    initIconWidget();

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QFont font;
    font.setFamily(Custom::globalFontFamily());
    int w = 0;
    int h = 0;

    if (!m_strHeading.isEmpty()) {
        auto* heading = new CustomLabel(m_strHeading);
        font.setPixelSize(19);
        font.setWeight(75);
        heading->setFont(font);
        heading->cSetFontSize(19, Custom::Normal, QStringList());
        heading->cSetFontColor(QStringLiteral("DB_COLOR_Custom_Font_Black"), Custom::Normal, QStringList());
        heading->setAlignment(Qt::AlignLeft);
        heading->setFixedSize(heading->sizeHint());
        w = heading->sizeHint().width();
        // The 10 covers the 8 pixels of spacing under the heading and leaves 2 to spare.
        h = heading->sizeHint().height() + 10;
        column->addWidget(heading);
        column->addSpacing(8);
    }
    if (!m_strText.isEmpty()) {
        auto* body = new CustomLabel(m_strText);
        font.setPixelSize(16);
        font.setWeight(50);
        body->setFont(font);
        body->cSetFontSize(16, Custom::Normal, QStringList());
        body->cSetFontColor(QStringLiteral("DB_COLOR_Custom_Font_MidBlack"), Custom::Normal, QStringList());
        body->setAlignment(Qt::AlignLeft);
        // The preferred width limits the body alone, not the heading or the icon. With a preferred
        // width of 300, a text 450 wide is fixed at 300 and wrapped, while one 200 wide keeps its
        // natural size.
        if (body->sizeHint().width() > m_preferredSize.width()) {
            body->setFixedWidth(m_preferredSize.width());
            body->setWordWrap(true);
            // Asked only after word wrap is on, since the height depends on the wrapped lines; the
            // size hint stands in when no positive height comes back.
            body->setFixedHeight(body->heightForWidth(m_preferredSize.width()) > 0
                    ? body->heightForWidth(m_preferredSize.width())
                    : body->sizeHint().height());
        } else {
            body->setFixedSize(body->sizeHint());
        }
        h += body->height();
        w = qMax(w, body->width());
        column->addWidget(body);
    }

    auto* content = new QWidget(this);
    if (!m_pIconLabel) {
        content->setLayout(column);
    } else {
        // The 20 covers the 15 pixels between icon and text, with 5 to spare.
        w += 20 + m_pIconLabel->sizeHint().width();
        h = qMax(h, m_pIconLabel->sizeHint().height());
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(m_pIconLabel, 0, Qt::AlignCenter);
        row->addSpacing(15);
        row->addLayout(column);
        content->setLayout(row);
    }
    adaptiveSize(content, w, h);
    // Content larger than the preferred size makes the panel grow. A preferred 300 x 100 with
    // content of 352 x 60 gives 352 x 100.
    setFixedSize(qMax(m_preferredSize.width(), w), qMax(m_preferredSize.height(), h));
}

// Nests up to three layouts: margins left and right, then above and below, then an outer one that
// is always made. Must run once per panel, as QWidget::setLayout does not replace an existing
// layout.
void CustomAdaptiveStringWidget::adaptiveSize(QWidget* widget, int width, int height)
{
    const int W = m_preferredSize.width();
    const int H = m_preferredSize.height();
    QHBoxLayout* horizontal = nullptr;
    QVBoxLayout* vertical = nullptr;
    // A slack below 2 would halve to 0, so it gets no margin. With W 300 and width 201 the slack
    // is 99: 49 pixels go to each side and the odd one stays with the content.
    if (width < W && W - width >= 2) {
        horizontal = new QHBoxLayout;
        horizontal->setContentsMargins(0, 0, 0, 0);
        horizontal->setSpacing(0);
        horizontal->addSpacing((W - width) / 2);
        horizontal->addWidget(widget);
        horizontal->addSpacing((W - width) / 2);
    }
    if (height < H && (H - height) / 2 >= 1) {
        vertical = new QVBoxLayout;
        vertical->setContentsMargins(0, 0, 0, 0);
        vertical->setSpacing(0);
        vertical->addSpacing((H - height) / 2);
        // The widget already sits in the horizontal layout if there is one, so that layout is
        // nested instead of adding the widget twice.
        if (horizontal)
            vertical->addLayout(horizontal);
        else
            vertical->addWidget(widget);
        vertical->addSpacing((H - height) / 2);
    }
    auto* outer = new QHBoxLayout;
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (vertical)
        outer->addLayout(vertical);
    else if (horizontal)
        outer->addLayout(horizontal);
    else
        outer->addWidget(widget);
    setLayout(outer);
}
