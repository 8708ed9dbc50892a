// Writing a file whole or not at all (see output_files.h).
#include "common/output_files.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/messages.h"
#include "common/process.h"

// Output goes to a temporary file beside the target and is renamed over it on commit, so a reader
// sees the old contents or the complete new ones. An OutputFile carries the state: output_open
// fills it, the caller writes to its stream, and output_commit or output_abandon ends it and
// clears the temporary name. FIFOs and devices can't be replaced by a rename, so their text is
// gathered in memory and sent at commit. Logs are opened directly, since they grow in place. On
// failure, errno ELOOP tells the caller that the refusal has already been dealt with and needs no
// further complaint.
const char OUTPUT_TEMP_SUFFIX[] = ".~qv";

static const char NOT_REGULAR_COMPLAINT[] = "!`%s' is not a regular file, not written";

static constexpr char TEMP_LETTERS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
static constexpr int TEMP_RANDOM_LETTERS = 10;
static constexpr int TEMP_NAME_ATTEMPTS = 100;

OutputFile::~OutputFile()
{
    // After a commit the streams are null and the temporary name is empty, so this removes a file
    // only when the output was left unfinished.
    output_abandon(*this);
}

// Creates a file of a fresh random name beside the path; the descriptor,
// or -1.  The mode is the one a new file gets before the umask.
static int create_file_beside(const std::string &path, mode_t mode, OutputFile &out)
{
    // Only a name already taken (EEXIST) leads to another attempt; other errors end the search at
    // once.
    for (int attempt = 0; attempt < TEMP_NAME_ATTEMPTS; ++attempt) {
        unsigned char random[TEMP_RANDOM_LETTERS];
        if (getrandom(random, sizeof random, 0) != (ssize_t)sizeof random)
            return -1;
        std::string name = path + OUTPUT_TEMP_SUFFIX;
        // The size counts the closing zero, so the remainder is taken by 62: a byte of 200 gives
        // 200 % 62 = 14, the letter 'o'.
        for (unsigned char r : random)
            name += TEMP_LETTERS[r % (sizeof TEMP_LETTERS - 1)];
        // Watched before it exists, so that no moment is left in which an
        // end signal would leave it behind.
        int slot = end_signal_watch_file(name.c_str());
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            out.temp_path = name;
            out.temp_slot = slot;
            return fd;
        }
        // Forgetting the slot may change errno, which both the test below and the caller need.
        int error = errno;
        end_signal_forget_file(slot);
        errno = error;
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

bool output_append_file(const char *from, FILE *to)
{
    int fd = open(from, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // A missing source counts as success with nothing copied, so appending to a file that doesn't
    // exist yet simply starts it.
    if (fd < 0)
        return errno == ENOENT;
    FILE *in = fdopen(fd, "rb");
    if (!in) {
        close(fd);
        return false;
    }
    char buffer[8192];
    size_t n;
    bool ok = true;
    while ((n = fread(buffer, 1, sizeof buffer, in)) > 0)
        if (fwrite(buffer, 1, n, to) != n) {
            ok = false;
            break;
        }
    if (ferror(in))
        ok = false;
    fclose(in);
    return ok;
}

// A FIFO or a device, written itself: opened without blocking (a FIFO
// without a reader fails with ENXIO instead of waiting for ever), then
// blocking again for the writes.  The writer writes into memory.
static FILE *open_in_place(OutputFile &out, const char *path, bool append)
{
    int fd = open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (append ? O_APPEND : 0));
    if (fd < 0) {
        if (errno == ENXIO) {
            complain_s("!no program reads the FIFO `%s', not written", path);
            // The complaint is already made, so ELOOP keeps output_write_text from adding its own.
            errno = ELOOP;
        }
        return nullptr;
    }
    int fl = fcntl(fd, F_GETFL);
    if (fl < 0 || fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) < 0) {
        close(fd);
        return nullptr;
    }
    out.file = fdopen(fd, append ? "ab" : "wb");
    if (!out.file) {
        close(fd);
        return nullptr;
    }
    out.stream = open_memstream(&out.memory, &out.memory_size);
    if (!out.stream) {
        fclose(out.file);
        out.file = nullptr;
        return nullptr;
    }
    // Set only once both streams exist; the failures above clean up after themselves and leave
    // nothing for output_abandon to close.
    out.in_place = true;
    out.path = path;
    return out.stream;
}

FILE *output_open(OutputFile &out, const char *path, bool append, int flags)
{
    // An OutputFile may be used again: whatever it still holds is dropped first, temporary file
    // included.
    output_abandon(out);
    struct stat seen;
    bool fixed = (flags & OUTPUT_FIXED_NAME) != 0;
    // With a fixed name a symbolic link is examined itself and so refused as not regular;
    // otherwise the link is followed to what it names.
    bool exists = (fixed ? lstat(path, &seen) : stat(path, &seen)) == 0;
    if (exists && !S_ISREG(seen.st_mode)) {
        if (fixed) {
            if (!(flags & OUTPUT_QUIET))
                complain_s(NOT_REGULAR_COMPLAINT, path);
            errno = ELOOP;
            return nullptr;
        }
        if (S_ISDIR(seen.st_mode)) {
            errno = EISDIR;
            return nullptr;
        }
        return open_in_place(out, path, append);
    }
    std::string target = path;
    struct stat link;
    // The rename would replace the link itself, so the file it points to becomes the target and
    // the link survives.
    if (exists && !fixed && lstat(path, &link) == 0 && S_ISLNK(link.st_mode)) {
        char resolved[PATH_MAX];
        if (!realpath(path, resolved))
            return nullptr;
        target = resolved;
    }
    // A rename needs write permission on the directory only, so a write-protected old file would
    // be replaced without this test.
    if (exists && access(target.c_str(), W_OK) != 0)
        return nullptr;
    mode_t mode = (flags & OUTPUT_PRIVATE) ? 0600 : 0666;
    // A replacement starts as 0600 and gets its final mode below, so it is never open to more
    // users than the old file was.
    int fd = create_file_beside(target, exists ? 0600 : mode, out);
    if (fd < 0)
        return nullptr;
    // Unlike the mode given to open, fchmod ignores the umask, so an old 0664 stays 0664 even
    // under umask 022.
    if (exists)
        fchmod(fd, (flags & OUTPUT_PRIVATE) ? 0600 : seen.st_mode & 07777);
    out.file = fdopen(fd, "wb");
    if (!out.file) {
        int error = errno;
        close(fd);
        output_abandon(out);
        errno = error;
        return nullptr;
    }
    out.in_place = false;
    out.replacing = exists;
    out.path = target;
    out.stream = out.file;
    // Appending also goes through the temporary file: the old contents are copied first and the
    // caller's text follows them.
    if (append && !output_append_file(target.c_str(), out.file)) {
        output_abandon(out);
        errno = EIO;
        return nullptr;
    }
    return out.stream;
}

