#pragma once

#include <QList>

// Stacking order of the X server's top-level windows, bottom first (kept
// apart from the tests because of the macros of the X headers). Qt's own
// requests are flushed first: it sends them lazily.
QList<unsigned long> x11Stacking();
