// The bare baselines of the program's start-up, in a process of their own:
//   startup_bare window   a Qt main window shown maximised, nothing more
//   startup_bare list     the same window holding a plain tree of the GigE
//                         and USB cameras of one bare SDK enumeration (run on
//                         a thread from the first line of main, as the
//                         program's engines run beside its start-up); prints
//                         "listed <serial>" as each row is added
// startup_bench starts them beside the program and times them the same way.

#include <VeskCameraControl.h>

#include <QApplication>
#include <QMainWindow>
#include <QMetaObject>
#include <QTreeWidget>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

struct Camera {
    bool usb = false;
    std::string text;
    std::string serial;
};

std::string field(const char* text, size_t size)
{
    return std::string(text, strnlen(text, size));
}

std::vector<Camera> enumerateCameras()
{
    std::vector<Camera> cameras;
    VESK_CC_DEVICE_INFO_LIST list {};
    if (VESK_CC_EnumDevices(VESK_TL_GIGE | VESK_TL_USB3, &list) != VESK_OK)
        return cameras;
    for (uint32_t i = 0; i < list.nDeviceNum && i < VESK_MAX_DEVICE_NUM; ++i) {
        const VESK_CC_DEVICE_INFO* d = list.pDeviceInfo[i];
        if (!d)
            continue;
        Camera c;
        if (d->nTLayerType == VESK_TL_GIGE) {
            const VESK_CC_GIGE_INFO& g = d->SpecialInfo.stGigEInfo;
            c.serial = field(g.chSerialNumber, sizeof g.chSerialNumber);
            c.text = field(g.chUserDefinedName, sizeof g.chUserDefinedName);
        } else if (d->nTLayerType == VESK_TL_USB3) {
            const VESK_CC_USB3_INFO& u = d->SpecialInfo.stUsb3Info;
            c.usb = true;
            c.serial = field(u.chSerialNumber, sizeof u.chSerialNumber);
            c.text = field(u.chUserDefinedName, sizeof u.chUserDefinedName);
        } else {
            continue;
        }
        c.text += " (" + c.serial + ")";
        cameras.push_back(std::move(c));
    }
    return cameras;
}

} // namespace

int main(int argc, char** argv)
{
    const bool list = argc > 1 && std::strcmp(argv[1], "list") == 0;
    QApplication app(argc, argv);
    std::vector<Camera> cameras;
    std::thread enumeration;
    QTreeWidget* tree = nullptr;
    if (list) {
        // The rows are added by the event loop, after the tree is made.
        enumeration = std::thread([&cameras, &tree] {
            cameras = enumerateCameras();
            QMetaObject::invokeMethod(
                qApp,
                [&cameras, &tree] {
                    QTreeWidgetItem* groups[2] = { new QTreeWidgetItem(tree, { QStringLiteral("GigE") }),
                        new QTreeWidgetItem(tree, { QStringLiteral("USB") }) };
                    for (const Camera& c : cameras) {
                        new QTreeWidgetItem(groups[c.usb ? 1 : 0], { QString::fromStdString(c.text) });
                        std::printf("listed %s\n", c.serial.c_str());
                    }
                    tree->expandAll();
                    std::fflush(stdout);
                },
                Qt::QueuedConnection);
        });
    }

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    if (list) {
        tree = new QTreeWidget(&window);
        tree->setHeaderHidden(true);
        window.setCentralWidget(tree);
    }
    window.showMaximized();
    const int status = app.exec();
    if (enumeration.joinable())
        enumeration.join();
    return status;
}
