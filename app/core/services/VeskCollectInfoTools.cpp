/*
 * Forwards capture statistics to one feed shared by the whole process. Row and cell updates go
 * through VeskGuiThread::run, while binding and panel queries touch the unlocked feed directly and
 * so belong on the GUI thread.
 */
#include "VeskCollectInfoTools.h"

#include "VeskGuiThread.h"

namespace {

VeskPanelFeed& feed()
{
    // The last column number plus one gives 9 + 1 = 10 columns; a column added after this
    // enumerator needs this expression changed.
    static VeskPanelFeed s_feed(VeskCollectInfoTools::COLUMN_DISPLAY_RATE + 1);
    return s_feed;
}

} // namespace

void VeskCollectInfoTools::boundDisplayWidget(QWidget* panel)
{
    feed().bind(panel);
}

void VeskCollectInfoTools::boundDisplayWidgetMaker(
    QObject* owner, const std::function<QWidget*()>& maker, const VeskPanelFeed::RowName& rowName)
{
    feed().bindMaker(owner, maker, rowName);
}

void VeskCollectInfoTools::removeDisplayWidget()
{
    feed().bind(nullptr);
}

QWidget* VeskCollectInfoTools::displayWidget()
{
    return feed().panel();
}

QWidget* VeskCollectInfoTools::madeDisplayWidget()
{
    return feed().bound();
}

void VeskCollectInfoTools::addCaptureCamera(long cameraId)
{
    VeskGuiThread::run([cameraId] { feed().addRow(cameraId); });
}

void VeskCollectInfoTools::removeCaptureCamera(long cameraId)
{
    VeskGuiThread::run([cameraId] { feed().removeRow(cameraId); });
}

void VeskCollectInfoTools::updateCaptureInfo(long cameraId, COLUMN column, const QString& text)
{
    // The text is captured by value, because a queued call runs after the caller has returned.
    VeskGuiThread::run([cameraId, column, text] { feed().setData(cameraId, int(column), text); });
}
