/*
 * Moves one device file between a camera and a local .ubq file, in a modal dialog with an Import
 * and an Export button. A button leads to a file choice, then to startTransfer, which hands the
 * worker its job, starts it and stays inside the progress window's event loop. In that loop a
 * timer polls the camera task for byte counts, until the worker's end signal closes the window and
 * a result box is shown. The local path and the note about an old text form are kept in members,
 * because they are set before the transfer and read again when it ends. Camera, feature tree and
 * selector are looked up anew at each use, so a camera that has gone shows up as a null result.
 */
#include "VeskFileAccessDialog.h"

#include "VeskProgressDialog.h"

#include <CTreeEnumationItemValue.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QTaskManager.h>
#include <VeskFileAccessThread.h>
#include <VeskListenTools.h>
#include <VeskMainFeatureWidget.h>
#include <VeskPropertyTreeItem.h>
#include <VeskSaveTools.h>

#include <basekit/VeskFunction.h>

#include <skinkit/Custom.h>
#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomMessageBox.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomSaveDoneHintDlg.h>
#include <skinkit/CustomTitleBar.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QtDebug>

namespace {

// The longest local path the SDK takes, in UTF-8 bytes.
constexpr int kMaxPathBytes = 256;
constexpr int kProgressPeriodMs = 200;

// One chooser for all dialogs, created on first use. Its two functions start empty, and openFile
// and saveFile test them separately, so replacing one leaves the other on the program's own file
// dialog.
VeskFileAccessDialog::FileChooser& chooser()
{
    static VeskFileAccessDialog::FileChooser s_chooser;
    return s_chooser;
}

QString openFile(QWidget* parent, const QString& caption, const QString& filter)
{
    if (chooser().openFile)
        return chooser().openFile(parent, caption, filter);
    return VeskInterface::getOpenFileName(parent, caption, QString(), filter);
}

QString saveFile(QWidget* parent, const QString& caption, const QString& name, const QString& filter,
    const QString& suffix)
{
    if (chooser().saveFile)
        return chooser().saveFile(parent, caption, name, filter, suffix);
    return Custom::getSaveFileName(parent, caption, QString(), name, filter, suffix);
}

// Needs a path that ends in a four-character suffix, since it cuts by length and doesn't look:
// "D:/x/LUT.ubq" becomes "D:/x/LUT.txt". onImport checks the suffix before calling it.
QString textFormOf(const QString& ubqPath)
{
    return ubqPath.left(ubqPath.size() - 4) + QStringLiteral(".txt");
}

} // namespace

void VeskFileAccessDialog::setFileChooser(const FileChooser& fileChooser)
{
    chooser() = fileChooser;
}

VeskFileAccessDialog::VeskFileAccessDialog(long cameraId, QWidget* parent)
    : CustomMainWindow(parent)
    , m_lCameraID(cameraId)
{
    setObjectName(QStringLiteral("VeskFileAccessDialog"));
    initUI();
    m_pThread = std::make_unique<VeskFileAccessThread>(cameraId);
    m_pTimer = new QTimer(this);
    connect(this, &CustomMainWindow::cSigButtonClick, this, &VeskFileAccessDialog::onButtonCliked);
    connect(m_pThread.get(), &VeskFileAccessThread::SigEndFileAccessThread, this,
        &VeskFileAccessDialog::onEndThread);
    connect(m_pTimer, &QTimer::timeout, this, &VeskFileAccessDialog::updateProgress);
    // initUI must have run by now, as it creates the list filled here. The list's change signal is
    // connected only after the filling, so the buttons are set once, by the direct updateButtons
    // call, and not during each step of it.
    if (!initComboInfo()) {
        m_bSupport = false;
        for (int i = 0; i < 2; ++i) {
            if (CustomPushButton* button = cButton(i))
                button->setEnabled(false);
        }
    } else {
        // A transfer needs a device file: nothing chosen, nothing to move.
        connect(m_pFileCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &VeskFileAccessDialog::updateButtons);
        updateButtons();
    }
    // Registered last, because notify uses the timer without a null check.
    VeskListenTools::instance()->addListener(this, VeskListenTools::PriorityLevel1);
}

