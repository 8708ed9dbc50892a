// The constructor runner (`construct`) and `whereis`.  The protocol is
// described in constructor.h.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "command/constructor.h"
#include "command/resources.h"
#include "command/startup.h"
#include "common/process.h"
#include "model/files.h"

char *constructor_basename = nullptr;

static const char CONSTRUCTOR_PREFIX[] = "QV-cons-";

// ---------------------------------------------------------------------------
// Finding the program
// ---------------------------------------------------------------------------

static bool is_executable_file(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

int constructor_find(const char *key, std::string &path)
{
    // A key is a name, never a way out of the folders searched.
    if (!key[0] || strchr(key, '/'))
        return 0;
    std::string program = std::string(CONSTRUCTOR_PREFIX) + key;
    for (const SearchPathNode *node = x_search_list; node; node = node->next) {
        if (!node->folder || !node->folder[0] || strcmp(node->folder, ".") == 0)
            continue;
        std::string candidate = std::string(node->folder) + "/" + program;
        if (is_executable_file(candidate)) {
            path = candidate;
            return 1;
        }
    }
    return 0;
}

static void complain_not_found(const char *key)
{
    std::string program = std::string(CONSTRUCTOR_PREFIX) + key;
    complain_s("!constructor `%s' not found in path", program.c_str());
}

void constructor_whereis(const char *key)
{
    std::string path;
    if (!constructor_find(key, path)) {
        complain_not_found(key);
        return;
    }
    std::string text = std::string("Constructor `") + key + "' executable is `" + path + "'\n";
    print_message(text.c_str());
    std::string standard =
        std::string(resource_subdir ? resource_subdir : "") + "/" + platform_name + "/" + CONSTRUCTOR_PREFIX + key;
    if (path != standard) {
        text = "Standard location is `" + standard + "'.\n";
        print_message(text.c_str());
    }
}

void whereis_command(const char *name)
{
    FILE *f;
    // A search that opens the name as it is leaves the name as the path.
    snprintf(message_buffer, sizeof message_buffer, "%s", name);
    report_found_path = 1;
    if (!open_file_searched(name, "r", &f)) {
        report_found_path = 0;
        return;
    }
    std::string found = message_buffer;
    fclose(f);
    found += "\n";
    print_message(found.c_str());
}

// ---------------------------------------------------------------------------
// Running the program
// ---------------------------------------------------------------------------

// A started constructor: its process and the read end of its output.
struct ConstructorProcess {
    pid_t pid;
    FILE *reply;
};

// Starts the program with the argument vector, its standard output into a
// pipe and its standard input from /dev/null (so that it cannot read the
// commands meant for this program).  Returns 0 when it could not be started.
static int constructor_start(const std::string &program, const std::vector<std::string> &arguments,
                             ConstructorProcess &process)
{
    // Every pass asks again: no pass starts where no program may start.
    if (outside_programs_refused())
        return 0;
    process_starting(program.c_str());
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.c_str()));
    for (const std::string &a : arguments)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);

    int out[2], status[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return 0;
    // Closes on a successful exec; carries errno when the exec fails.
    if (pipe2(status, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return 0;
    }
    fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
        close(out[0]), close(out[1]), close(status[0]), close(status[1]);
        return 0;
    }
    if (pid == 0) {
        int null_fd = open("/dev/null", O_RDONLY);
        if (null_fd >= 0)
            dup2(null_fd, 0);
        dup2(out[1], 1);
        execv(program.c_str(), argv.data());
        int e = errno;
        ssize_t w = write(status[1], &e, sizeof e);
        (void)w;
        _exit(127);
    }
    close(out[1]);
    close(status[1]);
    int child_errno = 0;
    ssize_t got;
    do
        got = read(status[0], &child_errno, sizeof child_errno);
    while (got < 0 && errno == EINTR);
    close(status[0]);
    if (got > 0) {
        close(out[0]);
        waitpid(pid, nullptr, 0);
        return 0;
    }
    process.pid = pid;
    process.reply = fdopen(out[0], "r");
    if (!process.reply) {
        close(out[0]);
        waitpid(pid, nullptr, 0);
        return 0;
    }
    return 1;
}

