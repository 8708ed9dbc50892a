// Satellites, the Hausdorff distance and the single closed ring (see
// satellites.h).
#include "edit/satellites.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "edit/upcalls.h"
#include "model/drawing_state.h"
#include "model/files.h"
#include "model/link.h"
#include "model/load.h"
#include "model/save.h"
#include "model/snapshot.h"
#include "model/upcalls.h"

// Turns a link into curves that follow the tube around its components, and measures how far
// components lie apart. satellite_command checks type and space, then gives a lone component to
// satellite_of_component, while satellite_per_component runs that same routine on one component at
// a time and joins the results from temporary files. A single run sets resolution and twist, draws
// once so that capture_satellite_vertex fills this shared state, and passes the pair count to a
// builder. The captured strands lie in bead_velocities and bead_forces, so those arrays must stay
// untouched between the drawing and the builder's copy.
SatelliteCapture satellite_capture;

// The native format the temporary files are written in (doubles, so the
// satellites come back exactly).
constexpr int SATELLITE_FILE_FORMAT = 14;
// Longest temporary base name the several-component path accepts.
constexpr int SATELLITE_TEMP_NAME_MAX = 101;
// The snapshot the several-component path restores after a failure.
static const char *const SATELLITE_SNAPSHOT = ".satellite";

// ---------------------------------------------------------------------------
// The capture
// ---------------------------------------------------------------------------

static void trace(const char *c)
{
    // The test is for equality, so other debug levels do not print a character for each quad.
    if (sv::Debug == SATELLITE_TRACE_DEBUG)
        print_message(c);
}

// Called once per quad, with no argument saying which edge or ring the quad belongs to. The
// position is recovered by counting alone, so the counters must start from zero and the resolution
// must stay fixed for the whole pass.
void capture_satellite_vertex()
{
    SatelliteCapture &s = satellite_capture;
    trace(" ");
    if (s.skipping) {
        trace("s");
        // With ncurve 3 and nsegments 12 the skip length is 24: the 24th skipped quad ends the
        // skip, and the next call is quad 0 of the following edge.
        if (++s.skip_counter >= s.skip_length) {
            s.skipping = 0;
            s.quad_index = 0;
        }
        return;
    }
    // Skipping is armed before this last quad is handled, but takes effect from the next call.
    // With nsegments 4 the stride is 1 and the last quad is itself a sample, so returning here
    // would lose it.
    if (s.quad_index == sv::nsegments - 1) {
        s.skipping = 1;
        s.skip_counter = 0;
    }
    int old = s.quad_index++;
    // A stride of 0 comes from an nsegments of 0; testing it first avoids a division by zero and
    // leaves the capture empty.
    if (s.stride <= 0 || old % s.stride != 0)
        return;
    trace("c");
    const Vector &p = edit_upcalls.quad_points[0];
    if (s.toggle) {
        // The strands live in the velocity and force arrays, which hold
        // bead_capacity usable entries.
        if (s.cflip == 0) {
            // Past the capacity the point is dropped but the counting goes on, so that
            // satellite_of_component can see from cindex that the pass gave too many pairs.
            if (s.cindex < bead_capacity)
                bead_forces[s.cindex] = p;
            ++s.b_count;
            trace("0");
        } else {
            if (s.cindex < bead_capacity)
                bead_velocities[s.cindex] = p;
            // A pair counts as complete once its strand A half arrives; a strand B point left
            // without a partner is not part of n.
            ++s.a_count;
            ++s.cindex;
            trace("1");
        }
        s.cflip ^= 1;
    } else if (s.spare_count < SATELLITE_SPARE_POINTS) {
        s.spare[s.spare_count++] = p;
    }
    // Four samples per edge flip toggle four times and cflip twice, so both are back at their
    // starting values when the next edge begins.
    s.toggle ^= 1;
}

// ---------------------------------------------------------------------------
// Builders
// ---------------------------------------------------------------------------

