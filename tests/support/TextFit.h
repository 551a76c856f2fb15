#pragma once

#include <QStringList>

class QWidget;

// Finds visible texts that do not fit where they are drawn: labels, buttons,
// header sections, tabs, combo boxes, read-only line edits, the items of
// item views and the values their cells' editors (line edits, spin boxes,
// combo boxes) show while not typed in, each measured with its own font
// against the room its style gives the text. A text elided on purpose
// passes when its tooltip holds the whole text.
namespace TextFit {

// Whether a tooltip holding a cut text's whole excuses the cut. A window
// that has the room to show a short entry whole is checked with Ignore.
enum class Tips { Excuse, Ignore };

// Each visible text of `root` and its visible descendants that is wider (or taller) than the
// rectangle it is drawn in, as "ClassName objectName 'text' needs WxH in WxH"; empty when all fit.
QStringList overflows(QWidget* root, Tips tips = Tips::Excuse);

// Each visible button of `root` whose text does not stand out from the
// button's own face as drawn: the face is the colour most of the text's room
// has, the text the pixel that differs most from it. Reported as
// "ClassName objectName 'text' contrast C below M" when the contrast ratio C
// is below `minimum`; empty when every button reads.
QStringList lowContrast(QWidget* root, double minimum = 3.0);

} // namespace TextFit
