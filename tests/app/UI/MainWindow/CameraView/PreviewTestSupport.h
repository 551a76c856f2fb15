#pragma once

#include <IVeskFeaturePanel.h>
#include <IVeskViewCrossLine.h>
#include <QPreviewWidget.h>

#include <skinkit/CustomDrawRect.h>
#include <skinkit/CustomMainWindow.h>
#include <skinkit/CustomPushButton.h>

#include <QMap>
#include <QString>

#include <QImage>
#include <QSize>
#include <QWidget>

#include <memory>

class QCameraBasicTask;

// Reaches the preview's inner state: the zoom table and index, the shown and
// frame sizes, the rectangles in either orientation.
struct QPreviewWidgetTestHook {
    static float rate(const QPreviewWidget& p, int i) { return p.m_fZoomRate[i]; }
    static unsigned index(const QPreviewWidget& p) { return p.m_nZoomIndex; }
    static void setIndex(QPreviewWidget& p, unsigned i) { p.m_nZoomIndex = i; }
    static void rateToIndex(QPreviewWidget& p, float r) { p.GetZoomInfoByRate(r); }
    static QSize shown(const QPreviewWidget& p) { return QSize(p.m_nShowWidth, p.m_nShowHeight); }
    static QSize video(const QPreviewWidget& p) { return QSize(p.m_nVideoWidth, p.m_nVideoHeight); }
    static bool fitted(const QPreviewWidget& p) { return p.m_bZoomToFit; }
    static tagZQRectF videoRect(const QPreviewWidget& p) { return p.m_rcVideo; }
    static tagZQRectF displayRect(const QPreviewWidget& p) { return p.m_rcDisplay; }
    static tagZQRectF onScreen(const QPreviewWidget& p) { return p.getRotateVideoRect(p.m_rcVideo); }
    static void toScreen(QPreviewWidget& p) { p.ChangeRotateVideoRect(); }
    static void fromScreen(QPreviewWidget& p) { p.RecoverRotateVideoRect(); }
    static QRect placeholderBox(int w, int h) { return QPreviewWidget::placeholderBox(w, h); }
    static QSize noVideoSize(const QPreviewWidget& p) { return p.m_pixNoVideo.size(); }
    static bool renderStarted(const QPreviewWidget& p) { return p.m_bRenderStarted; }
    // The region dialogs and the bar under a drawn rectangle.
    static CustomDrawRectDialog* drawDialog(const QPreviewWidget& p) { return p.m_pDrawRectDlg; }
    static CustomDrawRectDialog* histogramDialog(const QPreviewWidget& p) { return p.m_pHistogramRectDlg; }
    static CustomMainWindow* bar(const QPreviewWidget& p) { return p.m_pROIToolWidget; }
    static CustomPushButton* centreButton(const QPreviewWidget& p) { return p.m_pBtnCenter; }
    static CustomPushButton* cancelButton(const QPreviewWidget& p) { return p.m_pBtnCancel; }
    static CustomPushButton* finishButton(const QPreviewWidget& p) { return p.m_pBtnFinish; }
};

class CTreeIntergerItemValue;
class VeskPropertyTreeItem;

namespace PreviewTest {

// Registers the program's built Default skin (colour table and pictures) and
// the widget library's; the skin name selects another one.
void loadSkin(const char* skin = "Default");
void unloadSkin(const char* skin = "Default");

// A camera of the virtual set, connected and registered under the identifier
// as the operation worker does it; null when that fails.
QCameraBasicTask* connectCamera(long id, const char* serial);
// A GenTL interface of the virtual producer, connected and registered under
// the identifier: a task whose connection has no render manager.
QCameraBasicTask* connectInterface(long id);
void removeTask(long id);

// Lets the view registry make views for identifiers with a task.
void installViewRegistry();

// A camera view standing in for the real one: a widget with a cross line.
class CrossLineView : public QWidget, public IVeskViewCrossLine {
public:
    bool hasCross = true;
    bool visible = false;
    bool zoomOnCross = false;
    bool imageCoor = false;
    int x = 0;
    int y = 0;
    bool HasCrossWidget() const override { return hasCross; }
    bool IsCrossVisible() const override { return visible; }
    bool GetCrossEnableZoom() const override { return zoomOnCross; }
    bool GetCrossIsImageCoor() const override { return imageCoor; }
    int GetCrossX() const override { return x; }
    int GetCrossY() const override { return y; }
};
// The stand-in view registered for the identifier (made on first use).
CrossLineView* viewFor(long id);

// The image-processing page's items as the feature panel hands them out
// (tab 3), for the preview's region drawing; registered as the program's
// feature panel while it lives.
class RegionPanel : public IVeskFeaturePanel {
public:
    RegionPanel();
    ~RegionPanel();
    // An integer item with its value and limits.
    CTreeIntergerItemValue* addInteger(const QString& name, qint64 value, qint64 min, qint64 max, qint64 inc);
    // An item whose value is not an integer.
    void addText(const QString& name);
    void remove(const QString& name);
    CTreeIntergerItemValue* value(const QString& name) const;
    VeskPropertyTreeItem* item(const QString& name) const { return m_items.value(name); }
    // The four ROI (or AOI) items x, y, width and height and the camera's
    // image area, as a page would hold them.
    void addRoiItems(qint64 x, qint64 y, qint64 w, qint64 h, qint64 maxW, qint64 maxH);
    void addAoiItems(qint64 x, qint64 y, qint64 w, qint64 h, qint64 areaW, qint64 areaH);

    IVeskFeatureTree* featureTree(long, bool) override { return nullptr; }
    VeskPropertyTreeItem* getItemByName(const QString& nodeName, int tab) override;
    bool isFeatureTreeExist(long) override { return false; }
    void UpdateToolBarBtn(long) override { }
    void removeFeatureTree(long) override { }
    QWidget* createCCMWidget(VeskPropertyTreeItem*, QWidget*) override { return nullptr; }
    void updateCCMWidget(QWidget*) override { }
    QWidget* instance(QWidget*) override { return nullptr; }
    QObject* qobject() override { return nullptr; }
    void clearFeatureTrees() override { }
    void setCurrentCameraID(long) override { }
    QWidget* titleBar() override { return nullptr; }
    QWidget* GetTempWindowWidget() override { return nullptr; }
    void onFileAccess() override { }
    void onSaveFeatures() override { }
    void onRefreshFeature() override { }
    void OnUserLeverChanged() override { }

    // The tabs asked for, in order.
    QList<int> tabsAsked;

private:
    QMap<QString, VeskPropertyTreeItem*> m_items; // owned
};

} // namespace PreviewTest
