// A project file is outside input: any bytes through the section reader,
// with the rules every result keeps.
#include <VeskConstants.h>
#include <VeskProjectFile.h>

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&)
{
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const QString text = VeskProjectFile::decode(bytes);
    // Nothing from the first NUL byte on is read.
    if (text.contains(QChar(0)))
        std::abort();
    const VeskProjectFile::Sections read = VeskProjectFile::readSections(bytes);
    const QStringList pieces = text.split(g_DeviceDivisionGUID);
    if (read.malformedIndex >= pieces.size())
        std::abort();
    // A section is malformed when it does not split in two, stands before
    // the first separator, or is the last one and the text is cut short.
    const int last = pieces.size() - 1;
    const bool endsWhole = text.endsWith(QLatin1Char('\n'));
    if (read.malformedIndex >= 0) {
        const QString& piece = pieces.at(read.malformedIndex);
        const bool split = piece.split(g_FeatureDivisionGUID).size() == 2;
        const bool first = read.malformedIndex == 0;
        const bool cut = read.malformedIndex == last && (!endsWhole || piece.trimmed().isEmpty());
        if (split && !first && !cut)
            std::abort();
    } else if (!read.sections.isEmpty() && (!endsWhole || !pieces.first().trimmed().isEmpty())) {
        std::abort();
    }
    if (read.sections.size() > pieces.size())
        std::abort();
    for (const VeskProjectFile::Section& section : read.sections) {
        if (section.serialNumber != section.serialNumber.trimmed()
            || section.serialNumber.contains(g_FeatureDivisionGUID)
            || section.features.contains(g_FeatureDivisionGUID)
            || section.features.contains(g_DeviceDivisionGUID))
            std::abort();
    }
    return 0;
}
