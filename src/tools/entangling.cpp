// The entangling command.  Not built yet: no password is set.
#include "tools/tools.h"

char *entangling_password = nullptr;
