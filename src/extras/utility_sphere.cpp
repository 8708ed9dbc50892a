// The utility sphere (`sphere`): one sphere with a centre and a radius that
// the relaxation's container, the mass tools and the drawing of beads read,
// shown as the sphere special in one of four styles (a wire globe, a wire
// or a lit solid icosphere, a solid teapot).  Each style has one display
// list, built on the first draw after it was marked invalid.
#include "extras/extras.h"

#include <GL/gl.h>
#include <GL/freeglut.h>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/common.h"
#include "common/line_runner.h"
#include "common/output_files.h"
#include "common/settings_vars.h"
#include "extras/upcalls.h"
#include "model/colour.h"

// Commands and panel widgets change one shared set of globals, and drawing reads them.
// `sphere_action` checks the words and hands them to `sphere_command`, which sets geometry, style
// and colour, marks stale display lists and asks for a redraw. The panel writes some globals
// directly through pointers, so `sphere_panel_changed` then brings the rest into line.
// `draw_utility_sphere` places and scales the sphere, then calls the wire or solid function
// pointer, which replays or rebuilds its list. Whatever alters geometry inside a list has to clear
// that list's `valid` flag before the next draw.
UtilitySphere utility_sphere = {{0, 0, 0}, 6.0};
FILE *sphere_output_file = nullptr;
int utility_sphere_drag = 0;

int sphere_style = SPHERE_CHEAPO;
int sphere_level = 2;
int sphere_ncolat = 9;
int sphere_nlong = 20;
double sphere_colat_start = 10.0;
// Indexed by the LIST_ constants below, so the size has to match their number.
SphereList sphere_lists[4];
uint8_t icos_vertex_dump_requested = 0;
// A copy of the SPECIAL_SPHERE bit as 0 or 1 for the panel's switch; `special_mode` is what the
// commands change.
int sphere_show_state = 0;
// The level and style at the last panel callback; `sphere_panel_changed` compares against them to
// find which widget moved.
int sphere_panel_level_seen = 2;
int sphere_panel_style_seen = SPHERE_CHEAPO;
// One function for each kind of pass. `draw_utility_sphere` picks between them by `sphere_style`,
// so style and pointer have to be changed together.
void (*sphere_wire_function)() = usphere_globe_list;
void (*sphere_solid_function)() = usphere_solid_icosphere_list;

namespace {

constexpr const char *icos_dump_name = "__icos-tmp.txt";

enum { LIST_GLOBE, LIST_SOLID_ICOS, LIST_WIRE_ICOS, LIST_TEAPOT };

// Replays the list when it is valid and returns true; otherwise marks it
// valid, gives it an id and opens its compilation (the caller emits the
// geometry and calls end_list).
bool replay_or_begin(SphereList &list)
{
    if (list.valid && list.id) {
        glCallList(list.id);
        return true;
    }
    list.valid = true;
    // An invalidated list keeps its id, and glNewList replaces its contents, so rebuilding uses up
    // no new ids.
    if (!list.id)
        list.id = glGenLists(1);
    // Compiling and executing together makes the sphere appear in the very draw that builds the
    // list.
    glNewList(list.id, GL_COMPILE_AND_EXECUTE);
    return false;
}

void end_list() { glEndList(); }

// Levels stay within 0 to 7: -3 becomes 0 and 9 becomes 7.
int clamp_level(int level) { return level < 0 ? 0 : level > 7 ? 7 : level; }

void redisplay()
{
    if (extras_upcalls.redisplay_view)
        extras_upcalls.redisplay_view();
}

}  // namespace

bool point_in_utility_sphere(const Vector *p)
{
    // Squared distances are compared, which needs no square root. The test is strict, so a point
    // on the surface is outside: with radius 6 at the origin, (6, 0, 0) gives 36 < 36, false.
    const double dx = p->x - utility_sphere.centre.x, dy = p->y - utility_sphere.centre.y,
                 dz = p->z - utility_sphere.centre.z;
    return dx * dx + dy * dy + dz * dz < utility_sphere.radius * utility_sphere.radius;
}

