// The thirteen material slots and the commands that change them.
#include "render/materials.h"

#include <GL/gl.h>
#include <cstring>
#include <initializer_list>

#include "command/command.h"
#include "model/colour.h"
#include "render/gl_state.h"
#include "render/pending_hooks.h"
#include "render/render.h"

// specular | diffuse | ambient | shininess | emission | alpha
Material materials[MATERIAL_COUNT] = {
    {{0.5f, 0.5f, 0.5f}, {0.2f, 0.5f, 1.0f}, {0.0f, 0.2f, 0.2f}, 30, {0, 0, 0}, 1},
    {{1, 1, 1}, {0.9f, 0.5f, 0.0f}, {0.3f, 0.3f, 0.0f}, 30, {0.4f, 0.2f, 0.0f}, 1},
    {{0.3f, 0.4f, 0.2f}, {0.9f, 0.7f, 0.5f}, {0.3f, 0.1f, 0.0f}, 20, {0, 0, 0}, 1},
    {{1, 1, 1}, {0.9f, 0.7f, 0.5f}, {0.3f, 0.1f, 0.0f}, 102.2f, {0, 0, 0}, 1},
    {{1, 1, 1}, {0.9f, 0.0f, 0.0f}, {0.3f, 0.3f, 0.0f}, 30, {0.4f, 0.0f, 0.0f}, 1},
    {{0, 0, 0}, {0.3f, 0.1f, 0.0f}, {0.06f, 0.04f, 0.0f}, 30, {0, 0, 0}, 0.5f},
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 30, {0, 0, 0}, 1},
    {{0.5f, 0.5f, 0.5f}, {0.2f, 0.5f, 1.0f}, {0.0f, 0.2f, 0.2f}, 30, {0, 0, 0}, 1},
    {{0.5f, 0.27f, 0.0f}, {0.5f, 0.5f, 0.5f}, {0.3f, 0.3f, 0.3f}, 20, {0.15f, 0.08f, 0.0f}, 1},
    {{0.5f, 0.5f, 0.5f}, {0.2f, 0.5f, 1.0f}, {0.0f, 0.2f, 0.2f}, 30, {0, 0, 0}, 1},
    {{1, 1, 1}, {1.0f, 0.5f, 0.0f}, {0.2f, 0.2f, 0.2f}, 20, {0, 0, 0}, 1},
    {{1, 1, 1}, {0.6f, 1.0f, 0.2f}, {0.2f, 0.2f, 0.2f}, 22, {0, 0, 0}, 1},
    {{0.3f, 0.4f, 0.2f}, {0.9f, 0.7f, 0.5f}, {0.3f, 0.1f, 0.0f}, 20, {0, 0, 0}, 1},
};

// GL list names by slot. Zero means no list has been allocated yet, which works as a marker
// because glGenLists never returns 0 for a list it did create.
static unsigned material_lists[MATERIAL_COUNT];
// Set once init_materials has compiled every slot. use_material and material_changed test it, so
// the lists are built on first need and no caller has to run init_materials beforehand.
static bool materials_built = false;

// Compiles the values in `m`, which need not be the slot's own record: neither `materials` nor
// `materials_built` is touched here. A slot keeps its list name for good, so compiling again
// replaces the old contents instead of using up another name.
void build_material_list(int slot, const Material *m)
{
    if (!graphics_enabled || slot < 0 || slot >= MATERIAL_COUNT)
        return;
    if (!material_lists[slot])
        material_lists[slot] = glGenLists(1);
    // GL reads four floats for each of these colours, while the record holds three and a single
    // shared alpha. For slot 5 the diffuse goes out as 0.3, 0.1, 0.0, 0.5.
    auto four = [m](const float *c, float *out) {
        out[0] = c[0], out[1] = c[1], out[2] = c[2], out[3] = m->alpha;
    };
    float v[4];
    // GL copies the values into the list as each call is compiled, so `v` can be refilled between
    // calls and go out of scope afterwards. For the same reason a later edit of the record shows
    // only after another compile.
    glNewList(material_lists[slot], GL_COMPILE);
    four(m->ambient, v);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, v);
    four(m->diffuse, v);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, v);
    four(m->specular, v);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, v);
    four(m->emission, v);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, v);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, m->shininess);
    glEndList();
}

