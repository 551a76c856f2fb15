/*
 * Calibrates the flat field correction (FPN and PRNU) of one camera, plots frames taken from it
 * and logs the outcomes in a table. Calibration is asynchronous: a click sends a command through
 * the feature tree, the result returns through notify, and a success started here switches the
 * correction on and acquires an image. Acquisition runs in a QtConcurrent job that saves the
 * current frame to a temporary file, loads it into the plot and reports through a signal that
 * blocks until the GUI thread has handled it. The job uses the dialog and its plot, so endJob must
 * finish it before they go.
 */
#include "FlatFiledCorrectDlg.h"

#include "VeskFlatFieldHooks.h"
#include "VeskFlatFieldWait.h"

#include <COMMONINTERFACE.h>
#include <CustomPixelPlot.h>
#include <IVeskFeaturePanel.h>
#include <IVeskFeatureTree.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QTaskManager.h>

#include <basekit/VeskRaceCheck.h>
#include <VeskListenTools.h>
#include <VeskPropertyTreeItem.h>

#include <CTreeItemValue.h>

#include <basekit/VeskClientStatus.h>
#include <basekit/VeskFunction.h>
#include <skinkit/Custom.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomLineWidget.h>
#include <skinkit/CustomLoadingDialog.h>
#include <skinkit/CustomMenu.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomStyleHeaderView.h>
#include <skinkit/CustomTableWidget.h>
#include <skinkit/CustomTitleBar.h>
#include <skinkit/CustomWidget.h>

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QTableWidgetItem>
#include <QTemporaryFile>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>
#include <QtConcurrent>
#include <QtDebug>

namespace {

constexpr int kCameraLink = 8;
// Both the value looked for and the value written when SetContinueAcqusition handles the
// AcquisitionMode node.
constexpr unsigned kContinuous = 2;

// Local time as text. The log stores this text and not a time value, so redrawing the table later
// shows when a step happened, not when it was redrawn.
QString now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// The camera connection of a camera identifier, held for as long as the
// caller keeps it (a disconnect on another thread cannot free it meanwhile).
QCameraBasicTask::CameraTaskRef cameraOf(long cameraId)
{
    QTaskManager* manager = QTaskManager::Instance();
    if (!manager)
        return {};
    // No manager, no task or no connection all end in an empty reference, which the callers test
    // before they use it.
    const QTaskManager::TaskRef task = manager->GetTaskRefByID(cameraId, false, false);
    return task ? task->_CameraTaskRef() : QCameraBasicTask::CameraTaskRef();
}

// The camera's feature tree, never made here: a tree that is gone stays gone.
IVeskFeatureTree* treeOf(long cameraId)
{
    IVeskFeaturePanel* panel = COMMONINTERFACE::featurePanel();
    if (!panel || !panel->isFeatureTreeExist(cameraId))
        return nullptr;
    return panel->featureTree(cameraId, false);
}

// The text the tree shows for an item, empty without the item.
QString shownValue(VeskPropertyTreeItem* item)
{
    if (!item || !item->value())
        return QString();
    // Held until the returned string has been built, since locals are destroyed after the return
    // value is made.
    VeskItemDataLocker lock(item);
    return item->value()->displayValue();
}

// The title bar's background: the same dark gradient, left to right, in
// the form Qt style sheets and the skin engine both read.
const QString kTitleGradient
    = QStringLiteral("qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #383838, stop:1 #262626)");

} // namespace

// The node layout is settled before InitWidget, because InitWidget ends in updateButtons, which
// picks its support check by m_bIsNewFFCorrect. The flag is set only here, so the choice holds for
// the life of the dialog.
FlatFiledCorrectDlg::FlatFiledCorrectDlg(long cameraId, QWidget* parent)
    : CustomMainWindow(parent)
    , m_lCameraId(cameraId)
{
    setObjectName(QStringLiteral("FlatFiledCorrectDlg"));
    // Signals that cross threads may have to look up their argument types by name, so the enum is
    // registered under its qualified name, as the slot spells it.
    qRegisterMetaType<FlatFiledCorrectDlg::INFO_TYPE>("FlatFiledCorrectDlg::INFO_TYPE");
    VeskListenTools::instance()->addListener(this, VeskListenTools::PriorityLevel1);
    m_bIsNewFFCorrect = HaveUserFFCorrectNode();
    qCritical("m_bIsNewFFCorrect = %d.", m_bIsNewFFCorrect ? 1 : 0);
    InitWidget();
}

FlatFiledCorrectDlg::~FlatFiledCorrectDlg()
{
    // Unregistered before the job is ended, because notify can start a new acquisition and none
    // may begin during teardown.
    VeskListenTools::instance()->removeListener(this);
    // The job uses the plot and this object: it must not outlive them, even
    // when nobody called OnBeforeDelete.
    endJob();
}

// ---- procedure ------------------------------------------------------------------------

VeskPropertyTreeItem* FlatFiledCorrectDlg::treeItem(const QString& name)
{
    IVeskFeatureTree* tree = treeOf(m_lCameraId);
    return tree ? tree->propertyItemByName(name) : nullptr;
}

// Returns 0 on success, as the callers test for. A missing tree or item gives
// VESK_CLIENT_MISSING_OBJECT, so both reach the caller as an ordinary failed write.
unsigned FlatFiledCorrectDlg::writeThroughTree(VeskPropertyTreeItem* item, const QVariant& value)
{
    IVeskFeatureTree* tree = treeOf(m_lCameraId);
    if (!tree || !item)
        return VESK_CLIENT_MISSING_OBJECT;
    return tree->setFeatureValue(item, value, true);
}

// Tells the two node layouts apart: with this node one switch serves both corrections, without it
// FPNCUserEnable and PRNUCUserEnable are set separately. A tree that does not exist gives the same
// answer as a missing node.
bool FlatFiledCorrectDlg::HaveUserFFCorrectNode()
{
    return treeItem(QStringLiteral("UserFlatFieldCorrection")) != nullptr;
}

// Brings a boolean node to the wanted state, reading from the camera and writing through the tree.
// A node already there counts as success and is not written: asked for off while off, it returns
// true after the read alone. A missing item or camera, a failed read and a failed write all return
// false.
bool FlatFiledCorrectDlg::setSwitch(const QString& node, bool on)
{
    VeskPropertyTreeItem* item = treeItem(node);
    const QCameraBasicTask::CameraTaskRef camera = cameraOf(m_lCameraId);
    if (!item || !camera)
        return false;
    bool value = false;
    if (!camera->GetBooleanNodePropertyValue(node, &value, nullptr, true)) {
        qCritical().noquote() << QStringLiteral("Get %1 value failed.").arg(node);
        return false;
    }
    if (value == on)
        return true;
    if (writeThroughTree(item, QVariant(on)) != 0) {
        qCritical().noquote() << QStringLiteral("Set %1 value failed.").arg(node);
        return false;
    }
    return true;
}

