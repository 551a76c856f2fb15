// Pictures of the shell's floating windows in each built-in skin, for
// looking at them:
//   app_shell_gallery [output folder]
// Writes MessageLog_<skin>.png, EventMonitor_<skin>.png and
// LostPacketNotice_<skin>.png, and fails on a text that does not fit.
#include <COMMONINTERFACE.h>
#include <IdleMultiView.h>
#include <QCameraBasicTask.h>
#include <QFunction.h>
#include <QMessageLogMngWidget.h>
#include <QTaskManager.h>
#include <TextFit.h>
#include <VeskEventLogTableView.h>
#include <VeskEventLogWidget.h>
#include <VeskLostPacketNotice.h>

#include <skinkit/Custom.h>
#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomSortHeaderView.h>
#include <skinkit/CustomWidget.h>

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFrame>
#include <QResource>
#include <QTest>

#include <cstdio>

namespace {

using MultiViewStandIn = IdleMultiView;

bool save(QWidget* widget, const QString& path)
{
    QApplication::processEvents();
    if (!widget->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    // Every text in the picture is shown whole.
    const QStringList cut = TextFit::overflows(widget);
    for (const QString& line : cut)
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(line));
    return cut.isEmpty();
}

int messageLog(const QString& file)
{
    QWidget central;
    auto* log = new QMessageLogMngWidget(&central);
    QFunction* service = QFunction::Instance();
    service->InsertMessageLog(MESSAGE_LOG_INFORMATION, QStringLiteral("Line Camera 1"),
        QStringLiteral("Image saved to /opt/Tarvo/bin/Temp/Line_0001.bmp"));
    QTest::qWait(2);
    service->InsertMessageLog(MESSAGE_LOG_WARNING, QStringLiteral("Line Camera 2"),
        QStringLiteral("The network card does not have jumbo frames enabled."));
    QTest::qWait(2);
    service->InsertMessageLog(MESSAGE_LOG_CRITICAL, QStringLiteral("Line Camera 1"),
        QStringLiteral("Recording failed.\r\nThe disk is full.(Error Code : 0x70000019)"));
    log->show();
    auto* header = log->findChild<CustomSortHeaderView*>();
    if (header)
        emit header->SigSortByColumn(1, false);
    return save(log, file) ? 0 : 1;
}

int eventMonitor(const QString& file)
{
    QWidget central;
    VeskEventLogWidget* monitor = VeskEventLogWidget::instance(7, &central);
    if (!monitor)
        return 1;
    monitor->findChild<CustomCheckBox*>(QStringLiteral("MsgChannelBox"))->setChecked(true);
    const char* names[] = { "AcquisitionStart[ID:0x9000] ChannelID:0", "ExposureEnd[ID:0x9002] ChannelID:0",
        "FrameTrigger[ID:0x9004] ChannelID:0", "ExposureEnd[ID:0x9002] ChannelID:0",
        "AcquisitionEnd[ID:0x9001] ChannelID:0" };
    double seconds = 12.25;
    for (const char* name : names) {
        monitor->tableView()->addLog(QString::fromLatin1(name), QString::number(seconds, 'f', 8));
        seconds += 0.0333;
    }
    monitor->tableView()->onUpdateLog();
    VeskEventLogWidget::showEventWidget(7);
    const int failed = save(monitor, file) ? 0 : 1;
    VeskEventLogWidget::release(7);
    return failed;
}

int lostPacketNotice(const QString& file)
{
    CustomWidget main;
    main.cSetStyleSelector(QStringLiteral("Window"));
    main.resize(700, 420);
    main.show();
    COMMONINTERFACE::setMainWindow(&main);
    MultiViewStandIn multiView;
    COMMONINTERFACE::setMultiView(&multiView);
    int failed = 1;
    {
        VeskLostPacketNotice notice;
        notice.OnLossPacketSerious();
        if (notice.frame() && notice.frame()->isVisible())
            failed = save(&main, file) ? 0 : 1;
    }
    COMMONINTERFACE::setMultiView(nullptr);
    COMMONINTERFACE::setMainWindow(nullptr);
    return failed;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    const QString binDir = QStringLiteral(TARVO_OUTPUT_DIR);
    QDir().mkpath(outDir);
    const QStringList fonts = QDir(binDir + QStringLiteral("/Fonts")).entryList(QDir::Files);
    for (const QString& font : fonts)
        QFontDatabase::addApplicationFont(binDir + QStringLiteral("/Fonts/") + font);
    Custom::setLanguage(Custom::En_us);

    QCameraBasicTask* task = QTaskManager::Instance()->AddTask(7, false);
    task->_SetTaskInfo(7, _LUMO_DEVICE_INFO_EX_ {});
    task->_SetCameraName(QStringLiteral("Line Camera 1"));

    int failures = 0;
    bool programXml = false;
    for (const QString skin : { "Default", "GrayWhite", "Blue" }) {
        const QStringList files { QStringLiteral("%1/rcc/Skinkit_%2.rcc").arg(binDir, skin),
            QStringLiteral("%1/rcc/Client_%2.rcc").arg(binDir, skin) };
        bool registered = true;
        for (const QString& rcc : files) {
            if (!QResource::registerResource(rcc)) {
                std::fprintf(stderr, "cannot register %s\n", qPrintable(rcc));
                registered = false;
            }
        }
        if (!registered) {
            ++failures;
            continue;
        }
        if (!programXml) {
            Custom::addXmlPath(QStringLiteral(":/Vesk/QSS/CustomStyleSheet_Vesk.xml"));
            programXml = true;
        }
        Custom::changeSkin();
        failures += messageLog(QStringLiteral("%1/MessageLog_%2.png").arg(outDir, skin));
        failures += eventMonitor(QStringLiteral("%1/EventMonitor_%2.png").arg(outDir, skin));
        failures += lostPacketNotice(QStringLiteral("%1/LostPacketNotice_%2.png").arg(outDir, skin));
        for (const QString& rcc : files)
            QResource::unregisterResource(rcc);
    }
    QTaskManager::ReleaseInstance();
    QFunction::Release();
    return failures == 0 ? 0 : 1;
}
