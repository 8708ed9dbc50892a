// Panel and text-object services that the link model calls, until the
// control panel and the text objects are built: without them there is
// nothing to refresh, switch or delete.
// The definitions are weak placeholders that the owning modules'
// definitions replace.
#include "panel/panel.h"

[[gnu::weak]] uint32_t current_panel = 1;
[[gnu::weak]] uint32_t current_subpanel = 1;

[[gnu::weak]] void panel_set_page(uint32_t panel_mask, uint32_t subpanel_mask)
{
    (void)panel_mask, (void)subpanel_mask;
}

[[gnu::weak]] void refresh_component_panel()
{
}

[[gnu::weak]] void txt_delete_knot_texts()
{
}

[[gnu::weak]] void panel_set_history_buttons(int back_active, int forward_active)
{
    (void)back_active, (void)forward_active;
}
