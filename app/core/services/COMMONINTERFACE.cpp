/*
 * Keeps the program's shared state in file-local globals and reaches it through static accessors,
 * so windows and workers can find each other without holding references. Its main part is the map
 * of camera views: lookups go through one mutex, while creation and deletion run on the GUI thread
 * and call foreign code only with that mutex released. View creation depends on a factory and a
 * task probe that other code installs first. The favourites list is the only state saved to disk,
 * as an XML file that is read back all or nothing.
 */
#include "COMMONINTERFACE.h"

#include "VeskGuiThread.h"
#include "VeskListenTools.h"

#include <basekit/VeskFunction.h>

#include <QFile>
#include <QTextCodec>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtDebug>

#include <atomic>
#include <mutex>

QVector<_NETWORK_INFO_> COMMONINTERFACE::m_vecAdapter;

namespace {

// These pointers turn null by themselves when the widget is destroyed, so the getters return null
// instead of a dangling address.
QPointer<QWidget> g_pMainWindow;
QPointer<QWidget> g_pCentralWindow;
QPointer<QWidget> g_pDevListWidget;
QPointer<QWidget> g_pMultiWidget;
// Plain pointers, unlike the widgets above: they don't notice the object's destruction, so whoever
// registers one must keep it alive or set it back to null.
IVeskMultiView* g_pMultiView = nullptr;
IVeskCameraViews* g_pCameraViews = nullptr;
IVeskFeaturePanel* g_pFeaturePanel = nullptr;
IVeskDeviceTools* g_pDeviceTools = nullptr;
IVeskOptionsDialog* g_pOptionsDialog = nullptr;
IVeskThermalTool* g_pThermalTool = nullptr;
IVeskAnalysisTools* g_pAnalysisTools = nullptr;
QString g_ProjectFile;
COMMONINTERFACE::RenderFullScreenMode g_RenderMode = COMMONINTERFACE::RenderMode_Normal;
// Read by the feature tree's readers as they set an item's visibility.
std::atomic<COMMONINTERFACE::DrawingMode> g_DrawingMode { COMMONINTERFACE::DrawingMode_None };
_RENDER_WIDGET_LAYOUT_ g_RenderWidgetLayout = RENDER_WIDGET_LAYOUT_1X1;
QString g_SlefDefineRenderWidgetLayout;
// -1 stands for no particular camera and is also the key of the placeholder view.
long g_lCamera = -1;
QList<QPair<QString, QString>> g_mapFavoritesFeature;
bool g_bIsShortcutSetting = false;

// The map is changed on the GUI thread only; the lock lets the frame
// processing jobs look a view up meanwhile.
std::mutex g_renderWidgetsMutex;
// An entry can hold null when its view was deleted by someone else, so a present key doesn't prove
// a live view.
QMap<long, QPointer<QWidget>> g_renderWidgets;
COMMONINTERFACE::RenderWidgetFactory g_renderWidgetFactory;
COMMONINTERFACE::TaskProbe g_taskProbe;

const char* const kFavoritesEncoding = "GB2312";

// Without an installed probe no camera has a task. itemType is written only when a task exists, so
// a caller's default survives a miss. The local variable gives the probe a valid address even when
// the caller passes null.
bool taskExists(long cameraId, int* itemType)
{
    int type = 0;
    const bool exists = g_taskProbe && g_taskProbe(cameraId, &type);
    if (exists && itemType)
        *itemType = type;
    return exists;
}

bool isXmlChar(uint c)
{
    // The character ranges XML 1.0 allows. Control characters such as 0xB, the surrogates 0xD800
    // to 0xDFFF, and 0xFFFE and 0xFFFF fall outside.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// Writes text whose characters the file's encoding cannot hold as character
// references, so that every name comes back unchanged whatever its script.
void writeEncodableText(QXmlStreamWriter& writer, QTextCodec* codec, const QString& text)
{
    QString run;
    // Going by code point keeps a surrogate pair together: U+1F600 is two QChars but must become
    // one reference.
    const QVector<uint> codePoints = text.toUcs4();
    for (uint c : codePoints) {
        if (!isXmlChar(c))
            continue; // not representable in XML 1.0 at all
        const QString ch = QString::fromUcs4(&c, 1);
        if (codec->canEncode(ch)) {
            run += ch;
            continue;
        }
        // The pending run has to go out before the reference, or the characters would change
        // order. With U+1F600 between A and B, the writer gets A, then the reference, then B.
        if (!run.isEmpty()) {
            writer.writeCharacters(run);
            run.clear();
        }
        // writeEntityReference adds the ampersand and semicolon, so the name #x1F600 comes out as
        // a numeric character reference.
        writer.writeEntityReference(QStringLiteral("#x") + QString::number(c, 16).toUpper());
    }
    if (!run.isEmpty())
        writer.writeCharacters(run);
}

} // namespace

QWidget* COMMONINTERFACE::mainWindow()
{
    return g_pMainWindow.data();
}

void COMMONINTERFACE::setMainWindow(QWidget* widget)
{
    g_pMainWindow = widget;
}

QWidget* COMMONINTERFACE::centralWindow()
{
    return g_pCentralWindow.data();
}

void COMMONINTERFACE::setCentralWindow(QWidget* widget)
{
    g_pCentralWindow = widget;
}

QWidget* COMMONINTERFACE::devListWidget()
{
    return g_pDevListWidget.data();
}

void COMMONINTERFACE::setDevListWidget(QWidget* widget)
{
    g_pDevListWidget = widget;
}

QWidget* COMMONINTERFACE::multiRenderWidget()
{
    return g_pMultiWidget.data();
}

void COMMONINTERFACE::setMultiRenderWidget(QWidget* widget)
{
    g_pMultiWidget = widget;
}

IVeskMultiView* COMMONINTERFACE::multiView()
{
    return g_pMultiView;
}

void COMMONINTERFACE::setMultiView(IVeskMultiView* view)
{
    g_pMultiView = view;
}

IVeskCameraViews* COMMONINTERFACE::cameraViews()
{
    return g_pCameraViews;
}

void COMMONINTERFACE::setCameraViews(IVeskCameraViews* views)
{
    g_pCameraViews = views;
}

IVeskFeaturePanel* COMMONINTERFACE::featurePanel()
{
    return g_pFeaturePanel;
}

void COMMONINTERFACE::setFeaturePanel(IVeskFeaturePanel* panel)
{
    g_pFeaturePanel = panel;
}

IVeskDeviceTools* COMMONINTERFACE::deviceTools()
{
    return g_pDeviceTools;
}

void COMMONINTERFACE::setDeviceTools(IVeskDeviceTools* tools)
{
    g_pDeviceTools = tools;
}

IVeskOptionsDialog* COMMONINTERFACE::optionsDialog()
{
    return g_pOptionsDialog;
}

void COMMONINTERFACE::setOptionsDialog(IVeskOptionsDialog* dialog)
{
    g_pOptionsDialog = dialog;
}

IVeskThermalTool* COMMONINTERFACE::thermalTool()
{
    return g_pThermalTool;
}

void COMMONINTERFACE::setThermalTool(IVeskThermalTool* tool)
{
    g_pThermalTool = tool;
}

IVeskAnalysisTools* COMMONINTERFACE::analysisTools()
{
    return g_pAnalysisTools;
}

void COMMONINTERFACE::setAnalysisTools(IVeskAnalysisTools* tools)
{
    g_pAnalysisTools = tools;
}

QString& COMMONINTERFACE::projectFile()
{
    return g_ProjectFile;
}

void COMMONINTERFACE::setProjectFile(const QString& file)
{
    g_ProjectFile = file;
}

COMMONINTERFACE::RenderFullScreenMode COMMONINTERFACE::renderFullScreenMode()
{
    return g_RenderMode;
}

void COMMONINTERFACE::setRenderFullScreenMode(RenderFullScreenMode mode)
{
    g_RenderMode = mode;
}

COMMONINTERFACE::DrawingMode COMMONINTERFACE::drawingMode()
{
    return g_DrawingMode.load();
}

void COMMONINTERFACE::setDrawingMode(DrawingMode mode)
{
    g_DrawingMode.store(mode);
}

_RENDER_WIDGET_LAYOUT_ COMMONINTERFACE::renderWidgetLayout()
{
    return g_RenderWidgetLayout;
}

_RENDER_WIDGET_LAYOUT_ COMMONINTERFACE::renderWidgetLayout(QString& name)
{
    name = g_SlefDefineRenderWidgetLayout;
    return g_RenderWidgetLayout;
}

void COMMONINTERFACE::setRenderWidgetLayout(const _RENDER_WIDGET_LAYOUT_& layout, const QString& name)
{
    g_RenderWidgetLayout = layout;
    g_SlefDefineRenderWidgetLayout = name;
}

long COMMONINTERFACE::currentCameraID()
{
    return g_lCamera;
}

void COMMONINTERFACE::setCurrentCameraID(long cameraId)
{
    g_lCamera = cameraId;
}

bool COMMONINTERFACE::isShortcutSetting()
{
    return g_bIsShortcutSetting;
}

void COMMONINTERFACE::setIsShortcutSetting(bool setting)
{
    g_bIsShortcutSetting = setting;
}

void COMMONINTERFACE::setRenderWidgetFactory(RenderWidgetFactory factory)
{
    g_renderWidgetFactory = std::move(factory);
}

void COMMONINTERFACE::setTaskProbe(TaskProbe probe)
{
    g_taskProbe = std::move(probe);
}

QWidget* COMMONINTERFACE::findRenderWidget(long cameraId)
{
    std::lock_guard lock(g_renderWidgetsMutex);
    // value() returns a null QPointer for an unknown key without inserting one, so a lookup never
    // grows the map. The lock covers the map only, not the lifetime of the returned view.
    return g_renderWidgets.value(cameraId).data();
}

QWidget* COMMONINTERFACE::renderWidgetInstance(long cameraId)
{
    // An existing view wins before the task is checked, so a camera whose task has ended still
    // gets its own view while that is registered.
    if (QWidget* view = findRenderWidget(cameraId))
        return view;
    // Views are widgets: only the GUI thread may make one.
    if (!VeskGuiThread::isGuiThread())
        return nullptr;

    long id = cameraId;
    // Camera 7 without a task gets the view of -1, or has it made here if it isn't there yet.
    // Identifiers below -1 skip the probe and get a view of their own.
    if (id >= -1 && !taskExists(id, nullptr)) {
        if (QWidget* placeholder = findRenderWidget(-1))
            return placeholder;
        id = -1;
    }
    if (!g_renderWidgetFactory) {
        static bool s_bLogged = false;
        if (!s_bLogged) {
            s_bLogged = true;
            qWarning("renderWidgetInstance: no camera view can be made, none is registered");
        }
        return nullptr;
    }
    // Called without the mutex, which is not recursive: a factory that looks up a view would
    // otherwise deadlock.
    QWidget* view = g_renderWidgetFactory(id);
    if (!view)
        return nullptr;
    view->setObjectName(QStringLiteral("VeskRenderWidget"));
    std::lock_guard lock(g_renderWidgetsMutex);
    // Stored under id, not cameraId. If camera 7 got the placeholder, key 7 stays free, and the
    // first call after its task appears makes its real view.
    g_renderWidgets.insert(id, view);
    return view;
}

void COMMONINTERFACE::invokeOnRenderWidget(long cameraId, std::function<void(QWidget*)> fn)
{
    // The lookup runs inside the job, on the GUI thread, so a view deleted in the meantime is
    // simply not found. It is by exact identifier: a camera that only shares the placeholder gets
    // no call.
    VeskGuiThread::run([cameraId, fn = std::move(fn)]() {
        if (QWidget* view = findRenderWidget(cameraId))
            fn(view);
    });
}

void COMMONINTERFACE::removeRenderWidget(long cameraId)
{
    if (!findRenderWidget(cameraId)) {
        std::lock_guard lock(g_renderWidgetsMutex);
        g_renderWidgets.remove(cameraId); // a view deleted elsewhere leaves a null entry
        return;
    }
    long id = cameraId;
    // Listeners are told while the view is still registered and alive, so they can still look it
    // up. They get the address of a local copy, valid only during this call.
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_RENDER_WIDGET_REMOVE, &id);
    QPointer<QWidget> view;
    {
        std::lock_guard lock(g_renderWidgetsMutex);
        view = g_renderWidgets.take(cameraId);
    }
    // Deleted after the lock is released, since the view's destruction may lead back into a
    // lookup. If a listener has already deleted the view, the QPointer is null and this does
    // nothing.
    delete view.data();
}

