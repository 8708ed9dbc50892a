// On-screen strings: the position language of `nstring' against positions
// worked out by hand, and the slots' state after `string' and `nstring'.
#include <gtest/gtest.h>

#include <cstring>

#include "command/command.h"
#include "extras/extras.h"
#include "fixtures/capture.h"

namespace {

struct StringsReset {
    StringsReset() { run_command("nstring"); }
    ~StringsReset()
    {
        run_command("nstring");
        string_blank_char = 0;
    }
};

}  // namespace

TEST(OnScreenStrings, PositionLanguageInAWindowOf400By300)
{
    // A text 50 pixels wide.
    struct Case {
        const char *spec;
        int x;
    } xs[] = {
        {"cm", 175},   // centred in the view
        {"c", -25},    // centred on the left edge, half outside
        {"m+0", 200},  // left end at the middle
        {"r-10", 340}, // right end 10 pixels from the right edge
        {"10", 10},   {"-10", 390}, {"l+7", 7}, {"fm-5", 195}, {"x", 0},
    };
    for (const Case &c : xs)
        EXPECT_EQ(string_x_position(c.spec, 400, 50), c.x) << c.spec;
    struct {
        const char *spec;
        int y;
    } ys[] = {
        // As for x, a sign after the middle counts from the middle.
        {"-20", 280}, {"m", 150}, {"+15", 15}, {"c12", 12}, {"m-30", 120}, {"cm+20", 170}, {"?", 0}};
    for (const auto &c : ys)
        EXPECT_EQ(string_y_position(c.spec, 300), c.y) << c.spec;
}

TEST(OnScreenStrings, SlotsAfterStringAndNstring)
{
    StringsReset scope;
    run_command("nstring blank _");
    run_command("nstring 10 10 two_words 1");
    EXPECT_STREQ(onscreen_strings[1].text, "two words");
    EXPECT_EQ(onscreen_strings[1].layer, 1);
    EXPECT_EQ(onscreen_strings[1].shown, 1);
    EXPECT_EQ(onscreen_strings[1].clickable, 0);
    run_command("nstring 10 10 Go 2 go");
    EXPECT_EQ(onscreen_strings[2].clickable, 1);
    EXPECT_STREQ(onscreen_strings[2].tag, "go");
    EXPECT_EQ(any_string_clickable, 1);
    // The box runs 10 pixels round the text, 20 above its baseline.
    EXPECT_EQ(onscreen_strings[2].box_window[0][0], 0);
    EXPECT_EQ(onscreen_strings[2].box_window[0][1], 0);
    EXPECT_EQ(onscreen_strings[2].box_window[2][1], 30);
    // `string 2' hides it, a second one shows it again.
    run_command("string 2");
    EXPECT_EQ(onscreen_strings[2].shown, 0);
    run_command("string 2");
    EXPECT_EQ(onscreen_strings[2].shown, 1);
    // Placed by `string', the text is empty and on layer 0.
    run_command("string 5 1 2 3");
    EXPECT_STREQ(onscreen_strings[5].text, "");
    EXPECT_EQ(onscreen_strings[5].layer, 0);
    EXPECT_EQ(onscreen_strings[5].position[2], 3.0);
    run_command("string 5 1 2 3 4 words");
    EXPECT_STREQ(onscreen_strings[5].text, "words");
    EXPECT_EQ(onscreen_strings[5].font, 4);
    // A refused text keeps the old one; a refused slot changes nothing.
    const std::string long_text(199, 'x');
    run_command(("string 5 " + long_text).c_str());
    EXPECT_STREQ(onscreen_strings[5].text, "words");
    run_command("nstring");
    for (const OnScreenString &s : onscreen_strings)
        EXPECT_EQ(s.shown, 0);
    EXPECT_EQ(any_string_clickable, 0);
    EXPECT_EQ(find_string_at(5, 5), -1);
}
