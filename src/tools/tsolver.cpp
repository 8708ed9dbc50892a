// The tangle solver's state and the `tsolver` command.  Not built yet: it
// has no preferences to write or read.
#include "tools/tools.h"

void tsolver_write_guipref(FILE *) {}

void tsolver_read_guipref(const char *, int, int, double, double) {}
