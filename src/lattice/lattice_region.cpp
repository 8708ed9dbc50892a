// The lattice around the engine knot: its size, the obstacles the `bfacf`
// subcommands write into the occupancy (boxes, spheres, walls, slabs,
// curbs, the knot's tube, pictures), and the region and colours of the
// drawn sites.
//
// Boxes are read and kept relative to the knot's origin; the site
// operations of obstacles.cpp clip them to the lattice.  The wall action is
// a line kept to run later, so its origin is kept with it.
#include "lattice/lattice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "edit/motions.h"
#include "export/export.h"
#include "model/colour.h"
#include "model/extents.h"
#include "model/link.h"

// Turns region subcommands into writes to the occupancy of the current engine knot.
// bfacf_region_command picks a handler by name; the handler reads its arguments, writes sites and
// sets flags for redrawing and centring. A write can wipe the knot's own sites, so several
// handlers either restore them at once through refill or set bfacf_needs_refill to have it done
// later. In the arguments, words[1] is the subcommand and nargs counts it, so ints[k] and reals[k]
// belong to words[k + 1].
int fill_clear_offset[3] = {0, 0, 0};
// Last recorded plane per side: slots 0 to 2 are the minus sides of x, y and z, slots 3 to 5 the
// plus sides.
int lattice_curbs[6] = {CURB_UNSET, CURB_UNSET, CURB_UNSET, CURB_UNSET, CURB_UNSET, CURB_UNSET};
// Relative x of the last wall, kept so that wall_command can announce a move.
// reset_lattice_region_settings repeats this starting value.
static int wall_position = 16008;
// Owned string, changed through replace_string; null means that no action is waiting.
static char *wall_action = nullptr;
static LineOrigin wall_action_origin = LINE_FROM_USER;

// Restores the wall settings and the fill/clear offset. The lattice size, the curbs and the
// occupancy are not touched.
void reset_lattice_region_settings()
{
    wall_position = 16008;
    replace_string(&wall_action, nullptr);
    wall_action_origin = LINE_FROM_USER;
    for (int &v : fill_clear_offset)
        v = 0;
}

// ---------------------------------------------------------------------------
// Size
// ---------------------------------------------------------------------------

int set_lattice_size_checked(int x, int y, int z)
{
    // Returns 1 once the size is set, or 0 after a complaint with the old size still in force.
    if (x < 10 || y < 10 || z < 10) {
        complain("!size of lattice too small in one direction");
        return 0;
    }
    // Widened before multiplying, since 2000 cubed is 8,000,000,000 and does not fit in 32 bits.
    // The limit below also keeps the int product in set_lattice_size in range.
    long long sites = (long long)x * y * z;
    if (sites > 1000000000LL) {
        complain("!lattice too large!");
        return 0;
    }
    // The occupancy of the new size must be had before anything changes.
    void *trial = calloc((size_t)sites, 1);
    if (!trial) {
        complain("!can't get memory for a lattice of that size");
        return 0;
    }
    // The block was only a test of whether the memory can be had; init_edge_pool allocates the
    // occupancy a knot uses.
    free(trial);
    set_lattice_size(x, y, z);
    return 1;
}

// A new size is followed by `bfacf init`, because an occupancy made for the old size does not fit
// the new strides. Without numbers the command only prints the current size, and a refused size
// prints nothing further.
static void size_command(CommandArgs &args)
{
    if (args.nargs == 2) {
        if (set_lattice_size_checked(args.ints[1], args.ints[1], args.ints[1]))
            execute_command_text("bfacf init");
        else
            return;
    } else if (args.nargs == 4) {
        if (set_lattice_size_checked(args.ints[1], args.ints[2], args.ints[3]))
            execute_command_text("bfacf init");
        else
            return;
    } else if (args.nargs != 1) {
        complain("!bad usage, use one of: bfacf size SIZE  bfacf size XSIZE YSIZE ZSIZE  bfacf");
        return;
    }
    char text[96];
    snprintf(text, sizeof text, "lattice size: %d %d %d\n", lattice_size.x, lattice_size.y, lattice_size.z);
    print_message(text);
}

// ---------------------------------------------------------------------------
// Boxes
// ---------------------------------------------------------------------------