// Without graphics it returns before setting the flag, so the lists still count as unbuilt.
void init_materials()
{
    if (!graphics_enabled)
        return;
    for (int i = 0; i < MATERIAL_COUNT; ++i)
        build_material_list(i, &materials[i]);
    materials_built = true;
}

void use_material(int slot)
{
    if (!graphics_enabled || slot < 0 || slot >= MATERIAL_COUNT)
        return;
    if (!materials_built)
        init_materials();
    glCallList(material_lists[slot]);
}

// Recompiles the slot and makes it the current material.
static void material_changed(int slot)
{
    if (graphics_enabled) {
        if (!materials_built)
            init_materials();
        build_material_list(slot, &materials[slot]);
        // GL_COMPILE only records the commands, so the list has to be called for the new values to
        // take effect. The changed slot is then the current material, whichever one was current
        // before.
        glCallList(material_lists[slot]);
    }
    // Set without graphics too, since the record has changed either way.
    sv::dirty = 1;
}

// Only the first character counts, and its case matters: "cluster" gives the cylinder slot and
// "Cluster" the cluster slot. An empty word falls to the default and gets the complaint. The
// setters ignore the -1 because it fails their range check.
int material_slot_lookup(const char *name)
{
    switch (name[0]) {
    case '4': return MATERIAL_FOURD;
    case 'C': return MATERIAL_CLUSTER;
    case 'L':
    case 's': return MATERIAL_SMOOTH;
    case 'R': return MATERIAL_SECOND_EYE;
    case 'S': return MATERIAL_UTILITY_SPHERE;
    case 'a': return MATERIAL_ARROW;
    case 'b': return MATERIAL_BEAD;
    case 'c':
    case 'k': return MATERIAL_CYLINDER;
    case 'h': return MATERIAL_HIGHLIGHT;
    case 'm': return MATERIAL_OBJECT;
    case 'q': return MATERIAL_BRUSH;
    default: complain_s("unknown material `%s', choose from s b c a S C 4 q", name); return -1;
    }
}

static float clamp_unit(double x)
{
    return (float)(x < 0 ? 0 : x > 1 ? 1 : x);
}

// Writes the record only. The caller must follow with material_changed, or the compiled list keeps
// the old colour.
static void set_rgb(float *field, double r, double g, double b)
{
    field[0] = clamp_unit(r);
    field[1] = clamp_unit(g);
    field[2] = clamp_unit(b);
}

void material_set_colour(int slot, MaterialPart part, double r, double g, double b)
{
    if (slot < 0 || slot >= MATERIAL_COUNT)
        return;
    Material &m = materials[slot];
    switch (part) {
    case MATERIAL_PART_DIFFUSE_AND_AMBIENT:
        set_rgb(m.diffuse, r, g, b);
        // Taken from the diffuse after clamping, so a red of 2 is stored as 1 and gives an ambient
        // of 0.2, not 0.4.
        for (int i = 0; i < 3; ++i)
            m.ambient[i] = 0.2f * m.diffuse[i];
        break;
    case MATERIAL_PART_DIFFUSE: set_rgb(m.diffuse, r, g, b); break;
    case MATERIAL_PART_EMISSION: set_rgb(m.emission, r, g, b); break;
    case MATERIAL_PART_SPECULAR: set_rgb(m.specular, r, g, b); break;
    case MATERIAL_PART_AMBIENT: set_rgb(m.ambient, r, g, b); break;
    }
    material_changed(slot);
}

// The slot check and the clamping are left to material_set_colour.
void set_material_hsv(int slot, MaterialPart part, double h, double s, double v)
{
    double r, g, b;
    colour_function(&r, &g, &b, h, s, v);
    material_set_colour(slot, part, r, g, b);
}

// A letter of 0 stands for no letter given and selects the diffuse. On failure `*part` is left
// unwritten, so callers must test the result before using it.
bool material_part_lookup(int letter, MaterialPart *part)
{
    switch (letter) {
    case 0:
    case 'd': *part = MATERIAL_PART_DIFFUSE; return true;
    case 'e': *part = MATERIAL_PART_EMISSION; return true;
    case 's': *part = MATERIAL_PART_SPECULAR; return true;
    case 'a': *part = MATERIAL_PART_AMBIENT; return true;
    default: {
        char text[80];
        snprintf(text, sizeof text, "unknown material component `%c', choose from: d e s a\n", letter);
        complain(text);
        return false;
    }
    }
}

