#pragma once

#include <IVeskListen.h>

#include <skinkit/CustomMainWindow.h>

#include <QFuture>
#include <QList>
#include <QMutex>
#include <QString>

#include <atomic>
#include <functional>

class CustomLabel;
class CustomMenu;
class CustomPixelPlot;
class CustomPushButton;
class CustomTableWidget;
class CustomWidget;
class QAbstractButton;
class QAction;
class QCameraTask;
class QEvent;
class QShowEvent;
class VeskPropertyTreeItem;

// The flat-field correction tool of one line-scan camera: guides the user
// through the FPN calibration (on a dark image) and the PRNU calibration (on
// an evenly lit one), which the camera performs itself, shows the column
// profile of the current frame before and after each, and keeps a step log.
//
// The camera's feature tree creates it hidden, shows it from its "Flat Field
// Correction Tool" entry and calls OnBeforeDelete before deleting it. Writes
// and commands go through that tree (so that it shows the new values and
// sends the calibration outcome events 21 to 24); reads, frames and the
// frame file through the camera task.
//
// Threads: everything on the GUI thread except the acquisition job, which
// runs on the global pool, touches only the camera task, the user-data
// folder and the pixel plot, and ends through SigNotifyAcquireImgEnd (a
// blocking queued connection: the job waits until the GUI thread has logged
// the outcome; an error box follows once the job is free). m_jobMutex
// serialises jobs.
class FlatFiledCorrectDlg : public CustomMainWindow, public IVeskListen {
    Q_OBJECT
public:
    enum INFO_TYPE {
        FPNCorrect = 1, // "Perform FPN Calibration"
        FPNCAcquire = 2, // "Acquire Dark Image"
        PRNUCorrect = 3, // "Perform PRNU Calibration"
        PRNUCAcquire = 4, // "Acquire Bright Image"
    };
    Q_ENUM(INFO_TYPE)
    enum INFO_STATUS { StatusFailed = 0, StatusWarning = 1, StatusSucceeded = 2 };

    struct _CORRECT_INFO_ {
        INFO_STATUS status = StatusFailed;
        INFO_TYPE type = FPNCorrect;
        QString time; // local time, "yyyy-MM-dd hh:mm:ss"
    };

    FlatFiledCorrectDlg(long cameraId, QWidget* parent);
    ~FlatFiledCorrectDlg() override;

    void notify(int msg, void* data) override;
    // Before the feature tree deletes the tool: ends a running acquisition
    // at once (its outcome is dropped, no row and no box) and closes the
    // loading dialog.
    void OnBeforeDelete();

    long cameraId() const { return m_lCameraId; }
    bool isNewScheme() const { return m_bIsNewFFCorrect; }
    const QList<_CORRECT_INFO_>& stepLog() const { return m_lstInfo; }
    QString deviceName() const { return m_strDeviceName; }
    bool isAcquiring() const { return !m_job.isFinished(); }
    CustomPixelPlot* pixelPlot() const { return m_pPixelPlot; }

    // The title bar's background, as a Qt style-sheet gradient.
    static QString titleBarBackground();
    static QString GetStatusIcon(INFO_STATUS status);
    static QString GetOperateInfo(const _CORRECT_INFO_& info);

signals:
    void SigNotifyAcquireImgEnd(FlatFiledCorrectDlg::INFO_TYPE eInfoType, bool bRet, const QString& strError);

public slots:
    void OnFPNCAcquireBtnClicked();
    void OnPRNUCAcquireBtnClicked();
    void OnFPNCCorrectBtnClicked();
    void OnPRNUCCorrectBtnClicked();
    void OnNotifyAcquireImgEnd(FlatFiledCorrectDlg::INFO_TYPE eInfoType, bool bRet, const QString& strError);
    void OnActionUserManual();
    void OnAdvancedSetBtnClicked();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // ---- procedure ----
    void startCorrect(INFO_TYPE type);
    void AcquireImg(INFO_TYPE type, bool waitForNewFrames);
    bool ExecuteAcquireImg(INFO_TYPE type, bool waitForNewFrames);
    bool SetContinueAcqusition();
    // The wait's clock and sleep as a job took them when it started.
    struct JobTime {
        std::function<qint64()> clock;
        std::function<void(int)> sleep;
    };
    void ReadCurrentFrameImgProc(INFO_TYPE type, bool wait, const JobTime& time);
    bool ReadCurrentFrameImg(INFO_TYPE type, QString& error, bool wait, const JobTime& time);
    void WaitForCorrectImg(QCameraTask* camera, const JobTime& time);
    bool ExecuteCorrect(INFO_TYPE type);
    bool ExecuteCorrectNew(INFO_TYPE type);
    bool OpenUserEnableNode(INFO_TYPE type);
    bool OpenUserFFCorrectEnableNode(INFO_TYPE type);
    bool HaveUserFFCorrectNode();
    // Reads a boolean switch and turns it to `on` through the tree when it
    // differs; false (logged) when the read or the write failed.
    bool setSwitch(const QString& node, bool on);
    VeskPropertyTreeItem* treeItem(const QString& name);
    unsigned writeThroughTree(VeskPropertyTreeItem* item, const QVariant& value);
    void endJob();

    // ---- window ----
    bool InitWidget();
    bool InitTitleBar();
    bool InitCtrl();
    bool InitLayout();
    bool InitSignals();
    void InitTableWidget();
    void UpdateText();
    void UpdateTableWidgetInfo();
    void UpdateBtnEnable();
    void UpdateBtnEnableNew();
    void updateButtons();
    void applyButtonStates(bool fpn, bool prnu);
    QWidget* CreateVLine(bool dotted);
    QString GetGetDeviceName();
    void AddInfoToTableWidget(INFO_STATUS status, INFO_TYPE type, const QString& time, bool store);
    CustomLabel* makeLabel(const QString& colour, int size, bool bold);
    CustomPushButton* makeButton(const QString& colour);
    CustomWidget* makeStepRow(int number, CustomPushButton* button);

    long m_lCameraId = -1;
    bool m_bIsNewFFCorrect = false;
    bool m_bFPNClicked = false;
    bool m_bCorrectPending = false;
    QFuture<void> m_job;
    QMutex m_jobMutex; // held by a job from its start to its end
    // Set by OnBeforeDelete: a job still waiting for fresh frames stops.
    std::atomic<bool> m_bEnding { false };
    QList<_CORRECT_INFO_> m_lstInfo;
    QString m_strDeviceName;

    CustomMenu* m_pHelpMenu = nullptr;
    QAbstractButton* m_pHelpBtn = nullptr;
    QAction* m_pManualAction = nullptr;
    CustomLabel* m_pDeviceCaption = nullptr;
    CustomLabel* m_pDeviceName = nullptr;
    CustomPixelPlot* m_pPixelPlot = nullptr;
    CustomTableWidget* m_pTable = nullptr;
    CustomLabel* m_pFPNHeading = nullptr;
    CustomLabel* m_pFPNHint = nullptr;
    CustomPushButton* m_pFPNCAcquireBtn = nullptr;
    CustomPushButton* m_pFPNCCorrectBtn = nullptr;
    CustomPushButton* m_pPRNUCAcquireBtn = nullptr;
    CustomPushButton* m_pPRNUCCorrectBtn = nullptr;
    CustomWidget* m_pStepRows[4] = {};
    CustomLabel* m_pPRNUHeading = nullptr;
    CustomLabel* m_pPRNUHints[3] = {};
    CustomPushButton* m_pAdvancedBtn = nullptr;
};
