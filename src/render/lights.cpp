/*
 * Keeps a table of light records beside GL's own light state and carries out the `light` and
 * `gloption` commands. The edits change a record first and then pass it to GL through
 * light_switch, which loads all four values of a light each time it is asked to turn it on, so
 * switching on a lit light serves as a reload. A light that is off keeps its edits in the record
 * until it is switched on. The table is made on first use by init_lighting, which needs a current
 * GL context; the editing routines get both through lights_ready. The `gloption` routines have no
 * table and act on GL's state or hand over to the setters of other modules.
 */
#include "render/lights.h"

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <cstdio>
#include <cstdlib>

#include "command/command.h"
#include "render/colour_function.h"
#include "render/gl_state.h"
#include "render/primitives.h"
#include "render/windows.h"

Light *lights = nullptr;
// Stays 0 until init_lighting has made the table, so the range tests and loops over lights never
// index the null pointer.
int light_count = 0;
int current_light = 0;
int twosided_lighting = 0;

// Read once per run, relative to the current folder.
static const char *const TWOSIDED_FOLDER = "Quorvane.app/Contents/Resources";
static const char *const TWOSIDED_FILE = "MacOSX_OpenGL_Rendering_Problem_Twosided_Lighting_Workaround";

static void set4(float *v, float a, float b, float c, float d)
{
    v[0] = a, v[1] = b, v[2] = c, v[3] = d;
}

// Looks for a single integer in the switch file, where non-zero asks for two-sided lighting. A
// missing file leaves the value at its initial 0, and one that does not start with a number sets
// it to 0.
static void read_twosided_switch()
{
    char path[512];
    snprintf(path, sizeof path, "%s/%s", TWOSIDED_FOLDER, TWOSIDED_FILE);
    if (sv::Debug)
        printf("Looking for lighting preferences in file `%s'.\n", path);
    FILE *f = fopen(path, "r");
    if (f) {
        if (fscanf(f, "%d", &twosided_lighting) != 1)
            twosided_lighting = 0;
        fclose(f);
    }
    if (sv::Debug) {
        printf(f ? "Reading lighting preferences.\n" : "File not found, using default.\n");
        printf(twosided_lighting ? " *** Enabling twosided lighting to get around rendering bug!\n"
                                 : " *** Not using twosided lighting.\n");
    }
}

void init_lighting()
{
    if (!graphics_enabled)
        return;
    // Only the first call allocates and reads the switch file. A later one, as from `light reset`,
    // keeps the table and current_light and restores the defaults of the records.
    if (!lights) {
        GLint n = 0;
        glGetIntegerv(GL_MAX_LIGHTS, &n);
        light_count = n > 0 ? n : 8;
        // GL promises at least eight lights; `light define` may name any.
        int records = light_count > LIGHT_DEFINE_MAX + 1 ? light_count : LIGHT_DEFINE_MAX + 1;
        // There are at least LIGHT_DEFINE_MAX + 1 = 8 records, even if GL reported fewer lights,
        // because light_define lets current_light run up to 7 and light_set_field indexes the
        // table with it unchecked.
        lights = (Light *)calloc(records, sizeof(Light));
        if (!lights) {
            // With the count back at 0 the loops and range tests treat the table as empty, and the
            // next call tries the allocation again.
            light_count = 0;
            complain("!Out of memory.");
            return;
        }
        read_twosided_switch();
    }
    for (int i = 0; i < light_count; ++i) {
        Light &l = lights[i];
        set4(l.ambient, 0, 0, 0, 1);
        set4(l.colour, 1, 1, 1, 1);
        set4(l.specular, 1, 1, 1, 1);
        set4(l.position, 0, 0, 1, 0);
        l.on = 0;
        glDisable(GL_LIGHT0 + i);
    }
    glEnable(GL_LIGHTING);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, twosided_lighting ? 1 : 0);
    // The loop above only fills records and disables the lights; this call is what sends the
    // values of light 0 to GL.
    light_switch(0, 1);
    sv::dirty = 1;
}

