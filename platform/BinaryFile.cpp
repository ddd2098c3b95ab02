#include "platform/BinaryFile.h"
