// The ProComp simulator: the mapped settings follow the channel formulas
// (A reads 0, B reads 1), unmapping, refused channels and targets, the
// status line and `reset` with its disabling flag.
#include <gtest/gtest.h>

#include <string>

#include "common/settings_vars.h"
#include "extras/extras.h"
#include "fixtures/capture.h"

namespace {

// Resets the simulator on entry and again on leaving the scope, so neither test sees the other's
// mappings, channels or display switch.
struct FreshProComp {
    FreshProComp() { procomp = ProCompState(); procomp_display_on = 0; }
    ~FreshProComp() { procomp = ProCompState(); procomp_display_on = 0; }
};

TEST(ProComp, MappedSettingsFollowTheChannelFormulas)
{
    FreshProComp fresh;
    OutputCapture out;
    // The mapped settings are globals that FreshProComp does not cover, so they are saved here and
    // put back at the end of the test.
    double cyl = sv::cyl_rad, twist = sv::twist, hstart = sv::hstart;
    // A channel may be given as a letter or a digit: b is channel 1, a is 0, and 3 is the one
    // printed as channelD.
    run_command("PCmap b cyl 1 0");
    run_command("PCmap a twist 2 0.5");
    run_command("PCmap 3 hstart 1 0.25");
    EXPECT_EQ(procomp.hstart_channel, 3);
    EXPECT_EQ(run_command("PCcom enable"), "A = 0.000000, B = 1.000000, C = 0.000000, D = 0.000000, E = 0.000000, "
                                           "F = 0.000000, G = 0.000000, H = 0.000000\nProComp simulator is enabled.  "
                                           "Use command `PCcom disable' to disable.\n");
    EXPECT_EQ(procomp_display_on, 1);
    procomp_update();
    // B reads 1, so cyl is (1 * 1 + 0) * (2 - 0.1) + 0.1 = 2. A and D read 0, which leaves the
    // offsets: twist is 0.5, and hstart is 0.25 of the range 360, or 90.
    EXPECT_DOUBLE_EQ(sv::cyl_rad, 2.0);
    EXPECT_DOUBLE_EQ(sv::twist, 0.5);
    EXPECT_DOUBLE_EQ(sv::hstart, 90.0);
    EXPECT_EQ(run_command("PCmap"),
              "cyl <-- (1.000000 * channelB + (0.000000)) * (2.000000 - 0.100000) + (0.100000)\n"
              "twist <-- 2.000000 * channelA + (0.500000)\n"
              "hstart <-- (1.000000 * channelD + (0.250000)) * (360.000000 - 0.000000) + (0.000000)\n"
              "ProComp simulator is enabled.  Use command `PCcom disable' to disable.\n");

    // A channel without a target is unmapped: cyl was the setting on b, and its channel goes to
    // -1.
    EXPECT_EQ(run_command("PCmap b"), "ChannelB unmapped.\n");
    EXPECT_EQ(procomp.cyl_channel, -1);
    forget_last_complaint();
    EXPECT_EQ(run_command("PCmap 9 cyl 1 0"),
              " *** Bad value of J (9) for channel number (use A-H, a-h, or 0-7).\n");
    forget_last_complaint();
    EXPECT_EQ(run_command("PCmap c spin 1 0"),
              " *** Unrecognized option: `spin' (choose one of `cyl', `twist', `hstart').\n");
    EXPECT_EQ(procomp.twist_channel, 0) << "refusals keep the mappings";
    sv::cyl_rad = cyl;
    sv::twist = twist;
    sv::hstart = hstart;
}

TEST(ProComp, ChannelsStatusAndReset)
{
    FreshProComp fresh;
    OutputCapture out;
    forget_last_complaint();
    // The first 30 characters are the complaint, its newline and the start of the status line,
    // which is still printed after a refusal.
    EXPECT_EQ(run_command("PCcom channels a b c").substr(0, 30), " *** Needs four arguments.\nA =");
    forget_last_complaint();
    EXPECT_NE(run_command("PCcom channels a b z d").find(" *** Bad value of `z' for channel (use A-H or a-h).\nA = 0.000"),
              std::string::npos);
    // The letters e to h are stored as channel numbers 4 to 7; the two ends of the row are
    // checked.
    run_command("PCcom channels e f g h");
    EXPECT_EQ(procomp.row_channel[0], 4);
    EXPECT_EQ(procomp.row_channel[3], 7);
    forget_last_complaint();
    EXPECT_EQ(run_command("PCcom frob"),
              " *** Unknown option, choose one of (enable, disable, channels), or no arguments.\n");
    // The argument 1 sets the flag that lets procomp_reset switch the display off, and the status
    // line then names `reset' instead of `PCcom disable'.
    std::string text = run_command("PCcom enable 1");
    EXPECT_NE(text.find("ProComp simulator is enabled.  Use command `reset' to disable.\n"), std::string::npos);
    procomp_reset();
    EXPECT_EQ(procomp_display_on, 0);
    run_command("PCcom enable");
    procomp_reset();
    EXPECT_EQ(procomp_display_on, 1) << "without the flag reset keeps it";
    run_command("PCcom disable");
    EXPECT_EQ(procomp_display_on, 0);
}

}  // namespace
