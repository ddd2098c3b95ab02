#include "mission/Real48.h"
