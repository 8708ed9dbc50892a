// A command plug-in that names a callback it does not export.
#include "plugin_interface.h"

extern "C" void init(int, const char *, set_callback_name_fn set_name, find_function_fn)
{
    set_name("missing");
}
