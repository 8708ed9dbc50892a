// An update library without paste: it does not count as open.
#include "plugin_interface.h"

extern "C" void update(PluginExchange *) {}
extern "C" void copy(PluginExchange *) {}
