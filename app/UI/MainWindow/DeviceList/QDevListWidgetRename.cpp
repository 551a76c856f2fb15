// Renaming a camera's user ID through its feature tree's "DeviceUserID"
// node.

#include "QDevListWidget.h"

#include "COMMONINTERFACE.h"
#include "IVeskFeaturePanel.h"
#include "IVeskFeatureTree.h"
#include "QFunction.h"
#include "VeskSkippedStep.h"

#include <basekit/VeskErrorDefine.h>
#include <scoutlist/VeskDeviceTree.h>

#include "CTreeStringItemValue.h"
#include "VeskPropertyTreeItem.h"
#include "VeskRenameUserId.h"

#include <QTreeWidgetItem>

void QDevListWidget::OnRenameUserID()
{
    if (!m_pDeviceTree || !m_pDeviceTree->currentItem())
        return;
    const long id = m_pDeviceTree->currentItem()->data(0, VeskDeviceTree::ItemIdRole).toInt();
    _LUMO_STRUCT_DEVICE_INFO_ device;
    if (!GetDeviceInfo(id, device))
        return;
    VeskRenameUserId dialog(this);
    IVeskFeaturePanel* panel = COMMONINTERFACE::featurePanel();
    if (!panel) {
        static bool s_logged = false;
        logSkippedStep(s_logged, "no user ID is renamed, the feature panel is not registered");
        return;
    }
    IVeskFeatureTree* tree = panel->featureTree(id, false);
    VeskPropertyTreeItem* item = tree ? tree->propertyItemByName(QStringLiteral("DeviceUserID")) : nullptr;
    auto* value = item ? dynamic_cast<CTreeStringItemValue*>(item->value()) : nullptr;
    if (!value)
        return;
    QString current;
    int maxLength = 0;
    {
        // The tree's readers fill the value meanwhile.
        VeskItemDataLocker lock(item);
        current = value->m_strValue;
        maxLength = value->m_nMaxLength;
    }
    if (!dialog.InitWidget(current, maxLength)) {
        dialog.Release();
        return;
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    const unsigned status = tree->setFeatureValue(item, QVariant(dialog.GetCameraUserNameID()), true);
    if (status == IVeskFeatureTree::kStatusWriteSkipped)
        // Nothing reached the camera: the user must know (a write the camera
        // refused the tree reports itself).
        QFunction::ShowMessage(this, tr("The device user ID was not changed."),
            VeskInterface::GenerateErrorDesc(static_cast<int>(status)) + QStringLiteral("\r\n")
                + VeskInterface::IntCode2DisplayCode(status),
            QString(), 3);
    // The device list's row, the information pane and the view's title show
    // the name the camera holds, which the next pass brings: ask for it now
    // rather than wait for the timer, whatever came of the write.
    AutoEnumGigeU3V();
}
