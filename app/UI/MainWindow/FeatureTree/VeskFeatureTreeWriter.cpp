/*
 * Carries edits made in the feature tree to the camera and brings the row, the loading dialog, the
 * message box, the dock title and the listeners in line with the outcome. writeFeature picks a
 * writer by the node's tag; the writer returns whether the camera took the value and leaves the
 * status in m_nStatus, which writeFeature reads right after it. setFeatureValue wraps this for a
 * row that must also show the result. A value that was accepted restarts the host's invalidator
 * timer, while a refused one goes through writeFailed. Names and values are copied out of an item
 * under its lock, and the lock is let go before the camera is called.
 */
#include "VeskFeatureTreeWriter.h"

#include "VeskCameraConnection.h"

#include "CTreeBooleanItemValue.h"
#include "CTreeEnumationItemValue.h"
#include "CTreeFloatItemValue.h"
#include "CTreeIntergerItemValue.h"
#include "CTreeItemValue.h"
#include "CTreeStringItemValue.h"
#include "VeskFeatureTreeView.h"
#include "VeskPropertyTreeItem.h"
#include "VeskPropertyTreeModel.h"

#include <COMMONINTERFACE.h>
#include <IVeskAnalysisTools.h>
#include <IVeskCameraViews.h>
#include <IVeskFeaturePanel.h>
#include <IVeskRenderView.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QTaskManager.h>
#include <VeskListenTools.h>
#include <VeskOperateCameraThread.h>

#include <basekit/VeskClientStatus.h>
#include <basekit/VeskErrorDefine.h>

#include <skinkit/CustomDockTitleBar.h>
#include <skinkit/CustomMessageBox.h>

#include <QCoreApplication>
#include <QDebug>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <charconv>

namespace {

constexpr int kCameraLink = 8;
// Each accepted value starts the host's timer anew with this period, so writes that follow each
// other faster than every 100 ms keep putting the timeout off until the last of them.
constexpr int kInvalidatorMs = 100;
// Also used when a call fails but reports the code 0, so that a refusal does not come back as the
// 0 that means success.
constexpr unsigned kStatusFailed = VESK_CLIENT_OPERATION_FAILED;
// No task, no connection or no node name.
constexpr unsigned kStatusMissing = VESK_CLIENT_MISSING_OBJECT;

const QString kRegionDisplaySelector = QStringLiteral("RegionDisplaySelector");
const QString kShadingSelector = QStringLiteral("ShadingSelector");
// One text in three roles: the key under which the host registers the entry, its node name and its
// display name. The test for an entry already present relies on the key staying the same.
const QString kFlatFieldTool = QStringLiteral("Flat Field Correction Tool");

// The texts are the feature tree's.
QString tr(const char* text)
{
    return QCoreApplication::translate("VeskFeatureTree", text);
}

// A float as the log and the messages show it: the shortest text that
// reads back as the same float.
QString floatText(float value)
{
    // The longest shortest form of a float is about 15 characters (sign, nine digits, point,
    // exponent), so 32 are plenty. to_chars writes no terminating null, hence the length taken
    // from the returned pointer. 0.1f gives "0.1", not "0.100000001".
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return QString::fromLatin1(buffer, int(end - buffer));
}

// Keeps a refused text such as "a<b" from being taken for markup where rich text is detected: it
// becomes "a&lt;b". The order of the two replacements is free, since neither inserts an angle
// bracket.
QString escapeAngles(QString text)
{
    text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    return text;
}

// The listeners get the address of this call's own parameter, which is gone once notify returns: a
// listener that needs the id later has to copy it.
void notify(int event, long cameraId)
{
    VeskListenTools::instance()->notifyListeners(event, &cameraId);
}

} // namespace

VeskFeatureTreeWriter::VeskFeatureTreeWriter(Host* host)
    : m_pHost(host)
{
}

VeskFeatureTreeWriter::~VeskFeatureTreeWriter()
{
    releaseFlatFieldTool();
    releaseMessageBox();
}

void VeskFeatureTreeWriter::releaseFlatFieldTool()
{
    if (!m_pFlatFieldDlg)
        return;
    QWidget* tool = m_pFlatFieldDlg;
    // Cleared before the window is closed, so that code running during the close finds no tool to
    // raise or to release a second time. The analysis tools are told while the widget still
    // exists; the delete comes last.
    m_pFlatFieldDlg = nullptr;
    if (IVeskAnalysisTools* tools = COMMONINTERFACE::analysisTools())
        tools->flatFieldBeforeDelete(tool);
    tool->close();
    delete tool;
}

