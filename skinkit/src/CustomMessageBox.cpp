/*
 * Builds message boxes and runs them modally. The static helpers all end in run(), which fills the
 * fields of the body, has build() turn them into widgets and returns the result of exec(). A
 * caller holding its own box uses the setters, which merely store values, and then
 * cEndSetParameter(), which builds. build() edits the stored strings and installs a layout, so one
 * body is built once; a further call swaps in a fresh one. The body fixes its own size and grows
 * with the text up to a share of the screen.
 */
#include "skinkit/CustomMessageBox.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>

#include <basekit/VeskErrorDefine.h>

#include "CustomMainWindowPrivate.h"
#include "CustomMessageBoxPrivate.h"
#include "skinkit/CMessageBoxLabel.h"
#include "skinkit/Custom.h"
#include "skinkit/CustomPushButton.h"
#include "skinkit/CustomTitleBar.h"

namespace {
// One colour key for title bar, central widget, body and icon holder, so that they look like a
// single surface.
const QString s_strBackground = QStringLiteral("DB_COLOR_Custom_Message_Background");
// Only this pair counts as a line break in the functions below; a lone "\n" is left in the text.
const QString s_strLineBreak = QStringLiteral("\r\n");

CMessageBoxScrollText* makeScrollText(int lineHeight, QWidget* parent)
{
    // Made without a parent: the scroll area's constructor passes it to setWidget(), which takes
    // ownership.
    auto* label = new CMessageBoxLabel(lineHeight);
    auto* scroll = new CMessageBoxScrollText(label, parent);
    scroll->setObjectName(QStringLiteral("MessageBoxScrollText"));
    scroll->setStyleSheet(Custom::styleSheet(Custom::CustomScrollBar));
    // Text is wrapped to the area's width before showing, so scrolling is vertical only.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->verticalScrollBar()->installEventFilter(scroll);
    // Without a frame the viewport gets the full fixed size that build() works out.
    scroll->setFrameShape(QFrame::NoFrame);
    // The body's own background shows around the label.
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

// A failure text ends with the error code's display form on a line of its
// own ("...\r\n(Error Code : 0x...)"). That line is taken off before the
// text's line breaks are dropped, so that the code is never cut apart or
// run into the message. Empty when the text ends otherwise.
QString takeErrorCodeLine(QString& text)
{
    const int at = text.lastIndexOf(s_strLineBreak);
    // Zero is refused as well: a text that begins with its only break has no message in front of
    // the code and stays whole.
    if (at <= 0)
        return QString();
    const QString tail = text.mid(at + s_strLineBreak.size()).trimmed();
    // The prefix is taken from a real display form and not spelled out, so it follows that form.
    // If zero shows as "(Error Code : 0x0)", the prefix is "(Error Code : 0x".
    QString prefix = VeskInterface::IntCode2DisplayCode(0);
    prefix.chop(2); // the code "0" and the closing parenthesis
    if (prefix.isEmpty() || !tail.startsWith(prefix) || !tail.endsWith(QLatin1Char(')')))
        return QString();
    // Cuts the break off together with the code line, so the remaining message has no trailing
    // break.
    text.truncate(at);
    return tail;
}

// Wraps the label's text to the width, the error code line after it on a
// line of its own.
void wrapWithCodeLine(CMessageBoxLabel* label, const QString& codeLine, int width)
{
    if (codeLine.isEmpty()) {
        label->wordWrapString(width);
        return;
    }
    // Message and code are wrapped separately; wrapped as one string, the code could continue on
    // the message's last line.
    const QStringList lines
        = label->wrappedLines(label->text(), width) + label->wrappedLines(codeLine, width);
    label->setText(lines.join(s_strLineBreak) + s_strLineBreak);
    // The label must be measured again after the new text; the callers read its width or height
    // right afterwards.
    label->fitToText();
}
} // namespace

CMessageBoxScrollText::CMessageBoxScrollText(CMessageBoxLabel* label, QWidget* parent)
    : QScrollArea(parent)
    , m_pLabel(label)
{
    // The scroll area owns the label from here on; m_pLabel is just a typed shortcut to it.
    setWidget(label);
}

CMessageBoxScrollText::~CMessageBoxScrollText() = default;

CustomMessageBoxPrivate::CustomMessageBoxPrivate(QWidget* parent)
    : CustomWidget(parent)
{
    setObjectName(QStringLiteral("CustomMessageBoxBody"));
    // The starting size, which build() relies on: a 44 pixel heading, an 8 pixel gap and 36 pixels
    // of text make 88.
    setFixedSize(255, 88);
    setAutoFillBackground(true);
    cSetBackgroundColor(s_strBackground, Custom::Normal);
}

// Turns the stored fields into widgets, once per body. With both strings empty it returns early
// and the body still counts as not built.
void CustomMessageBoxPrivate::build()
{
    if (m_strHeading.isEmpty()) {
        if (m_strText.isEmpty())
            return;
        // A lone text is shown as the heading, in the larger font and without a text area.
        m_strHeading = m_strText;
        m_strText.clear();
    }
    m_bBuilt = true;
    // Must come before the breaks are removed, since the code line is recognised by the break in
    // front of it.
    const QString headingCode = takeErrorCodeLine(m_strHeading);
    const QString textCode = takeErrorCodeLine(m_strText);
    m_strHeading.remove(s_strLineBreak);
    m_strText.remove(s_strLineBreak);
    const QString icon = CustomMessageBox::iconPath(m_nIconStyle);

    QFont font;
    font.setFamily(Custom::globalFontFamily());
    font.setPixelSize(16);
    font.setWeight(75);
    if (m_bLargeLayout)
        setFixedSize(308, 120);
    // Read after setFixedSize(), which resizes at once, so the large layout computes with 308 and
    // not 255.
    const int bodyWidth = width();
    const int headingHeight = m_bLargeLayout ? 100 : 44;

    CMessageBoxScrollText* headingArea = makeScrollText(22, this);
    CMessageBoxLabel* heading = headingArea->m_pLabel;
    heading->setOpenExternalLinks(m_bOpenExternalLinks);
    heading->setText(m_strHeading);
    heading->setFont(font);
    // Font and text must be in place and measured here, because the icon's position is derived
    // from the heading's size hint.
    heading->fitToText();
    heading->setTextColor(Custom::getDataBaseColor(QStringLiteral("Custom_Message_Font")).color());

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    int available = bodyWidth;
    Qt::Alignment alignment = Qt::AlignCenter;
    if (!icon.isEmpty()) {
        const QPixmap image(icon);
        // Centres icon and heading as a pair. With a body of 255, a heading of 100 and an icon of
        // 32 this gives (255 - 1 - 100 - 5 - 32) / 2 = 58, leaving 255 - 58 - 6 - 32 = 159 for the
        // heading. A long heading makes it 0 and wraps.
        const int s = qMax(0, (bodyWidth - 1 - heading->sizeHint().width() - 5 - image.width()) / 2);
        auto* holder = new CustomPushButton(this, CustomPushButton::Default);
        holder->setObjectName(QStringLiteral("MessageBoxIcon"));
        holder->cSetBackgroundColor(s_strBackground, Custom::Normal);
        holder->cSetBackgroundImage(icon, Custom::Normal);
        // The holder is a disabled button; it must not look like one.
        holder->cSetBackgroundColor(s_strBackground, Custom::Disabled);
        holder->cSetBorderWidth(0, Custom::AllEdge, Custom::Normal);
        holder->cSetBorderWidth(0, Custom::AllEdge, Custom::Disabled);
        holder->setEnabled(false);
        row->addSpacing(s);
        row->addWidget(holder);
        row->addSpacing(6);
        // Next to an icon the heading starts at its side; without one it is centred over the full
        // width.
        alignment = Qt::AlignLeft | Qt::AlignVCenter;
        available -= s + 6 + image.width();
    }
    heading->setAlignment(alignment);
    headingArea->setFixedSize(available, headingHeight);
    wrapWithCodeLine(heading, headingCode, available);
    // A scroll area puts a narrower widget at its left edge, so the label is widened to the area
    // for the alignment to show. This has to follow the wrapping, which resizes the label.
    heading->setFixedWidth(qMax(heading->width(), available));
    row->addWidget(headingArea);
    row->addStretch();

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(m_strText.isEmpty() ? 20 : 0);
    column->addLayout(row);

    if (!m_strText.isEmpty()) {
        // The gap is 44 - 36 = 8 pixels in the normal layout.
        column->addSpacing(headingHeight - 36);
        CMessageBoxScrollText* textArea = makeScrollText(18, this);
        CMessageBoxLabel* label = textArea->m_pLabel;
        font.setWeight(50);
        font.setPixelSize(12);
        label->setOpenExternalLinks(m_bOpenExternalLinks);
        label->setText(m_strText);
        label->setFont(font);
        label->fitToText();
        label->setTextColor(Custom::getDataBaseColor(QStringLiteral("Custom_Font_LittleBlack")).color());
        label->setAlignment(Qt::AlignCenter);
        const int href = m_strText.indexOf(QLatin1String("href"));
        if (m_bOpenExternalLinks && href >= 0) {
            label->setWordWrap(true);
            label->adjustSize();
            const int w
                = QFontMetrics(this->font()).boundingRect(m_strText.left(qMax(0, href - 3))).width() + 8;
            label->setFixedSize(250, (w / 250) * 18 + 40);
            // The area stays at 36 pixels here and the taller label scrolls inside it.
            textArea->setFixedSize(bodyWidth, 36);
        } else {
            wrapWithCodeLine(label, textCode, bodyWidth);
            label->setFixedWidth(qMax(label->width(), bodyWidth));
            // The area shows every line, two at least; it scrolls only where
            // the box would grow beyond three quarters of the screen.
            const int area = qBound(36, label->height() + 1, qMax(36, textAreaLimit()));
            textArea->setFixedSize(bodyWidth, area);
            // The body already includes 36 pixels for the text, so only the excess is added: a
            // label 90 high needs an area of 91, and a body of 88 grows to 143.
            setFixedHeight(height() + area - 36);
        }
        auto* textRow = new QHBoxLayout;
        textRow->setContentsMargins(0, 0, 0, 0);
        textRow->setSpacing(0);
        textRow->addWidget(textArea);
        column->addLayout(textRow);
    }
    column->addStretch();
    setLayout(column);
}

// May return less than 36, even a negative number, on a small screen; build() raises the result to
// 36. It must be asked before the body grows, since it reads the current height.
int CustomMessageBoxPrivate::textAreaLimit() const
{
    QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shown)
        return 36;
    // The whole box, frame and buttons included, stays within three
    // quarters of the screen's height. The button bar is laid out only
    // when the box is shown: its buttons' height stands for it.
    QWidget* box = window();
    int frame = 0;
    // A body that is its own window has nothing around it, and the frame stays 0.
    if (box != this) {
        remeasureLayouts(box);
        frame = box->sizeHint().height() - height();
        int buttons = 0;
        // Direct children only, which leaves out the icon holder: it is a CustomPushButton too,
        // but sits inside the body.
        for (QWidget* button : box->findChildren<CustomPushButton*>(QString(), Qt::FindDirectChildrenOnly))
            buttons = qMax(buttons, button->height());
        frame += buttons;
    }
    // With 1080 pixels available, a frame of 90 and a body of 88, the text may take 810 - 90 - 52
    // = 668.
    return shown->availableGeometry().height() * 3 / 4 - frame - (height() - 36);
}

