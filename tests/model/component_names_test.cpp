// Components by name, hide and unhide, and the per-component settings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "command/command.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "render/render.h"

namespace {

// Five components of 3, 4, 5, 6 and 7 beads; component 2 is named "ring"
// and component 4 "last" (which no command can reach by name).
void five_components()
{
    fixture_empty_link();
    for (int c = 0; c < 5; ++c)
        fixture_open_chain(3 + c, 1.0, {0, (double)c, 0});
    strcpy(component_table[2].name, "ring");
    strcpy(component_table[4].name, "last");
}

// Bit c of the result stands for component c, so one comparison checks all five at once:
// components 0 and 2 hidden give 0x05.
int hidden_mask()
{
    int m = 0;
    for (int c = 0; c < component_count; ++c)
        if (component_table[c].flags & COMPONENT_HIDDEN)
            m |= 1 << c;
    return m;
}

} // namespace

TEST(ComponentNames, ReservedWordsAreNeverNames)
{
    five_components();
    // No lookup among five components can yield 99, so finding it unchanged after the loop proves
    // that a refused word leaves the index unwritten.
    int index = 99;
    for (const char *w : {"all", "bead", "us-bead", "minaccel", "downto", "down", "rrob", "rrobin", "open", "random",
                          "collapse", "largest", "last", "toggle"}) {
        // "last" is refused although component 4 carries that name, so the reserved words are
        // ruled out before the table counts.
        EXPECT_EQ(find_component_by_name(w, &index), 0) << w;
        EXPECT_EQ(find_component_by_name(w, nullptr), 0) << w;
    }
    EXPECT_EQ(index, 99);
    EXPECT_EQ(find_component_by_name("ring", &index), 1);
    EXPECT_EQ(index, 2);
    // With a null index the result only says whether the word could be a name. "Ring" passes
    // although no component has it, since the comparison is case-sensitive.
    EXPECT_EQ(find_component_by_name("Ring", nullptr), 1);
    forget_last_complaint();
    OutputCapture out;
    EXPECT_EQ(find_component_by_name("Ring", &index), 1);
    // A word that could be a name but matches nothing still returns 1. The caller has to look for
    // -1 in the index to notice the failure.
    EXPECT_EQ(index, -1);
    EXPECT_EQ(out.take(), " *** no component with name `Ring'\n");
}

TEST(HideUnhide, ListingOneNamedHiddenComponent)
{
    fixture_empty_link();
    EXPECT_EQ(run_command("hide"), "nothing to hide (or unhide)\n");
    five_components();
    // Without an argument the command lists and changes nothing. Bare `unhide` below gives the
    // same list of hidden components, not of visible ones.
    EXPECT_EQ(run_command("hide"), "0 hidden components\n");
    EXPECT_EQ(run_command("hide ring"), "");
    EXPECT_EQ(run_command("unhide"), "1 hidden component\n2 (ring)\n");
    run_command("hide 0");
    EXPECT_EQ(run_command("hide"), "2 hidden components\n0, 2 (ring)\n");
}