// The pending flag goes up before the command is sent, because the result may come back while the
// write is still running; raised afterwards, it would miss that event and stay up for a later one.
// True from the execute call means only that the command went out. On false no event is to be
// expected, so the flag is lowered and the failure logged here.
void FlatFiledCorrectDlg::startCorrect(INFO_TYPE type)
{
    m_bCorrectPending = true;
    const bool started = m_bIsNewFFCorrect ? ExecuteCorrectNew(type) : ExecuteCorrect(type);
    if (started)
        return;
    m_bCorrectPending = false;
    AddInfoToTableWidget(StatusFailed, type, now(), true);
}

void FlatFiledCorrectDlg::OnFPNCCorrectBtnClicked()
{
    // Records the click itself, not the outcome of the calibration. It is set before updateButtons
    // because applyButtonStates reads it to decide whether the PRNU steps may open.
    m_bFPNClicked = true;
    updateButtons();
    startCorrect(FPNCorrect);
}

void FlatFiledCorrectDlg::OnPRNUCCorrectBtnClicked()
{
    startCorrect(PRNUCorrect);
}

void FlatFiledCorrectDlg::OnFPNCAcquireBtnClicked()
{
    // A manual acquisition takes the frame at hand; the wait for new frames is asked for only by
    // notify, after a calibration.
    AcquireImg(FPNCAcquire, false);
}

void FlatFiledCorrectDlg::OnPRNUCAcquireBtnClicked()
{
    AcquireImg(PRNUCAcquire, false);
}

// Calibration for cameras without the UserFlatFieldCorrection node: switch the matching correction
// off, point ShadingSelector at the right entry, then activate. All nodes are looked up first, so
// a missing one makes it return before anything on the camera has changed.
bool FlatFiledCorrectDlg::ExecuteCorrect(INFO_TYPE type)
{
    if (type != FPNCorrect && type != PRNUCorrect)
        return false;
    const QString enable
        = type == FPNCorrect ? QStringLiteral("FPNCUserEnable") : QStringLiteral("PRNUCUserEnable");
    // Selector entry 0 is FPN and 1 is PRNU, the same numbers UpdateBtnEnable looks for among the
    // supported entries. The two places have to agree.
    const unsigned entry = type == FPNCorrect ? 0 : 1;
    VeskPropertyTreeItem* selector = treeItem(QStringLiteral("ShadingSelector"));
    VeskPropertyTreeItem* activate = treeItem(QStringLiteral("ActivateShading"));
    if (!selector || !activate || !treeItem(enable) || !cameraOf(m_lCameraId))
        return false;
    // The camera calibrates with its correction off.
    if (!setSwitch(enable, false))
        return false;
    // Fetched again because the check above kept no reference; from here on the connection is held
    // until the method returns.
    const QCameraBasicTask::CameraTaskRef camera = cameraOf(m_lCameraId);
    _VESKCC_ENUMVALUE_T value {};
    if (!camera
        || !camera->GetEnumerationNodePropertyValue(
            QStringLiteral("ShadingSelector"), &value, nullptr, true)) {
        qCritical("Get ShadingSelector value failed.");
        return false;
    }
    // Written only when it differs. For a PRNU run entry is 1, so a selector read as 0 is set to
    // 1, while one read as 1 is left alone.
    if (value.nCurValue != entry && writeThroughTree(selector, QVariant(int(entry))) != 0) {
        qCritical("Set ShadingSelector value failed.");
        return false;
    }
    // Its outcome comes back as a bus event from the tree.
    writeThroughTree(activate, QVariant(QString()));
    return true;
}

// Calibration for cameras with the UserFlatFieldCorrection node. There is no selector step, since
// each calibration has a command node of its own; the shared switch is turned off first. As in
// ExecuteCorrect, true means the command was sent and the outcome arrives in notify.
bool FlatFiledCorrectDlg::ExecuteCorrectNew(INFO_TYPE type)
{
    if (type != FPNCorrect && type != PRNUCorrect)
        return false;
    VeskPropertyTreeItem* fpn = treeItem(QStringLiteral("FPNCCorrection"));
    VeskPropertyTreeItem* prnu = treeItem(QStringLiteral("PRNUCCorrection"));
    if (!fpn || !prnu || !treeItem(QStringLiteral("UserFlatFieldCorrection")) || !cameraOf(m_lCameraId))
        return false;
    if (!setSwitch(QStringLiteral("UserFlatFieldCorrection"), false))
        return false;
    writeThroughTree(type == FPNCorrect ? fpn : prnu, QVariant(QString()));
    return true;
}

// Takes the acquire types, not the calibration types, because it prepares the image taken after a
// calibration: FPNCAcquire switches FPNCUserEnable on, PRNUCAcquire switches PRNUCUserEnable on,
// and other types are refused.
bool FlatFiledCorrectDlg::OpenUserEnableNode(INFO_TYPE type)
{
    if (type != FPNCAcquire && type != PRNUCAcquire)
        return false;
    return setSwitch(
        type == FPNCAcquire ? QStringLiteral("FPNCUserEnable") : QStringLiteral("PRNUCUserEnable"), true);
}

// Counterpart of OpenUserEnableNode for the other node layout. The type is only checked, as one
// switch covers both corrections.
bool FlatFiledCorrectDlg::OpenUserFFCorrectEnableNode(INFO_TYPE type)
{
    if (type != FPNCAcquire && type != PRNUCAcquire)
        return false;
    return setSwitch(QStringLiteral("UserFlatFieldCorrection"), true);
}

