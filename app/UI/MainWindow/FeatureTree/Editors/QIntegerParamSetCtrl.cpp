#include "QIntegerParamSetCtrl.h"

#include "QPropertyLineEdit.h"

#include <skinkit/CustomSlider.h>

#include <QHBoxLayout>

QIntegerParamSetCtrl::QIntegerParamSetCtrl(QWidget* parent)
    : QWidget(parent)
{
    if (!build()) {
        // Without its parts the control only stores the last value.
        delete m_pLayout;
        m_pLayout = nullptr;
        delete m_pSlider;
        m_pSlider = nullptr;
    }
}

QIntegerParamSetCtrl::~QIntegerParamSetCtrl()
{
    delete m_pSlider;
    delete m_pLayout;
}

bool QIntegerParamSetCtrl::build()
{
    m_pSlider = new CustomSlider(Qt::Horizontal, this);
    m_pLineEdit = new QPropertyLineEdit(this, CustomLineEdit::GrayWhite);
    m_pLineEdit->setFixedWidth(60);
    m_pLineEdit->setText(QStringLiteral("0"));
    m_pLayout = new QHBoxLayout;
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(10);
    m_pLayout->addWidget(m_pSlider);
    m_pLayout->addWidget(m_pLineEdit);
    setLayout(m_pLayout);
    return connect(m_pSlider, &QSlider::valueChanged, this, &QIntegerParamSetCtrl::OnValueChanged)
        && connect(m_pSlider, &QSlider::sliderReleased, this, &QIntegerParamSetCtrl::OnSliderReleased)
        && connect(m_pSlider, &CustomSlider::SigSaveParam, this, &QIntegerParamSetCtrl::OnSliderReleased)
        && connect(
            m_pLineEdit, &QLineEdit::editingFinished, this, &QIntegerParamSetCtrl::OnIntegerPropertyChanged);
}

void QIntegerParamSetCtrl::SetRange(int minimum, int maximum)
{
    if (!m_pSlider)
        return;
    m_pSlider->setRange(minimum, maximum);
    m_nMinimum = minimum;
    m_nMaximum = maximum;
    m_pSlider->setToolTip(tr("Range:%1 to %2").arg(minimum).arg(maximum));
    m_pLineEdit->SetRange(qint64(maximum), qint64(minimum));
}

void QIntegerParamSetCtrl::SetInc(int increment)
{
    if (!m_pSlider)
        return;
    m_pSlider->setTickInterval(increment);
    m_pSlider->setSingleStep(increment);
    m_pSlider->setPageStep(increment);
    m_nIncrement = increment;
}

void QIntegerParamSetCtrl::SetValue(int value)
{
    if (m_pSlider) {
        m_pSlider->setValue(value);
        m_pLineEdit->SetText(QString::number(value), QPropertyLineEdit::Mode_Decimal);
    }
    m_nLastValue = value;
}

int QIntegerParamSetCtrl::GetValue() const
{
    return m_pSlider ? m_pSlider->value() : 0;
}

void QIntegerParamSetCtrl::OnValueChanged(int value)
{
    if (m_pLineEdit)
        m_pLineEdit->SetText(QString::number(value), QPropertyLineEdit::Mode_Decimal);
}

void QIntegerParamSetCtrl::OnSliderReleased()
{
    if (!m_pSlider)
        return;
    int v = m_pSlider->value();
    if (v == m_nLastValue)
        return;
    m_nLastValue = v;
    if (unsigned(m_nIncrement) > 1) {
        const int r = int((qint64(v) - m_nMinimum) % m_nIncrement);
        if (r != 0) {
            v -= r;
            m_nLastValue = v;
        }
    }
    m_pSlider->setValue(v);
    emit SigValueChanged(m_nLastValue);
}

void QIntegerParamSetCtrl::OnIntegerPropertyChanged()
{
    if (!m_pSlider)
        return;
    QVariant value;
    if (!m_pLineEdit->SaveProperty(value))
        return;
    m_pSlider->setValue(int(qBound<qint64>(INT_MIN, value.toLongLong(), INT_MAX)));
    OnSliderReleased();
}
