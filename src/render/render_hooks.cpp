#include "render/render_hooks.h"

#include <GL/gl.h>

#include "command/command.h"

[[gnu::weak]] void draw_knot() {}
[[gnu::weak]] void (*scene_draw_function)() = draw_knot;
[[gnu::weak]] double nonprop_scale[3] = {1.0, 1.0, 1.0};
[[gnu::weak]] int clear_mask = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
[[gnu::weak]] int double_buffered = 1;
[[gnu::weak]] void set_background_colour(int packed)
{
    glClearColor((packed & 255) / 255.0f, ((packed >> 8) & 255) / 255.0f, ((packed >> 16) & 255) / 255.0f,
                 ((unsigned)packed >> 24) / 255.0f);
}
[[gnu::weak]] int glowing_exposure_count = 2;
[[gnu::weak]] void set_packed_colour(int packed)
{
    glColor4ub(packed & 255, (packed >> 8) & 255, (packed >> 16) & 255, ((unsigned)packed >> 24) & 255);
}
[[gnu::weak]] void blendfunction_command(const char *, const char *, int) {}
[[gnu::weak]] void zbuffer_command(int on)
{
    if (on)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
}
[[gnu::weak]] void init_materials() {}
[[gnu::weak]] void init_lighting() {}
[[gnu::weak]] int silhouette_on = 0;
[[gnu::weak]] void draw_silhouette() {}

[[gnu::weak]] int interaction_mode = 0;

[[gnu::weak]] void stereo_setup(int, int) {}
[[gnu::weak]] void display_stereo() {}
[[gnu::weak]] void display_sidebyside() {}
[[gnu::weak]] void stereo_set_camera(const Vector *, const Vector *, const Vector *) {}

[[gnu::weak]] void accbuffer_frame() {}
