// What the windows, the camera, the keyboard and the timers use of the
// control panel, the menus and the text objects.  Weak placeholders in
// window_hooks.cpp until they are built.
#pragma once

#include <cstdint>

#include "panel/startup_services.h"

struct PanelWidget;

// Control-panel window and pages.
void install_panel_hooks();
void open_control_panel_window(int debug, int first_x);
void panel_enter(unsigned panel_mask);
void panel_refresh();
void panel_mark_buttons_dirty();
void init_menus();
// Set while the control-panel window exists.
extern int panel_window_exists;

// Widgets (see the control panel for their geometry).
PanelWidget *panel_label(const char *text, unsigned panel_mask, int x, int y, int w, int h);
PanelWidget *panel_slider(int flags, double *dvar, int *ivar, const char *label, void (*callback)(),
                          unsigned panel_mask, int x, int y, int height, int width, double minimum,
                          double maximum);
PanelWidget *panel_radio(int mode, int *ivar, const char *labels, unsigned panel_mask, int x, int y, int w, int h);
PanelWidget *panel_radio_sub(int mode, int *ivar, const char *labels, void (*callback)(int *), unsigned panel_mask,
                             int x, int y, int w, int h);
void panel_widget_set_active(PanelWidget *widget, int active);

// Text objects drawn over the view window, in window coordinates.
void txt_render();
