/*
 * Turns a camera identifier into its concrete feature tree by asking the panel and casting the
 * interface's QObject; both lookups give null when a step yields nothing.
 */
#include "VeskFeaturePageAccess.h"

#include <COMMONINTERFACE.h>
#include <IVeskFeaturePanel.h>
#include <IVeskFeatureTree.h>
#include <VeskFeatureTree.h>

#include <QObject>

VeskFeatureTree* VeskFeaturePageAccess::featureTree(long cameraId)
{
    IVeskFeaturePanel* panel = COMMONINTERFACE::featurePanel();
    IVeskFeatureTree* tree = panel ? panel->featureTree(cameraId, false) : nullptr;
    return tree ? qobject_cast<VeskFeatureTree*>(tree->qobject()) : nullptr;
}

VeskFeatureTree* VeskFeaturePageAccess::existingFeatureTree(long cameraId)
{
    IVeskFeaturePanel* panel = COMMONINTERFACE::featurePanel();
    // Tested first, so that the panel is asked below only for a tree it reports as existing.
    if (!panel || cameraId < 0 || !panel->isFeatureTreeExist(cameraId))
        return nullptr;
    IVeskFeatureTree* tree = panel->featureTree(cameraId, true);
    return tree ? qobject_cast<VeskFeatureTree*>(tree->qobject()) : nullptr;
}
