// The utility sphere's control-panel group: its widgets bound to the
// sphere's record at the page's place, and its change callback switching
// the special, the style and the icosphere lists.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "command/output_capture.h"
#include "extras/extras.h"
#include "fixtures/capture.h"
#include "panel/widgets.h"

namespace {

std::vector<PanelWidget *> widgets_after(PanelWidget *last)
{
    std::vector<PanelWidget *> added;
    for (PanelWidget *w = last ? last->next : panel_widgets; w; w = w->next)
        added.push_back(w);
    return added;
}

}  // namespace

TEST(SpherePanel, GroupBindsTheSphereAndItsCallbackFollowsTheWidgets)
{
    const uint32_t page = 1u << 30;
    PanelWidget *before = panel_widgets_tail;
    add_sphere_panel_objects(page, 2, 10, 100, 8, 120);
    const std::vector<PanelWidget *> added = widgets_after(before);
    ASSERT_EQ(added.size(), 5u);
    for (PanelWidget *w : added) {
        EXPECT_EQ(w->panel_mask, page);
        EXPECT_EQ(w->subpanel_mask, 2u);
    }
    EXPECT_EQ(added[0]->kind, WIDGET_BUTTON);
    EXPECT_STREQ(widget_button(added[0])->label, "Utility sphere");
    ASSERT_EQ(added[1]->kind, WIDGET_RADIO);
    PanelRadio *show = widget_radio(added[1]);
    EXPECT_EQ(show->selection, (uint32_t *)&sphere_show_state);
    EXPECT_EQ(show->mode, RADIO_ANY_OF);
    EXPECT_EQ(show->count, 1);
    EXPECT_DOUBLE_EQ(show->x, 45);
    ASSERT_EQ(added[2]->kind, WIDGET_SLIDER);
    PanelSlider *radius = widget_slider(added[2]);
    EXPECT_STREQ(radius->label, " radius");
    EXPECT_EQ(radius->value, &utility_sphere.radius);
    EXPECT_EQ(radius->flags, 0x181);
    EXPECT_DOUBLE_EQ(radius->min, 0.2);
    EXPECT_DOUBLE_EQ(radius->max, 5.0);
    EXPECT_DOUBLE_EQ(radius->y, 88);
    ASSERT_EQ(added[3]->kind, WIDGET_SLIDER);
    PanelSlider *refine = widget_slider(added[3]);
    EXPECT_STREQ(refine->label, " refine");
    EXPECT_EQ(refine->int_value, (int32_t *)&sphere_level);
    EXPECT_EQ(refine->flags, 0x182);
    EXPECT_DOUBLE_EQ(refine->max, 5);
    EXPECT_DOUBLE_EQ(refine->y, 76);
    ASSERT_EQ(added[4]->kind, WIDGET_RADIO);
    PanelRadio *style = widget_radio(added[4]);
    EXPECT_EQ(style->selection, (uint32_t *)&sphere_style);
    EXPECT_EQ(style->mode, RADIO_ONE_OF);
    EXPECT_EQ(style->count, 4);
    EXPECT_DOUBLE_EQ(style->x, 90);
    EXPECT_DOUBLE_EQ(style->y, 49);  // below the two sliders

    // The " show" box switches the special; a new style is selected as
    // `sphere` would; a new level makes both icosphere lists stale.
    run_command("special; sphere reset");
    OutputCapture quiet;
    sphere_show_state = 1;
    show->callback(0, show->selection);
    EXPECT_TRUE(special_mode & SPECIAL_SPHERE);
    sphere_style = SPHERE_ICOS;
    style->callback(SPHERE_CHEAPO, style->selection);
    EXPECT_EQ(sphere_wire_function, usphere_wire_icosphere_list);
    sphere_lists[1].valid = sphere_lists[2].valid = true;
    sphere_level = 4;
    refine->callback();
    EXPECT_FALSE(sphere_lists[1].valid);
    EXPECT_FALSE(sphere_lists[2].valid);
    EXPECT_EQ(sphere_panel_level_seen, 4);
    sphere_show_state = 0;
    show->callback(1, show->selection);
    EXPECT_FALSE(special_mode & SPECIAL_SPHERE);
    // The specials group of the pages tells the box what the set shows.
    special_mode = SPECIAL_SPHERE;
    uint32_t bits = (uint32_t)special_mode;
    sphere_panel_toggle(0, &bits);
    EXPECT_EQ(sphere_show_state, 1);
    run_command("special; sphere reset");
    for (SphereList &list : sphere_lists)
        list = SphereList{};
}
