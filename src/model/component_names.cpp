// Components addressed by name, hiding, and the per-component drawing
// settings (cylinder radius, tube segments per edge, tube sides, twist).
//
// A command looks for a name only when its first argument is not a
// number.  The reserved words below are options of the commands, never
// names.
#include <algorithm>
#include <cstring>

#include "common/common.h"
#include "model/drawing_state.h"
#include "model/link.h"
#include "model/primitives.h"

// These words are matched whole and case-sensitively, so a component that bears one of them as its
// name can't be reached through find_component_by_name.
static const char *const reserved_words[] = {"all",  "bead",  "us-bead", "minaccel", "downto",
                                             "down", "rrob",  "rrobin",  "open",     "random",
                                             "collapse", "largest", "last", "toggle"};

static bool is_reserved_word(const char *word)
{
    for (const char *r : reserved_words)
        if (strcmp(word, r) == 0)
            return true;
    return false;
}

// The result says whether the word counts as a name, not whether a component has it. An unknown
// name still gives 1, with a complaint and -1 in *index, so callers must test the index as well.
// When two components share a name, the lower index wins.
int find_component_by_name(const char *word, int *index)
{
    if (is_reserved_word(word))
        return 0;
    // A null index asks only whether the word is outside the reserved list. Nothing is searched
    // and nothing is complained of.
    if (!index)
        return 1;
    for (int c = 0; c < component_count; ++c)
        if (strcmp(component_table[c].name, word) == 0) {
            *index = c;
            return 1;
        }
    complain_s("no component with name `%s'", word);
    *index = -1;
    return 1;
}

// Argument i sits in words[i + 1], because words[0] is the command itself, while kinds and ints
// count from the first argument. Only a number is held to limit; a word may give any component of
// the table. After a failed word *out is left as it was.
bool arg_component(const CommandArgs &args, int i, int limit, int *out)
{
    const char *word = i >= 0 && i < args.nargs ? args.words[i + 1] : "";
    if (i < args.nargs && !is_number_kind(args.kinds[i])) {
        int c = -1;
        // The two position words are tried before the names, so they win over a component called
        // the same. The reserved list plays no part in this lookup.
        if (match_prefix(word, "last"))
            c = component_count - 1;
        else if (match_prefix(word, "ntlast"))
            c = component_count - 2;
        else
            for (int k = 0; k < component_count && c < 0; ++k)
                if (strcmp(component_table[k].name, word) == 0)
                    c = k;
        // c is negative when no name matched, and also when the position does not exist: "ntlast"
        // in a link of one component gives 1 - 2 = -1.
        if (c >= 0) {
            *out = c;
            return true;
        }
        complain_s("!`%s' is no component number or name", word);
        return false;
    }
    return arg_int(args, i, 0, limit - 1, out);
}

// The first argument as a component name: 1 with the index (-1 when no
// component has it) when the word is a name, 0 when it is a number or an
// option.
static int named_component(CommandArgs &args, int *index)
{
    // When this gives 0 the index is not written, so callers may read it only after a 1.
    if (args.nargs < 1 || args.kinds[0] != KIND_NOT_NUMBER)
        return 0;
    return find_component_by_name(args.words[1], index);
}

int duplicate_action(CommandArgs &args)
{
    int c;
    // An unknown name has already been complained of, so the command ends here with 1 either way
    // and does not go on to read the word as a number.
    if (named_component(args, &c)) {
        if (c >= 0)
            duplicate_components(c, c);
        return 1;
    }
    // `duplicate all`, `duplicate last`, `duplicate N`.
    const char *word = args.words[1];
    // A plain number duplicates the range of that single component, and the words then replace
    // both ends. With 5 components, "2" gives 2 to 2, "all" gives 0 to 4 and "last" gives 4 to 4.
    int first = args.ints[0], last = args.ints[0];
    if (match_prefix(word, "all")) {
        first = 0;
        last = component_count - 1;
    } else if (match_prefix(word, "last"))
        first = last = component_count - 1;
    else if (component_count > 0 && (first < 0 || first >= component_count)) {
        complain_d("!bad value (%d) for component number", first);
        return 1;
    }
    duplicate_components(first, last);
    return 1;
}

// `delete NAME`; the other forms are delete_option_action's.
int delete_action(CommandArgs &args)
{
    int c;
    if (named_component(args, &c)) {
        if (c >= 0) {
            // This call takes the index, so it comes before the deletion, while c still stands for
            // the named component. The link counts are refreshed once the component is gone.
            debug_delete_words(c, 0, "");
            delete_component(c);
            refresh_link_counts();
        }
        return 1;
    }
    return delete_option_action(args);
}

