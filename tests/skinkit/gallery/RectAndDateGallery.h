#pragma once

#include <QString>

// Writes the picture of the rectangle dialog over a test image and of the
// pickers, calendars, selectors and date fields of the current skin, each
// field with its pop-up open; returns the number of failures.
int writeRectAndDateGallery(const QString& skin, const QString& outDir);
