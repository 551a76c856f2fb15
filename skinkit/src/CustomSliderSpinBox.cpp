/*
 * Joins a slider and a 64-bit spin box into one value editor, with the slider either beside the
 * spin box or in a popup that opens below it on focus. A change in one control enters a slot of
 * the private object, which stores the value, copies it to the other control and then signals the
 * owner. The updating flag is raised around each such copy and around the setters, so that an echo
 * from the other control ends at once. A static pointer names the one private object whose popup
 * is open.
 */
#include "skinkit/CustomSliderSpinBox.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QTimer>

#include "skinkit/CustomMainWindow.h"
#include "skinkit/CustomProcessSlider.h"
#include "skinkit/CustomSpinBox64.h"

class CustomSliderSpinBoxPrivate : public QObject {
public:
    explicit CustomSliderSpinBoxPrivate(CustomSliderSpinBox* owner, Custom::CommonStyleSelector selector,
        CustomSliderSpinBox::SliderPosition position)
        : selector(selector)
        , owner(owner)
        , position(position)
    {
    }
    ~CustomSliderSpinBoxPrivate() override;

    void onSliderValueChanged(qint64 v)
    {
        if (updating)
            return;
        value = v;
        updating = true;
        spinBox->setValue(v);
        updating = false;
        emit owner->sigValueChanged();
    }

    void onSliderReleaseChanged()
    {
        // The final slider position is stored first, so a slot on sigReleaseValueChanged() reads
        // it from cGetValue().
        onSliderValueChanged(slider->cValue());
        emit owner->sigReleaseValueChanged();
    }

    void onSpinBoxValueChanged()
    {
        // Both SigSaveParam and editingFinished lead here, sometimes for the same edit. The
        // comparison lets the first through and stops the second, and a click that changed nothing
        // stays silent.
        if (updating || spinBox->value() == value)
            return;
        value = spinBox->value();
        updating = true;
        slider->cSetValue(value);
        updating = false;
        emit owner->sigValueChanged();
        emit owner->sigReleaseValueChanged();
    }

    void PopupSlider();
    void ResetSliderPopupSize();
    void HideSlider();
    void onSpinPosTimer();
    QPoint spinBottomLeft() const { return spinBox->mapToGlobal(QPoint(0, spinBox->height() - 1)); }

    bool eventFilter(QObject* watched, QEvent* event) override;

    bool updating = false;
    Custom::CommonStyleSelector selector;
    qint64 minimum = 0;
    qint64 maximum = 0;
    qint64 value = 0;
    qint64 increment = 1;
    CustomSliderSpinBox* owner;
    CustomProcessSlider* slider = nullptr;
    CustomSpinBox64* spinBox = nullptr;
    CustomSliderSpinBox::SliderPosition position;
    CustomMainWindow* popup = nullptr;
    QWidget* watched = nullptr;
    QTimer positionTimer;
    QPoint lastSpinPosition;

    static CustomSliderSpinBoxPrivate* s_pCurPopupPrivate;
};

CustomSliderSpinBoxPrivate* CustomSliderSpinBoxPrivate::s_pCurPopupPrivate = nullptr;

CustomSliderSpinBoxPrivate::~CustomSliderSpinBoxPrivate()
{
    // Without this the next popup to open would call HideSlider() on a deleted object.
    if (s_pCurPopupPrivate == this)
        s_pCurPopupPrivate = nullptr;
}

void CustomSliderSpinBoxPrivate::ResetSliderPopupSize()
{
    popup->setFixedSize(spinBox->width(), slider->height());
    // With a spin box at global (100, 200) and 24 high, spinBottomLeft() is (100, 223) and the
    // popup goes to (100, 227).
    popup->move(spinBottomLeft() + QPoint(0, 4));
}

void CustomSliderSpinBoxPrivate::PopupSlider()
{
    if (position == CustomSliderSpinBox::SliderBeside || !popup || !popup->isHidden())
        return;
    ResetSliderPopupSize();
    if (s_pCurPopupPrivate && s_pCurPopupPrivate != this)
        s_pCurPopupPrivate->HideSlider();
    popup->show();
    s_pCurPopupPrivate = this;
    QWidget* w = owner;
    while (w->parentWidget() && !w->isWindow())
        w = w->parentWidget();
    watched = w;
    watched->installEventFilter(this);
    spinBox->installEventFilter(this);
    lastSpinPosition = spinBottomLeft();
    // A child widget gets no move event when its window is dragged, so the position is polled ten
    // times a second.
    positionTimer.start(100);
}

void CustomSliderSpinBoxPrivate::HideSlider()
{
    if (!popup || !spinBox)
        return;
    spinBox->removeEventFilter(this);
    if (watched)
        watched->removeEventFilter(this);
    if (s_pCurPopupPrivate == this)
        s_pCurPopupPrivate = nullptr;
    popup->hide();
    // If the spin box has the focus, dropping it makes the box emit editingFinished, so text still
    // being typed is committed as the popup closes. The next click on the box then brings a new
    // FocusIn and reopens the popup.
    spinBox->clearFocus();
    positionTimer.stop();
}

void CustomSliderSpinBoxPrivate::onSpinPosTimer()
{
    const QPoint now = spinBottomLeft();
    if (now == lastSpinPosition)
        return;
    lastSpinPosition = now;
    ResetSliderPopupSize();
}

