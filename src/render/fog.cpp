// The `fog` command.  The first use sets up linear fog from 7 to 10 with
// density 0.2 in the current clear colour, disabled until "on".
#include "render/fog.h"

#include <GL/gl.h>

#include "common/common.h"
#include "render/render.h"

static bool fog_initialised = false;
static float fog_colour[4];
static GLint fog_mode = GL_LINEAR;

static void take_clear_colour()
{
    glGetFloatv(GL_COLOR_CLEAR_VALUE, fog_colour);
    glFogfv(GL_FOG_COLOR, fog_colour);
}

static void initialise_fog()
{
    fog_initialised = true;
    take_clear_colour();
    fog_mode = GL_LINEAR;
    glFogi(GL_FOG_MODE, fog_mode);
    glFogf(GL_FOG_START, 7.0f);
    glFogf(GL_FOG_END, 10.0f);
    glFogf(GL_FOG_DENSITY, 0.2f);
}

static void report_fog()
{
    float density, start, end, colour[4];
    GLint mode;
    glGetFloatv(GL_FOG_DENSITY, &density);
    glGetFloatv(GL_FOG_START, &start);
    glGetFloatv(GL_FOG_END, &end);
    glGetFloatv(GL_FOG_COLOR, colour);
    glGetIntegerv(GL_FOG_MODE, &mode);
    snprintf(message_buffer, sizeof message_buffer,
             "density = %f, start = %f, end = %f\ncolour = (%f, %f, %f, %f), mode = ", density, start, end,
             colour[0], colour[1], colour[2], colour[3]);
    print_message(message_buffer);
    if (mode == GL_LINEAR)
        print_message("linear.\n");
    else if (mode == GL_EXP)
        print_message("exp.\n");
    else if (mode == GL_EXP2)
        print_message("exp2.\n");
    print_message("fog is currently ");
    print_message(glIsEnabled(GL_FOG) ? "enabled.\n" : "disabled.\n");
}

void fog_command(const char *first, const char *second, int nargs, double v1, double v2, double v3, double v4)
{
    if (!graphics_enabled)
        return;
    view_window_make_current();
    if (!fog_initialised)
        initialise_fog();
    if (nargs <= 0) {
        report_fog();
        return;
    }
    if (match_prefix(first, "on")) {
        glEnable(GL_FOG);
    } else if (match_prefix(first, "off")) {
        if (!glIsEnabled(GL_FOG))
            return;
        glDisable(GL_FOG);
    } else if (match_prefix(first, "mode")) {
        if (match_prefix(second, "linear"))
            fog_mode = GL_LINEAR;
        else if (match_prefix(second, "exp"))
            fog_mode = GL_EXP;
        else if (match_prefix(second, "exp2"))
            fog_mode = GL_EXP2;
        else {
            complain("!Unknown for mode, choose from (linear, exp, exp2).");
            return;
        }
        glFogi(GL_FOG_MODE, fog_mode);
    } else if (match_prefix(first, "range")) {
        glFogf(GL_FOG_START, (float)v1);
        glFogf(GL_FOG_END, (float)v2);
    } else if (match_prefix(first, "density")) {
        glFogf(GL_FOG_DENSITY, (float)v1);
    } else if (match_prefix(first, "start")) {
        glFogf(GL_FOG_START, (float)v1);
    } else if (match_prefix(first, "end")) {
        glFogf(GL_FOG_END, (float)v1);
    } else if (match_prefix(first, "colour") || match_prefix(first, "color")) {
        if (nargs > 1) {
            fog_colour[0] = (float)v1, fog_colour[1] = (float)v2, fog_colour[2] = (float)v3, fog_colour[3] = (float)v4;
            glFogfv(GL_FOG_COLOR, fog_colour);
        } else {
            take_clear_colour();
        }
    } else {
        complain("!Unknown option.");
        return;
    }
    post_redisplay();
}