// Receives the bus events, where data points to the camera identifier as a long. It changes
// widgets and may start an acquisition, so it has to run on the GUI thread.
void FlatFiledCorrectDlg::notify(int msg, void* data)
{
    if (msg == VESK_EVENT_FEATURE_VALUE_CHANGED) {
        // Value changes matter here only until the name is known: once m_strDeviceName is filled,
        // further events of this kind return at once and cost no lookup.
        if (!data || *static_cast<long*>(data) != m_lCameraId || !m_strDeviceName.isEmpty())
            return;
        const QString name = GetGetDeviceName();
        if (name.isEmpty())
            return;
        m_strDeviceName = name;
        if (m_pDeviceName)
            m_pDeviceName->setText(name);
        return;
    }
    // The range test and the two flags below rely on the four result codes lying next to each
    // other, from FPN_DONE to PRNU_FAILED. Another code placed between them would be logged as a
    // failed PRNU calibration.
    if (msg < VESK_EVENT_FPN_DONE || msg > VESK_EVENT_PRNU_FAILED)
        return;
    if (!data || *static_cast<long*>(data) != m_lCameraId) {
        m_bCorrectPending = false;
        return;
    }
    const bool fpn = msg == VESK_EVENT_FPN_DONE || msg == VESK_EVENT_FPN_FAILED;
    const bool done = msg == VESK_EVENT_FPN_DONE || msg == VESK_EVENT_PRNU_DONE;
    // Logged for every result event of this camera, pending or not. The follow-up below needs the
    // pending flag as well, so a calibration started outside this dialog gets a table row but no
    // automatic image.
    AddInfoToTableWidget(done ? StatusSucceeded : StatusFailed, fpn ? FPNCorrect : PRNUCorrect, now(), true);
    if (done && m_bCorrectPending) {
        // A finished FPN calibration leads to FPNCAcquire, a finished PRNU one to PRNUCAcquire.
        // The correction must be on before the image is taken, since the calibration ran with it
        // off and the image would otherwise show the uncorrected sensor.
        const INFO_TYPE acquire = fpn ? FPNCAcquire : PRNUCAcquire;
        const bool on
            = m_bIsNewFFCorrect ? OpenUserFFCorrectEnableNode(acquire) : OpenUserEnableNode(acquire);
        if (on)
            AcquireImg(acquire, true);
        else
            qCritical("Open enable node failed.");
    }
    m_bCorrectPending = false;
}

// Logs only a failure to start. Once the job runs, OnNotifyAcquireImgEnd writes the row, so each
// attempt is logged in one place.
void FlatFiledCorrectDlg::AcquireImg(INFO_TYPE type, bool waitForNewFrames)
{
    if (!ExecuteAcquireImg(type, waitForNewFrames))
        AddInfoToTableWidget(StatusFailed, type, now(), true);
}

// Makes sure the camera delivers frames continuously before one is read. The mode is written only
// when the camera reports another one, and a failed read or write keeps the acquisition from
// starting.
bool FlatFiledCorrectDlg::SetContinueAcqusition()
{
    const QCameraBasicTask::CameraTaskRef camera = cameraOf(m_lCameraId);
    VeskPropertyTreeItem* mode = treeItem(QStringLiteral("AcquisitionMode"));
    if (!camera || !mode)
        return false;
    _VESKCC_ENUMVALUE_T value {};
    if (!camera->GetEnumerationNodePropertyValue(QStringLiteral("AcquisitionMode"), &value, nullptr, true)) {
        qCritical("Get acquisition mode value failed.");
        return false;
    }
    if (value.nCurValue == kContinuous)
        return true;
    if (writeThroughTree(mode, QVariant(int(kContinuous))) != 0) {
        qCritical("Set acquisition mode value failed.");
        return false;
    }
    return true;
}

// Starts the job on the GUI thread and returns without waiting for it; true says that it was
// started, not that an image was read. The checks come before the loading display, so an early
// return leaves nothing to hide.
bool FlatFiledCorrectDlg::ExecuteAcquireImg(INFO_TYPE type, bool waitForNewFrames)
{
    if (!SetContinueAcqusition() || !m_pPixelPlot)
        return false;
    CustomLoadingDialog::showLoading(tr("Reading the image..."), 0);
    // Lets the loading display paint before the work goes on.
    QCoreApplication::processEvents();
    // Both stop marks may still be set from an earlier endJob. They are cleared before the job
    // starts, because a job that saw m_bEnding set would give up without saving a frame.
    m_pPixelPlot->SetStopRead(false);
    m_bEnding = false;
    // The job keeps its own copy of the wait's clock and sleep.
    const JobTime time { VeskFlatFieldHooks::get().clockMs, VeskFlatFieldHooks::get().sleepMs };
    // The job captures this as a plain pointer, which is valid only because endJob, called from
    // the destructor too, waits for m_job.
    m_job = QtConcurrent::run(
        [this, type, waitForNewFrames, time] { ReadCurrentFrameImgProc(type, waitForNewFrames, time); });
    return true;
}

// Body of the job, run on a pool thread. The error text lives on this stack and the signal passes
// it on; the blocking connection keeps it alive until the slot has returned.
void FlatFiledCorrectDlg::ReadCurrentFrameImgProc(INFO_TYPE type, bool wait, const JobTime& time)
{
    // Held through the end signal as well, so a second job starts reading only after the GUI
    // thread has taken the result of the first.
    QMutexLocker lock(&m_jobMutex);
    QString error;
    const bool ok = ReadCurrentFrameImg(type, error, wait, time);
    // The end call blocks this job while the GUI thread reads the text where
    // it lies; the race checker is told of the hand-over Qt makes.
    VeskRaceCheck::handOver(this);
    emit SigNotifyAcquireImgEnd(type, ok, error);
}

// Hands the wait a probe that reads the current frame number, with false meaning that no frame
// information could be had. The raw camera pointer stays valid because the caller holds its
// reference throughout. The ending flag goes along so that closing the dialog can cut the wait
// short.
void FlatFiledCorrectDlg::WaitForCorrectImg(QCameraTask* camera, const JobTime& time)
{
    const VeskFlatFieldWait wait(
        [camera](quint64& number) {
            _LUMO_FRAME_INFO_ info {};
            if (!camera->GetFrameInfo(info))
                return false;
            number = info.nFrameNum;
            return true;
        },
        time.clock, time.sleep);
    wait.run(m_bEnding);
}

// Takes one frame from camera to plot by way of a bitmap file, on the job's thread. A false return
// with an empty error is allowed: the camera is gone, the dialog is ending or the plot refused the
// image, and OnNotifyAcquireImgEnd then puts in a general text.
bool FlatFiledCorrectDlg::ReadCurrentFrameImg(INFO_TYPE type, QString& error, bool wait, const JobTime& time)
{
    Q_UNUSED(type);
    const QCameraBasicTask::CameraTaskRef camera = cameraOf(m_lCameraId);
    if (!camera)
        return false;
    if (camera->GetCameraState() == 1) {
        error = tr("Please start acquisition.");
        return false;
    }
    const QString folder = VeskInterface::userDataPath() + QStringLiteral("/FlatFieldImage");
    QDir().mkpath(folder);
    // One file per job: two tools (or two programs) acquiring at once must
    // not read or delete each other's frame. Removed when the job is done.
    QTemporaryFile file(folder + QStringLiteral("/CurrentFramImg_XXXXXX.bmp"));
    if (!file.open()) {
        qCritical().noquote() << QStringLiteral("The frame file cannot be made: %1").arg(file.errorString());
        error = tr("Getting image failed.");
        return false;
    }
    // The unique name exists only after open has filled in the template. Closing the handle lets
    // SaveCurrentFrame write to the path, while the file itself stays until the QTemporaryFile
    // object is destroyed.
    QString path = file.fileName();
    file.close();
    // Asked for after a calibration, when the correction has just been switched on and the frame
    // at hand may still date from before.
    if (wait)
        WaitForCorrectImg(camera.get(), time);
    // Checked after the wait, which may have lasted a while, and before the save, so that a
    // closing dialog is not held up by disk work.
    if (m_bEnding)
        return false;
    const int code = camera->SaveCurrentFrame(path, 0, false);
    // No frame data gets a text of its own, as the user can act on it; other non-zero codes go to
    // the log with their number and show a general message.
    if (unsigned(code) == VESK_CLIENT_NO_FRAME_DATA) {
        error = tr("No image data.");
        return false;
    }
    if (code != 0) {
        qCritical().noquote() << QStringLiteral("Get image failed(error code : %1).").arg(code);
        error = tr("Getting image failed.");
        return false;
    }
    QImage image;
    if (!image.load(path) || image.isNull()) {
        error = tr("Image is empty.");
        return false;
    }
    return m_pPixelPlot && m_pPixelPlot->ReadImagePixel(image);
}