bool CustomSliderSpinBoxPrivate::eventFilter(QObject* object, QEvent* event)
{
    if (object == watched && event->type() == QEvent::MouseButtonPress && popup) {
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPos();
        // The rectangle runs from the top left of the spin box to the bottom right of the popup,
        // so the gap between them counts as inside and a press there keeps the popup open.
        const QRect area(spinBox->mapToGlobal(QPoint(0, 0)), popup->frameGeometry().bottomRight());
        if (!area.contains(global))
            HideSlider();
    } else if (object == spinBox && event->type() == QEvent::Hide) {
        HideSlider();
    }
    // Events are only watched, never consumed, so the press still reaches its target.
    return false;
}

CustomSliderSpinBox::CustomSliderSpinBox(
    QWidget* parent, Custom::CommonStyleSelector selector, SliderPosition position)
    : CustomWidget(parent)
    , d(new CustomSliderSpinBoxPrivate(this, selector, position))
{
    cSetClassName(QLatin1String(metaObject()->className()));
    d->spinBox = new CustomSpinBox64(this, selector);
    d->spinBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (position != SliderBeside) {
        d->popup = new CustomMainWindow(this);
        d->popup->cSetTitleVisible(false);
        // The spin box keeps the focus while its slider is shown.
        d->popup->setAttribute(Qt::WA_ShowWithoutActivating);
        d->popup->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
        d->popup->cSetBorderWidth(0, Custom::AllEdge, Custom::Normal, QStringList());
        d->popup->cSetBorderRadius(0, Custom::AllCorner, Custom::Normal, QStringList());
        d->slider = new CustomProcessSlider(d->popup);
        d->slider->setFixedHeight(30);
        d->popup->cSetCentralWidget(d->slider);
        d->popup->hide();
    } else {
        d->slider = new CustomProcessSlider(this);
        d->spinBox->setFixedWidth(85);
        layout->addWidget(d->slider);
        layout->addSpacing(15);
    }
    layout->addWidget(d->spinBox);
    setLayout(layout);

    d->slider->cSetStyleSelector(selector);
    d->slider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    d->slider->cSetDotValue(0);
    d->slider->cSetShowToolTip(false);

    connect(d->slider, &CustomDrawSlider::valueChanged, d, &CustomSliderSpinBoxPrivate::onSliderValueChanged);
    connect(
        d->slider, &CustomDrawSlider::sliderRelease, d, &CustomSliderSpinBoxPrivate::onSliderReleaseChanged);
    connect(
        d->spinBox, &CustomSpinBox64::SigSaveParam, d, &CustomSliderSpinBoxPrivate::onSpinBoxValueChanged);
    // The spin box connected its own handler in its constructor, and Qt calls slots in connection
    // order, so value() is already updated when this slot reads it.
    connect(d->spinBox, &QAbstractSpinBox::editingFinished, d,
        &CustomSliderSpinBoxPrivate::onSpinBoxValueChanged);
    connect(d->spinBox, &CustomSpinBox64::SigForceIn, d, &CustomSliderSpinBoxPrivate::PopupSlider);
    connect(&d->positionTimer, &QTimer::timeout, d, &CustomSliderSpinBoxPrivate::onSpinPosTimer);
}

CustomSliderSpinBox::~CustomSliderSpinBox()
{
    d->positionTimer.stop();
    if (d->watched && d->watched != this)
        d->watched->removeEventFilter(d);
    // d goes before the child widgets, which ~QWidget() deletes later. Its connections end with
    // it, so their last signals cannot reach a freed object.
    delete d;
    d = nullptr;
}

void CustomSliderSpinBox::cSetRange(qint64 min, qint64 max)
{
    if (max < min)
        return;
    d->minimum = min;
    d->maximum = max;
    d->updating = true;
    d->spinBox->setRange(min, max);
    d->slider->cSetRange(min, max);
    // The dot marks zero when the range has negative values: -50 to 50 shows it at 0, while 10 to
    // 90 hides it and sets it to 10.
    if (min < 0) {
        d->slider->cSetShowDot(true);
        d->slider->cSetDotValue(0);
    } else {
        d->slider->cSetShowDot(false);
        d->slider->cSetDotValue(min);
    }
    d->updating = false;
}

void CustomSliderSpinBox::cSetValue(qint64 value)
{
    // Set the range first: the spin box clamps to its current range, which starts as 0 to 1. With
    // updating raised, onSliderValueChanged() ignores an echo from the slider.
    d->updating = true;
    d->value = value;
    d->spinBox->setValue(value);
    d->slider->cSetValue(value);
    d->updating = false;
}

qint64 CustomSliderSpinBox::cGetValue() const
{
    return d->value;
}

void CustomSliderSpinBox::cSetInc(qint64 inc)
{
    d->updating = true;
    d->increment = inc;
    d->spinBox->setSingleStep(inc);
    d->slider->cSetSignleStep(inc);
    d->updating = false;
}

void CustomSliderSpinBox::cSetSpinBoxWidth(int width)
{
    d->spinBox->setFixedWidth(width);
}

CustomProcessSlider* CustomSliderSpinBox::getSlider() const
{
    return d->slider;
}

CustomSpinBox64* CustomSliderSpinBox::getSpinBox() const
{
    return d->spinBox;
}

QWidget* CustomSliderSpinBox::cPopupWindow() const
{
    return d->popup;
}

bool CustomSliderSpinBox::cIsPopupOpen() const
{
    return d->popup && d->popup->isVisible();
}