void VeskFeatureTreeWriter::releaseMessageBox()
{
    // Deleting a null pointer does nothing, so this may be called whether or not a box was ever
    // made.
    delete m_pMessageBox;
    m_pMessageBox = nullptr;
}

// ---- dispatch -------------------------------------------------------------------

unsigned VeskFeatureTreeWriter::writeFeature(
    const QString& tagName, const QString& nodeName, const QVariant& value)
{
    // Refused without a word while the page goes or a connect, disconnect,
    // start or stop runs; callers that read the status see why.
    if (m_pHost->writerReadyForDelete() || VeskOperateCameraThread::isOperating())
        return kStatusWriteSkipped;
    m_pHost->writerShowLoading(true, true);
    // The writers replace this. It stands for a tag that none of the branches below takes, so that
    // such a call reports a failure instead of the status of the write before it.
    m_nStatus = kStatusFailed;
    bool written = false;
    if (tagName == QLatin1String("Boolean")) {
        written = OnBooleanNodeValueChanged(nodeName, value.toInt());
    } else if (tagName == QLatin1String("Command")) {
        written = OnCommandNodeBtnClicked(nodeName);
    } else if (tagName == QLatin1String("Integer") || tagName == QLatin1String("IntReg")) {
        written = OnIntegerNodeValueChanged(nodeName, value.toLongLong());
    } else if (tagName == QLatin1String("Enumeration")) {
        // An entry value is unsigned 32-bit: 0x80180001 must not turn negative.
        written = OnEnumerationNodeValueChanged(nodeName, qint64(quint32(value.toLongLong())));
    } else if (tagName == QLatin1String("Float") || tagName == QLatin1String("Converter")) {
        written = OnFloatNodeValueChanged(nodeName, float(value.toDouble()));
    } else if (tagName == QLatin1String("StringReg") || tagName == QLatin1String("String")) {
        written = OnStringRegNodeValueChanged(nodeName, value.toString());
    } else if (tagName == QLatin1String("CustomTagNameFlatFieldCorrection")) {
        // Raises a window and writes nothing to the camera: written stays false, so the loading
        // dialog is taken down again below and the status returned is not 0.
        if (m_pFlatFieldDlg) {
            m_pFlatFieldDlg->showNormal();
            m_pFlatFieldDlg->raise();
        }
    }
    if (written) {
        // The loading dialog closes when the readers end; a write that starts
        // no reader pass would leave it open for good.
        QTimer* invalidator = m_pHost->writerInvalidatorTimer();
        // A running invalidator means that a refresh is on its way and the dialog is left to it.
        // The correction commands succeed without starting one, and for them a kCameraLink device
        // has its dialog closed here.
        if (m_pHost->writerDevType() == kCameraLink && !(invalidator && invalidator->isActive()))
            m_pHost->writerHideLoading();
        return 0;
    }
    m_pHost->writerHideLoading();
    // A writer can return false with 0 in m_nStatus: DeviceReset sets 0 once the command is
    // accepted and still returns false when the tree is gone after its message. The caller then
    // gets kStatusFailed.
    return m_nStatus != 0 ? m_nStatus : kStatusFailed;
}

// Writes a value for one row and returns 0 or the reason it failed. With store set the row follows
// the outcome: an accepted value goes into the item, a refused one is replaced by what the camera
// holds, and a skipped write, or a refusal whose reread fails too, just refreshes the row from the
// value it held. Without store the caller has to refresh the row.
unsigned VeskFeatureTreeWriter::setFeatureValue(VeskPropertyTreeItem* item, const QVariant& value, bool store)
{
    if (!item || !item->value())
        return kStatusFailed;
    QString tag, nodeName;
    {
        // Both names are copied so that the item is not kept locked during the camera write, which
        // can take long and may even outlive the item.
        VeskItemDataLocker lock(item);
        tag = item->tagName();
        nodeName = item->value()->m_strNodeName;
    }
    const unsigned status = writeFeature(tag, nodeName, value);
    // The write may have run a local event loop (the loading dialog).
    if (!store || !VeskPropertyTreeItem::isLiveItem(item))
        return status;
    const long cameraId = m_pHost->writerCameraId();
    if (status == 0) {
        {
            VeskItemDataLocker lock(item);
            item->value()->setValue(value);
        }
        item->notifyViewUpdate(cameraId, -1, false);
    } else if (status == kStatusWriteSkipped || !rereadFeatureValue(item, true)) {
        // The row shows the value it held, which is what the camera has.
        item->notifyViewUpdate(cameraId, 1, false);
    }
    return status;
}

// ---- the writers -------------------------------------------------------------

void VeskFeatureTreeWriter::startInvalidator()
{
    if (QTimer* timer = m_pHost->writerInvalidatorTimer())
        timer->start(kInvalidatorMs);
}

