// Skin store: reading skin files and colour tables, attribute lookups, and
// the conversions between attribute texts and colours, brushes, gradients.
#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QSet>

#include "CustomStyleSheetData.h"
#include "skinkit/Custom.h"

QSharedPointer<CustomStyleSheetData> m_xmlSharePointData;
QMap<int, QString> g_StyleSheets;
const char* const c_szDBColorSymbol = "DB_COLOR_";
const char* const c_szBuiltInSkinFile = ":/Skinkit/QSS/CustomStyleSheet.xml";

namespace {

// Indexed by StyleSheetType, so the order must follow the enum from CustomGroupBox to
// CustomTreeWidget. The spelling must match the tag names in a skin's QSS element, which keep
// their case.
const char* const s_qssKeys[] = {
    "CustomGroupBox",
    "CustomHeaderView",
    "CustomLineEdit",
    "CustomListView",
    "CustomScrollBar",
    "CustomSlider",
    "CustomSpinBox",
    "CustomDoubleSpinBox",
    "CustomTabBar",
    "CustomTableView",
    "CustomTreeWidget",
};

// Colour keys being resolved right now. A table whose entries refer to each
// other in a cycle would otherwise recurse without end; a key met again
// while it is still being resolved yields an empty brush. One set per
// thread: worker threads (the feature readers) look colours up too.
QSet<QString>& resolvingKeys()
{
    static thread_local QSet<QString> keys;
    return keys;
}

bool parseXmlFile(const QString& path, QDomDocument* document)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Namespace handling is off, so a tag such as DataBase:Color keeps its prefix as part of its
    // name and needs no declaration.
    return document->setContent(&file, false);
}

} // namespace

