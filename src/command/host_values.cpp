// Values owned by start-up, the search path and the timers.  These are weak
// placeholders that the owning modules' definitions replace: the platform
// name of this build, no host or user name, an empty "x" list and no
// `tmax` deadline.
#include "command/startup.h"
#include "command/timers.h"
#include "model/files.h"

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
[[gnu::weak]] const char *platform_name = "Linuxi";
#else
[[gnu::weak]] const char *platform_name = "Linux";
#endif
[[gnu::weak]] char host_name[20] = "";
[[gnu::weak]] char *user_name = nullptr;
[[gnu::weak]] SearchPathNode *x_search_list = nullptr;
[[gnu::weak]] double tmax_deadline = 0.0;