bool read_box_arguments(const char *word, int *minimum, int *maximum, const int *ints, int nargs)
{
    // One number gives a cube and three give a box, both symmetric about the origin: 5 becomes -5
    // to 5 on each axis. Six numbers are the minimum corner, then the maximum; their order is not
    // checked. A bare `show` or `latshow` leaves the caller's box as it was.
    if (nargs == 2) {
        for (int k = 0; k < 3; k++) {
            maximum[k] = ints[1];
            minimum[k] = -ints[1];
        }
    } else if (nargs == 4) {
        for (int k = 0; k < 3; k++) {
            maximum[k] = ints[1 + k];
            minimum[k] = -ints[1 + k];
        }
    } else if (nargs == 7) {
        for (int k = 0; k < 3; k++) {
            minimum[k] = ints[1 + k];
            maximum[k] = ints[4 + k];
        }
    } else if (!(nargs == 1 && (strcmp(word, "latshow") == 0 || strcmp(word, "show") == 0))) {
        std::string usage = std::string("Usage: bfacf ") + word + " SIZE\n       bfacf " + word +
                            " XSIZE YSIZE ZSIZE\n       bfacf " + word + " XMIN YMIN ZMIN XMAX YMAX ZMAX\n";
        print_message(usage.c_str());
        return false;
    }
    // The first letter decides: `fill`, `clear` and `box` are shifted by the offset, while
    // `latshow`, `show` and `squish` take their numbers as typed.
    if (word[0] != 'l' && word[0] != 's')
        for (int k = 0; k < 3; k++) {
            minimum[k] += fill_clear_offset[k];
            maximum[k] += fill_clear_offset[k];
        }
    if (sv::verbose) {
        const char *what = nullptr;
        switch (word[0]) {
        case 'b': what = "Creating box"; break;
        case 'c': what = "Clearing lattice"; break;
        case 'f': what = "Filling lattice"; break;
        // The second letter tells `squish` from `show`, so that squishing prints no message here.
        case 'l': case 's': what = word[1] == 'q' ? nullptr : "Showing lattice"; break;
        default: break;
        }
        if (what) {
            char text[160];
            snprintf(text, sizeof text, "%s from (%d, %d, %d) to (%d, %d, %d)\n", what, minimum[0], minimum[1],
                     minimum[2], maximum[0], maximum[1], maximum[2]);
            print_message(text);
        }
    }
    return true;
}

static bool box_words(CommandArgs &args, int *minimum, int *maximum)
{
    return read_box_arguments(args.words[1], minimum, maximum, args.ints, args.nargs);
}

// Writes the knot's paths into the occupancy again after a region change and drops the pending
// request, since the work is now done. Does nothing without a knot.
static void refill()
{
    if (!bfacf_knot)
        return;
    refill_knot_paths(bfacf_knot);
    sv::dirty = 1;
    bfacf_knot->auto_centre = 0;
    bfacf_needs_refill = 0;
}

// Guards the commands that hand on lattice_size.x as the side for all three axes. It complains by
// itself, so callers just return.
static bool needs_cubic_lattice()
{
    if (lattice_size.x == lattice_size.y && lattice_size.y == lattice_size.z)
        return true;
    complain("!not implemented for variable size lattices yet");
    return false;
}

// The word `sphere` takes up one argument here, so the radius is reals[2] and the centre follows.
// The text is printed only with a knot loaded.
static void sphere_words(CommandArgs &args, uint8_t value)
{
    char text[200];
    set_lattice_sphere(bfacf_knot, value, text, args.reals[2], args.reals[3], args.reals[4], args.reals[5]);
    if (bfacf_knot)
        print_message(text);
}

// `fill` and `clear` with a box or a sphere.
static void fill_or_clear(CommandArgs &args, bool fill)
{
    if (args.nargs >= 2 && match_prefix(args.words[2], "sphere")) {
        sphere_words(args, fill ? 1 : 0);
    } else {
        int a[3], b[3];
        if (!box_words(args, a, b))
            return;
        if (fill)
            fill_lattice_box(bfacf_knot, a, b);
        else
            clear_lattice_box(bfacf_knot, a, b);
    }
    // Clearing can empty the knot's own sites, so a refill is requested. Filling writes the value
    // 1 that those sites already hold.
    if (!fill)
        bfacf_needs_refill = 1;
    sv::dirty = 1;
    bfacf_auto_centre = 0;
}

