// Temporary names in the scratch folder.  Weak placeholders that the
// file-system helpers' own definitions replace: the scratch folder is
// /tmp and the name carries the process id, host name and a counter.
#include <cstdio>
#include <unistd.h>

#include "command/startup.h"
#include "model/files.h"

[[gnu::weak]] int report_found_path = 0;
[[gnu::weak]] char *scratch_dir = nullptr;

[[gnu::weak]] void make_temp_file_name(char *name)
{
    static int counter = 0;
    snprintf(name, 1024, "%s/QV%d%s%02d", scratch_dir ? scratch_dir : "/tmp", (int)getpid(),
             host_name, counter);
    counter = (counter + 1) % 100;
}