static void set_component(int c, int first, int last)
{
    component_table[c].first = first;
    component_table[c].last = last;
    component_table[c].closed = 1;
}

// The new beads start at rest, outside every cluster.
static void finish_beads(int count)
{
    // The arrays cleared below held the captured strands, so this must run after the positions are
    // filled. The component ranges and component_count must be set too, since the relinking gets
    // no arguments.
    bead_count = count;
    for (int i = 0; i < count; ++i) {
        zero_vector(&bead_velocities[i]);
        zero_vector(&bead_forces[i]);
        if (bead_clusters)
            bead_clusters[i] = 0;
    }
    relink_all_components();
}

// Strand A then strand B into the positions (the strands are read from
// the velocity and force arrays before anything overwrites them).
static void copy_strands(int n)
{
    for (int i = 0; i < n; ++i) {
        bead_positions[i] = bead_velocities[i];
        bead_positions[n + i] = bead_forces[i];
    }
}

// Makes two separate rings of n beads each. Entry 1 starts as a copy of entry 0, so the second
// ring takes over the remaining fields of the original component.
void build_double(int n)
{
    copy_strands(n);
    Component copy = component_table[0];
    component_table[1] = copy;
    set_component(0, 0, n - 1);
    set_component(1, n, 2 * n - 1);
    component_count = 2;
    finish_beads(2 * n);
}

// Makes one ring of 2n beads: the last point of strand A is followed by the first of strand B, and
// the last of B closes onto the first of A.
void build_cable(int n)
{
    copy_strands(n);
    set_component(0, 0, 2 * n - 1);
    finish_beads(2 * n);
}

// Moves beads i and j towards each other by t of their difference each.
static void pull_together(int i, int j, double t)
{
    Vector d;
    sub_vector(&d, &bead_positions[j], &bead_positions[i]);
    mult_vector(&d, &d, t);
    add_vector(&bead_positions[i], &bead_positions[i], &d);
    sub_vector(&bead_positions[j], &bead_positions[j], &d);
}

// Makes one ring of 2n + 12 beads: strand A forwards, six spare points from the quads at q, six
// from the quads at 3q in reverse, then strand B backwards. With n = 10, A takes beads 0 to 9, the
// spares 10 to 21 and B 22 to 31.
void build_companion(int n)
{
    const SatelliteCapture &s = satellite_capture;
    int k = 0;
    for (int i = 0; i < n; ++i)
        bead_positions[k++] = bead_velocities[i];
    for (int i = 0; i < COMPANION_SPARE_USED; i += 2)
        bead_positions[k++] = s.spare[i];
    for (int i = COMPANION_SPARE_USED - 1; i >= 1; i -= 2)
        bead_positions[k++] = s.spare[i];
    for (int i = n - 1; i >= 0; --i)
        bead_positions[k++] = bead_forces[i];
    int count = k, h = count / 2;
    // Tapers both places where the ring turns back, at beads 0 and count - 1 and at h - 1 and h.
    // Both beads of a pair move, so factors 0.375, 0.25 and 0.125 leave 0.25, 0.5 and 0.75 of
    // their distance.
    pull_together(0, count - 1, 0.375);
    pull_together(h, h - 1, 0.375);
    pull_together(1, count - 2, 0.25);
    pull_together(h + 1, h - 2, 0.25);
    pull_together(2, count - 3, 0.125);
    pull_together(h + 2, h - 3, 0.125);
    set_component(0, 0, count - 1);
    finish_beads(count);
}

// ---------------------------------------------------------------------------
// One component
// ---------------------------------------------------------------------------

enum SatelliteType { SATELLITE_COMPANION, SATELLITE_DOUBLE, SATELLITE_CABLE, SATELLITE_UNKNOWN };

