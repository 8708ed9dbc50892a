/*
 * Gives the linker empty weak fallbacks, so that the fit_to_radius in fitting.cpp takes
 * precedence.
 */
#include "edit/file_services.h"

[[gnu::weak]] void fit_to_radius(int, double) {}
[[gnu::weak]] void reflect_command(const char *, int, const char *, int) {}