// Refills at once for both `fill` and `clear`, rather than leaving a request behind.
static void zero_moves(bool fill)
{
    if (bfacf_knot)
        set_corner_flip_sites(bfacf_knot, fill ? 1 : 0);
    refill();
}

// The tube radius is rounded to a whole number first. As in fill_or_clear, only clearing asks for
// a refill.
static void tube(bool fill)
{
    if (!needs_cubic_lattice())
        return;
    if (bfacf_knot)
        voxel_fill_tubes(bfacf_knot->occupancy, lattice_size.x, 10, round_to_int(sv::cyl_rad), fill ? 1 : 0, 1.0);
    if (!fill)
        bfacf_needs_refill = 1;
    bfacf_auto_centre = 0;
}

// A scenery object's inside marked (fill) or freed in the occupancy, in
// coordinates relative to the knot's origin.
static void object_command(CommandArgs &args)
{
    if (args.nargs < 2) {
        complain("!needs the ID number of a scenery object");
        return;
    }
    if (!needs_cubic_lattice() || !bfacf_knot)
        return;
    // Without `fill` as the second argument the object's inside is freed.
    bool fill = args.nargs >= 3 && match_prefix(args.words[3], "fill");
    const int origin[3] = {bfacf_knot->origin[0], bfacf_knot->origin[1], bfacf_knot->origin[2]};
    // If the rasterizing reports failure, no flags are changed and no refill is requested.
    if (!lattice_upcalls.scenery_rasterize_into_lattice(args.ints[1], fill ? 1 : 0, bfacf_knot->occupancy,
                                                        lattice_size.x, origin))
        return;
    bfacf_needs_refill = 1;
    sv::dirty = 1;
    bfacf_auto_centre = 0;
}

// ---------------------------------------------------------------------------
// Pictures, slabs, spheres, boxes, walls
// ---------------------------------------------------------------------------

static void image_command(CommandArgs &args)
{
    if (args.nargs < 2) {
        complain("!needs a file name");
        return;
    }
    if (!needs_cubic_lattice() || !bfacf_knot)
        return;
    std::string name = args.words[2];
    // The length test comes first because size() - 4 would wrap round for a shorter name. Example:
    // `ab` becomes `ab.ppm`, while `ab.ppm` is kept.
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".ppm") != 0)
        name += ".ppm";
    int width = 0, height = 0;
    unsigned char *rgb = load_ppm_rgb(name.c_str(), &width, &height);
    if (!rgb)
        return;
    // Half the side less a margin of two: a side of 100 gives 48, so by default a picture runs
    // from z = -48 to 48.
    int half = lattice_size.x / 2 - 2;
    int z1 = -half, z2 = half;
    // One number is a half depth on both sides of zero; two numbers are the z limits, accepted in
    // either order.
    if (args.nargs == 3) {
        z1 = -args.ints[2];
        z2 = args.ints[2];
    } else if (args.nargs >= 4) {
        z1 = std::min(args.ints[2], args.ints[3]);
        z2 = std::max(args.ints[2], args.ints[3]);
    }
    for (int j = 0; j < height; j++)
        for (int i = 0; i < width; i++) {
            // The picture's middle goes to the knot's origin, and row 0 gets the lowest y. For a
            // width of 5, columns 0 to 4 become x = -2 to 2.
            int x = i - width / 2, y = j - height / 2;
            if (abs(x) > half || abs(y) > half)
                continue;
            int a[3] = {x, y, z1}, b[3] = {x, y, z2};
            // The first of a pixel's three bytes decides for the whole z column: nonzero fills it,
            // zero clears it. The size_t cast keeps the byte index from overflowing int on large
            // pictures.
            set_lattice_box(bfacf_knot, rgb[3 * ((size_t)j * width + i)] ? 1 : 0, a, b);
        }
    free(rgb);
    char text[400];
    snprintf(text, sizeof text, "filled / cleared lattice with image `%s' from z = %d to z = %d\n", name.c_str(), z1,
             z2);
    print_message(text);
    sv::dirty = 1;
    bfacf_auto_centre = 0;
}

