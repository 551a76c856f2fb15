#include "VeskDeadPixelDialog.h"

#include "VeskDpcTable.h"

#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QTaskManager.h>
#include <VeskListenTools.h>
#include <VeskSaveTools.h>

#include <basekit/VeskErrorDefine.h>
#include <basekit/VeskFunction.h>
#include <skinkit/Custom.h>
#include <skinkit/CustomLoadingDialog.h>
#include <skinkit/CustomMessageBox.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomSaveDoneHintDlg.h>
#include <skinkit/CustomTitleBar.h>

#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QMutexLocker>
#include <QSaveFile>
#include <QVBoxLayout>
#include <QtConcurrent>
#include <QtDebug>

#include <new>

namespace {

VeskDeadPixelDialog::FileChooser& fileChooser()
{
    static VeskDeadPixelDialog::FileChooser s_chooser;
    return s_chooser;
}

// The save dialog keeps a name that ends with its default suffix or one of
// these, compared case by case: a name typed with ".csv" in any case names a
// CSV file already and is taken as it stands.
QStringList csvSuffixes()
{
    QStringList suffixes;
    for (int upper = 0; upper < 8; ++upper) {
        QString suffix = QStringLiteral("csv");
        for (int i = 0; i < suffix.size(); ++i) {
            if (upper & (1 << i))
                suffix[i] = suffix.at(i).toUpper();
        }
        suffixes << suffix;
    }
    return suffixes;
}

QString errorDetail(int code)
{
    return VeskInterface::GenerateErrorDesc(code) + QStringLiteral("\r\n")
        + VeskInterface::IntCode2DisplayCode(unsigned(code));
}

// Puts the camera's heartbeat time-out back however the transfer ends.
class HeartbeatRestore {
public:
    HeartbeatRestore(QCameraTask* camera, long long value)
        : m_camera(camera)
        , m_value(value)
    {
    }
    ~HeartbeatRestore()
    {
        if (!m_camera->SetIntegerNodePropertyValue(QStringLiteral("GevHeartbeatTimeout"), m_value))
            qCritical() << "Dead-pixel transfer: the heartbeat time-out could not be set back to" << m_value;
    }
    HeartbeatRestore(const HeartbeatRestore&) = delete;
    HeartbeatRestore& operator=(const HeartbeatRestore&) = delete;

private:
    QCameraTask* m_camera;
    long long m_value;
};

} // namespace

VeskDeadPixelDialog::VeskDeadPixelDialog(long cameraId, QWidget* parent)
    : CustomMainWindow(parent)
    , m_lCameraID(cameraId)
{
    if (!initUI())
        throw std::bad_alloc();
    VeskListenTools::instance()->addListener(this, VeskListenTools::PriorityLevel1);
}

VeskDeadPixelDialog::~VeskDeadPixelDialog()
{
    VeskListenTools::instance()->removeListener(this);
    // The job reports to this object: it must be over before the object goes.
    m_future.waitForFinished();
}

bool VeskDeadPixelDialog::initUI()
{
    CustomTitleBar* title = cTitleBar();
    if (!title)
        return false;
    title->cSetTitleControls(CustomTitleBar::CloseBtn);

    m_pImportBtn = new CustomPushButton(this, CustomPushButton::GrayWhite);
    m_pExportBtn = new CustomPushButton(this, CustomPushButton::GrayWhite);
    m_pImportBtn->setObjectName(QStringLiteral("VeskDeadPixelDialog_Import"));
    m_pExportBtn->setObjectName(QStringLiteral("VeskDeadPixelDialog_Export"));
    for (CustomPushButton* button : { m_pImportBtn, m_pExportBtn })
        button->setFixedSize(90, 32);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addSpacing(30);
    row->addWidget(m_pImportBtn);
    row->addSpacing(30);
    row->addWidget(m_pExportBtn);
    row->addSpacing(30);
    column->addSpacing(20);
    column->addLayout(row);
    column->addSpacing(20);
    cSetCentralWidget(central);
    updateText();

    connect(m_pImportBtn, &QPushButton::clicked, this, &VeskDeadPixelDialog::onImport);
    connect(m_pExportBtn, &QPushButton::clicked, this, &VeskDeadPixelDialog::onExport);
    // Queued also when the job runs on this thread (a wait for a job not
    // started yet runs it here): the result is handled from the event loop,
    // never inside the wait.
    return bool(connect(
        this, &VeskDeadPixelDialog::SigEndExec, this, &VeskDeadPixelDialog::onEndExec, Qt::QueuedConnection));
}

void VeskDeadPixelDialog::updateText()
{
    setWindowTitle(tr("Dead Pixel Correct"));
    if (CustomTitleBar* title = cTitleBar())
        title->cSetTitleText(tr("Dead Pixel Correct"));
    m_pImportBtn->setText(tr("Import"));
    m_pExportBtn->setText(tr("Export"));
}

void VeskDeadPixelDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        updateText();
    CustomMainWindow::changeEvent(event);
}

