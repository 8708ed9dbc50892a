// The frame count read from the video encoder's progress report: the last
// well-formed "frame=" line counts; malformed, negative and absurd values
// are passed over; no such line gives -1.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "extras/extras.h"

namespace {

TEST(VideoProgress, TheLastWellFormedFrameLineCounts)
{
    const struct {
        const char *text;
        int frames;
    } cases[] = {
        {"frame=1\nfps=0.00\nprogress=continue\nframe=3\nfps=0.00\nprogress=end\n", 3},
        {"frame=12\r\nprogress=end\r\n", 12},
        {"frame= 7\n", 7},
        {"frame=5\nframe=8x\nframe=-4\nframe=\n", 5},
        {"frame=99999999999999\n", -1},
        {"dup_frames=4\ndrop_frames=2\n", -1},
        {"frame=20", 20},
        {"", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ffmpeg_progress_frames(c.text, strlen(c.text)), c.frames) << c.text;
    // A line cut by the length given; a line that begins with a zero byte
    // is no frame line.
    const std::string cut = "frame=42\nframe=43";
    EXPECT_EQ(ffmpeg_progress_frames(cut.data(), cut.size() - 1), 4);
    const char zero[] = "frame=6\n\0frame=9\n";
    EXPECT_EQ(ffmpeg_progress_frames(zero, sizeof zero - 1), 6);
}

}  // namespace