// `keep NAME`, `keep N`, `keep largest`.
int keep_action(CommandArgs &args)
{
    int c;
    if (named_component(args, &c)) {
        if (c >= 0)
            keep_component(c);
        return 1;
    }
    // named_component gives 0 for a missing argument too, so that case has to be caught before
    // words[1] and ints[0] are used below.
    if (args.nargs == 0) {
        complain("!needs an argument");
        return 1;
    }
    keep_component(match_prefix(args.words[1], "largest") ? largest_component() : args.ints[0]);
    return 1;
}

// ---------------------------------------------------------------------------
// hide and unhide
// ---------------------------------------------------------------------------

static void set_hidden(int c, int hide)
{
    // Changes the one flag bit and leaves the others alone. The index is not checked here and
    // sv::dirty is not set: both are left to the callers, which lets their loops mark the picture
    // once.
    if (hide)
        component_table[c].flags |= COMPONENT_HIDDEN;
    else
        component_table[c].flags &= ~COMPONENT_HIDDEN;
}

void list_hidden_components()
{
    // The count takes a pass of its own because the heading, with its singular or plural ending,
    // is printed before the list. With 1, named "ring", and 3 hidden, the output is "2 hidden
    // components" and then "1 (ring), 3".
    int n = 0;
    for (int c = 0; c < component_count; ++c)
        n += (component_table[c].flags & COMPONENT_HIDDEN) != 0;
    print_message_d("%d hidden component", n);
    print_message(n == 1 ? "\n" : "s\n");
    if (n == 0)
        return;
    // Empty until the first entry is out, so that commas stand only between entries.
    const char *separator = "";
    for (int c = 0; c < component_count; ++c) {
        if (!(component_table[c].flags & COMPONENT_HIDDEN))
            continue;
        print_message(separator);
        print_message_d("%d", c);
        if (component_table[c].name[0])
            print_message_s(" (%s)", component_table[c].name);
        separator = ", ";
    }
    print_message("\n");
}

void hide_component(int hide, int c)
{
    // Typed numbers arrive here straight from hide_unhide_action, so this is where their range is
    // checked.
    if (c < 0 || c >= component_count) {
        complain_d("!bad value (%d) for component number", c);
        return;
    }
    set_hidden(c, hide);
    sv::dirty = 1;
}

void hide_all_components(int hide)
{
    for (int c = 0; c < component_count; ++c)
        set_hidden(c, hide);
    sv::dirty = 1;
}

void toggle_hidden_components()
{
    // Each component is flipped on its own, so "hide toggle" and "unhide toggle" do the same
    // thing.
    for (int c = 0; c < component_count; ++c)
        component_table[c].flags ^= COMPONENT_HIDDEN;
    sv::dirty = 1;
}

void hide_components_by_size(int hide, int low, int high)
{
    // Printed without a line end, so that it joins the message below into "unhiding components
    // ...".
    if (!hide)
        print_message("un");
    if (low == high)
        print_message_d("hiding components with %d beads\n", low);
    else {
        snprintf(message_buffer, sizeof message_buffer, "hiding components with %d <= nbeads <= %d\n", low, high);
        print_message(message_buffer);
    }
    for (int c = 0; c < component_count; ++c) {
        // Both ends are beads of the component: first 10 and last 14 make 5 beads. Components
        // outside the range keep the state they had. If low were above high nothing would match,
        // which is why the caller sorts the two.
        int n = component_table[c].last - component_table[c].first + 1;
        if (n >= low && n <= high)
            set_hidden(c, hide);
    }
    sv::dirty = 1;
}

static int hide_unhide_action(int hide, CommandArgs &args)
{
    if (component_count == 0) {
        print_message("nothing to hide (or unhide)\n");
        return 1;
    }
    // The bead counts are checked before any branch reads ints[1] or ints[2]. One count is used as
    // both ends of the range, and two may come in either order: "nbeads 12 5" covers 5 to 12.
    bool by_size = strcmp(args.words[1], "nbeads") == 0;
    if (by_size && !args_real_from(args, 1))
        return 1;
    if (args.nargs == 0)
        list_hidden_components();
    else if (args.nargs == 1) {
        int c;
        const char *word = args.words[1];
        // Names are tried first. The words "all", "toggle" and "last" are reserved, so they pass
        // through to the tests below, and what remains is taken as a number.
        if (named_component(args, &c)) {
            if (c >= 0)
                hide_component(hide, c);
        } else if (strcmp(word, "all") == 0)
            hide_all_components(hide);
        else if (strcmp(word, "toggle") == 0)
            toggle_hidden_components();
        else
            hide_component(hide, strcmp(word, "last") == 0 ? component_count - 1 : args.ints[0]);
    } else if (args.nargs == 2 && by_size)
        hide_components_by_size(hide, args.ints[1], args.ints[1]);
    else if (args.nargs == 3 && by_size)
        hide_components_by_size(hide, std::min(args.ints[1], args.ints[2]), std::max(args.ints[1], args.ints[2]));
    else
        complain("!incorrect usage of command");
    return 1;
}

