// Pages of the control panel without a window: page names, switching and
// its hooks, the aspect fix's choice, the draw-style callback, the tube
// resolution check, the max-dr warning, colours and the memo text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/drawing_state.h"
#include "panel/panel.h"
#include "physics/physics.h"
#include "render/camera.h"
#include "command/output_capture.h"

namespace {

TEST(PanelNames, AbbreviationsInTableOrder)
{
    // Case does not matter, and a short word can fit several names: "c" gives 16, "CO" 19, "COMP"
    // 22 and "celtic" 23. Changing the order of the name table can therefore change the page a
    // short word selects.
    struct Case {
        const char *word;
        int number;
    } cases[] = {{"main", 0}, {"M", 0},    {"4d", 1},    {"s", 2},      {"surf", 3},  {"D", 4},
                 {"DE", 8},   {"c", 16},   {"CO", 19},   {"b", 6},      {"BE", 13},   {"t", 14},
                 {"TS", 9},   {"tangle", 14}, {"nexalon", 9}, {"e", 7},  {"p", 10},    {"map", 20},
                 {"dyna", 12}, {"celtic", 23}, {"export", 21}, {"COMP", 22}, {"bfacf", 18}, {"Lorenz", 15},
                 {"tcalc", 14}, {"TCa", 14}};
    for (const Case &c : cases) {
        // Starts at a number no page has, so a call that reports success without setting n is
        // caught.
        int n = -5;
        EXPECT_EQ(panel_number_from_name(c.word, &n), 1) << c.word;
        EXPECT_EQ(n, c.number) << c.word;
    }
    int n = 7;
    EXPECT_EQ(panel_number_from_name("7", &n), 1);
    EXPECT_EQ(n, 7);
    // A null name counts as success and n still holds 7 afterwards, unlike an unknown word, which
    // fails, sets n to 0 and complains once.
    EXPECT_EQ(panel_number_from_name(nullptr, &n), 1);
    EXPECT_EQ(n, 7);
    int before = complaint_count;
    EXPECT_EQ(panel_number_from_name("nowhere", &n), 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(complaint_count, before + 1);
}

std::vector<std::string> hook_log;
void log_enter(uint32_t p, uint32_t s) { hook_log.push_back("enter " + std::to_string(p) + "/" + std::to_string(s)); }
void log_leave(uint32_t p, uint32_t s) { hook_log.push_back("leave " + std::to_string(p) + "/" + std::to_string(s)); }

TEST(PanelPages, HooksRunOnlyWhenThePageChanges)
{
    // panel_enter opens a page at the subpanel last used there, so these entries decide what the
    // hooks report. The 8 set for the Nexalon page must come back as "enter 512/8".
    for (uint32_t &s : last_subpanel)
        s = 1;
    last_subpanel[PAGE_NEXALON] = 8;
    set_panel_enter_hook(log_enter);
    set_panel_leave_hook(log_leave);
    set_panel_extra_hook(nullptr);
    // Starting from no page means the first switch logs an enter without a leave before it.
    current_panel = 0, current_subpanel = 0;
    hook_log.clear();
    panel_set_page(1, 1);
    // The same page and subpanel again must add nothing to the log.
    panel_set_page(1, 1);
    panel_enter(page_mask(PAGE_NEXALON));
    // Setting subpanel 4 here also makes it the page's remembered one, which is why the last
    // panel_enter below returns to 8/4.
    panel_set_page(page_mask(PAGE_SURF), 4);
    panel_enter(1);
    panel_enter(page_mask(PAGE_SURF));
    std::vector<std::string> expected = {"enter 1/1",   "leave 1/1",  "enter 512/8", "leave 512/8",
                                         "enter 8/4",   "leave 8/4",  "enter 1/1",   "leave 1/1",
                                         "enter 8/4"};
    EXPECT_EQ(hook_log, expected);
    EXPECT_EQ(current_subpanel, 4u);
    // A mask with exactly one bit gives that bit's index. Anything else, such as 0 or 6 with its
    // two bits, gives 31.
    EXPECT_EQ(panel_mask_index(0), 31);
    EXPECT_EQ(panel_mask_index(6), 31);
    EXPECT_EQ(panel_mask_index(1u << 23), 23);
    // The hooks are global, so they are taken out again to keep later page switches out of this
    // log.
    set_panel_enter_hook(nullptr);
    set_panel_leave_hook(nullptr);
}

TEST(PanelPages, VisibleListFollowsBothMasks)
{
    const uint32_t page = 1u << 29;
    // The fourth-from-outside masks 1, 2 and 3 differ in their bits: a widget shows when its
    // subpanel mask shares a bit with the current subpanel, so the label with 3 appears on both.
    PanelWidget *a = panel_label_sub("sub 1", page, 1, 0, 0, 10, 10);
    PanelWidget *b = panel_label_sub("sub 2", page, 2, 0, 0, 10, 10);
    PanelWidget *c = panel_label_sub("both", page, 3, 0, 0, 10, 10);
    auto visible = [] {
        std::vector<PanelWidget *> v;
        for (PanelWidget *w = panel_visible_widgets; w; w = w->next_visible)
            v.push_back(w);
        return v;
    };
    panel_set_page(page, 1);
    EXPECT_EQ(visible(), (std::vector<PanelWidget *>{a, c}));
    panel_set_page(page, 2);
    EXPECT_EQ(visible(), (std::vector<PanelWidget *>{b, c}));
    // Hiding returns the page mask the widget had. It then stays off the list even when its own
    // page is set again.
    EXPECT_EQ(panel_widget_hide(c), page);
    panel_set_page(page, 2);
    EXPECT_EQ(visible(), (std::vector<PanelWidget *>{b}));
}

TEST(PanelAspect, StretchedWindowGoesBackTo827Over429)
{
    // The target height is width * 827 / 429, rounded to the nearest pixel. A 300 x 300 window
    // keeps its height and gets 300 * 429 / 827 = 155.6, so 156 wide. At 20 x 30 the width is
    // first raised to 40, which gives a height of 77.
    struct Case {
        int w, h;
        int fixed;
        int new_w, new_h;
    } cases[] = {
        {428, 825, 0, 0, 0},      // the usual window
        {428, 1650, 1, 428, 825},  // twice as high: the width stays
        {856, 825, 1, 428, 825},   // twice as wide: the height stays
        {400, 800, 0, 0, 0},       // within 10 per cent
        {20, 30, 1, 40, 77},       // too narrow
        {300, 300, 1, 156, 300},
    };
    for (const Case &c : cases) {
        int w = 0, h = 0;
        EXPECT_EQ(panel_aspect_size(c.w, c.h, &w, &h), c.fixed) << c.w << "x" << c.h;
        // The new size is looked at only when the call reports a change; for a window left alone
        // the outputs are not part of what is tested.
        if (c.fixed) {
            EXPECT_EQ(w, c.new_w) << c.w << "x" << c.h;
            EXPECT_EQ(h, c.new_h) << c.w << "x" << c.h;
        }
    }
}

TEST(PanelWindowSize, UsualScreens)
{
    int x, w, h;
    double ex, ey;
    // 1920 wide: 429 x 827, limited to 428 x 825.
    panel_window_size(1919, 934, &x, &w, &h, &ex, &ey);
    EXPECT_EQ(w, 428);
    EXPECT_EQ(h, 825);
    EXPECT_EQ(x, 934);
    // The extents keep the scale of the unlimited width: 428 * 160 / 429 = 159.627 across and 825
    // * 160 / 429 = 307.692 up. Cutting the window to 428 x 825 therefore trims the extents and
    // does not rescale the page.
    EXPECT_NEAR(ex, 159.627, 1e-3);
    EXPECT_NEAR(ey, 307.692, 1e-3);
    // 1280 wide: 1279 * 429 / 1280.
    panel_window_size(1279, 934, &x, &w, &h, &ex, &ey);
    EXPECT_EQ(w, 428);
    EXPECT_EQ(h, 825);
    // The wanted position 934 would push the window off this screen, so it moves left to 1279 -
    // 428 - 8 = 843. On the wider screen 934 fits and is kept.
    EXPECT_EQ(x, 1279 - 428 - 8);
    // Here the width before limiting is 1279 * 429 / 1280 = 428.66, already 428 in whole pixels,
    // so nothing is trimmed and the full 160 units remain.
    EXPECT_NEAR(ex, 160, 1e-9);
}

TEST(PanelCallbacks, DrawStyleKeepsEachGroupOneOf)
{
    // The chosen mask is the previous one with a single style bit switched. Bits 1, 2, 4 and 8
    // form the body group and 16, 32 and 64 the bead group; a newly set bit clears the others in
    // its own group.
    struct Case {
        uint32_t previous, chosen, result;
    } cases[] = {
        {16, 16 | 32, 32},          // big beads replace beads
        {32, 32 | 64, 64},          // then points replace big beads
        {8, 8 | 2, 2},              // cylinders replace lines
        {1 | 16, 1 | 16 | 4, 4 | 16},  // a body style leaves the bead style
        {2 | 32, 2, 2},             // clearing a style is allowed
        {1, 1 | 128, 1 | 128},      // forces are in neither group
    };
    for (const Case &c : cases) {
        // The callback corrects the mask in place through the pointer, so it works on a copy and
        // the case keeps its input for the failure message.
        uint32_t m = c.chosen;
        draw_style_callback(c.previous, &m);
        EXPECT_EQ(m, c.result) << c.previous << " -> " << c.chosen;
    }
}

TEST(PanelCallbacks, TubeResolutionStaysInRange)
{
    int32_t nseg = sv::nsegments, ncur = sv::ncurve;
    // Both start one below their lower limits, which are 2 segments and 1 curve step. One call
    // must raise both.
    sv::nsegments = 1, sv::ncurve = 0;
    check_tube_resolution();
    EXPECT_EQ(sv::nsegments, 2);
    EXPECT_EQ(sv::ncurve, 1);
    // Too large a count is brought down to max_nseg exactly, not rejected.
    sv::nsegments = max_nseg + 5;
    check_tube_resolution();
    EXPECT_EQ(sv::nsegments, max_nseg);
    sv::nsegments = nseg, sv::ncurve = ncur;
}

TEST(PanelCallbacks, MaxDrAboveCloseWarnsOnceAndClearsOnce)
{
    double max_dr = sv::max_dr, close = sv::close;
    int mode = collision_mode;
    collision_mode = COLLISION_FAST;
    sv::close = 0.12;
    int before = complaint_count;
    // The check remembers whether it has already warned, so the order of these steps matters: 0.2
    // exceeds the 0.12 of close and complains, while 0.3 is still above it and stays silent.
    sv::max_dr = 0.2;
    check_maxdr_close();
    sv::max_dr = 0.3;
    check_maxdr_close();
    EXPECT_EQ(complaint_count, before + 1);
    // Dropping below close adds no complaint, and neither does a second call in that state.
    sv::max_dr = 0.05;
    check_maxdr_close();
    check_maxdr_close();
    EXPECT_EQ(complaint_count, before + 1);
    // With collisions allowed nothing is checked.
    collision_mode = COLLISION_ALLOW;
    // Well above close, and coming after a value below it, so the silence here is due to the
    // collision mode and not to an earlier warning.
    sv::max_dr = 0.5;
    check_maxdr_close();
    EXPECT_EQ(complaint_count, before + 1);
    collision_mode = mode;
    sv::max_dr = max_dr, sv::close = close;
}

TEST(PanelColours, InvertingTwiceRestoresEveryColour)
{
    PanelColours saved = panel_colours;
    int32_t state = 0;
    PanelWidget *w = panel_button(&state, nullptr, 0, "b", "b", 1, 2, 1u << 28, 0, 0, 10, 10);
    panel_invert_colours();
    // Inverting flips the low 24 bits, the three colour channels, and leaves the top byte alone.
    // The next check depends on that: flipping the alpha of ghost as well would turn 0x88 into
    // 0x77.
    EXPECT_EQ(panel_colours.bgcolour, (saved.bgcolour ^ 0xFFFFFFu));
    EXPECT_EQ(panel_colours.ghost >> 24, 0x88u);
    panel_invert_colours();
    // Compares the whole struct at once, so a colour field added later is covered without another
    // check.
    EXPECT_EQ(memcmp(&panel_colours, &saved, sizeof saved), 0);
    // Before high and low were set, a colour command gives faces of 0.
    EXPECT_EQ(widget_button(w)->on_colour, 0u);
    EXPECT_EQ(widget_button(w)->off_colour, 0u);
}

TEST(PanelColours, NamesByAbbreviation)
{
    PanelColours saved = panel_colours;
    uint32_t button = panel_default_button_colour;
    // Colours are stored with red in the lowest byte and 0xFF on top, so "#102030" becomes
    // 0xFF302010.
    panel_set_colour("l", "#102030");
    EXPECT_EQ(panel_colours.label, 0xFF302010u);
    // One more letter changes the target: "l" is label, "lo" is low and "lowl" is lowlab. Setting
    // low also changes the default button colour, which is why that global is saved separately
    // above.
    panel_set_colour("lo", "#405060");
    EXPECT_EQ(panel_colours.low, 0xFF605040u);
    EXPECT_EQ(panel_default_button_colour, 0xFF605040u);
    panel_set_colour("lowl", "#708090");
    EXPECT_EQ(panel_colours.lowlab, 0xFF908070u);
    panel_set_colour("b", "#010203");
    EXPECT_EQ(panel_colours.bgcolour, 0xFF030201u);
    // The full word "button" sets high and low together, while the single letter "b" just above
    // means the background.
    panel_set_colour("button", "#aabbcc");
    EXPECT_EQ(panel_colours.high, 0xFFCCBBAAu);
    EXPECT_EQ(panel_colours.low, 0xFFCCBBAAu);
    int before = complaint_count;
    panel_set_colour("nonsense", "#aabbcc");
    EXPECT_EQ(complaint_count, before + 1);
    panel_colours = saved;
    panel_default_button_colour = button;
}

TEST(PanelMemo, TextNamesSubpanelsAndPage)
{
    // A page whose remembered subpanel is 1 gets no line in the memo, so this leaves just the two
    // pages set below.
    for (uint32_t &s : last_subpanel)
        s = 1;
    last_subpanel[PAGE_NEXALON] = 8;
    last_subpanel[PAGE_SURF] = 2;
    // Masks are written as bit indexes: subpanel 8 on page 9 becomes "9 3", and subpanel 2 on the
    // surface page becomes "3 1". The current page adds the "panel set 3 1" line.
    current_panel = page_mask(PAGE_SURF), current_subpanel = 2;
    char text[1024];
    panel_memo_text(text, sizeof text);
    EXPECT_EQ(std::string(text), "require cPanelTabLayout 4\n\n"
                                 "panel lastsubpanel 3 1\n"
                                 "panel lastsubpanel 9 3\n"
                                 "panel set 3 1\n"
                                 "panel memo 1\n");
    current_panel = page_mask(PAGE_CELTIC), current_subpanel = 1;
    // 6 has two bits, so no single index fits and the memo writes 31, the same answer
    // panel_mask_index gives for it.
    last_subpanel[PAGE_SURF] = 6;
    panel_memo_text(text, sizeof text);
    EXPECT_EQ(std::string(text), "require cPanelTabLayout 4\n\n"
                                 "panel lastsubpanel 3 31\n"
                                 "panel lastsubpanel 9 3\n"
                                 "panel memo 1\n");
    // The page and the remembered subpanels are shared by all these tests, so they go back to no
    // page and subpanel 1.
    current_panel = 0, current_subpanel = 0;
    for (uint32_t &s : last_subpanel)
        s = 1;
}

}  // namespace

// ---------------------------------------------------------------------------
// The pages as built
// ---------------------------------------------------------------------------

namespace pages {

struct Box {
    PanelWidget *w;
    std::string name;
};

// Builds a name for failure messages. A widget that is neither a slider nor a button is read as a
// radio group, so it must be one of these three kinds.
std::string widget_name(PanelWidget *w)
{
    if (w->kind == WIDGET_SLIDER)
        return std::string("slider") + widget_slider(w)->label;
    if (w->kind == WIDGET_BUTTON)
        return std::string("button ") + widget_button(w)->label;
    return std::string("radio") + widget_radio(w)->labels[0];
}

// The widgets of a page that take the mouse.
std::vector<Box> page_boxes(uint32_t panel, uint32_t sub)
{
    panel_set_page(panel, sub);
    std::vector<Box> boxes;
    // Widgets with an empty rectangle cannot be hit by the mouse and are left out, so text may lie
    // over a control without counting as an overlap.
    for (PanelWidget *w = panel_visible_widgets; w; w = w->next_visible)
        if (w->x1 > w->x0 && w->y1 > w->y0)
            boxes.push_back({w, widget_name(w)});
    return boxes;
}

// The comparisons are strict, so widgets that share an edge do not overlap: with one ending at x =
// 10 and the next starting at 10, 10 < 10 is false.
bool overlap(PanelWidget *a, PanelWidget *b)
{
    return a->x0 < b->x1 && b->x0 < a->x1 && a->y0 < b->y1 && b->y0 < a->y1;
}

}  // namespace pages

TEST(PanelPagesBuilt, NoTwoWidgetsOfAPageOverlap)
{
    PanelGeometry saved = panel_geometry;
    // Gives the page the shape of the 428 x 825 window: 160 units across and 825 * 160 / 428,
    // about 308.4, up. The bounds checks below read the same height.
    panel_geometry.extent_x = 160, panel_geometry.extent_y = 825 * 160.0 / 428;
    build_main_panel();
    build_dynamics_panel();
    build_surface_panel();
    make_camera_panel();
    // The minimum counts keep the test from passing on a page that came out empty or half built,
    // where no two widgets could overlap.
    struct Page {
        uint32_t panel, sub;
        size_t at_least;
    } shown[] = {{page_mask(PAGE_MAIN), 1, 60},  {page_mask(PAGE_DYNA), 1, 40},   {page_mask(PAGE_SURF), 1, 37},
                 {page_mask(PAGE_SURF), 2, 20},  {page_mask(PAGE_NEXALON), 8, 18}, {page_mask(PAGE_DEMOB), 2, 19},
                 {page_mask(PAGE_CAT), 1, 30},   {page_mask(PAGE_BROKEN), 1, 20}};
    for (const Page &p : shown) {
        std::vector<pages::Box> boxes = pages::page_boxes(p.panel, p.sub);
        EXPECT_GE(boxes.size(), p.at_least) << p.panel;
        for (size_t i = 0; i < boxes.size(); ++i) {
            const PanelWidget *w = boxes[i].w;
            EXPECT_GE(w->x0, 0) << boxes[i].name;
            // The 0.01 lets a widget reach the edge exactly despite rounding in its position.
            EXPECT_LE(w->x1, 160.01) << boxes[i].name;
            EXPECT_GE(w->y0, 0) << boxes[i].name;
            EXPECT_LE(w->y1, panel_geometry.extent_y + 0.01) << boxes[i].name;
            // Starting at i + 1 compares each pair once and never a widget with itself.
            for (size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(pages::overlap(boxes[i].w, boxes[j].w))
                    << "page " << p.panel << "/" << p.sub << ": " << boxes[i].name << " and " << boxes[j].name;
        }
    }
    panel_set_page(0, 0);
    current_panel = 0, current_subpanel = 0;
    panel_geometry = saved;
}

TEST(PanelPagesBuilt, SurfacePageFollowsItsTable)
{
    build_surface_panel();
    std::vector<pages::Box> boxes = pages::page_boxes(page_mask(PAGE_SURF), 1);
    // Labels include their padding spaces and must match exactly. A mask of 72 is 8 + 64, so the
    // cyl-rad slider belongs to the surface page and to one more, while the other rows are on the
    // surface page alone.
    struct Row {
        const char *label;
        double y;
        int flags;
        double min, max;
        uint32_t mask;
    } rows[] = {{" hstart", 228.5, 0x82, 0, 360, 8},      {" cyl-rad", 180.5, 0x81, 0.02, 2, 72},
                {" vcn  ", 156.5, 0x82, 0, 14, 8},        {" twist", 108.5, 0x82, -300, 300, 8},
                {" cluster", 84.5, 0x81, 0.02, 1.5, 8}};
    for (const Row &r : rows) {
        bool found = false;
        for (const pages::Box &b : boxes) {
            // The kind is tested first, so widget_slider is reached only for sliders.
            if (b.w->kind != WIDGET_SLIDER || std::string(widget_slider(b.w)->label) != r.label)
                continue;
            PanelSlider *s = widget_slider(b.w);
            found = true;
            EXPECT_EQ(s->y, r.y) << r.label;
            EXPECT_EQ(s->x, 4) << r.label;
            EXPECT_EQ(s->width, 152) << r.label;
            EXPECT_EQ(s->flags, r.flags) << r.label;
            EXPECT_EQ(s->min, r.min) << r.label;
            EXPECT_EQ(s->max, r.max) << r.label;
            EXPECT_EQ(b.w->panel_mask, r.mask) << r.label;
        }
        // Without this a slider that is missing or renamed would skip all the checks above and
        // pass.
        EXPECT_TRUE(found) << r.label;
    }
    panel_set_page(0, 0);
}

TEST(PanelMainCallback, TorusButtonStepsThroughTheZoo)
{
    OutputCapture out;
    // The position is kept between presses, each one moving on by 64 knots: 1 to 64, 65 to 128,
    // then 129 to 192.
    main_panel_callback(31);
    main_panel_callback(31);
    main_panel_callback(31);
    std::string text = out.take();
    EXPECT_NE(text.find("First 64 torus knots in order of crossing number.\n"), std::string::npos);
    EXPECT_NE(text.find("Torus knots #65 to #128 in order of crossing number.\n"), std::string::npos);
    EXPECT_NE(text.find("Torus knots #129 to #192 in order of crossing number.\n"), std::string::npos);
    // Another button in between starts the sequence over, so the next press shows the first 64
    // again and not the group from #193.
    main_panel_callback(14);
    main_panel_callback(31);
    text = out.take();
    EXPECT_NE(text.find("First 64 torus knots"), std::string::npos);
    EXPECT_EQ(text.find("#193"), std::string::npos);
}

TEST(PanelMainCallback, AnchorMarkersAndAftwist)
{
    uint32_t mode = knot_drawing_mode;
    int32_t anchor = sv::anchor, aftwist = sv::aftwist;
    OutputCapture out;
    // With no anchor set the button must leave the markers off. Once there is one, each press
    // toggles them, which the two presses below show.
    sv::anchor = 0;
    main_panel_callback(23);
    EXPECT_EQ(knot_drawing_mode & DRAW_ANCHORS, 0u);
    sv::anchor = 1;
    main_panel_callback(23);
    EXPECT_EQ(knot_drawing_mode & DRAW_ANCHORS, DRAW_ANCHORS);
    main_panel_callback(23);
    EXPECT_EQ(knot_drawing_mode & DRAW_ANCHORS, 0u);
    // The catalogue buttons load with aftwist on and restore it.
    sv::aftwist = 0;
    main_panel_callback(3);
    EXPECT_EQ(sv::aftwist, 0);
    // The mask picks out two body styles and the three bead styles. Of these only bit 1 may be
    // left, whatever was drawn before.
    main_panel_callback(102);
    EXPECT_EQ(knot_drawing_mode & (1u | 2u | 16u | 32u | 64u), 1u);
    // The drawing mode and both variables are globals that the callbacks change, so the values
    // saved at the top go back for later tests.
    knot_drawing_mode = mode;
    sv::anchor = anchor, sv::aftwist = aftwist;
}