namespace Custom {

QString itemStatus2String(Custom::ItemStatus status)
{
    switch (status) {
    case Hover:
        return QStringLiteral("Hover");
    case Pressed:
        return QStringLiteral("Pressed");
    case Disabled:
        return QStringLiteral("Disabled");
    default:
        return QString();
    }
}

QString borderEdge2String(Custom::BorderEdge edge)
{
    switch (edge) {
    case Left:
        return QStringLiteral("Left");
    case Right:
        return QStringLiteral("Right");
    case Top:
        return QStringLiteral("Top");
    case Bottom:
        return QStringLiteral("Bottom");
    default:
        return QStringLiteral("AllEdge");
    }
}

QString borderCorner2String(Custom::BorderCorner corner)
{
    switch (corner) {
    case LeftTop:
        return QStringLiteral("LeftTop");
    case RightTop:
        return QStringLiteral("RightTop");
    case LeftBottom:
        return QStringLiteral("LeftBottom");
    case RightBottom:
        return QStringLiteral("RightBottom");
    default:
        return QStringLiteral("AllCorner");
    }
}

QString commonStyleSelector(Custom::CommonStyleSelector selector)
{
    switch (selector) {
    case GrayWhite:
        return QStringLiteral("GrayWhite");
    case DarkBlack:
        return QStringLiteral("DarkBlack");
    default:
        return QStringLiteral("Default");
    }
}

QString language2String(Custom::Language language)
{
    switch (language) {
    case Zh_cn:
        return QStringLiteral("Zh_cn");
    case En_us:
        return QStringLiteral("En_us");
    default:
        return QString();
    }
}

void initStyleSheetDataPointer()
{
    if (m_xmlSharePointData)
        return;
    try {
        m_xmlSharePointData = QSharedPointer<CustomStyleSheetData>::create();
    } catch (...) {
        m_xmlSharePointData.reset();
    }
}

CustomStyleSheetData* ensureBuiltInSkin()
{
    initStyleSheetDataPointer();
    CustomStyleSheetData* data = m_xmlSharePointData.data();
    // Loads the built-in skin on the first lookup. Its values replace those already there under
    // the same keys, so a skin meant to override it must be loaded afterwards.
    if (data && !data->m_lstXmlPath.contains(QString::fromLatin1(c_szBuiltInSkinFile)))
        initXmlInfo(QString::fromLatin1(c_szBuiltInSkinFile));
    return m_xmlSharePointData.data();
}

void initXmlInfo(const QString& path)
{
    initStyleSheetDataPointer();
    CustomStyleSheetData* data = m_xmlSharePointData.data();
    if (!data || data->m_lstXmlPath.contains(path))
        return;
    // Recorded before parsing, so a file that fails is not tried again and a call for the same
    // path during the load returns at once.
    data->m_lstXmlPath.append(path);

    QDomDocument document;
    if (!parseXmlFile(path, &document))
        return;
    for (QDomElement e = document.documentElement().firstChildElement(QStringLiteral("Class")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("Class"))) {
        addOneClassInfo(e, data->m_mapClass);
    }
    initFontFamily();
}

// Flattens one Class element into target, which is m_mapClass for a top-level class or the
// parent's entry in m_mapChildClass for a nested one. Attribute keys are selector##attribute in
// lower case, so Color under selector Hover of class Label is stored for label as hover##color.
// QSS paths and colour tables go into maps that are not split by class.
void addOneClassInfo(const QDomElement& element, QMap<QString, QMap<QString, QString>>& target)
{
    CustomStyleSheetData* data = m_xmlSharePointData.data();
    if (!data)
        return;
    const QString name = element.attribute(QStringLiteral("Name")).toLower();

    for (QDomElement e = element.firstChildElement(QStringLiteral("Class")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("Class"))) {
        addOneClassInfo(e, data->m_mapChildClass[name]);
    }

    QMap<QString, QString> local;
    for (QDomElement s = element.firstChildElement(QStringLiteral("Selector")); !s.isNull();
         s = s.nextSiblingElement(QStringLiteral("Selector"))) {
        const QString sel = s.attribute(QStringLiteral("Name")).toLower();
        const QString alias = s.attribute(QStringLiteral("EqualSelector")).toLower();
        if (sel.isEmpty())
            continue;
        // An alias lends another selector's whole look, so attributes inside this element are
        // skipped. For class Label, Hover with EqualSelector Pressed stores label##hover with the
        // value pressed.
        if (!alias.isEmpty()) {
            data->m_mapEqualSelector[name + QStringLiteral("##") + sel] = alias;
            continue;
        }
        for (QDomElement a = s.firstChildElement(); !a.isNull(); a = a.nextSiblingElement())
            local[sel + QStringLiteral("##") + a.tagName().toLower()] = a.text();
    }
    // A class seen before is merged key by key, so a later skin can replace single attributes and
    // keep the rest.
    auto it = target.find(name);
    if (it != target.end()) {
        for (auto l = local.constBegin(); l != local.constEnd(); ++l)
            it.value().insert(l.key(), l.value());
    } else {
        target.insert(name, local);
    }

    const QDomElement qss = element.firstChildElement(QStringLiteral("QSS"));
    for (QDomElement q = qss.firstChildElement(); !q.isNull(); q = q.nextSiblingElement())
        data->m_mapQss[q.tagName()] = q.text();

    const QDomElement colors = element.firstChildElement(QStringLiteral("DataBase:Color"));
    for (QDomElement c = colors.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        readSkinColorFile(c.text());
}

// Values are kept as text and resolved by getDataBaseColor() on lookup, so an entry may refer to
// one that comes later or in another table. Id text_main is stored as DB_COLOR_TEXT_MAIN, and a
// repeated Id takes the last value read.
void readSkinColorFile(const QString& path)
{
    initStyleSheetDataPointer();
    CustomStyleSheetData* data = m_xmlSharePointData.data();
    if (!data)
        return;
    QDomDocument document;
    if (!parseXmlFile(path, &document))
        return;
    const QDomElement root = document.documentElement();
    for (QDomElement t = root.firstChildElement(QStringLiteral("Table")); !t.isNull();
         t = t.nextSiblingElement(QStringLiteral("Table"))) {
        for (QDomElement c = t.firstChildElement(QStringLiteral("Color")); !c.isNull();
             c = c.nextSiblingElement(QStringLiteral("Color"))) {
            data->m_mapColor[QLatin1String(c_szDBColorSymbol) + c.attribute(QStringLiteral("Id")).toUpper()]
                = c.attribute(QStringLiteral("Value"));
        }
    }
}

// Collects the attributes of one selector, with the selector part cut from the keys: hover##color
// comes back as color. Class and selector names should be passed in lower case, because the stored
// keys are lower case and the class and attribute lookups match them as given.
QMap<QString, QString> getAttrMap(
    const QString& className, const QString& selector, const QString& parentClassName)
{
    QMap<QString, QString> result;
    if (className.isEmpty() || selector.isEmpty())
        return result;
    CustomStyleSheetData* data = ensureBuiltInSkin();
    if (!data)
        return result;

    const QMap<QString, QString>* cls = nullptr;
    if (!parentClassName.isEmpty()) {
        auto parent = data->m_mapChildClass.constFind(parentClassName);
        if (parent == data->m_mapChildClass.constEnd())
            return result;
        auto child = parent.value().constFind(className);
        if (child == parent.value().constEnd())
            return result;
        cls = &child.value();
    } else {
        auto it = data->m_mapClass.constFind(className);
        if (it == data->m_mapClass.constEnd())
            return result;
        cls = &it.value();
    }

    // One alias step is taken, so an alias of an alias is not followed further. Without an entry
    // the selector stands for itself.
    const QString look
        = data->m_mapEqualSelector.value(className.toLower() + QStringLiteral("##") + selector, selector);
    // The ## in the prefix keeps selector hover from matching keys of a longer selector name that
    // begins with it.
    const QString prefix = look + QStringLiteral("##");
    for (auto it = cls->constBegin(); it != cls->constEnd(); ++it) {
        if (it.key().startsWith(prefix))
            result.insert(it.key().mid(prefix.size()), it.value());
    }
    return result;
}

QString attributeValue(const QString& className, const QString& attribute, const QString& selector,
    const QStringList& extraSelectors)
{
    if (className.isEmpty() || attribute.isEmpty() || selector.isEmpty())
        return QString();
    CustomStyleSheetData* data = ensureBuiltInSkin();
    if (!data)
        return QString();
    const QString cls = className.toLower();
    auto it = data->m_mapClass.constFind(cls);
    if (it == data->m_mapClass.constEnd())
        return QString();
    const QString sel = selector.toLower();
    const QString look = data->m_mapEqualSelector.value(cls + QStringLiteral("##") + sel, sel);
    // Extra selectors are joined in the order given, which must be the order used in the skin:
    // BorderColor with Left and Hover looks for bordercolor:left:hover.
    QString full = attribute;
    for (const QString& s : extraSelectors) {
        if (!s.isEmpty())
            full += QLatin1Char(':') + s;
    }
    return it.value().value(look + QStringLiteral("##") + full.toLower());
}

// Reads only what is loaded and does not load the built-in skin itself. An unknown key gives an
// empty brush, and the DB_COLOR_ prefix may be left out of the key.
QBrush getDataBaseColor(const QString& key, const QRect& rect)
{
    QString k = key.toUpper();
    if (!k.startsWith(QLatin1String(c_szDBColorSymbol)))
        k.prepend(QLatin1String(c_szDBColorSymbol));
    CustomStyleSheetData* data = m_xmlSharePointData.data();
    if (!data)
        return QBrush();
    auto it = data->m_mapColor.constFind(k);
    if (it == data->m_mapColor.constEnd())
        return QBrush();
    QSet<QString>& resolving = resolvingKeys();
    if (resolving.contains(k))
        return QBrush();
    // The key stays in the set only while its own value is resolved. If A refers to B and B to A,
    // the second A gets an empty brush; afterwards A can be used again, even twice in one
    // gradient.
    resolving.insert(k);
    const QBrush brush = string2Brush(it.value(), rect);
    resolving.remove(k);
    return brush;
}

// Chooses by how the text begins, in this order: colour key, # colour, rgba(), gradient, and
// otherwise an image path. A colour name such as red is therefore taken as a path.
QBrush string2Brush(const QString& text, const QRect& rect)
{
    if (text.isEmpty())
        return QBrush();
    const QString t = text.trimmed();
    if (text.startsWith(QLatin1String(c_szDBColorSymbol)))
        return getDataBaseColor(text, rect);
    if (t.startsWith(QLatin1Char('#'))) {
        QColor color;
        color.setNamedColor(text);
        return QBrush(color);
    }
    if (t.startsWith(QLatin1String("rgba"), Qt::CaseInsensitive)) {
        // Cuts off "rgba(" and the closing bracket: rgba(1,2,3,4) has 13 characters, so mid(5, 7)
        // is 1,2,3,4. Alpha runs from 0 to 255 like the colours and is 255 when left out.
        const QStringList parts = t.mid(5, t.size() - 6).split(QLatin1Char(','), Qt::KeepEmptyParts);
        if (parts.size() < 3)
            return QBrush();
        const int alpha = parts.size() == 4 ? parts.at(3).trimmed().toInt() : 255;
        return QBrush(QColor(parts.at(0).trimmed().toInt(), parts.at(1).trimmed().toInt(),
            parts.at(2).trimmed().toInt(), alpha));
    }
    if (t.startsWith(QLatin1String("qlineargradient"), Qt::CaseInsensitive))
        return QBrush(string2Gradient(t, rect));
    return QBrush(QImage(t));
}

QColor string2Color(const QString& text)
{
    const QBrush brush = string2Brush(text, QRect());
    // An invalid colour tells the caller that the text gave no brush; parseQtGradient() relies on
    // it to refuse a bad stop.
    if (brush.style() == Qt::NoBrush)
        return QColor();
    return brush.color();
}

namespace {

// The arguments of a function text split at its top-level commas (a colour
// such as rgba(1,2,3,4) keeps its own).
QStringList topLevelArguments(const QString& inside)
{
    // Commas count only at bracket depth 0, so "stop:0 rgba(1,2,3,4), stop:1 #fff" gives two
    // parts. Empty text gives one empty part, which parseQtGradient() rejects.
    QStringList parts;
    int depth = 0;
    int from = 0;
    for (int i = 0; i < inside.size(); ++i) {
        const QChar c = inside.at(i);
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (c == QLatin1Char(',') && depth == 0) {
            parts << inside.mid(from, i - from).trimmed();
            from = i + 1;
        }
    }
    parts << inside.mid(from).trimmed();
    return parts;
}

// A gradient written as Qt style sheets write it:
// "qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #383838, stop:1 #262626)".
bool parseQtGradient(const QString& text, const QRect& rect, QLinearGradient& gradient)
{
    const QString t = text.trimmed();
    const int open = t.indexOf(QLatin1Char('('));
    if (open < 0 || !t.endsWith(QLatin1Char(')')))
        return false;
    // Each of the four ends must appear exactly once and at least one stop is needed; an unknown
    // key fails the whole text. gradient is written only after all checks, so a failure leaves it
    // untouched.
    qreal values[4] = {};
    bool have[4] = {};
    QGradientStops collected;
    static const char* const kKeys[4] = { "x1", "y1", "x2", "y2" };
    for (const QString& part : topLevelArguments(t.mid(open + 1, t.size() - open - 2))) {
        const int colon = part.indexOf(QLatin1Char(':'));
        if (colon < 0)
            return false;
        const QString key = part.left(colon).trimmed();
        const QString value = part.mid(colon + 1).trimmed();
        if (key == QLatin1String("stop")) {
            // Splits at the first space, so the colour part may hold spaces of its own, as in
            // rgba(1, 2, 3, 4).
            const int space = value.indexOf(QLatin1Char(' '));
            bool number = false;
            const qreal at = value.left(space).toDouble(&number);
            const QColor colour = space > 0 ? string2Color(value.mid(space + 1).trimmed()) : QColor();
            if (!number || !colour.isValid())
                return false;
            collected.append(QGradientStop(at, colour));
            continue;
        }
        int index = -1;
        for (int i = 0; i < 4; ++i) {
            if (key == QLatin1String(kKeys[i]))
                index = i;
        }
        bool number = false;
        if (index < 0 || have[index])
            return false;
        values[index] = value.toDouble(&number);
        have[index] = number;
        if (!number)
            return false;
    }
    if (!(have[0] && have[1] && have[2] && have[3]) || collected.isEmpty())
        return false;
    // A default QRect has its right edge before its left and skips this, so the ends stay
    // fractions. A rect 200 wide and 40 high turns x2:1 into 200 and y2:1 into 40; its position is
    // not added.
    if (rect.left() <= rect.right() && rect.top() <= rect.bottom()) {
        values[0] *= rect.width();
        values[2] *= rect.width();
        values[1] *= rect.height();
        values[3] *= rect.height();
    }
    gradient.setStart(values[0], values[1]);
    gradient.setFinalStop(values[2], values[3]);
    gradient.setStops(collected);
    return true;
}

} // namespace

QLinearGradient string2Gradient(const QString& text, const QRect& rect, bool* ok)
{
    if (ok)
        *ok = false;
    QLinearGradient gradient;
    if (!text.contains(QStringLiteral("**"))) {
        // The skin files' own form has "**" between the ends and the stops;
        // a text without one may be written as a Qt style sheet writes it.
        QLinearGradient qt;
        if (!parseQtGradient(text, rect, qt))
            return gradient;
        if (ok)
            *ok = true;
        return qt;
    }
    // A complete text in this form is "qlineargradient(x1:0; y1:0; x2:1; y2:0**stop:0
    // #383838;stop:1 #262626;)".
    const QStringList halves = text.split(QStringLiteral("**"), Qt::KeepEmptyParts);
    if (halves.size() != 2)
        return gradient;
    const QStringList head = halves.at(0).split(QLatin1Char(';'));
    if (head.size() != 4)
        return gradient;
    const QStringList stops = halves.at(1).split(QLatin1Char(';'));

    // The ends are read by position and their names are not checked, so they must come as x1, y1,
    // x2, y2.
    qreal values[4];
    for (int i = 0; i < 4; ++i) {
        const QStringList pair = head.at(i).split(QLatin1Char(':'));
        if (pair.size() != 2)
            return gradient;
        values[i] = pair.at(1).trimmed().toDouble();
    }
    if (rect.left() <= rect.right() && rect.top() <= rect.bottom()) {
        values[0] *= rect.width();
        values[2] *= rect.width();
        values[1] *= rect.height();
        values[3] *= rect.height();
    }
    gradient.setStart(values[0], values[1]);
    gradient.setFinalStop(values[2], values[3]);

    QGradientStops collected;
    // A part that is no stop is skipped instead of failing the text, which also drops the closing
    // bracket after the last semicolon. The split at spaces needs exactly two pieces, so a colour
    // must be written without spaces here, as color2String() does.
    for (const QString& part : stops) {
        const QStringList pair = part.split(QLatin1Char(':'));
        if (pair.size() != 2)
            continue;
        const QStringList stop = pair.at(1).trimmed().split(QLatin1Char(' '));
        if (stop.size() != 2)
            continue;
        collected.append(QGradientStop(stop.at(0).toDouble(), string2Color(stop.at(1))));
    }
    gradient.setStops(collected);
    if (ok)
        *ok = true;
    return gradient;
}

QString color2String(const QColor& color)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

QString brush2String(const QBrush& brush)
{
    // Radial and conical gradients and textures have no text form here and are reduced to the
    // brush's plain colour.
    if (brush.gradient() && brush.gradient()->type() == QGradient::LinearGradient)
        return gradient2String(*static_cast<const QLinearGradient*>(brush.gradient()));
    return color2String(brush.color());
}

QString gradient2String(const QLinearGradient& gradient)
{
    qreal x1 = gradient.start().x();
    qreal y1 = gradient.start().y();
    qreal x2 = gradient.finalStop().x();
    qreal y2 = gradient.finalStop().y();
    // The rect used for scaling is not known here, so ends beyond 1 are divided by the larger of
    // the two: 50 and 200 become 0.25 and 1. Otherwise they are taken as fractions already.
    const qreal mx = qMax(x1, x2);
    if (mx > 1) {
        x1 /= mx;
        x2 /= mx;
    }
    const qreal my = qMax(y1, y2);
    if (my > 1) {
        y1 /= my;
        y2 /= my;
    }
    auto num = [](qreal v) { return QString::number(v, 'g', 6); };
    QString text = QStringLiteral("qlineargradient(x1:") + num(x1) + QStringLiteral("; y1:") + num(y1)
        + QStringLiteral("; x2:") + num(x2) + QStringLiteral("; y2:") + num(y2) + QStringLiteral("**");
    for (const QGradientStop& stop : gradient.stops())
        text += QStringLiteral("stop:") + num(stop.first) + QLatin1Char(' ') + color2String(stop.second)
            + QLatin1Char(';');
    text += QLatin1Char(')');
    return text;
}

void initStyleSheets()
{
    // While the map is filled, skins loaded later do not change the cached sheets, so load them
    // before the first styleSheet() call.
    if (!g_StyleSheets.isEmpty())
        return;
    CustomStyleSheetData* data = ensureBuiltInSkin();
    if (!data)
        return;
    const QString zh = data->m_mapFontFamily.value(Zh_cn);
    const QString en = data->m_mapFontFamily.value(En_us);
    for (int type = CustomGroupBox; type <= CustomTreeWidget; ++type) {
        const QString path = data->m_mapQss.value(QString::fromLatin1(s_qssKeys[type]));
        QFile file(path);
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
            g_StyleSheets[type] = QString();
            continue;
        }
        QString text = readFileContent(path);
        // Style sheet files can carry these markers where a font family belongs; a language with
        // no known family puts in empty text.
        text.replace(QStringLiteral("##ZhcnFontFamily##"), zh);
        text.replace(QStringLiteral("##EnusFontFamily##"), en);
        g_StyleSheets[type] = text;
    }
}

QString styleSheet(Custom::StyleSheetType type)
{
    initStyleSheets();
    return g_StyleSheets[type];
}

QString readFileContent(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes = file.readAll();
    // The text ends at the first zero byte, so the bytes "ab", zero, "cd" yield "ab". An empty
    // file and one that cannot be opened both give empty text.
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return QString::fromUtf8(bytes);
}

} // namespace Custom
