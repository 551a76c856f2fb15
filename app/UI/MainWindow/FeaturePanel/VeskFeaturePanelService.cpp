#include "VeskFeaturePanelService.h"

#include "VeskMainFeatureWidget.h"

#include <COMMONINTERFACE.h>

namespace {

VeskMainFeatureWidget* panel()
{
    return VeskMainFeatureWidget::existingInstance();
}

} // namespace

VeskFeaturePanelService* VeskFeaturePanelService::service()
{
    static VeskFeaturePanelService s_service;
    return &s_service;
}

void VeskFeaturePanelService::install()
{
    IVeskFeaturePanel* registered = COMMONINTERFACE::featurePanel();
    if (!registered || registered == service())
        COMMONINTERFACE::setFeaturePanel(service());
}

void VeskFeaturePanelService::uninstall()
{
    if (COMMONINTERFACE::featurePanel() == service())
        COMMONINTERFACE::setFeaturePanel(nullptr);
}

IVeskFeatureTree* VeskFeaturePanelService::featureTree(long cameraId, bool noTaskCheck)
{
    return VeskMainFeatureWidget::instance()->featureTree(cameraId, noTaskCheck);
}

VeskPropertyTreeItem* VeskFeaturePanelService::getItemByName(const QString& nodeName, int tab)
{
    return panel() ? panel()->getItemByName(nodeName, tab) : nullptr;
}

bool VeskFeaturePanelService::isFeatureTreeExist(long cameraId)
{
    return panel() && panel()->isFeatureTreeExist(cameraId);
}

void VeskFeaturePanelService::UpdateToolBarBtn(long cameraId)
{
    if (panel())
        panel()->UpdateToolBarBtn(cameraId);
}

QWidget* VeskFeaturePanelService::createCCMWidget(VeskPropertyTreeItem* item, QWidget* parent)
{
    return panel() ? panel()->createCCMWidget(item, parent) : nullptr;
}

void VeskFeaturePanelService::updateCCMWidget(QWidget* editor)
{
    if (panel())
        panel()->updateCCMWidget(editor);
}

QWidget* VeskFeaturePanelService::instance(QWidget* parent)
{
    return VeskMainFeatureWidget::instance(parent);
}

QObject* VeskFeaturePanelService::qobject()
{
    return VeskMainFeatureWidget::instance();
}

void VeskFeaturePanelService::removeFeatureTree(long cameraId)
{
    if (panel())
        panel()->removeFeatureTree(cameraId);
}

void VeskFeaturePanelService::clearFeatureTrees()
{
    if (panel())
        panel()->clearFeatureTrees();
}

void VeskFeaturePanelService::setCurrentCameraID(long cameraId)
{
    if (panel())
        panel()->setCurrentCameraID(cameraId);
}

QWidget* VeskFeaturePanelService::titleBar()
{
    return panel() ? panel()->titleBar() : nullptr;
}

QWidget* VeskFeaturePanelService::GetTempWindowWidget()
{
    return panel() ? panel()->GetTempWindowWidget() : nullptr;
}

void VeskFeaturePanelService::onFileAccess()
{
    if (panel())
        panel()->onFileAccess();
}

void VeskFeaturePanelService::onSaveFeatures()
{
    if (panel())
        panel()->onSaveFeatures();
}

void VeskFeaturePanelService::onRefreshFeature()
{
    if (panel())
        panel()->onRefreshFeature();
}

void VeskFeaturePanelService::OnUserLeverChanged()
{
    if (panel())
        panel()->OnUserLeverChanged();
}
