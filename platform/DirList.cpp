#include "platform/DirList.h"
