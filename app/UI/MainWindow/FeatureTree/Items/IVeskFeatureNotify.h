#pragma once

class VeskPropertyTreeItem;

// What shows feature items: items tell every view registered on them when a
// row's visibility, expansion, value or special state changed. Calls may
// come on the value readers' threads; an implementation touches no widget in
// them and hands the notice to the GUI thread.
class IVeskFeatureNotify {
public:
    // The row's effective visibility changed.
    virtual void itemVisibleChanged(long cameraId, VeskPropertyTreeItem* item, bool visible)
    {
        (void)cameraId, (void)item, (void)visible;
    }
    virtual void itemExpanded(long cameraId, VeskPropertyTreeItem* item, bool expanded)
    {
        (void)cameraId, (void)item, (void)expanded;
    }
    // type -1: refreshed or re-translated; 1: an edit was not applied, the
    // editor shows the item's value again; 2: an edit reached the camera.
    virtual void itemValueChanged(
        long cameraId, VeskPropertyTreeItem* item, int type, bool needRecreateEditor)
    {
        (void)cameraId, (void)item, (void)type, (void)needRecreateEditor;
    }
    // A VeskPropertyTreeItem::NotifyViewSpecial notice.
    virtual void itemSpecialInfoChanged(long cameraId, VeskPropertyTreeItem* item, int special)
    {
        (void)cameraId, (void)item, (void)special;
    }

protected:
    // Views are widgets owned by their parents, never deleted through this.
    ~IVeskFeatureNotify() = default;
};
