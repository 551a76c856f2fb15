#pragma once

#include <QStringList>

class QWidget;

// Finds visible texts that do not fit where they are drawn: labels, buttons,
// header sections, tabs, combo boxes, read-only line edits and the items of
// item views, each measured with its own font against the room its style
// gives the text. A text elided on purpose passes when its tooltip holds the
// whole text.
namespace TextFit {

// Each visible text of `root` and its visible descendants that is wider (or taller) than the
// rectangle it is drawn in, as "ClassName objectName 'text' needs WxH in WxH"; empty when all fit.
QStringList overflows(QWidget* root);

} // namespace TextFit
