// The panel widgets without GL: slider laws and drags, typed values, the
// value format rule, radio groups in both modes, button arming, labels
// and hit tests on a turned panel.  Each test puts its widgets on a page
// of its own (panel bit 30) and shows that page, so that the widgets of
// other tests are never hit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "panel/panel.h"

namespace {

constexpr uint32_t TEST_PAGE = 1u << 30;

struct Counter {
    static int calls;
    static void slider() { ++calls; }
};
int Counter::calls = 0;

// Shows only the widgets made from now on (and those made on the test
// page before, which the tests do not touch again).
void show_test_page()
{
    panel_set_page(TEST_PAGE, 1);
}

// A press that is never taken for the second press of a double click.
void single_press(PanelWidget *w, double px, double py)
{
    last_slider_press_time = -1000;
    panel_press_widget(w, px, py);
}

double knob_centre_x(PanelSlider *s)
{
    return s->knob_x + s->knob_width / 2;
}

double knob_centre_y(PanelSlider *s)
{
    return s->knob_y + s->knob_height / 2;
}

// Drags the knob of the slider by dx panel units and releases it.
void drag_knob(PanelWidget *w, double dx)
{
    PanelSlider *s = widget_slider(w);
    double x = knob_centre_x(s), y = knob_centre_y(s);
    single_press(w, x, y);
    ASSERT_EQ(panel_drag_kind, DRAG_SLIDER);
    panel_drag_to(x + dx, y);
    panel_release_at(x + dx, y);
    EXPECT_EQ(panel_drag_kind, DRAG_NONE);
}

TEST(PanelSlider, LogarithmicSliderPutsTheGeometricMeanMidTrack)
{
    double v = 0.2;
    PanelWidget *w = panel_slider(0x81, &v, nullptr, " cyl-rad", nullptr, TEST_PAGE, 4, 180.5, 10, 152, 0.02, 2);
    PanelSlider *s = widget_slider(w);
    EXPECT_NEAR(s->position, 0.5, 1e-12);
    EXPECT_NEAR(s->knob_x, (s->knob_start_x + s->knob_end_x) / 2, 1e-9);
    // The layout of a 152-wide slider: track 105 long, value box 20 wide.
    EXPECT_DOUBLE_EQ(s->track_length, 105);
    EXPECT_DOUBLE_EQ(s->value_x, 4 + 2 + 105);
    EXPECT_DOUBLE_EQ(s->label_x, 4 + 3 + 105 + 20);
    EXPECT_DOUBLE_EQ(s->knob_end_x, 4 + 1 + 105 - 8);
    EXPECT_EQ(w->x0, 4);
    EXPECT_EQ(w->x1, 156);
}

TEST(PanelSlider, LawsMapValueToPositionAndBack)
{
    struct Case {
        int flags;
        double min, max, value, position;
    } cases[] = {
        {0x81, 0.02, 2, 0.02, 0},   {0x81, 0.02, 2, 2, 1},     {0x81, 1, 100, 10, 0.5},
        {0x82, -180, 180, 0, 0.5},  {0x82, 0, 360, 90, 0.25},  {0x84, 0, 4, 1, 0.5},
        {0x84, 1, 9, 4, 0.5},       {0x82, -300, 300, 500, 800.0 / 600},  // beyond the track, unclamped
    };
    for (const Case &c : cases) {
        double v = c.value;
        PanelSlider *s =
            widget_slider(panel_slider(c.flags, &v, nullptr, "law", nullptr, TEST_PAGE, 4, 10, 10, 152, c.min, c.max));
        EXPECT_NEAR(s->position, c.position, 1e-12) << c.flags << " " << c.value;
        if (c.position >= 0 && c.position <= 1) {
            EXPECT_NEAR(slider_value_at(s, c.position), c.value, 1e-9) << c.flags;
        }
    }
}

TEST(PanelSlider, DragMovesByThePointerAndPinsAtTheEnds)
{
    show_test_page();
    double v = 0;
    Counter::calls = 0;
    PanelWidget *w = panel_slider(0x82, &v, nullptr, "lin", Counter::slider, TEST_PAGE, 4, 10, 10, 152, -2, 2);
    show_test_page();
    PanelSlider *s = widget_slider(w);
    double span = s->knob_end_x - s->knob_start_x;
    drag_knob(w, span / 4);
    EXPECT_NEAR(v, 1, 1e-9);
    EXPECT_EQ(Counter::calls, 1);
    drag_knob(w, 10 * span);
    EXPECT_DOUBLE_EQ(v, 2);
    EXPECT_DOUBLE_EQ(s->position, 1);
    drag_knob(w, -10 * span);
    EXPECT_DOUBLE_EQ(v, -2);
    // A press beside the knob grabs nothing.
    single_press(w, s->knob_x + s->knob_width + 5, knob_centre_y(s));
    EXPECT_EQ(panel_drag_kind, DRAG_NONE);
}

TEST(PanelSlider, RollerTurnsOnBeyondItsMax)
{
    double v = 0.5;
    PanelWidget *w = panel_slider(0x182, &v, nullptr, "roll", nullptr, TEST_PAGE, 4, 10, 10, 152, 0, 1);
    show_test_page();
    PanelSlider *s = widget_slider(w);
    double span = s->knob_end_x - s->knob_start_x;
    // A roller is taken anywhere on its track.
    double x = s->track_x + 3, y = s->track_y + 4;
    single_press(w, x, y);
    ASSERT_EQ(panel_drag_kind, DRAG_SLIDER);
    panel_drag_to(x + span, y);
    panel_release_at(x + span, y);
    EXPECT_NEAR(v, 1.5, 1e-9);
    EXPECT_NEAR(s->roll_angle, 1.5 * ROLLER_DEGREES_PER_TRACK, 1e-9);
}

TEST(PanelSlider, IntOnlySliderKeepsItsShadowWhole)
{
    int32_t n = 3;
    PanelWidget *w = panel_slider(0x82, nullptr, &n, " vcn  ", nullptr, TEST_PAGE, 4, 30, 10, 152, 0, 14);
    show_test_page();
    PanelSlider *s = widget_slider(w);
    EXPECT_EQ(s->int_only, 1);
    EXPECT_EQ(*s->value, 3);
    double span = s->knob_end_x - s->knob_start_x;
    for (double step : {0.13, 0.21, -0.07, 0.4}) {
        drag_knob(w, step * span);
        EXPECT_EQ(*s->value, (double)n);
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 14);
    }
    char text[32];
    value_entry_text(s, text, sizeof text);
    EXPECT_EQ(std::string(text), std::to_string(n));
    EXPECT_EQ(std::string(text).find('.'), std::string::npos);
    value_entry_begin(s);
    int length = value_entry.length;
    panel_value_entry_key('.');
    EXPECT_EQ(value_entry.length, length);
    panel_value_entry_key(27);
}