static void ldslab_command(CommandArgs &args)
{
    // Exactly one component is required.
    if (component_count != 1) {
        complain("!nuthin' loaded");
        return;
    }
    int h = args.nargs >= 2 ? args.ints[1] : 2;
    Vector mx, mn;
    get_bounding_box(&mx, &mn);
    int height = round_to_int(mx.z - mn.z);
    // Height counts steps in z, so a knot of height h needs h + 1 layers of sites.
    if (height > h) {
        complain_dd("!knot is too tall (%d) to fit in slab of height %d", height, h);
        return;
    }
    // The lowest point goes to z = 0 before loading, so the engine receives the shifted knot.
    translate_link(0, 0, -mn.z);
    bfacf_auto_centre = 0;
    execute_command_text("bfacf load");
    // Old obstacles are cleared first, then the hollow box supplies floor and ceiling. With h = 2
    // the box runs from z = -1 to 3, which leaves layers 0 to 2 free for the knot.
    execute_command_d("bfacf clear 124 124 %d", h + 2);
    execute_command_d("bfacf box -124 -124 -1 124 124 %d", h + 1);
}

static void fitslab_command()
{
    if (!bfacf_knot) {
        complain("!nuthin' loaded in BFACF engine");
        return;
    }
    int mn[3], mx[3];
    lattice_bounding_box(mn, mx, bfacf_knot);
    // The huge x and y limits rely on clipping to cut each plane to the lattice. One plane goes
    // directly below the knot and one directly above.
    int a[3] = {-2000000000, -2000000000, mn[2] - 1}, b[3] = {2000000000, 2000000000, mn[2] - 1};
    fill_lattice_box(bfacf_knot, a, b);
    a[2] = b[2] = mx[2] + 1;
    fill_lattice_box(bfacf_knot, a, b);
    char text[160];
    snprintf(text, sizeof text, "knot extends from z = %d to z = %d and fits in slab of height %d\n", mn[2], mx[2],
             mx[2] - mn[2]);
    print_message(text);
}

// Fills a ball, dilates, then clears the same ball, so that the layer grown outside it remains as
// a shell. The dilation takes in the whole lattice, so obstacles already there grow as well.
static void shell_sphere(CommandArgs &args)
{
    char text[200];
    double r = args.reals[1], x = args.reals[2], y = args.reals[3], z = args.reals[4];
    set_lattice_sphere(bfacf_knot, 1, text, r, x, y, z);
    if (sv::verbose && bfacf_knot)
        print_message(text);
    dilate_lattice(bfacf_knot);
    if (sv::verbose)
        print_message("dilating lattice\n");
    set_lattice_sphere(bfacf_knot, 0, text, r, x, y, z);
    if (sv::verbose && bfacf_knot)
        print_message(text);
    if (bfacf_knot) {
        // Must run before the refill, which would mark the knot's sites again. Clearing has
        // emptied those inside the ball, so a site that still holds 1 lies on the shell or beyond
        // it.
        int hit = count_knot_sites_with(bfacf_knot, 1);
        if (hit)
            complain_d("!knot path intersects sphere boundary (%d sites)", hit);
    }
    if (sv::verbose)
        print_message("refilling knot paths\n");
    refill();
    bfacf_auto_centre = 0;
}

// Fills the whole box and clears it again one site further in, which leaves walls one site thick.
// A box of 5 is filled from -5 to 5 and cleared from -4 to 4. The knot's sites inside are wiped on
// the way, hence the refill.
static void hollow_box(CommandArgs &args)
{
    int a[3], b[3];
    if (!box_words(args, a, b))
        return;
    fill_lattice_box(bfacf_knot, a, b);
    for (int k = 0; k < 3; k++) {
        a[k]++;
        b[k]--;
    }
    clear_lattice_box(bfacf_knot, a, b);
    refill();
    bfacf_auto_centre = 0;
}

static void dilate_command(CommandArgs &args)
{
    if (args.nargs == 2 && strcmp(args.words[2], "curb") == 0) {
        print_message("dilating, avoiding the knot\n");
        // The value 3 sets the knot's sites apart from obstacles during the dilation. They must go
        // back to 1 afterwards, because check_lattice_knot accepts no other value.
        if (bfacf_knot)
            set_knot_sites(bfacf_knot, 3);
        dilate_lattice(bfacf_knot);
        if (bfacf_knot)
            set_knot_sites(bfacf_knot, 1);
    } else {
        dilate_lattice(bfacf_knot);
    }
    sv::dirty = 1;
}

