// GL options and lights: one record per fixed-function GL light, the
// `light` command that edits, switches and lists them, and `gloption`,
// a few switches of the view window's GL rendering state.
//
// Colours are red, green, blue, alpha in 0..1; positions are GL_POSITION
// values (w = 0 a directional light).  A light's position is transformed
// by the model-view matrix current when it is switched on.
#pragma once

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
void light_model_command(const char *word);
// word1, word2 the first two argument words, n2, n3 the integers of words
// 2 and 3, r2 .. r5 the reals of words 2 to 5.
void light_command(const char *word1, const char *word2, int n2, int n3, int nargs, double r2, double r3, double r4,
                   double r5);
// word1, word2 the first two argument words, n2 the integer of word 2.
void gloption_command(const char *word1, const char *word2, int n2, int nargs);
// The lighting hook of the knot drawing pass; does nothing.
void empty_lighting_hook();

struct CommandArgs;
int light_action(CommandArgs &args);
int gloption_action(CommandArgs &args);
