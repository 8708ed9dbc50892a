// Engine measures, plot values and the length window: length, sticks,
// stick-to-step and volume-to-step ratios, the numbers of available moves,
// the edge counts by local shape, the pair energy report, and the window
// of recent lengths.
#include "lattice/lattice.h"

#include <cstdlib>
#include <cstring>

#include "edit/local_modifications.h"
#include "extras/extras.h"
#include "physics/data_file.h"
#include "physics/measures.h"

// Measures are computed on demand from the engine's knot by walking its edge lists, and reach the
// user by two routes: plot_value_after_step feeds the plot selected in bfacf_plot_kind, and
// bfacf_measure_command prints or records them. Separately, length_window_store fills a ring of
// recent lengths that length_window_command allocates, averages and shows. The window pointer,
// size and index are shared by these functions and must change together, since a null pointer goes
// with size 0.
static int32_t *length_window = nullptr;
static int length_window_size = 0;
// Next slot to overwrite; once the ring has wrapped, this is also the oldest entry.
static int length_window_index = 0;
constexpr int LENGTH_WINDOW_MAX = 50000000;

// Counts corners: an edge opens a new stick when its direction differs from that of the edge
// before it. The edge lists must be circular, so that the first edge is compared with the last; a
// unit square gives 4. No knot gives 0.
int lattice_sticks(const LatticeKnot *knot)
{
    if (!knot)
        return 0;
    int s = 0;
    for (const LatticeComponent *c = knot->first_component; c; c = c->next) {
        const LatticeEdge *e = c->first_edge;
        for (int i = 0; i < c->edge_count; i++, e = e->next)
            s += e->direction != e->prev->direction;
    }
    return s;
}

double lattice_stos(const LatticeKnot *knot)
{
    int s = lattice_sticks(knot);
    // The zero test also covers a null knot, so edge_count is read only when there is one. A 1 by
    // 2 rectangle has 6 edges and 4 sticks, giving 1.5.
    return s ? (double)knot->edge_count / s : 0.0;
}

double lattice_vtos(const LatticeKnot *knot)
{
    if (!knot)
        return 0.0;
    int a, b, c;
    lattice_extent(&a, &b, &c, knot);
    // This sum equals a(b+1)(c+1) + b(a+1)(c+1) + c(a+1)(b+1), the number of unit edges in an a by
    // b by c grid box. For a = b = c = 1 it is 3 + 3 + 6 = 12, the edges of a cube, so the result
    // is the percentage of the box's edges that the knot uses.
    double d = a + b + c + 3.0 * a * b * c + 2.0 * (a * b + b * c + c * a);
    return d > 0 ? 100.0 * knot->edge_count / d : 0.0;
}

// Leaves the three separate counts in m, z and p and returns their sum. It does not test
// bfacf_knot, so callers do that first.
static int available_move_total(int *m, int *z, int *p)
{
    count_available_moves(bfacf_knot, m, z, p);
    return *m + *z + *p;
}

void plot_value_after_step()
{
    if (!bfacf_knot)
        return;
    int m, z, p;
    switch (bfacf_plot_kind) {
    case 2: plot_add_value(bfacf_knot->edge_count); break;
    case 32: plot_add_value(available_move_total(&m, &z, &p)); break;
    case 64: plot_add_value(lattice_stos(bfacf_knot)); break;
    case 128: plot_add_value(lattice_vtos(bfacf_knot)); break;
    case 4: plot_add_value(rog_first_component()); break;
    case 8:
    case 16:
        // Jitter comes before the measurement, and only for these two kinds; the other plots leave
        // the beads alone.
        if (bfacf_jitter > 0)
            jitter_all_beads(bfacf_jitter);
        plot_add_value(bfacf_plot_kind == 8 ? acn_exact() : space_writhe_exact());
        break;
    default:
        // 1 and other codes: nothing.
        break;
    }
}

void length_window_store(int length)
{
    // Without a window the size is 0, and the modulo below would divide by zero.
    if (!length_window)
        return;
    length_window[length_window_index] = length;
    length_window_index = (length_window_index + 1) % length_window_size;
}

void free_length_window()
{
    free(length_window);
    length_window = nullptr;
    length_window_size = length_window_index = 0;
}

// Divides by the full size, so slots not yet written count as the zeros calloc left: lengths 10
// and 12 in a window of 4 average 5.5. The caller must make sure a window exists.
static double length_window_mean()
{
    double sum = 0;
    for (int i = 0; i < length_window_size; i++)
        sum += length_window[i];
    return sum / length_window_size;
}

void length_window_command(const char *word2, CommandArgs &args)
{
    if (!word2[0])
        return;
    if (match_prefix(word2, "window")) {
        // The old window goes before the new size is checked, so a refused size or a failed
        // allocation leaves no window at all.
        free_length_window();
        int n = args.nargs >= 3 ? args.ints[2] : 0;
        if (n > 0 && n <= LENGTH_WINDOW_MAX) {
            length_window = (int32_t *)calloc((size_t)n, sizeof(int32_t));
            if (!length_window) {
                complain("!failed to get memory!");
                return;
            }
            length_window_size = n;
            length_window_index = 0;
            print_message_d("Length window of size %d allocated\n", n);
        } else
            complain_d("!Inappropriate length of %d for window size", n);
    } else if (match_prefix(word2, "average") || match_prefix(word2, "saverage")) {
        if (!length_window) {
            complain("!length window not allocated");
            return;
        }
        double mean = length_window_mean();
        // The two spellings differ only here: "saverage" prints nothing, yet its mean is still
        // recorded below.
        if (word2[0] == 'a')
            print_message_f("%f\n", mean);
        if (data_recording)
            record_data_real('M', mean);
    } else if (match_prefix(word2, "show")) {
        // Shows the first 30 slots at most, in storage order rather than by age once the ring has
        // wrapped. With no window the size is 0 and just the newline is printed.
        int n = length_window_size < 30 ? length_window_size : 30;
        for (int i = 0; i < n; i++)
            print_message_d("%d ", length_window[i]);
        print_message("\n");
    }
}

