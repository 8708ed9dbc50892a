#include "tools/startup_services.h"

int ldna_draw_mode = 1;

void fourd_options_command(const char *, const char *, const char *, const char *, const char *, int) {}
void fourd_to_3d_command(int, const char *, int) {}
void ldna_write_guipref(FILE *) {}
void tsolver_write_guipref(FILE *) {}
void tsolver_read_guipref(const char *, int, int, double, double) {}