void COMMONINTERFACE::clearRenderWidget()
{
    QMap<long, QPointer<QWidget>> views;
    {
        std::lock_guard lock(g_renderWidgetsMutex);
        // Emptying the registry first means code run by a view's destruction finds no half-deleted
        // views. Unlike removeRenderWidget, this sends no event.
        views.swap(g_renderWidgets);
    }
    for (auto it = views.begin(); it != views.end(); ++it)
        delete it.value().data();
}

QMap<long, QPointer<QWidget>>& COMMONINTERFACE::allRenderWidgets()
{
    // This is the live map, handed out without the lock. Don't call removeRenderWidget or
    // clearRenderWidget while iterating over it, as they change it underneath the iterator.
    return g_renderWidgets;
}

int COMMONINTERFACE::deviceTreeItemType(long cameraId)
{
    // Negative identifiers get type 3 without asking the probe; an identifier from 0 up without a
    // task gets 11.
    if (cameraId < 0)
        return 3;
    int itemType = 0;
    if (taskExists(cameraId, &itemType))
        return itemType;
    return 11;
}

bool COMMONINTERFACE::IsJumbPacketEnabled(unsigned int)
{
    return true;
}

void COMMONINTERFACE::EnumNetWorks()
{
}

void COMMONINTERFACE::EnumUSBNetworks()
{
}

