// `GLinfo` and `glmatrix`: what OpenGL says about the view window.
//
// GLinfo prints the version, vendor and renderer strings, then on request
// the extensions or the limits of the view window's frame buffer, and
// records whether the accumulation buffer is a hardware one (more than 7
// green bits).  glmatrix prints GL's projection and modelview matrices and
// the view rotation.  Both ask GL in the view window's context; before the
// view window exists there is nothing to ask and they print nothing.
#include <GL/gl.h>
#include <cstdio>
#include <initializer_list>

#include "command/command.h"
#include "command/dispatcher_actions.h"
#include "model/vector.h"
#include "render/render.h"

static void print_gl_string(const char *label, GLenum name)
{
    const GLubyte *text = glGetString(name);
    print_message(label);
    print_message(text ? (const char *)text : "");
    print_message("\n");
}

static GLint gl_integer(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// "R G B A (bits in red, green, blue, alpha channels)\n" of four GL bit
// counts.
static void print_channel_bits(GLenum red, GLenum green, GLenum blue, GLenum alpha)
{
    for (GLenum name : {red, green, blue})
        print_message_d("%d ", gl_integer(name));
    print_message_d("%d (bits in red, green, blue, alpha channels)\n", gl_integer(alpha));
}

static void print_gl_range(const char *format, GLenum range, GLenum granularity)
{
    GLfloat bounds[2] = {0, 0}, step = 0;
    glGetFloatv(range, bounds);
    glGetFloatv(granularity, &step);
    snprintf(message_buffer, sizeof message_buffer, format, bounds[0], bounds[1], step);
    print_message(message_buffer);
}

static void print_gl_limits()
{
    print_gl_range("Point sizes from %f to %f with granularity %f.\n", GL_POINT_SIZE_RANGE,
                   GL_POINT_SIZE_GRANULARITY);
    print_gl_range("Line widths from %f to %f with granularity %f.\n", GL_LINE_WIDTH_RANGE,
                   GL_LINE_WIDTH_GRANULARITY);
    print_message("draw buffer: ");
    print_channel_bits(GL_RED_BITS, GL_GREEN_BITS, GL_BLUE_BITS, GL_ALPHA_BITS);
    print_message_d("depth buffer: %d bits,  ", gl_integer(GL_DEPTH_BITS));
    print_message_d("stencil buffer: %d bits\n", gl_integer(GL_STENCIL_BITS));
    print_message("accumulation buffer: ");
    print_channel_bits(GL_ACCUM_RED_BITS, GL_ACCUM_GREEN_BITS, GL_ACCUM_BLUE_BITS, GL_ACCUM_ALPHA_BITS);
    print_message_d("max texture size: %d,  ", gl_integer(GL_MAX_TEXTURE_SIZE));
    print_message_d("max hardware lights: %d,  ", gl_integer(GL_MAX_LIGHTS));
    print_message_d("number aux buffers: %d\n", gl_integer(GL_AUX_BUFFERS));
    print_message("use the command `GLinfo ext' to see supported extensions\n");
}

void glinfo_command(GlInfoDetail detail)
{
    if (!graphics_enabled) {
        print_message("Not running in graphics mode.\n");
        return;
    }
    if (!set_slot_window_current(VIEW_SLOT))
        return;
    print_gl_string("OpenGL version: ", GL_VERSION);
    print_gl_string("Vendor: ", GL_VENDOR);
    print_gl_string("Renderer: ", GL_RENDERER);
    hardware_accum_available = gl_integer(GL_ACCUM_GREEN_BITS) > 7;
    if (detail == GLINFO_EXTENSIONS)
        print_gl_string("Extensions: ", GL_EXTENSIONS);
    else if (detail == GLINFO_LIMITS)
        print_gl_limits();
}

void glmatrix_command()
{
    if (!graphics_enabled || !set_slot_window_current(VIEW_SLOT))
        return;
    Mat4 projection, modelview;
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    print_message("Projection matrix:\n");
    print_mat4(projection);
    print_message("Viewing matrix:\n");
    print_mat4(modelview);
    print_message("Rotation matrix:\n");
    print_mat4(view_rotation);
}

// `GLinfo`, `GLinfo ext`, `GLinfo WORD` (any other word: the limits).
int glinfo_action(CommandArgs &args)
{
    GlInfoDetail detail = GLINFO_STRINGS;
    if (args.nargs > 0)
        detail = match_prefix(args.words[1], "ext") ? GLINFO_EXTENSIONS : GLINFO_LIMITS;
    glinfo_command(detail);
    return 1;
}

int glmatrix_action(CommandArgs &)
{
    glmatrix_command();
    return 1;
}