// The order decides ambiguous abbreviations: one that fits both companion and cable is taken as
// companion.
static SatelliteType satellite_type(const char *word)
{
    if (match_prefix(word, "companion"))
        return SATELLITE_COMPANION;
    if (match_prefix(word, "double"))
        return SATELLITE_DOUBLE;
    if (match_prefix(word, "cable"))
        return SATELLITE_CABLE;
    return SATELLITE_UNKNOWN;
}

// The satellite of the one-component link.
static void satellite_of_component(SatelliteType type)
{
    int saved_ncurve = sv::ncurve, saved_nsegments = sv::nsegments, saved_atw = sv::atw;
    // The capture counts quads by `nsegments` and `ncurve`: a component's
    // own resolution must not replace them during the pass.
    int saved_resolution = per_component_resolution;
    per_component_resolution = 0;
    sv::atw = 1;
    if (sv::ncurve < 3)
        sv::ncurve = 3;
    // Rounds up to a multiple of four so that the four samples fall on whole quads at equal
    // spacing: 10 becomes 12, and q is 3.
    sv::nsegments = (sv::nsegments + 3) / 4 * 4;
    int q = sv::nsegments / 4;
    // The strands lie 2q quads apart on a ring, and the cable runs from the end of one into the
    // start of the other, hence its shift of half a ring. The double closes each strand on itself
    // and needs none. The value must be set before the twist command below.
    sv::twalign = type == SATELLITE_COMPANION ? q : type == SATELLITE_CABLE ? 2 * q : 0;
    model_upcalls.twfix_command(0, 0.0);

    SatelliteCapture &s = satellite_capture;
    s = SatelliteCapture{};
    s.stride = q;
    s.skip_length = (sv::ncurve - 1) * sv::nsegments;
    s.toggle = 1;
    print_message_d("Number of beads is %d.\n", bead_count);

    uint32_t saved_mode = knot_drawing_mode;
    knot_drawing_mode = DRAW_SMOOTH;
    // Argument 0 saves the drawing function and 1 brings it back, so the capture slot is in place
    // for this one pass.
    edit_upcalls.save_restore_drawing_function(0);
    edit_upcalls.set_drawing_function("companion");
    edit_upcalls.draw_knot();
    edit_upcalls.save_restore_drawing_function(1);
    knot_drawing_mode = saved_mode;
    sv::nsegments = saved_nsegments;
    sv::ncurve = saved_ncurve;
    per_component_resolution = saved_resolution;

    // Taken before a builder runs, while the positions and the component table still describe the
    // old link.
    save_undo_point();
    int n = s.cindex;
    if (2 * n > bead_capacity) {
        complain("!Construction failed because of overly acute cylinder join (see manual).");
    } else if (n < 1 || (type == SATELLITE_COMPANION && s.spare_count < COMPANION_SPARE_USED)) {
        // The companion's joints need twelve spare points, which fewer
        // than six edges do not give.
        complain("!Construction failed because the component has too few edges.");
    } else {
        if (type == SATELLITE_DOUBLE)
            build_double(n);
        else if (type == SATELLITE_CABLE)
            build_cable(n);
        else
            build_companion(n);
        new_command();
        set_components_closed(0, component_count - 1, 1);
        sv::dirty = 1;
    }
    print_message_d("Number of beads is %d.\n", bead_count);
    snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "cindex = %d, cflip = %d, v's = %d, a's = %d.\n", s.cindex,
             s.cflip, s.a_count, s.b_count);
    print_message(message_buffer);
    // The counts differ by one when the pass ends between the two halves of a pair; cflip is then
    // 1.
    if (s.a_count != s.b_count)
        complain("!WARNING: cvcount not equal to cacount (could be bad!).");
    sv::twalign = 0;
    sv::atw = saved_atw;
}

