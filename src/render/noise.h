// Noise textures: Perlin's gradient noise on a lattice whose period equals
// the sampling frequency, four octaves (frequencies 4, 8, 16, 32) in the
// four channels of a 64 x 64 x 64 RGBA volume that tiles seamlessly.  The
// tables are built from the C library's generator seeded with 30757, so
// every build gives the same volume.
#pragma once

constexpr int noise_volume_size = 64;

// The lattice period (a power of two, at most 256); the tables are built
// again before the next evaluation.
void set_noise_period(int period);
// The noise of a point, within -1 ... 1.
double noise3(const double point[3]);
// The volume, 64^3 pixels of R, G, B, A bytes, x slowest and z fastest;
// the caller frees it.  Null without memory.
unsigned char *build_noise_volume();
// Builds the volume and uploads it to the bound GL 3-D texture.
void make_noise_texture_3d();
