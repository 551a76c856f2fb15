#pragma once

#include <pixora/Pixora.h>

#include <QPoint>
#include <QWidget>

#include <memory>

class QCameraBasicTask;
class QCameraTask;
class QGridLayout;
class QLocalTask;
class QRenderWidget;

// The navigator of a camera view: the whole frame small, drawn by the render
// side into a second port bound to the native window of its surface, with
// the main view's visible rectangle outlined over it. Dragging that
// rectangle pans the main view; the wheel over it zooms the main view about
// the pointed spot. It talks back to its parent view, which forwards to the
// preview.
//
// The identifier decides the kind as everywhere in the view: 0 and above a
// camera (its task looked up at each call), -1 none, below -1 a local file
// played by the task the view hands over.
//
// GUI thread only.
class QSubPrevWidget : public QWidget {
    Q_OBJECT
public:
    explicit QSubPrevWidget(QWidget* parent);
    ~QSubPrevWidget() override;

    void SetLocalTaskHandle(QLocalTask* p) { m_pLocalTask = p; }
    void StartPreview(long lCameraID);
    void StopPreview();
    void OnFrameSizeChanged();
    void SetDisplayUpdatesEnabled(bool b);

    QWidget* displayWidget() const { return m_pSubWidget; }
    long cameraID() const { return m_lCameraID; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct TaskRef {
        std::shared_ptr<QCameraBasicTask> basic;
        std::shared_ptr<QCameraTask> camera;
    };
    TaskRef findTask() const;
    QRenderWidget* parentView() const;
    // The visible rectangle in the navigator's fractions, as the screen
    // shows it.
    tagZQRectF visibleRect(const QCameraTask* task) const;

    bool InitWidget();
    bool InitCtrl();
    bool InitLayout();
    bool InitSignals();
    void Release();

    long m_lCameraID = -1;
    void* m_hSubWnd = nullptr;
    bool m_bPressed = false;
    bool m_bDragRect = false;
    QPoint m_ptLast;
    tagZQRectF m_rcVideo { 0.0f, 1.0f, 0.0f, 1.0f };
    QLocalTask* m_pLocalTask = nullptr; // not owned
    QWidget* m_pSubWidget = nullptr;
    QGridLayout* m_pLayout = nullptr;
};