// Draws on the unit sphere with all angles in degrees. Colatitude is measured from +z and
// longitude from +x towards +y, so colatitude 90 at longitude 0 is the point (1, 0, 0).
void draw_latlong_sphere(int ncolat, int nlong, double colat_start, double colat_step, double long_start,
                         double long_step)
{
    const double d = M_PI / 180.0;
    auto vertex = [d](double t, double p) {
        glVertex3d(std::cos(p * d) * std::sin(t * d), std::sin(p * d) * std::sin(t * d), std::cos(t * d));
    };
    // Meridians are open strips from the first colatitude to the last, which leaves the caps
    // around the poles empty when the start is above 0.
    for (int i = 0; i < nlong; ++i) {
        const double p = long_start + i * long_step;
        glBegin(GL_LINE_STRIP);
        for (int j = 0; j < ncolat; ++j)
            vertex(colat_start + j * colat_step, p);
        glEnd();
    }
    // Circles of latitude are loops that GL closes itself, so the vertex at 360 degrees must not
    // be sent again.
    for (int j = 0; j < ncolat; ++j) {
        const double t = colat_start + j * colat_step;
        glBegin(GL_LINE_LOOP);
        for (int i = 0; i < nlong; ++i)
            vertex(t, long_start + i * long_step);
        glEnd();
    }
}

// Spreads the circles evenly and symmetrically between the start and 180 minus the start. The
// defaults give (180 - 20) / 8 = 20, hence circles at 10, 30, ... 170.
double sphere_colatitude_step()
{
    // One colatitude is the single circle at the start: no step is needed
    // (dividing by count - 1 would divide by zero).
    return sphere_ncolat > 1 ? (180.0 - 2.0 * sphere_colat_start) / (sphere_ncolat - 1) : 0.0;
}

void usphere_globe_list()
{
    if (replay_or_begin(sphere_lists[LIST_GLOBE]))
        return;
    const double colat_step = sphere_colatitude_step(), long_step = 360.0 / sphere_nlong;
    // Reached only when the list is rebuilt, so the increments are not printed at every redraw.
    if (sv::verbose >= 2) {
        char text[160];
        snprintf(text, sizeof text, "colatitude / longitude increment = %f / %f, colatitude start = %f\n",
                 colat_step, long_step, sphere_colat_start);
        print_message(text);
    }
    draw_latlong_sphere(sphere_ncolat, sphere_nlong, sphere_colat_start, colat_step, 0, long_step);
    end_list();
}

void usphere_solid_icosphere_list()
{
    // The material is set before the list is opened or replayed, so it applies on every draw and
    // is not recorded in the list.
    if (extras_upcalls.use_material)
        extras_upcalls.use_material(11);
    if (replay_or_begin(sphere_lists[LIST_SOLID_ICOS]))
        return;
    // The push and pop are recorded too, so each replay restores the culling state it found.
    glPushAttrib(GL_ENABLE_BIT);
    glEnable(GL_CULL_FACE);
    glBegin(GL_TRIANGLES);
    // Runs between glBegin and glEnd, where GL accepts only vertex data and the like. Without the
    // upcall an empty list is compiled and counts as valid.
    if (extras_upcalls.icosphere_print)
        extras_upcalls.icosphere_print(sphere_level, 1);
    glEnd();
    glPopAttrib();
    end_list();
}

