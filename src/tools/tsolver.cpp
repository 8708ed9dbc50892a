// The tangle solver's state and the `tsolver` command.  Not built yet: it
// has no preferences to write or read.
#include "tools/tools.h"

void tsolver_write_guipref(FILE *) {}

void tsolver_set_zoo_preference(int, int) {}
void tsolver_set_tube_preference(double, double) {}
void tsolver_set_3d_rpath_preference(int) {}

// The rational zoo: no entry is built or picked yet.
void tsolver_zoo_entry(int, int) {}
int tsolver_zoo_target = 0;
