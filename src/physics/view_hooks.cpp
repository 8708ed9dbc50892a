/*
 * Supplies a weak do-nothing fallback that leaves both buffers untouched.
 */
#include "physics/view_hooks.h"

[[gnu::weak]] void get_dt_code_for_display(char *, char *) {}
