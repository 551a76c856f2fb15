// Skin switching, language and global font families.
#include <QApplication>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QWidget>

#include "CustomObjectData.h"
#include "CustomStyleSheetData.h"
#include "skinkit/ChangeSkinEvent.h"
#include "skinkit/Custom.h"
#include "skinkit/CustomPrivate.h"

namespace {

// The skin's decoded pictures by path, and the mutex that guards them.
QMutex g_skinImagesMutex;
QHash<QString, QImage> g_skinImages;

} // namespace

QImage skinImage(const QString& path)
{
    // An empty path returns a null image without touching the cache.
    if (path.isEmpty())
        return QImage();
    {
        // The lock covers only the lookup, not the decoding below, so a slow read does not hold up
        // other threads. Two threads may then decode the same picture, and the later insert
        // replaces the earlier one.
        QMutexLocker lock(&g_skinImagesMutex);
        auto found = g_skinImages.constFind(path);
        if (found != g_skinImages.constEnd())
            return found.value();
    }
    const QImage image(path);
    // A picture that could not be read is asked for again: its resource may
    // be registered later.
    if (!image.isNull()) {
        QMutexLocker lock(&g_skinImagesMutex);
        g_skinImages.insert(path, image);
    }
    return image;
}

void forgetSkinImages()
{
    QMutexLocker lock(&g_skinImagesMutex);
    g_skinImages.clear();
}

ChangeSkinEvent::ChangeSkinEvent()
    : QEvent(EventType)
{
}

ChangeSkinEvent::~ChangeSkinEvent() = default;

namespace Custom {

void addXmlPath(const QString& path)
{
    // The built-in skin must be loaded before any added file, the same order that changeSkin uses.
    if (!ensureBuiltInSkin())
        return;
    initXmlInfo(path);
}

// Rebuilds all skin data from its files and then tells each widget. Language and font family table
// are not among the things cleared here.
void changeSkin()
{
    initStyleSheetDataPointer();
    CustomStyleSheetData* data = m_xmlSharePointData.data();
    if (!data)
        return;
    // Copied because the next line empties the list, and these files must be loaded again below.
    const QStringList paths = data->m_lstXmlPath;
    data->m_lstXmlPath.clear();
    data->m_mapClass.clear();
    data->m_mapChildClass.clear();
    data->m_mapEqualSelector.clear();
    data->m_mapQss.clear();
    data->m_mapColor.clear();
    g_StyleSheets.clear();
    // Without this, pictures whose path stays the same would keep their old content.
    forgetSkinImages();

    initXmlInfo(QString::fromLatin1(c_szBuiltInSkinFile));
    for (const QString& path : paths)
        initXmlInfo(path);

    // A widget may delete others while it handles the event; skip those.
    QList<QPointer<QWidget>> widgets;
    // This is a snapshot: widgets created while the event is being handled do not receive it.
    const QWidgetList all = QApplication::allWidgets();
    widgets.reserve(all.size());
    for (QWidget* w : all)
        widgets.append(w);
    ChangeSkinEvent event;
    for (const QPointer<QWidget>& w : widgets) {
        // sendEvent delivers at once and does not take ownership, so one event on the stack can
        // serve all widgets.
        if (w)
            QCoreApplication::sendEvent(w, &event);
    }
}

void setLanguage(Custom::Language language)
{
    CustomStyleSheetData* data = ensureBuiltInSkin();
    if (!data)
        return;
    // Stored before the family is looked up, so the language changes even when it has no family;
    // the global family and the change mark then stay as they were.
    data->m_language = language;
    auto it = data->m_mapFontFamily.constFind(language);
    if (it == data->m_mapFontFamily.constEnd())
        return;
    // The comparison must come before the assignment below, or the two would always be equal.
    // CustomQssHelper::cLanguageChange reads this mark later, so the language has to be set before
    // widgets get their LanguageChange event.
    CustomPrivate::setIsFontFamilyChange(data->m_strGlobalFontFamily != it.value());
    data->m_strGlobalFontFamily = it.value();
}

Custom::Language language()
{
    CustomStyleSheetData* data = ensureBuiltInSkin();
    return data ? data->m_language : En_us;
}

QString globalFontFamily()
{
    CustomStyleSheetData* data = ensureBuiltInSkin();
    return data ? data->m_strGlobalFontFamily : QString();
}

QString globalFontFamily(Custom::Language language)
{
    CustomStyleSheetData* data = ensureBuiltInSkin();
    // A language without an entry gives an empty string and adds nothing to the table; callers
    // such as cSetPrivateFontFamily test for that.
    return data ? data->m_mapFontFamily.value(language) : QString();
}

void setGlobalFontFamily(Custom::Language language, const QString& family)
{
    CustomStyleSheetData* data = ensureBuiltInSkin();
    // Changes only the table; the global family in use follows at the next setLanguage for that
    // language.
    if (data)
        data->m_mapFontFamily[language] = family;
}

void initFontFamily()
{
    CustomStyleSheetData* data = m_xmlSharePointData.data();
    if (!data)
        return;
    const QMap<QString, QString> attributes = getAttrMap(QStringLiteral("global"), QStringLiteral("default"));
    // The key is put in lower case as a whole, so the lookup succeeds only if the attribute names
    // are in lower case too.
    const QString zhKey = (QStringLiteral("FontFamily:") + language2String(Zh_cn)).toLower();
    const QString enKey = (QStringLiteral("FontFamily:") + language2String(En_us)).toLower();
    if (attributes.contains(zhKey))
        data->m_mapFontFamily[Zh_cn] = attributes.value(zhKey);
    if (attributes.contains(enKey))
        data->m_mapFontFamily[En_us] = attributes.value(enKey);
    // The first entry of the map becomes the global family, until setLanguage chooses one by
    // language.
    if (!data->m_mapFontFamily.isEmpty())
        data->m_strGlobalFontFamily = data->m_mapFontFamily.constBegin().value();
}

} // namespace Custom