// Runs on the GUI thread while the job stands still in its emit, so it must be short and must not
// wait for the job. The loading display goes first, whatever the result, then the outcome is
// logged.
void FlatFiledCorrectDlg::OnNotifyAcquireImgEnd(
    FlatFiledCorrectDlg::INFO_TYPE eInfoType, bool bRet, const QString& strError)
{
    VeskRaceCheck::takeOver(this);
    CustomLoadingDialog::hideLoading(0);
    AddInfoToTableWidget(bRet ? StatusSucceeded : StatusFailed, eInfoType, now(), true);
    if (bRet)
        return;
    // A copy, because strError refers to the job's own string, which is gone by the time the
    // queued box opens. The box is queued with this as its context, so it is dropped if the dialog
    // is deleted first.
    const QString text = strError.isEmpty() ? tr("Failed to read image.") : strError;
    // The box runs its own event loop: shown from inside this slot it would
    // keep the job waiting, and a deletion of the tool meanwhile could never
    // end the job. Shown just after, the job is already free.
    QMetaObject::invokeMethod(
        this, [text] { VeskFlatFieldHooks::get().errorBox(Custom::mainDialog(), text); }, Qt::QueuedConnection);
}

// Stops a running job and returns only when it has finished. It is meant for teardown: the end
// signal is disconnected and not connected again, so an acquisition started later could not report
// back. It must be called on the GUI thread, whose queued calls it removes.
void FlatFiledCorrectDlg::endJob()
{
    // A default QFuture counts as finished, so a dialog that never acquired leaves here, as does
    // the destructor's call after OnBeforeDelete has already ended the job.
    if (m_job.isFinished())
        return;
    // From here on a job that reaches its emit finds no receiver and passes straight through. Only
    // a call posted before this point can still block it, and the loop below deals with that.
    disconnect(this, &FlatFiledCorrectDlg::SigNotifyAcquireImgEnd, this,
        &FlatFiledCorrectDlg::OnNotifyAcquireImgEnd);
    // Two stops for two phases: m_bEnding ends the wait for frames and skips the save, SetStopRead
    // tells the plot to break off reading pixels.
    m_bEnding = true;
    if (m_pPixelPlot)
        m_pPixelPlot->SetStopRead(true);
    // A job already inside its blocking end signal waits for this thread,
    // which waits for the job: dropping the queued call lets it go on.
    while (!m_job.isFinished()) {
        // Destroying a posted blocking call releases the thread that waits on it. It is repeated
        // because the job may have been just about to post when the signal was disconnected. Other
        // queued calls to this dialog, such as an error box not yet shown, are dropped with it.
        QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
        QThread::msleep(1);
    }
    m_job.waitForFinished();
    // The slot that normally hides the loading display has been disconnected, so it is hidden
    // here.
    CustomLoadingDialog::hideLoading(0);
}

// Lets the owner end the job ahead of the deletion; the destructor repeats the call, which then
// does nothing.
void FlatFiledCorrectDlg::OnBeforeDelete()
{
    endJob();
}

// ---- window ---------------------------------------------------------------------------

QString FlatFiledCorrectDlg::titleBarBackground()
{
    return kTitleGradient;
}

// Order matters: InitLayout places the widgets InitCtrl made, InitSignals connects them, and
// UpdateText fills in their texts and sizes the buttons to fit. The first stage that fails skips
// the rest.
bool FlatFiledCorrectDlg::InitWidget()
{
    setFixedSize(780, 552);
    cSetBorderWidth(2, Custom::AllEdge, Custom::Normal);
    cSetBorderColor(QStringLiteral("#A0ABBA"), Custom::AllEdge, Custom::Normal);
    cSetBorderColor(QStringLiteral("#F76900"), Custom::Top, Custom::Normal);
    cSetBorderRadius(4, Custom::AllCorner, Custom::Normal);
    cSetBackgroundColor(QStringLiteral("#F5F7FA"), Custom::Normal);
    cEnableDefualtShadow();
    if (!InitTitleBar() || !InitCtrl() || !InitLayout() || !InitSignals())
        return false;
    UpdateText();
    updateButtons();
    return true;
}

// Sets up the title and the Help menu. The menu is a child of the dialog and is deleted with it,
// while the button comes from the title bar and is checked for null before it is styled.
bool FlatFiledCorrectDlg::InitTitleBar()
{
    CustomTitleBar* title = cTitleBar();
    if (!title)
        return false;
    title->cSetTitleIsCustom(true);
    title->cSetCustomTextSize(QSize(200, 38));
    title->setFixedHeight(38);
    title->cSetBackgroundColor(kTitleGradient, Custom::Normal);
    title->cSetFontSize(14, Custom::Normal);
    title->cSetFontColor(QStringLiteral("#BEBEBE"), Custom::Normal);
    title->cSetTitleText(tr("Flat Field Correction Tool"));
    title->cSetTitleControls(CustomTitleBar::CloseBtn);
    cSetTitleVisible(true);
    m_pHelpMenu = new CustomMenu(this);
    m_pHelpMenu->setObjectName(QStringLiteral("FlatFiledCorrectDlg_HelpMenu"));
    CustomPushButton* help = title->cAddMenu(tr("Help"), m_pHelpMenu);
    m_pHelpBtn = help;
    if (!help)
        return false;
    // Readable on the dark title bar in every skin, as the title is.
    help->cSetFontColor(QStringLiteral("#BEBEBE"), Custom::Normal);
    help->cSetFontColor(QStringLiteral("#FFFFFF"), Custom::Hover);
    m_pHelpBtn->setObjectName(QStringLiteral("FlatFiledCorrectDlg_Help"));
    m_pManualAction = m_pHelpMenu->addAction(tr("User Manual"));
    m_pManualAction->setObjectName(QStringLiteral("FlatFiledCorrectDlg_UserManual"));
    return true;
}

