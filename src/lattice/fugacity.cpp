// Fugacity, move probabilities and methods: z and q, the probabilities
// derived from z, the z-value lookup, the energy-filter settings, and the
// choice of the Monte Carlo method with its move routine.
//
// The BFACF probabilities from z, with d = 1 + 3 z^2:
//   p(+2) = z^2 / d      p(0) = (1 + z^2) / (2 d)      p(-2) = 1 / d
#include "lattice/lattice.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "panel/panel.h"

double bfacf_z = BFACF_DEFAULT_Z, bfacf_q = 2.0;
// Zero until derived from z or typed. Components get them through set_component_probabilities, so
// a change here alone does not reach a loaded knot.
double bfacf_p_plus, bfacf_p_zero, bfacf_p_minus;
uint8_t bfacf_quiet = 0;

// With recompute, the shared probabilities are derived from z before the knot is looked at, so
// they are set even with an empty engine; without it, typed values are kept and passed on. For z =
// 0.2, d is 1.12, and p(+2), p(0) and p(-2) come to 0.036, 0.464 and 0.893.
void set_move_probabilities(LatticeKnot *knot, bool recompute, bool all, int component)
{
    if (recompute) {
        double z2 = bfacf_z * bfacf_z, d = 3 * z2 + 1;
        bfacf_p_plus = z2 / d;
        bfacf_p_zero = (z2 + 1) / (2 * d);
        bfacf_p_minus = 1 / d;
    }
    if (!knot || !knot->first_component)
        return;
    LatticeComponent *last = nullptr;
    for (LatticeComponent *c = knot->first_component; c; c = c->next)
        if (all || c->number == component) {
            c->z = bfacf_z;
            set_component_probabilities(c, bfacf_p_minus, bfacf_p_zero, bfacf_p_plus);
            last = c;
        }
    // Reports the last component changed; a component number that matches none prints nothing.
    if (last && !bfacf_quiet) {
        snprintf(message_buffer, sizeof message_buffer, "z = %f,  p(-2) = %.3f, p(0) = %.3f, p(+2) = %.3f\n", last->z,
                 last->p_minus, last->p_zero, last->p_plus);
        print_message(message_buffer);
    }
}

// Restores the old flag rather than clearing it, so a caller that is already quiet stays quiet.
static void set_probabilities_quietly(bool all, int component)
{
    uint8_t q = bfacf_quiet;
    bfacf_quiet = 1;
    set_move_probabilities(bfacf_knot, true, all, component);
    bfacf_quiet = q;
}

// The engine page's z widgets show the values; a change refreshes the
// panel so that they follow.
struct MethodEntry {
    int code;
    const char *name;
    BfacfMoveRoutine routine;
};
static const MethodEntry method_table[] = {
    {METHOD_BFACF, "BFACF", bfacf_move},  {METHOD_BFACFQ, "BFACFq", bfacfq_move},
    {METHOD_BFACFX, "BFACFx", bfacfx_move}, {METHOD_KJC, "KJC", kjc_move},
    {METHOD_MOVE0, "move 0 only", move0_move}, {METHOD_PIVOT, "pivot", bfacf_pivot_move},
};

// An unknown code yields the first row, so the result is never null and callers use it unchecked;
// BFACF has to stay the first row.
static const MethodEntry *method_entry(int code)
{
    for (const MethodEntry &m : method_table)
        if (m.code == code)
            return &m;
    return &method_table[0];
}

// Installs the move routine for bfacf_method and builds the data that two of the methods need from
// the loaded knot. Without a knot the choice still stands, and bfacf_load_command builds the data
// when one is loaded.
void set_bfacf_method(bool report)
{
    const MethodEntry *m = method_entry(bfacf_method);
    bfacf_move_routine = m->routine;
    switch (bfacf_method) {
    case METHOD_BFACFQ:
        if (bfacf_knot)
            init_q_probabilities(bfacf_knot, Q_TABLE_SIZE, sv::verbose != 0, bfacf_z, bfacf_q);
        else
            complain("!nothing loaded");
        break;
    case METHOD_BFACFX:
        if (bfacf_knot)
            build_projection_bonds(bfacf_knot);
        break;
    case METHOD_PIVOT:
        complain("!pivot algorithm is not fully implemented in this version of Quorvane\n"
                 "     consider updating to a newer version when one becomes available");
        break;
    default: break;
    }
    if (report)
        report_bfacf_method();
}

