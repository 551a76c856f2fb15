#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The reading side of a project file: the feature texts of several cameras,
// each under its serial number. Sections are split at the device separator
// line, and inside a section the serial number and the feature text at the
// feature separator line (g_DeviceDivisionGUID, g_FeatureDivisionGUID).
//
// The feature browser writes the feature text, so the file may hold UTF-8
// (user-defined names): it is read as UTF-8, and as Latin-1 only when its
// bytes are not valid UTF-8. Everything from the first NUL byte on is not
// part of the text.
//
// A file is whole only when it is sections and nothing else: text before
// the first device separator is none of them, and as the writer ends each
// section with the whole text of a feature file, a text that ends inside a
// line, or with a device separator and nothing after it, was cut short (a
// copy or a save that stopped); each counts as a malformed section.
namespace VeskProjectFile {

struct Section {
    QString serialNumber; // trimmed
    QString features; // unchanged
};

struct Sections {
    // The well-formed sections in file order, up to the first malformed one;
    // sections that are empty after trimming are skipped.
    QList<Section> sections;
    // Index, among the pieces between device separators, of the first
    // section that does not split into exactly two parts or is cut short;
    // -1 when none.
    int malformedIndex = -1;
};

// The file's text as the reader takes it.
QString decode(const QByteArray& bytes);
Sections readSections(const QString& text);
Sections readSections(const QByteArray& bytes);

} // namespace VeskProjectFile
