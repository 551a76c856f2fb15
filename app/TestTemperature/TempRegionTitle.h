#pragma once

#include <QString>

// The name of a region slot wherever the screening pages list regions:
// "3.Point" for slot 3, "2.Polygon" for slot 12, "0.Line" for 20 and
// "0.Circle" for 21; the kind word is translated in the "QObject" context.
// Slots outside 0 to 21 have no name (an empty text).
QString GetTitleContent(int nRow);