void report_bfacf_method()
{
    const MethodEntry *m = method_entry(bfacf_method);
    print_message("simulation method set to ");
    print_message(m->name);
    print_message("\n");
    if (bfacf_method == METHOD_BFACFX)
        complain("!method is still buggy!");
    if (bfacf_running) {
        print_message("\n");
        print_message(m->name);
        print_message_d(" running with step size %d\n", bfacf_step_size);
    }
}

// ---------------------------------------------------------------------------
// Subcommands
// ---------------------------------------------------------------------------

static bool has_value(const CommandArgs &args, int i)
{
    // The subcommand itself counts in nargs: `z 0.2` has nargs 2, its number in reals[1] and its
    // text in words[2].
    return args.nargs > i;
}

// Without a value this still derives the probabilities from z again, which replaces those set by
// `bfacf prob`.
void bfacf_z_command(CommandArgs &args)
{
    if (!has_value(args, 1)) {
        snprintf(message_buffer, sizeof message_buffer, "z = %.12f\n", bfacf_z);
        print_message(message_buffer);
        set_probabilities_quietly(true, 0);
        update_z_widgets();
        return;
    }
    const char *w = args.words[2];
    // A leading `c` stands for the critical value with an optional offset: `c` alone gives
    // BFACF_CRITICAL_Z, and `c-0.01` gives 0.01 below it.
    if (w[0] == 'c')
        bfacf_z = (w[1] ? atof(w + 1) : 0.0) + BFACF_CRITICAL_Z;
    else
        bfacf_z = args.reals[1];
    // The BFACFq table depends on z, so it is rebuilt here; z itself is kept even when nothing is
    // loaded.
    if (!bfacf_knot)
        complain("!nothing loaded");
    else if (bfacf_method == METHOD_BFACFQ)
        init_q_probabilities(bfacf_knot, Q_TABLE_SIZE, sv::verbose != 0, bfacf_z, bfacf_q);
    // A component number limits which component receives the values; the shared z and
    // probabilities change either way.
    if (has_value(args, 2))
        set_probabilities_quietly(false, args.ints[2]);
    else
        set_probabilities_quietly(true, 0);
    update_z_widgets();
}

// Under a method other than BFACFq the new q is only stored; it takes effect when set_bfacf_method
// or a load builds the table.
void bfacf_q_command(CommandArgs &args)
{
    if (!has_value(args, 1)) {
        print_message_f("q = %f\n", bfacf_q);
        return;
    }
    bfacf_q = args.reals[1];
    if (!bfacf_knot)
        complain("!nothing loaded");
    else if (bfacf_method == METHOD_BFACFQ)
        init_q_probabilities(bfacf_knot, Q_TABLE_SIZE, sv::verbose != 0, bfacf_z, bfacf_q);
}

// Typed values last until the probabilities are next derived from z, which `bfacf z` and a load
// both do.
void bfacf_prob_command(CommandArgs &args)
{
    if (args.nargs < 4) {
        complain("!bfacf prob needs three probabilities: P- P0 P+ [COMPONENT]");
        return;
    }
    bfacf_p_minus = args.reals[1];
    bfacf_p_zero = args.reals[2];
    bfacf_p_plus = args.reals[3];
    uint8_t q = bfacf_quiet;
    bfacf_quiet = 1;
    if (args.nargs >= 5)
        set_move_probabilities(bfacf_knot, false, false, args.ints[4]);
    else
        set_move_probabilities(bfacf_knot, false, true, 0);
    bfacf_quiet = q;
    panel_refresh();
}

void bfacf_zlen_command(CommandArgs &args)
{
    if (!bfacf_last_knot_name[0]) {
        complain("!no last knot loaded");
        return;
    }
    int L = args.nargs > 1 ? args.ints[1] : 0;
    snprintf(message_buffer, sizeof message_buffer, "trying to find a z-value for %s at length %d... ",
             bfacf_last_knot_name, L);
    print_message(message_buffer);
    double z;
    if (lookup_z_value(L, bfacf_last_knot_name, &z)) {
        bfacf_z = z;
        print_message_f("found it!\nsetting z to %.12f\n", bfacf_z);
        set_probabilities_quietly(true, 0);
        update_z_widgets();
        return;
    }
    print_message("couldn't do it!!\n");
    char *lengths = known_z_lengths(bfacf_last_knot_name);
    print_message_s("this knot has known z-values for the lengths: %s\n", lengths);
    free(lengths);
}

