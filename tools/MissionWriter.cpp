#include "tools/MissionWriter.h"