// Brings GL in line with record n. Switching on has no shortcut for a light that is already on,
// since the editing routines call it to reload changed values. The reload sends the position again
// too, under the model-view matrix current at that moment.
void light_switch(int n, int on)
{
    if (n < 0 || n >= light_count) {
        snprintf(message_buffer, sizeof message_buffer,
                 "!Odious value of %d for parameter (should be from 0 to %d)", n, light_count - 1);
        complain(message_buffer);
        return;
    }
    Light &l = lights[n];
    if (on) {
        glLightfv(GL_LIGHT0 + n, GL_DIFFUSE, l.colour);
        glLightfv(GL_LIGHT0 + n, GL_POSITION, l.position);
        glLightfv(GL_LIGHT0 + n, GL_AMBIENT, l.ambient);
        glLightfv(GL_LIGHT0 + n, GL_SPECULAR, l.specular);
        glEnable(GL_LIGHT0 + n);
    } else {
        // A light that is already off needs no GL call and no redraw, so `light off all` marks the
        // view dirty only if some light was on.
        if (!l.on)
            return;
        glDisable(GL_LIGHT0 + n);
    }
    l.on = on;
    sv::dirty = 1;
}

// Prints the record as lines in the form of `light` commands, with notes after a per cent sign.
// Numbers out of range are passed over in silence, unlike in light_switch.
void light_info(int n)
{
    if (n < 0 || n >= light_count)
        return;
    const Light &l = lights[n];
    snprintf(message_buffer, sizeof message_buffer, "light define %d %% currently %s", n, l.on ? "on\n" : "off\n");
    print_message(message_buffer);
    snprintf(message_buffer, sizeof message_buffer,
             "light ambient %.2f %.2f %.2f %.2f  %% R G B A\nlight colour %.2f %.2f %.2f %.2f  %% R G B A\n"
             "light specular %.2f %.2f %.2f %.2f  %% R G B A\nlight position %.2f %.2f %.2f %.2f  %% x y z w\n",
             l.ambient[0], l.ambient[1], l.ambient[2], l.ambient[3], l.colour[0], l.colour[1], l.colour[2],
             l.colour[3], l.specular[0], l.specular[1], l.specular[2], l.specular[3], l.position[0], l.position[1],
             l.position[2], l.position[3]);
    print_message(message_buffer);
}

static float clamp01(double x)
{
    return (float)(x < 0 ? 0 : x > 1 ? 1 : x);
}

// Adds the amount to red, green and blue of the lights that are on and clamps each to 0..1,
// leaving alpha alone. With 0.25 a channel of 0.9 becomes 1 and one of 0.5 becomes 0.75; a
// negative amount darkens. Clamped channels lose their former ratio, so the opposite amount need
// not restore the colour.
void brighten_lights(double amount)
{
    for (int i = 0; i < light_count; ++i) {
        if (!lights[i].on)
            continue;
        for (int c = 0; c < 3; ++c)
            lights[i].colour[c] = clamp01(lights[i].colour[c] + amount);
        light_switch(i, 1);
    }
}

// The choice goes straight to GL and is not stored in twosided_lighting, so the next init_lighting
// sets the sidedness back to the value from the switch file. The local or infinite viewer is not
// touched there.
void light_model_set(LightModel model)
{
    if (!graphics_enabled)
        return;
    switch (model) {
    case LIGHT_MODEL_LOCAL:
        glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
        print_message("Lighting model set to local viewer.\n");
        break;
    case LIGHT_MODEL_INFINITE:
        glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0);
        print_message("Lighting model set to infinite viewer.\n");
        break;
    case LIGHT_MODEL_TWOSIDED:
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
        print_message("Lighting model set to twosided.\n");
        break;
    case LIGHT_MODEL_ONESIDED:
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
        print_message("Lighting model set to onesided.\n");
        break;
    }
    post_redisplay();
}

// With graphics: the view window current and the light table set up.
static bool lights_ready()
{
    if (!graphics_enabled)
        return false;
    // Has to come before init_lighting, which queries GL for its number of lights and sets light
    // state.
    view_window_make_current();
    if (!lights)
        init_lighting();
    return lights != nullptr;
}

void light_set_field(LightField field, double a, double b, double c, double d)
{
    if (!lights_ready())
        return;
    Light &cur = lights[current_light];
    float *values = field == LIGHT_AMBIENT    ? cur.ambient
                    : field == LIGHT_DIFFUSE  ? cur.colour
                    : field == LIGHT_SPECULAR ? cur.specular
                                              : cur.position;
    // The record is changed whether the light is on or off; GL hears of it only when it is on, or
    // later when it is switched on.
    set4(values, (float)a, (float)b, (float)c, (float)d);
    if (cur.on)
        light_switch(current_light, 1);
}

