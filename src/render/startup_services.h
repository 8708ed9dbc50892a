// Services of drawing and windows that start-up and the redraw check call.
// Until their modules are built each is a silent no-op; a module that
// builds one takes its entry out of here.
#pragma once

// The drawing services start-up calls: set_max_nseg, reset_arrows,
// nonprop_set, clrfun_letters, dbuffer_command, set_drawing_function
// and check_for_dirt.
#include "render/draw_knot.h"
#include "render/drawing_functions.h"
#include "render/primitives.h"
#include "render/tube_frames.h"

