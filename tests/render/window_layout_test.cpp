// The start-up layout of the separate windows and the root window's
// layout, on screens from 1280 x 800 up: no window covers another, all
// stay on the screen, and the Command Window shows three lines; where the
// usual placement already leaves the windows apart it is kept.
#include <gtest/gtest.h>

#include <cmath>

#include "panel/panel.h"
#include "render/windows.h"

namespace {

constexpr int TOP = 15;          // the separate windows' y
constexpr int TITLE = 28;        // a title bar's room above each window
constexpr int COMMAND_H = 126;   // the Command Window's start-up height
constexpr double PANEL_RATIO = 1.9277389277389276;

struct Screen {
    int w, h;
};
const Screen SCREENS[] = {{1280, 800}, {1280, 1024}, {1366, 768}, {1440, 1050}, {1600, 1000},
                          {1680, 1050}, {1920, 1080}, {1920, 1200}, {2560, 1440}, {3840, 2160}};

// The view side and the panel height that start-up begins from.
void usual_sizes(const Screen &s, int *view_side, int *panel_height)
{
    *view_side = (s.h - 1) * 827 / 1024;
    if (*view_side > 827)
        *view_side = 827;
    int x, w;
    double ex, ey;
    panel_window_size(s.w - 1, *view_side + 108, &x, &w, panel_height, &ex, &ey);
}

TEST(StartupLayout, WindowsApartAndOnTheScreen)
{
    for (const Screen &s : SCREENS) {
        if (s.h < 800)
            continue;
        SCOPED_TRACE(testing::Message() << s.w << " x " << s.h);
        int view, panel;
        usual_sizes(s, &view, &panel);
        StartupLayout l = fit_startup_layout(s.h, view, panel, COMMAND_H);
        EXPECT_LE(l.view_side, view);
        EXPECT_LE(l.panel_height, panel);
        EXPECT_GE(l.command_y, TOP + l.view_side + TITLE);
        EXPECT_GE(l.command_y, TOP + l.panel_height + TITLE);
        EXPECT_LE(l.command_y + COMMAND_H + TITLE, s.h - 1);
        // Nothing shrinks more than the Command Window needs.
        if (l.view_side < view || l.panel_height < panel) {
            EXPECT_EQ(l.command_y + COMMAND_H + TITLE, s.h - 1);
        }
    }
}

TEST(StartupLayout, KnownScreens)
{
    // The reference screen keeps the view and the panel; the Command
    // Window moves below both.
    StartupLayout ref = fit_startup_layout(1024, 826, 825, COMMAND_H);
    EXPECT_EQ(ref.view_side, 826);
    EXPECT_EQ(ref.panel_height, 825);
    EXPECT_EQ(ref.command_y, 869);
    // 1600 x 1000: the band above the Command Window is 802 high.
    StartupLayout wide = fit_startup_layout(1000, 806, 825, COMMAND_H);
    EXPECT_EQ(wide.view_side, 802);
    EXPECT_EQ(wide.panel_height, 802);
    EXPECT_EQ(wide.command_y, 845);
    // A large screen keeps the usual rule: 175 below the view's size.
    StartupLayout big = fit_startup_layout(2160, 827, 825, COMMAND_H);
    EXPECT_EQ(big.view_side, 827);
    EXPECT_EQ(big.command_y, 827 + 175);
    // Without a panel only the view counts.
    StartupLayout alone = fit_startup_layout(800, 645, 0, COMMAND_H);
    EXPECT_EQ(alone.view_side, 602);
    EXPECT_EQ(alone.panel_height, 0);
}

TEST(RootLayout, CommandWindowKeepsThreeLines)
{
    for (const Screen &s : SCREENS) {
        // The plain root window and the tiles of 1 x 1 to 3 x 3 grids.
        const int sizes[][2] = {{std::min(s.w - 31, 1200), std::min(s.h - 31, 1000)},
                                {s.w, s.h}, {s.w / 2, s.h / 2}, {s.w / 3, s.h / 3}, {s.w / 2, s.h}};
        for (const auto &size : sizes) {
            int w = size[0], h = size[1];
            SCOPED_TRACE(testing::Message() << "root " << w << " x " << h);
            RootLayout l = root_layout(w, h);
            EXPECT_GE(h - l.top, COMMAND_WINDOW_MIN_HEIGHT);
            EXPECT_EQ(l.view_width + l.panel_width, w);
            int usual = root_view_side(w);
            if (h - usual >= COMMAND_WINDOW_MIN_HEIGHT) {
                // Room enough: the square view and the panel beside it.
                EXPECT_EQ(l.top, usual);
                EXPECT_EQ(l.view_width, usual);
            } else {
                // Lower: the panel keeps its shape, the view is wider.
                EXPECT_NEAR((double)l.top / l.panel_width, PANEL_RATIO, 0.02);
                EXPECT_GE(l.view_width, l.top);
            }
        }
    }
}

}  // namespace