// The common end of the value writers. The command writer sets its status and starts the timer
// itself, because some commands must end without a refresh.
void VeskFeatureTreeWriter::writeSucceeded(const QString& name, const QString& valueText)
{
    qInfo().noquote() << QStringLiteral("NodeName:%1, NodeValue:%2, [CameraID:%3]")
                             .arg(name, valueText)
                             .arg(m_pHost->writerCameraId());
    m_nStatus = 0;
    startInvalidator();
}

void VeskFeatureTreeWriter::writeFailed(
    const QString& name, const QString& shownValue, int code, bool showBox)
{
    // The writers preset the code to -1, so a write that fails without filling it in is reported
    // as 0xFFFFFFFF, and one that fails with 0 as kStatusFailed.
    m_nStatus = code == 0 ? kStatusFailed : unsigned(code);
    // Looked up again by id instead of being passed in: if the connection has gone since the
    // refused write, the message is built without the camera's remark.
    const VeskCameraConnection camera = cameraConnectionOf(m_pHost->writerCameraId());
    const QString remark = camera ? camera->GetLastErrorRemark() : QString();
    const QString detail = tr("Node '%1':failed to save value '%2'. %3").arg(name, shownValue, remark)
        + QStringLiteral("\r\n") + VeskInterface::IntCode2DisplayCode(unsigned(code));
    qWarning().noquote() << detail;
    if (showBox)
        ShowMessage(m_pHost->writerPage(), tr("Failed to set the feature value."), detail, QString(),
            CustomMessageBox::Error);
}

bool VeskFeatureTreeWriter::OnBooleanNodeValueChanged(const QString& name, int value)
{
    const VeskCameraConnection camera = cameraConnectionOf(m_pHost->writerCameraId());
    if (!camera || name.isEmpty()) {
        m_nStatus = kStatusMissing;
        return false;
    }
    m_pHost->writerSetChangedFeature(name);
    // Whatever is not 0 counts as on: 7 is written as true and logged as 1.
    const int v = value != 0 ? 1 : 0;
    int code = -1;
    if (camera->SetBooleanNodePropertyValue(name, v != 0, &code)) {
        writeSucceeded(name, QString::number(v));
        return true;
    }
    writeFailed(name, QString::number(v), code, true);
    return false;
}

bool VeskFeatureTreeWriter::OnIntegerNodeValueChanged(const QString& name, qint64 value)
{
    const long cameraId = m_pHost->writerCameraId();
    const VeskCameraConnection camera = cameraConnectionOf(cameraId);
    if (!camera || name.isEmpty()) {
        m_nStatus = kStatusMissing;
        return false;
    }
    m_pHost->writerSetChangedFeature(name);
    if (name == QLatin1String("GevSCPSPacketSize")
        || name == QLatin1String("DeviceStreamChannelPacketSize")) {
        unsigned optimal = 0;
        const unsigned asked = camera->GetOptimalPacketSize(&optimal);
        qInfo().noquote() << QStringLiteral("GetOptimalPacketSize : %1").arg(optimal);
        // Signed before 500 is taken away: with an optimal size of 0 the lower bound is -500,
        // where unsigned arithmetic would wrap to 4294966796 and call nearly every size too small.
        const qint64 best = qint64(optimal);
        // Only advice, after which the write goes on with the value asked for. With an optimal
        // size of 1500, the sizes 1000 to 2000 pass without a word, while 999 and 2001 bring up
        // the box. Nothing is recommended when the query fails or while the camera is grabbing.
        if (asked == 0 && (value > best + 500 || value < best - 500) && !camera->IsShotting()) {
            ShowMessage(m_pHost->writerPage(), tr("Recommended value: %1").arg(optimal), QString(), QString(),
                CustomMessageBox::Information);
            // The tree may have been closed by the time the message call returns; the value is
            // then dropped. Without a panel to ask, the write goes on.
            IVeskFeaturePanel* panel = COMMONINTERFACE::featurePanel();
            if (panel && !panel->isFeatureTreeExist(cameraId)) {
                m_nStatus = kStatusMissing;
                return false;
            }
        }
    }
    int code = -1;
    if (camera->SetIntegerNodePropertyValue(name, value, &code)) {
        writeSucceeded(name, QString::number(value));
        return true;
    }
    // While grabbing a refused number is common (a size locked while the
    // stream runs): no box then.
    writeFailed(name, QString::number(value), code, !camera->IsShotting());
    return false;
}