static void forget_temp(OutputFile &out)
{
    if (out.temp_slot >= 0)
        end_signal_forget_file(out.temp_slot);
    out.temp_slot = -1;
    out.temp_path.clear();
}

void output_abandon(OutputFile &out)
{
    // Only output in place has a separate memory stream. It is closed before its buffer is freed,
    // because closing still writes to that buffer.
    if (out.stream && out.stream != out.file)
        fclose(out.stream);
    if (out.file)
        fclose(out.file);
    free(out.memory);
    if (!out.in_place && !out.temp_path.empty())
        unlink(out.temp_path.c_str());
    forget_temp(out);
    out.stream = out.file = nullptr;
    out.memory = nullptr;
    out.memory_size = 0;
    out.in_place = false;
    out.replacing = false;
}

// Sends the bytes put together in memory to the special file; a write
// error (a full device, a closed pipe) fails.
static bool commit_in_place(OutputFile &out)
{
    // Closing the memory stream brings the buffer pointer and size up to date; they must not be
    // read before this.
    bool ok = fclose(out.stream) == 0;
    out.stream = nullptr;
    if (ok && out.memory_size > 0)
        ok = fwrite(out.memory, 1, out.memory_size, out.file) == out.memory_size;
    if (fflush(out.file) != 0 || ferror(out.file))
        ok = false;
    if (fclose(out.file) != 0)
        ok = false;
    out.file = nullptr;
    free(out.memory);
    out.memory = nullptr;
    out.memory_size = 0;
    out.in_place = false;
    return ok;
}

bool output_commit(OutputFile &out)
{
    // Nothing is open, either because output_open failed or because the output has already ended.
    if (!out.stream)
        return false;
    if (out.in_place)
        return commit_in_place(out);
    // Buffered bytes must reach the file before the rename, and ferror also catches earlier failed
    // writes, so callers needn't check each one.
    bool ok = fflush(out.file) == 0 && !ferror(out.file);
    if (fclose(out.file) != 0)
        ok = false;
    out.file = out.stream = nullptr;
    if (ok && rename(out.temp_path.c_str(), out.path.c_str()) != 0)
        ok = false;
    if (!ok)
        unlink(out.temp_path.c_str());
    forget_temp(out);
    return ok;
}

static void complain_not_written(bool replacing, const char *name)
{
    complain_s(replacing ? "!error writing file `%s', the old file is kept" : "!error writing file `%s'", name);
}

int output_close_checked(OutputFile &out, const char *name)
{
    bool replacing = out.replacing;
    if (output_commit(out))
        return 1;
    complain_not_written(replacing, name);
    return 0;
}

int output_abandon_checked(OutputFile &out, const char *name)
{
    // Read first, because output_abandon resets it and the message depends on it.
    bool replacing = out.replacing;
    output_abandon(out);
    complain_not_written(replacing, name);
    return 0;
}

int output_write_text(const char *path, const std::string &text, int flags)
{
    bool quiet = (flags & OUTPUT_QUIET) != 0;
    OutputFile out;
    if (!output_open(out, path, false, flags)) {
        if (errno != ELOOP && !quiet)
            complain_s("!can't open file `%s'", path);
        return 0;
    }
    // The result isn't tested here; a failed write leaves the stream's error flag set, and the
    // commit then fails.
    fwrite(text.data(), 1, text.size(), out.stream);
    if (quiet)
        return output_commit(out);
    return output_close_checked(out, path);
}

FILE *output_open_log(const char *path, bool append)
{
    // There is no O_TRUNC here: the file is emptied only after it has proved to be a regular one.
    // O_NONBLOCK keeps a FIFO without a reader from holding up the open.
    int fd = open(path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (append ? O_APPEND : 0),
                  0666);
    if (fd < 0) {
        if (errno == ELOOP || errno == ENXIO) {
            complain_s(NOT_REGULAR_COMPLAINT, path);
            errno = ELOOP;
        }
        return nullptr;
    }
    struct stat st;
    // The check is made on the open descriptor, so it concerns the very file that will be written,
    // even if the path changes meanwhile.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        complain_s(NOT_REGULAR_COMPLAINT, path);
        errno = ELOOP;
        return nullptr;
    }
    int fl = fcntl(fd, F_GETFL);
    FILE *f = nullptr;
    if (fl >= 0 && fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) == 0 && (append || ftruncate(fd, 0) == 0))
        f = fdopen(fd, append ? "a" : "w");
    if (!f)
        close(fd);
    return f;
}
