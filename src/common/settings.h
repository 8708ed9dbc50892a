// Settings variables: the program's named, user-settable numbers (the
// globals of settings_vars.h), set by assignment lines and `-par`, listed
// by `parameters`, queried by conditions and the \p value words.  Names are
// case-sensitive; a name may be abbreviated, resolved by the fixed prefix
// chain of the table (settings_table.cpp).
#pragma once

#include <cstdint>

#include "common/settings_vars.h"

// Sets the variable the name abbreviates: a real one to real_value, an
// integer one to int_value.  real_value is the value as given (int_value
// its rounding).  Refused with a complaint that names the setting, which
// keeps its value: a value that is not finite (nan, inf), one beyond the
// 32-bit range for an integer setting, and one below the floor of a tube
// count (`nsegments' 2, `ncurve' 1, and their `cheapo' and `luxo' copies).
// 1 when set, 0 after a complaint.
int set_parameter(const char *name, int32_t int_value, double real_value);
// What show_parameter does with the variables.
enum ParameterShow {
    PARAMETERS_ALL,       // lists every listed variable
    PARAMETERS_MATCHING,  // lists those that the word abbreviates
    PARAMETERS_QUERY,     // the same, silently (into the record file only)
    PARAMETERS_TOGGLE,    // sets the one the word names to the opposite truth
};
// The value of the last variable shown goes into *value_out (0 when none).
// Result: 1 per number and 2 per boolean shown; 0 after a toggle.
int show_parameter(const char *word, ParameterShow how, double *value_out);
// show_parameter with PARAMETERS_QUERY.
int query_parameter(const char *word, double *value_out);
// Every variable back to its default, but from a loaded file's line those
// whose assignment a loaded file may not make (set_parameter) keep their
// values.
void reset_parameters();
