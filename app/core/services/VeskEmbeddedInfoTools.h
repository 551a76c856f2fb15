#pragma once

#include "VeskPanelFeed.h"

#include <QString>
#include <QWidget>

#include <functional>

// Feeds the embedded-image-information table without knowing whether it
// exists. The bound panel offers the slots addCameraRow(long),
// removeCameraRow(long) and setData(long,int,QString). Calls from worker
// threads reach the panel queued on the GUI thread; calls while no panel is
// bound nor to be made are ignored. A panel made by a maker also offers
// addNamedCameraRow(long,QString), through which it gets the rows it was
// told of before.
class VeskEmbeddedInfoTools {
public:
    // Of type int, so that a column number outside the list is a value of
    // it, which the panel's feed ignores.
    enum COLUMN : int {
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
    // The panel is made by owner when it is first asked for (see
    // VeskPanelFeed); rowName says which cameras it takes a row for.
    static void boundDisplayWidgetMaker(
        QObject* owner, const std::function<QWidget*()>& maker, const VeskPanelFeed::RowName& rowName);
    // Unbinds the panel, or the maker of one not made yet.
    static void removeDisplayWidget();
    // The panel, made now if it was still to be made; null without one.
    static QWidget* displayWidget();
    // The panel if it is made; makes none.
    static QWidget* madeDisplayWidget();

    static void addEmbeddedCamera(long cameraId);
    static void removeEmbeddedCamera(long cameraId);
    static void updateEmbeddedInfo(long cameraId, COLUMN column, const QString& text);
};
