/*
 * Builds the benchmark program's single QApplication on the first call and returns that same
 * object afterwards; the platform is settled before construction, and the resource file registered
 * before the skin.
 */
#include "SkinkitBenchApp.h"

#include <QApplication>
#include <QResource>

#include "skinkit/Custom.h"

QApplication& skinkitBenchApplication()
{
    static int argc = 1;
    static char name[] = "skinkit_bench";
    static char* argv[] = { name, nullptr };
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* a = new QApplication(argc, argv);
        QResource::registerResource(QStringLiteral(SKINKIT_RCC_DIR "/Skinkit_Default.rcc"));
        Custom::changeSkin();
        return a;
    }();
    return *app;
}
