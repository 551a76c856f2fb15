#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

// Feeds the bandwidth adjuster table without knowing whether it exists. The
// bound panel offers the slots addCameraRow(long), removeCameraRow(long),
// setData(long,int,QString) and setBandwidthData(long,uint,uint,uint). Calls
// from worker threads reach the panel queued on the GUI thread; calls while
// no panel is bound are ignored.
class VeskBandwidthAdjustInfoTools {
public:
    enum COLUMN {
        COLUMN_CAMERA = 0,
        COLUMN_BANDWIDTH_RECEIVED = 1,
        COLUMN_BANDWIDTH_MBPS = 2,
        COLUMN_PACKETS_LOST = 3,
        COLUMN_STATUS = 4,
    };

    VeskBandwidthAdjustInfoTools() = delete;

    static void boundDisplayWidget(QWidget* panel);
    static void removeDisplayWidget();
    static QWidget* displayWidget();

    static void addBandwidthAdjustCamera(long cameraId);
    static void removeBandwidthAdjustCamera(long cameraId);
    static void updateBandwidthAdjustInfo(long cameraId, COLUMN column, const QString& text);
    // Range and value of the camera's bandwidth spin box.
    static void updateBandwidth(
        long cameraId, unsigned int value, unsigned int minimum, unsigned int maximum);

private:
    static QPointer<QWidget> m_pDisplayWidget;
};