void light_set_hue(double hue, double saturation, double value)
{
    double r = 0, g = 0, b = 0;
    colour_function(&r, &g, &b, hue, saturation, value);
    light_set_field(LIGHT_DIFFUSE, r, g, b, 1.0);
}

void light_list_on()
{
    if (!lights_ready())
        return;
    print_message("light off all\n");
    for (int i = 0; i < light_count; ++i)
        if (lights[i].on) {
            light_info(i);
            print_message_d("light on %d\n", i);
        }
}

void light_define(int n)
{
    if (!lights_ready())
        return;
    // The limit is the table's guaranteed size, not light_count, so a number can be accepted here
    // that light_switch refuses when GL has fewer lights.
    if (n < 0 || n > LIGHT_DEFINE_MAX) {
        complain("!Out of range error for parameter.");
        return;
    }
    current_light = n;
    if (sv::verbose)
        print_message_d("Defining light %d.\n", n);
}

void light_switch_all(int on)
{
    if (!lights_ready())
        return;
    for (int i = 0; i < light_count; ++i)
        light_switch(i, on);
}

void light_unsaturate()
{
    if (!lights_ready())
        return;
    for (int i = 0; i < light_count; ++i) {
        if (!lights[i].on)
            continue;
        float *c = lights[i].colour;
        // The mean is computed before the three assignments, so (0.9, 0.6, 0.3) becomes 0.6 in
        // each channel. Alpha is kept.
        c[0] = c[1] = c[2] = (c[0] + c[1] + c[2]) / 3;
        light_switch(i, 1);
    }
}

// With graphics: the view window current.
static bool gloption_ready()
{
    if (!graphics_enabled)
        return false;
    view_window_make_current();
    return true;
}

void gloption_polygon_mode(PolygonMode mode)
{
    if (!gloption_ready())
        return;
    switch (mode) {
    case POLYGON_FILL: glPolygonMode(GL_FRONT_AND_BACK, GL_FILL); break;
    case POLYGON_LINE: glPolygonMode(GL_FRONT_AND_BACK, GL_LINE); break;
    case POLYGON_POINT: glPolygonMode(GL_FRONT_AND_BACK, GL_POINT); break;
    case POLYGON_UNCHANGED: break;
    }
    sv::dirty = 1;
}

void gloption_shade_model(ShadeModel model)
{
    if (!gloption_ready())
        return;
    set_shade_model(model);
    sv::dirty = 1;
}

void gloption_reset()
{
    if (!gloption_ready())
        return;
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glShadeModel(GL_SMOOTH);
    sv::dirty = 1;
}

void gloption_backface(int on)
{
    if (!gloption_ready())
        return;
    backface_command(on);
    sv::dirty = 1;
}

void gloption_swap_buffers()
{
    if (!gloption_ready())
        return;
    // GLUT may only be asked to swap once it is running, hence the test; the view is marked dirty
    // either way.
    if (glut_ready())
        glutSwapBuffers();
    sv::dirty = 1;
}

void gloption_silhouette(int on)
{
    if (!gloption_ready())
        return;
    set_silhouette(on != 0);
    sv::dirty = 1;
}

void gloption_tessellation(int mode)
{
    if (!gloption_ready())
        return;
    // The setter does its own range check and complains about a bad mode, which leaves the old one
    // in force.
    set_tessellation_mode(mode);
    sv::dirty = 1;
}

void empty_lighting_hook() {}

