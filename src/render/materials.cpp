// The thirteen material slots and the commands that change them.
#include "render/materials.h"

#include <GL/gl.h>
#include <cstring>
#include <initializer_list>

#include "common/common.h"
#include "model/colour.h"
#include "render/gl_state.h"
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

static unsigned material_lists[MATERIAL_COUNT];
static bool materials_built = false;

void build_material_list(int slot, const Material *m)
{
    if (!graphics_enabled || slot < 0 || slot >= MATERIAL_COUNT)
        return;
    if (!material_lists[slot])
        material_lists[slot] = glGenLists(1);
    auto four = [m](const float *c, float *out) {
        out[0] = c[0], out[1] = c[1], out[2] = c[2], out[3] = m->alpha;
    };
    float v[4];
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
        glCallList(material_lists[slot]);
    }
    sv::dirty = 1;
}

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

static void set_rgb(float *field, double r, double g, double b)
{
    field[0] = clamp_unit(r);
    field[1] = clamp_unit(g);
    field[2] = clamp_unit(b);
}

void matrgb_command(const char *name, int component, int count, double r, double g, double b)
{
    if (count == 2)
        g = 0;
    else if (count != 3 && count != 4 && count != 5) {
        complain("Incorrect number of arguments.");
        return;
    }
    int slot = material_slot_lookup(name);
    if (slot < 0)
        return;
    Material &m = materials[slot];
    if (count == 5) {
        switch (component) {
        case 0:
        case 'd': set_rgb(m.diffuse, r, g, b); break;
        case 'e': set_rgb(m.emission, r, g, b); break;
        case 's': set_rgb(m.specular, r, g, b); break;
        case 'a': set_rgb(m.ambient, r, g, b); break;
        default: {
            char text[80];
            snprintf(text, sizeof text, "unknown material component `%c', choose from: d e s a\n", component);
            complain(text);
            return;
        }
        }
    } else {
        set_rgb(m.diffuse, r, g, b);
        for (int i = 0; i < 3; ++i)
            m.ambient[i] = 0.2f * m.diffuse[i];
    }
    material_changed(slot);
}

void matrgb_no_component(const char *name, int count, double r, double g, double b)
{
    matrgb_command(name, 0, count, r, g, b);
}

void mathsv_command(const char *name, int component, int count, double h, double s, double v)
{
    if (count == 3)
        v = 1.0;
    else if (count == 2)
        s = v = 1.0;
    else if (count != 4 && count != 5) {
        complain("incorrect number of arguments");
        return;
    }
    double r, g, b;
    colour_function(&r, &g, &b, h, s, v);
    matrgb_command(name, component, count < 4 ? 4 : count, r, g, b);
}

void set_material_hsv(const char *name, int count, double h, double s, double v)
{
    mathsv_command(name, 0, count, h, s, v);
}

void material_command(const char *name, const char *colour, const char *component, int count)
{
    if (count == 2 || count == 3) {
        double r, g, b;
        if (!parse_colour_spec(colour, nullptr, nullptr, nullptr, nullptr, &r, &g, &b, nullptr, nullptr))
            return;
        if (count == 2)
            matrgb_command(name, 0, 4, r, g, b);
        else
            matrgb_command(name, component[0], 5, r, g, b);
        return;
    }
    for (const char *line :
         {"Usage: material WHICH COLOUR [MATCOMP]\n", "       where WHICH is one of: s b c a S C 4 q\n",
          "       and the optional MATCOMP is one of: d s a e\n", "Examples:\n", "       material b green\n",
          "       material c rgb:1.0/0.4/0.7\n"})
        print_message(line);
}

void alpha_command(const char *name, int count, double value)
{
    (void)count;
    if (graphics_enabled) {
        view_window_make_current();
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_BLEND);
        blending_on = 1;
    }
    if (value < 0 || value > 1) {
        complain_f("!bad value (%f) for alpha", value);
        return;
    }
    int slot = material_slot_lookup(name);
    if (slot < 0)
        return;
    materials[slot].alpha = (float)value;
    material_changed(slot);
}

void smat_command(const char *name, int count)
{
    int slot = material_slot_lookup(count > 0 ? name : "s");
    if (slot < 0)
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
static bool scmode_saved = false;

void set_anaglyph_materials()
{
    if (anaglyph_on) {
        for (int slot : {MATERIAL_BEAD, MATERIAL_ARROW}) {
            set_rgb(materials[slot].diffuse, 1, 1, 1);
            set_rgb(materials[slot].ambient, 0.2, 0.2, 0.2);
            material_changed(slot);
        }
        double l = anaglyph_left_grey, r = anaglyph_right_grey;
        matrgb_command("L", 0, 4, l, l, l);
        matrgb_command("R", 0, 4, r, r, r);
        matrgb_command("cyl", 0, 4, r, r, r);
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
    for (int slot : {MATERIAL_CYLINDER, MATERIAL_SMOOTH}) {
        set_rgb(materials[slot].specular, 0.5, 0.5, 0.5);
        set_rgb(materials[slot].diffuse, 0.2, 0.5, 1.0);
        material_changed(slot);
    }
    Material &bead = materials[MATERIAL_BEAD];
    set_rgb(bead.diffuse, 0.9, 0.5, 0);
    set_rgb(bead.emission, 0.4, 0.2, 0);
    set_rgb(bead.ambient, 0.3, 0.3, 0);
    material_changed(MATERIAL_BEAD);
}
