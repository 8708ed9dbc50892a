// Small GL state commands of the view window: depth test function,
// blending, face culling, depth buffer, shade model and silhouettes.  All
// act only with graphics.
#pragma once

// The depth tests of `zfunction`, in the order its words are matched.
enum DepthTest {
    DEPTH_LESS,
    DEPTH_LEQUAL,
    DEPTH_EQUAL,
    DEPTH_GREATER,
    DEPTH_NOTEQUAL,
    DEPTH_GEQUAL,
    DEPTH_NEVER,
    DEPTH_ALWAYS,
};
void zfunction_set(DepthTest test);

// The blending factors of `blendfunction`; the destination colour ones
// and the saturate one serve only as source, the source colour ones only
// as destination.
enum BlendFactor {
    BLEND_ZERO,
    BLEND_ONE,
    BLEND_DST_COLOR,
    BLEND_ONE_MINUS_DST_COLOR,
    BLEND_SRC_ALPHA,
    BLEND_ONE_MINUS_SRC_ALPHA,
    BLEND_DST_ALPHA,
    BLEND_ONE_MINUS_DST_ALPHA,
    BLEND_SRC_ALPHA_SATURATE,
    BLEND_SRC_COLOR,
    BLEND_ONE_MINUS_SRC_COLOR,
};
// Blending off, the factors back to source alpha, one minus source alpha.
void blendfunction_off();
// Blending on with the two factors; an illegal pair is refused and
// blending goes off.
void blendfunction_set(BlendFactor source, BlendFactor destination);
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