VeskFileAccessDialog::~VeskFileAccessDialog()
{
    // Unregistered first, so that no tree event reaches the dialog while its parts are being taken
    // down.
    VeskListenTools::instance()->removeListener(this);
    m_pTimer->stop();
    // Waits for a transfer still running.
    m_pThread.reset();
}

// The result tells only whether the dialog was shown, not whether a transfer succeeded. The dialog
// lives on the stack, so its destructor runs before this returns.
bool VeskFileAccessDialog::runForCamera(long cameraId, QWidget* parent)
{
    VeskFileAccessDialog dialog(cameraId, parent);
    if (!dialog.IsSupport())
        return false;
    dialog.exec();
    return true;
}

void VeskFileAccessDialog::initUI()
{
    cEnableDefualtShadow();
    if (CustomTitleBar* title = cTitleBar()) {
        title->cSetTitleText(tr("File Access"));
        title->cSetTitleControls(CustomTitleBar::CloseBtn);
    }
    auto* central = new QWidget(this);
    auto* label = new CustomLabel(central);
    label->setText(tr("Device Feature"));
    label->cSetFontSize(13);
    label->cSetFontColor(QStringLiteral("DB_COLOR_CommonColor_Font_Little_Black"));
    m_pFileCombo = new CustomComboBox(central, CustomComboBox::GrayWhite);
    m_pFileCombo->setObjectName(QStringLiteral("VeskFileAccessDialog_FileList"));
    m_pFileCombo->setFixedSize(180, 25);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addSpacing(20);
    row->addWidget(label);
    row->addSpacing(30);
    row->addWidget(m_pFileCombo);
    row->addSpacing(20);
    auto* box = new QVBoxLayout(central);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addSpacing(20);
    box->addLayout(row);
    box->addSpacing(10);
    cSetCentralWidget(central);
    // The order fixes the indexes: 0 is Import and 1 is Export, as onButtonCliked expects.
    cAddCustomButtons({ tr("Import"), tr("Export") });
}

// Null when the panel, the tree or the item is missing, or when the item's value is not an
// enumeration. Callers must test the result, and should not keep it across an event loop, during
// which the tree may go.
CTreeEnumationItemValue* VeskFileAccessDialog::fileSelectorValue() const
{
    VeskMainFeatureWidget* panel = VeskMainFeatureWidget::existingInstance();
    if (!panel)
        return nullptr;
    VeskFeatureTree* tree = panel->featureTree(m_lCameraID, false);
    VeskPropertyTreeItem* item = tree ? tree->propertyItemByName(QStringLiteral("FileSelector")) : nullptr;
    return item ? dynamic_cast<CTreeEnumationItemValue*>(item->value()) : nullptr;
}

bool VeskFileAccessDialog::initComboInfo()
{
    CTreeEnumationItemValue* value = fileSelectorValue();
    if (!value || !m_pFileCombo)
        return false;
    m_pFileCombo->addItems(value->displayList());
    // A value without an entry in the map gives an empty text and so index -1. Setting -1 matters,
    // because a QComboBox filled from empty selects its first entry by itself, which would offer a
    // file nobody chose.
    const QString current = value->valueMap().value(value->m_nValue);
    m_pFileCombo->setCurrentIndex(current.isEmpty() ? -1 : m_pFileCombo->findText(current, Qt::MatchExactly));
    return m_pFileCombo->count() > 0;
}

void VeskFileAccessDialog::updateButtons()
{
    const bool chosen = m_bSupport && m_pFileCombo && m_pFileCombo->currentIndex() >= 0;
    for (int i = 0; i < 2; ++i) {
        if (CustomPushButton* button = cButton(i))
            button->setEnabled(chosen);
    }
}

// Searches the name map backwards, from shown text to key. If two entries share a text, the one
// with the smaller key wins, since QMap iterates in key order. No match gives an empty string.
QString VeskFileAccessDialog::deviceFileName() const
{
    CTreeEnumationItemValue* value = fileSelectorValue();
    if (!value || !m_pFileCombo)
        return QString();
    const QString shown = m_pFileCombo->currentText();
    const QMap<QString, QString> names = value->nameMap();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (it.value() == shown)
            return it.key();
    }
    return QString();
}