CustomMessageBox::CustomMessageBox(QWidget* parent)
    : CustomMainWindow(parent)
    , m_pBody(new CustomMessageBoxPrivate(this))
{
    cSetWindowLever(TopLever);
    cEnableDefualtShadow();
    CustomTitleBar* bar = cTitleBar();
    bar->cSetTitleControls(CustomTitleBar::CloseBtn);
    bar->cSetBackgroundColor(s_strBackground, Custom::Normal);
    // Looked up by object name; if the title bar has no such button the styling is skipped.
    if (auto* close = bar->findChild<CustomPushButton*>(QStringLiteral("CloseBtn"))) {
        close->cSetParentClassName(QString());
        close->cSetStyleSelector(QStringLiteral("MessageBoxClose"));
        close->cSetBackgroundColor(s_strBackground, Custom::Normal);
    }
    cSetStyleSelector(QStringLiteral("MessageBox"));
    cSetButtonsAlign(Qt::AlignCenter);
    auto* central = new CustomWidget(this);
    central->cSetBackgroundColor(s_strBackground, Custom::Normal);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(20, 0, 20, 0);
    layout->setSpacing(0);
    // The layout moves the body from the box to the central widget; cEndSetParameter() later finds
    // it there through parentWidget().
    layout->addWidget(m_pBody);
    cSetCentralWidget(central);
}

