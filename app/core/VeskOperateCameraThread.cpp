#include "VeskOperateCameraThread.h"