QString VeskFileAccessDialog::defaultExportName() const
{
    QTaskManager* registry = QTaskManager::Instance();
    QCameraBasicTask* task = registry ? registry->GetTaskByID(m_lCameraID, false, false) : nullptr;
    if (!task)
        return QString();
    const QString entry = m_pFileCombo ? m_pFileCombo->currentText() : QString();
    // Model, serial and interface identifier come from the device: each
    // becomes one part of a file name, never a path.
    if (task->_IsGenTLInterface())
        return QStringLiteral("%1_%2").arg(
            VeskSaveTools::SafePathPart(task->_GetGenTLInterfaceID()), VeskSaveTools::SafePathPart(entry));
    // All parts go into one arg call, so a "%1" inside a device string is not replaced in turn.
    // Model "A", serial "001" and entry "LUT" give "A_001_LUT".
    return QStringLiteral("%1_%2_%3")
        .arg(VeskSaveTools::SafePathPart(task->_GetCameraModelName()),
            VeskSaveTools::SafePathPart(task->_GetCameraSerialNum()), VeskSaveTools::SafePathPart(entry));
}

void VeskFileAccessDialog::onButtonCliked(int nIndex)
{
    if (nIndex == 0)
        onImport();
    else
        onExport();
}

// Expects m_strLocalPath to be set already. The selector is tested again because the file dialog
// ran an event loop in which the camera may have gone; then nothing starts. Returns only when the
// progress window has ended.
void VeskFileAccessDialog::startTransfer(int type)
{
    if (!m_pThread || !m_pFileCombo || !fileSelectorValue())
        return;
    m_pThread->setThreadInfo(VeskFileAccessThread::ThreadType(type), m_strLocalPath, deviceFileName());
    m_pThread->start(QThread::InheritPriority);
    beginProgress(type == VeskFileAccessThread::THREAD_IMPORT);
}

void VeskFileAccessDialog::onImport()
{
    const QString path
        = openFile(this, QStringLiteral("Select File."), tr("FileAccess File") + QStringLiteral("(*.ubq)"));
    // The comparison is case-sensitive, so "LUT.UBQ" is dropped without a message, just like a
    // cancelled choice.
    if (path.isEmpty() || !path.endsWith(QLatin1String(".ubq")))
        return;
    m_strLocalPath = path;
    // The worker rebuilds the .ubq from its text form first; a text older
    // than the chosen file may not be what the user meant to write.
    const QFileInfo ubq(path), text(textFormOf(path));
    // Only a strictly older text is noted: text of 10:00 beside a .ubq of 10:05 is named in the
    // result, while equal times or a missing text leave the note empty.
    m_strStaleText = text.exists() && text.lastModified() < ubq.lastModified()
        ? QDir::toNativeSeparators(text.filePath())
        : QString();
    startTransfer(VeskFileAccessThread::THREAD_IMPORT);
}

void VeskFileAccessDialog::onExport()
{
    QTaskManager* registry = QTaskManager::Instance();
    if (!registry || !registry->GetTaskByID(m_lCameraID, false, false))
        return;
    const QString path = saveFile(this, QStringLiteral("Save File."), defaultExportName(),
        tr("FileAccess File") + QStringLiteral("(*.ubq)"), QStringLiteral("ubq"));
    if (path.isEmpty())
        return;
    // Counted in UTF-8 bytes, not characters: 100 characters of three bytes each make 300 and are
    // refused, while exactly 256 bytes pass. The test comes before m_strLocalPath is set, so a
    // refused path is not kept.
    if (path.toUtf8().size() > kMaxPathBytes) {
        qCritical("The file path is too long. Export failed.");
        CustomMessageBox::error(nullptr, QString(), QString(), CustomMainWindow::OKBtn,
            tr("The file path is too long. Export failed."));
        return;
    }
    m_strLocalPath = path;
    m_strStaleText.clear();
    startTransfer(VeskFileAccessThread::THREAD_EXPORT);
}

