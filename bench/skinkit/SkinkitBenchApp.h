#pragma once

class QApplication;

// The one application of the widget library's benchmark program, with the
// Default skin loaded; offscreen unless QT_QPA_PLATFORM names a platform.
QApplication& skinkitBenchApplication();
