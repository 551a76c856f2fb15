#pragma once

#include <QList>
#include <QMap>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QVector>

#include <qwt_plot.h>

#include <mutex>

class CustomPlotCanvas;
class CustomScaleDraw;
class DrawImageShapeModel;
class QLabel;
class QMouseEvent;
class QwtPlotCurve;
class QwtPlotGrid;
class QwtPlotMagnifier;
class QwtPlotMarker;
class QwtPlotPanner;

// One laser profile as a point plot in axis units: x across the line on
// the bottom axis, the measured value on the left axis, with panning,
// zooming, a label naming the profile point nearest the pointer, optional
// filter-region lines and zero lines. The canvas hands its events to the
// profile shape model.
//
// Threads: UpdateData and ClearData may be called from any thread; called
// elsewhere they hand a copy of the data to the GUI thread, which alone
// touches curves, axes and the label. The data members are guarded by
// m_mutexData for the label search's copy.
class DisplayProfileWidget : public QwtPlot {
    Q_OBJECT

public:
    enum PlotWidgetColorType {
        COLOR_BACKGROUND = 0,
        COLOR_TICK = 1,
        COLOR_TICK_LABEL = 2,
        COLOR_GRID = 3,
        COLOR_ZERO_LINE = 4,
        COLOR_PROFILE_POINT = 5,
    };
    enum ProfileEditType {
        PROFILE_EDIT_NONE = 0,
        PROFILE_EDIT_PAN = 1,
        PROFILE_EDIT_ZOOM = 2,
        PROFILE_EDIT_ALL = 3,
    };

    explicit DisplayProfileWidget(QWidget* parent = nullptr);
    ~DisplayProfileWidget() override;

    // Points whose x or value is not finite are left out; of vectors of
    // different lengths only the common length is read.
    void UpdateData(const QVector<double>& x, const QVector<double>& z);
    void ClearData();
    void ZoomIn();
    void ZoomOut();
    void ZoomFitSize();
    void SetImageEditType(ProfileEditType type);
    ProfileEditType GetImageEditType() const;
    void SetWidgetColor(const QColor& colour, PlotWidgetColorType role);
    void SetPosLabelStyle(const QString& styleSheet);
    void SetUnitSize(bool mm);
    void SetShowPosLabel(bool show);
    void SetDrawFilterRegionEnable(bool enable);
    void SetFilterRegionRange(float left, float right);
    void SetDisplayShapeModel(DrawImageShapeModel* model);
    void UpdateMouseCursor();
    bool CheckIsTherePointInRegion(const QList<QRectF>& regions);
    void HidePosLabel();
    // point in the plot's coordinates.
    void UpdatePosLabel(QPoint point);

    CustomPlotCanvas* Canvas() const { return m_pCanvas; }
    QLabel* PosLabel() const { return m_pPosLabel; }
    bool GetShowPosLabel() const { return m_bShowPosLabel; }
    QwtPlotCurve* ProfileCurve() const { return m_pCurve; }
    QwtPlotCurve* PosCurve() const { return m_pPosCurve; }
    QwtPlotCurve* FilterLeftCurve() const { return m_pFilterLeftCurve; }
    QwtPlotCurve* FilterRightCurve() const { return m_pFilterRightCurve; }
    QwtPlotPanner* Panner() const { return m_pPanner; }
    QwtPlotMagnifier* Magnifier() const { return m_pMagnifier; }
    // The points the label searches: one per distinct x, the later point
    // winning, by ascending x.
    QVector<QPointF> ProfilePoints();
    QMap<double, double> ProfileMap();

signals:
    void SigMousePress(QMouseEvent* pEvent);
    void SigDrawROIDone(const QRectF& rect, float fAngle);

protected slots:
    void OnUpdatePosLabel(QPoint point);
    void OnHidePosLabel();

private:
    QPoint PointerInPlot() const;
    // replotAfter false: a replot has just been asked for and its repaint
    // is still to come.
    void RefreshPosLabel(QPoint point, bool replotAfter);
    void HidePosLabel(bool replotAfter);

    bool m_bFirstUpdate = true;
    bool m_bUnitMM = false;
    bool m_bDrawFilterRegion = false;
    float m_fFilterLeft = 0.0f;
    float m_fFilterRight = 0.0f;
    std::mutex m_mutexData; // the three members below
    QVector<double> m_vecX;
    QVector<double> m_vecZ;
    QVector<QPointF> m_vecProfile; // (x, value) by ascending x, one per distinct x
    bool m_bShowPosLabel = true;
    QLabel* m_pPosLabel = nullptr;
    DrawImageShapeModel* m_pShapeModel = nullptr;
    ProfileEditType m_nImageEditType = PROFILE_EDIT_ALL;
    CustomPlotCanvas* m_pCanvas = nullptr;
    QwtPlotGrid* m_pGrid = nullptr;
    QwtPlotCurve* m_pCurve = nullptr;
    QwtPlotCurve* m_pFilterLeftCurve = nullptr;
    QwtPlotCurve* m_pFilterRightCurve = nullptr;
    QwtPlotCurve* m_pPosCurve = nullptr;
    QwtPlotPanner* m_pPanner = nullptr;
    QwtPlotMagnifier* m_pMagnifier = nullptr;
    QwtPlotMarker* m_pXZeroMarker = nullptr;
    QwtPlotMarker* m_pYZeroMarker = nullptr;
    CustomScaleDraw* m_pXScaleDraw = nullptr;
    CustomScaleDraw* m_pYScaleDraw = nullptr;
};