TEST(PanelSlider, NeedsAVariable)
{
    int before = complaint_count;
    EXPECT_EQ(panel_slider(0x82, nullptr, nullptr, "none", nullptr, TEST_PAGE, 4, 10, 10, 152, 0, 1), nullptr);
    EXPECT_EQ(complaint_count, before + 1);
}

TEST(PanelSlider, DoubleClickOnTheValueTypesAndOnTheLabelResets)
{
    double v = 0.25;
    Counter::calls = 0;
    PanelWidget *w = panel_slider(0x82, &v, nullptr, "typed", Counter::slider, TEST_PAGE, 4, 50, 10, 152, 0, 1);
    show_test_page();
    PanelSlider *s = widget_slider(w);
    double vx = s->value_x + 5, vy = s->value_y + 4;
    single_press(w, vx, vy);
    panel_release_at(vx, vy);
    panel_press_widget(w, vx, vy);  // within the double-click interval
    ASSERT_EQ(panel_drag_kind, DRAG_VALUE_ENTRY);
    EXPECT_EQ(std::string(value_entry.text), "0.25");
    for (int key : {8, 8, 8, 8, (int)'1', (int)'.', (int)'7', (int)'5'})
        panel_value_entry_key(key);
    panel_value_entry_key(13);
    EXPECT_EQ(panel_drag_kind, DRAG_NONE);
    EXPECT_DOUBLE_EQ(v, 1.75);  // not clamped to the range
    EXPECT_EQ(Counter::calls, 1);
    EXPECT_NEAR(s->position, 1.75, 1e-12);

    double lx = s->label_x + 5, ly = s->label_y + 4;
    single_press(w, lx, ly);
    panel_press_widget(w, lx, ly);
    EXPECT_DOUBLE_EQ(v, 0.25);
    EXPECT_EQ(Counter::calls, 2);
}

