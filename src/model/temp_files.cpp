// Removing temporary files (a weak definition, so that the file-system
// helpers' own one replaces it).  A temporary base such as "/tmp/QV4711host03"
// names a folder ("/tmp") and a start of file names ("QV4711host03"); every
// entry of that folder whose name begins with exactly that start, and that
// is not a folder, is unlinked.  No shell is involved, so nothing in the
// base can be read as a pattern or a command.
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "command/command.h"
#include "model/files.h"

[[gnu::weak]] void remove_temporary_files(const char *prefix)
{
    if (!prefix) {
        complain("!remove_temporary_files() passed a null pointer.");
        return;
    }
    if (sv::Debug >= 101) {
        complain_s("!Not removing temporary file `%s'.", prefix);
        return;
    }
    const char *slash = strrchr(prefix, '/');
    std::string folder = slash ? std::string(prefix, slash == prefix ? 1 : slash - prefix) : std::string(".");
    const char *start = slash ? slash + 1 : prefix;
    size_t start_length = strlen(start);
    // An empty start would match every file of the folder.
    if (start_length == 0) {
        complain_s("!not removing temporary files: `%s' names no file", prefix);
        return;
    }
    DIR *dir = opendir(folder.c_str());
    if (!dir)
        return;
    while (struct dirent *entry = readdir(dir)) {
        if (strncmp(entry->d_name, start, start_length) != 0)
            continue;
        std::string path = folder + "/" + entry->d_name;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
            continue;
        if (sv::Debug) {
            snprintf(message_buffer, sizeof message_buffer, "Removing temporary file `%s'.\n", path.c_str());
            print_message(message_buffer);
        }
        unlink(path.c_str());
    }
    closedir(dir);
}
