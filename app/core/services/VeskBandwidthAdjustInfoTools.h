#pragma once

#include "VeskPanelFeed.h"

#include <QString>
#include <QWidget>

#include <functional>

// Feeds the bandwidth adjuster table without knowing whether it exists. The
// bound panel offers the slots addCameraRow(long), removeCameraRow(long),
// setData(long,int,QString) and setBandwidthData(long,uint,uint,uint). Calls
// from worker threads reach the panel queued on the GUI thread; calls while
// no panel is bound nor to be made are ignored. A panel made by a maker also offers
// addNamedCameraRow(long,QString), through which it gets the rows it was
// told of before.
class VeskBandwidthAdjustInfoTools {
public:
    // Of type int, so that a column number outside the list is a value of
    // it, which the panel's feed ignores.
    enum COLUMN : int {
        COLUMN_CAMERA = 0,
        COLUMN_BANDWIDTH_RECEIVED = 1,
        COLUMN_BANDWIDTH_MBPS = 2,
        COLUMN_PACKETS_LOST = 3,
        COLUMN_STATUS = 4,
    };

    VeskBandwidthAdjustInfoTools() = delete;

    static void boundDisplayWidget(QWidget* panel);
    // The panel is made by owner when it is first asked for (see
    // VeskPanelFeed); rowName says which cameras it takes a row for.
    static void boundDisplayWidgetMaker(
        QObject* owner, const std::function<QWidget*()>& maker, const VeskPanelFeed::RowName& rowName);
    // Unbinds the panel, or the maker of one not made yet.
    static void removeDisplayWidget();
    // Drops the maker of a panel not made yet if it is owner's.
    static void removeDisplayWidgetMaker(QObject* owner);
    // The panel, made now if it was still to be made; null without one.
    static QWidget* displayWidget();
    // The panel if it is made; makes none.
    static QWidget* madeDisplayWidget();

    static void addBandwidthAdjustCamera(long cameraId);
    static void removeBandwidthAdjustCamera(long cameraId);
    static void updateBandwidthAdjustInfo(long cameraId, COLUMN column, const QString& text);
    // Range and value of the camera's bandwidth spin box.
    static void updateBandwidth(
        long cameraId, unsigned int value, unsigned int minimum, unsigned int maximum);
};
