// GLSL shader effects.  Not built yet: no shader program is loaded.
#include "extras/extras.h"

unsigned glsl_program = 0;
int glsl_use_bits = 0;
unsigned glsl_texture_3d = 0;
int bead_shader_on = 0;

void set_bead_shader_uniforms(int) {}

void glsl_reset() {}

int shaders_on = 0;