bool VeskFeatureTreeWriter::OnFloatNodeValueChanged(const QString& name, float value)
{
    const VeskCameraConnection camera = cameraConnectionOf(m_pHost->writerCameraId());
    if (!camera || name.isEmpty()) {
        m_nStatus = kStatusMissing;
        return false;
    }
    m_pHost->writerSetChangedFeature(name);
    int code = -1;
    if (camera->SetFloatNodePropertyValue(name, value, &code)) {
        writeSucceeded(name, floatText(value));
        return true;
    }
    // As with integers, a refusal while grabbing is logged and returned but shows no box.
    // Booleans, enumerations and strings ask for the box in either case.
    writeFailed(name, floatText(value), code, !camera->IsShotting());
    return false;
}

bool VeskFeatureTreeWriter::OnEnumerationNodeValueChanged(const QString& name, qint64 value)
{
    m_pHost->writerSetChangedFeature(name);
    const VeskCameraConnection camera = cameraConnectionOf(m_pHost->writerCameraId());
    if (!camera || name.isEmpty()) {
        m_nStatus = kStatusMissing;
        return false;
    }
    // Maps both spellings of a high entry to the same number: -2145910783 and 2149056513 each
    // become 0x80180001.
    const unsigned entry = quint32(value);
    int code = -1;
    if (camera->SetEnumerationNodePropertyValue(name, entry, &code)) {
        // The camera needs the time to switch its trigger on.
        if (name == QLatin1String("TriggerMode") && entry == 1)
            QThread::msleep(500);
        // After a trigger was switched on this runs only when the pause is over, so the timeout
        // comes some 600 ms after the write: 500 of sleep on the calling thread, then the timer's
        // 100.
        writeSucceeded(name, QString::number(entry));
        return true;
    }
    writeFailed(name, QString::number(entry), code, true);
    return false;
}

bool VeskFeatureTreeWriter::OnStringRegNodeValueChanged(const QString& name, const QString& value)
{
    const VeskCameraConnection camera = cameraConnectionOf(m_pHost->writerCameraId());
    if (!camera || name.isEmpty()) {
        m_nStatus = kStatusMissing;
        return false;
    }
    m_pHost->writerSetChangedFeature(name);
    int code = -1;
    // The camera and the success log get the text as typed; only the failure message has its angle
    // brackets escaped.
    if (camera->SetStringRegNodePropertyValue(name, value, &code)) {
        writeSucceeded(name, value);
        return true;
    }
    // A refused text is reported as refused, so that the row goes back to
    // what the camera holds.
    writeFailed(name, escapeAngles(value), code, true);
    return false;
}

// ActivateShading runs whichever correction the selector names, so the selector is read from the
// camera to pick the event: 0 reports FPN, 1 reports PRNU. With another entry, or when the read
// fails, no listener is told.
void VeskFeatureTreeWriter::notifyShading(bool executed)
{
    const long cameraId = m_pHost->writerCameraId();
    const VeskCameraConnection camera = cameraConnectionOf(cameraId);
    _VESKCC_ENUMVALUE_T selector {};
    if (!camera || !camera->GetEnumerationNodePropertyValue(kShadingSelector, &selector, nullptr, true))
        return;
    if (selector.nCurValue == 0)
        notify(executed ? VESK_EVENT_FPN_DONE : VESK_EVENT_FPN_FAILED, cameraId);
    else if (selector.nCurValue == 1)
        notify(executed ? VESK_EVENT_PRNU_DONE : VESK_EVENT_PRNU_FAILED, cameraId);
}

