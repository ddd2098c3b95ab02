#include "mission/TMission.h"
