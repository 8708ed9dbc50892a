// The readout line's rate items: "stabilizing" for the first 58 frames,
// then the average of the ring of instantaneous rates, restarted when the
// user acts.
#include <gtest/gtest.h>

#include <string>

#include "common/settings_vars.h"
#include "extras/extras.h"

TEST(Readouts, FpsStabilizesFor58FramesThenAveragesItsRing)
{
    fps_ring = RateRing{};
    frames_since_input = 0;
    // Frames 20 ms apart: 50 frames per second once the ring is full.
    int now = 1000;
    for (int frame = 0; frame < 58; ++frame, now += 20)
        EXPECT_EQ(fps_readout_text(now), "stabilizing") << frame;
    // The ring of 54 holds only 50 per second samples by now; the first
    // average comes at once because the count reset the averaging time.
    EXPECT_EQ(fps_readout_text(now), "fps = 50.00");
    now += 20;
    EXPECT_EQ(fps_readout_text(now), "fps = 50.00");
    // The average is kept between averagings (556 ms apart).
    for (int frame = 0; frame < 10; ++frame, now += 10)
        fps_readout_text(now);
    EXPECT_EQ(fps_readout_text(now), "fps = 50.00");
    // A user's act starts the count again.
    frames_since_input = 0;
    EXPECT_EQ(fps_readout_text(now + 20), "stabilizing");
}

TEST(Readouts, IpsCountsIterationsPerSecond)
{
    ips_ring = RateRing{};
    ips_frame_count = 0;
    const int saved = sv::iteration;
    // Ten iterations every 100 ms: 100 per second.
    int now = 5000;
    ips_ring.previous_time = now - 100;
    ips_ring.previous_value = sv::iteration - 10;
    std::string text;
    for (int frame = 0; frame < 59; ++frame, now += 100, sv::iteration += 10)
        text = ips_readout_text(now);
    EXPECT_EQ(text, "ips = 100.00");
    // Its own count is never restarted by the user's acts.
    frames_since_input = 0;
    EXPECT_NE(ips_readout_text(now), "stabilizing");
    sv::iteration = saved;
}
