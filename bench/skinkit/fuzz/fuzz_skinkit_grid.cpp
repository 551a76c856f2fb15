// A grid laid out from any layout text the reader accepts: frames built and
// placed, every cell made current and moved from in every direction, and
// points looked up, at a few grid sizes and cell spacings.
#include <QApplication>
#include <QString>
#include <cstdint>

#include "skinkit/CustomMultiSquare.h"

using Cell = CustomMultiSquare::CeilIndex;

namespace {
QApplication* g_app = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_app = new QApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > 2048)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 2), int(size - 2));
    // Frames are widgets: keep the layouts small enough to stay fast.
    if (CustomMultiSquare::toCeilIndexs(text, nullptr, nullptr).size() > 64)
        return 0;
    const QSize sizes[] = { { 1, 1 }, { 100, 50 }, { 1920, 1080 }, { 7, 3000 } };
    const int spaces[] = { 0, 2, -3, 16777215, 2000000000, -2147483647 - 1 };
    CustomMultiSquare grid;
    grid.resize(sizes[data[0] % 4]);
    grid.cSetAttributeValue(QStringLiteral("CeilSpace"), QString::number(spaces[data[1] % 6]));
    grid.beginResetFrame();
    grid.setCeilsInfo(text);
    grid.endResetFrame(true);
    grid.setAllCellWidgetVisible(true);
    for (const Cell& cell : grid.ceilIndexs()) {
        grid.setCurrentIndex(cell);
        for (int d = 0; d <= 4; ++d)
            grid.moveIndex(CustomMultiSquare::Direction(d));
    }
    for (const QPoint& p : { QPoint(0, 0), QPoint(1, 1), QPoint(50, 25), QPoint(99, 49) })
        grid.indexOf(grid.mapToGlobal(p));
    grid.resize(grid.size() + QSize(3, 5));
    return 0;
}
