// The `panel` command, the panel colours and the panel memo.  Not built
// yet: the memo is off, so no memo file is written.
#include "panel/panel.h"

int panel_memo_on = 0;

void write_panel_memo(const char *) {}

void panel_command(const char *) {}