CustomMessageBox::~CustomMessageBox() = default;

QString CustomMessageBox::iconPath(int icon)
{
    switch (icon) {
    case Information:
        return QStringLiteral(":/Skinkit/Hint/information.png");
    case Warning:
        return QStringLiteral(":/Skinkit/Hint/warning.png");
    case Error:
        return QStringLiteral(":/Skinkit/Hint/error.png");
    case Ask:
        return QStringLiteral(":/Skinkit/Hint/Ask.png");
    case Success:
        return QStringLiteral(":/Skinkit/Hint/success.png");
    default:
        // An unknown style gives an empty path, and build() then leaves out the icon and centres
        // the heading.
        return QString();
    }
}

int CustomMessageBox::run(QWidget* parent, const QString& text, const QString& heading, int icon,
    QFlags<CustomMainWindow::Button> buttons, bool openExternalLinks, bool largeLayout, bool yesNo)
{
    // The box lives on the stack, so it and its widgets are gone when run() returns.
    CustomMessageBox box(parent);
    box.m_pBody->m_strText = text;
    box.m_pBody->m_strHeading = heading;
    box.m_pBody->m_nIconStyle = icon;
    box.m_pBody->m_bOpenExternalLinks = openExternalLinks;
    box.m_pBody->m_bLargeLayout = largeLayout;
    // Buttons come before build(), because textAreaLimit() counts their height when it sizes the
    // text area.
    box.cSetButtons(buttons);
    if (yesNo)
        box.cResetCustomButtonNames({ tr("Yes"), tr("No") });
    box.m_pBody->build();
    return box.exec();
}

