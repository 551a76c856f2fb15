#pragma once

#include <MultiAlarmRowParam.h>
#include <TempRegionRowParam.h>

#include <VeskCameraControl.h>
#include <skinkit/CustomMainWindow.h>

#include <QFuture>
#include <QImage>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPoint>
#include <QPointer>
#include <QSemaphore>
#include <QString>
#include <QVector>

#include <atomic>

class AlarmFeature;
class CustomLabel;
class CustomListWidget;
class VeskFeatureTree;
class CustomPushButton;
class CustomToolBar;
class DisplayFeature;
class QCameraTask;
class QCloseEvent;
class QHideEvent;
class QResizeEvent;
class QSplitter;
class QTabWidget;
class ROIEditItemWidget;
class TemperatureFeature;
class Viewpane;
struct DisplayWindowParam;

// The tab captions' width limit: the text elided at the right to at most 80
// pixels in the skin's global font at 13 pixels.
QString GetTabCutString(QString text);

// The temperature screening tool of thermal cameras: one modal dialog for
// the whole process, bound to one camera at a time. The left pane lists the
// camera's 22 measurement regions, the centre shows a still image of the
// camera refreshed by a job on the global thread pool, and the right holds
// three pages (screening features, alarms, display). Nothing reaches the
// camera before "Apply Param" or "OK".
//
// Threads: everything runs on the GUI thread except RenderThreadFunc (the
// still-image job) and ExecSaveResultProc (the save), both on the global
// thread pool. The image job shares m_imgCurrent, guarded by m_mutexImage,
// and reads m_lCameraID and m_bStopImage; every path that stops it sets
// m_bStopImage and then waits for m_futureImage. The save job works on
// m_savePlan and emits into the dialog, so hiding and Release() also wait
// for m_futureSave.
class TestTemperatureWidget : public CustomMainWindow {
    Q_OBJECT
public:
    // How the still-image job saves a frame; only tests replace it.
    using SaveFrameFn = int (*)(QCameraTask* task, QString& path);
    // Run by the save job on its thread before it writes; only tests set it
    // (to hold a save while the dialog goes). Null: nothing is run.
    using SaveJobHookFn = void (*)();

    explicit TestTemperatureWidget(QWidget* parent = nullptr);
    ~TestTemperatureWidget() override;

    // Opens the tool for a camera and returns when the dialog is closed.
    // Camera identifiers are signed 64-bit here; the session and view calls
    // that still take long get them as they are.
    static void StartWindows(qint64 lCameraID);
    // Closes the dialog without a question if it is bound to the camera.
    static void HideWindows(qint64 lCameraID);
    // The instance, null until the first StartWindows or after its parent went.
    static TestTemperatureWidget* instance();
    static void SetSaveFrameFunction(SaveFrameFn fn);
    static SaveFrameFn saveFrameFunction();
    static void SetSaveJobHook(SaveJobHookFn fn);

    // For the page and the tests: what the dialog is bound to and shows.
    qint64 cameraID() const { return m_lCameraID; }
    QImage currentImage();
    int imageWidth() const { return m_nImageWidth; }
    int imageHeight() const { return m_nImageHeight; }
    bool isImageJobRunning() const { return m_futureImage.isRunning(); }
    bool isSaveJobRunning() const { return m_futureSave.isRunning(); }
    Viewpane* viewpane() const { return m_pViewpane; }
    QTabWidget* tabWidget() const { return m_pTabWidget; }
    TemperatureFeature* temperatureFeature() const { return m_pTemperatureFeature; }
    AlarmFeature* alarmFeature() const { return m_pAlarmFeature; }
    DisplayFeature* displayFeature() const { return m_pDisplayFeature; }
    CustomListWidget* regionList() const { return m_pRegionList; }
    CustomPushButton* pointButton() const { return m_pPointBtn; }
    CustomPushButton* lineButton() const { return m_pLineBtn; }
    CustomPushButton* polygonButton() const { return m_pPolygonBtn; }
    CustomPushButton* circleButton() const { return m_pCircleBtn; }
    CustomPushButton* showAllButton() const { return m_pShowAllBtn; }
    CustomPushButton* applyButton() const { return m_pApplyBtn; }
    CustomPushButton* okButton() const { return m_pOKBtn; }
    CustomPushButton* cancelButton() const { return m_pCancelBtn; }
    CustomPushButton* activeEditButton() const { return m_pActiveEditBtn; }
    TempRegionRowParam* currentRegion() const { return m_pCurrentRegion; }
    QSplitter* splitter() const { return m_pSplitter; }
    const _VESKCC_INTVALUE_EX_T& pointXRange() const { return m_stPointXRange; }
    const _VESKCC_INTVALUE_EX_T& pointYRange() const { return m_stPointYRange; }
    const _VESKCC_INTVALUE_EX_T& radiusRange() const { return m_stRadiusRange; }
    const QMap<int, MultiAlarmRowParam*>& multiAlarms() const { return m_mapMultiAlarm; }
    DisplayWindowParam* displayWindows() const { return m_pDisplayWindows; }
    bool legendDisplay() const { return m_bLegendDisplay; }
    int osdProcessor() const { return m_nOSDProcessor; }

