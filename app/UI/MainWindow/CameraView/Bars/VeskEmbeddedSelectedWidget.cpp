#include "VeskEmbeddedSelectedWidget.h"

#include <QLocalCfg.h>

#include <skinkit/CustomCheckBox.h>

#include <new>

VeskEmbeddedSelectedWidget::VeskEmbeddedSelectedWidget(QWidget* parent)
    : VeskColumnSelectWidget(parent)
{
    cSetTitleVisible(false);
    cSetBorderColor(QStringLiteral("DB_COLOR_CommonColor_Widget_Border_Dark"), Custom::AllEdge);
    if (!InitWidget(QMargins(16, 20, 16, 20), 10)) {
        Release();
        throw std::bad_alloc();
    }
    RefreshWidgetInfo();
    LoadFromXmlFile();
}

void VeskEmbeddedSelectedWidget::RefreshWidgetInfo()
{
    if (m_vecBoxes.size() != kBoxCount)
        return;
    const QString texts[kBoxCount] = {
        tr("Timestamp"),
        tr("Gain"),
        tr("Exposure"),
        tr("Brightness"),
        tr("White Balance"),
        tr("FrameCounter"),
        tr("ExtTriggerCount"),
        tr("Line Input/Output"),
        tr("ROI"),
        tr("All"),
    };
    for (int i = 0; i < kBoxCount; ++i)
        m_vecBoxes.at(i)->setText(texts[i]);
}

int VeskEmbeddedSelectedWidget::storedMask(QLocalCfg* cfg) const
{
    return cfg->GetMultiEmbeddedShowFlage();
}

void VeskEmbeddedSelectedWidget::storeMask(QLocalCfg* cfg, int mask)
{
    cfg->SetMultiEmbeddedShowFlage(mask);
}
