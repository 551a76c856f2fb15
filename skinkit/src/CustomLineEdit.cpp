/*
 * Provides a line edit with a built-in search button, styled from a sheet template that is filled
 * in again whenever the search setting or the skin changes. The private part holds the button and
 * the flags, and the constructors create it first because the style sheet code reads it. Clicks on
 * the button leave as the edit's own signal. Focus and mouse events together make the first click
 * after gaining focus select the whole text.
 */
#include "skinkit/CustomLineEdit.h"

#include <QBoxLayout>
#include <QDir>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "skinkit/ChangeSkinEvent.h"
#include "skinkit/CustomPushButton.h"

class CustomLineEditPrivate {
public:
    CustomLineEditPrivate(CustomLineEdit* owner, CustomLineEdit::StyleSelector selector)
        : owner(owner)
    {
        searchButton = new CustomPushButton(owner, CustomPushButton::Default);
        searchButton->cSetStyleSelector(CustomLineEdit::styleSelectorText(selector));
        // Without its own cursor the button would inherit the text cursor of the edit it sits in.
        searchButton->setCursor(Qt::ArrowCursor);
        searchButton->cSetParentClassName(QStringLiteral("CustomLineEdit"));
        QObject::connect(searchButton, &QPushButton::clicked, owner, &CustomLineEdit::cSigSearchClicked);
        QBoxLayout* layout = Custom::createLayout(Qt::Horizontal);
        // The stretch takes the free space in front, which keeps the button at the far end with a
        // gap of 1 after it.
        layout->addStretch();
        layout->addWidget(searchButton);
        layout->addSpacing(1);
        owner->setLayout(layout);
    }

    // Set by the click that selects everything and cleared by each focus-in, so the selection
    // happens once per focus.
    bool selectedOnce = false;
    bool searchEnabled = false;
    bool selectOnFirstClick = true;
    CustomPushButton* searchButton = nullptr;
    CustomLineEdit* owner = nullptr;
};

CustomLineEdit::CustomLineEdit(QWidget* parent, StyleSelector selector)
    : QLineEdit(parent)
    , CustomQssHelper(this)
{
    init(selector);
}

CustomLineEdit::CustomLineEdit(const QString& text, QWidget* parent, StyleSelector selector)
    : QLineEdit(text, parent)
    , CustomQssHelper(this)
{
    init(selector);
}

CustomLineEdit::~CustomLineEdit()
{
    delete d;
}

void CustomLineEdit::init(StyleSelector selector)
{
    d = new CustomLineEditPrivate(this, selector);
    cSetStyleSelector(styleSelectorText(selector));
    resetStyleSheet();
    setContextMenuPolicy(Qt::NoContextMenu);
}

// Takes a plain int; a value outside the three selectors yields a null string.
QString CustomLineEdit::styleSelectorText(int selector)
{
    switch (selector) {
    case Default:
        return QStringLiteral("Default");
    case DarkBlack:
        return QStringLiteral("DarkBlack");
    case GrayWhite:
        return QStringLiteral("GrayWhite");
    default:
        return QString();
    }
}

void CustomLineEdit::resetStyleSheet()
{
    // Starts from the template each time, because once the placeholder has been replaced the
    // applied sheet no longer contains it.
    QString sheet = Custom::styleSheet(Custom::CustomLineEdit);
    sheet.replace(
        QStringLiteral("*PaddingLeft*"), d->searchEnabled ? QStringLiteral("41") : QStringLiteral("0"));
    setStyleSheet(sheet);
}

void CustomLineEdit::cSetEnableSearchButton(bool enable)
{
    d->searchEnabled = enable;
    resetStyleSheet();
}

bool CustomLineEdit::cEnableSearchButton() const
{
    return d->searchEnabled;
}

void CustomLineEdit::cSetEnableIntoSelected(bool enable)
{
    d->selectOnFirstClick = enable;
}

CustomPushButton* CustomLineEdit::getSearchButton() const
{
    return d->searchButton;
}

void CustomLineEdit::cSetSearchBackImg(const QString& path, Custom::ItemStatus status)
{
    d->searchButton->cSetBackgroundImage(path, status, QStringList());
}

void CustomLineEdit::setVisible(bool visible)
{
    // The button's visibility is settled from the flag before the edit itself appears.
    if (visible)
        d->searchButton->setVisible(d->searchEnabled);
    QWidget::setVisible(visible);
}

bool CustomLineEdit::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && d->searchEnabled) {
        const QHelpEvent* help = static_cast<QHelpEvent*>(event);
        // Both the help position and the button's geometry are in the edit's coordinates. A tip
        // request over the button ends here, so the edit's own tip does not appear there.
        if (d->searchButton->geometry().contains(help->pos()))
            return true;
    }
    return QLineEdit::event(event);
}

void CustomLineEdit::focusInEvent(QFocusEvent* event)
{
    d->selectedOnce = false;
    QLineEdit::focusInEvent(event);
}

void CustomLineEdit::mousePressEvent(QMouseEvent* event)
{
    // The base class runs first because its press handling moves the cursor and drops the
    // selection, which would undo selectAll(). The first click therefore selects everything and
    // the second just places the cursor.
    QLineEdit::mousePressEvent(event);
    if (!hasSelectedText() && d->selectOnFirstClick && !d->selectedOnce) {
        d->selectedOnce = true;
        selectAll();
    }
}

void CustomLineEdit::keyPressEvent(QKeyEvent* event)
{
    if (isReadOnly()) {
        // An ignored event travels on to the parent widget; neither cRespondHotKey() nor the base
        // class sees it.
        event->ignore();
        return;
    }
    cRespondHotKey(event);
    QLineEdit::keyPressEvent(event);
}

void CustomLineEdit::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        cLanguageChange();
    QLineEdit::changeEvent(event);
}

void CustomLineEdit::customEvent(QEvent* event)
{
    if (event->type() == ChangeSkinEvent::EventType)
        resetStyleSheet();
}