// Complains itself, so a caller that gets true simply returns.
static bool knot_refused()
{
    if (!bfacf_knot) {
        complain("!nuthin' loaded in BFACF engine");
        return true;
    }
    if (bfacf_method == METHOD_PIVOT && bfacf_knot->component_count >= 2) {
        complain("!pivot method is forbidden for links!");
        return true;
    }
    return false;
}

void bfacf_measure_command(const char *sub, CommandArgs &args)
{
    const char *w2 = args.nargs >= 2 ? args.words[2] : "";
    // The tests run in order and the first match wins, so a word that fits several names takes the
    // earliest branch: stos before stick, stick before statistics.
    if (match_prefix(sub, "length")) {
        length_window_command(w2, args);
    } else if (match_prefix(sub, "plot")) {
        if (!graphics_enabled)
            return;
        if (w2[0]) {
            static const struct {
                const char *name;
                // These codes must agree with the cases in plot_value_after_step. "nothing" is 1
                // because 0 means that no name matched.
                int kind;
            } kinds[] = {{"length", 2}, {"swrithe", 16}, {"acn", 8}, {"rog", 4}, {"nothing", 1}, {"entropy", 32}};
            int kind = 0;
            for (const auto &k : kinds)
                if (!kind && match_prefix_ci(w2, k.name))
                    kind = k.kind;
            if (!kind) {
                complain_s("!unknown option `%s', choose from:  nothing  length  rog  swrithe  acn  entropy\n"
                           "     or use the radio button on the control panel",
                           w2);
                return;
            }
            bfacf_plot_kind = kind;
        }
        report_plot_quantity();
    } else if (match_prefix(sub, "stos")) {
        // No guard is needed here or for vtos: both measures return 0 without a knot.
        print_message_f("%f\n", lattice_stos(bfacf_knot));
    } else if (match_prefix(sub, "vtos")) {
        print_message_f("%f\n", lattice_vtos(bfacf_knot));
    } else if (match_prefix(sub, "stick")) {
        int s = lattice_sticks(bfacf_knot);
        int limit = args.nargs >= 2 ? args.ints[1] : 0;
        // A count above the limit ends the command silently. The limit defaults to 0, so without a
        // number any knot with sticks stops here.
        if (s > limit)
            return;
        execute_command_text("bfacf news");
        if (s != 0) {
            char when[80];
            format_duration(when, elapsed_seconds());
            snprintf(message_buffer, sizeof message_buffer, "at %s, found stick candidate with %d sticks (%d steps)\n",
                     when, s, bfacf_knot ? bfacf_knot->edge_count : 0);
            print_message(message_buffer);
        }
    } else if (match_prefix(sub, "moves") || match_prefix(sub, "entropy")) {
        if (knot_refused())
            return;
        int m, z, p, t = available_move_total(&m, &z, &p);
        // The first letter picks the output: "moves" prints the three counts and their total,
        // "entropy" the total alone. Recording is the same for both.
        if (sub[0] == 'm') {
            snprintf(message_buffer, sizeof message_buffer, "%d %d %d %d\n", m, z, p, t);
            print_message(message_buffer);
        } else
            print_message_d("%d\n", t);
        if (data_recording) {
            record_data_int('T', t);
            record_data_int_slot('B', m, -2);
            record_data_int_slot('B', z, 0);
            record_data_int_slot('B', p, 2);
        }
    } else if (match_prefix(sub, "statistics")) {
        if (!bfacf_knot) {
            complain("!nuthin' loaded in BFACF engine");
            return;
        }
        int c[4];
        count_local_classes(bfacf_knot, &c[0], &c[1], &c[2], &c[3]);
        double S = c[0] + c[1] + c[2] + c[3];
        // Avoids 0/0 when all four counts are zero; each share then prints as 0.0%.
        if (S <= 0)
            S = 1;
        snprintf(message_buffer, sizeof message_buffer,
                 "case 1: %d (%.1f%%), case 2: %d (%.1f%%), case 3: %d (%.1f%%), case 4: %d (%.1f%%)\n", c[0],
                 100 * c[0] / S, c[1], 100 * c[1] / S, c[2], 100 * c[2] / S, c[3], 100 * c[3] / S);
        print_message(message_buffer);
    } else if (match_prefix(sub, "ereport")) {
        if (!bfacf_knot) {
            complain("!nuthin' loaded in BFACF engine");
            return;
        }
        energy_report(bfacf_knot, message_buffer);
        print_message(message_buffer);
    } else if (match_prefix(sub, "hash")) {
        if (!w2[0] || !match_prefix(w2, "info"))
            return;
        // Each size is a power of two and its mask is one less, which selects the low k bits: k =
        // 4 gives 16 and 15.
        for (int k = 4; k <= 22; k++) {
            snprintf(message_buffer, sizeof message_buffer, "hashsize(%d)=%d, hashmask(%d)=%d\n", k, 1 << k, k,
                     (1 << k) - 1);
            print_message(message_buffer);
        }
    }
}