void VeskDeadPixelDialog::notify(int msg, void* data)
{
    if (msg != VESK_EVENT_FEATURE_TREE_REMOVE || !data || *static_cast<long*>(data) != m_lCameraID)
        return;
    close();
}

bool VeskDeadPixelDialog::isTransferring() const
{
    return m_future.isRunning();
}

void VeskDeadPixelDialog::closeEvent(QCloseEvent* event)
{
    if (isTransferring()) {
        m_bClosePending = true;
        event->ignore();
        return;
    }
    CustomMainWindow::closeEvent(event);
}

void VeskDeadPixelDialog::reject()
{
    if (isTransferring()) {
        m_bClosePending = true;
        return;
    }
    CustomMainWindow::reject();
}

QString VeskDeadPixelDialog::defaultFileName(const QString& model, const QString& serial)
{
    return QStringLiteral("%1_%2_%3")
        .arg(VeskSaveTools::SafePathPart(model), VeskSaveTools::SafePathPart(serial), QStringLiteral("DPC"));
}

unsigned short VeskDeadPixelDialog::BigEndianData2Litter(unsigned short value)
{
    return (unsigned short)((value >> 8) | (value << 8));
}

void VeskDeadPixelDialog::setFileChooser(FileChooser chooser)
{
    fileChooser() = std::move(chooser);
}

QString VeskDeadPixelDialog::chooseFile(QWidget* parent, bool import, const QString& proposedName)
{
    if (fileChooser())
        return fileChooser()(parent, import, proposedName);
    if (import)
        return VeskInterface::getOpenFileName(parent, tr("Select File."), QString(), tr("DPC file (*.CSV)"));
    return Custom::getSaveFileName(parent, tr("Save File."), QString(), proposedName, tr("DPC File(*.CSV)"),
        QStringLiteral("CSV"), csvSuffixes(), nullptr, QFileDialog::Options());
}

void VeskDeadPixelDialog::onExport()
{
    if (isTransferring())
        return;
    QCameraBasicTask* task = QTaskManager::Instance()->GetTaskByID(m_lCameraID, false, false);
    if (!task)
        return;
    const QString path
        = chooseFile(this, false, defaultFileName(task->_GetCameraModelName(), task->_GetCameraSerialNum()));
    if (path.isEmpty())
        return;
    m_strFilePath = path;
    CustomLoadingDialog::showLoading(tr("Exporting the DPC file."), 0);
    startTransfer(false);
}

void VeskDeadPixelDialog::onImport()
{
    if (isTransferring())
        return;
    const QString path = chooseFile(this, true, QString());
    if (path.isEmpty())
        return;
    m_strFilePath = path;
    CustomLoadingDialog::showLoading(tr("Importing the DPC file."), 0);
    startTransfer(true);
}

void VeskDeadPixelDialog::startTransfer(bool bImport)
{
    m_pImportBtn->setEnabled(false);
    m_pExportBtn->setEnabled(false);
    const long cameraId = m_lCameraID;
    const QString path = m_strFilePath;
    m_future = QtConcurrent::run([this, bImport, cameraId, path] {
        QString summary;
        const QString error = ExecProc(bImport, cameraId, path, &summary);
        {
            QMutexLocker lock(&m_summaryMutex);
            m_strSummary = summary;
        }
        emit SigEndExec(bImport, error);
    });
}

