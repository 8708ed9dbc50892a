// Twist fixing (`twfix`).  Not built yet: no component's twist changes.
#include "export/export.h"

void twfix_command(int, double) {}