static void constructor_finish(ConstructorProcess &process)
{
    fclose(process.reply);
    int status;
    while (waitpid(process.pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// Reads one reply line of at most CONSTRUCTOR_LINE_MAX characters (its line
// end kept) into the buffer of CONSTRUCTOR_LINE_MAX + 1 bytes.  A longer
// line is read to its end and refused whole with a complaint (no piece of
// it runs), and the next line is read in its place.  False at the end of
// the reply.
static bool read_reply_line(FILE *reply, char *line)
{
    for (;;) {
        const LineRead got = read_bounded_line(reply, line, CONSTRUCTOR_LINE_MAX);
        if (got != LineRead::TooLong)
            return got == LineRead::Fits;
        complain_d("!a line of the constructor's reply is longer than %d characters, not run", CONSTRUCTOR_LINE_MAX);
    }
}

// The directives of a reply.
struct ReplyDirectives {
    bool run_again;
    bool keep_files;
};

// One pass: starts the program, checks the first line and executes the
// reply.  Returns 1 when the reply asks for another pass.
static int constructor_pass(const std::string &program, const std::string &base, int *pass,
                            const std::vector<std::string> &words, ReplyDirectives &directives)
{
    std::vector<std::string> arguments = {base, std::to_string(*pass)};
    arguments.insert(arguments.end(), words.begin(), words.end());
    ConstructorProcess process;
    if (!constructor_start(program, arguments, process)) {
        complain("!can't open output pipe!");
        return 0;
    }
    char line[CONSTRUCTOR_LINE_MAX + 1];
    bool got_line = read_reply_line(process.reply, line);
    if (!got_line || strncmp(line, "% Quorvane", 10) != 0) {
        if (!got_line)
            line[0] = 0;
        flatten_newlines(line);
        complain_s("!constructor failed, returning: %s", line);
        constructor_finish(process);
        return 0;
    }
    if (!read_reply_line(process.reply, line)) {
        constructor_finish(process);
        return 0;
    }
    ++*pass;
    directives.run_again = false;
    do {
        if (line[0] == '%') {
            if (strncmp(line, "% run again", 11) == 0)
                directives.run_again = true;
            else if (strncmp(line, "% no temp files", 15) == 0)
                directives.keep_files = true;
        } else {
            // The reply's lines are the constructor's, not the user's:
            // notes meant for a user's own words (a deprecated special the
            // reply still names) stay quiet.
            ++program_line_depth;
            run_command_line(line);
            --program_line_depth;
        }
    } while (read_reply_line(process.reply, line));
    constructor_finish(process);
    return directives.run_again;
}

void constructor_set_basename(const char *base)
{
    replace_string(&constructor_basename, base);
}

void run_constructor(const char *key, const std::vector<std::string> &arguments)
{
    if (outside_programs_refused())
        return;
    std::string found;
    if (!constructor_find(key, found)) {
        complain_not_found(key);
        return;
    }
    // Started by its absolute path, so that a reply that changes the
    // current folder does not change which program the next pass runs.
    char resolved[PATH_MAX];
    std::string program = realpath(found.c_str(), resolved) ? resolved : found;

    bool fixed_base = constructor_basename != nullptr;
    std::string base;
    if (fixed_base)
        base = constructor_basename;
    else {
        char name[1024];
        make_temp_file_name(name);
        base = name;
    }
    ReplyDirectives directives = {false, fixed_base};
    int pass = 0;
    while (constructor_pass(program, base, &pass, arguments, directives)) {
    }
    if (!directives.keep_files)
        remove_temporary_files(base.c_str());
    else if (constructor_basename)
        execute_command_text("echo *** not removing temporary files");
}

// `construct KEY [WORD ...]`, `construct -whereis KEY`, `construct
// -basename BASE`.
int construct_action(CommandArgs &args)
{
    int n = args.nargs;
    if (n == 0) {
        complain("!needs some parameters");
        return 1;
    }
    if (n == 2 && match_prefix(args.words[1], "-whereis")) {
        constructor_whereis(args.words[2]);
        return 1;
    }
    if (n == 2 && match_prefix(args.words[1], "-basename")) {
        // The constructor's files are written, and removed, under that base.
        if (confinement_refuses(REACH_SETS_FOLDER, "construct -basename"))
            return 1;
        constructor_set_basename(args.words[2]);
        return 1;
    }
    // Reply lines overwrite the command record: the key and the words go
    // as copies.
    std::string key = args.words[1];
    std::vector<std::string> arguments(args.words + 2, args.words + n + 1);
    run_constructor(key.c_str(), arguments);
    return 1;
}

int whereis_action(CommandArgs &args)
{
    std::string name = args.words[1];
    whereis_command(name.c_str());
    return 1;
}
