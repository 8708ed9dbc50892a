#include "export/file_services.h"

[[gnu::weak]] int ps_knot_label_on = 0;

[[gnu::weak]] void twfix_command(int, double) {}
