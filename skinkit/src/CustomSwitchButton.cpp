/*
 * Shows a row of push buttons of which one counts as checked, drawn through style selectors: the
 * checked button gets the widget's selector plus ":Checked", the others ":UnChecked". Each button
 * carries its position as user data, so a click leads through the private object to cSetCheckIndex
 * and then to the checkedChanged signal. Whenever selectors are set, the corner radii are set
 * again after them, so that the buttons look like one joined bar.
 */
#include "skinkit/CustomSwitchButton.h"

#include <QHBoxLayout>

#include "skinkit/CustomPushButton.h"

// A QObject so that it can receive the clicks and ask sender() which button was hit; deleting it
// also drops those connections.
class CustomSwitchButtonPrivate : public QObject {
public:
    explicit CustomSwitchButtonPrivate(CustomSwitchButton* owner)
        : owner(owner)
        , layout(new QHBoxLayout)
    {
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        owner->setLayout(layout);
    }

    QString selectorFor(int index) const
    {
        return owner->cStyleSelector() + QLatin1Char(':')
            + (index == checkedIndex ? QStringLiteral("Checked") : QStringLiteral("UnChecked"));
    }

    void resetRadius()
    {
        // A single button keeps all its corners. With three, the first keeps its left corners, the
        // middle one none and the last its right ones.
        if (buttons.size() < 2)
            return;
        for (int i = 0; i < buttons.size(); ++i) {
            CustomPushButton* b = buttons.at(i);
            const bool first = i == 0;
            const bool last = i == buttons.size() - 1;
            if (!first) {
                b->cSetBorderRadius(0, Custom::LeftTop, Custom::Normal, QStringList());
                b->cSetBorderRadius(0, Custom::LeftBottom, Custom::Normal, QStringList());
            }
            if (!last) {
                b->cSetBorderRadius(0, Custom::RightTop, Custom::Normal, QStringList());
                b->cSetBorderRadius(0, Custom::RightBottom, Custom::Normal, QStringList());
            }
        }
    }

    void onClicked()
    {
        auto* button = qobject_cast<CustomPushButton*>(sender());
        if (!button)
            return;
        // cSetCheckIndex just returns for the button already checked, yet the signal still goes
        // out; a change made from code sends none.
        owner->cSetCheckIndex(button->cUserData().toInt());
        emit owner->checkedChanged(checkedIndex);
    }

    CustomSwitchButton* owner;
    QHBoxLayout* layout;
    int checkedIndex = 0;
    QList<CustomPushButton*> buttons;
};

CustomSwitchButton::CustomSwitchButton(QWidget* parent)
    : CustomWidget(parent)
    , d(new CustomSwitchButtonPrivate(this))
{
    cSetClassName(QLatin1String(metaObject()->className()));
}

CustomSwitchButton::~CustomSwitchButton()
{
    delete d;
}

void CustomSwitchButton::cSetButtonNames(const QStringList& names)
{
    const QString base = cStyleSelector() + QLatin1Char(':');
    if (!d->buttons.isEmpty()) {
        for (int i = d->layout->count() - 1; i >= 0; --i)
            delete d->layout->takeAt(i);
        qDeleteAll(d->buttons);
        d->buttons.clear();
    }
    for (int i = 0; i < names.size(); ++i) {
        auto* button = new CustomPushButton(this, CustomPushButton::Default);
        button->cSetParentClassName(cClassName());
        button->cSetStyleSelector(base + QStringLiteral("UnChecked"));
        button->setText(names.at(i));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        button->cSetUserData(i);
        d->layout->addWidget(button, 0);
        d->buttons.append(button);
        QObject::connect(button, &QPushButton::clicked, d, &CustomSwitchButtonPrivate::onClicked);
    }
    // checkedIndex outlives the old buttons, so the same position is checked again if the new row
    // reaches that far.
    if (d->checkedIndex >= 0 && d->checkedIndex < d->buttons.size())
        d->buttons.at(d->checkedIndex)->cSetStyleSelector(base + QStringLiteral("Checked"));
    d->resetRadius();
}

void CustomSwitchButton::cRenameButtons(const QStringList& names)
{
    for (int i = 0; i < names.size() && i < d->buttons.size(); ++i)
        d->buttons.at(i)->setText(names.at(i));
}

void CustomSwitchButton::cSetCheckIndex(int index)
{
    if (index == d->checkedIndex)
        return;
    // An index outside the row, such as -1, is kept as well and leaves every button unchecked.
    d->checkedIndex = index;
    for (int j = 0; j < d->buttons.size(); ++j) {
        d->buttons.at(j)->cSetStyleSelector(d->selectorFor(j));
        d->buttons.at(j)->update();
    }
    d->resetRadius();
}

int CustomSwitchButton::cCheckedIndex() const
{
    return d->checkedIndex;
}

QSize CustomSwitchButton::sizeHint() const
{
    if (d->buttons.isEmpty())
        return QSize(0, 0);
    int w = 0;
    int h = 0;
    for (CustomPushButton* b : d->buttons) {
        const QSize s = b->sizeHint();
        w = qMax(w, s.width());
        h = qMax(h, s.height());
    }
    // All buttons get the room of the widest: widths of 40, 60 and 50 give 3 * 60 = 180.
    return QSize(w * d->buttons.size(), h);
}
