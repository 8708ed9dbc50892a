// `reset`: the whole program back to its start state without a restart.
#pragma once

#include "common/common.h"

// Set by `reset keepview` and never cleared: while it is set `reset` leaves
// the projection, the camera, the viewport and the stereo geometry alone.
extern uint8_t reset_keeps_view;

// Runs the reset; the option (matched by prefix, null or empty for none)
// is keepview, sliders, all, dclean or clean.
void reset_command(const char *option);

int reset_action(CommandArgs &args);
