// The `fog` command.  The first use sets up linear fog from 7 to 10 with
// density 0.2 in the current clear colour, disabled until "on".
#include "render/fog.h"

#include <GL/gl.h>

#include "command/command.h"
#include "render/pending_hooks.h"

// Set by initialise_fog and never cleared, so the defaults are not written again over the user's
// settings.
static bool fog_initialised = false;
static float fog_colour[4];
static GLint fog_mode = GL_LINEAR;

// Needs the view window's context to be current. The colour is copied at this moment; a later
// change of the clear colour does not reach the fog until this runs again.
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
    // GL uses the density only in the two exponential modes, and start and end only in linear
    // mode, so this value waits for a change of mode.
    glFogf(GL_FOG_DENSITY, 0.2f);
}

void fog_report()
{
    if (!fog_ready())
        return;
    float density, start, end, colour[4];
    GLint mode;
    // Read back from GL and not from the copies kept here, so the report shows the state in force.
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

bool fog_ready()
{
    if (!graphics_enabled)
        return false;
    // The context comes first, because the setup and the GL calls that callers make next act on
    // whichever context is current.
    view_window_make_current();
    if (!fog_initialised)
        initialise_fog();
    return true;
}

void fog_switch(int on)
{
    if (!fog_ready())
        return;
    if (on) {
        glEnable(GL_FOG);
    } else {
        if (!glIsEnabled(GL_FOG))
            return;
        glDisable(GL_FOG);
    }
    post_redisplay();
}

void fog_set_mode(FogMode mode)
{
    if (!fog_ready())
        return;
    // Any value but FOG_EXP and FOG_EXP2 falls to GL_LINEAR.
    fog_mode = mode == FOG_EXP ? GL_EXP : mode == FOG_EXP2 ? GL_EXP2 : GL_LINEAR;
    glFogi(GL_FOG_MODE, fog_mode);
    post_redisplay();
}

// In linear mode GL keeps (end - z) / (end - start) of the surface colour: with 7 and 10, a point
// at distance 8.5 is half fogged.
void fog_set_range(double start, double end)
{
    if (!fog_ready())
        return;
    glFogf(GL_FOG_START, (float)start);
    glFogf(GL_FOG_END, (float)end);
    post_redisplay();
}

void fog_set_start(double start)
{
    if (!fog_ready())
        return;
    glFogf(GL_FOG_START, (float)start);
    post_redisplay();
}

void fog_set_end(double end)
{
    if (!fog_ready())
        return;
    glFogf(GL_FOG_END, (float)end);
    post_redisplay();
}

void fog_set_density(double density)
{
    if (!fog_ready())
        return;
    // GL rejects a negative density and keeps the previous one. In GL_EXP mode 0.2 leaves exp(-0.2
    // * 5), about 0.37, of the surface colour at distance 5.
    glFogf(GL_FOG_DENSITY, (float)density);
    post_redisplay();
}

void fog_set_colour(double red, double green, double blue, double alpha)
{
    if (!fog_ready())
        return;
    fog_colour[0] = (float)red, fog_colour[1] = (float)green, fog_colour[2] = (float)blue, fog_colour[3] = (float)alpha;
    glFogfv(GL_FOG_COLOR, fog_colour);
    post_redisplay();
}

void fog_take_clear_colour()
{
    if (!fog_ready())
        return;
    take_clear_colour();
    post_redisplay();
}
