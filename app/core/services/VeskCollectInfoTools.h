#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

// Feeds the multi-camera capture-statistics table without knowing whether it
// exists. The bound panel offers the slots addCameraRow(long),
// removeCameraRow(long) and setData(long,int,QString). Calls from worker
// threads reach the panel queued on the GUI thread; calls while no panel is
// bound are ignored.
class VeskCollectInfoTools {
public:
    enum COLUMN {
        COLUMN_CAMERA = 0,
        COLUMN_ACQUISITION_RATE = 1,
        COLUMN_IMAGE_NUMBER = 2,
        COLUMN_BANDWIDTH = 3,
        COLUMN_RESOLUTION = 4,
        COLUMN_ERRORS = 5,
        COLUMN_PACKETS_LOST = 6,
        COLUMN_PACKETS_RESEND_REQUESTED = 7,
        COLUMN_PACKETS_RESENT = 8,
        COLUMN_DISPLAY_RATE = 9,
    };

    VeskCollectInfoTools() = delete;

    static void boundDisplayWidget(QWidget* panel);
    static void removeDisplayWidget();
    static QWidget* displayWidget();

    static void addCaptureCamera(long cameraId);
    static void removeCaptureCamera(long cameraId);
    static void updateCaptureInfo(long cameraId, COLUMN column, const QString& text);

private:
    static QPointer<QWidget> m_pDisplayWidget;
};
