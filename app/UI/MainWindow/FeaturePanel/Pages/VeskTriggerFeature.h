#pragma once

#include <IVeskFeatureWidget.h>

#include <QMap>
#include <QString>
#include <QVariant>

class QEvent;

// Node name -> untranslated English text of the page's own rows.
const QMap<QString, QString>& getTriggerTransMap();

// The "Trigger" page of the feature panel (page kind 2): the current
// camera's trigger, I/O line and strobe, encoder and frequency converter
// features in four groups, shown as the camera's own feature-tree items, and
// a software auto trigger of two rows of its own, "Enable Auto Trigger" and
// "Auto Trigger Time(ms)", with which the camera's feature tree executes
// "TriggerSoftware" at that period (VeskFeatureTree::SetAutoSoftwareTrig).
// While it runs, "TriggerSoftware" and the period are read-only on every
// page; only switching it off, or the tree going with its camera, stops it.
//
// GUI thread only, the auto trigger's timer included.
class VeskTriggerFeature : public IVeskFeatureWidget {
    Q_OBJECT
public:
    // The period the auto trigger starts with, in milliseconds, and its limits.
    static constexpr qint64 kDefaultPeriodMs = 1000;
    static constexpr qint64 kMinPeriodMs = 1;
    static constexpr qint64 kMaxPeriodMs = 1000000000;

    explicit VeskTriggerFeature(QWidget* parent = nullptr);
    ~VeskTriggerFeature() override;

    bool setFeatureValue(const QString& tagName, const QString& nodeName, const QVariant& value) override;
    void itemValueChanged(VeskPropertyTreeItem* item) override;
    void itemVisibleStateChanged(VeskPropertyTreeItem* item) override;
    void updateValue() override;
    void createTransMap() override;
    VeskPropertyTreeItem* creatRootItem() override;
    void resetSpecialItemValue() override;

protected:
    // A new skin repaints the background in its colour.
    void customEvent(QEvent* event) override;

private:
    void applySkinBackground();
};
