/*
 * Walks the GenICam XML as a DOM tree, from the root's children to their children, and returns the
 * trimmed lock name; fromText parses the bytes first, then hands over to find.
 */
#include "VeskEventLockNode.h"

#include <QDomDocument>
#include <QDomElement>

QString VeskEventLockNode::find(const QDomDocument& document)
{
    QString lock;
    const QDomElement top = document.documentElement();
    for (QDomElement group = top.firstChildElement(); !group.isNull(); group = group.nextSiblingElement()) {
        if (group.attribute(QStringLiteral("Comment")) != QLatin1String("EventControl"))
            continue;
        QDomElement node = group.firstChildElement();
        while (!node.isNull() && node.attribute(QStringLiteral("Name")) != QLatin1String("EventNotification"))
            node = node.nextSiblingElement();
        if (node.isNull())
            continue;
        const QDomElement locked = node.firstChildElement(QStringLiteral("pIsLocked"));
        // A later group without this element keeps the name found earlier, while one whose element
        // is empty clears it.
        if (!locked.isNull())
            lock = locked.text().trimmed();
    }
    return lock;
}

QString VeskEventLockNode::fromText(const QByteArray& xml)
{
    QDomDocument document;
    return document.setContent(xml) ? find(document) : QString();
}
