/*
 * Forwards embedded image information to a single feed that lives from its first use to program
 * exit. Worker updates are queued for the GUI thread; binding and panel queries run on the calling
 * thread, which must be the GUI thread, as the feed has no lock.
 */
#include "VeskEmbeddedInfoTools.h"

#include "VeskGuiThread.h"

namespace {

VeskPanelFeed& feed()
{
    // Columns 0 to 9 exist, so the count is 9 + 1 = 10; the feed drops kept text for other
    // columns.
    static VeskPanelFeed s_feed(VeskEmbeddedInfoTools::COLUMN_ROI_POSITION + 1);
    return s_feed;
}

} // namespace

void VeskEmbeddedInfoTools::boundDisplayWidget(QWidget* panel)
{
    feed().bind(panel);
}

void VeskEmbeddedInfoTools::boundDisplayWidgetMaker(
    QObject* owner, const std::function<QWidget*()>& maker, const VeskPanelFeed::RowName& rowName)
{
    feed().bindMaker(owner, maker, rowName);
}

void VeskEmbeddedInfoTools::removeDisplayWidget()
{
    feed().bind(nullptr);
}

QWidget* VeskEmbeddedInfoTools::displayWidget()
{
    return feed().panel();
}

QWidget* VeskEmbeddedInfoTools::madeDisplayWidget()
{
    return feed().bound();
}

void VeskEmbeddedInfoTools::addEmbeddedCamera(long cameraId)
{
    VeskGuiThread::run([cameraId] { feed().addRow(cameraId); });
}

void VeskEmbeddedInfoTools::removeEmbeddedCamera(long cameraId)
{
    VeskGuiThread::run([cameraId] { feed().removeRow(cameraId); });
}

void VeskEmbeddedInfoTools::updateEmbeddedInfo(long cameraId, COLUMN column, const QString& text)
{
    VeskGuiThread::run([cameraId, column, text] { feed().setData(cameraId, int(column), text); });
}
