#include "VeskCollectionSelectedWidget.h"

#include "VeskViewSkin.h"

#include <QLocalCfg.h>

#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomTitleBar.h>

#include <new>

VeskCollectionSelectedWidget::VeskCollectionSelectedWidget(QWidget* parent)
    : VeskColumnSelectWidget(parent)
{
    cSetTitleVisible(false);
    if (CustomTitleBar* title = cTitleBar())
        title->hide();
    cSetBorderColor(QStringLiteral("DB_COLOR_CommonColor_Widget_Border_Dark"), Custom::AllEdge);
    if (!InitWidget(QMargins(20, 10, 20, 10), -1)) {
        Release();
        throw std::bad_alloc();
    }
    static const char* const names[kBoxCount] = {
        "FrameRateSelectBtn",
        "ImagesSelectBtn",
        "BandWidthSelectBtn",
        "ResolutionSelectBtn",
        "ErrorsSelectBtn",
        "LostPacketsSelectBtn",
        "RequestResendCountSelectBtn",
        "ResendSelectBtn",
        "DisplayRateSelectBtn",
        "AllSelectBtn",
    };
    for (int i = 0; i < kBoxCount; ++i)
        m_vecBoxes.at(i)->setObjectName(QLatin1String(names[i]));
    RefreshWidgetInfo();
    LoadFromXmlFile();
    setFixedHeight(290);
}

void VeskCollectionSelectedWidget::RefreshWidgetInfo()
{
    if (m_vecBoxes.size() != kBoxCount)
        return;
    const QString texts[kBoxCount] = {
        tr("Acquisition Rate"),
        tr("Image Number"),
        tr("Bandwidth"),
        tr("Resolution"),
        tr("Errors"),
        tr("Packets Lost"),
        tr("Packets Requested to Resend"),
        tr("Packets Resent"),
        tr("Display Rate"),
        tr("All"),
    };
    for (int i = 0; i < kBoxCount; ++i)
        m_vecBoxes.at(i)->setText(texts[i]);
    // The longest text sizes the chooser.
    setFixedWidth(VeskViewSkin::fixWidthToText(m_vecBoxes.at(6)) + 40);
}

int VeskCollectionSelectedWidget::storedMask(QLocalCfg* cfg) const
{
    return cfg->GetMultiStatusShowFlage();
}

void VeskCollectionSelectedWidget::storeMask(QLocalCfg* cfg, int mask)
{
    cfg->SetMultiStatusShowFlage(mask);
}