bool VeskFeatureTreeWriter::OnCommandNodeBtnClicked(const QString& name)
{
    // The first press after a stop is taken by the stop itself.
    bool& stopped = m_pHost->writerAcquisitionStopped();
    // The flag is a reference into the host, so clearing it here lets the next press through: the
    // first AcquisitionStart after a stop sends nothing and returns kStatusFailed, the second is
    // sent to the camera. Other commands leave the flag as it is.
    if (stopped && name == QLatin1String("AcquisitionStart")) {
        stopped = false;
        m_nStatus = kStatusFailed;
        return false;
    }
    m_pHost->writerSetChangedFeature(name);
    const long cameraId = m_pHost->writerCameraId();
    const VeskCameraConnection camera = cameraConnectionOf(cameraId);
    if (!camera || name.isEmpty()) {
        m_nStatus = kStatusMissing;
        return false;
    }
    int code = -1;
    if (!camera->SetCommandNodePropertyValue(name, &code)) {
        // A refused command is logged and returned but brings up no box, unlike a refused value.
        // The correction commands also tell the listeners, who would otherwise hear nothing of the
        // failed run.
        qCritical().noquote()
            << tr("Node '%1': Failed to execute Node. %2").arg(name, camera->GetLastErrorRemark())
                + QStringLiteral("\r\n") + VeskInterface::IntCode2DisplayCode(unsigned(code));
        m_nStatus = code == 0 ? kStatusFailed : unsigned(code);
        if (name == QLatin1String("ActivateShading"))
            notifyShading(false);
        else if (name == QLatin1String("FPNCCorrection"))
            notify(VESK_EVENT_FPN_FAILED, cameraId);
        else if (name == QLatin1String("PRNUCCorrection"))
            notify(VESK_EVENT_PRNU_FAILED, cameraId);
        return false;
    }
    qInfo().noquote() << QStringLiteral("NodeName:%1, [CameraID:%2]").arg(name).arg(cameraId);
    // Set ahead of the branches because several of them return on their own.
    m_nStatus = 0;
    // The camera goes away after this, so no refresh is asked for: the timers stop, the rows are
    // locked against editing, and the branch returns before startInvalidator. With no reader pass
    // to end the loading dialog, it is taken down here.
    if (name == QLatin1String("DeviceReset")) {
        m_pHost->writerStopTimers();
        m_pHost->writerClearEditors();
        if (VeskFeatureTreeView* view = m_pHost->writerView()) {
            view->setIsCanEdit(false);
            // At once, not at each row's next refresh.
            view->updateAllEditorData();
        }
        ShowMessage(m_pHost->writerPage(), tr("The camera is about to reboot. Reconnect the\ncamera later."),
            QString(), QString(), CustomMessageBox::Success);
        IVeskFeaturePanel* panel = COMMONINTERFACE::featurePanel();
        if (panel && !panel->isFeatureTreeExist(cameraId))
            return false;
        m_pHost->writerHideLoading();
        return true;
    }
    if (name == QLatin1String("ActivateShading")) {
        notifyShading(true);
        return true;
    }
    if (name == QLatin1String("FPNCCorrection")) {
        notify(VESK_EVENT_FPN_DONE, cameraId);
        return true;
    }
    if (name == QLatin1String("PRNUCCorrection")) {
        notify(VESK_EVENT_PRNU_DONE, cameraId);
        return true;
    }
    // Loading settings can change the region display selector on the camera while the item still
    // holds the entry from before. That entry is written back now, ahead of the refresh that
    // startInvalidator sets off. If this fails, the load itself still counts as done.
    if (name == QLatin1String("TempControlLoad") || name == QLatin1String("UserSetLoad")) {
        if (!GetOstSettingData())
            qCritical("GetOstSettingData failed");
        m_pHost->writerFeatureChangeOsd();
    }
    startInvalidator();
    return true;
}

// Fetches one feature from the camera into its item and returns whether the read worked. A tag
// without a branch here, such as Command, returns false. With notify set the views are told even
// after a failed read, so that an editor showing a refused value is filled again from the item.
// The parameter hides the notify function above.
bool VeskFeatureTreeWriter::rereadFeatureValue(VeskPropertyTreeItem* item, bool notify)
{
    const long cameraId = m_pHost->writerCameraId();
    const VeskCameraConnection camera = cameraConnectionOf(cameraId);
    if (!camera || !item || !item->value())
        return false;
    QString tag, name;
    {
        VeskItemDataLocker lock(item);
        tag = item->tagName();
        name = item->value()->m_strNodeName;
    }
    bool read = false;
    if (tag == QLatin1String("Boolean")) {
        bool v = false;
        read = camera->GetBooleanNodePropertyValue(name, &v, nullptr, true);
        // Taken only once the camera has answered, so that a slow read does not hold up other
        // users of the item; the other branches do the same.
        VeskItemDataLocker lock(item);
        // An item whose value is of another class than its tag suggests keeps what it has; the
        // return value still says that the read worked.
        if (auto* b = dynamic_cast<CTreeBooleanItemValue*>(item->value()); b && read)
            b->m_bValue = v;
    } else if (tag == QLatin1String("Integer") || tag == QLatin1String("IntReg")) {
        _VESKCC_INTVALUE_EX_T v {};
        read = camera->GetIntegerNodePropertyValue(name, &v, nullptr, true);
        VeskItemDataLocker lock(item);
        if (read)
            item->value()->noteRead(true);
        if (auto* i = dynamic_cast<CTreeIntergerItemValue*>(item->value()); i && read) {
            // The limits are stored along with the value, because a camera may move them when
            // another feature changes: a new width, for example, can alter the range of an offset.
            i->m_nValue = v.nCurValue;
            i->m_nMaxValue = v.nMax;
            i->m_nMinValue = v.nMin;
            i->m_nIncrement = v.nInc;
        }
    } else if (tag == QLatin1String("Enumeration")) {
        _VESKCC_ENUMVALUE_T v {};
        read = camera->GetEnumerationNodePropertyValue(name, &v, nullptr, true);
        VeskItemDataLocker lock(item);
        if (auto* e = dynamic_cast<CTreeEnumationItemValue*>(item->value()); e && read)
            e->m_nValue = CTreeEnumationItemValue::entryValue(qint64(v.nCurValue));
    } else if (tag == QLatin1String("Float") || tag == QLatin1String("Converter")) {
        _VESKCC_FLOATVALUE_T v {};
        read = camera->GetFloatNodePropertyValue(name, &v, nullptr, true);
        VeskItemDataLocker lock(item);
        if (read)
            item->value()->noteRead(true);
        if (auto* f = dynamic_cast<CTreeFloatItemValue*>(item->value()); f && read) {
            f->m_fValue = v.fCurValue;
            f->m_fMaxValue = v.fMax;
            f->m_fMinValue = v.fMin;
            f->m_fIncrement = v.fInc;
        }
    } else if (tag == QLatin1String("StringReg") || tag == QLatin1String("String")) {
        QString v;
        int maxLength = 0;
        read = camera->GetStringRegNodePropertyValue(name, v, &maxLength, nullptr, true);
        VeskItemDataLocker lock(item);
        if (auto* s = dynamic_cast<CTreeStringItemValue*>(item->value()); s && read) {
            s->m_strValue = v;
            s->m_nMaxLength = maxLength;
        }
    }
    // The locks of the branches have ended by now, so the views are told with the item unlocked.
    if (notify)
        item->notifyViewUpdate(cameraId, -1, false);
    return read;
}

