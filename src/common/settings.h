// Settings variables: the program's named, user-settable numbers (the
// globals of settings_vars.h), set by assignment lines and `-par`, listed
// by `parameters`, queried by conditions and the \p value words.  Names are
// case-sensitive; a name may be abbreviated, resolved by the fixed prefix
// chain of the table (settings_table.cpp).
#pragma once

#include <cstdint>

#include "common/settings_vars.h"

void set_parameter(const char *name, int32_t int_value, double real_value);
int show_parameter(const char *word, const char *mode, int flag, double *value_out);
int query_parameter(const char *word, int flag, double *value_out);
void reset_parameters();
