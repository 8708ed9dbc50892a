// Dowker-Thistlethwaite and extended Gauss codes.  Not built yet: the
// placeholder writes no code text.
#include "physics/measures.h"

void get_dt_code_for_display(char *, char *) {}

void get_dt_code_unrecorded() {}

int bridge_count = 0;

int gauss_code_file_on = 1;
