#include "PreviewTestSupport.h"

#include "CameraTaskFixture.h"

#include <COMMONINTERFACE.h>
#include <QCameraBasicTask.h>
#include <QTaskManager.h>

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

CrossLineView* viewFor(long id)
{
    installViewRegistry();
    return dynamic_cast<CrossLineView*>(COMMONINTERFACE::renderWidgetInstance(id));
}

} // namespace PreviewTest
