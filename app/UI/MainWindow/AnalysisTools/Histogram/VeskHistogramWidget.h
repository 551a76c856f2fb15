#pragma once

#include "VeskHistogramCsv.h"
#include "VeskHistogramRecords.h"

#include <VeskPoolJob.h>
#include <skinkit/CustomMainWindow.h>

#include <QMetaType>
#include <QPointer>
#include <QRect>
#include <QVector>

#include <atomic>
#include <memory>

class CurveTracker;
class CustomCheckBox;
class CustomComboBox;
class CustomLabel;
class CustomPushButton;
class CustomSpinBox;
class CustomTableWidget;
class HistogramPlot;
class QCameraTask;
class QLocalTask;
class QThread;
class QWidget;
class VeskHistogramIntake;
class VeskHistogramWorker;

// The histogram tool of one camera view: a plot of the current histogram,
// line profile or column profile, a statistics table per colour channel and
// the controls for view mode, profile location, X range, region, log scale,
// X restore and CSV export. It owns the frame intake and its worker; the
// view's render job feeds the intake through displayFrameDataFunc, and
// while the window is hidden through the ROI button its curves go to the
// view's overlay.
//
// Threads: everything here runs on the GUI thread. The worker computes on
// its own thread and says so queued (genrated); the display set is read here
// only between that and releaseBusy. The intake's mutex guards the choices
// pushData reads; the window never holds it while it registers or removes
// its callback on a render manager, which calls pushData under its frame
// lock. The CSV export writes a copy of the drawn values and texts on a
// pool thread (m_exportJob).
//
// The callback's user data is the intake: it is taken off the render
// manager (which waits for a call still running) before the intake goes,
// when the window is destroyed and when the camera's task goes.
class VeskHistogramWidget : public CustomMainWindow {
    Q_OBJECT
public:
    VeskHistogramWidget(long cameraId, QWidget* parent);
    ~VeskHistogramWidget() override;

    // Frame processing on (display started) or off (grabbing stopped).
    void SetWork(bool on);
    // Registers the frame callback on the view's local-file task.
    void LocalFileSetCallBack(QLocalTask* task);
    // Runs on a pool thread: writes the export's copy to the file.
    void ExportCsvProc(QString const& path);

    long cameraId() const { return m_lCameraId; }
    bool isTaskGone() const { return m_bTaskGone; }
    bool isExporting() const { return !m_bNotExporting; }

    // The parts, for the view's wiring and for tests.
    VeskHistogramIntake* intake() const { return m_pIntake.get(); }
    VeskHistogramWorker* worker() const { return m_pWorker; }
    HistogramPlot* plot() const { return m_pPlot; }
    CustomTableWidget* table() const { return m_pTable; }
    CustomComboBox* viewModeCombo() const { return m_pViewMode; }
    CustomSpinBox* locationX() const { return m_pLocationX; }
    CustomSpinBox* locationY() const { return m_pLocationY; }
    CustomSpinBox* rangeFrom() const { return m_pFrom; }
    CustomSpinBox* rangeTo() const { return m_pTo; }
    QWidget* locationRow() const { return m_pLocationRow; }
    QWidget* roiRow() const { return m_pRoiRow; }
    CustomLabel* axisLabel() const { return m_pAxisLabel; }
    CustomCheckBox* logCheck() const { return m_pLogCheck; }
    CustomPushButton* roiButton() const { return m_pRoiBtn; }
    CustomPushButton* fullButton() const { return m_pFullBtn; }
    CustomPushButton* restoreButton() const { return m_pRestoreBtn; }
    CustomPushButton* exportButton() const { return m_pExportBtn; }
    _DataRange_ xRange() const { return m_range; }
    int shownYMax() const { return m_nYMax; }
    bool isFullFrame() const { return m_bFullFrame; }

