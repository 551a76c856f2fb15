#pragma once

#include <qwt_plot.h>

#include <QImage>
#include <QVector>

#include <atomic>

class QwtPlotCanvas;
class QwtPlotCurve;
class QwtPlotGrid;

// The flat-field tool's plot of an image's column profile: for every
// column the mean over all rows, one grey curve for a grey image, one per
// colour channel otherwise.
//
// Threads: ReadImagePixel may run on any thread (the tool calls it from its
// acquisition job): the means are computed there and the axes, curves and
// redraw are done on the plot's thread, queued when the caller is another
// one. SetStopRead may be called from any thread.
class CustomPixelPlot : public QwtPlot {
    Q_OBJECT
public:
    struct ColumnMeans {
        bool grey = true;
        int width = 0;
        QVector<double> x; // column indices
        QVector<double> values[3]; // grey in [0]; or red, green, blue
    };

    explicit CustomPixelPlot(QWidget* parent = nullptr);
    ~CustomPixelPlot() override;

    // Computes and shows the column profile; false for an empty image or a
    // stopped read, which leave the plot without curves.
    bool ReadImagePixel(const QImage& image);
    void SetStopRead(bool stop) { m_bStop = stop; }
    void UpdateText();

    // The computation alone, reading by scan line and testing the stop flag
    // once per row; false when stopped.
    static bool ComputeColumnMeans(const QImage& image, const std::atomic<bool>& stop, ColumnMeans& out);

    QwtPlotCurve* redCurve() const { return m_pRedCurve; }
    QwtPlotCurve* greenCurve() const { return m_pGreenCurve; }
    QwtPlotCurve* blueCurve() const { return m_pBlueCurve; }
    QwtPlotCurve* grayCurve() const { return m_pGrayCurve; }
    QwtPlotGrid* grid() const { return m_pGrid; }

private:
    // Plot-thread side of a read.
    void clearCurves(int width);
    void applyMeans(const ColumnMeans& means);

    std::atomic<bool> m_bStop { false };
    QwtPlotCanvas* m_pCanvas = nullptr;
    QwtPlotCurve* m_pRedCurve = nullptr;
    QwtPlotCurve* m_pGreenCurve = nullptr;
    QwtPlotCurve* m_pBlueCurve = nullptr;
    QwtPlotCurve* m_pGrayCurve = nullptr;
    QwtPlotGrid* m_pGrid = nullptr;
};
