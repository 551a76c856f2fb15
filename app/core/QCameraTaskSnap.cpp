// Snapshots and image writers of a camera task, and the RGB export.

#include "QCameraTask.h"
