// A command plug-in whose callback crashes.
#include "plugin_interface.h"

extern "C" void init(int, const char *, set_callback_name_fn set_name, find_function_fn)
{
    set_name("boom");
}

extern "C" void boom(const char *)
{
    volatile int *nowhere = nullptr;
    *nowhere = 1;
}
