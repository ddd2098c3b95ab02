#include "app/ShellLauncher.h"
