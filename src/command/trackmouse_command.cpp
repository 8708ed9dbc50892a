// `trackmouse`: allows or forbids the trackball's turns, pans and zooms,
// or the whole trackball.  The flags are the trackball's own; the on/off
// words are those of every switch command.
#include "command/command.h"
#include "command/dispatcher_actions.h"
#include "render/trackball.h"

int trackmouse_action(CommandArgs &args)
{
    if (args.nargs == 0) {
        parse_on_off(&trackmouse_enabled, "", 0, 1, "trackmouse");
        parse_on_off(&trackmouse_rotate, "", 0, 1, "rotate");
        parse_on_off(&trackmouse_translate, "", 0, 1, "translate");
        parse_on_off(&trackmouse_scale, "", 0, 1, "scale");
        return 1;
    }
    const char *word = args.words[1];
    const char *value = args.words[2];
    int known;
    if (match_prefix(word, "rotate"))
        known = parse_on_off(&trackmouse_rotate, value, args.ints[1], args.nargs, "rotate");
    else if (match_prefix(word, "scale"))
        known = parse_on_off(&trackmouse_scale, value, args.ints[1], args.nargs, "scale");
    else if (match_prefix(word, "translate"))
        known = parse_on_off(&trackmouse_translate, value, args.ints[1], args.nargs, "translate");
    else if (match_prefix(word, "reset") || match_prefix(word, "init")) {
        trackball_permissions_reset();
        known = 1;
    } else if (args.nargs == 1)
        known = parse_on_off(&trackmouse_enabled, word, args.ints[0], 2, "trackmouse");
    else
        known = 0;
    if (!known)
        complain_s("!unknown option `%s'", args.words[args.nargs]);
    return 1;
}
