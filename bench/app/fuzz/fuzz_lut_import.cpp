// A LUT text file is outside input: any bytes through the import's reader,
// with the rules every accepted table keeps and a refused one leaving the
// table it was given alone.
#include <VeskLUTTextFile.h>

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    // The extents of the first byte's choice, small ones included.
    const int maxPairs = size ? 1 + data[0] % 8 : 1024;
    const int indexMax = size > 1 ? data[1] % 4 * 341 : 1023;
    const int valueMax = size > 2 ? data[2] % 3 * 2047 : 4095;
    const QVector<QPoint> before = { QPoint(-7, -7) };
    QVector<QPoint> out = before;
    if (!VeskLUTTextFile::read(in, maxPairs, indexMax, valueMax, out)) {
        if (out != before)
            std::abort();
        return 0;
    }
    if (out.isEmpty() || out.size() > maxPairs)
        std::abort();
    for (const QPoint& p : out) {
        if (p.x() < 0 || p.x() > indexMax || p.y() < 0 || p.y() > valueMax)
            std::abort();
    }
    // What is read is what would be written back, line for line.
    QByteArray again;
    QBuffer back(&again);
    back.open(QIODevice::WriteOnly);
    if (!VeskLUTTextFile::write(back, out) || again.count('\n') != 2 * out.size())
        std::abort();
    return 0;
}