// ---------------------------------------------------------------------------
// Typing a value
// ---------------------------------------------------------------------------

TEST(PanelValueEntry, KeyTable)
{
    double v = 0;
    PanelSlider *s = widget_slider(panel_slider(0x82, &v, nullptr, "keys", nullptr, TEST_PAGE, 4, 70, 10, 152, 0, 1));
    struct Case {
        const char *text;
        int cursor;
        int key;
        const char *after;
        int cursor_after;
        int handled;
    } cases[] = {
        {"12", 2, '3', "123", 3, 1},
        {"1234567", 7, '8', "12345678", 8, 1},
        {"12345678", 8, '9', "12345678", 8, 1},  // a ninth digit does nothing
        {"1.5", 3, '.', "1.5", 3, 1},            // one point only
        {"15", 1, '.', "1.5", 2, 1},
        {"15", 0, '-', "-15", 1, 1},
        {"15", 1, '-', "15", 1, 1},              // '-' only at the front
        {"-15", 0, '-', "-15", 0, 1},
        {"123", 2, 8, "13", 1, 1},               // Backspace
        {"123", 0, 8, "123", 0, 1},
        {"123", 1, 127, "13", 1, 1},             // Delete
        {"123", 3, 127, "123", 3, 1},
        {"123", 1, 201, "123", 2, 1},            // cursor right
        {"123", 3, 201, "123", 3, 1},
        {"123", 1, 203, "123", 0, 1},            // cursor left
        {"123", 0, 203, "123", 0, 1},
        {"123", 1, VALUE_ENTRY_SPECIAL + 102, "123", 2, 1},  // special right
        {"123", 2, VALUE_ENTRY_SPECIAL + 100, "123", 1, 1},  // any other special key: left
        {"123", 1, 3, "123", 1, 1},              // Ctrl-C, Ctrl-X, Ctrl-V do nothing
        {"123", 1, 24, "123", 1, 1},
        {"123", 1, 22, "123", 1, 1},
        {"123", 1, 'a', "123", 1, 0},            // ignored, not redisplayed
    };
    for (const Case &c : cases) {
        value_entry_begin(s);
        snprintf(value_entry.text, sizeof value_entry.text, "%s", c.text);
        value_entry.length = (int)strlen(c.text);
        value_entry.cursor = c.cursor;
        EXPECT_EQ(panel_value_entry_key(c.key), c.handled) << c.text << " key " << c.key;
        EXPECT_EQ(std::string(value_entry.text), c.after) << c.text << " key " << c.key;
        EXPECT_EQ(value_entry.cursor, c.cursor_after) << c.text << " key " << c.key;
        EXPECT_EQ(panel_drag_kind, DRAG_VALUE_ENTRY);
    }
    // Escape ends the entry and changes nothing; an empty text neither.
    value_entry_begin(s);
    panel_value_entry_key('9');
    panel_value_entry_key(27);
    EXPECT_EQ(panel_drag_kind, DRAG_NONE);
    EXPECT_EQ(v, 0);
    value_entry_begin(s);
    value_entry.text[0] = '\0';
    value_entry.length = value_entry.cursor = 0;
    panel_value_entry_key(13);
    EXPECT_EQ(v, 0);
    // Applying with no slider recorded complains.
    int before = complaint_count;
    the_slider = nullptr;
    value_entry_apply();
    EXPECT_EQ(complaint_count, before + 1);
}

