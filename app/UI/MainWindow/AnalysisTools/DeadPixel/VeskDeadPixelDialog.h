#pragma once

#include <IVeskListen.h>

#include <skinkit/CustomMainWindow.h>

#include <QFuture>
#include <QMutex>
#include <QString>

#include <functional>

class CustomPushButton;
class QCloseEvent;

// Exports a camera's dead-pixel correction table (device memory at 0x70000,
// see VeskDpcTable) to a CSV file and imports such a file into the camera.
// The transfer runs as one job on the global thread pool while the loading
// dialog is up; its result comes back queued to onEndExec.
//
// The dialog owns its job: while it runs the dialog refuses to close (an
// event 3 for its camera closes it as soon as the job ends), and the
// destructor waits for it. The job works on copies of the camera id and the
// path and holds its own references to the camera's tasks. GUI thread only,
// except the job.
class VeskDeadPixelDialog : public CustomMainWindow, public IVeskListen {
    Q_OBJECT
public:
    // Where the table lives in the camera's memory.
    static constexpr long long kTableAddress = 0x70000;
    // The heartbeat time-out set for a transfer, and the one assumed when
    // the camera's cannot be read.
    static constexpr long long kTransferHeartbeat = 100000;
    static constexpr long long kDefaultHeartbeat = 3000;
    // The largest CSV file read: far above a full table's text.
    static constexpr qint64 kMaxFileSize = 64ll * 1024 * 1024;

    VeskDeadPixelDialog(long cameraId, QWidget* parent);
    ~VeskDeadPixelDialog() override;

    void notify(int msg, void* data) override;

    // Whether a transfer job is running.
    bool isTransferring() const;

    // The default file name of an export for a camera's model and serial
    // number, both made safe as one path component.
    static QString defaultFileName(const QString& model, const QString& serial);

    static unsigned short BigEndianData2Litter(unsigned short value);

    // Test seam: asks for the file of a transfer (import: a file to open;
    // export: a file to save, proposedName the default name); an empty
    // answer cancels. Null restores the program's file dialogs.
    using FileChooser = std::function<QString(QWidget* parent, bool import, const QString& proposedName)>;
    static void setFileChooser(FileChooser chooser);

signals:
    void SigEndExec(bool bImport, const QString& strError);

public slots:
    void onImport();
    void onExport();
    void onEndExec(bool bImport, const QString& strError);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void changeEvent(QEvent* event) override;

private:
    friend struct VeskDeadPixelDialogTestHook;

    bool initUI();
    void updateText();
    void startTransfer(bool bImport);
    // The transfer itself, on the pool; returns the error text (empty on
    // success) and leaves what was transferred in *summary.
    static QString ExecProc(bool bImport, long cameraId, const QString& path, QString* summary);
    static QString chooseFile(QWidget* parent, bool import, const QString& proposedName);

    const long m_lCameraID;
    QString m_strFilePath;
    CustomPushButton* m_pImportBtn = nullptr;
    CustomPushButton* m_pExportBtn = nullptr;
    QFuture<void> m_future;
    // Set when a close was refused because the job ran; the dialog closes
    // when the job ends.
    bool m_bClosePending = false;
    // Written by the job before it reports, read by onEndExec.
    QMutex m_summaryMutex;
    QString m_strSummary;
};
