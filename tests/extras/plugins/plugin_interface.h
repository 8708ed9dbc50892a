// What the test plug-ins see of the program: the functions handed to
// init and the record of the update library.
#pragma once

#include <cstdint>

extern "C" {
typedef void (*set_callback_name_fn)(const char *);
typedef void *(*find_function_fn)(const char *);

struct PluginExchange {
    int32_t reserved;
    int32_t count;
    double *coordinates;
};
}
