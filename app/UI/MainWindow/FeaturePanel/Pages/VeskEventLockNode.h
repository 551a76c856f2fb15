#pragma once

#include <QByteArray>
#include <QString>

class QDomDocument;

// Finds the node that locks a camera's "EventNotification" in its GenICam
// XML: the "pIsLocked" text of the first element named "EventNotification"
// inside a top-level element whose "Comment" is "EventControl" (a later such
// group overrides an earlier one). The XML is the camera's: any document,
// also a malformed or empty one, gives a name or nothing.
class VeskEventLockNode {
public:
    static QString find(const QDomDocument& document);
    // The same over the XML text; nothing for text that is not well formed
    // (a partly read document could name a lock of a group cut short).
    static QString fromText(const QByteArray& xml);
};