void bfacf_method_command(CommandArgs &args)
{
    if (args.nargs < 2) {
        report_bfacf_method();
        return;
    }
    // The first match wins. The codes must equal the METHOD_ constants, since method_entry turns
    // one it does not know into BFACF.
    static const struct {
        const char *name;
        int code;
    } names[] = {{"BFACF", 1},   {"BFACFq", 2},       {"kjc", 8},    {"pivot", 32},
                 {"move0", 16}, {"move 0 only", 16}, {"BFACFx", 4}};
    const char *w = args.words[2];
    for (const auto &n : names)
        if (match_prefix_ci(w, n.name)) {
            bfacf_method = n.code;
            set_bfacf_method(false);
            report_bfacf_method();
            return;
        }
    complain_s("!unknown option `%s', choose from: BFACF  BFACFq  xBFACF  KJC  move0", w);
}

void bfacf_mfunction_command(CommandArgs &args)
{
    if (args.nargs < 3) {
        complain("!bfacf mfunction needs A and KAPPA: A KAPPA [NU]");
        return;
    }
    double A = args.reals[1], kappa = args.reals[2];
    double nu = args.nargs >= 4 ? args.reals[3] : -0.26;
    double x = -nu - exp(-kappa) * A;
    double z = exp(-(9.184 - 88.442 * x + 342.092 * x * x - 439.047 * x * x * x));
    set_energy_nu(nu);
    set_energy_A(A);
    set_energy_kappa(kappa);
    char line[80];
    // Going through the command line updates the probabilities, the panel and, under BFACFq, the
    // table together; %f rounds z to six decimals.
    snprintf(line, sizeof line, "bfacf z %f", z);
    execute_command_text(line);
}

void bfacf_epar_command(CommandArgs &args)
{
    int n = args.nargs - 1;  // words after `epar`
    if (n == 3 && is_number_kind(args.kinds[1]) && is_number_kind(args.kinds[2]) && is_number_kind(args.kinds[3])) {
        set_energy_A(args.reals[1]);
        set_energy_kappa(args.reals[2]);
        set_energy_nu(args.reals[3]);
    } else if (n == 2 && !is_number_kind(args.kinds[1]) && is_number_kind(args.kinds[2]) &&
               (match_prefix(args.words[2], "A") || match_prefix(args.words[2], "kappa") ||
                match_prefix(args.words[2], "nu"))) {
        // One named parameter: in `epar nu -0.3` the name is words[2] and the value is reals[2].
        const char *w = args.words[2];
        if (match_prefix(w, "A"))
            set_energy_A(args.reals[2]);
        else if (match_prefix(w, "kappa"))
            set_energy_kappa(args.reals[2]);
        else
            set_energy_nu(args.reals[2]);
    } else if (n != 0) {
        // Wrong use changes no parameter, and the current ones are still printed below.
        complain("!incorrect usage of command");
    }
    format_energy_parameters(message_buffer);
    strcat(message_buffer, "\n");
    print_message(message_buffer);
}

void bfacf_energy_command(CommandArgs &args)
{
    const char *w = args.nargs >= 2 ? args.words[2] : "";
    int value = args.nargs >= 2 ? args.ints[1] : 0;
    if (lattice_upcalls.parse_on_off_int)
        lattice_upcalls.parse_on_off_int(&bfacf_energy_filtering, w, value, args.nargs, "energy filtering");
    // The shared flag outlives the knot. The loaded knot has its own copy, and a load passes the
    // flag on to the next one.
    if (bfacf_knot)
        bfacf_knot->energy_filter = (uint8_t)(bfacf_energy_filtering != 0);
    if (bfacf_energy_filtering) {
        format_energy_parameters(message_buffer);
        strcat(message_buffer, "\n");
        print_message(message_buffer);
    }
}
