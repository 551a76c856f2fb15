#pragma once

#include <IVeskFeatureWidget.h>

#include <QMap>
#include <QString>
#include <QVariant>

// Category node name -> source text of its caption (context
// "TemperatureFeature"); filled once, lives until the program ends.
QMap<QString, const char*>* getTemperatureFeatureTransMap();

// The "Screening" page of the temperature screening tool (page kind 4): the
// thermal camera's palette, camera parameters, global screening parameters
// and the expert parameters of the region "TempRegionSelector" selects, in
// four categories of the page's own. The camera's features are its feature
// tree's items, shared with the feature browser; only the palette row is a
// copy of "PalettesMode" and writes back to it.
//
// GUI thread only.
class TemperatureFeature : public IVeskFeatureWidget {
    Q_OBJECT
public:
    explicit TemperatureFeature(QWidget* parent = nullptr);
    ~TemperatureFeature() override;

    // Reloads the palette row's editor from the model.
    void UpdateWidgetText();

    // True only when the camera took the value.
    bool setFeatureValue(const QString& tagName, const QString& nodeName, const QVariant& value) override;
    void itemValueChanged(VeskPropertyTreeItem* item) override;
    void itemVisibleStateChanged(VeskPropertyTreeItem* item) override;
    void updateValue() override;
    void createTransMap() override;
    VeskPropertyTreeItem* creatRootItem() override;
    // Also stops following the camera's region selector.
    void removeCameraID(long cameraId) override;
    // The region selector is followed without being shown.
    bool watchesItem(const VeskPropertyTreeItem* item) const override;
};
