#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// Builds zip archives in memory for the dictionary tests (through a file in a
// temporary folder, since minizip writes files).
namespace ZipFixture {
// Entries in order; level 0 stores, other levels deflate.
QByteArray makeZip(const QList<QPair<QByteArray, QByteArray>>& entries, int level = 6);
inline QByteArray makeZip(const QByteArray& name, const QByteArray& content, int level = 6)
{
    return makeZip({ qMakePair(name, content) }, level);
}
} // namespace ZipFixture
