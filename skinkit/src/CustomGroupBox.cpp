#include "skinkit/CustomGroupBox.h"

#include "skinkit/ChangeSkinEvent.h"

class CustomGroupBoxPrivate {
public:
    int index = -1;
};

CustomGroupBox::CustomGroupBox(QWidget* parent)
    : QGroupBox(parent)
    , CustomQssHelper(this)
    , d(new CustomGroupBoxPrivate)
{
    init();
}

CustomGroupBox::CustomGroupBox(const QString& title, QWidget* parent)
    : QGroupBox(title, parent)
    , CustomQssHelper(this)
    , d(new CustomGroupBoxPrivate)
{
    init();
}

CustomGroupBox::~CustomGroupBox()
{
    delete d;
}

void CustomGroupBox::init()
{
    setStyleSheet(Custom::styleSheet(Custom::CustomGroupBox));
    connect(this, &QGroupBox::toggled, this, &CustomGroupBox::OnToggled);
}

void CustomGroupBox::SetIndex(int index)
{
    d->index = index;
}

int CustomGroupBox::index() const
{
    return d->index;
}

void CustomGroupBox::OnToggled(bool bChecked)
{
    emit Toggled(d->index, bChecked);
}

void CustomGroupBox::paintEvent(QPaintEvent* event)
{
    QGroupBox::paintEvent(event);
}

void CustomGroupBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        cLanguageChange();
    QGroupBox::changeEvent(event);
}

void CustomGroupBox::customEvent(QEvent* event)
{
    if (event->type() == ChangeSkinEvent::EventType)
        setStyleSheet(Custom::styleSheet(Custom::CustomGroupBox));
    QGroupBox::customEvent(event);
}
