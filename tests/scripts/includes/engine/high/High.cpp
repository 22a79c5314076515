#include "engine/low/Low.h"
#include "engine/side/Side.h"