void usphere_wire_icosphere_list()
{
    // A replay returns before the dump code, so a pending request waits for a draw that rebuilds
    // this list.
    if (replay_or_begin(sphere_lists[LIST_WIRE_ICOS]))
        return;
    // The dump goes through the checked writer: a fixed name of ours that
    // follows no link, in place only when every triangle was written.
    OutputFile out;
    FILE *dump = nullptr;
    if (icos_vertex_dump_requested) {
        dump = output_open(out, icos_dump_name, false, OUTPUT_FIXED_NAME);
        if (!dump && errno != ELOOP)
            complain_s("!can't write `%s'", icos_dump_name);
        // Set before the triangles are generated and null when the file could not be opened;
        // drawing goes on either way.
        sphere_output_file = dump;
    }
    glPushAttrib(GL_POLYGON_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glBegin(GL_TRIANGLES);
    if (extras_upcalls.icosphere_print)
        extras_upcalls.icosphere_print(sphere_level, 0);
    glEnd();
    glPopAttrib();
    end_list();
    if (icos_vertex_dump_requested) {
        // The request is dropped even if opening failed, so later rebuilds do not try again.
        icos_vertex_dump_requested = 0;
        // Cleared before the file is closed, so the global never refers to a closed stream.
        sphere_output_file = nullptr;
        if (dump && output_close_checked(out, icos_dump_name))
            print_message_s("vertices written to file `%s'\n", icos_dump_name);
    }
}

void usphere_teapot_list()
{
    if (extras_upcalls.use_material)
        extras_upcalls.use_material(11);
    if (replay_or_begin(sphere_lists[LIST_TEAPOT]))
        return;
    glPushMatrix();
    // GLUT's teapot stands along y; a quarter turn about x brings its top to +z.
    glRotated(90, 1, 0, 0);
    // The teapot's faces are wound clockwise, against GL's default. Counter-clockwise is set again
    // afterwards as a fixed value, not as the state found.
    glFrontFace(GL_CW);
    glutSolidTeapot(1.0);
    glFrontFace(GL_CCW);
    glPopMatrix();
    end_list();
}

void reset_utility_sphere()
{
    // These tests need the old settings, so they come before the assignments. Lists whose settings
    // are already the defaults stay usable.
    if (!(sphere_ncolat == 9 && sphere_nlong == 20 && sphere_colat_start == 10.0))
        sphere_lists[LIST_GLOBE].valid = false;
    if (sphere_level != 2)
        sphere_lists[LIST_WIRE_ICOS].valid = sphere_lists[LIST_SOLID_ICOS].valid = false;
    utility_sphere = {{0, 0, 0}, 6.0};
    sphere_level = 2;
    sphere_ncolat = 9;
    sphere_nlong = 20;
    sphere_colat_start = 10.0;
    sphere_wire_function = usphere_globe_list;
    sphere_style = SPHERE_CHEAPO;
    sphere_solid_function = usphere_solid_icosphere_list;
}

// `n` counts the keyword too, and `reals[k]` and `ints[k]` belong to word k + 1, so index 1 is the
// first value after a keyword. Where a short word fits several keywords, the first one tested
// wins.
void sphere_command(const char *word1, const char *word2, const double *reals, const int *ints, int n)
{
    (void)word2;
    if (n >= 1 && match_prefix(word1, "on"))
        special_mode |= SPECIAL_SPHERE;
    else if (n >= 1 && match_prefix(word1, "off"))
        special_mode &= ~SPECIAL_SPHERE;
    else if (n >= 1 && match_prefix(word1, "toggle"))
        special_mode ^= SPECIAL_SPHERE;
    else if (n >= 1 && match_prefix(word1, "cheapo")) {
        sphere_wire_function = usphere_globe_list;
        sphere_style = SPHERE_CHEAPO;
        if (n >= 2) {
            // Clearing the flag here also covers the two later values, which need n of at least 3.
            // For `cheapo 5 12 30` the steps become (180 - 60) / 4 = 30 and 360 / 12 = 30 degrees.
            sphere_lists[LIST_GLOBE].valid = false;
            sphere_ncolat = ints[1] > 0 ? ints[1] : 1;
            redisplay();
        }
        // At least 1, because the globe divides 360 by it.
        if (n >= 3)
            sphere_nlong = ints[2] > 0 ? ints[2] : 1;
        if (n >= 4)
            sphere_colat_start = reals[3];
    } else if (n >= 1 && match_prefix(word1, "icos")) {
        sphere_wire_function = usphere_wire_icosphere_list;
        sphere_style = SPHERE_ICOS;
        if (n >= 2) {
            sphere_lists[LIST_WIRE_ICOS].valid = false;
            sphere_level = clamp_level(ints[1]);
            redisplay();
        }
    } else if (n >= 1 && match_prefix(word1, "luxo")) {
        sphere_style = SPHERE_LUXO;
        sphere_solid_function = usphere_solid_icosphere_list;
        if (n >= 2) {
            sphere_lists[LIST_SOLID_ICOS].valid = false;
            sphere_level = clamp_level(ints[1]);
            redisplay();
        }
    } else if (n >= 1 && match_prefix(word1, "teapot")) {
        sphere_style = SPHERE_TEAPOT;
        redisplay();
        sphere_solid_function = usphere_teapot_list;
    } else if (n >= 1 && (match_prefix(word1, "reset") || match_prefix(word1, "init")))
        reset_utility_sphere();
    else if (n >= 1 && (match_prefix(word1, "colour") || match_prefix(word1, "color"))) {
        int r = 255, g = 255, b = 255;
        double dr, dg, db;
        parse_colour_to_ints_and_doubles(n >= 2 ? word2 : "", &r, &g, &b, &dr, &dg, &db);
        redisplay();
        // Opacity runs from 0 to 1 and is rounded: 0.5 gives 127.5, stored as 128. Without it the
        // colour is opaque.
        const int alpha = n >= 3 ? (int)std::lround(reals[2] * 255.0) : 255;
        // Red is the lowest byte and alpha the highest: 255, 128, 0 at full opacity packs to
        // 0xff0080ff.
        utility_sphere_colour = (uint32_t)(r & 255) | (uint32_t)(g & 255) << 8 | (uint32_t)(b & 255) << 16 |
                                (uint32_t)(alpha & 255) << 24;
    } else if (n >= 1 && std::strcmp(word1, "eobj") == 0) {
        icos_vertex_dump_requested = 1;
        print_message("will write vertices\n");
        return;
    } else if (n >= 1) {
        // The count decides the meaning: one number is the radius, two or three are the centre
        // with z defaulting to 0, four are radius then centre. So `sphere 1 2` moves the centre to
        // (1, 2, 0) and keeps the radius.
        if (n == 1)
            utility_sphere.radius = reals[0];
        else if (n == 2 || n == 3)
            utility_sphere.centre = {reals[0], reals[1], n == 3 ? reals[2] : 0.0};
        else {
            utility_sphere.radius = reals[0];
            utility_sphere.centre = {reals[1], reals[2], reals[3]};
        }
        if (special_mode & SPECIAL_SPHERE)
            sv::dirty = 1;
    }
    if (sv::verbose) {
        char text[160];
        snprintf(text, sizeof text, "Utility sphere of radius %.2f at (%.2f, %.2f, %.2f) %s", utility_sphere.radius,
                 utility_sphere.centre.x, utility_sphere.centre.y, utility_sphere.centre.z,
                 (special_mode & SPECIAL_SPHERE) ? "on\n" : "off\n");
        print_message(text);
    }
    redisplay();
    // Brings the panel's switch into line after on, off or toggle; otherwise the next panel
    // callback would reapply the old state.
    sphere_show_state = (special_mode & SPECIAL_SPHERE) ? 1 : 0;
}

int sphere_action(CommandArgs &args)
{
    const int n = args.nargs;
    if (n >= 1 && std::strcmp(args.words[1], "eobj") == 0 && confinement_refuses(REACH_WRITES_FILES, "sphere eobj"))
        return 1;
    // The words from `numbers_from' on are numbers: the radius and centre
    // without a keyword, the counts and start of cheapo, the level of icos
    // and luxo, the opacity after a colour.
    const char *word1 = n >= 1 ? args.words[1] : "";
    static const char *const keywords[] = {"on", "off", "toggle", "teapot", "reset", "init", "eobj"};
    // The index of the first argument that must be a number. Setting it to `n` for plain keywords
    // makes the check below test nothing, while `colour red 0.5` has only its third argument
    // checked.
    int numbers_from = 0;
    if (n >= 1 && (match_prefix(word1, "cheapo") || match_prefix(word1, "icos") || match_prefix(word1, "luxo")))
        numbers_from = 1;
    else if (n >= 1 && (match_prefix(word1, "colour") || match_prefix(word1, "color")))
        numbers_from = 2;
    else
        for (const char *k : keywords)
            if (n >= 1 && match_prefix(word1, k))
                numbers_from = n;
    // All numbers are checked before `sphere_command` runs, so a refused one leaves the sphere
    // unchanged.
    for (int i = numbers_from; i < n; ++i) {
        double v;
        if (!arg_real(args, i, &v))
            return 1;
    }
    double reals[MAX_WORDS] = {0};
    int ints[MAX_WORDS] = {0};
    for (int i = 0; i < n && i < MAX_WORDS; ++i) {
        reals[i] = args.reals[i];
        ints[i] = args.ints[i];
    }
    sphere_command(n >= 1 ? args.words[1] : "", n >= 2 ? args.words[2] : "", reals, ints, n);
    return 1;
}

void sphere_panel_changed()
{
    // Goes first, so that `special_mode` already agrees with the switch when `sphere_command`
    // copies it back.
    execute_command_text(sphere_show_state ? "spec +sphere" : "spec -sphere");
    if (sphere_style != sphere_panel_style_seen) {
        const char *word = sphere_style == SPHERE_LUXO     ? "luxo"
                           : sphere_style == SPHERE_CHEAPO ? "cheapo"
                           : sphere_style == SPHERE_ICOS   ? "icos"
                           : sphere_style == SPHERE_TEAPOT ? "teapot"
                                                           : nullptr;
        // The widget has changed only `sphere_style`; the command also sets the matching function
        // pointer. With a count of 1 the null arrays are never read.
        if (word)
            sphere_command(word, "", nullptr, nullptr, 1);
    }
    sphere_level = clamp_level(sphere_level);
    // Both icosphere lists share the level, so both are rebuilt when it moves.
    if (sphere_level != sphere_panel_level_seen)
        sphere_lists[LIST_WIRE_ICOS].valid = sphere_lists[LIST_SOLID_ICOS].valid = false;
    redisplay();
    sphere_panel_level_seen = sphere_level;
    sphere_panel_style_seen = sphere_style;
}

namespace {

void sphere_group_switched(uint32_t, uint32_t *)
{
    sphere_panel_changed();
}

}  // namespace

void add_sphere_panel_objects(uint32_t panel_mask, uint32_t subpanel_mask, double x, double y, double w, double h)
{
    const ExtrasUpcalls &u = extras_upcalls;
    if (!u.panel_label || !u.panel_radio || !u.panel_slider_sub)
        return;
    constexpr int any_of = 1, one_of = 0;
    u.panel_label("Utility sphere", panel_mask, subpanel_mask, x, y, 60, 10);
    u.panel_radio(any_of, (uint32_t *)&sphere_show_state, " show", sphere_group_switched, panel_mask, subpanel_mask,
                  x + 35, y + 1, 30, 6);
    // The radius is applied as a scale at draw time, so a redraw is enough and no list is
    // invalidated.
    u.panel_slider_sub(0x181, &utility_sphere.radius, nullptr, " radius", redisplay, panel_mask, subpanel_mask, x, y - 12,
                   w, h, 0.2, 5.0);
    u.panel_slider_sub(0x182, nullptr, (int32_t *)&sphere_level, " refine", sphere_panel_changed, panel_mask,
                   subpanel_mask, x, y - 24, w, h, 0, 5);
    // The style's radio item i is the value 1 << i; the group stands at
    // x = 90 of the page whatever x is, below the two sliders (at y - 26 it
    // lay over them and took their clicks).
    u.panel_radio(one_of, (uint32_t *)&sphere_style, " luxo| cheapo| icos| other", sphere_group_switched, panel_mask,
                  subpanel_mask, 90, y - 51, 30, 24);
}

void sphere_panel_toggle(uint32_t previous, uint32_t *bits)
{
    sphere_show_state = (special_mode & SPECIAL_SPHERE) ? 1 : 0;
    // The switch is refreshed on every call, but a redraw is requested only if the bits really
    // changed.
    if (bits && *bits != previous)
        redisplay();
}

void draw_utility_sphere(bool wire)
{
    if (!graphics_enabled)
        return;
    const bool is_wire = sphere_style == SPHERE_CHEAPO || sphere_style == SPHERE_ICOS;
    // Each call serves one kind of pass and draws nothing when the current style belongs to the
    // other.
    if (is_wire != wire)
        return;
    glPushMatrix();
    glTranslated(utility_sphere.centre.x, utility_sphere.centre.y, utility_sphere.centre.z);
    // The lists hold geometry independent of centre and radius, so moving or resizing the sphere
    // needs no rebuild.
    glScaled(utility_sphere.radius, utility_sphere.radius, utility_sphere.radius);
    if (wire) {
        const bool anaglyph = extras_upcalls.anaglyph_on && extras_upcalls.anaglyph_on();
        // Set outside the list, so a colour change needs no rebuild either. In anaglyph mode a
        // fixed opaque grey replaces the chosen colour.
        if (extras_upcalls.set_packed_colour)
            extras_upcalls.set_packed_colour((int)(anaglyph ? 0xff999999u : utility_sphere_colour));
        sphere_wire_function();
    } else
        sphere_solid_function();
    glPopMatrix();
}