// The label starts as a child of the dialog; a layout or setParent moves it to its final place
// later.
CustomLabel* FlatFiledCorrectDlg::makeLabel(const QString& colour, int size, bool bold)
{
    auto* label = new CustomLabel(this);
    label->cSetFontColor(colour, Custom::Normal);
    label->cSetFontSize(size, Custom::Normal);
    if (bold) {
        QFont font = label->cFont(Custom::Normal);
        // 75 is the value of QFont::Bold on the weight scale from 0 to 99.
        font.setWeight(75);
        label->cSetFont(font, Custom::Normal);
    }
    return label;
}

// The width of 80 is only a start: UpdateText replaces it to fit the translated caption, while the
// height of 30 stays.
CustomPushButton* FlatFiledCorrectDlg::makeButton(const QString& colour)
{
    auto* button = new CustomPushButton(this, CustomPushButton::GrayWhite);
    button->setFixedSize(80, 30);
    button->cSetBorderColor(QStringLiteral("#F76900"), Custom::Bottom, Custom::Normal);
    button->cSetFontColor(QStringLiteral("#DCDCDC"), Custom::Disabled);
    button->cSetFontColor(colour, Custom::Normal);
    button->cSetFontSize(11, Custom::Normal);
    // The window is light in every skin, and so are its step buttons, so that
    // their grey text stays readable.
    button->cSetBackgroundColor(QStringLiteral("#FFFFFF"), Custom::Normal);
    button->cSetBackgroundColor(QStringLiteral("#EEF1F5"), Custom::Hover);
    button->cSetBackgroundColor(QStringLiteral("#E2E6EC"), Custom::Pressed);
    button->cSetBackgroundColor(QStringLiteral("#F0F2F5"), Custom::Disabled);
    return button;
}

// Puts a numbered badge in front of a step button. Adding the button to the row's layout makes it
// a child of the row, so from then on it moves, and is deleted, with the row.
CustomWidget* FlatFiledCorrectDlg::makeStepRow(int number, CustomPushButton* button)
{
    auto* row = new CustomWidget(this);
    auto* badge = new CustomWidget(row);
    // Round and just tall enough for a digit of the bold 12 px font.
    badge->setFixedSize(18, 18);
    // Half of the 18 pixel side, which turns the square into a circle.
    badge->cSetBorderRadius(9, Custom::AllCorner, Custom::Normal);
    badge->cSetBackgroundColor(QStringLiteral("#EAEAEA"), Custom::Normal);
    CustomLabel* digit = makeLabel(QStringLiteral("#666666"), 12, true);
    digit->setParent(badge);
    digit->setText(QString::number(number));
    digit->setAlignment(Qt::AlignCenter);
    auto* badgeLayout = new QHBoxLayout(badge);
    badgeLayout->setContentsMargins(0, 0, 0, 0);
    badgeLayout->addWidget(digit);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(badge);
    layout->addWidget(button);
    layout->addStretch();
    return row;
}

// Creates the controls without captions, which UpdateText sets for the current language, so a
// language change needs no new widgets.
bool FlatFiledCorrectDlg::InitCtrl()
{
    m_pDeviceCaption = makeLabel(QStringLiteral("#4C4C4C"), 11, true);
    m_pDeviceName = new CustomLabel(this);
    m_pDeviceName->setObjectName(QStringLiteral("FlatFiledCorrectDlg_DeviceName"));
    m_pDeviceName->cSetFontColor(QStringLiteral("#808080"), Custom::Normal);
    m_pDeviceName->cSetFontSize(11, Custom::Normal);
    // A name from the device is shown as it is, never as markup.
    m_pDeviceName->setTextFormat(Qt::PlainText);
    m_pPixelPlot = new CustomPixelPlot(this);
    m_pPixelPlot->setFixedWidth(448);
    m_pTable = new CustomTableWidget(this);
    m_pTable->setObjectName(QStringLiteral("FlatFiledCorrectDlg_StepLog"));
    InitTableWidget();
    m_pFPNHeading = makeLabel(QStringLiteral("#4C4C4C"), 11, true);
    m_pFPNHint = new CustomLabel(this);
    m_pFPNHint->cSetFontColor(QStringLiteral("#808080"), Custom::Normal);
    m_pFPNHint->cSetFontSize(11, Custom::Normal);
    m_pFPNHint->setFixedWidth(240);
    m_pFPNHint->setWordWrap(true);
    // Holds the addresses of the member pointers, so that the loop can make a button and store it
    // in its member. The order is the order of the steps: entry 0 gets badge 1 and m_pStepRows[0].
    // InitLayout puts rows 0 and 1 under the FPN text and rows 2 and 3 under the PRNU text, so a
    // new order here has to be followed there.
    const struct {
        CustomPushButton** button;
        const char* name;
    } buttons[] = {
        { &m_pFPNCAcquireBtn, "FlatFiledCorrectDlg_AcquireDark" },
        { &m_pFPNCCorrectBtn, "FlatFiledCorrectDlg_FPNCorrect" },
        { &m_pPRNUCAcquireBtn, "FlatFiledCorrectDlg_AcquireBright" },
        { &m_pPRNUCCorrectBtn, "FlatFiledCorrectDlg_PRNUCorrect" },
    };
    for (int i = 0; i < 4; ++i) {
        *buttons[i].button = makeButton(QStringLiteral("#606060"));
        (*buttons[i].button)->setObjectName(QLatin1String(buttons[i].name));
        m_pStepRows[i] = makeStepRow(i + 1, *buttons[i].button);
    }
    m_pPRNUHeading = makeLabel(QStringLiteral("#4C4C4C"), 11, true);
    // A reference to the pointer, so that the new label lands in the member array and not in a
    // loop copy.
    for (CustomLabel*& hint : m_pPRNUHints) {
        hint = makeLabel(QStringLiteral("#808080"), 11, false);
        hint->setFixedWidth(240);
        hint->setWordWrap(true);
    }
    m_pAdvancedBtn = new CustomPushButton(this, CustomPushButton::Default);
    m_pAdvancedBtn->cSetFontColor(QStringLiteral("#808080"), Custom::Normal);
    m_pAdvancedBtn->cSetFontSize(11, Custom::Normal);
    m_pAdvancedBtn->hide();
    return true;
}

// The fixed width of 2 counts in InitLayout, where margins are chosen to centre this line under
// the badges.
QWidget* FlatFiledCorrectDlg::CreateVLine(bool dotted)
{
    auto* line = new CustomLineWidget(this);
    line->cSetLineType(CustomLineWidget::Vertical);
    line->cSetIsDottedLine(dotted);
    line->cSetBackgroundColor(QStringLiteral("#DEDEDE"), Custom::Normal);
    line->setFixedWidth(2);
    return line;
}