// ---- the message box ---------------------------------------------------------

void VeskFeatureTreeWriter::ShowMessage(
    QWidget*, QString text, QString detail, QString heading, int iconStyle)
{
    // One box at a time: what comes while it is open is dropped.
    if (m_pMessageBox && m_pMessageBox->isVisible())
        return;
    // The earlier box, hidden by now, goes before its pointer is reused. Each message gets a fresh
    // box, so no title or icon carries over from the last one.
    releaseMessageBox();
    if (heading.isEmpty())
        heading = tr("Prompt");
    m_pMessageBox = new CustomMessageBox(m_pHost->writerPage());
    m_pMessageBox->cSetButtons(CustomMainWindow::OKBtn);
    // With a detail the two texts change places: the detail fills the body and the short text
    // becomes the title above it.
    if (detail.isEmpty()) {
        m_pMessageBox->cSetContent(text);
    } else {
        m_pMessageBox->cSetContent(detail);
        m_pMessageBox->cSetTextTitle(text);
    }
    m_pMessageBox->cSetHintStyle(CustomMessageBox::HintIconStyle(iconStyle));
    m_pMessageBox->cEndSetParameter();
    m_pMessageBox->show();
}

// ---- reactions to values and visibility ----------------------------------------

void VeskFeatureTreeWriter::itemValueChanged(VeskPropertyTreeItem* item)
{
    // Without a title bar none of the reactions below take place, not only those that concern the
    // title.
    if (!item || !item->value() || !m_pHost->writerTitleBar())
        return;
    const VeskCameraConnection camera = cameraConnectionOf(m_pHost->writerCameraId());
    if (!camera)
        return;
    QString name;
    {
        VeskItemDataLocker lock(item);
        name = item->value()->m_strNodeName;
    }
    if (name == QLatin1String("ResultingFrameRate") || name == QLatin1String("GevTimestampTickFrequency")
        || name == QLatin1String("DeviceTimestampTickFrequency")
        || name == QLatin1String("DeviceTimestampIncrement")) {
        camera->ReReadValue(name);
        return;
    }
    if (name == QLatin1String("Width") || name == QLatin1String("Height")) {
        const int access = camera->GetBaseNodeAccessMode(kRegionDisplaySelector);
        // A changed size leaves the windows alone while the selector's access mode is 2, 3 or 4;
        // with 1 or 5, for example, they are reset.
        if (access < 2 || access > 4)
            resetViewDisplayWindows();
    }
    // Can stand ahead of the device check below, since addFlatFieldTool makes that check itself.
    // It also does nothing when the entry exists, so repeated notices add no second one.
    if (name == QLatin1String("DeviceScanType"))
        addFlatFieldTool();
    if (m_pHost->writerDevType() == kCameraLink)
        return;
    if (name == QLatin1String("BalanceWhiteAuto")) {
        // Starts at -1 so that an item which is not an enumeration falls out at the test below;
        // only entry 0 goes on to open the ratio rows.
        qint64 mode = -1;
        {
            VeskItemDataLocker lock(item);
            if (auto* value = dynamic_cast<CTreeEnumationItemValue*>(item->value()))
                mode = value->m_nValue;
        }
        if (mode != 0)
            return;
        for (const char* node : { "BalanceRatioSelector", "BalanceRatio" }) {
            // A camera without one of the two nodes simply skips it. Each row is made editable and
            // refreshed here, without waiting for the next read of its access.
            if (VeskPropertyTreeItem* ratio = m_pHost->writerItem(QLatin1String(node))) {
                {
                    VeskItemDataLocker lock(ratio);
                    ratio->setReadOnly(false);
                }
                ratio->notifyViewUpdate(m_pHost->writerCameraId(), -1, false);
            }
        }
    } else if (name == QLatin1String("DeviceUserID")
        && m_pHost->writerCameraId() == COMMONINTERFACE::currentCameraID()) {
        updateDockTitle(item);
    } else if ((name == QLatin1String("DeviceModelName") || name == QLatin1String("DeviceSerialNumber"))
        && !m_pHost->writerItem(QStringLiteral("DeviceUserID"))) {
        // Without a user ID the title is made of these, read after it was
        // first set.
        refreshDockTitle();
    }
}

