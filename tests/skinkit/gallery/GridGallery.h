#pragma once

#include <QString>

// Writes the pictures of the cell grid in the current skin: a custom layout
// with a spanning, current cell, client views and empty frames; and the
// grid in exhibition mode. Returns the number of failures.
int writeGridGallery(const QString& skin, const QString& outDir);
