// The gradient-noise volume: the same every build, every channel within
// its octave's range, and periodic in all three directions so that the
// texture tiles without seams.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "render/noise.h"

namespace {

constexpr int N = noise_volume_size;
using Volume = std::unique_ptr<unsigned char, decltype(&free)>;

Volume build() { return Volume(build_noise_volume(), &free); }

int voxel(const unsigned char *v, int x, int y, int z, int channel)
{
    return v[(((size_t)x * N + y) * N + z) * 4 + channel];
}

TEST(NoiseVolume, TwoBuildsAreByteIdentical)
{
    Volume a = build(), b = build();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(memcmp(a.get(), b.get(), (size_t)N * N * N * 4), 0);
}

TEST(NoiseVolume, ChannelsStayInTheirOctavesRangeAndVary)
{
    Volume v = build();
    ASSERT_TRUE(v);
    for (int channel = 0; channel < 4; ++channel) {
        // (noise + 1) x amplitude x 128 with amplitude 1/2, 1/4, 1/8, 1/16.
        int limit = 128 >> channel, low = 255, high = 0;
        for (size_t i = 0; i < (size_t)N * N * N; ++i) {
            int value = v.get()[i * 4 + channel];
            low = value < low ? value : low;
            high = value > high ? value : high;
        }
        EXPECT_LE(high, limit) << "channel " << channel;
        // Noise, not a constant: it spreads over a good part of the range.
        EXPECT_GE(high - low, limit / 3) << "channel " << channel;
    }
}

TEST(NoiseVolume, TilesSeamlesslyInEveryDirection)
{
    Volume v = build();
    ASSERT_TRUE(v);
    // Across the wrap (63 to 0) neighbouring voxels differ no more than
    // the largest step between neighbours inside the volume.
    for (int channel = 0; channel < 4; ++channel) {
        int inside = 0, wrap = 0;
        for (int a = 0; a < N; ++a)
            for (int b = 0; b < N; ++b) {
                for (int i = 0; i + 1 < N; ++i) {
                    inside = std::max(inside, std::abs(voxel(v.get(), i, a, b, channel) -
                                                       voxel(v.get(), i + 1, a, b, channel)));
                    inside = std::max(inside, std::abs(voxel(v.get(), a, b, i, channel) -
                                                       voxel(v.get(), a, b, i + 1, channel)));
                }
                wrap = std::max(wrap, std::abs(voxel(v.get(), N - 1, a, b, channel) - voxel(v.get(), 0, a, b, channel)));
                wrap = std::max(wrap, std::abs(voxel(v.get(), a, N - 1, b, channel) - voxel(v.get(), a, 0, b, channel)));
                wrap = std::max(wrap, std::abs(voxel(v.get(), a, b, N - 1, channel) - voxel(v.get(), a, b, 0, channel)));
            }
        EXPECT_LE(wrap, inside) << "channel " << channel;
    }
    // The noise itself repeats with its period: the voxel one volume
    // further on (x = 64) is the voxel at x = 0.
    for (int period : {4, 8, 16, 32}) {
        set_noise_period(period);
        for (double t : {0.0, 0.3, 1.7, 2.25}) {
            double p[3] = {t, 0.5 * t, 0.1}, q[3] = {t + period, 0.5 * t + period, 0.1 + period};
            EXPECT_NEAR(noise3(p), noise3(q), 1e-9) << period << " " << t;
        }
    }
}

TEST(NoiseVolume, NoiseLiesWithinMinusOneAndOne)
{
    set_noise_period(16);
    for (int i = 0; i < 2000; ++i) {
        double p[3] = {i * 0.137, i * 0.071, i * 0.029};
        double n = noise3(p);
        EXPECT_LE(std::fabs(n), 1.0);
    }
}

} // namespace
