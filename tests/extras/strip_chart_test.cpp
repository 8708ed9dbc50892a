// The plot strip chart's ring buffer: oldest value first, absolute values,
// nothing stored before a buffer exists, and the width rule for sizes out
// of range.
#include <gtest/gtest.h>

#include "extras/extras.h"
#include "fixtures/capture.h"

TEST(StripChart, RingBufferShowsTheNewestValuesOldestFirst)
{
    plot_set_numvalues(40);
    for (int v = 1; v <= 45; v++)
        plot_add_value(v % 2 ? v : -v);
    EXPECT_EQ(plot_written, 45);
    EXPECT_EQ(plot_overwritten, 5);
    for (int i = 0; i < 40; i++)
        EXPECT_EQ(plot_value_at(i), 6 + i);
    plot_reset();
    EXPECT_FALSE(plot_on);
    EXPECT_EQ(plot_written, 0);
    // The values stay in their slots after a reset until overwritten.
    EXPECT_EQ(plot_value_at(0), 41);
    plot_add_value(7);
    EXPECT_EQ(plot_value_at(0), 7);
    EXPECT_EQ(plot_value_at(1), 42);
}

TEST(StripChart, SizesOutOfRangeFollowTheWindow)
{
    OutputCapture out;
    plot_set_numvalues(20000);
    // Without a view window the chart takes the smallest size.
    EXPECT_EQ(plot_numvalues, 40);
    EXPECT_EQ(out.take(), "using `plot numvalues 40'\n");
}