// Builds two columns parted by a solid line: device name, plot and log on the left, the
// calibration steps on the right.
bool FlatFiledCorrectDlg::InitLayout()
{
    auto* central = new CustomWidget(this);
    auto* main = new QHBoxLayout(central);
    main->setContentsMargins(16, 0, 10, 0);
    main->setSpacing(0);

    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 16, 0, 14);
    left->setSpacing(10);
    auto* device = new QHBoxLayout;
    device->setSpacing(5);
    device->addWidget(m_pDeviceCaption);
    device->addWidget(m_pDeviceName);
    device->addStretch();
    left->addLayout(device);
    left->addWidget(m_pPixelPlot);
    left->addWidget(m_pTable);
    main->addLayout(left);
    main->addSpacing(32);
    main->addWidget(CreateVLine(false));
    main->addSpacing(14);

    // Rows with a connector: the dotted line runs under the badges' centres.
    auto connectorRow = [this](QLayout* beside, int top, int bottom) {
        auto* row = new QHBoxLayout;
        // The line covers pixels 8 and 9, so its middle is at 9, the middle of an 18 pixel badge.
        // A change to the badge size or line width needs a new margin here and in shortConnector.
        row->setContentsMargins(8, top, 0, bottom);
        // Lines the text up with the buttons: 8 + 2 + 14 = 24 pixels, the same as the badge's 18
        // plus the spacing of 6 in makeStepRow.
        row->setSpacing(14);
        row->addWidget(CreateVLine(true));
        row->addLayout(beside);
        return row;
    };
    // A dotted piece of 10 pixels between two step rows; with the 4 pixels of spacing above and
    // below, the rows stand 18 pixels apart.
    auto shortConnector = [this] {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(8, 0, 0, 0);
        QWidget* line = CreateVLine(true);
        line->setFixedHeight(10);
        row->addWidget(line);
        row->addStretch();
        return row;
    };

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 16, 0, 10);
    right->setSpacing(0);
    auto* fpnText = new QVBoxLayout;
    fpnText->setContentsMargins(0, 0, 0, 18);
    fpnText->setSpacing(10);
    fpnText->addWidget(m_pFPNHeading);
    fpnText->addWidget(m_pFPNHint);
    right->addLayout(connectorRow(fpnText, 0, 0));
    right->addWidget(m_pStepRows[0]);
    right->addSpacing(4);
    right->addLayout(shortConnector());
    right->addSpacing(4);
    right->addWidget(m_pStepRows[1]);
    auto* prnuText = new QVBoxLayout;
    prnuText->setContentsMargins(0, 24, 0, 24);
    prnuText->setSpacing(3);
    prnuText->addWidget(m_pPRNUHeading);
    prnuText->addSpacing(7);
    for (CustomLabel* hint : m_pPRNUHints)
        prnuText->addWidget(hint);
    right->addLayout(connectorRow(prnuText, 0, 0));
    right->addWidget(m_pStepRows[2]);
    right->addSpacing(4);
    right->addLayout(shortConnector());
    right->addSpacing(4);
    right->addWidget(m_pStepRows[3]);
    right->addStretch();
    right->addWidget(m_pAdvancedBtn, 0, Qt::AlignRight);
    main->addLayout(right);
    cSetCentralWidget(central);
    return true;
}

// Connects the controls and the job's end signal; the first connection that fails makes the result
// false.
bool FlatFiledCorrectDlg::InitSignals()
{
    if (!connect(m_pManualAction, &QAction::triggered, this, &FlatFiledCorrectDlg::OnActionUserManual))
        return false;
    if (!connect(
            m_pFPNCAcquireBtn, &QPushButton::clicked, this, &FlatFiledCorrectDlg::OnFPNCAcquireBtnClicked)
        || !connect(
            m_pFPNCCorrectBtn, &QPushButton::clicked, this, &FlatFiledCorrectDlg::OnFPNCCorrectBtnClicked)
        || !connect(
            m_pPRNUCAcquireBtn, &QPushButton::clicked, this, &FlatFiledCorrectDlg::OnPRNUCAcquireBtnClicked)
        || !connect(
            m_pPRNUCCorrectBtn, &QPushButton::clicked, this, &FlatFiledCorrectDlg::OnPRNUCCorrectBtnClicked))
        return false;
    if (!connect(m_pAdvancedBtn, &QPushButton::clicked, this, &FlatFiledCorrectDlg::OnAdvancedSetBtnClicked))
        return false;
    // Blocking, so that the job stays in its emit until the slot has returned. The signal must
    // therefore be emitted from the job's thread only: emitted on the GUI thread, it would wait
    // for itself for ever.
    return connect(this, &FlatFiledCorrectDlg::SigNotifyAcquireImgEnd, this,
        &FlatFiledCorrectDlg::OnNotifyAcquireImgEnd, Qt::BlockingQueuedConnection);
}

// Sets up the log at the width of the plot above it. With the header and each row 32 pixels high,
// the height of 148 shows about three and a half rows before scrolling.
void FlatFiledCorrectDlg::InitTableWidget()
{
    if (!m_pTable)
        return;
    m_pTable->setFixedSize(448, 148);
    m_pTable->setIconSize(QSize(30, 30));
    auto* header = new CustomStyleHeaderView(Qt::Horizontal, m_pTable);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont font(Custom::globalFontFamily());
    font.setPixelSize(12);
    font.setWeight(75);
    header->setFont(font);
    header->setPalette(QPalette(QColor(QStringLiteral("#616161"))));
    header->setFixedHeight(32);
    m_pTable->setHorizontalHeader(header);
    m_pTable->setWordWrap(false);
    m_pTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pTable->setShowGrid(true);
    m_pTable->setAlternatingRowColors(true);
    m_pTable->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The columns must exist before the loop below, as a resize mode can only be given to a
    // section that is there.
    m_pTable->setColumnCount(3);
    // The first column holds the icon and the heading "Status" in its bold font.
    const int widths[3] = { 64, 224, 160 };
    for (int column = 0; column < 3; ++column) {
        header->setSectionResizeMode(column, QHeaderView::Interactive);
        m_pTable->setColumnWidth(column, widths[column]);
    }
    m_pTable->setHorizontalHeaderLabels({ tr("Status"), tr("Task"), tr("Time") });
}

// An unknown status gives an empty path, and AddInfoToTableWidget then leaves the cell without an
// icon.
QString FlatFiledCorrectDlg::GetStatusIcon(INFO_STATUS status)
{
    switch (status) {
    case StatusFailed:
        return QStringLiteral(":/Vesk/Hint/ResultSerious.png");
    case StatusWarning:
        return QStringLiteral(":/Vesk/Hint/ResultMedium.png");
    case StatusSucceeded:
        return QStringLiteral(":/Vesk/Hint/ResultNormal.png");
    }
    return QString();
}

