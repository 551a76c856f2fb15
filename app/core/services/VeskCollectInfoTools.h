#pragma once

#include "VeskPanelFeed.h"

#include <QString>
#include <QWidget>

#include <functional>

// Feeds the multi-camera capture-statistics table without knowing whether it
// exists. The bound panel offers the slots addCameraRow(long),
// removeCameraRow(long) and setData(long,int,QString). Calls from worker
// threads reach the panel queued on the GUI thread; calls while no panel is
// bound nor to be made are ignored. A panel made by a maker also offers
// addNamedCameraRow(long,QString), through which it gets the rows it was
// told of before.
class VeskCollectInfoTools {
public:
    // Of type int, so that a column number outside the list is a value of
    // it, which the panel's feed ignores.
    enum COLUMN : int {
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

    static void addCaptureCamera(long cameraId);
    static void removeCaptureCamera(long cameraId);
    static void updateCaptureInfo(long cameraId, COLUMN column, const QString& text);
};