TEST(PanelValueEntry, StartTextDropsTrailingZeros)
{
    struct Case {
        double v;
        const char *text;
    } cases[] = {{1.5, "1.5"}, {2.0, "2."}, {0.35, "0.35"}, {-12.25, "-12.25"}, {123456.789, "123456."},
                 {0.000123, "0.00012"}};
    for (const Case &c : cases) {
        double v = c.v;
        PanelSlider *s =
            widget_slider(panel_slider(0x82, &v, nullptr, "start", nullptr, TEST_PAGE, 4, 90, 10, 152, 0, 1));
        char text[32];
        value_entry_text(s, text, sizeof text);
        EXPECT_EQ(std::string(text), c.text) << c.v;
    }
}

TEST(PanelValueFormat, RuleOverATableOfValues)
{
    struct Case {
        double v;
        const char *screen;
        const char *picture;
    } cases[] = {
        {0, "  0.0000", "  0.0000"},
        {5.25, "    5.25", "    5.25"},  // 2 decimals for 1 <= v < 10
        {0.5, "   0.500", "   0.500"},
        {0.05, "  0.0500", "  0.0500"},
        {0.001, "  0.0010", "  0.0010"},
        {12, "    12.0", "    12.0"},
        {360, "     360", "     360"},
        {2000, "    2000", "    2000"},
        {-0.5, "   -0.500", "   -0.500"},
        {-180, "     -180", "     -180"},
        {999999, "  999999", "  999999"},
        {1000000, "1e+06", "  1000000"},
        {2500000, "2.5e+06", "  2500000"},
    };
    for (const Case &c : cases) {
        char text[64];
        panel_format_value(text, sizeof text, c.v, true);
        EXPECT_EQ(std::string(text), c.screen) << c.v;
        panel_format_value(text, sizeof text, c.v, false);
        EXPECT_EQ(std::string(text), c.picture) << c.v;
    }
}

// ---------------------------------------------------------------------------
// Radio groups
// ---------------------------------------------------------------------------

struct RadioLog {
    static int calls;
    static uint32_t previous;
    static void callback(uint32_t p, uint32_t *) { ++calls, previous = p; }
};
int RadioLog::calls = 0;
uint32_t RadioLog::previous = 0;

// Presses and releases at the centre of item i's indicator.
void click_item(PanelWidget *w, int i, double dx = 0, double dy = 0)
{
    PanelRadio *r = widget_radio(w);
    double cx = r->x + 0.5 * r->cell, cy = r->y + (r->count - 1 - i + 0.5) * r->cell;
    panel_press_widget(w, cx + dx, cy + dy);
    panel_release_at(cx + dx, cy + dy);
}

TEST(PanelRadio, OneOfSetsExactlyTheClickedItem)
{
    uint32_t mode = 2;
    PanelWidget *w =
        panel_radio_sub(RADIO_ONE_OF, &mode, " mat| auto| fancy", RadioLog::callback, TEST_PAGE, 1, 6, 240.5, 6.857,
                        20.571);
    PanelRadio *r = widget_radio(w);
    EXPECT_EQ(r->count, 3);
    EXPECT_EQ(std::string(r->labels[0]), " mat");
    EXPECT_EQ(std::string(r->labels[2]), " fancy");
    RadioLog::calls = 0;
    click_item(w, 0);
    EXPECT_EQ(mode, 1u);
    EXPECT_EQ(RadioLog::previous, 2u);
    click_item(w, 2);
    EXPECT_EQ(mode, 4u);
    // The selected item again: the same mask, and the callback still runs.
    click_item(w, 2);
    EXPECT_EQ(mode, 4u);
    EXPECT_EQ(RadioLog::calls, 3);
    // Outside the diamond's circle (a corner of the cell): a miss.
    click_item(w, 0, r->box_half * 0.9, r->box_half * 0.9);
    EXPECT_EQ(mode, 4u);
    EXPECT_EQ(RadioLog::calls, 3);
    // Pressed on the item, released away from it: nothing.
    PanelRadio *rr = r;
    double cx = rr->x + 0.5 * rr->cell, cy = rr->y + 2.5 * rr->cell;
    panel_press_widget(w, cx, cy);
    panel_release_at(cx, cy - 2 * rr->cell);
    EXPECT_EQ(mode, 4u);
    EXPECT_EQ(RadioLog::calls, 3);
}

