// Ending this process and starting other programs (see process.h).
#include "common/process.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "common/messages.h"
#include "common/switches.h"

// The process that installed the end signals' handler: a forked child that
// is killed leaves the scratch folder to its parent.
static pid_t process_owner = 0;

void (*process_exit_hook)(int status) = nullptr;
void (*process_start_hook)(const char *program) = nullptr;

void process_exit(int status)
{
    if (process_exit_hook)
        process_exit_hook(status);
    // exit, unlike _exit, runs the atexit list, so once catch_end_signals was called the new files
    // still being written are removed here too.
    exit(status);
}

void process_starting(const char *program)
{
    if (process_start_hook)
        process_start_hook(program);
}

// ---------------------------------------------------------------------------
// End signals
// ---------------------------------------------------------------------------

// Paths as long as the longest a search builds, with the temporary ending.
static constexpr int WATCHED_PATH_SIZE = 1100;
static constexpr int WATCHED_FILES = 16;

// path is meaningful only while in_use is set. The flag is the one field that may change under the
// handler, hence volatile sig_atomic_t; the storage is fixed because a handler cannot allocate.
struct WatchedPath {
    volatile sig_atomic_t in_use;
    char path[WATCHED_PATH_SIZE];
};

static WatchedPath watched_files[WATCHED_FILES];
static WatchedPath watched_folder;

// Takes the first free slot. A path of 1100 bytes or more leaves no room for the closing null and
// gets -1, as does a 17th file.
int end_signal_watch_file(const char *path)
{
    if (strlen(path) >= (size_t)WATCHED_PATH_SIZE)
        return -1;
    for (int k = 0; k < WATCHED_FILES; ++k)
        if (!watched_files[k].in_use) {
            strcpy(watched_files[k].path, path);
            // Keeps the compiler from setting the flag before the copy is done; a signal in
            // between would otherwise unlink a half-written path.
            std::atomic_signal_fence(std::memory_order_seq_cst);
            watched_files[k].in_use = 1;
            return k;
        }
    return -1;
}

// Takes the -1 of a failed watch as well. A slot left in use makes the end of the program unlink
// whatever bears that name by then.
void end_signal_forget_file(int slot)
{
    if (slot >= 0 && slot < WATCHED_FILES)
        watched_files[slot].in_use = 0;
}

void end_signal_watch_folder(const char *path)
{
    // Cleared before the path is overwritten, so a signal during the copy finds no folder rather
    // than a mixture of two paths. A null or overlong path thus also drops the folder watched
    // before.
    watched_folder.in_use = 0;
    if (!path || strlen(path) >= (size_t)WATCHED_PATH_SIZE)
        return;
    strcpy(watched_folder.path, path);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    watched_folder.in_use = 1;
}

// Empties the folder with getdents64 and unlinkat, which are safe in a
// signal handler where opendir and readdir are not, then removes it.
static void remove_folder_in_handler(const char *folder)
{
    int fd = open(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        // The kernel packs records with 64-bit fields into this buffer, hence the alignment; their
        // lengths vary, so d_reclen leads from one to the next.
        alignas(8) char entries[4096];
        for (;;) {
            ssize_t n = getdents64(fd, entries, sizeof entries);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                auto *e = reinterpret_cast<struct dirent64 *>(entries + at);
                at += e->d_reclen;
                const char *name = e->d_name;
                if (strcmp(name, ".") != 0 && strcmp(name, "..") != 0)
                    unlinkat(fd, name, 0);
            }
        }
        close(fd);
    }
    // Succeeds only on an empty folder: unlinkat with flags 0 removes no subfolder, so one inside
    // keeps the folder in place.
    rmdir(folder);
}

// Runs both from the signal handler and at a normal exit. A forked child inherits the table and
// the atexit entry, and without the owner test its exit would delete files its parent is still
// writing.
static void remove_watched_files()
{
    if (getpid() != process_owner)
        return;
    for (auto &w : watched_files)
        if (w.in_use) {
            unlink(w.path);
            w.in_use = 0;
        }
}

static void end_on_signal(int signal_number)
{
    if (getpid() != process_owner)
        _exit(128 + signal_number);
    remove_watched_files();
    if (watched_folder.in_use)
        remove_folder_in_handler(watched_folder.path);
    // _exit skips the atexit list and the stdio flush, neither of which may run in a handler.
    // SIGTERM, number 15, gives status 143.
    _exit(128 + signal_number);
}

void catch_end_signals()
{
    // Must come before the handler is installed: with the owner still 0, the handler would take
    // this process for a child and remove nothing.
    process_owner = getpid();
    // A command that ends the program while a file is being written
    // (`quit > FILE') leaves no new file behind either.
    atexit(remove_watched_files);
    struct sigaction action {};
    action.sa_handler = end_on_signal;
    // Blocks other signals while the handler runs, so a SIGINT during the cleanup for SIGTERM
    // cannot start a second one inside it.
    sigfillset(&action.sa_mask);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction before {};
        if (s == SIGHUP && sigaction(s, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        sigaction(s, &action, nullptr);
    }
}

std::string find_on_path(const char *program)
{
    // Without PATH, the folders a program start searches then.
    const char *path = getenv("PATH");
    std::string list = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // The <= lets an empty last entry count: "/bin:" has size 5, and the second round starts at 5
    // and tries the current folder.
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        const std::string candidate = (end > start ? list.substr(start, end - start) : std::string(".")) + "/" + program;
        struct stat st;
        // The regular-file test is needed because access with X_OK also succeeds for a folder that
        // may be searched.
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return "";
}

bool run_program_and_wait(const std::vector<std::string> &argv)
{
    if (argv.empty() || outside_programs_refused())
        return false;
    std::vector<char *> args;
    // The pointers lead into argv's own strings, which outlive the call; the list must end with a
    // null pointer.
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    process_starting(argv[0].c_str());
    // Sends out buffered text first, so it comes before anything the child prints to the same
    // place.
    fflush(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) {
        complain_s("!Can't start `%s'.", argv[0].c_str());
        return false;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A program killed by a signal has not exited in this sense and counts as failed too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        complain_s("!`%s' failed.", argv[0].c_str());
        return false;
    }
    return true;
}
