#pragma once

#include <grabwire/GrabwireTypes.h>