// The window is created once and reused by later transfers. The timer must start before exec(),
// which blocks; its ticks are then delivered by the window's own loop. A worker that finishes at
// once does no harm, because its queued signal waits until that loop runs.
void VeskFileAccessDialog::beginProgress(bool isImport)
{
    if (m_pProgressDlg)
        m_pProgressDlg->initInfo(isImport);
    else
        m_pProgressDlg = new VeskProgressDialog(isImport, this);
    m_pTimer->start(kProgressPeriodMs);
    // The worker's end arrives queued, inside this run.
    m_pProgressDlg->exec();
}

void VeskFileAccessDialog::updateProgress()
{
    if (!m_pProgressDlg)
        return;
    QTaskManager* registry = QTaskManager::Instance();
    QCameraBasicTask* task = registry ? registry->GetTaskByID(m_lCameraID, false, false) : nullptr;
    QCameraTask* camera = task ? task->_CameraTak() : nullptr;
    if (!camera)
        return;
    long long done = 0, total = 0;
    // A failed query knows nothing: the window keeps what it showed rather
    // than falling back to "0/0".
    if (camera->FileAccessProgress(done, total) != 0)
        return;
    m_pProgressDlg->setTotalBytes(total);
    m_pProgressDlg->setCurBytes(done);
}

// Runs inside the progress window's exec(), so beginProgress does not return until this slot,
// result box included, is done. The counts are zeroed because the window is kept for the next
// transfer.
void VeskFileAccessDialog::onEndThread(int nThreadType, bool bResult, QString strError)
{
    if (m_pProgressDlg) {
        m_pProgressDlg->setTotalBytes(0);
        m_pProgressDlg->setCurBytes(0);
        m_pProgressDlg->close();
    }
    m_pTimer->stop();
    // The camera's tree went during the transfer: nobody waits for a result.
    if (m_bCameraGone)
        return;
    if (nThreadType == VeskFileAccessThread::THREAD_EXPORT) {
        if (bResult) {
            QString path = QDir::toNativeSeparators(m_strLocalPath);
            // Shows the text form when no .ubq is found at the chosen path: "LUT.ubq" is then
            // reported as "LUT.txt". Cutting at the last ".ubq" leaves a folder name containing
            // the same letters intact.
            if (!QFileInfo::exists(path) && path.contains(QLatin1String(".ubq")))
                path = path.left(path.lastIndexOf(QLatin1String(".ubq"))) + QStringLiteral(".txt");
            CustomSaveDoneHintDlg hint(this, QString(), QString());
            hint.SetMsgText(tr("Exported."), path, false);
            hint.exec();
        } else {
            CustomMessageBox::information(this, tr("Failed to export.") + QStringLiteral("\r\n") + strError,
                tr("Prompt"), CustomMainWindow::OKBtn, QString(), false);
        }
    } else if (nThreadType == VeskFileAccessThread::THREAD_IMPORT) {
        // The plus signs bind tighter than the conditional, so strError is added only to the
        // failure text. The note about an older text follows in both cases.
        QString message
            = bResult ? tr("Imported.") : tr("Failed to import.") + QStringLiteral("\r\n") + strError;
        if (!m_strStaleText.isEmpty())
            message += QStringLiteral("\r\n")
                + tr("The file was first rebuilt from %1, which is older than it.").arg(m_strStaleText);
        CustomMessageBox::information(this, message, tr("Prompt"), CustomMainWindow::OKBtn, QString(), false);
    }
}

void VeskFileAccessDialog::notify(int event, void* data)
{
    // data is read as a camera id only for this event, so the event must be tested before the
    // pointer is used.
    if (event != VESK_EVENT_FEATURE_TREE_REMOVE || !data)
        return;
    if (*static_cast<long*>(data) != m_lCameraID)
        return;
    // Only this camera's transfer loses its progress and its dialog; the
    // worker still ends its transfer before the dialog goes.
    m_pTimer->stop();
    // Set before the windows close, so that an end signal still to come shows no result box.
    m_bCameraGone = true;
    if (m_pProgressDlg)
        m_pProgressDlg->close();
    close();
}
