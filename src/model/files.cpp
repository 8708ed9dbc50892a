// File-system helpers: the searched open, the scratch folder, temporary
// names and their removal, copying a file to a stream, cd, cwd and nop.
//
// Temporary files live in a folder of this process's own (mode 700) made
// inside /tmp, so their predictable names cannot be planted by anyone else;
// the folder and whatever is left in it are removed when the process ends.
#include "model/files.h"

#include "common/process.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

SearchPathNode *read_search_list = nullptr;
SearchPathNode *write_search_list = nullptr;
SearchPathNode *x_search_list = nullptr;
char *temporary_location = nullptr;
int missing_file_quiet = 1;
int report_found_path = 0;
int fallback_to_resource_dir = 0;
char *scratch_dir = nullptr;

// The path tried last by a search.
static std::string search_path_buffer;
static int temp_name_counter = 0;

// The name of the probe that tells whether a folder takes new files.
static const char *const SCRATCH_PROBE = "QVxwrwye.tmp";

// ---------------------------------------------------------------------------
// The searched open
// ---------------------------------------------------------------------------

// Set by an opener that refused a path with its own complaint: the search
// ends there, without trying further folders or complaining again.
static bool search_stopped = false;

FILE *open_regular_file(const char *path, const char *mode)
{
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        close(fd);
        errno = EISDIR;
        return nullptr;
    }
    const char *refusal = nullptr;
    if (!S_ISREG(st.st_mode))
        refusal = "!`%s' is not a regular file, not read";
    else if (st.st_size > READ_FILE_SIZE_MAX)
        refusal = "!file `%s' is larger than any file Quorvane reads, not read";
    int fl = fcntl(fd, F_GETFL);
    if (!refusal && (fl < 0 || fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) < 0))
        refusal = "!can't open file `%s'";
    if (refusal) {
        close(fd);
        complain_s(refusal, path);
        errno = ELOOP;
        return nullptr;
    }
    FILE *f = fdopen(fd, mode);
    if (!f)
        close(fd);
    return f;
}

long long stream_bytes_left(FILE *stream)
{
    long here = ftell(stream);
    if (here < 0 || fseek(stream, 0, SEEK_END) != 0)
        return -1;
    long end = ftell(stream);
    if (fseek(stream, here, SEEK_SET) != 0 || end < here)
        return -1;
    return end - here;
}

static FILE *open_for_reading(const char *path, const char *mode)
{
    FILE *f = open_regular_file(path, mode);
    if (!f && errno == ELOOP)
        search_stopped = true;
    return f;
}

