#include "mission/CodeTables.h"