void material_enable_alpha_blending()
{
    if (!graphics_enabled)
        return;
    // Blending is state of the current GL context, so the view window has to be current before it
    // is enabled.
    view_window_make_current();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    blending_on = 1;
}

// Blending stays on when alpha goes back to 1. With lighting on, GL takes a vertex's alpha from
// the diffuse colour, which receives this value when the list is compiled.
void material_set_alpha(int slot, double alpha)
{
    material_enable_alpha_blending();
    if (slot < 0 || slot >= MATERIAL_COUNT)
        return;
    materials[slot].alpha = (float)alpha;
    material_changed(slot);
}

// Reads the record rather than GL, so it works without graphics.
void material_print(int slot)
{
    if (slot < 0 || slot >= MATERIAL_COUNT)
        return;
    const Material &m = materials[slot];
    char line[128];
    auto triple = [&line](const char *format, const float *c) {
        snprintf(line, sizeof line, format, c[0], c[1], c[2]);
        print_message(line);
    };
    triple("SPECULAR  %.2f %.2f %.2f\n", m.specular);
    triple("DIFFUSE   %.2f %.2f %.2f\n", m.diffuse);
    triple("AMBIENT   %.2f %.2f %.2f\n", m.ambient);
    snprintf(line, sizeof line, "SHININESS %.2f\n", m.shininess);
    print_message(line);
    triple("EMISSION  %.2f %.2f %.2f\n", m.emission);
    snprintf(line, sizeof line, "ALPHA     %.2f\n", m.alpha);
    print_message(line);
}

void lmcolour_command()
{
    complain("!Not implemented yet.");
}

// ---------------------------------------------------------------------------
// Anaglyph materials
// ---------------------------------------------------------------------------

static int saved_scmode = 0;
// True from a switch to anaglyph until the next call with it off. It keeps an off call with no
// earlier on call from overwriting sv::scmode with the initial 0.
static bool scmode_saved = false;

void set_anaglyph_materials()
{
    if (anaglyph_on) {
        // Both fields are written before material_changed, so each slot is compiled once instead
        // of twice.
        for (int slot : {MATERIAL_BEAD, MATERIAL_ARROW}) {
            set_rgb(materials[slot].diffuse, 1, 1, 1);
            set_rgb(materials[slot].ambient, 0.2, 0.2, 0.2);
            material_changed(slot);
        }
        // Each grey sets the ambient as well: 0.6 gives a diffuse of 0.6 and an ambient of 0.12.
        double l = anaglyph_left_grey, r = anaglyph_right_grey;
        material_set_colour(MATERIAL_SMOOTH, MATERIAL_PART_DIFFUSE_AND_AMBIENT, l, l, l);
        material_set_colour(MATERIAL_SECOND_EYE, MATERIAL_PART_DIFFUSE_AND_AMBIENT, r, r, r);
        material_set_colour(MATERIAL_CYLINDER, MATERIAL_PART_DIFFUSE_AND_AMBIENT, r, r, r);
        saved_scmode = sv::scmode;
        scmode_saved = true;
        sv::scmode = 1;
        hsv_saturation_factor = anaglyph_saturation;
        return;
    }
    hsv_saturation_factor = 1.0;
    if (scmode_saved) {
        sv::scmode = saved_scmode;
        scmode_saved = false;
    }
    // These are constants, equal to the specular and diffuse that slots 0 and 7 start with, so
    // colours the user had set in those fields are replaced.
    for (int slot : {MATERIAL_CYLINDER, MATERIAL_SMOOTH}) {
        set_rgb(materials[slot].specular, 0.5, 0.5, 0.5);
        set_rgb(materials[slot].diffuse, 0.2, 0.5, 1.0);
        material_changed(slot);
    }
    // The three colours match the starting values of slot 1 in the table, so a change to one place
    // needs the same change in the other.
    Material &bead = materials[MATERIAL_BEAD];
    set_rgb(bead.diffuse, 0.9, 0.5, 0);
    set_rgb(bead.emission, 0.4, 0.2, 0);
    set_rgb(bead.ambient, 0.3, 0.3, 0);
    material_changed(MATERIAL_BEAD);
}
