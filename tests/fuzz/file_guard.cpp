// The file-system guard of the fuzz targets (see file_guard.h).
#include "fuzz/file_guard.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

extern "C" {
// Linking with --wrap=fopen sends calls of fopen to __wrap_fopen and binds __real_fopen to the C
// library's routine, and likewise for the others. The wrappers must call these names, as a plain
// fopen here would come back to the wrapper.
FILE *__real_fopen(const char *path, const char *mode);
int __real_fclose(FILE *stream);
int __real_open(const char *path, int flags, ...);
int __real_rename(const char *from, const char *to);
int __real_unlink(const char *path);
int __real_unlinkat(int dirfd, const char *path, int flags);
int __real_mkdir(const char *path, mode_t mode);
int __real_rmdir(const char *path);
char *__real_mkdtemp(char *pattern);
}

static bool guard_armed = false;
static long refusals = 0;
static std::vector<std::string> allowed_folders;
// Streams opened while armed and not closed yet.
static std::set<FILE *> open_streams;

void file_guard_allow(const std::string &folder)
{
    char real[PATH_MAX];
    std::string path = realpath(folder.c_str(), real) ? real : folder;
    // refused() expects a '/' right after the folder's length, so "/tmp/a/" kept as it is would
    // not match "/tmp/a/x".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    allowed_folders.push_back(path);
}

void file_guard_arm(bool armed)
{
    guard_armed = armed;
}

long file_guard_refusals()
{
    return refusals;
}

void file_guard_close_streams()
{
    // Works on a copy and empties the set first, so no stream stays listed once closed. Callers
    // must drop their own pointers to these streams beforehand, or they dangle.
    std::vector<FILE *> streams(open_streams.begin(), open_streams.end());
    open_streams.clear();
    for (FILE *f : streams)
        __real_fclose(f);
}

// The folder a relative name is taken from.
static std::string base_folder(int dirfd)
{
    char path[PATH_MAX];
    if (dirfd == AT_FDCWD)
        return getcwd(path, sizeof path) ? path : "";
    std::string link = "/proc/self/fd/" + std::to_string(dirfd);
    // readlink writes no terminating null, so the string is built from the returned length.
    ssize_t n = readlink(link.c_str(), path, sizeof path - 1);
    return n > 0 ? std::string(path, (size_t)n) : "";
}

// The name made absolute, without ".", ".." or empty parts.
static std::string clean_absolute(const char *name, int dirfd)
{
    std::string full = name[0] == '/' ? std::string(name) : base_folder(dirfd) + "/" + name;
    std::vector<std::string> parts;
    size_t start = 0;
    // The bound is inclusive: a name ending in '/' gives one last empty part, which is skipped.
    // "/tmp/a/../b" becomes "/tmp/b".
    while (start <= full.size()) {
        size_t slash = full.find('/', start);
        if (slash == std::string::npos)
            slash = full.size();
        std::string part = full.substr(start, slash - start);
        if (part == "..") {
            // At the root ".." has nothing to remove and stays at the root, as in the kernel.
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".")
            parts.push_back(part);
        start = slash + 1;
    }
    std::string clean;
    for (const std::string &p : parts)
        clean += "/" + p;
    return clean.empty() ? "/" : clean;
}

// True (with errno set) when the write must be refused.
static bool refused(const char *name, int dirfd = AT_FDCWD)
{
    if (!guard_armed || !name)
        return false;
    std::string path = clean_absolute(name, dirfd);
    // A common prefix is not enough: with "/tmp/a" allowed, "/tmp/a/x" passes but "/tmp/ab" is
    // refused, because 'b' stands where the '/' must be.
    for (const std::string &folder : allowed_folders)
        if (path.compare(0, folder.size(), folder) == 0 && (path.size() == folder.size() || path[folder.size()] == '/'))
            return false;
    ++refusals;
    errno = EACCES;
    return true;
}

extern "C" {

FILE *__wrap_fopen(const char *path, const char *mode)
{
    if (mode && strpbrk(mode, "wa+") && refused(path))
        return nullptr;
    FILE *f = __real_fopen(path, mode);
    // Streams opened for reading are kept too, since an abandoned one also holds a descriptor.
    if (f && guard_armed)
        open_streams.insert(f);
    return f;
}

int __wrap_fclose(FILE *stream)
{
    // Erased even when unarmed and before the close, because a later fopen may reuse the same
    // address.
    open_streams.erase(stream);
    return __real_fclose(stream);
}

int __wrap_open(const char *path, int flags, ...)
{
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list ap;
        va_start(ap, flags);
        mode = (mode_t)va_arg(ap, int);
        va_end(ap);
    }
    // O_RDONLY is zero and has no bit to test, so an open with none of these flags counts as
    // reading.
    if ((flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND)) && refused(path))
        return -1;
    return __real_open(path, flags, mode);
}

int __wrap_rename(const char *from, const char *to)
{
    // A rename removes one name and creates or replaces the other. The first refusal ends the
    // test, so a call counts once.
    if (refused(from) || refused(to))
        return -1;
    return __real_rename(from, to);
}

int __wrap_unlink(const char *path)
{
    if (refused(path))
        return -1;
    return __real_unlink(path);
}

int __wrap_unlinkat(int dirfd, const char *path, int flags)
{
    if (refused(path, dirfd))
        return -1;
    return __real_unlinkat(dirfd, path, flags);
}

int __wrap_mkdir(const char *path, mode_t mode)
{
    if (refused(path))
        return -1;
    return __real_mkdir(path, mode);
}

int __wrap_rmdir(const char *path)
{
    if (refused(path))
        return -1;
    return __real_rmdir(path);
}

char *__wrap_mkdtemp(char *pattern)
{
    // The X's are still in place here, but they stand in the last part of the name, so the folder
    // tested is the final one.
    if (refused(pattern))
        return nullptr;
    return __real_mkdtemp(pattern);
}

} // extern "C"
