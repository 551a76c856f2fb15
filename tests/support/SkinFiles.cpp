/*
 * Switches the test process to a skin by registering its resource files and having Custom apply
 * it; Scope ties that, the language and the translation to an object's lifetime. Registration
 * comes before changeSkin(), as the XML paths point into resources.
 */
#include "SkinFiles.h"

#include <basekit/VeskFunction.h>
#include <skinkit/Custom.h>

#include <QCoreApplication>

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
    // The paths carry no skin name, so adding them once per process serves whichever skin's files
    // are registered.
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

Scope::Scope(const char* skin, const QString& language)
    : m_skin(skin)
{
    m_ok = load(skin);
    VeskInterface::setLanguage(language);
    if (language != QLatin1String("ENG")) {
        m_translated = m_chinese.load(QStringLiteral(TARVO_OUTPUT_DIR "/Translation/Client_zh_CN.qm"))
            && QCoreApplication::installTranslator(&m_chinese);
        m_ok = m_ok && m_translated;
    }
}

Scope::~Scope()
{
    if (m_translated)
        QCoreApplication::removeTranslator(&m_chinese);
    // Uses the pointer given to the constructor, so that string has to outlive the Scope.
    unload(m_skin);
}

} // namespace SkinFiles
