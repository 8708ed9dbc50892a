/*
 * Starts the draw mode at 1 and gives callers empty routines that ignore their arguments and write
 * nothing.
 */
#include "tools/startup_services.h"

int ldna_draw_mode = 1;

void fourd_set_axis_labels(const char *, const char *, const char *, const char *) {}
void fourd_select_projection(int) {}
void ldna_write_guipref(FILE *) {}
void tsolver_write_guipref(FILE *) {}
void tsolver_set_zoo_preference(int, int) {}
void tsolver_set_tube_preference(double, double) {}
void tsolver_set_3d_rpath_preference(int) {}
