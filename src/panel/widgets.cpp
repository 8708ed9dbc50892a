// The panel's widgets.  Not built yet: no widget is made (null), so there
// is nothing to refresh or switch.
#include "panel/panel.h"

void panel_refresh() {}

void panel_mark_buttons_dirty() {}

PanelWidget *panel_label(const char *, unsigned, int, int, int, int)
{
    return nullptr;
}

PanelWidget *panel_slider(int, double *, int *, const char *, void (*)(), unsigned, int, int, int, int, double,
                          double)
{
    return nullptr;
}

PanelWidget *panel_radio(int, int *, const char *, unsigned, int, int, int, int)
{
    return nullptr;
}

PanelWidget *panel_radio_sub(int, int *, const char *, void (*)(int *), unsigned, int, int, int, int)
{
    return nullptr;
}

void panel_widget_set_active(PanelWidget *, int) {}

uint32_t panel_default_button_colour = 0xFF778899u;

PanelWidget *panel_button_sub(int *, void (*)(int), int, const char *, const char *, uint32_t, uint32_t, unsigned,
                              unsigned, double, double, double, double)
{
    return nullptr;
}

PanelWidget *panel_label_sub(const char *, unsigned, unsigned, double, double, double, double)
{
    return nullptr;
}

void panel_widget_set_enabled(PanelWidget *, int) {}

unsigned panel_widget_hide(PanelWidget *)
{
    return 0;
}
