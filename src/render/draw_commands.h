// Handlers of the drawing commands: each reads its words and values and
// calls the routine of its module.
#pragma once

#include "common/common.h"

// Handlers that turn one parsed command line into calls on the drawing modules. Each returns 1 on
// success and after a complaint alike, so the result tells nothing of failure. The clrfun,
// zfunction and blendfunction handlers return silently when graphics are off, and the fog one when
// fog_ready refuses.
int draw_action(CommandArgs &args);
int mode_action(CommandArgs &args);
int dfunc_action(CommandArgs &args);
int parsave_action(CommandArgs &args);
int parrestore_action(CommandArgs &args);
int clrfun_action(CommandArgs &args);
int dbuffer_action(CommandArgs &args);
int sbuffer_action(CommandArgs &args);
int nonprop_action(CommandArgs &args);
int arrows_action(CommandArgs &args);
int head_action(CommandArgs &args);
int breakup_action(CommandArgs &args);
int material_action(CommandArgs &args);
int matrgb_action(CommandArgs &args);
int mathsv_action(CommandArgs &args);
int alpha_action(CommandArgs &args);
int smat_action(CommandArgs &args);
int lmcolour_action(CommandArgs &args);
int cmode_action(CommandArgs &args);
int zfunction_action(CommandArgs &args);
int blendfunction_action(CommandArgs &args);
int backface_action(CommandArgs &args);
int zbuffer_action(CommandArgs &args);
int fog_action(CommandArgs &args);
