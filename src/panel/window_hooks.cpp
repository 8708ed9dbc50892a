/*
 * Gives the control-panel, menu and text hooks empty bodies, so that their callers link and run
 * with no window behind them. Being weak symbols, they yield at link time to an ordinary
 * definition of the same name without a clash. While they stand, the widget makers return null and
 * panel_window_exists starts at 0.
 */
#include "panel/window_hooks.h"

[[gnu::weak]] void install_panel_hooks() {}
[[gnu::weak]] void open_control_panel_window(int, int) {}
[[gnu::weak]] void panel_enter(unsigned) {}
[[gnu::weak]] void panel_refresh() {}
[[gnu::weak]] void panel_mark_buttons_dirty() {}
[[gnu::weak]] void init_menus() {}
[[gnu::weak]] int panel_window_exists = 0;
[[gnu::weak]] PanelWidget *panel_label(const char *, unsigned, int, int, int, int) { return nullptr; }
[[gnu::weak]] PanelWidget *panel_slider(int, double *, int *, const char *, void (*)(), unsigned, int, int, int,
                                        int, double, double)
{
    return nullptr;
}
[[gnu::weak]] PanelWidget *panel_radio(int, int *, const char *, unsigned, int, int, int, int) { return nullptr; }
[[gnu::weak]] PanelWidget *panel_radio_sub(int, int *, const char *, void (*)(int *), unsigned, int, int, int, int)
{
    return nullptr;
}
[[gnu::weak]] void panel_widget_set_active(PanelWidget *, int) {}
[[gnu::weak]] void txt_render() {}