QList<QPair<QString, QString>>& COMMONINTERFACE::GetFavoritesFeatureMap()
{
    return g_mapFavoritesFeature;
}

QString COMMONINTERFACE::favoritesXmlPath()
{
    return VeskInterface::programDataPath() + QStringLiteral("/FavoriteFeatures.xml");
}

void COMMONINTERFACE::loadFavoritesXml()
{
    // Cleared first, so every early return below leaves an empty list rather than the previous
    // one.
    g_mapFavoritesFeature.clear();
    QFile file(favoritesXmlPath());
    // No file yet is the first start (nobody has chosen a favourite), not a
    // fault; a file that is there but cannot be read is one.
    if (!file.exists()) {
        qInfo("No favourite features saved yet.");
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qCritical("loadFavoritesXml failed.");
        return;
    }
    // The stream reader, unlike the DOM one, keeps character references
    // beyond the 16-bit range intact.
    QList<QPair<QString, QString>> entries;
    QXmlStreamReader reader(&file);
    // Enters the root element, whatever its name. Each nested loop then ends at its parent's end
    // tag, because readNextStartElement returns false there.
    if (reader.readNextStartElement()) {
        while (reader.readNextStartElement()) {
            QString name;
            QString displayName;
            while (reader.readNextStartElement()) {
                if (reader.name() == QLatin1String("Name"))
                    name = reader.readElementText(QXmlStreamReader::IncludeChildElements);
                else if (reader.name() == QLatin1String("DisplayName"))
                    displayName = reader.readElementText(QXmlStreamReader::IncludeChildElements);
                else
                    reader.skipCurrentElement();
            }
            // An entry needs both texts; one with either missing or empty is dropped. Duplicates
            // are kept, and file order becomes list order.
            if (!name.isEmpty() && !displayName.isEmpty())
                entries.append(qMakePair(name, displayName));
        }
    }
    // Read to the end: a file that is not well-formed anywhere loads nothing.
    while (!reader.atEnd() && !reader.hasError())
        reader.readNext();
    if (reader.hasError()) {
        qCritical("loadFavoritesXml failed.");
        return;
    }
    // Reached only after the whole document parsed without error, so a partly read list is never
    // published.
    g_mapFavoritesFeature = entries;
}

