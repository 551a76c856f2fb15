#pragma once

#include <QString>

// Writes the pictures of the framed dialog, the open menu, a tool tip and
// the message boxes of the current skin; returns the number of failures.
int writeDialogGallery(const QString& skin, const QString& outDir);
