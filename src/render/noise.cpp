// Noise textures: the gradient-noise volume that the shaders sample.
#include "render/noise.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <cstdlib>

#include "common/common.h"

static constexpr int MAX_PERIOD = 256;
// The second copy lets noise3 add two indices below the period without masking: at 256 the largest
// sum is 255 + 255 = 510.
static constexpr int TABLE_SIZE = MAX_PERIOD + MAX_PERIOD + 2;

struct NoisePeriod {
    int period = MAX_PERIOD;
    int mask = MAX_PERIOD - 1;
    // Starts true so that the first noise3 call builds the tables even if no period was ever set.
    bool start = true;
};
static NoisePeriod noise_period;

struct NoiseTables {
    int p[TABLE_SIZE];
    double g1[TABLE_SIZE];
    double g2[TABLE_SIZE][2];
    double g3[TABLE_SIZE][3];
};
static NoiseTables noise_tables;

void set_noise_period(int period)
{
    // The mask only works as a modulus for powers of two: 6 & 5 is 4, so 6 is refused and the old
    // period stays.
    if (period < 2 || period > MAX_PERIOD || (period & (period - 1)))
        return;
    noise_period.period = period;
    noise_period.mask = period - 1;
    noise_period.start = true;
}

// A fresh gradient component in -1 ... 1.
static double gradient_component(int B) { return (double)((rand() % (B + B)) - B) / B; }

static void normalise(double *v, int n)
{
    double s = 0;
    for (int i = 0; i < n; ++i)
        s += v[i] * v[i];
    s = sqrt(s);
    if (s == 0)
        return;  // a zero gradient stays zero: its corner contributes nothing
    for (int i = 0; i < n; ++i)
        v[i] /= s;
}

static void init_noise()
{
    NoiseTables &t = noise_tables;
    int B = noise_period.period;
    // This restarts the generator shared by the whole process. The order of the draws below fixes
    // the result, so adding, dropping or moving one changes the volume.
    srand(30757);
    for (int i = 0; i < B; ++i) {
        t.p[i] = i;
        t.g1[i] = gradient_component(B);
        for (int j = 0; j < 2; ++j)
            t.g2[i][j] = gradient_component(B);
        normalise(t.g2[i], 2);
        for (int j = 0; j < 3; ++j)
            t.g3[i][j] = gradient_component(B);
        normalise(t.g3[i], 3);
    }
    // Only swaps entries, so p stays a permutation of 0 ... B-1.
    for (int i = B - 1; i > 0; --i) {
        int j = rand() % B;
        int k = t.p[i];
        t.p[i] = t.p[j];
        t.p[j] = k;
    }
    // Must run upwards: the last two passes read entries B and B + 1, which the first two wrote,
    // so the wrap continues past 2B.
    for (int i = 0; i < B + 2; ++i) {
        t.p[B + i] = t.p[i];
        t.g1[B + i] = t.g1[i];
        for (int j = 0; j < 2; ++j)
            t.g2[B + i][j] = t.g2[i][j];
        for (int j = 0; j < 3; ++j)
            t.g3[B + i][j] = t.g3[i][j];
    }
}

// Its slope is zero at 0 and 1, so neighbouring cells join without a crease; 0.25 gives 0.15625.
static double s_curve(double t) { return t * t * (3. - 2. * t); }
static double lerp(double t, double a, double b) { return a + t * (b - a); }

// Lattice cell of one coordinate: the two corner indices and the offsets
// from them.
static void lattice(double c, int *b0, int *b1, double *r0, double *r1)
{
    // The shift makes truncation act as floor down to -4096, and leaves the masked index alone
    // because 4096 is a multiple of every period. With period 4, -0.25 becomes 4095.75: corners 3
    // and 0, offsets 0.75 and -0.25.
    double t = c + 4096;
    int whole = (int)t;
    *b0 = whole & noise_period.mask;
    *b1 = (*b0 + 1) & noise_period.mask;
    *r0 = t - whole;
    *r1 = *r0 - 1.;
}

