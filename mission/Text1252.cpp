#include "mission/Text1252.h"
