// The developer command `test`.  Built so far: `load` reads a graph file
// back into graph mode (construct/graph_mode.h), `649` is one draw of the
// `Fun` oracle, and the small tables and probes below (format, temp,
// local, gpos and the ones that only print); every other word is an
// unknown test.
#include "construct/construct.h"
#include "extras/extras.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "edit/warps.h"
#include "model/link.h"

// `test format`: x and x as an integer with a ',' before every group of
// three digits from the right.
static void test_format()
{
    for (double x = 1.08; x < 1.4e9; x *= 1.4) {
        char digits[64], grouped[96];
        snprintf(digits, sizeof digits, "%.0f", x);
        int n = static_cast<int>(strlen(digits)), o = 0;
        for (int k = 0; k < n; ++k) {
            if (k > 0 && (n - k) % 3 == 0)
                grouped[o++] = ',';
            grouped[o++] = digits[k];
        }
        grouped[o] = 0;
        printf("%f  %s\n", x, grouped);
    }
    fflush(stdout);
}

static void test_temp()
{
    for (int t = 0; t <= 180; t += 10) {
        double c = cos(t * M_PI / 180);
        printf("%d  %f %f\n", t, acos(c) * 180 / M_PI, acos((c + 1) / 2) * 180 / M_PI);
    }
    fflush(stdout);
}

static void test_local()
{
    for (int i = -5; i <= 4; ++i)
        printf("%d:%d ", i, i % 2);
    printf("\n");
    for (int i = 0; i < 14; ++i) {
        printf("%d: ", i);
        for (int j = 0; j < 14; ++j)
            if (in_cyclic_window(i, j, 14, 4))
                printf("%d ", j);
        printf("\n");
    }
    fflush(stdout);
}

// The angle in degrees between the directions of edges i and j, every pair.
static void test_gpos()
{
    for (int i = 0; i < bead_count; ++i)
        for (int j = i + 1; j < bead_count; ++j) {
            Vector u, v;
            sub_vector(&u, &bead_positions[bead_next[i]], &bead_positions[i]);
            sub_vector(&v, &bead_positions[bead_next[j]], &bead_positions[j]);
            normalize_vector(&u, &u);
            normalize_vector(&v, &v);
            double c = dot_vector(&u, &v);
            c = c > 1 ? 1 : c < -1 ? -1 : c;
            printf("%d %d %.15f\n", i, j, acos(c) * 180 / M_PI);
        }
    fflush(stdout);
}

int test_action(CommandArgs &args)
{
    const char *word = args.words[1];
    if (match_prefix(word, "load")) {
        if (args.nargs < 2) {
            incorrect_usage("test load");
            return 1;
        }
        load_graph_file(args.words[2]);
        return 1;
    }
    if (match_prefix(word, "midpoint")) {
        Vector p[3];
        for (int k = 0; k < 2; ++k)
            if (!bead_interpolate(&p[k], args.reals[1 + k])) {
                complain(message_buffer);
                return 1;
            }
        set_vector(&p[2], (p[0].x + p[1].x) / 2, (p[0].y + p[1].y) / 2, (p[0].z + p[1].z) / 2);
        for (const Vector &q : p)
            printf("%f %f %f\n", q.x, q.y, q.z);
        fflush(stdout);
        return 1;
    }
    if (match_prefix(word, "raw")) {
        // Triples of calls fill beads 0-21 cyclically.
        static int raw_counter = 0;
        int k = args.ints[1];
        int bead = raw_counter % 22;
        if (k < 0 || k > 2 || bead >= bead_capacity)
            return 1;
        double *c[3] = {&bead_positions[bead].x, &bead_positions[bead].y, &bead_positions[bead].z};
        *c[k] = (args.reals[2] - 0.5) * 20;
        if (k == 2)
            ++raw_counter;
        return 1;
    }
    struct Simple {
        const char *name;
        void (*run)();
    };
    // The subcommands built so far, in the order of comparison.
    static const Simple simple[] = {
        {"format", test_format},
        {"temp", test_temp},
        {"openal", [] { print_message("not used (24 Oct 2011)\n"); }},
        {"local", test_local},
        {"icos", [] {}},
        {"freeglut", [] { print_message("oldglut\n"); }},
        {"video", [] {}},
        {"cursor", [] { CommandArgs none{}; abcd_command(none); }},
        {"gpos", test_gpos},
        {"649", oracle_draw},
        {"psize", [] { print_message_d("pointer size is %d bits\n", static_cast<int>(8 * sizeof(void *))); }},
        {"osc", [] {}},
    };
    for (const Simple &t : simple)
        if (match_prefix(word, t.name)) {
            t.run();
            return 1;
        }
    complain_s("!Unknown test `%s'", word);
    return 1;
}
