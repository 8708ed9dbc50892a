// Finding the resource folder.  The folder is named by QUORVANE_HOME, or is
// the "resources" folder installed beside the program's build.
#include "command/resources.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "command/command.h"

char *resource_dir = nullptr;
char *resource_subdir = nullptr;
char *preferences_folder = nullptr;

static bool is_folder(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int find_resource_dir()
{
    const char *home = getenv("QUORVANE_HOME");
    std::string dir;
    if (home && is_folder(home))
        dir = home;
#ifdef QUORVANE_SOURCE_RESOURCES
    else if (is_folder(QUORVANE_SOURCE_RESOURCES))
        dir = QUORVANE_SOURCE_RESOURCES;
#endif
    if (dir.empty())
        return 0;
    replace_string(&resource_dir, dir.c_str());
    replace_string(&resource_subdir, dir.c_str());
    return 1;
}
