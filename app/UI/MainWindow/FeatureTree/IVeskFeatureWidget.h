#pragma once

#include "VeskPropertyTreeItem.h"

#include <skinkit/CustomWidget.h>

#include <QMap>
#include <QString>
#include <QVariant>

class QEvent;
class VeskFeatureTreeView;

// The base of every page that shows feature items (the camera's feature
// tree and the pages of the feature panel): one tree view of the page kind,
// one root item per camera, switching from camera to camera (rows, values
// and expansion stay as they were), item creation and look-up, and the
// hooks through which the view and the model tell the page of edits.
//
// GUI thread only.
class IVeskFeatureWidget : public CustomWidget {
    Q_OBJECT
public:
    IVeskFeatureWidget(VeskPropertyTreeItem::ParentType kind, QWidget* parent = nullptr);
    // Frees the root table; the roots themselves go with removeCameraID.
    ~IVeskFeatureWidget() override;

    // Writes a feature of the current camera; true when it was written.
    virtual bool setFeatureValue(const QString& tag, const QString& nodeName, const QVariant& value) = 0;
    virtual bool afterSetFeatureValue(const QString& nodeName);
    virtual void itemValueChanged(VeskPropertyTreeItem* item);
    virtual void itemVisibleStateChanged(VeskPropertyTreeItem* item);
    virtual void itemExpandStateChanged(VeskPropertyTreeItem* item, bool expanded);
    virtual void itemSpecialInfoChanged(VeskPropertyTreeItem* item, int special);
    // Shows the camera's rows (built on first use).
    virtual void resetCamaraID(long cameraId);
    // Forgets the camera: its rows go, borrowed feature-tree items stay.
    virtual void removeCameraID(long cameraId);
    // A negative id means the current camera; create builds the rows once.
    virtual VeskPropertyTreeItem* getRootItem(long cameraId, bool create);
    virtual void setExpandedAll(bool expanded);
    virtual bool isInitialized(long cameraId);
    virtual void updateValue();
    virtual void translate();
    virtual void createTransMap();
    virtual VeskPropertyTreeItem* creatRootItem();
    virtual void resetSpecialItemValue();

    // What a camera's feature tree answers; other pages have none of it.
    // The feature-tree item of a node name.
    virtual VeskPropertyTreeItem* propertyItemByName(const QString& nodeName);
    // The favourites copy of a node name.
    virtual VeskPropertyTreeItem* favoriteItemByName(const QString& nodeName);
    // Moves a dragged favourites copy to the row of target.
    virtual void moveFavorteItem(VeskPropertyTreeItem* dragged, VeskPropertyTreeItem* target);

    // A new row of this page (createNew) or the feature-tree item of
    // nodeName borrowed from tree, placed under parent for the page kind;
    // the view is registered on it.
    VeskPropertyTreeItem* createOneItem(bool createNew, VeskPropertyTreeItem* parent, const QString& nodeName,
        IVeskFeatureWidget* tree, bool isCategory, bool visible);
    // Depth-first below start (below the camera's root when null); start
    // itself is never compared.
    VeskPropertyTreeItem* getItemByNodeName(
        const QString& nodeName, VeskPropertyTreeItem* start = nullptr, long cameraId = -1);
    // Takes the borrowed feature-tree items out of the rows below item.
    void removeFeatureTreeItem(VeskPropertyTreeItem* item);
    void setIsCanEdit(bool editable);
    // Whether a notice's item still stands in the rows the view shows: the
    // item lives and its parents lead to the current camera's root. The item
    // is looked at only once it is known to live.
    bool isShownItem(const VeskPropertyTreeItem* item) const;
    // Whether the page follows a living item it does not show (its view is
    // registered on it): its value and visibility notices then still reach
    // itemValueChanged and itemVisibleStateChanged. None by default.
    virtual bool watchesItem(const VeskPropertyTreeItem* item) const;

    VeskPropertyTreeItem::ParentType parentType() const { return m_eParentType; }
    long currentCameraID() const { return m_lCameraID; }
    VeskFeatureTreeView* treeView() const { return m_pTreeView; }
    QMap<QString, QString>& transMap() { return m_mapTrans; }

protected:
    void changeEvent(QEvent* event) override;

    VeskPropertyTreeItem::ParentType m_eParentType;
    long m_lCameraID = -1;
    VeskFeatureTreeView* m_pTreeView = nullptr;
    QMap<long, VeskPropertyTreeItem*> m_mapRootItems;
    QMap<QString, QString> m_mapTrans; // node name -> Chinese name of the page's own rows
};
