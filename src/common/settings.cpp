// Setting, listing, querying and resetting the settings variables.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/settings.h"

#include "common/clocks.h"
#include "common/line_runner.h"
#include "common/messages.h"
#include "common/settings_table.h"
#include "common/values.h"

// The settings whose values have a floor: the side count of a tube's
// cross-section (the drawing keeps at least 2) and the tube sections per
// bead interval (at least 1), and the coarse and fine tube counts that
// `cheapo' and `luxo' copy into them.  A value below is refused.
struct SettingFloor {
    const int32_t *var;
    int32_t lowest;
};
static const SettingFloor setting_floors[] = {
    {&sv::nsegments, 2}, {&sv::ncurve, 1}, {&sv::chnseg, 2},
    {&sv::chncur, 1},    {&sv::lxnseg, 2}, {&sv::lxncurve, 1},
};

// Indexes into setting_table in listing order, built on first use.
// The 4-D colour style (`4dsm') whose drawing writes a PostScript page.
static constexpr int FOURD_STYLE_WRITES_PAGE = 102;
// The `Debug' value whose next field-line drawing writes the dump file.
static constexpr int DEBUG_WRITES_FIELD_DUMP = 8888;
// The highest `Debug' value with which `alexander` still starts the algebra
// program (above it, it writes the program's input and stops).
static constexpr int DEBUG_STARTS_ALGEBRA = 3;

static const SettingEntry *listing_order[LISTED_SETTINGS];
static bool listing_built = false;

static void build_listing()
{
    if (listing_built)
        return;
    for (int i = 0; i < setting_count; ++i)
        if (setting_table[i].listed > 0)
            listing_order[setting_table[i].listed - 1] = &setting_table[i];
    listing_built = true;
}

int set_parameter(const char *name, int32_t int_value, double real_value)
{
    const SettingEntry *hit = nullptr;
    if (name[0] >= '4' && name[0] <= 'z') {
        for (int i = 0; i < setting_count && !hit; ++i)
            if (setting_table[i].name[0] == name[0] && match_prefix(name, setting_table[i].name))
                hit = &setting_table[i];
    }
    if (!hit) {
        snprintf(message_buffer, sizeof message_buffer, "!Unknown parameter: %s", name);
        complain(message_buffer);
        return 0;
    }
    // A value that is not a number (nan) or is infinite means nothing to
    // any reader: refused, the setting keeps its value.
    if (!std::isfinite(real_value)) {
        const char *shown = std::isnan(real_value) ? "nan" : real_value > 0 ? "inf" : "-inf";
        snprintf(message_buffer, sizeof message_buffer, "!value %s is not a finite number, `%s' not set", shown,
                 hit->name);
        complain(message_buffer);
        return 0;
    }
    // An integer setting takes the integer the value rounds to; a value
    // beyond the 32-bit range is refused rather than wrapped.
    if (!hit->real_var && !(real_value > (double)INT32_MIN - 0.5 && real_value < (double)INT32_MAX + 0.5)) {
        snprintf(message_buffer, sizeof message_buffer, "!value %.15g is out of range for `%s' (%d to %d)", real_value,
                 hit->name, INT32_MIN, INT32_MAX);
        complain(message_buffer);
        return 0;
    }
    for (const SettingFloor &f : setting_floors)
        if (hit->int_var == f.var && int_value < f.lowest) {
            snprintf(message_buffer, sizeof message_buffer, "!value %d is out of range for `%s' (at least %d)",
                     int_value, hit->name, f.lowest);
            complain(message_buffer);
            return 0;
        }
    // What the table marks as reaching outside the session (the panic file
    // of `duc`, the crossing bound of the user's later codes and program
    // starts) a loaded file may not set.
    if (hit->reach && confinement_refuses(hit->reach, hit->name))
        return 0;
    // The 4-D colour style 102 writes the wire-frame page spun-knot.ps at
    // the next drawing: a loaded file may not set it either.
    if (hit->int_var == &sv::fourd_sm && int_value == FOURD_STYLE_WRITES_PAGE &&
        confinement_refuses(REACH_WRITES_FILES, "4dsm"))
        return 0;
    // Likewise `Debug' 8888, which writes the field-line dump, and every
    // value above DEBUG_STARTS_ALGEBRA, with which the user's later
    // `alexander` no longer starts the algebra program.
    if (hit->int_var == &sv::Debug && int_value == DEBUG_WRITES_FIELD_DUMP &&
        confinement_refuses(REACH_WRITES_FILES, "Debug"))
        return 0;
    if (hit->int_var == &sv::Debug && int_value > DEBUG_STARTS_ALGEBRA &&
        confinement_refuses(REACH_LATER_PROGRAMS, "Debug"))
        return 0;
    if (hit->real_var)
        *hit->real_var = real_value;
    else
        *hit->int_var = int_value;
    if (match_prefix(name, "twist"))
        sv::itw = 0;
    return 1;
}

static double setting_value(const SettingEntry &e)
{
    return e.real_var ? *e.real_var : (double)*e.int_var;
}

int show_parameter(const char *word, ParameterShow how, double *value_out)
{
    if (how == PARAMETERS_TOGGLE) {
        double v = 0.0;
        show_parameter(word, PARAMETERS_QUERY, &v);
        char line[WORD_SLOT + 8];
        snprintf(line, sizeof line, round_to_int(v) ? "%s = f" : "%s = t", word);
        run_command_line(line);
        return 0;
    }
    build_listing();
    *value_out = 0.0;
    int was_silent = sv::silent;
    if (how == PARAMETERS_QUERY)
        sv::silent = 1;
    int result = 0;
    for (const SettingEntry *e : listing_order) {
        if (how != PARAMETERS_ALL && !match_prefix(word, e->name))
            continue;
        // `silent` reports the value it had when the call began.
        double value = e->int_var == &sv::silent ? was_silent : setting_value(*e);
        switch (e->type) {
        case SettingType::Integer:
            snprintf(message_buffer, sizeof message_buffer, "%s = %d\n", e->name, (int)value);
            print_message(message_buffer);
            result += 1;
            break;
        case SettingType::Real:
            snprintf(message_buffer, sizeof message_buffer, "%s = %f\n", e->name, value);
            print_message(message_buffer);
            result += 1;
            break;
        case SettingType::Colour:
            snprintf(message_buffer, sizeof message_buffer, "%s = 0x%x\n", e->name, (unsigned)*e->int_var);
            print_message(message_buffer);
            result += 1;
            break;
        case SettingType::Boolean:
            snprintf(message_buffer, sizeof message_buffer, "%s = ", e->name);
            print_message(message_buffer);
            print_message(value != 0 ? "true\n" : "false\n");
            result += 2;
            break;
        }
        *value_out = value;
    }
    sv::silent = was_silent;
    return result;
}

int query_parameter(const char *word, double *value_out)
{
    return show_parameter(word, PARAMETERS_QUERY, value_out);
}

void reset_parameters()
{
    for (int i = 0; i < setting_count; ++i) {
        const SettingEntry &e = setting_table[i];
        // A loaded file's reset leaves the user's values of the variables
        // it may not set itself.
        if (e.reach && line_confined())
            continue;
        if (e.real_var)
            *e.real_var = e.default_value;
        else
            *e.int_var = (int32_t)e.default_value;
    }
}
