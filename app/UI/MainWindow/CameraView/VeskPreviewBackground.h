#pragma once

#include <QImage>
#include <QtGlobal>

// The placeholder picture every camera view shows without a frame, decoded
// for the process and shared (a QImage shares its pixels): the picture is
// large, and decoding it for each view cost each a noticeable pause and its
// own copy. The picture of the skin now in force is kept; after a skin
// change the first view to ask decodes the new one.
//
// A view keeps only the picture scaled to its own size, and asks for the
// whole one when its size or the skin changes. The whole picture is kept
// while views ask for it (a window being resized asks at every step) and let
// go a second after the last request, so that a program at rest does not
// hold its 11 MiB; the next request after that decodes it again.
//
// Start-up calls prefetch() as soon as the skin files are registered, so the
// picture is decoded on a thread of its own while the windows are built; a
// view that asks before that ends waits for it. GUI thread only.
class VeskPreviewBackground {
public:
    // How long the whole picture is kept after the last request.
    static constexpr int kKeepMs = 1000;

    static void prefetch();
    // The picture of the skin in force (null when it has none or it does
    // not decode).
    static QImage image();
    // Which skin's picture the views show: changes with the skin files in
    // force, 0 when they hold no picture. Decodes nothing.
    static quintptr source();
    // Whether the whole picture is decoded and held now.
    static bool isHeld();
};
