// Exhibit mode and small handlers: the `exhibit` command, exhibit mode's
// step, the user-interrupt test, `abcd`, and the shared handler of `while`
// and `do`, which are not implemented.  The step does nothing and no
// interrupt is seen.
#include "extras/extras.h"

#include "common/common.h"
#include "common/line_runner.h"
#include "extras/upcalls.h"

// `exhibit fullscreen 0` blocks `exhibit fullscreen go`.
int exhibit_fullscreen_blocked = 0;

void exhibit_command(const char *word1, const char *word2, const char *word3, const int *ints,
                     const double *reals, int nargs, bool word2_is_number)
{
    (void)word3;
    ExtrasUpcalls &x = extras_upcalls;
    if (match_prefix(word1, "interrupt")) {
        if (x.set_exhibit_interrupt)
            x.set_exhibit_interrupt(word2, nargs - 1);
    } else if (match_prefix(word1, "restart")) {
        if (x.set_exhibit_restart)
            x.set_exhibit_restart(word2, nargs - 1, reals[2], reals[3]);
    } else if (match_prefix(word1, "test")) {
        if (x.read_script_file && x.read_script_file("../exhibits/ExhibitTest.qvs"))
            execute_command_text("panel set DemoA 10");
    } else if (match_prefix(word1, "fullscreen")) {
        if (nargs >= 2 && match_prefix(word2, "go")) {
            if (!exhibit_fullscreen_blocked)
                execute_command_text("fullscreen");
        } else {
            exhibit_fullscreen_blocked = !(nargs >= 2 && word2_is_number && ints[1] != 0);
        }
    }
}

int exhibit_action(CommandArgs &args)
{
    // The delays after the restart line are numbers.
    if (args.nargs >= 1 && match_prefix(args.words[1], "restart") && !args_real_from(args, 2))
        return 1;
    exhibit_command(args.words[1], args.words[2], args.words[3], args.ints, args.reals, args.nargs,
                    is_number_kind(args.kinds[1]));
    return 1;
}

int abcd_command(CommandArgs &)
{
    print_message("0 0\n");
    return 1;
}

int not_implemented_command(CommandArgs &)
{
    complain("!not implemented yet!");
    return 1;
}

void exhibit_step_hook() {}

int check_user_interrupt(int, int, int, int)
{
    return 0;
}