// `light`: the first word by prefix, in an order that makes "d" diffuse,
// "s" specular, "o" on, "b" bind and "u" unbind.  Unknown words are
// ignored without a message.
int light_action(CommandArgs &a)
{
    if (!lights_ready())
        return 1;
    const char *w1 = a.words[1], *w2 = a.words[2];
    int nargs = a.nargs;
    // The values of words 2 to 5.
    double r2 = a.reals[1], r3 = a.reals[2], r4 = a.reals[3], r5 = a.reals[4];
    // nargs counts the option word itself, so 0 is a bare `light` and 1 an option without values.
    if (nargs <= 0) {
        light_info(current_light);
    } else if (match_prefix(w1, "ambient")) {
        light_set_field(LIGHT_AMBIENT, r2, r3, r4, r5);
    } else if (match_prefix(w1, "info")) {
        light_list_on();
    } else if (match_prefix(w1, "colour") || match_prefix(w1, "color") || match_prefix(w1, "diffuse")) {
        light_set_field(LIGHT_DIFFUSE, r2, r3, r4, r5);
    } else if (match_prefix(w1, "specular")) {
        light_set_field(LIGHT_SPECULAR, r2, r3, r4, r5);
    } else if (match_prefix(w1, "hcolour") || match_prefix(w1, "hcolor")) {
        light_set_hue(r2, r3, r4);
    } else if (match_prefix(w1, "position")) {
        // With three coordinates nargs is 4 and w becomes 1, a light at a point; `light position 0
        // 0 1 0` has nargs 5 and keeps its w of 0, a directional light.
        light_set_field(LIGHT_POSITION, r2, r3, r4, nargs < 5 ? 1.0 : r5);
    } else if (match_prefix(w1, "attenuation") || match_prefix(w1, "spotlight") ||
               match_prefix(w1, "spotdirection")) {
        complain("!Not implemented yet.");
    } else if (match_prefix(w1, "model")) {
        if (match_prefix(w2, "local"))
            light_model_set(LIGHT_MODEL_LOCAL);
        else if (match_prefix(w2, "infinite"))
            light_model_set(LIGHT_MODEL_INFINITE);
        else if (match_prefix(w2, "twosided"))
            light_model_set(LIGHT_MODEL_TWOSIDED);
        else if (match_prefix(w2, "onesided"))
            light_model_set(LIGHT_MODEL_ONESIDED);
        else
            print_message_s("Unknown option: `%s' (choose from: local infinite twosided onesided)\n", w2);
    } else if (match_prefix(w1, "define")) {
        light_define(a.ints[1]);
    } else if (match_prefix(w1, "on")) {
        if (nargs == 1)
            light_switch(current_light, 1);
        else if (match_prefix(w2, "all"))
            light_switch_all(1);
        else
            light_switch(a.ints[1], 1);
    } else if (match_prefix(w1, "bind")) {
        if (nargs == 1)
            return 1;
        // The light number is taken from the third word after `light`, the second value of `bind`;
        // the word between them is not looked at. A bare `bind` does nothing.
        if (nargs == 3)
            light_switch(a.ints[2], 1);
        else
            complain("!Wrong number of parameters.");
    } else if (match_prefix(w1, "off") || match_prefix(w1, "unbind")) {
        if (nargs == 1)
            light_switch(current_light, 0);
        else if (match_prefix(w2, "all"))
            light_switch_all(0);
        else
            light_switch(a.ints[1], 0);
    } else if (match_prefix(w1, "unsat")) {
        light_unsaturate();
    } else if (match_prefix(w1, "brighten")) {
        brighten_lights(r2);
    } else if (match_prefix(w1, "reset")) {
        init_lighting();
    }
    return 1;
}

int gloption_action(CommandArgs &a)
{
    if (!gloption_ready())
        return 1;
    const char *w1 = a.words[1], *w2 = a.words[2];
    if (match_prefix(w1, "polygonmode")) {
        // Only the first letter of the word counts. A missing or different word gives
        // POLYGON_UNCHANGED, which leaves GL's mode alone without a message.
        PolygonMode mode = w2[0] == 'f'   ? POLYGON_FILL
                           : w2[0] == 'l' ? POLYGON_LINE
                           : w2[0] == 'p' ? POLYGON_POINT
                                          : POLYGON_UNCHANGED;
        gloption_polygon_mode(mode);
    } else if (match_prefix(w1, "shademodel")) {
        // No word after the option means smooth.
        bool smooth = a.nargs - 1 <= 0 || match_prefix(w2, "gouraud") || match_prefix(w2, "smooth");
        // Words that are neither smooth, gouraud nor flat end as SHADE_UNCHANGED, so a misspelling
        // changes nothing.
        gloption_shade_model(smooth ? SHADE_SMOOTH : match_prefix(w2, "flat") ? SHADE_FLAT : SHADE_UNCHANGED);
    } else if (match_prefix(w1, "reset")) {
        gloption_reset();
    } else if (match_prefix(w1, "backface")) {
        gloption_backface(a.ints[1]);
    } else if (match_prefix(w1, "swapbuffers")) {
        gloption_swap_buffers();
    } else if (match_prefix(w1, "silhouette")) {
        gloption_silhouette(a.ints[1]);
    } else if (match_prefix(w1, "tess")) {
        gloption_tessellation(a.ints[1]);
    } else {
        complain("!Unknown option, choose from: polygonmode  shademodel  backface\nsilhouette  tess  reset");
    }
    return 1;
}
