// Small GL state commands of the view window: depth test function,
// blending, face culling, depth buffer, shade model and silhouettes.  All
// act only with graphics.
#pragma once

void zfunction_command(const char *word, int nargs);
void blendfunction_command(const char *source, const char *destination, int nargs);
// Face culling on (non-zero) or off.
void backface_command(int on);
void zbuffer_command(int on);
// Smooth or flat shading; SHADE_UNCHANGED only makes the view current.
enum ShadeModel { SHADE_SMOOTH, SHADE_FLAT, SHADE_UNCHANGED };
void set_shade_model(ShadeModel model);
void set_silhouette(int on);
// Draws the scene's back faces as thick black lines.
void draw_silhouette();

extern int blending_on;
extern int flat_shading;
extern int silhouette_on;
