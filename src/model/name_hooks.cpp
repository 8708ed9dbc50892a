// Naming the link, until the information and name commands are built.
#include "command/command.h"
#include "model/link.h"

void set_link_name(const char *text)
{
    replace_string(&link_name, text);
}
