#pragma once

#include <QPoint>
#include <QString>
#include <QVector>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QPainter;
class VeskLUTThread;

// The look-up-table editor: a camera's LUT as a curve (index across, value
// up) in a fixed 300 x 300 plot, reshaped in one of the line types (0 fold
// line of five control points, 1 curve of two Bezier arcs, 2 free line drawn
// entry by entry, 3 a dynamic line nothing fills yet), zoomed with the wheel
// around the cursor, and turned into a table of (index, value) entries. It
// loads from and applies to the camera through its worker VeskLUTThread and
// exports and imports the table as a text file (VeskLUTTextFile).
//
// Every table entry is a QPoint: x the LUT index, y the value there. The
// point count n is the editor's own: a camera table read sets it to the
// camera's largest index + 1.
//
// GUI thread only; the camera is touched only by the worker.
class QLUTDrawWidget : public QWidget {
    Q_OBJECT
public:
    enum LineType { LINE_FOLD = 0, LINE_CURVE = 1, LINE_FREE = 2, LINE_DYNAMIC = 3 };
    static constexpr int kZoomLevels = 50;

    // The file dialogs of the export and import; each default is the real
    // dialog (Custom::getSaveFileName, VeskInterface::getOpenFileName), and
    // only tests replace them. An empty result is a cancel.
    struct FileDialogs {
        std::function<QString(QWidget* parent, const QString& caption, const QString& filter)> saveFileName;
        std::function<QString(QWidget* parent, const QString& caption, const QString& filter)> openFileName;
    };
    // Entries left empty keep the real dialog.
    static void setFileDialogs(const FileDialogs& dialogs);

    explicit QLUTDrawWidget(QWidget* parent = nullptr);
    ~QLUTDrawWidget() override;

    // ---- the curve ----
    void SetDrawLineChanged(int type);
    int GetCurrentDrawLine() const { return m_nLineType; }
    void SetGammaValue(float value);
    void SetContrastValue(float value);
    void SetLumValue(float value);
    // Back to the default curves; the camera table, window and zoom are kept.
    void ClearDraw();
    // Stores the extents and the line type; with an extent of 0 nothing else
    // happens; otherwise points become the camera table and are adopted.
    void SetLUTInfo(int indexExtent, int valueExtent, QVector<QPoint> points, int type);
    // Appends the table of the current line type.
    void GetSettinngPoints(QVector<QPoint>& out);

    // ---- camera and files ----
    // Follows the page's camera: defaults, then a read of its table.
    void resetCameraID(long id);
    long cameraID() const { return m_lCameraID; }
    void LoadFromCamera();
    void SetToCamera();
    // Queued: the dialogs open when the event loop next runs.
    void SaveToFile();
    void LoadFromFile();

    // ---- state, for the page and for checks ----
    int pointCount() const { return m_nRealPointNum; }
    int indexExtent() const { return m_nIndexMax; }
    int valueExtent() const { return m_nValueMax; }
    float xRate() const { return m_fxRate; }
    float yRate() const { return m_fyRate; }
    int zoomLevel() const { return m_nZoomLevel; }
    // index low, index high, value low, value high
    QVector<int> viewWindow() const { return { m_nIndexLow, m_nIndexHigh, m_nValueLow, m_nValueHigh }; }
    const QVector<QPoint>& cameraTable() const { return m_vecCameraPoints; }
    const QVector<QPoint>& foldPoints() const { return m_vecFoldPoints; }
    const QVector<QPoint>& smoothTable() const { return m_vecSmoothPoints; }
    const std::vector<QPoint>& freeTable() const { return m_vecFreePoints; }
    bool isPointSelected() const { return m_bPointSelected; }
    int selectedControl() const { return m_nSelectedIndex; }
    int smoothMiddle() const { return m_nSmoothMiddle; }
    VeskLUTThread* worker() const { return m_pThread; }
    // A worker job started here has not reported its end yet.
    bool isBusy() const { return m_nJobsRunning > 0; }

