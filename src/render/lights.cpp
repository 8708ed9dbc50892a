#include "render/lights.h"

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <cstdio>
#include <cstdlib>

#include "common/common.h"
#include "render/colour_function.h"
#include "render/gl_state.h"
#include "render/primitives.h"
#include "render/windows.h"

Light *lights = nullptr;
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
    if (!lights) {
        GLint n = 0;
        glGetIntegerv(GL_MAX_LIGHTS, &n);
        light_count = n > 0 ? n : 8;
        // GL promises at least eight lights; `light define` may name any.
        int records = light_count > LIGHT_DEFINE_MAX + 1 ? light_count : LIGHT_DEFINE_MAX + 1;
        lights = (Light *)calloc(records, sizeof(Light));
        if (!lights) {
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
    light_switch(0, 1);
    sv::dirty = 1;
}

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
        if (!l.on)
            return;
        glDisable(GL_LIGHT0 + n);
    }
    l.on = on;
    sv::dirty = 1;
}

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

void light_model_command(const char *word)
{
    if (match_prefix(word, "local")) {
        glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
        print_message("Lighting model set to local viewer.\n");
    } else if (match_prefix(word, "infinite")) {
        glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0);
        print_message("Lighting model set to infinite viewer.\n");
    } else if (match_prefix(word, "twosided")) {
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
        print_message("Lighting model set to twosided.\n");
    } else if (match_prefix(word, "onesided")) {
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
        print_message("Lighting model set to onesided.\n");
    } else {
        print_message_s("Unknown option: `%s' (choose from: local infinite twosided onesided)\n", word);
        return;
    }
    post_redisplay();
}

// Sets a colour of the current light and reloads the light when it is on.
static void set_current(float *field, double a, double b, double c, double d)
{
    set4(field, (float)a, (float)b, (float)c, (float)d);
    if (lights[current_light].on)
        light_switch(current_light, 1);
}

void light_command(const char *w1, const char *w2, int n2, int n3, int nargs, double r2, double r3, double r4,
                   double r5)
{
    if (!graphics_enabled)
        return;
    view_window_make_current();
    if (!lights)
        init_lighting();
    if (!lights)
        return;
    Light &cur = lights[current_light];
    if (nargs <= 0) {
        light_info(current_light);
    } else if (match_prefix(w1, "ambient")) {
        set_current(cur.ambient, r2, r3, r4, r5);
    } else if (match_prefix(w1, "info")) {
        print_message("light off all\n");
        for (int i = 0; i < light_count; ++i)
            if (lights[i].on) {
                light_info(i);
                print_message_d("light on %d\n", i);
            }
    } else if (match_prefix(w1, "colour") || match_prefix(w1, "color") || match_prefix(w1, "diffuse")) {
        set_current(cur.colour, r2, r3, r4, r5);
    } else if (match_prefix(w1, "specular")) {
        set_current(cur.specular, r2, r3, r4, r5);
    } else if (match_prefix(w1, "hcolour") || match_prefix(w1, "hcolor")) {
        double r = 0, g = 0, b = 0;
        colour_function(&r, &g, &b, r2, r3, r4);
        set_current(cur.colour, r, g, b, 1.0);
    } else if (match_prefix(w1, "position")) {
        set_current(cur.position, r2, r3, r4, nargs < 5 ? 1.0 : r5);
    } else if (match_prefix(w1, "attenuation") || match_prefix(w1, "spotlight") ||
               match_prefix(w1, "spotdirection")) {
        complain("!Not implemented yet.");
    } else if (match_prefix(w1, "model")) {
        light_model_command(w2);
    } else if (match_prefix(w1, "define")) {
        if (n2 < 0 || n2 > LIGHT_DEFINE_MAX) {
            complain("!Out of range error for parameter.");
            return;
        }
        current_light = n2;
        if (sv::verbose)
            print_message_d("Defining light %d.\n", n2);
    } else if (match_prefix(w1, "on")) {
        if (nargs == 1)
            light_switch(current_light, 1);
        else if (match_prefix(w2, "all"))
            for (int i = 0; i < light_count; ++i)
                light_switch(i, 1);
        else
            light_switch(n2, 1);
    } else if (match_prefix(w1, "bind")) {
        if (nargs == 1)
            return;
        if (nargs == 3)
            light_switch(n3, 1);
        else
            complain("!Wrong number of parameters.");
    } else if (match_prefix(w1, "off") || match_prefix(w1, "unbind")) {
        if (nargs == 1)
            light_switch(current_light, 0);
        else if (match_prefix(w2, "all"))
            for (int i = 0; i < light_count; ++i)
                light_switch(i, 0);
        else
            light_switch(n2, 0);
    } else if (match_prefix(w1, "unsat")) {
        for (int i = 0; i < light_count; ++i) {
            if (!lights[i].on)
                continue;
            float *c = lights[i].colour;
            c[0] = c[1] = c[2] = (c[0] + c[1] + c[2]) / 3;
            light_switch(i, 1);
        }
    } else if (match_prefix(w1, "brighten")) {
        brighten_lights(r2);
    } else if (match_prefix(w1, "reset")) {
        init_lighting();
    }
}

void gloption_command(const char *w1, const char *w2, int n2, int nargs)
{
    if (!graphics_enabled)
        return;
    view_window_make_current();
    if (match_prefix(w1, "polygonmode")) {
        switch (w2[0]) {
        case 'f': glPolygonMode(GL_FRONT_AND_BACK, GL_FILL); break;
        case 'l': glPolygonMode(GL_FRONT_AND_BACK, GL_LINE); break;
        case 'p': glPolygonMode(GL_FRONT_AND_BACK, GL_POINT); break;
        default: break;
        }
    } else if (match_prefix(w1, "shademodel")) {
        set_shade_model(w2, nargs - 1);
    } else if (match_prefix(w1, "reset")) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glShadeModel(GL_SMOOTH);
    } else if (match_prefix(w1, "backface")) {
        backface_command(n2);
    } else if (match_prefix(w1, "swapbuffers")) {
        if (glut_ready())
            glutSwapBuffers();
    } else if (match_prefix(w1, "silhouette")) {
        set_silhouette(n2 != 0);
    } else if (match_prefix(w1, "tess")) {
        set_tessellation_mode(n2);
    } else {
        complain("!Unknown option, choose from: polygonmode  shademodel  backface\nsilhouette  tess  reset");
        return;
    }
    sv::dirty = 1;
}

void empty_lighting_hook() {}

int light_action(CommandArgs &a)
{
    light_command(a.words[1], a.words[2], a.ints[1], a.ints[2], a.nargs, a.reals[1], a.reals[2], a.reals[3],
                  a.reals[4]);
    return 1;
}

int gloption_action(CommandArgs &a)
{
    gloption_command(a.words[1], a.words[2], a.ints[1], a.nargs);
    return 1;
}
