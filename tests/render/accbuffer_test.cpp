// The arithmetic of the software accumulation buffer, against numbers
// worked out by hand: bytes added as fractions of 255, the decay's
// multiplication and the return's rounding and limits.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/accbuffer.h"

namespace {

class SoftAccum : public ::testing::Test {
protected:
    void SetUp() override { soft_accum_resize(0, 0); }
    void TearDown() override { soft_accum_resize(0, 0); }

    // The returned bytes of pixel i.
    static std::vector<int> returned(int i)
    {
        const uint8_t *p = soft_pixel_buffer + 4 * i;
        return {p[0], p[1], p[2], p[3]};
    }
};

TEST_F(SoftAccum, ReturnIsRoundedAndLimited)
{
    soft_accum_resize(3, 1);
    // 204 / 255 = 0.8 in every channel of pixel 0; pixel 1 a mixture;
    // pixel 2 stays zero.
    std::vector<uint8_t> frame = {204, 204, 204, 204, 51, 102, 153, 255, 0, 0, 0, 0};
    soft_accum_add(frame.data(), 1.0f);
    soft_accum_return(1.5f);
    // 0.8 x 1.5 x 255 = 306: limited to 255.
    EXPECT_EQ(returned(0), (std::vector<int>{255, 255, 255, 255}));
    // 0.2, 0.4, 0.6, 1.0 x 382.5 = 76.5, 153, 229.5, 382.5: halves away
    // from zero, the last limited.
    EXPECT_EQ(returned(1), (std::vector<int>{77, 153, 230, 255}));
    EXPECT_EQ(returned(2), (std::vector<int>{0, 0, 0, 0}));
    // A negative factor gives zero, not a wrapped byte.
    soft_accum_return(-1.0f);
    EXPECT_EQ(returned(0), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(SoftAccum, DecayFadesTenPercentAFrame)
{
    soft_accum_resize(1, 1);
    std::vector<uint8_t> trail = {200, 100, 60, 240};
    std::vector<uint8_t> black = {0, 0, 0, 0};
    soft_accum_add(trail.data(), 1.0f);
    // Two frames of decay 0.9 with nothing new drawn: 90 %, then 81 %.
    soft_accum_mult(0.9f);
    soft_accum_add(black.data(), 1.0f);
    soft_accum_return(1.0f);
    EXPECT_EQ(returned(0), (std::vector<int>{180, 90, 54, 216}));
    soft_accum_mult(0.9f);
    soft_accum_add(black.data(), 1.0f);
    soft_accum_return(1.0f);
    EXPECT_EQ(returned(0), (std::vector<int>{162, 81, 49, 194}));
}

TEST_F(SoftAccum, DefaultsAddEveryFrameAndClearUsesTheClearColour)
{
    soft_accum_resize(2, 1);
    std::vector<uint8_t> frame = {68, 68, 68, 255, 10, 20, 30, 40};
    for (int i = 0; i < 3; ++i)
        soft_accum_add(frame.data(), 1.0f);
    soft_accum_return(1.0f);
    EXPECT_EQ(returned(0), (std::vector<int>{204, 204, 204, 255}));
    EXPECT_EQ(returned(1), (std::vector<int>{30, 60, 90, 120}));
    soft_clear_accum_colour(0.5f, 0, 1, 0);
    soft_clear_accum(0);
    soft_accum_return(1.0f);
    EXPECT_EQ(returned(1), (std::vector<int>{128, 0, 255, 0}));
    soft_clear_accum_colour(0, 0, 0, 0);
}

TEST_F(SoftAccum, BuffersFollowThePixelCount)
{
    soft_accum_resize(2, 2);
    std::vector<uint8_t> frame(16, 255);
    soft_accum_add(frame.data(), 1.0f);
    // The same count in another shape keeps the buffer.
    soft_accum_resize(4, 1);
    EXPECT_EQ(soft_accum_width, 4);
    EXPECT_FLOAT_EQ(soft_accum_buffer[0], 1.0f);
    // Another count starts from zero.
    soft_accum_resize(3, 3);
    for (int i = 0; i < 36; ++i)
        ASSERT_EQ(soft_accum_buffer[i], 0.0f) << i;
}

}  // namespace