bool path_opens_for_reading(const char *path)
{
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

static FILE *fopen_path(const char *path, const char *mode, void *)
{
    if (mode[0] == 'r')
        return open_for_reading(path, mode);
    return fopen(path, mode);
}

// What open_output_searched hands its opener.
struct OutputRequest {
    OutputFile *out;
    int flags;
};

static FILE *log_path(const char *path, const char *mode, void *)
{
    FILE *f = output_open_log(path, mode[0] == 'a');
    if (!f && errno == ELOOP)
        search_stopped = true;
    return f;
}

static FILE *output_path(const char *path, const char *mode, void *data)
{
    auto &request = *static_cast<OutputRequest *>(data);
    FILE *f = output_open(*request.out, path, mode[0] == 'a', request.flags);
    if (!f && errno == ELOOP)
        search_stopped = true;
    return f;
}

// How the paths of one search are opened: fopen, or the caller's own.
struct PathOpener {
    SearchOpener open;
    void *data;
};

// Opens the path with the mode.  A folder is not a file: opening one for
// reading counts as not found.
static FILE *open_path(const std::string &path, const char *mode, const PathOpener &opener)
{
    if ((int)path.size() >= SEARCH_PATH_BUFFER)
        return nullptr;
    search_path_buffer = path;
    FILE *f = opener.open(path.c_str(), mode, opener.data);
    if (!f)
        return nullptr;
    struct stat st;
    if (fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
        fclose(f);
        return nullptr;
    }
    return f;
}

// One try of the list walk, with its traces.
static FILE *try_listed_path(const std::string &path, const char *mode, bool writing, const PathOpener &opener)
{
    if (sv::Debug) {
        snprintf(message_buffer, sizeof message_buffer, writing ? "Trying to save to `%s'.\n" : "looking for `%s'\n",
                 path.c_str());
        print_message(message_buffer);
    }
    if (sv::Debug >= 1000)
        printf("try `%s'\n", path.c_str());
    FILE *f = open_path(path, mode, opener);
    if (sv::Debug >= 1000) {
        printf(f ? "found `%s'\n" : "not found `%s'\n", path.c_str());
        fflush(stdout);
    }
    return f;
}

static int search_succeeded(FILE *f, FILE **stream)
{
    if (report_found_path)
        snprintf(message_buffer, sizeof message_buffer, "%s", search_path_buffer.c_str());
    report_found_path = 0;
    missing_file_quiet = 1;
    *stream = f;
    return 1;
}

static std::string join_path(const char *folder, const char *name)
{
    if (strcmp(folder, ".") == 0)
        return name;
    return std::string(folder) + "/" + name;
}

int script_writing_refused(const char *name)
{
    size_t n = strlen(name);
    if (!secure_mode || n < 4 || strcasecmp(name + n - 4, ".qvs") != 0)
        return 0;
    complain_s("!writing the script `%s' is not allowed when running securely", name);
    return 1;
}

static int search_walk(const char *name, const char *mode, const PathOpener &opener, FILE **stream);

static int search_and_open(const char *name, const char *mode, const PathOpener &opener, FILE **stream)
{
    search_stopped = false;
    int found = search_walk(name, mode, opener, stream);
    search_stopped = false;
    return found;
}

// A path refused with a complaint ends the search as not found.
static int search_stopped_here()
{
    missing_file_quiet = 1;
    fallback_to_resource_dir = 0;
    return 0;
}

static int search_walk(const char *name, const char *mode, const PathOpener &opener, FILE **stream)
{
    *stream = nullptr;
    std::string m = mode;
    // Every form of a command that writes a file through here refuses on a
    // loaded file's line, even a form the command table does not know of.
    bool writing_mode = m[0] == 'w' || m[0] == 'a';
    bool own_temporary = OwnTemporaryWrites::depth > 0;
    if (writing_mode && ((!own_temporary && confinement_refuses(REACH_WRITES_FILES, nullptr)) ||
                         script_writing_refused(name))) {
        missing_file_quiet = 1;
        return 0;
    }
    if (temporary_location) {
        std::string path = std::string(temporary_location) + "/" + name;
        FILE *f = open_path(path, m.c_str(), opener);
        if (sv::Debug)
            fprintf(stderr, "opened from temporary location `%s'\n", path.c_str());
        if (f)
            return search_succeeded(f, stream);
        if (search_stopped)
            return search_stopped_here();
    }

    SearchPathNode *list = nullptr;
    bool writing = false;
    switch (m.empty() ? 0 : m[0]) {
    case 'a':
    case 'w':
        list = write_search_list;
        writing = true;
        break;
    case 'r':
        list = read_search_list;
        break;
    case 'x':
        list = x_search_list;
        m[0] = 'r';
        break;
    }

    // An absolute name is tried as it is, even before any list exists.
    if (name[0] == '/') {
        if (FILE *f = try_listed_path(name, m.c_str(), writing, opener))
            return search_succeeded(f, stream);
        if (search_stopped)
            return search_stopped_here();
    } else {
        for (SearchPathNode *node = list; node; node = node->next) {
            if (FILE *f = try_listed_path(join_path(node->folder, name), m.c_str(), writing, opener))
                return search_succeeded(f, stream);
            if (search_stopped)
                return search_stopped_here();
        }
    }

    if (fallback_to_resource_dir) {
        fallback_to_resource_dir = 0;
        if (resource_dir)
            if (FILE *f = open_path(std::string(resource_dir) + "/" + name, m.c_str(), opener))
                return search_succeeded(f, stream);
    }

    if (!missing_file_quiet) {
        missing_file_quiet = 1;
        return 0;
    }
    complain_s("!can't open file `%s'", name);
    return 0;
}

int open_file_searched(const char *name, const char *mode, FILE **stream)
{
    return search_and_open(name, mode, PathOpener{fopen_path, nullptr}, stream);
}

int open_file_searched_with(const char *name, const char *mode, SearchOpener opener, void *data, FILE **stream)
{
    return search_and_open(name, mode, PathOpener{opener, data}, stream);
}

int open_output_searched(const char *name, const char *mode, OutputFile &out, int flags)
{
    OutputRequest request{&out, flags};
    FILE *stream = nullptr;
    return search_and_open(name, mode, PathOpener{output_path, &request}, &stream);
}

int open_log_searched(const char *name, const char *mode, FILE **stream)
{
    return search_and_open(name, mode, PathOpener{log_path, nullptr}, stream);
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

// ---------------------------------------------------------------------------
// Scratch folder and temporary names
// ---------------------------------------------------------------------------

static pid_t scratch_owner = 0;
static bool scratch_is_private = false;
// The private folder exactly as made, so that the clean-up at exit never
// empties any other folder that scratch_dir might name by then.
static char private_scratch_path[64];

// Removes every entry of the folder whose name begins with the base;
// returns how many were removed.
static int remove_matching_files(const char *folder, const char *base)
{
    DIR *d = opendir(folder);
    if (!d)
        return 0;
    size_t n = strlen(base);
    int removed = 0;
    while (struct dirent *e = readdir(d)) {
        if (strncmp(e->d_name, base, n) != 0 || strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0)
            continue;
        if (unlinkat(dirfd(d), e->d_name, 0) == 0)
            ++removed;
        else if (sv::Debug)
            fprintf(stderr, "could not remove `%s/%s': %s\n", folder, e->d_name, strerror(errno));
    }
    closedir(d);
    return removed;
}

// At process end: the private scratch folder and what is left in it go.
// A forked peer leaves the folder to the process that made it.
static void remove_private_scratch()
{
    if (!scratch_is_private || getpid() != scratch_owner || !private_scratch_path[0])
        return;
    remove_matching_files(private_scratch_path, "");
    rmdir(private_scratch_path);
}

// Makes the private folder inside /tmp; true when made.
static bool make_private_scratch()
{
    if (scratch_is_private && scratch_owner == getpid())
        return true;
    char name[64];
    snprintf(name, sizeof name, "/tmp/Quorvane-%d-XXXXXX", (int)getpid());
    if (!mkdtemp(name))
        return false;
    replace_string(&scratch_dir, name);
    snprintf(private_scratch_path, sizeof private_scratch_path, "%s", name);
    end_signal_watch_folder(private_scratch_path);
    if (!scratch_is_private) {
        scratch_is_private = true;
        atexit(remove_private_scratch);
    }
    scratch_owner = getpid();
    return true;
}

// Whether new files can be made in the current folder: the probe is made
// and removed again, and a file of that name already there is left alone.
static bool current_folder_takes_files()
{
    int fd = open(SCRATCH_PROBE, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == EEXIST;
    close(fd);
    unlink(SCRATCH_PROBE);
    return true;
}

void find_scratch_directory()
{
    if (sv::Debug)
        print_message("Trying to find scratch directory ... ");
    if (make_private_scratch()) {
        if (sv::Debug)
            print_message("using /tmp.\n");
    } else if (current_folder_takes_files()) {
        replace_string(&scratch_dir, ".");
        if (sv::Debug)
            print_message("using current directory.\n");
    }
    if (sv::Debug && scratch_dir) {
        print_message("Found scratch directory >");
        print_message(scratch_dir);
        print_message("<\n");
    }
}

void make_temp_file_name(char *name)
{
    if (!scratch_dir) {
        complain("!Warning: no scratch directory found!");
        snprintf(name, TEMP_NAME_SIZE, "QVxxx.tmp");
        return;
    }
    snprintf(name, TEMP_NAME_SIZE, "%s/QV%d%s%02d", scratch_dir, (int)getpid(), host_name, temp_name_counter);
    temp_name_counter = (temp_name_counter + 1) % 100;
    if (sv::Debug) {
        print_message("Using temp file `");
        print_message(name);
        print_message("'.\n");
    }
}

void remove_temporary_files(const char *prefix)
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
    std::string folder = slash ? std::string(prefix, slash == prefix ? 1 : slash - prefix) : ".";
    const char *base = slash ? slash + 1 : prefix;
    // An empty base would match every file of the folder.
    if (!*base) {
        complain_s("!Not removing temporary files: `%s' names no file.", prefix);
        return;
    }
    if (sv::Debug) {
        printf("Removing temporary files >%s*<\n", prefix);
        fflush(stdout);
    }
    remove_matching_files(folder.c_str(), base);
}

// ---------------------------------------------------------------------------
// Copying a file, cd, cwd, nop
// ---------------------------------------------------------------------------

void copy_file_to_stream(const char *folder, const char *name, FILE *stream)
{
    std::string path = folder ? std::string(folder) + "/" + name : std::string(name);
    FILE *f = fopen(path.c_str(), "r");
    if (!f) {
        complain_s("!can't find file %s", name);
        return;
    }
    char piece[200];
    while (fgets(piece, sizeof piece, f)) {
        if (stream == stdout)
            print_message(piece);
        else
            fputs(piece, stream);
    }
    fclose(f);
}

// A failed change of folder is not reported: the program stays where it is.
static void change_folder(const char *folder)
{
    int failed = chdir(folder);
    (void)failed;
}

void cd_command(const char *word)
{
    if (strncmp(word, "~/", 2) == 0) {
        if (!home_dir) {
            complain("!user home directory not known");
            return;
        }
        change_folder(home_dir);
        word += 2;
    }
    if (*word)
        change_folder(word);
}

void cwd_command()
{
    char folder[PATH_MAX];
    if (!getcwd(folder, sizeof folder))
        folder[0] = 0;
    folder[221] = 0;
    print_message_s("current working directory (folder) is `%s'\n", folder);
}

void nop_command() {}

int cd_action(CommandArgs &args)
{
    cd_command(args.words[1]);
    return 1;
}

int cwd_action(CommandArgs &)
{
    cwd_command();
    return 1;
}

int nop_action(CommandArgs &)
{
    nop_command();
    return 1;
}