TEST(PanelRadio, AnyOfTogglesBitsAndTheLabelColumnIsNoSwitch)
{
    uint32_t bits = 0;
    PanelWidget *w = panel_radio_sub(RADIO_ANY_OF, &bits, " a| b| c| d", RadioLog::callback, TEST_PAGE, 1, 4, 100,
                                     60, 28);
    RadioLog::calls = 0;
    click_item(w, 1);
    click_item(w, 3);
    EXPECT_EQ(bits, 0xAu);
    click_item(w, 1);
    EXPECT_EQ(bits, 0x8u);
    // A corner of the square counts (it is no circle).
    PanelRadio *r = widget_radio(w);
    click_item(w, 0, r->box_half * 0.95, r->box_half * 0.95);
    EXPECT_EQ(bits, 0x9u);
    EXPECT_EQ(RadioLog::calls, 4);
    // The label column.
    double y = r->y + 3.5 * r->cell;
    panel_press_widget(w, r->x + r->cell + 5, y);
    EXPECT_EQ(panel_drag_kind, DRAG_NONE);
    panel_release_at(r->x + r->cell + 5, y);
    EXPECT_EQ(bits, 0x9u);
    // Empty pieces are items too.
    uint32_t m = 0;
    EXPECT_EQ(widget_radio(panel_radio(RADIO_ONE_OF, &m, "||", TEST_PAGE, 0, 0, 10, 10))->count, 3);
    EXPECT_EQ(widget_radio(panel_radio(RADIO_ONE_OF, nullptr, "", TEST_PAGE, 0, 0, 10, 10))->count, 1);
}

// ---------------------------------------------------------------------------
// Buttons and labels
// ---------------------------------------------------------------------------

struct ButtonLog {
    static int calls;
    static uint32_t argument;
    static void callback(uint32_t a) { ++calls, argument = a; }
};
int ButtonLog::calls = 0;
uint32_t ButtonLog::argument = 0;

TEST(PanelButton, ClicksOnlyWhenReleasedOverIt)
{
    int32_t state = 0;
    PanelWidget *w = panel_button(&state, ButtonLog::callback, 42, "on", "off", 0xFF0000FFu, 0xFF00FF00u, TEST_PAGE,
                                  10, 10, 30, 10);
    PanelButton *b = widget_button(w);
    ButtonLog::calls = 0;
    // Pressed, dragged off, released: nothing.
    panel_press_widget(w, 20, 15);
    EXPECT_EQ(b->armed, 1);
    EXPECT_EQ(b->on_colour, b->press_colour);
    panel_drag_to(60, 15);
    EXPECT_EQ(b->armed, 0);
    EXPECT_EQ(b->off_colour, 0xFF00FF00u);
    panel_release_at(60, 15);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(ButtonLog::calls, 0);
    // Off and back on before the release: a click, after the state flip.
    panel_press_widget(w, 20, 15);
    panel_drag_to(60, 15);
    panel_drag_to(25, 12);
    panel_release_at(25, 12);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(ButtonLog::calls, 1);
    EXPECT_EQ(ButtonLog::argument, 42u);
    EXPECT_EQ(b->on_colour, 0xFF0000FFu);
    EXPECT_EQ(panel_drag_kind, DRAG_NONE);
    // A disabled button ignores the press.
    w->enabled = 0;
    panel_press_widget(w, 20, 15);
    EXPECT_EQ(panel_drag_kind, DRAG_NONE);
    panel_release_at(20, 15);
    EXPECT_EQ(ButtonLog::calls, 1);
    // Record sizes count the labels.
    EXPECT_EQ(b->record_size, BUTTON_RECORD_SIZE + 2 + 3);
}