// The unnamed string is accepted but has no effect; the visible title is the last parameter. The
// same holds for information(), error() and ask().
int CustomMessageBox::warning(QWidget* parent, const QString& text, const QString&,
    QFlags<CustomMainWindow::Button> buttons, const QString& heading)
{
    return run(parent, text, heading, Warning, buttons, false, false, false);
}

int CustomMessageBox::information(QWidget* parent, const QString& text, const QString&,
    QFlags<CustomMainWindow::Button> buttons, const QString& heading, bool openExternalLinks)
{
    return run(parent, text, heading, Information, buttons, openExternalLinks, false, false);
}

int CustomMessageBox::error(QWidget* parent, const QString& text, const QString&,
    QFlags<CustomMainWindow::Button> buttons, const QString& heading)
{
    return run(parent, text, heading, Error, buttons, false, false, false);
}

// The order differs from the other helpers: the heading comes third and the unused string fourth.
// The button is always OK.
int CustomMessageBox::simple(QWidget* parent, const QString& text, const QString& heading, const QString&,
    HintIconStyle icon, bool openExternalLinks)
{
    return run(parent, text, heading, icon, OKBtn, openExternalLinks, false, false);
}

int CustomMessageBox::ask(QWidget* parent, const QString& text, const QString&,
    QFlags<CustomMainWindow::Button> buttons, const QString& heading, bool largeLayout)
{
    return run(parent, text, heading, Ask, buttons, false, largeLayout, false);
}

int CustomMessageBox::askYesNo(QWidget* parent, const QString& text, const QString& heading, bool largeLayout)
{
    // Uses the OK and Cancel buttons, which run() relabels "Yes" and "No".
    return run(parent, text, heading, Ask, OKBtn | CancelBtn, false, largeLayout, true);
}

void CustomMessageBox::cSetContent(const QString& text)
{
    // Stored only; like the other setters it shows after cEndSetParameter().
    m_pBody->m_strText = text;
}

void CustomMessageBox::cSetTextTitle(const QString& heading)
{
    m_pBody->m_strHeading = heading;
}

void CustomMessageBox::cSetHintStyle(HintIconStyle icon)
{
    m_pBody->m_nIconStyle = icon;
}

void CustomMessageBox::cSetOpenExternalLinks(bool open)
{
    m_pBody->m_bOpenExternalLinks = open;
}

void CustomMessageBox::cEndSetParameter()
{
    // Read before build(), which strips breaks and code lines from these strings and may move the
    // text into the heading.
    setWindowTitle(m_pBody->m_strHeading.isEmpty() ? m_pBody->m_strText : m_pBody->m_strHeading);
    if (m_pBody->m_bBuilt) {
        // Qt refuses a second layout on a widget that has one, so a built body is replaced and not
        // rebuilt in place.
        auto* fresh = new CustomMessageBoxPrivate(this);
        fresh->m_strHeading = m_pBody->m_strHeading;
        fresh->m_strText = m_pBody->m_strText;
        fresh->m_nIconStyle = m_pBody->m_nIconStyle;
        // The fresh body takes the old one's place in the dialog.
        if (QWidget* holder = m_pBody->parentWidget()) {
            // replaceWidget() hands back the old layout item, which the caller must delete; the
            // old body itself is a separate object, deleted below.
            if (QLayout* layout = holder->layout())
                delete layout->replaceWidget(m_pBody, fresh);
        }
        delete m_pBody;
        m_pBody = fresh;
    }
    m_pBody->build();
}

void CustomMessageBox::setNotBlockRun_Mac()
{
}
