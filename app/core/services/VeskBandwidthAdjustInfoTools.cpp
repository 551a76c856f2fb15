/*
 * Passes the bandwidth panel's bindings and row updates on to one feed shared by the whole
 * process. Row changes go through VeskGuiThread::run, while binding, unbinding and the panel
 * getters call the feed directly on the caller's thread, so those belong on the GUI thread.
 */
#include "VeskBandwidthAdjustInfoTools.h"

#include "VeskGuiThread.h"

namespace {

VeskPanelFeed& feed()
{
    // Built on the first call; the language runs this initialization once even when several
    // threads arrive together.
    static VeskPanelFeed s_feed(VeskBandwidthAdjustInfoTools::COLUMN_STATUS + 1);
    return s_feed;
}

} // namespace

void VeskBandwidthAdjustInfoTools::boundDisplayWidget(QWidget* panel)
{
    feed().bind(panel);
}

void VeskBandwidthAdjustInfoTools::boundDisplayWidgetMaker(
    QObject* owner, const std::function<QWidget*()>& maker, const VeskPanelFeed::RowName& rowName)
{
    feed().bindMaker(owner, maker, rowName);
}

void VeskBandwidthAdjustInfoTools::removeDisplayWidget()
{
    feed().bind(nullptr);
}

void VeskBandwidthAdjustInfoTools::removeDisplayWidgetMaker(QObject* owner)
{
    feed().removeMaker(owner);
}

QWidget* VeskBandwidthAdjustInfoTools::displayWidget()
{
    return feed().panel();
}

QWidget* VeskBandwidthAdjustInfoTools::madeDisplayWidget()
{
    return feed().bound();
}

void VeskBandwidthAdjustInfoTools::addBandwidthAdjustCamera(long cameraId)
{
    VeskGuiThread::run([cameraId] { feed().addRow(cameraId); });
}

void VeskBandwidthAdjustInfoTools::removeBandwidthAdjustCamera(long cameraId)
{
    VeskGuiThread::run([cameraId] { feed().removeRow(cameraId); });
}

void VeskBandwidthAdjustInfoTools::updateBandwidthAdjustInfo(
    long cameraId, COLUMN column, const QString& text)
{
    // The text is captured by value, so the closure holds its own copy and does not depend on the
    // caller's string.
    VeskGuiThread::run([cameraId, column, text] { feed().setData(cameraId, int(column), text); });
}

void VeskBandwidthAdjustInfoTools::updateBandwidth(
    long cameraId, unsigned int value, unsigned int minimum, unsigned int maximum)
{
    VeskGuiThread::run(
        [cameraId, value, minimum, maximum] { feed().setBandwidth(cameraId, value, minimum, maximum); });
}