QString VeskDeadPixelDialog::ExecProc(bool bImport, long cameraId, const QString& path, QString* summary)
{
    // Own references: the camera may be closed while the job runs.
    const QTaskManager::TaskRef task = QTaskManager::Instance()->GetTaskRefByID(cameraId, false, false);
    const QCameraBasicTask::CameraTaskRef cameraRef = task ? task->_CameraTaskRef() : nullptr;
    QCameraTask* camera = cameraRef.get();
    if (!camera)
        return tr("Failed to find the camera.");

    // Only table 0 is ever transferred.
    _VESKCC_ENUMVALUE_T tables {};
    if (camera->GetEnumerationNodePropertyValue(QStringLiteral("DPCTableNum"), &tables)
        && tables.nCurValue >= 2) {
        int code = 0;
        if (!camera->SetEnumerationNodePropertyValue(QStringLiteral("DPCTableSelector"), 0, &code))
            return tr("Failed to select the camera's first dead-pixel table.") + QLatin1Char(' ')
                + errorDetail(code);
    }

    // Without its limits no entry can be checked: a guess would drop or
    // take entries silently.
    _VESKCC_INTVALUE_EX_T widthMax {};
    _VESKCC_INTVALUE_EX_T heightMax {};
    if (!camera->GetIntegerNodePropertyValue(QStringLiteral("WidthMax"), &widthMax)
        || !camera->GetIntegerNodePropertyValue(QStringLiteral("HeightMax"), &heightMax))
        return tr("Failed to read the camera's largest image size (WidthMax, HeightMax).");
    const VeskDpcTable::Limits limits { widthMax.nCurValue, heightMax.nCurValue };

    // The link must not time out during a long transfer; the former value
    // comes back on every way out from here.
    _VESKCC_INTVALUE_EX_T heartbeat {};
    const long long keptHeartbeat
        = camera->GetIntegerNodePropertyValue(QStringLiteral("GevHeartbeatTimeout"), &heartbeat)
        ? heartbeat.nCurValue
        : kDefaultHeartbeat;
    if (!camera->SetIntegerNodePropertyValue(QStringLiteral("GevHeartbeatTimeout"), kTransferHeartbeat))
        qCritical() << "Dead-pixel transfer: the heartbeat time-out could not be raised.";
    const HeartbeatRestore restore(camera, keptHeartbeat);

    _VESKCC_INTVALUE_EX_T lengthValue {};
    if (!camera->GetIntegerNodePropertyValue(QStringLiteral("DPCValueAll_LEN"), &lengthValue))
        return tr("Failed to read the length of the camera's dead-pixel table.");
    const long long length = lengthValue.nCurValue;
    // Checked before anything is allocated for it.
    if (!VeskDpcTable::isValidLength(length))
        return tr("The camera's dead-pixel table length (%1 bytes) is not usable.").arg(length);
    const int entries = int(length / 4);
    const bool bigEndian = camera->ExportDpcDataMode();

    if (bImport) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return tr("Failed to open the file.");
        const qint64 size = file.size();
        if (size > kMaxFileSize)
            return tr("The file is too large for a dead-pixel table.");
        // Read by the file's own size: a buffer of the largest size taken
        // would be allocated and given back on every import. Only a file
        // that grew since, or one without a size, reads on to that limit.
        QByteArray csv = file.read(size + 1);
        if (csv.size() > size)
            csv += file.read(kMaxFileSize + 1 - csv.size());
        file.close();
        VeskDpcTable::Import in = VeskDpcTable::fromCsv(csv, length, limits, bigEndian);
        // A file that gives no entry (not a table at all, or an empty one)
        // would only wipe the camera's table.
        if (in.stored == 0) {
            QString refusal = tr("The file holds no dead-pixel entry; the camera's table was not changed.");
            if (in.skipped)
                refusal += QLatin1Char(' ')
                    + tr("%1 lines skipped: not an entry within the image.").arg(in.skipped);
            return refusal;
        }
        int code = 0;
        if (!camera->SetValueFromReg(kTableAddress, in.table.data(), length, &code))
            return tr("Failed to write the dead-pixel table to the camera.") + QLatin1Char(' ')
                + errorDetail(code);
        QStringList lines { tr("%1 of %2 entries stored.").arg(in.stored).arg(entries) };
        if (in.skipped)
            lines << tr("%1 lines skipped: not an entry within the image.").arg(in.skipped);
        if (in.surplus)
            lines << tr("%1 entries beyond the table's %2 not imported.").arg(in.surplus).arg(entries);
        *summary = lines.join(QLatin1Char(' '));
        return QString();
    }

    QByteArray table(int(length), '\0');
    int code = 0;
    if (!camera->GetValueFromReg(kTableAddress, table.data(), length, &code))
        return tr("Failed to read the dead-pixel table from the camera.") + QLatin1Char(' ')
            + errorDetail(code);
    const VeskDpcTable::Export out = VeskDpcTable::toCsv(table, limits, bigEndian, tr("H"), tr("Y"));
    // The file is replaced only by a complete table.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return tr("Failed to open the file.");
    if (file.write(out.csv) != out.csv.size() || !file.commit())
        return tr("Failed to write the file.");
    *summary = tr("%1 of %2 entries written.").arg(out.written).arg(entries);
    return QString();
}

void VeskDeadPixelDialog::onEndExec(bool bImport, const QString& strError)
{
    // The job ends right after its report.
    m_future.waitForFinished();
    CustomLoadingDialog::hideLoading(0);
    m_pImportBtn->setEnabled(true);
    m_pExportBtn->setEnabled(true);
    QString summary;
    {
        QMutexLocker lock(&m_summaryMutex);
        summary = m_strSummary;
    }
    if (m_bClosePending) {
        // The camera is going: nobody waits for the result any more.
        qCritical().noquote() << QStringLiteral("Dead-pixel %1 ended as the dialog closed: %2")
                                     .arg(bImport ? QStringLiteral("import") : QStringLiteral("export"),
                                         strError.isEmpty() ? summary : strError);
        close();
        return;
    }
    // The outcome is the box's heading and what happened its text: the
    // heading shows two lines, the text grows with its lines.
    if (!strError.isEmpty()) {
        CustomMessageBox::information(this, strError, tr("Prompt"), CustomMainWindow::OKBtn,
            bImport ? tr("Not imported.") : tr("Not exported."), false);
        return;
    }
    if (bImport) {
        CustomMessageBox::information(
            this, summary, tr("Prompt"), CustomMainWindow::OKBtn, tr("Imported."), false);
        return;
    }
    CustomSaveDoneHintDlg hint(this, QString(), QString());
    hint.SetMsgText(tr("Exported.") + QLatin1Char(' ') + summary, QDir::toNativeSeparators(m_strFilePath));
    hint.exec();
}
