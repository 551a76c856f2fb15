#pragma once

#include <skinkit/Custom.h>

#include <QResource>
#include <QString>

// The skins the editor is drawn in: the built resource files of a skin,
// registered and made current, and taken off again.
namespace LUTSkin {

inline QString rcc(const char* name, const char* skin)
{
    return QStringLiteral(TARVO_OUTPUT_DIR "/rcc/%1_%2.rcc").arg(QLatin1String(name), QLatin1String(skin));
}

inline bool load(const char* skin)
{
    for (const char* name : { "Skinkit", "Client", "ToolBarBtn" }) {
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

inline void unload(const char* skin)
{
    for (const char* name : { "Skinkit", "Client", "ToolBarBtn" })
        QResource::unregisterResource(rcc(name, skin));
}

} // namespace LUTSkin
