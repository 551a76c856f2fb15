/*
 * Looks up Chinese names, descriptions and enumeration entry names by node name, in a table read
 * from Features.xml in the program data folder. The first look-up fills the table, which then
 * stays until releasePropertyTransTable(). One mutex guards the table and the record of the last
 * empty read. Look-ups return strings, never item pointers, so a result stays valid after a
 * release. placeDefaultPropertyTransXml() supplies the file when there is none.
 */
#include "VeskPropertyTransXml.h"

#include <basekit/VeskFunction.h>

#include <QDateTime>
#include <QDebug>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>

#include <mutex>

namespace {

// What the file looked like when a read left the table empty.
struct FileStamp {
    QString path;
    bool exists = false;
    qint64 size = -1;
    QDateTime modified;

    // A missing file keeps size -1 and no time, so two stamps of it are equal until the file
    // appears.
    static FileStamp of(const QString& path)
    {
        const QFileInfo info(path);
        FileStamp stamp;
        stamp.path = path;
        stamp.exists = info.exists();
        if (stamp.exists) {
            stamp.size = info.size();
            stamp.modified = info.lastModified();
        }
        return stamp;
    }
    bool operator==(const FileStamp& other) const
    {
        return path == other.path && exists == other.exists && size == other.size
            && modified == other.modified;
    }
};

std::mutex s_tableMutex; // everything below
QMap<QString, CVeskPropertyTransItem*> s_AllPropertyTransItems;
bool s_bTriedEmpty = false; // the last read left the table empty
FileStamp s_triedStamp;

QString firstChildText(const QDomElement& element, const QString& name)
{
    return element.firstChildElement(name).text();
}

// The caller must hold s_tableMutex. It is not locked here because the look-ups need it held until
// they have copied their text out of the item.
void loadLocked()
{
    // A filled table is not read again, so a later edit of the file shows only after a release.
    if (!s_AllPropertyTransItems.isEmpty())
        return;
    const QString path = propertyTransXmlPath();
    const FileStamp stamp = FileStamp::of(path);
    // Without this test, each look-up with a missing or malformed file would try to read it again.
    // A changed size or time allows a new attempt.
    if (s_bTriedEmpty && stamp == s_triedStamp)
        return;
    // Set before the read, so that each early return below leaves the attempt recorded; it is
    // cleared again once at least one feature was found.
    s_bTriedEmpty = true;
    s_triedStamp = stamp;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QDomDocument doc;
    QString error;
    int line = 0;
    if (!doc.setContent(file.readAll(), &error, &line)) {
        qWarning().noquote() << "Feature translations not read:" << path << "line" << line << error;
        return;
    }
    const QString featureTag = QStringLiteral("Feature");
    for (QDomElement e = doc.documentElement().firstChildElement(featureTag); !e.isNull();
         e = e.nextSiblingElement(featureTag))
        parseOneFeature(e, s_AllPropertyTransItems);
    if (!s_AllPropertyTransItems.isEmpty())
        s_bTriedEmpty = false;
}

} // namespace

// Adds one Feature element to the table, which owns the new item. Absent attributes and child
// elements give empty strings, and the later of two entries with the same name replaces the
// earlier.
void parseOneFeature(const QDomElement& feature, QMap<QString, CVeskPropertyTransItem*>& table)
{
    auto* item = new CVeskPropertyTransItem;
    item->strName = feature.attribute(QStringLiteral("Name"));
    item->strDisplayNameEn = firstChildText(feature, QStringLiteral("DisplayName::en"));
    item->strDisplayNameCn = firstChildText(feature, QStringLiteral("DisplayName::cn"));
    item->strDescriptionEn = firstChildText(feature, QStringLiteral("Description::en"));
    item->strDescriptionCn = firstChildText(feature, QStringLiteral("Description::cn"));
    const QString entryTag = QStringLiteral("EnumEntry");
    for (QDomElement e = feature.firstChildElement(entryTag); !e.isNull();
         e = e.nextSiblingElement(entryTag)) {
        CVeskPropertyTransEnumEntry entry;
        entry.strName = e.attribute(QStringLiteral("Name"));
        entry.strDisplayNameEn = firstChildText(e, QStringLiteral("DisplayName::en"));
        entry.strDisplayNameCn = firstChildText(e, QStringLiteral("DisplayName::cn"));
        item->mapEnumEntries.insert(entry.strName, entry);
    }
    // insert() would overwrite the pointer of a repeated name without freeing its item. For a new
    // name take() returns a null pointer, which delete ignores.
    delete table.take(item->strName);
    table.insert(item->strName, item);
}

void parsePropertyTransXml()
{
    std::lock_guard lock(s_tableMutex);
    loadLocked();
}

// An empty result can mean an unknown node or one without a Chinese name; the two other look-ups
// answer in the same way.
QString getPropDisplayNameTrans(const QString& nodeName)
{
    std::lock_guard lock(s_tableMutex);
    loadLocked();
    const CVeskPropertyTransItem* item = s_AllPropertyTransItems.value(nodeName, nullptr);
    return item ? item->strDisplayNameCn : QString();
}

QString getPropDescriptionTrans(const QString& nodeName)
{
    std::lock_guard lock(s_tableMutex);
    loadLocked();
    const CVeskPropertyTransItem* item = s_AllPropertyTransItems.value(nodeName, nullptr);
    return item ? item->strDescriptionCn : QString();
}

QString getPropEnumerationTrans(const QString& nodeName, const QString& entryName)
{
    std::lock_guard lock(s_tableMutex);
    loadLocked();
    const CVeskPropertyTransItem* item = s_AllPropertyTransItems.value(nodeName, nullptr);
    if (!item)
        return QString();
    auto it = item->mapEnumEntries.constFind(entryName);
    return it == item->mapEnumEntries.constEnd() ? QString() : it.value().strDisplayNameCn;
}

void releasePropertyTransTable()
{
    std::lock_guard lock(s_tableMutex);
    qDeleteAll(s_AllPropertyTransItems);
    s_AllPropertyTransItems.clear();
    // Lets the next look-up read the file even if its stamp is still that of the last empty read.
    s_bTriedEmpty = false;
}

QString propertyTransXmlPath()
{
    return VeskInterface::programDataPath() + QStringLiteral("/Features.xml");
}

bool placeDefaultPropertyTransXml()
{
    // Resources linked in from a static library have to be registered by hand before their ":/"
    // paths can be opened.
    Q_INIT_RESOURCE(FeatureItems);
    const QString path = propertyTransXmlPath();
    // A file already in place is kept, along with the user's edits.
    if (QFileInfo::exists(path))
        return true;
    // exists() follows links, so a link whose target is gone gets this far. With nothing there,
    // remove() just fails and its result is ignored.
    QFile::remove(path); // a dangling link
    if (!QFile::copy(QStringLiteral(":/FeatureItems/Features.xml"), path)) {
        qWarning().noquote() << "Feature translations not placed in" << path;
        return false;
    }
    // A copy of a resource is read-only; the user may edit the table.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return true;
}
