#pragma once

#include <QImage>

// The placeholder picture every camera view shows without a frame, decoded
// once for the process and shared (a QImage shares its pixels): the picture
// is large, and decoding it for each view cost each a noticeable pause and
// its own copy. The picture of the skin now in force is kept; after a skin
// change the first view to ask decodes the new one.
//
// Start-up calls prefetch() as soon as the skin files are registered, so the
// picture is decoded on a thread of its own while the windows are built; a
// view that asks before that ends waits for it. GUI thread only.
class VeskPreviewBackground {
public:
    static void prefetch();
    static QImage image();
};