// The refusals below come before the link is changed. The second parameter is not used.
void satellite_command(const char *type_word, int)
{
    if (component_count < 1) {
        complain("No components.");
        return;
    }
    *edit_upcalls.head_limit_on = 0;
    SatelliteType type = satellite_type(type_word);
    if (type == SATELLITE_UNKNOWN) {
        complain("!Unknown type.");
        return;
    }
    // The estimate takes one pair per bead and, for the companion, the full spare store: 100 beads
    // need 220 places for a companion and 200 for the others.
    int needed = type == SATELLITE_COMPANION ? 2 * bead_count + SATELLITE_SPARE_POINTS : 2 * bead_count;
    if (needed > bead_capacity) {
        complain("!Not enough space to construct knot.");
        return;
    }
    if (type == SATELLITE_DOUBLE && 2 * component_count > component_capacity) {
        complain("Too many components in link to double.");
        return;
    }
    if (component_count >= 2)
        satellite_per_component(type_word);
    else
        satellite_of_component(type);
}

// ---------------------------------------------------------------------------
// Several components
// ---------------------------------------------------------------------------

// The load settings that would change a temporary file's link as it comes
// back (fit, centring, twist fixing) are off while the files are read.
struct QuietFileState {
    int silent, afflag, afcentre, aftwist;
};

// The old values are read into q before they are overwritten; the caller must hand q to
// restore_files_state, also when the file operation fails.
static QuietFileState quiet_files()
{
    QuietFileState q = {sv::silent, sv::afflag, sv::afcentre, sv::aftwist};
    sv::silent = 1;
    sv::afflag = sv::afcentre = sv::aftwist = 0;
    return q;
}

static void restore_files_state(const QuietFileState &q)
{
    sv::silent = q.silent;
    sv::afflag = q.afflag;
    sv::afcentre = q.afcentre;
    sv::aftwist = q.aftwist;
}

static bool write_temporary(const char *name)
{
    OwnTemporaryWrites own;
    QuietFileState q = quiet_files();
    int ok = save_link_as(name, SATELLITE_FILE_FORMAT);
    restore_files_state(q);
    return ok == 1;
}

static bool load_temporary(const char *name, int mode)
{
    QuietFileState q = quiet_files();
    int ok = load_knot_file(name, mode);
    restore_files_state(q);
    return ok == 1;
}

static void component_file_name(char *out, size_t size, const char *base, int k)
{
    snprintf(out, size, "%s%02d", base, k);
}

// Removes the base file and the component files 1 .. upto - 1.
static void remove_satellite_files(const char *base, int upto)
{
    char name[TEMP_NAME_SIZE + 8];
    for (int k = 1; k < upto; ++k) {
        component_file_name(name, sizeof name, base, k);
        unlink(name);
    }
    unlink(base);
}