static void wall_command(CommandArgs &args)
{
    if (args.nargs == 3 && match_prefix(args.words[2], "action")) {
        replace_string(&wall_action, args.words[3]);
        // The origin of the line that sets the action is stored too, so that the action later runs
        // under it and not under that of the line that triggers it.
        wall_action_origin = current_line_origin;
        print_message_s("wall action set to `%s'\n", wall_action);
        return;
    }
    if (!bfacf_knot)
        return;
    int mn[3], mx[3];
    lattice_bounding_box(mn, mx, bfacf_knot);
    // The wall stands one site past the knot's largest x but never below 0: 7 gives 8, and -5
    // gives 0.
    int w = mx[0] + 1 < 0 ? 0 : mx[0] + 1;
    if (w != wall_position) {
        char text[64];
        snprintf(text, sizeof text, "moved wall to x = %d\n", w);
        print_message(text);
    }
    wall_position = w;
    // The wall is three sites thick, from w to w + 2.
    int a[3] = {w, -54, -54}, b[3] = {w + 2, 54, 54};
    fill_lattice_box(bfacf_knot, a, b);
    // The argument 2 adds blocks above and below the knot in y, reaching out to 30 and -30. Each
    // is placed only if the knot leaves room for it on that side.
    if (args.nargs >= 2 && args.ints[1] == 2) {
        if (mx[1] + 1 <= 30) {
            int c[3] = {0, mx[1] + 1, -2}, d[3] = {30, 30, 2};
            fill_lattice_box(bfacf_knot, c, d);
        }
        if (-30 < mn[1] - 1) {
            int c[3] = {0, -30, -2}, d[3] = {30, mn[1] - 1, 2};
            fill_lattice_box(bfacf_knot, c, d);
        }
    }
    bfacf_auto_centre = 0;
    sv::dirty = 1;
    // Runs once, when the whole knot has passed to negative x. The action is copied and cleared
    // before it is executed, so the line can set a new action or call `wall` again without
    // repeating this one.
    if (mx[0] < 0 && wall_action) {
        std::string line = wall_action;
        LineOrigin origin = wall_action_origin;
        replace_string(&wall_action, nullptr);
        execute_stored_line(line.c_str(), origin);
    }
}

// Builds a `box` command around the knot with a margin, 1 by default, so hollow_box does the
// filling, clearing and refilling. The fill/clear offset therefore applies here too.
static void smbox_command(CommandArgs &args)
{
    if (!bfacf_knot)
        return;
    int m = args.nargs >= 2 ? args.ints[1] : 1;
    int mn[3], mx[3];
    lattice_bounding_box(mn, mx, bfacf_knot);
    char line[200];
    snprintf(line, sizeof line, "bfacf box %d %d %d %d %d %d", mn[0] - m, mn[1] - m, mn[2] - m, mx[0] + m, mx[1] + m,
             mx[2] + m);
    execute_command_text(line);
}

// The x and y limits come from the arguments, but z comes from the knot: one plane directly below
// it and one directly above. The z limits given are ignored.
static void squish_command(CommandArgs &args)
{
    int a[3], b[3];
    if (!box_words(args, a, b) || !bfacf_knot)
        return;
    int mn[3], mx[3];
    lattice_bounding_box(mn, mx, bfacf_knot);
    int lo[3] = {a[0], a[1], mn[2] - 1}, hi[3] = {b[0], b[1], mn[2] - 1};
    fill_lattice_box(bfacf_knot, lo, hi);
    lo[2] = hi[2] = mx[2] + 1;
    fill_lattice_box(bfacf_knot, lo, hi);
    // The shown region is set to the space between the two planes, planes included.
    show_region_min[0] = a[0];
    show_region_min[1] = a[1];
    show_region_min[2] = mn[2] - 1;
    show_region_max[0] = b[0];
    show_region_max[1] = b[1];
    show_region_max[2] = mx[2] + 1;
    bfacf_auto_centre = 0;
    sv::dirty = 1;
}

// ---------------------------------------------------------------------------
// Curbs
// ---------------------------------------------------------------------------