// Only StatusSucceeded gives the success text; a warning reads as a failure here, though its icon
// differs. The text is made from status and type at each call, so a redraw after a language change
// comes out translated.
QString FlatFiledCorrectDlg::GetOperateInfo(const _CORRECT_INFO_& info)
{
    const bool ok = info.status == StatusSucceeded;
    switch (info.type) {
    case FPNCorrect:
        return ok ? tr("FPN calibration completed.") : tr("FPN calibration failed.");
    case FPNCAcquire:
        return ok ? tr("FPNC image acquired.") : tr("Acquiring FPNC image failed.");
    case PRNUCorrect:
        return ok ? tr("PRNU calibration completed.") : tr("PRNU calibration failed.");
    case PRNUCAcquire:
        return ok ? tr("PRNUC image acquired.") : tr("Acquiring PRNUC image failed.");
    }
    return ok ? tr("Operation succeeded.") : tr("Operation failed.");
}

// Adds a row at the top, so the newest step is seen first. With store set, the entry is also kept
// in m_lstInfo, from which the table can be rebuilt.
void FlatFiledCorrectDlg::AddInfoToTableWidget(
    INFO_STATUS status, INFO_TYPE type, const QString& time, bool store)
{
    _CORRECT_INFO_ info;
    info.status = status;
    info.type = type;
    info.time = time;
    if (store)
        m_lstInfo.append(info);
    if (!m_pTable)
        return;
    m_pTable->insertRow(0);
    m_pTable->setRowHeight(0, 32);
    auto* icon = new QTableWidgetItem;
    const QString iconPath = GetStatusIcon(status);
    if (!iconPath.isEmpty())
        icon->setData(Qt::DecorationRole, QIcon(iconPath));
    // The table takes ownership of the items set into it, so they are not deleted here.
    m_pTable->setItem(0, 0, icon);
    QFont font(Custom::globalFontFamily());
    font.setPixelSize(12);
    // The icon takes column 0, so column 1 shows texts[0] and column 2 shows texts[1].
    const QString texts[2] = { GetOperateInfo(info), time };
    for (int column = 1; column < 3; ++column) {
        auto* item = new QTableWidgetItem(texts[column - 1]);
        item->setFont(font);
        item->setForeground(QColor(QStringLiteral("#666666")));
        m_pTable->setItem(0, column, item);
    }
}

// Rebuilds the rows from m_lstInfo so that their texts follow the current language.
void FlatFiledCorrectDlg::UpdateTableWidgetInfo()
{
    if (!m_pTable)
        return;
    // clear also removes the header labels, which are therefore set again, but it keeps the row
    // count, hence the reset to 0.
    m_pTable->clear();
    m_pTable->setHorizontalHeaderLabels({ tr("Status"), tr("Task"), tr("Time") });
    m_pTable->setRowCount(0);
    // Replayed from oldest to newest; as each row goes in at the top, the newest ends up first
    // again. The store flag must be false, or the list would grow while it is being walked and
    // every entry would be doubled.
    for (const _CORRECT_INFO_& info : qAsConst(m_lstInfo))
        AddInfoToTableWidget(info.status, info.type, info.time, false);
}

// Takes what the camera supports and adds the order of work. With both supported, the PRNU buttons
// stay off until the FPN calibration has been clicked; with fpn false and prnu true they are on at
// once. The dialog's four step buttons are handled together, so nothing changes unless all of them
// exist.
void FlatFiledCorrectDlg::applyButtonStates(bool fpn, bool prnu)
{
    if (!m_pFPNCAcquireBtn || !m_pFPNCCorrectBtn || !m_pPRNUCAcquireBtn || !m_pPRNUCCorrectBtn)
        return;
    m_pFPNCAcquireBtn->setEnabled(fpn);
    m_pFPNCCorrectBtn->setEnabled(fpn);
    // The PRNU calibration builds on an FPN one, when the camera has one.
    const bool prnuNow = prnu && (!fpn || m_bFPNClicked);
    m_pPRNUCAcquireBtn->setEnabled(prnuNow);
    m_pPRNUCCorrectBtn->setEnabled(prnuNow);
}

// Derives support from the entries ShadingSelector offers. Without a camera the buttons stay as
// they were; with a camera whose selector cannot be read, both flags stay false and all four are
// disabled.
void FlatFiledCorrectDlg::UpdateBtnEnable()
{
    const QCameraBasicTask::CameraTaskRef camera = cameraOf(m_lCameraId);
    if (!camera)
        return;
    _VESKCC_ENUMVALUE_T value {};
    bool fpn = false, prnu = false;
    if (!camera->GetEnumerationNodePropertyValue(QStringLiteral("ShadingSelector"), &value, nullptr, true)) {
        qCritical("Get ShadingSelector value failed.");
    } else {
        // Limits the count the camera reports to VESK_MAX_ENUM_ENTRIES, so that a larger number
        // cannot lead the loop on past that limit.
        const unsigned count = qMin<unsigned>(value.nSupportedNum, VESK_MAX_ENUM_ENTRIES);
        for (unsigned i = 0; i < count; ++i) {
            fpn = fpn || value.nSupportValue[i] == 0;
            prnu = prnu || value.nSupportValue[i] == 1;
        }
    }
    applyButtonStates(fpn, prnu);
}

// In this layout the presence of a calibration command node in the tree is what shows support.
// Without a tree the buttons keep their state.
void FlatFiledCorrectDlg::UpdateBtnEnableNew()
{
    IVeskFeatureTree* tree = treeOf(m_lCameraId);
    if (!tree)
        return;
    const bool fpn = tree->propertyItemByName(QStringLiteral("FPNCCorrection")) != nullptr;
    const bool prnu = tree->propertyItemByName(QStringLiteral("PRNUCCorrection")) != nullptr;
    qCritical("bSupportFPNCCorrect = %d.", fpn ? 1 : 0);
    qCritical("bSupportPRNUCCorrect = %d.", prnu ? 1 : 0);
    applyButtonStates(fpn, prnu);
}

void FlatFiledCorrectDlg::updateButtons()
{
    if (m_bIsNewFFCorrect)
        UpdateBtnEnableNew();
    else
        UpdateBtnEnable();
}

