// Backdrop, background image and sky box.  The backdrop is a shaded quad
// over the whole viewport at the far end of the depth range, its four
// corner colours set by `drop'.  The background image and the sky box are
// not built yet: no image is shown, the sky box cannot be loaded and
// `3doptions bgimage' says it is not available.
#include "extras/extras.h"

#include <GL/gl.h>

#include "common/common.h"
#include "common/settings_vars.h"
#include "extras/upcalls.h"
#include "model/colour.h"

uint8_t background_image_on = 0;
BackdropCorner backdrop_corners[4];

void reset_backdrop_colours()
{
    const bool anaglyph = extras_upcalls.anaglyph_on && extras_upcalls.anaglyph_on();
    const uint32_t low = anaglyph ? 0xff555555u : 0xff884422u, high = anaglyph ? 0xff292929u : 0xff330033u;
    backdrop_corners[0].colour = backdrop_corners[1].colour = low;
    backdrop_corners[2].colour = backdrop_corners[3].colour = high;
}

void drop_command(const char *word, const char *colour_word, int n, double x, double y, double z)
{
    (void)n;
    if (word[0] && match_prefix(word, "all"))
        return;
    const char corner = word[0] ? word[1] : 0;
    if (corner < 'a' || corner > 'd') {
        complain("!Bad value for index.");
        return;
    }
    BackdropCorner &c = backdrop_corners[corner - 'a'];
    if (word[0] == 'p')
        c.position = {x, y, z};
    else if (word[0] == 'c') {
        int r = 0, g = 0, b = 0;
        double dr, dg, db;
        parse_colour_to_ints_and_doubles(colour_word, &r, &g, &b, &dr, &dg, &db);
        if (extras_upcalls.anaglyph_on && extras_upcalls.anaglyph_on())
            r = g = b = (r + g + b) / 3;
        c.colour = (uint32_t)(r & 255) | (uint32_t)(g & 255) << 8 | (uint32_t)(b & 255) << 16 | 0xff000000u;
    } else {
        complain("!Unknown option.");
        return;
    }
    sv::dirty = 1;
}

int drop_action(CommandArgs &args)
{
    drop_command(args.nargs >= 1 ? args.words[1] : "", args.nargs >= 2 ? args.words[2] : "", args.nargs,
                 args.reals[1], args.reals[2], args.reals[3]);
    return 1;
}

void draw_background_image() {}

uint8_t background_image_alpha = 0;

void draw_background_quad() {}

void draw_backdrop()
{
    int viewport[4] = {0, 0, 0, 0};
    if (extras_upcalls.projection_viewport)
        extras_upcalls.projection_viewport(viewport);
    const int x0 = viewport[0], y0 = viewport[1], w = viewport[2], h = viewport[3];
    const double window[4][2] = {{(double)x0, (double)y0}, {(double)(x0 + w), (double)y0},
                                 {(double)(x0 + w), (double)(y0 + h)}, {(double)x0, (double)(y0 + h)}};
    for (int k = 0; k < 4; ++k) {
        const double in[3] = {window[k][0], window[k][1], 0.999};
        double out[3] = {0, 0, 0};
        if (extras_upcalls.unproject_point_camera)
            extras_upcalls.unproject_point_camera(out, in);
        backdrop_corners[k].position = {out[0], out[1], out[2]};
    }
    glShadeModel(GL_SMOOTH);
    glBegin(GL_POLYGON);
    for (const BackdropCorner &c : backdrop_corners) {
        glColor4ub((GLubyte)(c.colour & 255), (GLubyte)(c.colour >> 8 & 255), (GLubyte)(c.colour >> 16 & 255),
                   (GLubyte)(c.colour >> 24));
        glVertex3d(c.position.x, c.position.y, c.position.z);
    }
    glEnd();
    if (extras_upcalls.set_packed_colour)
        extras_upcalls.set_packed_colour((int)threed.cole);
}

bool load_skybox()
{
    complain("!`special skybox' is not available in this build");
    return false;
}

bool background_image_option(const char *, const char *, const char *, int)
{
    complain("!`3doptions bgimage' is not available in this build");
    return false;
}
