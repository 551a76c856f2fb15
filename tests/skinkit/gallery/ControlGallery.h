#pragma once

#include <QString>

// Writes the pictures of the input controls, the item views and the hint
// dialogs of the current skin; returns the number of failures.
int writeControlGallery(const QString& skin, const QString& outDir);