void VeskFeatureTreeWriter::refreshDockTitle()
{
    if (!m_pHost->writerTitleBar() || m_pHost->writerCameraId() != COMMONINTERFACE::currentCameraID())
        return;
    // A camera without a user ID passes null here, which updateDockTitle treats like an empty
    // name.
    updateDockTitle(m_pHost->writerItem(QStringLiteral("DeviceUserID")));
}

// Callers must have checked that there is a title bar and that this camera is the current one;
// neither is tested here. The name is the user ID or, if that is empty, the model name. "Left"
// with the serial "A12" gives "Left (A12)".
void VeskFeatureTreeWriter::updateDockTitle(VeskPropertyTreeItem* userId)
{
    const long cameraId = m_pHost->writerCameraId();
    const VeskCameraConnection camera = cameraConnectionOf(cameraId);
    if (!camera)
        return;
    // A missing node and an empty value both come out as an empty string, so the isEmpty tests
    // below cover the two cases at once.
    const auto shown = [](VeskPropertyTreeItem* item) {
        if (!item || !item->value())
            return QString();
        VeskItemDataLocker lock(item);
        return item->value()->displayValue();
    };
    QString name = shown(userId);
    if (name.isEmpty())
        name = shown(m_pHost->writerItem(QStringLiteral("DeviceModelName")));
    QString serial = shown(m_pHost->writerItem(QStringLiteral("DeviceSerialNumber")));
    QString title;
    // Without any name of its own (a file with neither node) the camera is
    // called what the device list calls it.
    if (name.isEmpty()
        || (serial.isEmpty()
            && (m_pHost->writerDevType() == kCameraLink || camera.task->_IsGenTLInterface()))) {
        // Also reached with a name but no serial on kCameraLink and GenTL devices, which therefore
        // never show a title with the serial taken from the device list.
        title = camera.task->_GetCameraName();
    } else {
        // A file whose serial number node holds nothing still names a
        // camera the device list knows by its serial.
        if (serial.isEmpty())
            serial = camera.task->_GetCameraSerialNum();
        // Both parts go in with a single call, so a name that itself contains "%2" keeps it: "a%2"
        // with "A12" gives "a%2 (A12)".
        title = QStringLiteral("%1 (%2)").arg(name, serial);
    }
    m_pHost->writerTitleBar()->SetTitle(title);
    // Sent each time the title is set, even when the text is the same as before.
    notify(VESK_EVENT_FEATURE_VALUE_CHANGED, cameraId);
}

void VeskFeatureTreeWriter::resetViewDisplayWindows()
{
    // The regions of the view's temperature windows no longer fit the new
    // image size.
    const long cameraId = m_pHost->writerCameraId();
    IVeskCameraViews* views = COMMONINTERFACE::cameraViews();
    // A camera that has no render widget has no windows to reset, and its view is not asked for.
    if (!views || !COMMONINTERFACE::findRenderWidget(cameraId))
        return;
    if (IVeskRenderView* view = views->view(cameraId))
        view->ResetDisplayWindowParam();
}

