// Small routines kept with the generator: the index of a single set bit
// and the nag for keys typed into a graphics window.
#include "common/random.h"

#include "common/line_runner.h"
#include "common/messages.h"

int single_bit_index(int x)
{
    for (int k = 0; k <= 30; ++k)
        if (x == (1 << k))
            return k;
    return 31;
}

static int nag_count = 0;
static int anger_count = 0;

void typing_in_graphics_window_nag()
{
    if (++nag_count % 5 == 4)
        print_message("\nMaybe you want to be typing into the command window?\n\n");
    if (++anger_count % 14 == 13) {
        complain("!Approaching maximum anger level!");
        execute_command_text("say -on");
        execute_command_text("say -v Trinoids");
        execute_command_text("say approaching maximum anger level");
    }
}
