// GLinfo's report and glmatrix's matrices, until the console commands
// that own them print the GL strings and matrices.
#include "render/render.h"

[[gnu::weak]] void gl_info_report(int, const char *) {}
[[gnu::weak]] void gl_print_matrices() {}
