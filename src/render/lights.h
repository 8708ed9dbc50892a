// GL options and lights: one record per fixed-function GL light, the
// `light` command that edits, switches and lists them, and `gloption`,
// a few switches of the view window's GL rendering state.
//
// Colours are red, green, blue, alpha in 0..1; positions are GL_POSITION
// values (w = 0 a directional light).  A light's position is transformed
// by the model-view matrix current when it is switched on.
#pragma once

#include "render/gl_state.h"

struct Light {
    float ambient[4];
    float colour[4];  // GL_DIFFUSE
    float specular[4];
    float position[4];
    int on;
};

// The highest light number `light define` accepts, whatever GL offers.
constexpr int LIGHT_DEFINE_MAX = 7;

extern Light *lights;
extern int light_count;
extern int current_light;
extern int twosided_lighting;

// Every light to its defaults (white, directional from +z, off), lighting
// on, light 0 on; reads the two-sided lighting switch file the first time.
void init_lighting();
void light_switch(int n, int on);
void light_info(int n);
void brighten_lights(double amount);
// The editing routines of `light`.  Each does nothing without graphics;
// each makes the view window current and sets the lights up the first time.

// The four-valued fields of a light that `light` edits.
enum LightField { LIGHT_AMBIENT, LIGHT_DIFFUSE, LIGHT_SPECULAR, LIGHT_POSITION };
// Sets a field of `current_light` to (a, b, c, d) and reloads the light
// when it is on.
void light_set_field(LightField field, double a, double b, double c, double d);
// The colour of `current_light` from hue, saturation and value, alpha 1.
void light_set_hue(double hue, double saturation, double value);
// "light off all", then every light that is on with "light on N".
void light_list_on();
// Makes light n the one the editing routines change; 0 .. LIGHT_DEFINE_MAX.
void light_define(int n);
// Every light on, or every light off.
void light_switch_all(int on);
// Every light that is on gets the grey of its colour's mean.
void light_unsaturate();

enum LightModel { LIGHT_MODEL_LOCAL, LIGHT_MODEL_INFINITE, LIGHT_MODEL_TWOSIDED, LIGHT_MODEL_ONESIDED };
void light_model_set(LightModel model);

// The switches of `gloption`; each ends by setting `dirty`.
enum PolygonMode { POLYGON_UNCHANGED, POLYGON_FILL, POLYGON_LINE, POLYGON_POINT };
void gloption_polygon_mode(PolygonMode mode);
void gloption_shade_model(ShadeModel model);
// Fill mode and smooth shading.
void gloption_reset();
void gloption_backface(int on);
void gloption_swap_buffers();
void gloption_silhouette(int on);
void gloption_tessellation(int mode);
// The lighting hook of the knot drawing pass; does nothing.
void empty_lighting_hook();

struct CommandArgs;
int light_action(CommandArgs &args);
int gloption_action(CommandArgs &args);