int hide_action(CommandArgs &args)
{
    return hide_unhide_action(1, args);
}

int unhide_action(CommandArgs &args)
{
    return hide_unhide_action(0, args);
}

// ---------------------------------------------------------------------------
// Per-component settings
// ---------------------------------------------------------------------------

static void store_setting(ComponentSetting which, int c, double value)
{
    // The index must already be valid. The two integer settings drop any fraction, so 6.9 is
    // stored as 6, and their limits are applied later by use_component_setting.
    Component &r = component_table[c];
    switch (which) {
    case ComponentSetting::Radius: r.radius = value; break;
    case ComponentSetting::Twist: r.twist = value; break;
    case ComponentSetting::Ncur: r.ncur = (int)value; break;
    case ComponentSetting::Nseg: r.nseg = (int)value; break;
    }
}

// Turns the setting's switch on; the resolution is kept within its limits.
static void use_component_setting(ComponentSetting which)
{
    switch (which) {
    case ComponentSetting::Radius: per_component_radius = 1; break;
    case ComponentSetting::Twist: sv::itw = 1; break;
    case ComponentSetting::Ncur:
    case ComponentSetting::Nseg:
        per_component_resolution = 1;
        // The switch brings the whole table into use, so every component is clamped, not just the
        // one that was set. With max_ncur at 60, an ncur of 75 becomes 60 and one of 0 becomes 1;
        // nseg goes no lower than 2.
        for (int c = 0; c < component_count; ++c) {
            Component &r = component_table[c];
            r.ncur = std::max(std::min(r.ncur, max_ncur), 1);
            r.nseg = std::max(std::min(r.nseg, max_nseg), 2);
        }
        break;
    }
    sv::dirty = 1;
}

void set_component_setting(ComponentSetting which, int c, double value)
{
    // A bad index is dropped without a message, and the switch stays as it was.
    if (c < 0 || c >= component_count)
        return;
    store_setting(which, c, value);
    use_component_setting(which);
}

void set_component_settings(ComponentSetting which, const double *values, int count)
{
    // The values are repeated in turn: 0.1 and 0.2 over five components give 0.1, 0.2, 0.1, 0.2,
    // 0.1. Surplus values are ignored. Testing count in the loop condition keeps the remainder
    // from dividing by zero.
    for (int c = 0; c < component_count && count > 0; ++c)
        store_setting(which, c, values[c % count]);
    use_component_setting(which);
}

// `cyl-rad`, `twist`, `ncur`, `nseg`: NAME VALUE, or values dealt out over
// the components.  Radius and twist read the real values, ncur and nseg
// the integer ones.
static int assign_component_setting(ComponentSetting which, CommandArgs &args)
{
    if (args.nargs == 0) {
        complain("!needs at least one parameter");
        return 1;
    }
    bool integer = which == ComponentSetting::Ncur || which == ComponentSetting::Nseg;
    auto value = [&](int k) { return integer ? (double)args.ints[k] : args.reals[k]; };
    // The null index keeps this first call silent, so a missing value is reported before an
    // unknown name. The second call below does the search and makes any complaint.
    if (args.kinds[0] == KIND_NOT_NUMBER && find_component_by_name(args.words[1], nullptr)) {
        if (args.nargs < 2) {
            complain("!missing parameter");
            return 1;
        }
        int c;
        find_component_by_name(args.words[1], &c);
        if (c >= 0)
            set_component_setting(which, c, value(1));
        return 1;
    }
    double values[MAX_WORDS];
    for (int k = 0; k < args.nargs; ++k)
        values[k] = value(k);
    set_component_settings(which, values, args.nargs);
    return 1;
}

int cyl_rad_action(CommandArgs &args)
{
    return assign_component_setting(ComponentSetting::Radius, args);
}

int twist_action(CommandArgs &args)
{
    return assign_component_setting(ComponentSetting::Twist, args);
}

int ncur_action(CommandArgs &args)
{
    return assign_component_setting(ComponentSetting::Ncur, args);
}

int nseg_action(CommandArgs &args)
{
    return assign_component_setting(ComponentSetting::Nseg, args);
}
