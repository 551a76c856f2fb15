#pragma once

#include "VeskCommonTypes.h"
#include "VeskConstants.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>

class IVeskAnalysisTools;
class IVeskCameraViews;
class IVeskDeviceTools;
class IVeskMultiView;
class IVeskFeaturePanel;
class IVeskOptionsDialog;
class IVeskThermalTool;

// A network adapter of the host.
struct _NETWORK_INFO_ {
    QString strName;
    unsigned int nIPAddress = 0;
    unsigned int nSubnetMask = 0;
};

// The program-wide registry through which windows and workers find each
// other: the main windows register here, the camera view of every camera
// identifier is kept here, and a few global modes and the favourite features
// live here. Static members only; everything belongs to the GUI thread except
// the lookups documented as safe from other threads.
class COMMONINTERFACE {
public:
    // 0 is the normal state; 1, 4 and 5 are the full-screen states.
    enum RenderFullScreenMode {
        RenderMode_Normal = 0,
        RenderMode_1 = 1,
        RenderMode_2 = 2,
        RenderMode_3 = 3,
        RenderMode_4 = 4,
        RenderMode_5 = 5,
    };
    enum DrawingMode { DrawingMode_None = 0, DrawingMode_ROI = 1, DrawingMode_AOI = 2 };

    // Creates the camera view of an identifier (installed by the camera-view
    // code; the registry owns what it returns).
    using RenderWidgetFactory = std::function<QWidget*(long cameraId)>;
    // Asks the task registry about a camera: true when a task exists, with
    // the device-tree item type of its transport in *itemType. The sessions
    // sit above the registry, so start-up installs it; unset, no camera is
    // known.
    using TaskProbe = std::function<bool(long cameraId, int* itemType)>;

    COMMONINTERFACE() = delete;

    static QWidget* mainWindow();
    static void setMainWindow(QWidget* widget);
    static QWidget* centralWindow();
    static void setCentralWindow(QWidget* widget);
    static QWidget* devListWidget();
    static void setDevListWidget(QWidget* widget);
    static QWidget* multiRenderWidget();
    static void setMultiRenderWidget(QWidget* widget);
    // The multi-view's operations for other windows; null until it registers.
    static IVeskMultiView* multiView();
    static void setMultiView(IVeskMultiView* view);
    // The camera views' operations for other windows; null until registered.
    static IVeskCameraViews* cameraViews();
    static void setCameraViews(IVeskCameraViews* views);
    // The feature panel's operations for other windows; null until registered.
    static IVeskFeaturePanel* featurePanel();
    static void setFeaturePanel(IVeskFeaturePanel* panel);
    // The device and transport tools' dialogs; null until they register.
    static IVeskDeviceTools* deviceTools();
    static void setDeviceTools(IVeskDeviceTools* tools);
    // The local options dialog; null until registered.
    static IVeskOptionsDialog* optionsDialog();
    static void setOptionsDialog(IVeskOptionsDialog* dialog);
    // The thermal screening tool's operations; null until registered.
    static IVeskThermalTool* thermalTool();
    static void setThermalTool(IVeskThermalTool* tool);
    // The analysis and correction tools' dialogs; null until they register.
    static IVeskAnalysisTools* analysisTools();
    static void setAnalysisTools(IVeskAnalysisTools* tools);

    static QString& projectFile();
    static void setProjectFile(const QString& file);
    static RenderFullScreenMode renderFullScreenMode();
    static void setRenderFullScreenMode(RenderFullScreenMode mode);
    static bool isFullScreenMode(RenderFullScreenMode mode) { return mode == 1 || mode == 4 || mode == 5; }
    static DrawingMode drawingMode();
    static void setDrawingMode(DrawingMode mode);
    static _RENDER_WIDGET_LAYOUT_ renderWidgetLayout();
    static _RENDER_WIDGET_LAYOUT_ renderWidgetLayout(QString& name);
    static void setRenderWidgetLayout(const _RENDER_WIDGET_LAYOUT_& layout, const QString& name);
    static long currentCameraID();
    static void setCurrentCameraID(long cameraId);
    static bool isShortcutSetting();
    static void setIsShortcutSetting(bool setting);

    static void setRenderWidgetFactory(RenderWidgetFactory factory);
    static void setTaskProbe(TaskProbe probe);

    // The camera view of an identifier, created on first use; identifiers
    // >= -1 without a task share the placeholder view of -1. From a thread
    // other than the GUI thread this only finds (never creates) and may
    // return null; such callers should prefer invokeOnRenderWidget.
    static QWidget* renderWidgetInstance(long cameraId);
    // The view registered under exactly this identifier, or null. Any thread.
    static QWidget* findRenderWidget(long cameraId);
    // Runs fn with the view of the identifier on the GUI thread, if the view
    // still exists when fn gets to run there. Any thread; never creates a view.
    static void invokeOnRenderWidget(long cameraId, std::function<void(QWidget*)> fn);
    // Tells the listeners (event 2), then deletes the view.
    static void removeRenderWidget(long cameraId);
    static void clearRenderWidget();
    static QMap<long, QPointer<QWidget>>& allRenderWidgets();

    static int deviceTreeItemType(long cameraId);
    static bool IsJumbPacketEnabled(unsigned int address);
    static void EnumNetWorks();
    static void EnumUSBNetworks();

    // (feature node name, display name), in the user's order.
    static QList<QPair<QString, QString>>& GetFavoritesFeatureMap();
    static void loadFavoritesXml();
    static void saveFavoritesXml();
    static QString favoritesXmlPath();

    static QVector<_NETWORK_INFO_> m_vecAdapter;
};