int place_lattice_curb(LatticeKnot *knot, const char *spec, int m, int *curbs, int *changed)
{
    *changed = 0;
    // Returns 0 for a spec it does not understand and 1 otherwise, even if no curb was placed. A
    // spec is a sign and an axis letter. Lower case puts the plane one site outside the knot,
    // upper case exactly at its extreme.
    if (!knot || strlen(spec) != 2)
        return 0;
    char sign = spec[0], letter = spec[1];
    if (sign != '+' && sign != '-')
        return 0;
    const char *lower = "xyz", *upper = "XYZ";
    // strchr also finds the terminating null, so a null letter must not reach it.
    const char *at = letter ? strchr(lower, letter) : nullptr;
    bool exact = false;
    if (!at) {
        at = letter ? strchr(upper, letter) : nullptr;
        exact = true;
        if (!at)
            return 0;
    }
    int axis = (int)(at - (exact ? upper : lower));
    int mn[3], mx[3];
    lattice_bounding_box(mn, mx, knot);
    int extreme = sign == '+' ? mx[axis] : mn[axis];
    const int sizes[3] = {lattice_size.x, lattice_size.y, lattice_size.z};
    int lo[3], hi[3];
    for (int k = 0; k < 3; k++) {
        // The plane spans the lattice with a margin: a size of 100 gives -48 to 48. The limits on
        // the curb's own axis are then replaced by its position.
        lo[k] = 2 - sizes[k] / 2;
        hi[k] = sizes[k] / 2 - 2;
    }
    // With a largest x of 7, `+x` gives 8 and `+X` gives 7.
    int w = exact ? extreme : (sign == '+' ? extreme + 1 : extreme - 1);
    lo[axis] = hi[axis] = w;
    // A curb closer to the origin than m is skipped: with m = 5, a position of 4 leaves the
    // lattice and the record unchanged.
    if (abs(w) < m)
        return 1;
    if (!exact) {
        // Only lower-case curbs are recorded and can report a change. The reported number is the
        // slot plus one, 1 to 6, so that 0 can mean no change.
        int index = axis + (sign == '+' ? 3 : 0);
        if (curbs[index] != w) {
            *changed = axis + 1 + (sign == '+' ? 3 : 0);
            curbs[index] = w;
        }
    }
    // Filled even when the curb has not moved, so a plane erased in the meantime comes back.
    fill_lattice_box(knot, lo, hi);
    return 1;
}

static void curb_command(CommandArgs &args)
{
    // Forgets the recorded positions only; planes already in the lattice stay.
    if (args.nargs == 2 && strcmp(args.words[2], "init") == 0) {
        for (int &c : lattice_curbs)
            c = CURB_UNSET;
        return;
    }
    if (!bfacf_knot) {
        complain("!nuthin' loaded in BFACF engine");
        return;
    }
    if (bfacf_method == METHOD_PIVOT && bfacf_knot->component_count >= 2) {
        complain("!pivot method is forbidden for links!");
        return;
    }
    if (args.nargs < 2) {
        std::string text = "curbs at: ";
        for (int k = 0; k < 6; k++)
            if (lattice_curbs[k] != CURB_UNSET) {
                char one[32];
                // The remainder turns a slot into its axis: slot 4 is the plus side of y.
                snprintf(one, sizeof one, "%c=%d ", "xyz"[k % 3], lattice_curbs[k]);
                text += one;
            }
        text += "\n";
        print_message(text.c_str());
        return;
    }
    int changed = 0;
    if (!place_lattice_curb(bfacf_knot, args.words[2], args.ints[2], lattice_curbs, &changed)) {
        complain_s("!unknown option `%s'", args.words[2]);
        return;
    }
    // A sound is played only when a recorded curb moved. `+x` reports 4, which gives `play 82`.
    if (changed)
        execute_command_d("play %d", 2 * changed + 74);
    sv::dirty = 1;
    bfacf_auto_centre = 0;
}

// ---------------------------------------------------------------------------
// Shown region and colours
// ---------------------------------------------------------------------------

