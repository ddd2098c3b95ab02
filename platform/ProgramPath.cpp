#include "platform/ProgramPath.h"