double noise3(const double point[3])
{
    if (noise_period.start) {
        noise_period.start = false;
        init_noise();
    }
    const NoiseTables &t = noise_tables;
    int bx0, bx1, by0, by1, bz0, bz1;
    double rx0, rx1, ry0, ry1, rz0, rz1;
    lattice(point[0], &bx0, &bx1, &rx0, &rx1);
    lattice(point[1], &by0, &by1, &ry0, &ry1);
    lattice(point[2], &bz0, &bz1, &rz0, &rz1);
    // Hashes the corner one coordinate at a time; the z index is added last, when the gradient is
    // fetched.
    int i = t.p[bx0], j = t.p[bx1];
    int b00 = t.p[i + by0], b10 = t.p[j + by0], b01 = t.p[i + by1], b11 = t.p[j + by1];
    double sx = s_curve(rx0), sy = s_curve(ry0), sz = s_curve(rz0);
    auto at = [&](int index, double rx, double ry, double rz) {
        const double *q = t.g3[index];
        return rx * q[0] + ry * q[1] + rz * q[2];
    };
    // Blends along x, then y, on the lower z face; the same steps repeat for the upper face before
    // the z blend.
    double a = lerp(sx, at(b00 + bz0, rx0, ry0, rz0), at(b10 + bz0, rx1, ry0, rz0));
    double b = lerp(sx, at(b01 + bz0, rx0, ry1, rz0), at(b11 + bz0, rx1, ry1, rz0));
    double c = lerp(sy, a, b);
    a = lerp(sx, at(b00 + bz1, rx0, ry0, rz1), at(b10 + bz1, rx1, ry0, rz1));
    b = lerp(sx, at(b01 + bz1, rx0, ry1, rz1), at(b11 + bz1, rx1, ry1, rz1));
    double d = lerp(sy, a, b);
    return lerp(sz, c, d);
}

unsigned char *build_noise_volume()
{
    const int n = noise_volume_size;
    unsigned char *volume = (unsigned char *)calloc((size_t)n * n * n, 4);
    if (!volume) {
        complain("!can't get memory");
        return nullptr;
    }
    int frequency = 4;
    // Noise 0 is stored as 64, 32, 16 and 8 in the four channels, so the octaves arrive already
    // weighted.
    double amplitude = 0.5;
    for (int octave = 0; octave < 4; ++octave, frequency *= 2, amplitude *= 0.5) {
        // Rebuilds the tables for each octave and leaves the period at 32 for later noise3 calls.
        set_noise_period(frequency);
        unsigned char *pixel = volume;
        double point[3] = {0, 0, 0};
        // Frequency 4 gives 1/16, and 64 steps make 4. Steps are powers of two, so the running
        // sums stay exact.
        double step = 1.0 / (n / frequency);
        // The point runs on without being reset between rows and planes:
        // a full row or plane advances it by exactly one period.
        for (int x = 0; x < n; ++x, point[0] += step)
            for (int y = 0; y < n; ++y, point[1] += step)
                for (int z = 0; z < n; ++z, point[2] += step, pixel += 4)
                    pixel[octave] = (unsigned char)((noise3(point) + 1.0) * amplitude * 128.0);
    }
    return volume;
}

void make_noise_texture_3d()
{
    unsigned char *volume = build_noise_volume();
    if (!volume)
        return;
    const int n = noise_volume_size;
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, GL_REPEAT);
    // Only level 0 is uploaded, so the minifying filter must not be a mipmap one, as GL's default
    // is.
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // GL's width axis runs along the noise's z, the fastest index. GL copies the pixels before
    // returning, so the buffer can be freed.
    glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA8, n, n, n, 0, GL_RGBA, GL_UNSIGNED_BYTE, volume);
    free(volume);
}