    // The region records of the bound camera's view (an empty map without one).
    QMap<int, TempRegionRowParam*>& GetTempRegionParamMap();
    // The record of a region number, made with defaults when missing.
    TempRegionRowParam* GetRowTempParam(int nRegion);
    // The record at a position of the map in key order; null out of range.
    TempRegionRowParam* GetRowTempParamByRow(int nRow);
    // The multi-region rule of a row, made with defaults when missing.
    MultiAlarmRowParam* GetRowMultiAlarmParam(int nRow);
    // The rule at a position of the map in key order; null out of range.
    MultiAlarmRowParam* GetRowMultiAlarmParamByRow(int nRow);
    // Snap a position or a radius to the camera's increment.
    void AdaptivePoint(QPoint& pt);
    void AdaptiveRadius(int& nRadius);

    void cOnOKClicked() override;
    void cOnCancelCliked() override;

    // Binds the tool to the camera and reads its settings into the list, the
    // image view and the pages, as StartWindows does before the dialog runs.
    void BeforeStartWindows(qint64 lCameraID);

signals:
    // A new still image is in m_imgCurrent (emitted on the image job's thread).
    void SigUpdateImage();
    // A save has ended; true closes the dialog.
    void SigEndSaveResult(bool bClose);

public slots:
    void OnSigUpdateImage();
    void OnSingleSetParam();
    void OnDrawShapeDone(int nShapeType, int nIndex);
    void OnListCurrentItemChanged();
    void OnEndSaveResult(bool bClose);
    void AddROIEditItem();
    void EditROI(ROIActionType oType, int nRow);
    void DeleteROIEditItem(ROIActionType oType, int nRow);
    void onTabIndexChange(int index);
    void OnShowAllRoi();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    // A new skin: the style sheets made of its colours are made again.
    void customEvent(QEvent* event) override;

private:
    // Life cycle and window.
    bool InitWidget();
    bool InitCtrl();
    bool InitROIListWidget();
    bool InitLayout();
    bool InitSignals();
    void UpdateWidgetText();
    // What a load needs of UpdateWidgetText: the whole refresh when the texts
    // were last made for another camera or language, else only the screening
    // page bound to the camera with the tree's editable state.
    void RefreshTextsForLoad();
    void BindTemperaturePage(VeskFeatureTree* tree);
    void ApplySkinColours();
    void Release();
    void RenderThreadFunc();
    void StopImageJob();
    // Waits for a running save; it cannot be stopped, only waited for.
    void WaitSaveJob();
    void StartImageJob();
    // The question asked before the dialog closes without saving.
    bool AskClose();

    // Region list and drawing.
    void ResetBtnState(CustomPushButton* pBtn);
    // The row widget of a list row, null when the row has none.
    ROIEditItemWidget* RowWidget(int nRow) const;
    void ClearToolShapes();
    void ShowRecordShape(const TempRegionRowParam* pParam, bool bUpdate);

    // Camera settings: loading, showing, collecting and writing.
    void GetROIAndSingleAlarmAndOSD();
    void GetMultiAlarmParamByCamera();
    void GetDisplayWindowParamByClient();
    void RefreshParam();
    void SaveParam();
    void SetROIAndSingleAlarmAndOSD();
    void SetMultiAlarmParamToCamera();
    void ExecSaveResultProc(bool bClose);