// Writes the whole link to a base file, then for components 1 and up keeps that one, builds its
// satellite, saves it under a numbered name and reloads the base. Component 0 comes last, so its
// satellite stays in memory and the others are combined onto it in order. The count is taken first
// because component_count changes along the way.
void satellite_per_component(const char *type_word)
{
    SatelliteType type = satellite_type(type_word);
    int count = component_count;
    // The temporary files are not remembered as the last file loaded; the
    // user's own choice comes back at the end.
    int saved_memolast = sv::memolast;
    sv::memolast = 0;
    char base[TEMP_NAME_SIZE];
    make_temp_file_name(base);
    snapshot_save(SATELLITE_SNAPSHOT);
    double saved_radius = sv::cyl_rad, saved_twist = sv::twist;
    // Component files written so far (1 .. written - 1).
    int written = 1;
    const char *failure = nullptr;
    if (strlen(base) > SATELLITE_TEMP_NAME_MAX || !write_temporary(base)) {
        failure = "!Satellite construction stopped: can't write a temporary file; the link is as it was.";
    } else {
        for (int k = 1; k < count && !failure; ++k) {
            keep_component(k);
            satellite_of_component(type);
            char name[TEMP_NAME_SIZE + 8];
            component_file_name(name, sizeof name, base, k);
            // Raised before the write, so that a partly written file is removed as well.
            written = k + 1;
            if (!write_temporary(name))
                failure = "!Satellite construction stopped: can't write a temporary file; the link is as it was.";
            else if (!load_temporary(base, LOAD_REPLACE))
                failure = "!Satellite construction stopped: can't load a temporary file; the link is as it was.";
            // Each round starts from the radius and twist the user had, whatever the building and
            // loading did to them.
            sv::cyl_rad = saved_radius;
            sv::twist = saved_twist;
        }
    }
    if (!failure) {
        keep_component(0);
        satellite_of_component(type);
        for (int k = 1; k < count && !failure; ++k) {
            char name[TEMP_NAME_SIZE + 8];
            component_file_name(name, sizeof name, base, k);
            if (!load_temporary(name, LOAD_COMBINE))
                failure = "!Satellite construction stopped: can't load a temporary file; the link is as it was.";
        }
    }
    // The base file is reloaded in every round and the numbered files are read in the combining
    // loop, so removal waits until here, on success and failure alike.
    remove_satellite_files(base, written);
    if (failure) {
        snapshot_load(SATELLITE_SNAPSHOT, SNAPSHOT_REPLACE);
        sv::cyl_rad = saved_radius;
        sv::twist = saved_twist;
        new_command();
        complain(failure);
        sv::memolast = saved_memolast;
        return;
    }
    spread_component_hues();
    new_command();
    set_components_closed(0, component_count - 1, 1);
    sv::dirty = 1;
    sv::memolast = saved_memolast;
}

// ---------------------------------------------------------------------------
// Hausdorff distance and the single ring
// ---------------------------------------------------------------------------

double directed_hausdorff(int a, int b)
{
    // Finds for each bead of a the nearest bead of b and keeps the largest of these distances.
    // Squares are compared and one root is taken at the end. An empty a gives 0; an empty b with
    // beads in a gives infinity.
    const Component &A = component_table[a], &B = component_table[b];
    double largest = 0;
    for (int i = A.first; i <= A.last; ++i) {
        double smallest = INFINITY;
        for (int j = B.first; j <= B.last; ++j)
            smallest = fmin(smallest, distance2_vector(&bead_positions[i], &bead_positions[j]));
        largest = fmax(largest, smallest);
    }
    return sqrt(largest);
}

void hausdorff_command()
{
    if (component_count < 2) {
        complain("Must be a proper link.");
        return;
    }
    for (int i = 0; i < component_count; ++i) {
        for (int j = i + 1; j < component_count; ++j) {
            // The directed distance is not symmetric: with beads at 0 and 10 in one component and
            // a single bead at 0 in the other, it is 10 one way and 0 the other. The larger is
            // reported.
            double d = fmax(directed_hausdorff(i, j), directed_hausdorff(j, i));
            snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "Distance between component %d and %d is %f.\n", i, j,
                     d);
            print_message(message_buffer);
        }
    }
}

void set_single_closed_component()
{
    if (bead_count < 1)
        return;
    for (int i = 0; i < bead_count; ++i) {
        bead_prev[i] = i - 1;
        bead_next[i] = i + 1;
    }
    // The loop left -1 and bead_count at the two ends; these lines close the ring. A single bead
    // becomes its own neighbour.
    bead_prev[0] = bead_count - 1;
    bead_next[bead_count - 1] = 0;
    component_table[0].first = 0;
    component_table[0].last = bead_count - 1;
}

// The actions return 1 even when the command has refused with a complaint.
int cable_action(CommandArgs &)
{
    satellite_command("cable", 1);
    return 1;
}

int double_action(CommandArgs &)
{
    satellite_command("double", 1);
    return 1;
}

int companion_action(CommandArgs &)
{
    satellite_command("companion", 1);
    return 1;
}

int hausdorff_action(CommandArgs &)
{
    hausdorff_command();
    return 1;
}
