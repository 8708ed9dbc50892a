// A command plug-in that needs a function no library provides: with
// immediate binding it does not load at all.
#include "plugin_interface.h"

extern "C" void qv_function_nobody_defines();

extern "C" void init(int, const char *, set_callback_name_fn set_name, find_function_fn)
{
    set_name("tick");
}

extern "C" void tick(const char *)
{
    qv_function_nobody_defines();
}