namespace {

// Whether two windows (x, y, w, h) leave a title bar's room and a gap
// between them.
bool windows_apart(int x1, int y1, int w1, int h1, int x2, int y2, int w2, int h2)
{
    return x1 + w1 + 8 <= x2 - 8 || x2 + w2 + 8 <= x1 - 8 || y1 + h1 + 8 <= y2 - TITLE - 8 ||
           y2 + h2 + 8 <= y1 - TITLE - 8;
}

// The start-up windows of a screen, as `winfo` shows them, in the slots.
struct LaterWindowScreen {
    int w, h;
    int view[4], panel[4], command[4];
};

void open_slots(const LaterWindowScreen &s)
{
    screen_width_override = s.w;
    screen_height_override = s.h;
    const int *rects[3] = {s.view, s.panel, s.command};
    const int slots[3] = {VIEW_SLOT, PANEL_SLOT, COMMAND_SLOT};
    for (int i = 0; i < 3; ++i) {
        WindowSlot &slot = window_slots[slots[i]];
        slot.x = rects[i][0], slot.y = rects[i][1], slot.width = rects[i][2], slot.height = rects[i][3];
        slot.open = 1;
    }
}

}  // namespace

TEST(LaterWindow, GoesOffThePanelAndTheCommandWindow)
{
    const WindowSlot saved[3] = {window_slots[VIEW_SLOT], window_slots[PANEL_SLOT], window_slots[COMMAND_SLOT]};
    const LaterWindowScreen screens[] = {
        {1280, 800, {0, 15, 602, 602}, {710, 15, 312, 602}, {0, 645, 1271, 126}},
        {1366, 768, {0, 15, 570, 570}, {678, 15, 295, 570}, {0, 613, 1271, 126}},
        {1600, 1000, {0, 15, 802, 802}, {910, 15, 416, 802}, {0, 845, 1271, 126}},
        {1280, 1024, {0, 15, 826, 826}, {843, 15, 428, 825}, {0, 869, 1271, 126}},
    };
    for (const LaterWindowScreen &s : screens) {
        SCOPED_TRACE(testing::Message() << s.w << " x " << s.h);
        open_slots(s);
        // The map's own place, 20 pixels inside the lower right corner.
        int x = s.w - 432 - 20, y = s.h - 432 - 20;
        place_later_window(432, 432, &x, &y);
        EXPECT_GE(x, 0);
        EXPECT_GE(y, 0);
        EXPECT_LE(x + 432, s.w);
        EXPECT_LE(y + 432, s.h);
        EXPECT_TRUE(windows_apart(x, y, 432, 432, s.panel[0], s.panel[1], s.panel[2], s.panel[3]));
        EXPECT_TRUE(windows_apart(x, y, 432, 432, s.command[0], s.command[1], s.command[2], s.command[3]));
    }
    // Where the preferred place covers no window, the window stays there.
    open_slots({2560, 1440, {0, 15, 827, 827}, {935, 15, 428, 825}, {0, 1002, 1271, 126}});
    int x = 2560 - 452, y = 1440 - 452;
    place_later_window(432, 432, &x, &y);
    EXPECT_EQ(x, 2108);
    EXPECT_EQ(y, 988);
    // A window too large for any free place keeps its preferred place.
    open_slots({1280, 800, {0, 15, 602, 602}, {710, 15, 312, 602}, {0, 645, 1271, 126}});
    x = 1280 - 720 - 20, y = 800 - 720 - 20;
    place_later_window(720, 720, &x, &y);
    EXPECT_EQ(x, 540);
    EXPECT_EQ(y, 60);
    screen_width_override = screen_height_override = 0;
    window_slots[VIEW_SLOT] = saved[0], window_slots[PANEL_SLOT] = saved[1], window_slots[COMMAND_SLOT] = saved[2];
}
