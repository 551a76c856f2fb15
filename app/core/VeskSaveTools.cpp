#include "VeskSaveTools.h"