void COMMONINTERFACE::saveFavoritesXml()
{
    // The file declares GB2312; Qt's codec of that name is the GBK superset,
    // and whatever it cannot hold goes out as character references.
    QTextCodec* codec = QTextCodec::codecForName(kFavoritesEncoding);
    // The declaration and the writer's codec must name the same encoding, so both fall back to
    // UTF-8 together.
    const QByteArray encoding = codec ? QByteArray(kFavoritesEncoding) : QByteArrayLiteral("UTF-8");
    // The declaration is put together by hand and the writer produces only the elements after it.
    QByteArray bytes
        = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"") + encoding + QByteArrayLiteral("\"?>\r\n");
    {
        QByteArray body;
        QXmlStreamWriter writer(&body);
        writer.setAutoFormatting(false);
        writer.setCodec(codec ? codec : QTextCodec::codecForName("UTF-8"));
        // Empty text closes the start tag, so that no element is written in
        // its short form and the layout stays <a></a>.
        auto writeTextElement = [&](const QString& tag, const QString& text) {
            writer.writeStartElement(tag);
            writer.writeCharacters(QString());
            if (codec)
                writeEncodableText(writer, codec, text);
            else
                writer.writeCharacters(text);
            writer.writeEndElement();
        };
        writer.writeStartElement(QStringLiteral("Favorites"));
        writer.writeCharacters(QString());
        for (const auto& entry : qAsConst(g_mapFavoritesFeature)) {
            writer.writeStartElement(QStringLiteral("Feature"));
            writer.writeCharacters(QString());
            writeTextElement(QStringLiteral("Name"), entry.first);
            writeTextElement(QStringLiteral("DisplayName"), entry.second);
            writer.writeEndElement();
        }
        writer.writeEndElement();
        bytes += body;
    }
    QFile file(favoritesXmlPath());
    // The content is complete before the file is opened, because opening truncates it. If opening
    // fails, the function returns without a message.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(bytes);
    file.close();
}