void VeskFeatureTreeWriter::addFlatFieldTool()
{
    const VeskCameraConnection camera = cameraConnectionOf(m_pHost->writerCameraId());
    // The entry is offered only for scan type 1, and only once: writerItem finds the one
    // registered below, which makes it harmless to call this repeatedly.
    if (!camera || m_pHost->writerDevType() == kCameraLink || camera.task->_GetCamSacnType() != 1
        || m_pHost->writerItem(kFlatFieldTool))
        return;
    VeskPropertyTreeItem* shading = m_pHost->writerItem(QStringLiteral("ShadingCorrection"));
    if (!shading)
        return;
    auto* item = new VeskPropertyTreeItem(shading, VeskPropertyTreeItem::ParentType_FeatureTree);
    // Sharing the parent's lock lets VeskItemDataLocker guard the new entry together with the rows
    // it joins. It is set before the entry is registered or shown.
    item->setDataLock(shading->dataLock());
    item->setItemType(VeskPropertyTreeItem::ItemType_Feature);
    // The link to writeFeature, which knows the entry by this tag and raises the tool window. The
    // two texts must stay equal.
    item->setTagName(QStringLiteral("CustomTagNameFlatFieldCorrection"));
    item->value()->setNodeName(kFlatFieldTool);
    item->value()->m_strDisplayName = kFlatFieldTool;
    item->value()->m_strTranslateName = QStringLiteral("平场校正工具");
    VeskFeatureTreeView* view = m_pHost->writerView();
    m_pHost->writerAddItem(kFlatFieldTool, item);
    if (view) {
        item->registerView(view);
        view->propertyModel()->addItems(shading, shading->childCount());
        // A persistent editor is opened on a model index, so the row has to be in the model first.
        view->openPersistentEdit(item, true);
    }
    // A tool window made for an earlier entry is kept and put out of sight instead of being
    // created again.
    if (m_pFlatFieldDlg) {
        m_pFlatFieldDlg->hide();
        return;
    }
    // Without the analysis tools (tests of the tree alone) the entry opens nothing.
    IVeskAnalysisTools* tools = COMMONINTERFACE::analysisTools();
    if (!tools)
        return;
    m_pFlatFieldDlg = tools->createFlatFieldDialog(m_pHost->writerCameraId(), m_pHost->writerPage());
    // The window is made hidden along with the entry and appears when writeFeature shows it. The
    // dialog may also come back null, in which case the entry opens nothing.
    if (m_pFlatFieldDlg)
        m_pFlatFieldDlg->hide();
}

void VeskFeatureTreeWriter::itemVisibleStateChanged(VeskPropertyTreeItem* item)
{
    if (!item || !item->value())
        return;
    QString name;
    {
        VeskItemDataLocker lock(item);
        name = item->value()->m_strNodeName;
    }
    // This is the only row whose visibility matters outside the tree: on GenTL cameras the tool
    // bar is updated when it appears or goes.
    if (name != QLatin1String("UserSetLoad"))
        return;
    const VeskCameraConnection camera = cameraConnectionOf(m_pHost->writerCameraId());
    if (!camera || !camera.task->_IsGenTLInterface())
        return;
    if (IVeskFeaturePanel* panel = COMMONINTERFACE::featurePanel())
        panel->UpdateToolBarBtn(m_pHost->writerCameraId());
}

// ---- region display selector, software trigger ---------------------------------

bool VeskFeatureTreeWriter::GetOstSettingData()
{
    // Reads nothing from the camera: it takes the entry the tree holds for the selector and writes
    // it to the camera. False means no connection, no such row, a value that is not an
    // enumeration, or a refused write; no box is shown, so the caller has to report it.
    const VeskCameraConnection camera = cameraConnectionOf(m_pHost->writerCameraId());
    VeskPropertyTreeItem* item = camera ? m_pHost->writerItem(kRegionDisplaySelector) : nullptr;
    if (!item)
        return false;
    qint64 entry = 0;
    {
        VeskItemDataLocker lock(item);
        auto* value = dynamic_cast<CTreeEnumationItemValue*>(item->value());
        if (!value)
            return false;
        entry = value->m_nValue;
    }
    m_pHost->writerDisableUpdate({ kRegionDisplaySelector });
    m_pHost->writerDisableUpdate({});
    return camera->SetEnumerationNodePropertyValue(kRegionDisplaySelector, quint32(entry));
}

// Starting a timer that already runs restarts it with the new period. A period of 0 makes a QTimer
// fire whenever the event loop is free, not stop.
void VeskFeatureTreeWriter::SetAutoSoftwareTrig(QTimer* timer, bool enable, unsigned int periodMs)
{
    if (!timer)
        return;
    if (enable)
        timer->start(int(periodMs));
    else
        timer->stop();
}

// Sets the mode directly, outside writeFeature: the result is not looked at, and there is no
// status, log entry, pause or refresh.
void VeskFeatureTreeWriter::OnTriggerModeChanged(int mode)
{
    if (const VeskCameraConnection camera = cameraConnectionOf(m_pHost->writerCameraId()))
        camera->SetTriggerMode(mode);
}