// Builds the shown name from the tree, preferring the user's own name over the model name and
// adding the serial number. A user name of Left with serial 123 gives Left (123); an empty user
// name with model M1 gives M1 (123). An empty result means not known yet, so notify and showEvent
// try again later.
QString FlatFiledCorrectDlg::GetGetDeviceName()
{
    IVeskFeatureTree* tree = treeOf(m_lCameraId);
    QTaskManager* manager = QTaskManager::Instance();
    const QTaskManager::TaskRef task = manager ? manager->GetTaskRefByID(m_lCameraId, false, false) : nullptr;
    if (!tree || !task || !task->_CameraTaskRef())
        return QString();
    VeskPropertyTreeItem* userItem = tree->propertyItemByName(QStringLiteral("DeviceUserID"));
    // The absence of this item ends the search, even if model and serial could be read; only an
    // item that is there but empty falls back to the model name.
    if (!userItem)
        return QString();
    QString user = shownValue(userItem);
    const QString serial = shownValue(tree->propertyItemByName(QStringLiteral("DeviceSerialNumber")));
    if (user.isEmpty())
        user = shownValue(tree->propertyItemByName(QStringLiteral("DeviceModelName")));
    if (!user.isEmpty() && !serial.isEmpty())
        return QStringLiteral("%1 (%2)").arg(user, serial);
    // Reached when the name or the serial number is missing. Camera Link and GenTL devices then
    // use the camera name held by the task; others show whichever of the two parts there is.
    if (task->_GetDevType() == kCameraLink || task->_IsGenTLInterface())
        return task->_GetCameraName();
    return user.isEmpty() ? serial : user;
}

// Sets all texts for the current language, at start and after each language change. It stops at
// the first widget that is missing, so the order here follows the order of creation.
void FlatFiledCorrectDlg::UpdateText()
{
    CustomTitleBar* title = cTitleBar();
    if (!title)
        return;
    title->cSetTitleText(tr("Flat Field Correction Tool"));
    if (!m_pHelpBtn || !m_pHelpMenu)
        return;
    m_pHelpBtn->setText(tr("Help"));
    m_pHelpMenu->setTitle(tr("Help"));
    if (!m_pManualAction)
        return;
    m_pManualAction->setText(tr("User Manual"));
    if (!m_pDeviceCaption || !m_pDeviceName)
        return;
    m_pDeviceCaption->setText(tr("Device Name : "));
    m_pDeviceName->setText(m_strDeviceName);
    if (!m_pPixelPlot)
        return;
    m_pPixelPlot->UpdateText();
    if (!m_pFPNHeading || !m_pFPNHint || !m_pPRNUHeading)
        return;
    m_pFPNHeading->setText(tr("Preparation for FPN Calibration"));
    m_pFPNHint->setText(
        tr("It is recommended to operate with the lens covered, and the line height will be set "
           "to 2048 during the operation."));
    m_pPRNUHeading->setText(tr("Preparation for PRNU Calibration"));
    // The macro only marks the texts for the translation tools; tr does the lookup at run time.
    // Its context has to be the class name, because that is where tr searches.
    static const char* const hints[3] = {
        QT_TRANSLATE_NOOP("FlatFiledCorrectDlg",
            "1. Make sure that the white paper covers the entire field of view and is out of focus, and then "
            "click the correct button."),
        QT_TRANSLATE_NOOP("FlatFiledCorrectDlg",
            "2. The grayscale value of the center area in the image should be kept between 120 to 180."),
        QT_TRANSLATE_NOOP("FlatFiledCorrectDlg",
            "3. The difference between the grayscale value of the center and edge areas should not be more "
            "than 8 times."),
    };
    for (int i = 0; i < 3; ++i) {
        if (!m_pPRNUHints[i])
            return;
        m_pPRNUHints[i]->setText(tr(hints[i]));
    }
    const struct {
        CustomPushButton* button;
        const char* text;
    } buttons[] = {
        { m_pFPNCAcquireBtn, QT_TRANSLATE_NOOP("FlatFiledCorrectDlg", "Acquire Dark Image") },
        { m_pFPNCCorrectBtn, QT_TRANSLATE_NOOP("FlatFiledCorrectDlg", "Perform FPN Calibration") },
        { m_pPRNUCAcquireBtn, QT_TRANSLATE_NOOP("FlatFiledCorrectDlg", "Acquire Bright Image") },
        { m_pPRNUCCorrectBtn, QT_TRANSLATE_NOOP("FlatFiledCorrectDlg", "Perform PRNU Calibration") },
    };
    for (const auto& b : buttons) {
        if (!b.button)
            return;
        b.button->setText(tr(b.text));
        // Fits the button to the new caption with 15 pixels to spare: a size hint of 120 gives a
        // width of 135. It has to follow setText, as the hint depends on the caption.
        b.button->setFixedWidth(b.button->sizeHint().width() + 15);
    }
    if (!m_pAdvancedBtn)
        return;
    m_pAdvancedBtn->setText(tr("Advanced Settings >"));
    // Comes last, so an early return above leaves the log in the language it had.
    UpdateTableWidgetInfo();
}

// Opens the manual installed beside the program. ENG selects the English one, and every other
// language gets the Chinese one.
void FlatFiledCorrectDlg::OnActionUserManual()
{
    const QString name = QStringLiteral("User_Manual_FlatFiledCorrectTool_")
        + (VeskInterface::language(false) == QLatin1String("ENG") ? QStringLiteral("English")
                                                                  : QStringLiteral("Chinese"));
    // With English, a neutral build opens doc/User_Manual_FlatFiledCorrectTool_English.pdf, and
    // other builds open index.html in the folder doc/User_Manual_FlatFiledCorrectTool_English.
    const QString path = VeskInterface::isNeutralVision()
        ? QCoreApplication::applicationDirPath() + QStringLiteral("/doc/%1.pdf").arg(name)
        : QCoreApplication::applicationDirPath() + QStringLiteral("/doc/%1/index.html").arg(name);
    if (!VeskFlatFieldHooks::get().openUrl(QUrl::fromLocalFile(path)))
        qCritical().noquote() << QStringLiteral("Open the user manual failed: %1").arg(path);
}

void FlatFiledCorrectDlg::OnAdvancedSetBtnClicked()
{
}

// The texts were translated when they were set, so they have to be set again when the language
// changes. The base class still gets every event, this one included.
void FlatFiledCorrectDlg::changeEvent(QEvent* event)
{
    if (event && event->type() == QEvent::LanguageChange)
        UpdateText();
    CustomMainWindow::changeEvent(event);
}

// Checks support again at each showing, since the tree or the camera connection may have come or
// gone while the dialog was hidden.
void FlatFiledCorrectDlg::showEvent(QShowEvent* event)
{
    updateButtons();
    // The tree names the device before it makes the tool when the camera
    // is the current one; the name is taken at the first showing then.
    if (m_strDeviceName.isEmpty()) {
        m_strDeviceName = GetGetDeviceName();
        if (m_pDeviceName)
            m_pDeviceName->setText(m_strDeviceName);
    }
    CustomMainWindow::showEvent(event);
}
