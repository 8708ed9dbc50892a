// Stick-chain animation files (`anout`): every edge a stick node nested in
// the node of the edge before it, with its origin and axes in its parent's
// frame.
#include "export/export.h"

#include <cmath>

#include "common/common.h"
#include "export/drawing_emitters.h"
#include "model/files.h"
#include "model/link.h"

// The state that carries the chain from one stick to the next. anout_command resets it for a
// component, and write_anim_stick reads it as the parent's frame, then replaces it with its own,
// so calls must follow the chain in order. Each call leaves its node open for the next to nest in.
static FILE *anim_stream = nullptr;
static Vector parent_axes[3];
static Vector next_origin;

void write_anim_stick(int i, int c)
{
    const Component &comp = component_table[c];
    FILE *f = anim_stream;
    numfmt_fprintf(f, "begin\nstick %f %f %f\n", comp.red, comp.green, comp.blue);
    numfmt_fprintf(f, "%f %f %f\n", next_origin.x, next_origin.y, next_origin.z);
    Vector d, t, X, Y;
    sub_vector(&d, &bead_positions[bead_next[i]], &bead_positions[i]);
    t = d;
    normalize_vector(&t, &d);
    // The helper axis must not be parallel to the edge, or the cross product vanishes. An edge
    // within about 1.3 degrees of z takes x instead: t = (0, 0, 1) gives X = (0, 1, 0) and Y =
    // (-1, 0, 0).
    Vector axis = t.z * t.z > 2000 * (t.x * t.x + t.y * t.y) ? Vector{1, 0, 0} : Vector{0, 0, 1};
    cross_vector(&X, &t, &axis);
    normalize_vector(&X, &X);
    cross_vector(&Y, &t, &X);
    const Vector axes[3] = {X, Y, t};
    for (int a = 0; a < 3; ++a)
        numfmt_fprintf(f, a < 2 ? "%f %f %f " : "%f %f %f\n", dot_vector(&axes[a], &parent_axes[0]),
                dot_vector(&axes[a], &parent_axes[1]), dot_vector(&axes[a], &parent_axes[2]));
    // In the new frame the edge's far end is (0, 0, length) up to rounding. This must follow the
    // writes above, which still need the old origin and parent axes.
    next_origin = {dot_vector(&d, &X), dot_vector(&d, &Y), dot_vector(&d, &t)};
    for (int a = 0; a < 3; ++a)
        parent_axes[a] = axes[a];
    fputs("1 1 1\n", f);
}

void anout_command(const char *word, int count)
{
    char name[EXPORT_NAME_SIZE];
    export_copy_name(name, count >= 1 ? word : "test");
    add_suffix(".anim", name);
    CNumericLocale c_numbers;
    OutputFile out;
    if (!open_output_searched(name, "w", out))
        return;
    anim_stream = out.stream;
    FILE *f = anim_stream;
    fputs("1\n", f);
    bool root = component_count >= 2;
    if (root)
        fputs("begin\nempty 0 0 0\n0 0 0\n1 0 0 0 1 0 0 0 1\n1 1 1\n", f);
    for (int c = 0; c < component_count; ++c) {
        const Component &comp = component_table[c];
        // World axes again, so that the component's first stick is placed by its bead's own
        // coordinates.
        parent_axes[0] = {1, 0, 0};
        parent_axes[1] = {0, 1, 0};
        parent_axes[2] = {0, 0, 1};
        next_origin = bead_positions[comp.first];
        if (comp.last == comp.first)
            continue;
        // Closed beads 0 to 2 give three sticks, the third leaving bead 2 for its successor; open
        // ones give two.
        int end = comp.closed ? comp.last : comp.last - 1;
        for (int i = comp.first; i <= end; ++i)
            write_anim_stick(i, c);
        for (int i = comp.first; i <= end; ++i)
            fputs("end\n", f);
    }
    if (root)
        fputs("end\n", f);
    anim_stream = nullptr;
    if (output_close_checked(out, name))
        print_message_s("Data written to file `%s'.\n", name);
}

int anout_action(CommandArgs &a)
{
    anout_command(a.words[1], a.nargs);
    return 1;
}
