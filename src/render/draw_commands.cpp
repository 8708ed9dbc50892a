// Handlers of the drawing commands.  Element i of ints, reals and kinds
// belongs to word i + 1.
#include "render/draw_commands.h"

#include "render/breakup.h"
#include "render/draw_knot.h"
#include "render/drawing_functions.h"
#include "render/drawing_mode.h"
#include "render/fog.h"
#include "render/gl_state.h"
#include "render/materials.h"
#include "render/primitives.h"

int draw_action(CommandArgs &a)
{
    draw_command(a.words[1], a.words[2], a.words[3], a.ints[4], a.nargs, a.reals[1], a.reals[2], a.reals[3],
                 a.reals[5]);
    return 1;
}

int mode_action(CommandArgs &a)
{
    mode_command(a.words, a.ints, a.reals, a.kinds, a.nargs);
    return 1;
}

int dfunc_action(CommandArgs &a)
{
    dfunc_command(a.words[1], a.ints[1], a.ints[2], a.nargs);
    return 1;
}

int parsave_action(CommandArgs &)
{
    parsave_command(0);
    return 1;
}

int parrestore_action(CommandArgs &)
{
    parsave_command(1);
    return 1;
}

int clrfun_action(CommandArgs &a)
{
    clrfun_command(a.ints[0], a.words[1], a.nargs);
    return 1;
}

int dbuffer_action(CommandArgs &)
{
    dbuffer_command(1);
    return 1;
}

int sbuffer_action(CommandArgs &)
{
    dbuffer_command(0);
    return 1;
}

int nonprop_action(CommandArgs &a)
{
    nonprop_command(a.nargs, a.reals[0], a.reals[1], a.reals[2]);
    return 1;
}

int arrows_action(CommandArgs &a)
{
    arrows_command(a.words[1], a.ints[1], a.ints[2], a.nargs, a.reals[1], a.reals[2]);
    return 1;
}

int head_action(CommandArgs &a)
{
    head_command(a.words, a.ints, a.reals, a.kinds, a.nargs);
    return 1;
}

int breakup_action(CommandArgs &a)
{
    breakup_command(a.words[1], a.ints[1], a.nargs, a.reals[1], a.reals[2], a.reals[3]);
    return 1;
}

int material_action(CommandArgs &a)
{
    material_command(a.words[1], a.words[2], a.words[3], a.nargs);
    return 1;
}

int matrgb_action(CommandArgs &a)
{
    matrgb_command(a.words[1], a.words[5][0], a.nargs, a.reals[1], a.reals[2], a.reals[3]);
    return 1;
}

int mathsv_action(CommandArgs &a)
{
    mathsv_command(a.words[1], a.words[5][0], a.nargs, a.reals[1], a.reals[2], a.reals[3]);
    return 1;
}

int alpha_action(CommandArgs &a)
{
    alpha_command(a.words[1], a.nargs, a.reals[1]);
    return 1;
}

int smat_action(CommandArgs &a)
{
    smat_command(a.words[1], a.nargs);
    return 1;
}

int lmcolour_action(CommandArgs &)
{
    lmcolour_command();
    return 1;
}

int cmode_action(CommandArgs &a)
{
    cmode_command(a.nargs > 0 ? (int)a.kinds[0] : (int)KIND_NOT_NUMBER, a.ints[0], a.nargs, a.reals[1], a.reals[2],
                  a.reals[3]);
    return 1;
}

int zfunction_action(CommandArgs &a)
{
    zfunction_command(a.words[1], a.nargs);
    return 1;
}

int blendfunction_action(CommandArgs &a)
{
    blendfunction_command(a.words[1], a.words[2], a.nargs);
    return 1;
}

// Without a value the switch means on.
int backface_action(CommandArgs &a)
{
    backface_command(a.nargs > 0 ? a.ints[0] : 1);
    return 1;
}

int zbuffer_action(CommandArgs &a)
{
    zbuffer_command(a.nargs > 0 ? a.ints[0] : 1);
    return 1;
}

int fog_action(CommandArgs &a)
{
    fog_command(a.words[1], a.words[2], a.nargs, a.reals[1], a.reals[2], a.reals[3], a.reals[4]);
    return 1;
}
