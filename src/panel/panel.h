// Control panels, menus and on-screen text.
#pragma once

#include <cstdint>

// Draws the control panel window once (the relaxation's runs show it).
void draw_control_panel();

// The page now shown (bit n for page n) and its subpanel mask.
extern uint32_t current_panel;
extern uint32_t current_subpanel;
// Switches the control panel to that page.
void panel_set_page(uint32_t panel_mask, uint32_t subpanel_mask);
// Refills the component panel's rows from the component table.
void refresh_component_panel();
// Deletes every text object that belongs to the knot.
void txt_delete_knot_texts();
// Makes the history back and forward buttons active or inactive.
void panel_set_history_buttons(int back_active, int forward_active);
