/*
 * Prepares the process-wide state that the preview tests run on: skin resources, tasks in
 * QTaskManager, the view factory and the feature panel. The connect functions look a device or
 * interface up through CameraTaskFixture and leave its task under the given id until removeTask
 * takes it out. RegionPanel registers itself with COMMONINTERFACE, so code that asks the feature
 * panel for a region item gets the ones a test has put in.
 */
#include "PreviewTestSupport.h"

#include "CameraTaskFixture.h"

#include <COMMONINTERFACE.h>
#include <CTreeIntergerItemValue.h>
#include <QCameraBasicTask.h>
#include <QTaskManager.h>
#include <VeskPropertyTreeItem.h>

#include <skinkit/Custom.h>

#include <QResource>

#include <gtest/gtest.h>

namespace PreviewTest {

namespace {
QString rcc(const char* library, const char* skin)
{
    return QStringLiteral(TARVO_OUTPUT_DIR "/rcc/%1_%2.rcc").arg(QLatin1String(library), QLatin1String(skin));
}
} // namespace

void loadSkin(const char* skin)
{
    // The style sheet path below starts with ":/" and is read from registered resources, so both
    // registrations have to come first.
    ASSERT_TRUE(QResource::registerResource(rcc("Skinkit", skin)));
    ASSERT_TRUE(QResource::registerResource(rcc("Client", skin)));
    Custom::addXmlPath(QStringLiteral(":/Vesk/QSS/CustomStyleSheet_Vesk.xml"));
    Custom::changeSkin();
}

void unloadSkin(const char* skin)
{
    QResource::unregisterResource(rcc("Client", skin));
    QResource::unregisterResource(rcc("Skinkit", skin));
}

// Returns null when the device is not found, no task is added or connecting fails. In the last
// case the task is deleted again, so the id stays free.
QCameraBasicTask* connectCamera(long id, const char* serial)
{
    _LUMO_DEVICE_INFO_EX_ record {};
    if (!CameraTaskFixture::findDevice(LUMO_INTERFACE_GIGE, serial, &record))
        return nullptr;
    QCameraBasicTask* task = QTaskManager::Instance()->AddTask(id, false);
    if (!task)
        return nullptr;
    task->_SetTaskInfo(id, record);
    task->_SetCameraName(QString::fromLatin1(serial));
    if (task->_ConnectCamera(0) != 0) {
        QTaskManager::Instance()->DelTaskByID(id, false);
        return nullptr;
    }
    return task;
}

QCameraBasicTask* connectInterface(long id)
{
    _LUMO_GENTL_IF_INFO_ info {};
    if (!CameraTaskFixture::findInterface(&info))
        return nullptr;
    QCameraBasicTask* task = QTaskManager::Instance()->AddTask(id, true);
    if (!task)
        return nullptr;
    task->_SetGenTLInfo(id, info);
    task->_SetCameraName(QStringLiteral("Interface"));
    if (task->_ConnectCamera(0) != 0) {
        QTaskManager::Instance()->DelTaskByID(id, true);
        return nullptr;
    }
    return task;
}

void removeTask(long id)
{
    if (QCameraBasicTask* task = QTaskManager::Instance()->GetTaskByID(id, false, false)) {
        // Read while the task still exists. The flag has to match the one given to AddTask, false
        // for a camera and true for an interface.
        const bool isInterface = task->_IsGenTLInterface();
        task->_DisConnectCamera();
        QTaskManager::Instance()->DelTaskByID(id, isInterface);
    }
}

void installViewRegistry()
{
    COMMONINTERFACE::setTaskProbe(
        [](long id, int*) { return QTaskManager::Instance()->GetTaskByID(id, false, false) != nullptr; });
    COMMONINTERFACE::setRenderWidgetFactory([](long) -> QWidget* { return new CrossLineView; });
}

// Null if the registry gives no widget or one of another type.
CrossLineView* viewFor(long id)
{
    installViewRegistry();
    return dynamic_cast<CrossLineView*>(COMMONINTERFACE::renderWidgetInstance(id));
}

RegionPanel::RegionPanel()
{
    COMMONINTERFACE::setFeaturePanel(this);
}

RegionPanel::~RegionPanel()
{
    // A panel registered later must stay in place when an older one is destroyed.
    if (COMMONINTERFACE::featurePanel() == this)
        COMMONINTERFACE::setFeaturePanel(nullptr);
    qDeleteAll(m_items);
}

CTreeIntergerItemValue* RegionPanel::addInteger(
    const QString& name, qint64 value, qint64 min, qint64 max, qint64 inc)
{
    // Deletes an earlier item of this name, which insert would otherwise drop without freeing. The
    // returned pointer is valid until the item is removed or replaced.
    remove(name);
    auto* item = new VeskPropertyTreeItem(nullptr, VeskPropertyTreeItem::ParentType_ImageProcessing);
    item->setTagName(QStringLiteral("Integer"));
    item->value()->setNodeName(name);
    auto* v = dynamic_cast<CTreeIntergerItemValue*>(item->value());
    v->m_nValue = value;
    v->m_nMinValue = min;
    v->m_nMaxValue = max;
    v->m_nIncrement = inc;
    m_items.insert(name, item);
    return v;
}

void RegionPanel::addText(const QString& name)
{
    remove(name);
    auto* item = new VeskPropertyTreeItem(nullptr, VeskPropertyTreeItem::ParentType_ImageProcessing);
    item->setTagName(QStringLiteral("String"));
    item->value()->setNodeName(name);
    m_items.insert(name, item);
}

void RegionPanel::remove(const QString& name)
{
    // For an unknown name take gives null, and deleting null does nothing.
    delete m_items.take(name);
}

CTreeIntergerItemValue* RegionPanel::value(const QString& name) const
{
    VeskPropertyTreeItem* item = m_items.value(name);
    return item ? dynamic_cast<CTreeIntergerItemValue*>(item->value()) : nullptr;
}

void RegionPanel::addRoiItems(qint64 x, qint64 y, qint64 w, qint64 h, qint64 maxW, qint64 maxH)
{
    // Each maximum is what the other value leaves free: x = 96 and w = 320 in a width of 640 allow
    // an offset up to 320 and a width up to 544.
    addInteger(QStringLiteral("Custom_OffsetX"), x, 0, maxW - w, 4);
    addInteger(QStringLiteral("Custom_OffsetY"), y, 0, maxH - h, 2);
    addInteger(QStringLiteral("Custom_Width"), w, 64, maxW - x, 8);
    addInteger(QStringLiteral("Custom_Height"), h, 64, maxH - y, 2);
}

void RegionPanel::addAoiItems(qint64 x, qint64 y, qint64 w, qint64 h, qint64 areaW, qint64 areaH)
{
    addInteger(QStringLiteral("Custom_AOIOffsetX"), x, 0, areaW - w, 4);
    addInteger(QStringLiteral("Custom_AOIOffsetY"), y, 0, areaH - h, 2);
    addInteger(QStringLiteral("Custom_AOIWidth"), w, 32, areaW - x, 8);
    addInteger(QStringLiteral("Custom_AOIHeight"), h, 32, areaH - y, 2);
    // The plain items describe the image area in which the AOI may move.
    addInteger(QStringLiteral("OffsetX"), 0, 0, 0, 4);
    addInteger(QStringLiteral("OffsetY"), 0, 0, 0, 2);
    addInteger(QStringLiteral("Width"), areaW, 64, areaW, 8);
    addInteger(QStringLiteral("Height"), areaH, 64, areaH, 2);
}

VeskPropertyTreeItem* RegionPanel::getItemByName(const QString& nodeName, int tab)
{
    // Recorded before the answer, so requests for other tabs, which get null, are noted too.
    tabsAsked.append(tab);
    return tab == 3 ? m_items.value(nodeName) : nullptr;
}

} // namespace PreviewTest