static void show_command(CommandArgs &args)
{
    // The empty string stands in for a missing argument. The masks are bits, 2 for occupied and 4
    // for empty, so 6 shows both. Other arguments are read as a box straight into the shown
    // region.
    const char *w2 = args.nargs >= 2 ? args.words[2] : "";
    if (args.nargs >= 2 && match_prefix(w2, "occupied"))
        bfacf_show_mask = 2;
    else if (args.nargs >= 2 && match_prefix(w2, "empty"))
        bfacf_show_mask = 4;
    else if (args.nargs >= 2 && match_prefix(w2, "both"))
        bfacf_show_mask = 6;
    else if (!read_box_arguments(args.words[1], show_region_min, show_region_max, args.ints, args.nargs))
        return;
    sv::dirty = 1;
}

static void colour_command(CommandArgs &args)
{
    // The integer colours are required by the parser but not used; the doubles go directly into
    // the site colours. Other words change nothing.
    if (args.nargs >= 3) {
        int R, G, B;
        if (match_prefix(args.words[2], "empty"))
            parse_colour_to_ints_and_doubles(args.words[3], &R, &G, &B, &empty_site_colour[0], &empty_site_colour[1],
                                             &empty_site_colour[2]);
        else if (match_prefix(args.words[2], "occupied"))
            parse_colour_to_ints_and_doubles(args.words[3], &R, &G, &B, &occupied_site_colour[0],
                                             &occupied_site_colour[1], &occupied_site_colour[2]);
    }
    sv::dirty = 1;
}

static void fcoffset_command(CommandArgs &args)
{
    // With fewer than three numbers the offset stays as it is, and the message shows its current
    // value.
    if (args.nargs >= 4)
        for (int k = 0; k < 3; k++)
            fill_clear_offset[k] = args.ints[1 + k];
    char text[96];
    snprintf(text, sizeof text, "fill/clear offset set to (%d, %d, %d)\n", fill_clear_offset[0], fill_clear_offset[1],
             fill_clear_offset[2]);
    print_message(text);
}

// ---------------------------------------------------------------------------
// Dispatch of the region subcommands
// ---------------------------------------------------------------------------

void bfacf_region_command(const char *name, CommandArgs &args)
{
    const char *w2 = args.nargs >= 2 ? args.words[2] : "";
    // Meaningful only for `fill` and `clear`, which the first letter tells apart. Their `0moves`
    // and `tube` forms have to be tested before the general case, which would read the argument as
    // a box size.
    bool fill = name[0] == 'f';
    if (!strcmp(name, "size"))
        size_command(args);
    else if ((!strcmp(name, "fill") || !strcmp(name, "clear")) && args.nargs == 2 && !strcmp(w2, "0moves"))
        zero_moves(fill);
    else if ((!strcmp(name, "fill") || !strcmp(name, "clear")) && args.nargs == 2 && !strcmp(w2, "tube"))
        tube(fill);
    else if (!strcmp(name, "fill") || !strcmp(name, "clear"))
        fill_or_clear(args, fill);
    else if (!strcmp(name, "object"))
        object_command(args);
    else if (!strcmp(name, "image"))
        image_command(args);
    else if (!strcmp(name, "ldslab"))
        ldslab_command(args);
    else if (!strcmp(name, "fitslab"))
        fitslab_command();
    else if (!strcmp(name, "sphere"))
        shell_sphere(args);
    else if (!strcmp(name, "box"))
        hollow_box(args);
    else if (!strcmp(name, "invert")) {
        // Inverting also flips the knot's own sites, so they need a refill.
        invert_lattice(bfacf_knot);
        bfacf_needs_refill = 1;
        sv::dirty = 1;
    } else if (!strcmp(name, "dilate"))
        dilate_command(args);
    else if (!strcmp(name, "wall"))
        wall_command(args);
    else if (!strcmp(name, "smbox"))
        smbox_command(args);
    else if (!strcmp(name, "squish"))
        squish_command(args);
    else if (!strcmp(name, "curb"))
        curb_command(args);
    else if (!strcmp(name, "latshow") || !strcmp(name, "show"))
        show_command(args);
    else if (!strcmp(name, "color") || !strcmp(name, "colour"))
        colour_command(args);
    else if (!strcmp(name, "recentre")) {
        // The result is ignored: a knot too large to recentre stays where it is.
        if (bfacf_knot)
            recentre_lattice_knot(bfacf_knot);
        sv::dirty = 1;
    } else if (!strcmp(name, "fcoffset"))
        fcoffset_command(args);
}
