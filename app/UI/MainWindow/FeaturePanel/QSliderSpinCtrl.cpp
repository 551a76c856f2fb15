#include "QSliderSpinCtrl.h"

#include <skinkit/CustomLineEdit.h>
#include <skinkit/CustomSlider.h>

#include <QHBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

namespace {

constexpr int kHeight = 32;
constexpr int kEditHeight = 20;

bool decimalMode(int mode)
{
    return mode == 1;
}

int clampedInt(double v)
{
    return int(std::max(double(INT_MIN), std::min(v, double(INT_MAX))));
}

// A value with two decimals in the slider's hundredths, to the nearest one:
// truncating would turn a typed 0.29 (28.999... hundredths) into 0.28.
int hundredths(double v)
{
    return clampedInt(std::round(v * 100.0));
}

} // namespace

QSliderSpinCtrl::QSliderSpinCtrl(QWidget* parent, int mode)
    : QWidget(parent)
{
    setFixedHeight(kHeight);
    if (!InitWidget()) {
        Release();
        throw std::bad_alloc();
    }
    m_nMode = mode;
    SetRange(0, 100);
    SetValue(0);
}

QSliderSpinCtrl::~QSliderSpinCtrl() = default;

bool QSliderSpinCtrl::InitWidget()
{
    return CreatCtrls() && InitSlots() && InitLayout();
}

bool QSliderSpinCtrl::CreatCtrls()
{
    m_pSlider = new (std::nothrow) CustomSlider(Qt::Horizontal, this);
    m_pEdit = new (std::nothrow) CustomLineEdit(this, CustomLineEdit::GrayWhite);
    if (!m_pSlider || !m_pEdit)
        return false;
    m_pEdit->setFixedHeight(kEditHeight);
    return true;
}

bool QSliderSpinCtrl::InitSlots()
{
    return connect(m_pSlider, &QSlider::valueChanged, this, &QSliderSpinCtrl::OnSliderValueChanged)
        && connect(m_pEdit, &QLineEdit::editingFinished, this, &QSliderSpinCtrl::OnEditValueChanged)
        && connect(m_pSlider, &CustomSlider::SigSaveParam, this, &QSliderSpinCtrl::OnEditValueChanged);
}

bool QSliderSpinCtrl::InitLayout()
{
    m_pLayout = new (std::nothrow) QHBoxLayout(this);
    if (!m_pLayout)
        return false;
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->addWidget(m_pSlider, 3);
    m_pLayout->addWidget(m_pEdit, 1);
    return true;
}

void QSliderSpinCtrl::Release()
{
    delete m_pLayout;
    m_pLayout = nullptr;
    delete m_pSlider;
    m_pSlider = nullptr;
    delete m_pEdit;
    m_pEdit = nullptr;
}

void QSliderSpinCtrl::SetRange(float min, float max)
{
    if (!std::isfinite(min) || !std::isfinite(max))
        return;
    if (decimalMode(m_nMode)) {
        m_nMin = hundredths(min);
        m_nMax = hundredths(max);
    } else {
        m_nMin = clampedInt(std::trunc(double(min)));
        m_nMax = clampedInt(std::trunc(double(max)));
    }
    if (m_pSlider)
        m_pSlider->setRange(m_nMin, m_nMax);
}

void QSliderSpinCtrl::SetMaxValue(int v)
{
    m_nMax = v;
    if (m_pSlider)
        m_pSlider->setMaximum(v);
}

void QSliderSpinCtrl::SetInc(int v)
{
    m_nStep = v;
    if (m_pSlider)
        m_pSlider->setSingleStep(v);
}

void QSliderSpinCtrl::SetUpdateFlage(bool quiet)
{
    m_bQuiet = quiet;
}

int QSliderSpinCtrl::OnIncCtrol(int v) const
{
    // A step below 1 (SetInc(0) or a negative one) snaps by 1.
    const long long step = std::max(m_nStep, 1);
    const long long offset = (long long)(v)-m_nMin;
    if (offset % step == 0)
        return v;
    return int(m_nMin + step * (offset / step));
}

QString QSliderSpinCtrl::textOf(float v) const
{
    return decimalMode(m_nMode) ? QString::asprintf("%.2f", double(v)) : QString::asprintf("%d", int(v));
}

void QSliderSpinCtrl::showText(float v)
{
    m_fShown = v;
    if (m_pEdit)
        m_pEdit->setText(textOf(v));
}

void QSliderSpinCtrl::OnSliderValueChanged(int v)
{
    const float value = decimalMode(m_nMode) ? float(v) / 100.0f : float(v);
    showText(value);
    if (!m_bQuiet)
        emit SigChanged(value);
}

void QSliderSpinCtrl::SetValue(float x)
{
    if (!std::isfinite(x) || !m_pSlider)
        return;
    if (decimalMode(m_nMode)) {
        const int s = hundredths(x);
        if (s > m_nMax)
            x = float(m_nMax) / 100.0f;
        else if (s < m_nMin)
            x = float(m_nMin) / 100.0f;
        m_pSlider->setValue(hundredths(x));
        showText(x);
        if (!m_bQuiet)
            emit SigChanged(x);
        return;
    }
    int v = OnIncCtrol(clampedInt(std::trunc(double(x))));
    v = std::max(m_nMin, std::min(v, m_nMax));
    m_pSlider->setValue(v);
    showText(float(v));
    if (!m_bQuiet)
        emit SigChanged(float(v));
}

void QSliderSpinCtrl::OnEditValueChanged()
{
    if (!m_pEdit || !m_pSlider)
        return;
    bool ok = false;
    const double f = m_pEdit->text().trimmed().toDouble(&ok);
    // A typo is not a value: put back what was shown.
    if (!ok || !std::isfinite(f)) {
        showText(m_fShown);
        return;
    }
    if (decimalMode(m_nMode)) {
        const int s = std::max(m_nMin, std::min(hundredths(f), m_nMax));
        showText(float(s) / 100.0f);
        m_pSlider->setValue(s);
        return;
    }
    const double limitedValue = std::max(double(m_nMin), std::min(f, double(m_nMax)));
    const int v = OnIncCtrol(int(std::trunc(limitedValue)));
    showText(float(v));
    m_pSlider->setValue(v);
}
