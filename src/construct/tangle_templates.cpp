// Tangle templates: links with tangle holders, installed under a letter
// of the tangle calculator.  Not built yet: no template can be installed,
// so the listing has none.
#include "construct/construct.h"

PlacedTangleHolder *placed_tangle_holders = nullptr;
int placed_tangle_holder_count = 0;
char *template_name_suffix = nullptr;

void list_tangle_templates()
{
    print_message("number of installed tangle templates is 0\n");
}