TEST(PanelButton, LabelsAreNeverHit)
{
    PanelWidget *label = panel_label("a big label", TEST_PAGE, 0, 0, 1000, 1000);
    PanelWidget *inner = panel_button(nullptr, ButtonLog::callback, 7, "under", nullptr, 0, 0, TEST_PAGE, 40, 40, 20, 20);
    show_test_page();
    EXPECT_EQ(widget_button(label)->label_only, 1);
    EXPECT_EQ(panel_widget_at(50, 50), inner);
    EXPECT_NE(panel_widget_at(500, 500), label);
    for (double x : {0.5, 1.0, 100.0, 999.0})
        EXPECT_NE(panel_widget_at(x, x), label);
}

// ---------------------------------------------------------------------------
// Hit tests on a turned panel
// ---------------------------------------------------------------------------

TEST(PanelHits, TurnedPanelHitsTheWidgetDrawnUnderThePointer)
{
    PanelGeometry saved = panel_geometry;
    panel_geometry.width = 428, panel_geometry.height = 825;
    panel_geometry.extent_x = 160, panel_geometry.extent_y = 825 * 160.0 / 428;
    panel_geometry.units_x = panel_geometry.extent_x / 428;
    panel_geometry.units_y = panel_geometry.extent_y / 825;
    // Clear of the shared row (on every page, this one too) and of the
    // widgets of the tests above.
    PanelWidget *low = panel_button(nullptr, ButtonLog::callback, 1, "low", nullptr, 0, 0, TEST_PAGE, 4, 140, 35, 10);
    PanelWidget *high =
        panel_button(nullptr, ButtonLog::callback, 2, "high", nullptr, 0, 0, TEST_PAGE, 121, 250, 35, 10);
    show_test_page();
    double ux = panel_geometry.units_x, uy = panel_geometry.units_y;
    // The pixel where a point of the panel is drawn on the panel turned by
    // 180 degrees: the point mirrored through the centre of the extent.
    auto turned_pixel = [&](double u, double v, int *x, int *y) {
        *x = (int)((160 - u) / ux);
        *y = (int)(825 - (panel_geometry.extent_y - v) / uy);
    };
    for (PanelWidget *w : {low, high}) {
        double cx = (w->x0 + w->x1) / 2, cy = (w->y0 + w->y1) / 2;
        int x, y;
        turned_pixel(cx, cy, &x, &y);
        double px, py;
        panel_angle = 0;
        panel_pixel_to_units(x, y, &px, &py);
        EXPECT_NE(panel_widget_at(px, py), w);
        panel_angle = M_PI;
        panel_pixel_to_units(x, y, &px, &py);
        EXPECT_EQ(panel_widget_at(px, py), w);
        EXPECT_NEAR(px, cx, 2 * ux);
        EXPECT_NEAR(py, cy, 2 * uy);
    }
    panel_angle = 0;
    panel_geometry = saved;
}

TEST(PanelHits, TurnedCoordinatesMirrorThroughTheCentre)
{
    PanelGeometry saved = panel_geometry;
    panel_geometry.width = 428, panel_geometry.height = 825;
    panel_geometry.extent_x = 160, panel_geometry.extent_y = 308.41;
    panel_geometry.units_x = 160.0 / 428, panel_geometry.units_y = 308.41 / 825;
    double ax, ay, bx, by;
    panel_angle = 0;
    panel_pixel_to_units(100, 200, &ax, &ay);
    panel_angle = M_PI;
    panel_pixel_to_units(100, 200, &bx, &by);
    panel_angle = 0;
    EXPECT_NEAR(ax + bx, 160, 1e-9);
    EXPECT_NEAR(ay + by, 308.41, 1e-9);
    panel_geometry = saved;
}

}  // namespace
