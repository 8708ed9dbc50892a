// Control panels, menus and on-screen text.
#pragma once

#include <cstdint>

// The alert routine: a dialog's text and the labels of its two answers.
// A question (answer1 "OK", answer2 another label) complains the text as
// it is and returns 1, as if OK were chosen; a notice complains
// "!ALERT: %s" and returns 0.
int show_alert(const char *text, const char *answer1, const char *answer2);
void incorrect_usage(const char *command_word);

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
