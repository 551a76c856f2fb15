#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

// Feeds the embedded-image-information table without knowing whether it
// exists. The bound panel offers the slots addCameraRow(long),
// removeCameraRow(long) and setData(long,int,QString). Calls from worker
// threads reach the panel queued on the GUI thread; calls while no panel is
// bound are ignored.
class VeskEmbeddedInfoTools {
public:
    enum COLUMN {
        COLUMN_CAMERA = 0,
        COLUMN_TIMESTAMP = 1,
        COLUMN_GAIN = 2,
        COLUMN_EXPOSURE = 3,
        COLUMN_BRIGHTNESS = 4,
        COLUMN_WHITE_BALANCE = 5,
        COLUMN_FRAME_COUNTER = 6,
        COLUMN_EXT_TRIGGER_COUNT = 7,
        COLUMN_LINE_INPUT_OUTPUT = 8,
        COLUMN_ROI_POSITION = 9,
    };

    VeskEmbeddedInfoTools() = delete;

    static void boundDisplayWidget(QWidget* panel);
    static void removeDisplayWidget();
    static QWidget* displayWidget();

    static void addEmbeddedCamera(long cameraId);
    static void removeEmbeddedCamera(long cameraId);
    static void updateEmbeddedInfo(long cameraId, COLUMN column, const QString& text);

private:
    static QPointer<QWidget> m_pDisplayWidget;
};
