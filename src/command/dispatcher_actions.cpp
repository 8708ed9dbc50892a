// Actions that the dispatcher performs itself, and the obsolete and
// deprecated command words.
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "command/command_table.h"
#include "command/dispatcher_actions.h"
#include "panel/panel.h"
#include "physics/physics.h"
#include "render/colour_command.h"
#include "render/draw_commands.h"
#include "render/render.h"

int qvpid_action(CommandArgs &)
{
    print_message_d("%d\n", (int)getpid());
    return 1;
}

// Crossings of the link seen along the z axis.
int xing_action(CommandArgs &)
{
    print_message_d("%d\n", count_projection_crossings(Vector{0, 0, 1}));
    return 1;
}

int untran_action(CommandArgs &)
{
    sv::trx = sv::try_ = sv::trz = 0;
    rotate_home();
    return 1;
}

int cheapo_action(CommandArgs &)
{
    sv::nsegments = sv::chnseg;
    sv::ncurve = sv::chncur;
    return 1;
}

int luxo_action(CommandArgs &)
{
    sv::nsegments = sv::lxnseg;
    sv::ncurve = sv::lxncurve;
    return 1;
}

int accepted_action(CommandArgs &)
{
    return 1;
}

int initialize_action(CommandArgs &)
{
    reset_parameters();
    return 1;
}

// `parameters` lists every variable (in columns on the Command Window);
// `parameters NAME` those that NAME abbreviates; `parameters NAME togg...`
// toggles it.
int parameters_action(CommandArgs &args)
{
    double value;
    if (args.nargs == 0) {
        command_window_columns = 1;
        show_parameter("", PARAMETERS_ALL, &value);
        command_window_columns = 0;
    } else if (strncmp(args.words[2], "togg", 4) == 0)
        show_parameter(args.words[1], PARAMETERS_TOGGLE, &value);
    else
        show_parameter(args.words[1], PARAMETERS_MATCHING, &value);
    return 1;
}

int read_action(CommandArgs &args)
{
    if (args.nargs >= 1)
        read_script_file(args.words[1]);
    return 1;
}

int chkmouse_action(CommandArgs &)
{
    return 1;
}

int gflush_action(CommandArgs &)
{
    if (graphics_enabled)
        gl_finish_view_window();
    return 1;
}

int ppp_action(CommandArgs &)
{
    if (graphics_enabled)
        complain("!Not implemented yet.");
    return 1;
}

int alert_action(CommandArgs &args)
{
    if (args.nargs <= 2)
        show_alert(args.words[1], args.words[2], args.words[2]);
    else
        show_alert(args.words[1], args.words[2], args.words[3]);
    return 1;
}

// charge, hooke, power and showpnm became settings or subcommands.
int obsolete_action(CommandArgs &args)
{
    const CommandEntry *e = find_command(args.words[0]);
    const char *format = "show image %s";
    if (strcmp(e->name, "charge") == 0)
        format = "charge = %s";
    else if (strcmp(e->name, "hooke") == 0)
        format = "hooke = %s";
    else if (strcmp(e->name, "power") == 0)
        format = "power = %s";
    char replacement[WORD_SLOT + 16];
    snprintf(replacement, sizeof replacement, format, args.words[1]);
    std::string text = std::string("!obsolete command `") + args.words[0] + "', use `" + replacement + "' instead";
    complain(text.c_str());
    text[0] = ' ';
    fprintf(stderr, "\n  ***%s ***\n", text.c_str());
    return 1;
}

// The handlers that the deprecated words lead to.  They are filled in by
// the subsystems that own them; until then they say they are missing.
CommandHandler backface_handler = backface_action;
CommandHandler mcyl_handler = mcyl_action;

int deprecated_action(CommandArgs &args)
{
    const CommandEntry *e = find_command(args.words[0]);
    const char *replacement;
    CommandHandler handler;
    if (strcmp(e->name, "backface") == 0)
        replacement = "glop backface", handler = backface_handler;
    else if (strcmp(e->name, "bptriad") == 0)
        replacement = "dna", handler = find_command("dna")->handler;
    else if (strcmp(e->name, "mcyl") == 0)
        replacement = "cyl-rad", handler = mcyl_handler;
    else
        replacement = "4dplane", handler = find_command("4dplane")->handler;
    if (sv::verbose) {
        std::string text = std::string("!command `") + args.words[0] + "' is deprecated and may soon disappear, use `" +
                           replacement + "' instead";
        complain(text.c_str());
    }
    return handler(args);
}
