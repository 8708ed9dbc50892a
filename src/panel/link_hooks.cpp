// Panel and text-object services that the link model calls, until the
// control panel and the text objects are built: without them there is
// nothing to refresh, switch or delete.
#include "panel/panel.h"

uint32_t current_panel = 1;
uint32_t current_subpanel = 1;

void panel_set_page(uint32_t panel_mask, uint32_t subpanel_mask)
{
    (void)panel_mask, (void)subpanel_mask;
}

void refresh_component_panel()
{
}

void txt_delete_knot_texts()
{
}

void panel_set_history_buttons(int back_active, int forward_active)
{
    (void)back_active, (void)forward_active;
}
