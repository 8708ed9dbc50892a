// The table of tools/upcalls.h, filled by start-up.
#include "tools/upcalls.h"

ToolsUpcalls tools_upcalls;
