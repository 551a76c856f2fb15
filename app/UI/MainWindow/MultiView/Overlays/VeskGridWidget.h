#pragma once

#include <skinkit/CustomMainWindow.h>

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QVector>

class VeskGridWidgetEditor;

// The grid a camera view lays over its preview: thin vertical and
// horizontal lines at one spacing in one colour. Spacing and colour are the
// program-wide settings of the local configuration, shared by all views; the
// overlay reads them on every show and whenever its editor reports a change.
// A frameless window whose Qt parent is the multi-view, translucent where a
// compositor blends it and cut to its lines elsewhere (OverlayShape); the
// view places it. GUI thread only.
class VeskGridWidget : public CustomMainWindow {
    Q_OBJECT
public:
    explicit VeskGridWidget(QWidget* parent = nullptr);
    ~VeskGridWidget() override;

    void showEditor(const QPoint& pos);

    int spacing() const { return m_nSpacing; }
    QColor color() const { return m_color; }
    VeskGridWidgetEditor* editor() const;

    // Draws the lines of an overlay of w x h: x = g, 2g, ... up to w - 1 and
    // y = g, 2g, ... up to h - 1, none at 0; antialiased where the window is
    // blended, in whole pixels where it is opaque.
    static void paintGrid(QPainter& painter, int w, int h, int spacing, const QColor& color, bool smooth);
    // Those lines in whole pixels: one-pixel columns and rows.
    static QVector<QRect> gridLines(int w, int h, int spacing);

    void setVisible(bool visible) override;

public slots:
    void updateGrid();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateShape();

    int m_nSpacing = 30;
    QColor m_color { Qt::red };
    QPointer<VeskGridWidgetEditor> m_pEditor;
};