    // What one save writes, gathered on the GUI thread before the save job
    // starts, so that the job touches no widget, no feature tree and none of
    // the view's records; and the first write it saw fail. Handed to the job
    // and back with VeskRaceCheck (the thread pool orders it inside Qt).
    struct SavePlan {
        qint64 cameraId = -1;
        bool regionSelector = false; // "TempRegionSelector" was in the tree
        qint64 regionKeep = 0; // the selector's value to put back
        QList<qint64> regionEntries;
        QMap<qint64, TempRegionRowParam> regions; // by entry; points snapped
        bool ruleSelector = false;
        qint64 ruleKeep = 0;
        QList<qint64> ruleEntries; // by position: rule row 0, 1, ...
        QMap<int, MultiAlarmRowParam> rules;
        bool legend = false;
        int osd = 0;
        QString failedFeature; // empty while every write succeeded
        int failedStatus = 0;
    };
    // Collects the edits and starts the save job; false (nothing written,
    // the reason shown) when this camera's settings were never read.
    bool StartSave(bool bClose);
    void BuildSavePlan();
    void NoteSaveFailure(const QString& feature, int status);

    static QPointer<TestTemperatureWidget> m_pInstance;
    // Read by the image job on each pass; tests swap it while the job runs.
    static std::atomic<SaveFrameFn> s_saveFrame;
    static std::atomic<SaveJobHookFn> s_saveJobHook;

    qint64 m_lCameraID = -1;
    QImage m_imgCurrent;
    QMutex m_mutexImage; // guards m_imgCurrent
    int m_nImageWidth = 0;
    int m_nImageHeight = 0;
    // The frame's size as the camera task describes it: the scale kept when
    // the still image is missing or of another size.
    int m_nFrameWidth = 0;
    int m_nFrameHeight = 0;
    Viewpane* m_pViewpane = nullptr;
    CustomToolBar* m_pShapeToolBar = nullptr;
    CustomPushButton* m_pPointBtn = nullptr;
    CustomPushButton* m_pLineBtn = nullptr;
    CustomPushButton* m_pPolygonBtn = nullptr;
    CustomPushButton* m_pCircleBtn = nullptr;
    CustomLabel* m_pRegionListLabel = nullptr;
    CustomPushButton* m_pShowAllBtn = nullptr;
    CustomListWidget* m_pRegionList = nullptr;
    // The list's row widgets as made, by row: loading and saving visit every
    // row, and a look-up through the list costs a persistent index each.
    QVector<QPointer<ROIEditItemWidget>> m_vecRowWidgets;
    CustomPushButton* m_pActiveEditBtn = nullptr;
    TempRegionRowParam* m_pCurrentRegion = nullptr;
    _VESKCC_INTVALUE_EX_T m_stPointXRange {};
    _VESKCC_INTVALUE_EX_T m_stPointYRange {};
    _VESKCC_INTVALUE_EX_T m_stRadiusRange {};
    QMap<int, MultiAlarmRowParam*> m_mapMultiAlarm;
    DisplayWindowParam* m_pDisplayWindows = nullptr;
    bool m_bLegendDisplay = false;
    int m_nOSDProcessor = 0;
    QTabWidget* m_pTabWidget = nullptr;
    TemperatureFeature* m_pTemperatureFeature = nullptr;
    AlarmFeature* m_pAlarmFeature = nullptr;
    DisplayFeature* m_pDisplayFeature = nullptr;
    CustomToolBar* m_pBottomBar = nullptr;
    CustomPushButton* m_pApplyBtn = nullptr;
    CustomPushButton* m_pOKBtn = nullptr;
    CustomPushButton* m_pCancelBtn = nullptr;
    QFuture<void> m_futureImage;
    std::atomic<bool> m_bStopImage { true };
    QSplitter* m_pSplitter = nullptr;

    // The camera whose region settings the last load read in full; saving
    // writes nothing into any other.
    qint64 m_lReadCameraID = -1;
    // The camera the texts (and the screening page's captions) were last
    // made for in full, -1 when a language change or a missing tree calls
    // for a full refresh.
    qint64 m_lTextsCameraID = -1;
    SavePlan m_savePlan; // GUI thread, except while the save job runs
    QFuture<void> m_futureSave;
    // Given once per save when m_savePlan is made, taken by the save job
    // before it starts on the plan.
    QSemaphore m_savePlanReady;
};
