#pragma once

#include <IVeskCameraViews.h>
#include <RenderViewStub.h>

#include <QImage>
#include <QList>
#include <QPoint>
#include <QStringList>
#include <QWidget>

#include <memory>

class QCameraBasicTask;
class QLocalTask;

// What the multi-view tests share: light camera views made by the view
// registry (as the camera view code's factory makes the real ones), the
// registry's task probe over the real task registry, and camera tasks of the
// SDK stand-in's virtual cameras.
namespace MultiViewFixture {

// A camera view without a render engine: it records what the grid asks of
// it. Its identifier is the one the registry made it for. A local-file view
// (-2 and below) plays files through a real local-file task, whose errors
// close it as the program's view does.
class LightView : public QWidget, public RenderViewStub {
    Q_OBJECT
public:
    explicit LightView(long id);
    ~LightView() override;

    long id() const { return m_id; }

    void SetCursorPostion(const QPoint& screenPos) override;
    void SetCrossHelpWidgetVisible(bool visible) override;
    bool GetCrossHelpBtnIsOpen() override { return crossButtonOn; }
    QWidget* CrossWidget() override { return cross.get(); }
    bool isInToolBtn(const QPoint&) override { return pointerOnToolBar; }
    void OnCloseSubView() override { ++subViewClosed; }
    void OnStopRender() override { ++renderStopped; }
    void resetCameraWinId() override { ++windowHandedOver; }
    QLocalTask* _LocalTask() override { return m_task.get(); }
    void OnLocalFileOpen(const QString& path) override;
    bool IsRenderHaveFrameData() override;
    void updateRealRender() override { ++repainted; }
    void renderImage(QPaintDevice* device, bool withParent) override;

    void close() { emit SigClose(); }
    void releaseLocalTask() { emit SigLocalFileNumberDecrease(); }

    int cursorReports = 0;
    QList<bool> crossCalls;
    bool crossButtonOn = false;
    bool pointerOnToolBar = false;
    int subViewClosed = 0;
    int renderStopped = 0;
    int windowHandedOver = 0;
    QStringList openedFiles;
    int repainted = 0;
    int rendered = 0;
    bool renderedWithParent = false;
    // The snapshot as the preview would have painted it while rendered:
    // null when there was no file.
    QImage snapshotAtRender;
    // The cross-line overlay: a window of its own, as the real one is.
    std::unique_ptr<QWidget> cross;

signals:
    void SigClose();
    void SigLocalFileNumberDecrease();

private:
    long m_id;
    std::unique_ptr<QLocalTask> m_task;
};

// The camera views' operations over the registry's light views.
class LightViews : public IVeskCameraViews {
public:
    IVeskRenderView* view(long cameraId) override;
    QWidget* createCollectionWidget(QWidget*) override { return nullptr; }
    QWidget* createEmbeddedInfoWidget(QWidget*) override { return nullptr; }
    QWidget* createBandwidthAdjustWidget(QWidget*) override { return nullptr; }
};

// Installs the registry's factory of light views, its task probe and the
// camera views' operations; uninstall deletes every view.
void installViews();
void uninstallViews();
// The registry's view of the identifier, made on first use.
LightView* view(long id);

// Camera tasks of the virtual set under the identifiers the tests use,
// connected once for the whole suite; kNotConnected has a task only.
constexpr long kMono = 11; // VKGM0001
constexpr long kColour = 12; // VKGC0002
constexpr long kUsb = 13; // VKUC0003
constexpr long kCameraLink = 14; // VKCL0004
constexpr long kThermal = 15; // VKTH0005
constexpr long kCompressed = 16; // VKGJ0006
constexpr long kNotConnected = 20;
bool openCameras();
void closeCameras();
// Gives the camera one processed frame, so that it has frame data.
bool giveFrame(long id);

} // namespace MultiViewFixture
