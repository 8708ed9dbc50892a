// The settings-variable table (internal to the settings module).
#pragma once

#include <cstdint>

#include "common/settings.h"

enum class SettingType : uint8_t { Integer, Boolean, Real, Colour };

struct SettingEntry {
    const char *name;
    SettingType type;
    int32_t *int_var;   // integer, boolean and colour variables
    double *real_var;   // real variables
    double default_value;
    int listed;         // position in the `parameters` listing, 0 if never listed
    // What an assignment reaches outside the session (CommandReach bits of
    // line_runner.h): a loaded file's assignment to a variable with any is
    // refused.  REACH_NONE for the many that only change the session's
    // link, its drawing and its relaxation.
    int reach = 0;
};

constexpr int LISTED_SETTINGS = 259;

extern const SettingEntry setting_table[];
extern const int setting_count;
