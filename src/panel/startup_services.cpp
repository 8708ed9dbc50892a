/*
 * Holds the start-up flags and a memo writer that does nothing.
 */
#include "panel/startup_services.h"

int panel_to_back = 0;
uint8_t txt_subwindows = 0;
int panel_memo_on = 0;

void write_panel_memo(const char *) {}
