#include "catalogue/Filter.h"