    static constexpr int kRows = 7;
    static constexpr int kColumns = 6;

signals:
    void onShow();
    void sigROIVisible(bool bVis, bool bHistShow);
    void sigShow(bool const& bShow);
    void sigPlotDataOut(QVector<double> const& vecX, QVector<double> const& vecY, _DataRange_ const& stRange,
        int const& nType, bool const& bvisible, bool const& bIsHistogram);
    void SigCloseHistogram();
    void sigUpDateSpin();
    void SigEndExportCSV(QString const& strGetSaveFileName);

public slots:
    void onButtonClicked();
    void onCheckStateChanged(int state);
    void onComboboxChanged(int nIndex);
    void onUpDateSpin();
    void onSubHistogramShow(bool const& b);
    void onROIChanged(QRect stRect);
    void onGenrated(bool pSuc);
    void onMousePos(QPoint stPoint);
    void onNotify(long lCamID, unsigned int nNotify);
    void OnEndExportCSV(QString const& path);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    bool InitUI();
    bool InitConnections();
    void updateText();
    // The colours taken from the skin, again after a skin change.
    void applySkin();
    void registerCallback();
    void unregisterCallback();
    void refreshView();
    void fillRow(int row, const _HISTOGRAM_CHANNEL& channel);
    void buildCurve(int row, const _HISTOGRAM_CHANNEL& channel, const _HISTOGRAM_CHANNEL_SET& set);
    void resetRange(const _HISTOGRAM_CHANNEL_SET& set);
    // The Y axis from 0 (1 when logarithmic) to the shown maximum rounded up
    // to tens, switching the engine to the check box's first.
    void applyYAxis();
    void setRangeTip(CustomSpinBox* box);
    void exportRequested();
    void keepChoices();
    void keepRangeValues();
    void keepLocation();

    const long m_lCameraId;
    std::unique_ptr<VeskHistogramIntake> m_pIntake;
    VeskHistogramWorker* m_pWorker = nullptr;
    QThread* m_pThread = nullptr;

    // Where the frame callback is registered, to take it off again. A
    // camera task is held weakly: its render manager clears the callback
    // itself when the task goes.
    std::weak_ptr<QCameraTask> m_registeredCamera;
    QPointer<QLocalTask> m_pRegisteredLocal;

    HistogramPlot* m_pPlot = nullptr;
    CurveTracker* m_pTracker = nullptr;
    CustomTableWidget* m_pTable = nullptr;
    CustomLabel* m_pViewModeLabel = nullptr;
    CustomComboBox* m_pViewMode = nullptr;
    QWidget* m_pLocationRow = nullptr;
    CustomLabel* m_pLocationLabel = nullptr;
    CustomSpinBox* m_pLocationX = nullptr;
    CustomSpinBox* m_pLocationY = nullptr;
    CustomLabel* m_pAxisLabel = nullptr;
    CustomSpinBox* m_pFrom = nullptr;
    CustomSpinBox* m_pTo = nullptr;
    QWidget* m_pRightPanel = nullptr;
    QWidget* m_pSeparator = nullptr;
    QWidget* m_pDash = nullptr;
    QWidget* m_pRoiRow = nullptr;
    CustomLabel* m_pRoiLabel = nullptr;
    CustomPushButton* m_pRoiBtn = nullptr;
    CustomPushButton* m_pFullBtn = nullptr;
    CustomCheckBox* m_pLogCheck = nullptr;
    CustomPushButton* m_pRestoreBtn = nullptr;
    CustomPushButton* m_pExportBtn = nullptr;

    bool m_bHaveDrawnFormat = false;
    VeskGvspPixelType m_lastDrawnFormat = 0;
    _DataRange_ m_range;
    int m_nYMax = 0;
    QRect m_roi { QPoint(0, 0), QPoint(-1, -1) };
    bool m_bFirstShowPending = true;
    bool m_bShownOnce = false;
    bool m_bFullFrame = true;
    bool m_bNotExporting = true;
    bool m_bTaskGone = false;

    // The values of the last refresh, which the export writes: the display
    // set changes hands again once the worker is released.
    VeskHistogramCsv::Values m_drawn;
    bool m_bHaveDrawn = false;
    std::shared_ptr<const VeskHistogramCsv::Values> m_pExport;
    std::atomic<int> m_nExportResult { VeskHistogramCsv::NotOpened };
    VeskPoolJob<void> m_exportJob;
};

// The range travels with the curves to the overlay, also queued.
Q_DECLARE_METATYPE(_DataRange_)
