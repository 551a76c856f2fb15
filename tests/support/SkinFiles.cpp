#include "SkinFiles.h"

#include <skinkit/Custom.h>

#include <QResource>
#include <QString>

namespace {

const char* const kFiles[] = { "Skinkit", "Client", "ToolBarBtn" };

QString rcc(const char* name, const char* skin)
{
    return QStringLiteral(TARVO_OUTPUT_DIR "/rcc/%1_%2.rcc").arg(QLatin1String(name), QLatin1String(skin));
}

} // namespace

namespace SkinFiles {

bool load(const char* skin)
{
    for (const char* name : kFiles) {
        if (!QResource::registerResource(rcc(name, skin)))
            return false;
    }
    static bool s_xmlAdded = false;
    if (!s_xmlAdded) {
        Custom::addXmlPath(QStringLiteral(":/Skinkit/QSS/CustomStyleSheet.xml"));
        Custom::addXmlPath(QStringLiteral(":/Vesk/QSS/CustomStyleSheet_Vesk.xml"));
        s_xmlAdded = true;
    }
    Custom::changeSkin();
    return true;
}

void unload(const char* skin)
{
    for (const char* name : kFiles)
        QResource::unregisterResource(rcc(name, skin));
}

} // namespace SkinFiles
