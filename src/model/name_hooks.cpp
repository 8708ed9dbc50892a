// Naming the link, until the information and name commands are built.
// The definitions are weak placeholders that the owning modules'
// definitions replace.
#include "command/command.h"
#include "model/link.h"

[[gnu::weak]] void set_link_name(const char *text)
{
    replace_string(&link_name, text);
}
