#include "model/files.h"

#include <string>

#include "command/command.h"

int missing_file_quiet = 1;

// Until the search lists exist, every name is opened as it is, relative to
// the current folder.
int open_file_searched(const char *name, const char *mode, FILE **stream)
{
    std::string m = mode;
    if (!m.empty() && m[0] == 'x')
        m[0] = 'r';
    *stream = fopen(name, m.c_str());
    if (*stream) {
        missing_file_quiet = 1;
        return 1;
    }
    if (!missing_file_quiet) {
        missing_file_quiet = 1;
        return 0;
    }
    complain_s("!can't open file `%s'", name);
    return 0;
}

int open_file_quietly(const char *name, const char *mode, FILE **stream)
{
    missing_file_quiet = 0;
    return open_file_searched(name, mode, stream);
}

int close_file_checked(FILE *stream)
{
    if (fclose(stream) != 0) {
        complain("!Error closing file");
        return 0;
    }
    return 1;
}