TEST(HideUnhide, WordsNumbersAndSizes)
{
    five_components();
    run_command("hide last");
    EXPECT_EQ(hidden_mask(), 0x10);
    // Toggling flips every component, so 0x10 becomes 0x0f. The same word after `unhide` flips
    // them back, whichever command carries it.
    run_command("hide toggle");
    EXPECT_EQ(hidden_mask(), 0x0f);
    run_command("unhide toggle");
    EXPECT_EQ(hidden_mask(), 0x10);
    run_command("unhide all");
    EXPECT_EQ(hidden_mask(), 0);
    run_command("hide all");
    EXPECT_EQ(hidden_mask(), 0x1f);
    run_command("unhide 3");
    EXPECT_EQ(hidden_mask(), 0x17);
    // Components count from 0, so 5 is the first number out of range. The mask of 0x17 must
    // survive this for the next step to come out right.
    EXPECT_EQ(run_command("unhide 5"), " *** bad value (5) for component number\n");
    // Component c has 3 + c beads, so 4 beads means component 1; clearing bit 1 turns 0x17 into
    // 0x15.
    EXPECT_EQ(run_command("unhide nbeads 4"), "unhiding components with 4 beads\n");
    EXPECT_EQ(hidden_mask(), 0x15);
    run_command("unhide all");
    // The two bounds may come in either order. Sizes 3 to 5 are components 0, 1 and 2, hence 0x07.
    EXPECT_EQ(run_command("hide nbeads 5 3"), "hiding components with 3 <= nbeads <= 5\n");
    EXPECT_EQ(hidden_mask(), 0x07);
    forget_last_complaint();
    // Without a number after it, `nbeads` is no keyword and is looked up as a component name.
    EXPECT_EQ(run_command("hide nbeads"), " *** no component with name `nbeads'\n");
    EXPECT_EQ(run_command("hide 1 2"), " *** incorrect usage of command\n");
    forget_last_complaint();
    EXPECT_EQ(run_command("hide nosuch"), " *** no component with name `nosuch'\n");
    EXPECT_EQ(hidden_mask(), 0x07);
}

TEST(ComponentSettings, ValuesAreDealtOutCyclically)
{
    five_components();
    per_component_radius = 0;
    run_command("cyl-rad 0.2 0.4");
    EXPECT_EQ(per_component_radius, 1);
    // Component c gets value c % 2 of the two given, so the list starts again at component 2.
    double want[] = {0.2, 0.4, 0.2, 0.4, 0.2};
    for (int c = 0; c < 5; ++c)
        EXPECT_DOUBLE_EQ(component_table[c].radius, want[c]) << c;
    // A leading name limits the command to that component, so component 3 keeps its 0.4.
    run_command("cyl-rad ring 0.7");
    EXPECT_DOUBLE_EQ(component_table[2].radius, 0.7);
    EXPECT_DOUBLE_EQ(component_table[3].radius, 0.4);

    sv::itw = 0;
    run_command("twist 30");
    EXPECT_EQ(sv::itw, 1);
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(component_table[c].twist, 30) << c;
    // Cleared again to show that a command that fails on its name neither sets the switch nor
    // touches a stored twist.
    sv::itw = 0;
    forget_last_complaint();
    EXPECT_EQ(run_command("twist nosuch 12"), " *** no component with name `nosuch'\n");
    EXPECT_EQ(sv::itw, 0);
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(component_table[c].twist, 30) << c;
    // A name without a value and a command with nothing at all are told apart by their messages.
    EXPECT_EQ(run_command("twist ring"), " *** missing parameter\n");
    EXPECT_EQ(run_command("twist"), " *** needs at least one parameter\n");
}

TEST(ComponentSettings, ResolutionIsClampedToTheLimits)
{
    five_components();
    per_component_resolution = 0;
    // The clamped values expected below are these limits, so the test stops here if they differ.
    ASSERT_EQ(max_ncur, 60);
    ASSERT_EQ(max_nseg, 40);
    run_command("ncur 100");
    EXPECT_EQ(per_component_resolution, 1);
    run_command("nseg 1");
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(component_table[c].ncur, 60) << c;
        EXPECT_EQ(component_table[c].nseg, 2) << c;
    }
    // The lower limits differ: `ncur` is raised to 1, while `nseg` was raised to 2 above. Clamping
    // applies to each dealt value, so component 0 gets 1 and component 1 gets 5.
    run_command("ncur 0 5");
    run_command("nseg ring 99");
    EXPECT_EQ(component_table[0].ncur, 1);
    EXPECT_EQ(component_table[1].ncur, 5);
    EXPECT_EQ(component_table[2].nseg, 40);
    EXPECT_EQ(component_table[3].nseg, 2);
}
