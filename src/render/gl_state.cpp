// GL state commands of the view window (only with graphics).
#include "render/gl_state.h"

#include <GL/gl.h>
#include <cstring>

#include "command/command.h"
#include "render/draw_knot.h"
#include "render/pending_hooks.h"
#include "render/primitives.h"

int blending_on = 0;
int flat_shading = 0;
int silhouette_on = 0;
static GLenum blend_source = GL_SRC_ALPHA, blend_destination = GL_ONE_MINUS_SRC_ALPHA;

void zfunction_command(const char *word, int nargs)
{
    if (!graphics_enabled)
        return;
    static const struct {
        const char *name;
        GLenum test;
    } tests[] = {{"less", GL_LESS},         {"lequal", GL_LEQUAL}, {"equal", GL_EQUAL}, {"greater", GL_GREATER},
                 {"notequal", GL_NOTEQUAL}, {"gequal", GL_GEQUAL}, {"never", GL_NEVER}, {"always", GL_ALWAYS}};
    GLenum test = GL_LESS;
    if (nargs > 0) {
        bool found = false;
        for (const auto &t : tests)
            if (match_prefix(word, t.name)) {
                test = t.test;
                found = true;
                break;
            }
        if (!found) {
            complain("!Unknown option.");
            return;
        }
    }
    view_window_make_current();
    glDepthFunc(test);
    sv::dirty = 1;
}

struct BlendFactor {
    const char *name;
    GLenum factor;
    bool source_ok, destination_ok;
};

static const BlendFactor blend_factors[] = {
    {"zero", GL_ZERO, true, true},
    {"one", GL_ONE, true, true},
    {"dc", GL_DST_COLOR, true, false},
    {"mdc", GL_ONE_MINUS_DST_COLOR, true, false},
    {"sa", GL_SRC_ALPHA, true, true},
    {"msa", GL_ONE_MINUS_SRC_ALPHA, true, true},
    {"da", GL_DST_ALPHA, true, true},
    {"mda", GL_ONE_MINUS_DST_ALPHA, true, true},
    {"min-sa-mda", GL_SRC_ALPHA_SATURATE, true, false},
    {"min_sa_mda", GL_SRC_ALPHA_SATURATE, true, false},
    {"sc", GL_SRC_COLOR, false, true},
    {"msc", GL_ONE_MINUS_SRC_COLOR, false, true},
};

static const BlendFactor *find_blend_factor(const char *name)
{
    for (const BlendFactor &f : blend_factors)
        if (strcmp(name, f.name) == 0)
            return &f;
    return nullptr;
}

static void blending_off()
{
    glDisable(GL_BLEND);
    blending_on = 0;
}

void blendfunction_command(const char *source, const char *destination, int nargs)
{
    if (!graphics_enabled)
        return;
    view_window_make_current();
    if (nargs >= 1 && match_prefix(source, "off")) {
        if (blending_on)
            sv::dirty = 1;
        blending_off();
        blend_source = GL_SRC_ALPHA;
        blend_destination = GL_ONE_MINUS_SRC_ALPHA;
        glBlendFunc(blend_source, blend_destination);
        return;
    }
    if (nargs != 2) {
        complain("!needs two parameters");
        return;
    }
    const BlendFactor *s = find_blend_factor(source), *d = find_blend_factor(destination);
    if (!s || !d) {
        complain("!unknown blending functions");
        return;
    }
    if (!s->source_ok || !d->destination_ok) {
        complain("!illegal blending function");
        blending_off();
        return;
    }
    if (s->factor == blend_source && d->factor == blend_destination)
        return;
    blend_source = s->factor;
    blend_destination = d->factor;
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
    silhouette_on = on;
    view_window_make_current();
    redisplay_view();
}

void draw_silhouette()
{
    if (!graphics_enabled)
        return;
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT);
    glLineWidth((float)(4 * line_width_factor));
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
