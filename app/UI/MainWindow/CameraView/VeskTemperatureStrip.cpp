#include "VeskTemperatureStrip.h"

#include "IVeskFeaturePanel.h"
#include "IVeskFeatureTree.h"
#include "VeskPropertyTreeItem.h"

#include <COMMONINTERFACE.h>
#include <CTreeItemValue.h>

#include <skinkit/CustomLabel.h>

#include <QFile>
#include <QWidget>

#include <algorithm>
#include <new>

namespace {

CustomLabel* makeLabel(QWidget* parent)
{
    auto* label = new CustomLabel(parent);
    // The engine draws the image into a window of its own: the strip's
    // parts need windows too to lie above it, without making the preview
    // and the views around it native.
    label->setAttribute(Qt::WA_DontCreateNativeAncestors, true);
    label->setAttribute(Qt::WA_NativeWindow, true);
    return label;
}

void styleText(CustomLabel* label)
{
    label->cSetFontSize(13);
    label->setAlignment(Qt::AlignCenter);
    label->cSetFontColor(QStringLiteral("#FFFFFF"));
    label->cSetBackgroundColor(QStringLiteral("#262626"));
}

} // namespace

VeskTemperatureStrip::VeskTemperatureStrip(long camId, QWidget* parent)
    : QObject(nullptr)
    , m_lCameraID(camId)
{
    m_pColorBar = makeLabel(parent);
    m_pLowerLabel = makeLabel(parent);
    m_pUpperLabel = makeLabel(parent);
    m_pColorBar->setObjectName(QStringLiteral("VeskTemperatureBar"));
    m_pUpperLabel->setObjectName(QStringLiteral("VeskTemperatureUpper"));
    m_pLowerLabel->setObjectName(QStringLiteral("VeskTemperatureLower"));
    styleText(m_pLowerLabel);
    styleText(m_pUpperLabel);
    connect(&m_timer, &QTimer::timeout, this, &VeskTemperatureStrip::OnTimerUpdate);
    SetVisible(false);
    SetCurrentTemp(0, 0);
}

VeskTemperatureStrip::~VeskTemperatureStrip()
{
    m_timer.stop();
    // The labels belong to the parent, which may be going itself.
    for (CustomLabel* label : { m_pColorBar, m_pLowerLabel, m_pUpperLabel })
        label->deleteLater();
}

void VeskTemperatureStrip::SetVisible(bool visible)
{
    if (visible == m_bVisible)
        return;
    m_bVisible = visible;
    for (CustomLabel* label : { m_pColorBar, m_pUpperLabel, m_pLowerLabel }) {
        label->setVisible(visible);
        if (visible)
            label->raise();
    }
    if (!visible) {
        m_timer.stop();
        return;
    }
    m_timer.start(kPaletteMs);
    OnTimerUpdate();
}

void VeskTemperatureStrip::SetMaxRect(int width, int height)
{
    m_nMaxWidth = width;
    m_nMaxHeight = height;
}

void VeskTemperatureStrip::SetCurrentGem(int x, int y, int width, int height)
{
    // The parts are windows of their own (to lie above the engine's): past
    // the preview's edge a label is cut off, hiding its temperature, or
    // covers the view beside it. Whatever room the division leaves the
    // preview, they keep to its area.
    int barX = x;
    int barWidth = width;
    int labelX = x;
    int labelWidth = width;
    if (width < kLabelWidth) {
        const int inset = (kLabelWidth - width) / 2;
        labelWidth = kLabelWidth;
        labelX = x - inset;
        if (labelX < 0) {
            labelX = 0;
            barX = inset;
        } else if (labelX + kLabelWidth > m_nMaxWidth) {
            labelX = m_nMaxWidth - kLabelWidth;
            barX = labelX + inset;
        }
    }
    if (labelWidth > m_nMaxWidth) {
        // Narrower than a label: the labels take the whole width, the bar
        // stands in its middle.
        labelX = 0;
        labelWidth = std::max(m_nMaxWidth, 0);
        barWidth = std::min(width, labelWidth);
        barX = (labelWidth - barWidth) / 2;
    }

    int barHeight = height;
    int upperY = y - kLabelHeight;
    int barY = y;
    int lowerY = y + height;
    if (height + 2 * kLabelHeight > m_nMaxHeight) {
        // Too short for the bar with a label above and below: the labels at
        // the top and the bottom, the bar shortened between them.
        barHeight = std::max(m_nMaxHeight - 2 * kLabelHeight, 0);
        upperY = 0;
        barY = kLabelHeight;
        lowerY = barY + barHeight;
    } else if (y < kLabelHeight) {
        upperY = 0;
        barY = kLabelHeight;
        lowerY = barY + height;
    } else if (y + height + kLabelHeight > m_nMaxHeight) {
        lowerY = m_nMaxHeight - kLabelHeight;
        barY = lowerY - height;
        upperY = barY - kLabelHeight;
    }

    m_pColorBar->setGeometry(barX, barY, barWidth, barHeight);
    m_pUpperLabel->setGeometry(labelX, upperY, labelWidth, kLabelHeight);
    m_pLowerLabel->setGeometry(labelX, lowerY, labelWidth, kLabelHeight);
    if (m_bVisible) {
        for (CustomLabel* label : { m_pColorBar, m_pUpperLabel, m_pLowerLabel })
            label->raise();
    }
}

QString VeskTemperatureStrip::TemperatureText(float tenths)
{
    // The product of a float and 0.1 is a double: no 32-bit value overflows.
    static const QString celsius = QString::fromUtf8("\xE2\x84\x83");
    return QString::number(double(tenths) * 0.1, 'f', 1) + celsius;
}

void VeskTemperatureStrip::SetCurrentTemp(float lower, float upper)
{
    m_pLowerLabel->setText(TemperatureText(lower));
    m_pUpperLabel->setText(TemperatureText(upper));
}

QString VeskTemperatureStrip::PalettePicture(int palette)
{
    return QStringLiteral(":/Vesk/Temperature/Color%1.bmp").arg(palette);
}

void VeskTemperatureStrip::OnTimerUpdate()
{
    IVeskFeaturePanel* panel = COMMONINTERFACE::featurePanel();
    IVeskFeatureTree* tree = panel ? panel->featureTree(m_lCameraID, false) : nullptr;
    VeskPropertyTreeItem* item = tree ? tree->propertyItemByName(QStringLiteral("PalettesMode")) : nullptr;
    CTreeItemValue* value = item ? item->value() : nullptr;
    if (!value)
        return;
    bool ok = false;
    int palette = 0;
    {
        // The feature readers write the value on their own threads.
        VeskItemDataLocker lock(item);
        palette = value->value().toInt(&ok);
    }
    if (!ok)
        return;
    // A palette the skin has no picture for keeps the picture shown.
    const QString picture = PalettePicture(palette);
    if (!QFile::exists(picture) || picture == m_pColorBar->cBorderImage())
        return;
    m_pColorBar->cSetBorderImage(picture);
    m_pColorBar->update();
}