    // A widget point as a logical plot point (origin at the plot's lower left).
    static QPoint toLogical(const QPoint& widgetPoint)
    {
        return QPoint(widgetPoint.x() - 30, 270 - widgetPoint.y());
    }

public slots:
    void UpdateLutInfo(int nIndexMax, int nValueMax, float fxRate, float fyRate);
    void OnFinshLoadFromCamera(bool tableRead);
    void OnFinishSetToCamera(int failed, int total);
    void OnThreadEnd();
    void OnSaveToFile();
    void OnLoadFromFile();
    // Refreshes the LUT nodes in the camera's feature tree.
    void UpdateFeatureTree();

signals:
    void SigLoadFromFile();
    void SigSaveToFile();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Point2D {
        double x;
        double y;
    };

    bool InitWidget();
    bool CreatCtrls();
    bool InitSlots();
    void RefreshWidgetInfo() { }

    // Conversions; fx and fy are data units per logical pixel.
    float fx() const { return float(m_nIndexHigh - m_nIndexLow) / 240.0f; }
    float fy() const { return float(m_nValueHigh - m_nValueLow) / 240.0f; }
    bool toPixel(const QPoint& entry, QPoint& pixel) const;
    bool toFoldPixel(double index, double value, float slope, QPoint& pixel) const;
    static bool CheckPointInArea(const QPoint& p);
    int clampValue(long long v) const;

    // Painting.
    void InitBackground(QPainter& painter);
    void DrawPoints(QPainter& painter);
    void DrawFoldLine(QPainter& painter);
    void DrawSmoothLine(QPainter& painter);
    void DrawFreeLine(QPainter& painter);
    void DrawDynamicLine(QPainter& painter);
    void DrawPointsLine(QPainter& painter);

    // Tables.
    void ComputeBezier(const Point2D* controls, int count, QVector<QPoint>& table, int n);
    // Rebuilds the smooth table from its three control points, given back as
    // they were; false when there is no curve.
    bool rebuildSmooth(QPoint controlPoints[3]);
    static Point2D PointOnSquareBezier(const Point2D* three, double t);
    void GetSettingFoldPoints(QVector<QPoint>& out) const;
    void adoptTable();
    void reallocFreeTable(int n);
    // The camera's largest index and value: the point count, the rates and,
    // when they differ from the ones held, the view window (the whole range,
    // zoom level 0). True when they differed; extents below 1 are refused.
    bool takeExtents(int indexExtent, int valueExtent);
    QPoint defaultFoldPoint(int k) const;
    void ClearFoldLineVector();
    void ClearSmoothCtrlPoint();
    void ClearFreePoints();
    void ClearDynamicPoints() { }
    void GetDynamicPoints() { }

    // Interaction.
    bool IsSmoothPointSelected(const QPoint& p, int& k) const;
    bool IsFlodPointSelected(const QPoint& p, int& k);
    void ChangeFoldPoint(const QPoint& p, int k);
    void ChangeSmoothPoint(const QPoint& p, int k);
    void ChangedFreePoint(const QPoint& a, const QPoint& b);
    bool foldValueAt(int index, int& value) const;

    // Exchange.
    // Opens the loading dialog and starts the worker on the type set.
    void startJob(const QString& loadingText);

    int m_nRealPointNum = 1024; // n
    int m_nIndexMax = 1023;
    int m_nValueMax = 4095;
    float m_fxRate = 0.0f;
    float m_fyRate = 0.0f;
    int m_nLineType = LINE_FOLD;
    long m_lCameraID = -1;
    bool m_bPointSelected = false;
    int m_nSelectedIndex = 0;
    QVector<QPoint> m_vecCameraPoints;
    QVector<QPoint> m_vecFoldPoints;
    QVector<QPoint> m_vecSmoothPoints;
    int m_nSmoothMiddle = 511;
    std::vector<QPoint> m_vecFreePoints; // n entries, x its own index
    QVector<QPoint> m_vecDynamicPoints;
    bool m_bDragging = false;
    QPoint m_selectedPoint;
    QPoint m_lastFreePoint;
    VeskLUTThread* m_pThread = nullptr;
    int m_nZoomLevel = 0;
    std::array<float, kZoomLevels> m_zoomFactors {};
    float m_fZoom = 1.0f;
    int m_nValueLow = 0;
    int m_nIndexLow = 0;
    int m_nValueHigh = 4095;
    int m_nIndexHigh = 1023;
    float m_fGamma = 1.0f;
    float m_fContrast = 0.0f;
    float m_fLum = 0.0f;
    // Worker jobs started and not yet ended: the loading dialog stays while
    // any is running, also when a stopped job's end arrives late.
    int m_nJobsRunning = 0;
};
