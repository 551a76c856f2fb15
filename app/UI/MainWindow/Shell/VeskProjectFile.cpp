/*
 * Turns the bytes of a project file into pairs of serial number and feature text. The bytes are
 * decoded first, the text is cut at the device separator, and each piece is then cut at the
 * feature separator. Parsing stops at the first bad piece and keeps the sections read before it.
 */
#include "VeskProjectFile.h"

#include "VeskConstants.h"

#include <QStringList>
#include <QTextCodec>

namespace VeskProjectFile {

QString decode(const QByteArray& bytes)
{
    const int nul = bytes.indexOf('\0');
    const QByteArray text = nul >= 0 ? bytes.left(nul) : bytes;
    QTextCodec* utf8 = QTextCodec::codecForName("UTF-8");
    // The state counts invalid bytes, and a multi-byte character cut off at the end shows in
    // remainingChars; either one sends the text to Latin-1.
    QTextCodec::ConverterState state(QTextCodec::ConvertInvalidToNull);
    const QString decoded = utf8->toUnicode(text.constData(), text.size(), &state);
    if (state.invalidChars == 0 && state.remainingChars == 0)
        return decoded;
    return QString::fromLatin1(text);
}

Sections readSections(const QString& text)
{
    Sections result;
    const QStringList pieces = text.split(g_DeviceDivisionGUID);
    const int last = pieces.size() - 1;
    for (int i = 0; i < pieces.size(); ++i) {
        const QString& piece = pieces.at(i);
        const bool blank = piece.trimmed().isEmpty();
        // Nothing stands before the first section; the text ends with a
        // section's last line.
        const bool whole = i == 0 ? blank : i < last || (!blank && text.endsWith(QLatin1Char('\n')));
        if (!whole) {
            result.malformedIndex = i;
            break;
        }
        if (blank)
            continue;
        const QStringList parts = piece.split(g_FeatureDivisionGUID);
        // A piece without the feature separator gives one part and a piece with two separators
        // gives three; both are malformed.
        if (parts.size() != 2) {
            result.malformedIndex = i;
            break;
        }
        result.sections.append(Section { parts.at(0).trimmed(), parts.at(1) });
    }
    return result;
}

Sections readSections(const QByteArray& bytes)
{
    return readSections(decode(bytes));
}

} // namespace VeskProjectFile
