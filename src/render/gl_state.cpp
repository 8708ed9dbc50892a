// GL state commands of the view window (only with graphics).
#include "render/gl_state.h"

#include <GL/gl.h>
#include <cstring>

#include "common/common.h"
#include "export/export.h"
#include "render/draw_knot.h"
#include "render/primitives.h"
#include "render/render.h"

int blending_on = 0;
int flat_shading = 0;
int silhouette_on = 0;
static GLenum blend_source = GL_SRC_ALPHA, blend_destination = GL_ONE_MINUS_SRC_ALPHA;

void zfunction_set(DepthTest test)
{
    if (!graphics_enabled)
        return;
    // Indexed by the DepthTest value, so the entries must stay in the order of that enum:
    // DEPTH_GEQUAL is 5 and picks GL_GEQUAL.
    static const GLenum gl_tests[] = {GL_LESS,     GL_LEQUAL, GL_EQUAL, GL_GREATER,
                                      GL_NOTEQUAL, GL_GEQUAL, GL_NEVER, GL_ALWAYS};
    view_window_make_current();
    glDepthFunc(gl_tests[test]);
    sv::dirty = 1;
}

// GL's factor of each BlendFactor, and whether it may stand as the source
// or the destination.
static const struct {
    // Rows are found by the BlendFactor value and must follow the order of that enum:
    // BLEND_DST_COLOR is 2 and finds GL_DST_COLOR, which may be a source but not a destination.
    GLenum factor;
    bool source_ok, destination_ok;
} blend_factors[] = {
    {GL_ZERO, true, true},
    {GL_ONE, true, true},
    {GL_DST_COLOR, true, false},
    {GL_ONE_MINUS_DST_COLOR, true, false},
    {GL_SRC_ALPHA, true, true},
    {GL_ONE_MINUS_SRC_ALPHA, true, true},
    {GL_DST_ALPHA, true, true},
    {GL_ONE_MINUS_DST_ALPHA, true, true},
    {GL_SRC_ALPHA_SATURATE, true, false},
    {GL_SRC_COLOR, false, true},
    {GL_ONE_MINUS_SRC_COLOR, false, true},
};

static void blending_off()
{
    glDisable(GL_BLEND);
    blending_on = 0;
}

void blendfunction_off()
{
    if (!graphics_enabled)
        return;
    view_window_make_current();
    // The picture changes only if blending was on, so the flag has to be read before blending_off
    // clears it.
    if (blending_on)
        sv::dirty = 1;
    blending_off();
    blend_source = GL_SRC_ALPHA;
    blend_destination = GL_ONE_MINUS_SRC_ALPHA;
    glBlendFunc(blend_source, blend_destination);
}

void blendfunction_set(BlendFactor source, BlendFactor destination)
{
    if (!graphics_enabled)
        return;
    view_window_make_current();
    // Each side is checked by its own flag: BLEND_SRC_COLOR is refused as source though it is
    // accepted as destination. A refusal leaves the stored factors as they were.
    if (!blend_factors[source].source_ok || !blend_factors[destination].destination_ok) {
        complain("!illegal blending function");
        blending_off();
        return;
    }
    GLenum s = blend_factors[source].factor, d = blend_factors[destination].factor;
    if (s == blend_source && d == blend_destination)
        return;
    blend_source = s;
    blend_destination = d;
    if (sv::verbose >= 2) {
        snprintf(message_buffer, sizeof message_buffer, "blending functions set to %d, %d\n", (int)blend_source,
                 (int)blend_destination);
        print_message(message_buffer);
    }
    glBlendFunc(blend_source, blend_destination);
    glEnable(GL_BLEND);
    blending_on = 1;
    sv::dirty = 1;
}

void backface_command(int on)
{
    if (!graphics_enabled)
        return;
    view_window_make_current();
    if (on)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    redisplay_view();
}

void zbuffer_command(int on)
{
    if (!graphics_enabled)
        return;
    view_window_make_current();
    if (on)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    sv::dirty = 1;
    redisplay_view();
}

void set_shade_model(ShadeModel model)
{
    if (!graphics_enabled)
        return;
    view_window_make_current();
    // GL is touched only when flat_shading shows a real change. SHADE_UNCHANGED meets neither test
    // and falls through.
    if (model == SHADE_SMOOTH && flat_shading) {
        glShadeModel(GL_SMOOTH);
        flat_shading = 0;
        sv::dirty = 1;
    } else if (model == SHADE_FLAT && !flat_shading) {
        glShadeModel(GL_FLAT);
        flat_shading = 1;
        sv::dirty = 1;
    }
}

void set_silhouette(int on)
{
    if (!graphics_enabled)
        return;
    // Stored before the redisplay, so that a redraw made there can see the new value.
    silhouette_on = on;
    view_window_make_current();
    redisplay_view();
}

// Draws the scene once more through scene_draw_function with front faces culled and back faces as
// wide outlines. Part of a line's width reaches past the edge of the shape, which leaves a black
// rim around it.
void draw_silhouette()
{
    if (!graphics_enabled)
        return;
    // The saved groups cover each state set below: blend function, cull face and polygon mode,
    // line width, colour and the enable flags. A new state change here needs its group in the
    // mask, or it leaks into later drawing.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT);
    glLineWidth((float)(4 * image_tile_scale));
    glColor3d(0, 0, 0);
    glCullFace(GL_FRONT);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPolygonMode(GL_BACK, GL_LINE);
    scene_draw_function();
    glPopAttrib();
}
