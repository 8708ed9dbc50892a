// The shared-memory peer (-shm): the program splits into a parent without
// graphics, which turns lines of its standard input into commands and
// values in a shared block, and the drawing child, which polls the block.
//
// The block is anonymous shared memory inherited through the fork, so no
// other process can name it.  The semaphore that guards it is named
// privately for the pair (the process id and a random part), created
// exclusively with mode 0600 and unlinked at once: nobody else can open
// it, and a name planted beforehand cannot block the start.
//
// Neither side outlives the other: the parent watches for the child's
// quit request and for its end while it waits for input, treats the end
// of its input as "/quit", and reaps the child before it exits; the child
// quits when the parent asks or is gone.  The child does not read the
// parent's standard input (it gets /dev/null), so every line has one
// reader.
#include "extras/extras.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <semaphore.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "common/clocks.h"
#include "common/common.h"
#include "common/process.h"
#include "common/random.h"
#include "common/settings_vars.h"
#include "common/switches.h"
#include "extras/upcalls.h"

namespace {

constexpr int SHM_BLOCK_SIZE = 1024;
constexpr int QUIT_SLOT = 160, PING_PARENT = 168, PING_CHILD = 176;
constexpr int SCALE_OFFSET = 80, CYL_RAD_OFFSET = 88;
constexpr int COMMAND_SLOTS = 5;
constexpr int COMMAND_SLOT_OFFSET[COMMAND_SLOTS] = {500, 600, 700, 800, 900};
constexpr char COMMAND_MARKERS[] = "/|$#@";
constexpr int COMMAND_BUFFER_SIZE = 108;
constexpr int DURATION_RING = 108;
constexpr int STDIN_LINE_MAX = 119;
constexpr double LOOP_FRAME_SECONDS = 0.033333;
// How long the parent waits for the child to end after asking it to quit.
constexpr int CHILD_QUIT_WAIT_MS = 10000;
constexpr int PARENT_WAIT_STEP_MS = 50;
constexpr const char *SPEECH_PROGRAM = "espeak-ng";

unsigned char *block = nullptr;
sem_t *semaphore = nullptr;
double quit_code = 0, status_code = 0;
bool other_side_asked = false;
char command_buffers[COMMAND_SLOTS][COMMAND_BUFFER_SIZE];
int poll_count = 0;
int last_poll = 0;
int minimum_poll_interval = 15;
int poll_frequency = 67;
int poll_durations[DURATION_RING];
int update_policy = 0;
bool stdin_loop_on = false;
double last_info_time = 0;
double last_loop_frame = 0;
pid_t child_pid = 0, parent_pid = 0;
bool speech_missing_said = false;

struct BlockLock {
    BlockLock()
    {
        while (semaphore && sem_wait(semaphore) != 0 && errno == EINTR) {
        }
    }
    ~BlockLock()
    {
        if (semaphore)
            sem_post(semaphore);
    }
    BlockLock(const BlockLock &) = delete;
    BlockLock &operator=(const BlockLock &) = delete;
};

double get_real(int offset)
{
    double v;
    memcpy(&v, block + offset, sizeof v);
    return v;
}

void put_real(int offset, double v)
{
    memcpy(block + offset, &v, sizeof v);
}

bool speech_program_found()
{
    return !find_on_path(SPEECH_PROGRAM).empty();
}

// Speaks the text in the background with a voice variant, as `say` does:
// the speech program gets an argument vector and is not waited for.
void speak(const char *variant, const char *text)
{
    if (speech_missing_said)
        return;
    if (secure_mode) {
        speech_missing_said = true;
        fprintf(stderr, " *** pings are not spoken when running securely\n");
        return;
    }
    if (!speech_program_found()) {
        speech_missing_said = true;
        fprintf(stderr, " *** %s is not installed: pings are not spoken\n", SPEECH_PROGRAM);
        return;
    }
    fflush(nullptr);
    process_starting(SPEECH_PROGRAM);
    pid_t first = fork();
    if (first == 0) {
        if (fork() == 0) {
            int null_fd = open("/dev/null", O_RDWR);
            if (null_fd >= 0) {
                dup2(null_fd, 0);
                dup2(null_fd, 1);
            }
            const char *argv[] = {SPEECH_PROGRAM, "-v", variant, text, nullptr};
            execvp(argv[0], const_cast<char *const *>(argv));
            _exit(127);
        }
        _exit(0);
    }
    if (first > 0)
        waitpid(first, nullptr, 0);
}

// Ends this process without the exit handlers, which belong to the child
// (the parent shares its scratch folder).
[[noreturn]] void parent_exit(int status)
{
    fflush(nullptr);
    if (process_exit_hook)
        process_exit_hook(status);
    _exit(status);
}

// The number after the name: blanks, an optional '=', blanks, a finite
// number and nothing after it but blanks.
bool value_after(const char *text, double *value)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    if (*text == '=')
        ++text;
    while (*text == ' ' || *text == '\t')
        ++text;
    char *end = nullptr;
    double v = strtod(text, &end);
    if (end == text || !std::isfinite(v))
        return false;
    while (*end == ' ' || *end == '\t' || *end == '\r')
        ++end;
    if (*end)
        return false;
    *value = v;
    return true;
}

// The offset of the value a line names (par0 to par9, scale, cyl-rad: the
// name ends at a blank, an '=' or the end) and where the rest begins; -1
// for none.
int value_offset(const char *line, const char **rest)
{
    static const struct {
        const char *name;
        int offset;
    } names[] = {{"scale", SCALE_OFFSET}, {"cyl-rad", CYL_RAD_OFFSET}};
    size_t length = 0;
    int offset = -1;
    if (strncmp(line, "par", 3) == 0 && line[3] >= '0' && line[3] <= '9') {
        offset = 8 * (line[3] - '0');
        length = 4;
    } else {
        for (const auto &n : names)
            if (strncmp(line, n.name, strlen(n.name)) == 0) {
                offset = n.offset;
                length = strlen(n.name);
            }
    }
    char after = offset >= 0 ? line[length] : 'x';
    if (after != 0 && after != ' ' && after != '\t' && after != '=' && after != '\r')
        return -1;
    *rest = line + length;
    return offset;
}

// A line that begins as a value line does but cannot be used.
bool looks_like_value_line(const char *line)
{
    return strncmp(line, "par", 3) == 0 || strncmp(line, "scale", 5) == 0 || strncmp(line, "cyl-rad", 7) == 0;
}

void parent_loop()
{
    ShmParentInput input;
    std::vector<std::string> lines;
    size_t next_line = 0;
    bool input_ended = false, stop = false;
    char buffer[4096];
    while (!stop) {
        // Wait for input, watching the child meanwhile.
        if (next_line == lines.size()) {
            lines.clear();
            next_line = 0;
        }
        if (lines.empty() && !input_ended) {
            struct pollfd p = {0, POLLIN, 0};
            int ready = poll(&p, 1, PARENT_WAIT_STEP_MS);
            {
                BlockLock lock;
                if (get_real(QUIT_SLOT) == quit_code)
                    other_side_asked = true;
            }
            if (other_side_asked || waitpid(child_pid, nullptr, WNOHANG) == child_pid) {
                if (!other_side_asked)
                    child_pid = 0;  // reaped already
                other_side_asked = true;
                break;
            }
            if (ready > 0) {
                ssize_t n = read(0, buffer, sizeof buffer);
                if (n > 0) {
                    lines = shm_parent_input(input, buffer, (size_t)n);
                } else if (n == 0 || errno != EINTR) {
                    input_ended = true;
                    lines = shm_parent_input_end(input);
                }
            }
            continue;
        }
        // The end of the input asks the child to quit, as "/quit" does.
        std::string line = next_line < lines.size() ? lines[next_line++] : "/quit";
        int result = shm_parent_line(line.c_str());
        stop = result == SHM_LINE_QUIT || other_side_asked;
    }
    shm_notify_quit(0);
    // Reap the child: it quits at its next poll; one that does not poll
    // in time is ended.
    if (child_pid > 0) {
        int waited = 0;
        while (waitpid(child_pid, nullptr, WNOHANG) == 0) {
            if (waited >= CHILD_QUIT_WAIT_MS) {
                kill(child_pid, SIGTERM);
                waitpid(child_pid, nullptr, 0);
                break;
            }
            usleep(PARENT_WAIT_STEP_MS * 1000);
            waited += PARENT_WAIT_STEP_MS;
        }
    }
    parent_exit(102);
}

}  // namespace

bool shm_setup_block()
{
    quit_code = rand_uniform();
    status_code = rand_uniform();
    printf("quit code is %f, status code is %f\n", quit_code, status_code);
    fflush(stdout);
    memset(command_buffers, 0, sizeof command_buffers);
    char name[64];
    snprintf(name, sizeof name, "/QVsem-%d-%08x", (int)getpid(), (unsigned)rand_integer(0, INT_MAX));
    semaphore = sem_open(name, O_CREAT | O_EXCL, 0600, 1);
    if (semaphore == SEM_FAILED) {
        semaphore = nullptr;
        perror("In sem_open()");
        return false;
    }
    sem_unlink(name);
    void *memory = mmap(nullptr, SHM_BLOCK_SIZE, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        perror("In mmap()");
        return false;
    }
    block = (unsigned char *)memory;
    memset(block, 0, SHM_BLOCK_SIZE);
    printf("Shared memory segment allocated correctly (%d bytes).\n", SHM_BLOCK_SIZE);
    fflush(stdout);
    return true;
}

void shm_start()
{
    if (!graphics_enabled) {
        complain("!-shm needs graphics: with -nographics the program reads its input itself, so it runs without "
                 "the shared-memory peer");
        shm_enabled = 0;
        return;
    }
    if (!shm_setup_block())
        process_exit(1);
    fflush(nullptr);
    parent_pid = getpid();
    child_pid = fork();
    if (child_pid < 0) {
        perror("In fork()");
        process_exit(1);
    }
    if (child_pid == 0) {
        int null_fd = open("/dev/null", O_RDONLY);
        if (null_fd >= 0) {
            dup2(null_fd, 0);
            close(null_fd);
        }
        return;
    }
    printf("parent Quorvane (without graphics) reporting...\n");
    fflush(stdout);
    parent_loop();
}

int shm_parent_line(const char *line)
{
    if (!line[0])
        return SHM_LINE_IGNORED;
    const char *marker = strchr(COMMAND_MARKERS, line[0]);
    int result = SHM_LINE_IGNORED;
    if (marker) {
        size_t length = strlen(line);
        if (length > SHM_PARENT_LINE_MAX) {
            fprintf(stderr, " *** a line for the child holds at most %d characters with its marker: `%.20s...' "
                            "refused\n",
                    SHM_PARENT_LINE_MAX, line);
            return SHM_LINE_REFUSED;
        }
        int slot = (int)(marker - COMMAND_MARKERS);
        std::string text = line;
        text[0] = '/';
        result = text == "/quit" ? SHM_LINE_QUIT : SHM_LINE_STORED;
        BlockLock lock;
        memcpy(block + COMMAND_SLOT_OFFSET[slot], text.c_str(), text.size() + 1);
    } else if (line[0] == '?') {
        BlockLock lock;
        put_real(PING_CHILD, status_code);
        result = SHM_LINE_STORED;
    } else {
        const char *rest = nullptr;
        int offset = value_offset(line, &rest);
        double value;
        if (offset >= 0 && value_after(rest, &value)) {
            BlockLock lock;
            put_real(offset, value);
            result = SHM_LINE_STORED;
        } else if (offset >= 0 || looks_like_value_line(line)) {
            fprintf(stderr,
                    " *** value line `%.40s' refused: NAME NUMBER or NAME = NUMBER, with NAME one of par0 to "
                    "par9, scale and cyl-rad\n",
                    line);
            result = SHM_LINE_REFUSED;
        }
    }
    bool ping = false;
    {
        BlockLock lock;
        if (get_real(QUIT_SLOT) == quit_code)
            other_side_asked = true;
        if (get_real(PING_PARENT) == status_code) {
            put_real(PING_PARENT, 0);
            ping = true;
        }
    }
    if (ping)
        speak("en+m3", "this is parent Quorvane");
    return result;
}

std::vector<std::string> shm_parent_input(ShmParentInput &input, const char *bytes, size_t n)
{
    std::vector<std::string> lines;
    for (size_t i = 0; i < n; ++i) {
        char c = bytes[i];
        if (c == '\n') {
            if (!input.dropping)
                lines.push_back(input.partial);
            input.partial.clear();
            input.dropping = false;
        } else if (input.dropping) {
            // The rest of a refused line goes nowhere.
        } else if (input.partial.size() >= (size_t)SHM_PARENT_LINE_MAX) {
            fprintf(stderr, " *** a line of the parent's input holds at most %d characters: `%.20s...' refused\n",
                    SHM_PARENT_LINE_MAX, input.partial.c_str());
            input.partial.clear();
            input.dropping = true;
        } else {
            input.partial += c;
        }
    }
    return lines;
}

std::vector<std::string> shm_parent_input_end(ShmParentInput &input)
{
    std::vector<std::string> lines;
    if (!input.dropping && !input.partial.empty())
        lines.push_back(input.partial);
    input.partial.clear();
    input.dropping = false;
    return lines;
}

double shm_block_real(int offset)
{
    return block && offset >= 0 && offset + 8 <= SHM_BLOCK_SIZE ? get_real(offset) : 0;
}

const char *shm_block_slot(int slot)
{
    return block && slot >= 1 && slot <= COMMAND_SLOTS ? (const char *)block + COMMAND_SLOT_OFFSET[slot - 1] : "";
}

void shm_poll()
{
    if (!block)
        return;
    int now = elapsed_milliseconds();
    if (now - last_poll < minimum_poll_interval)
        return;
    ++poll_count;
    last_poll = now;
    bool quit = false, ping = false, noted[COMMAND_SLOTS] = {};
    {
        BlockLock lock;
        if (get_real(QUIT_SLOT) == quit_code) {
            other_side_asked = true;
            quit = true;
        }
        if (get_real(PING_CHILD) == status_code) {
            put_real(PING_CHILD, 0);
            ping = true;
        }
        for (int s = 0; s < COMMAND_SLOTS; ++s) {
            unsigned char *slot = block + COMMAND_SLOT_OFFSET[s];
            if (slot[0] != '/')
                continue;
            slot[0] = 0;
            snprintf(command_buffers[s], COMMAND_BUFFER_SIZE, "%s", (const char *)slot + 1);
            noted[s] = true;
        }
    }
    // A parent that is gone asks nothing any more: the child quits too.
    if (parent_pid && getppid() != parent_pid) {
        other_side_asked = true;
        quit = true;
    }
    bool ran = false;
    for (int s = 0; s < COMMAND_SLOTS; ++s)
        if (noted[s]) {
            run_command_line(command_buffers[s]);
            ran = true;
        }
    // The view shows what the lines changed, as after a typed line.
    if (ran && extras_upcalls.redraw_view_if_dirty)
        extras_upcalls.redraw_view_if_dirty();
    if (quit && extras_upcalls.exit_program)
        extras_upcalls.exit_program();
    if (ping)
        speak("en+f3", "this is child Quorvane");
    poll_durations[poll_count % DURATION_RING] = elapsed_milliseconds() - now;
}

void shm_notify_quit(int is_child)
{
    if (!block)
        return;
    if (!other_side_asked) {
        puts(is_child ? "child Quorvane notifying parent Quorvane to quit"
                      : "parent Quorvane notifying child Quorvane to quit");
        BlockLock lock;
        put_real(QUIT_SLOT, quit_code);
    }
    if (semaphore) {
        sem_close(semaphore);
        semaphore = nullptr;
    }
    if (!is_child) {
        printf("\n\nparent Quorvane closing...\n");
        fflush(stdout);
        return;
    }
    printf("\n\nchild Quorvane closing...\n");
    fflush(stdout);
    for (int d : poll_durations)
        printf("%d ", d);
    printf("\n");
    fflush(stdout);
    block = nullptr;
}

void shm_publish_parameters()
{
    if (!block)
        return;
    const double values[12] = {sv::par0, sv::par1, sv::par2, sv::par3, sv::par4, sv::par5,
                               sv::par6, sv::par7, sv::par8, sv::par9, sv::scale, sv::cyl_rad};
    BlockLock lock;
    for (int i = 0; i < 12; ++i)
        put_real(8 * i, values[i]);
}

// ---------------------------------------------------------------------------
// The standard-input loop and the `shm` command
// ---------------------------------------------------------------------------

static void shm_stdin_loop()
{
    static char line[STDIN_LINE_MAX + 1];
    int count = 0;
    while (stdin_loop_on) {
        // The end of the input ends the loop, as `shm close` does.  A line
        // longer than the buffer is refused whole: a piece of it run as a
        // line could be any command.
        const LineRead got = read_bounded_line(stdin, line, STDIN_LINE_MAX);
        if (got == LineRead::End)
            break;
        if (got == LineRead::TooLong) {
            complain_d("!a line of standard input is longer than %d characters, not run", STDIN_LINE_MAX);
            continue;
        }
        if (sv::Debug) {
            print_message(line);
            print_message("\n\t");
        }
        run_command_line(line);
        double now = elapsed_seconds();
        if (now - last_loop_frame > LOOP_FRAME_SECONDS) {
            if (extras_upcalls.draw_view_frame)
                extras_upcalls.draw_view_frame();
            last_loop_frame = now;
        }
        ++count;
    }
    stdin_loop_on = false;
    print_message_d("%d messages\n", count);
}

int shm_action(CommandArgs &args)
{
    const char *w1 = args.words[1];
    if (args.nargs < 1) {
        complain_s("!unknown option `%s'", "");
        return 1;
    }
    if (match_prefix(w1, "ppppopen")) {
        // The loop reads the user's standard input: what the user types
        // would run as the file's lines, and the file's load would go on
        // after them.
        if (line_confined()) {
            ++confinement_refusals;
            complain("!`shm ppppopen' refused: a loaded file's commands take over no input");
            return 1;
        }
        stdin_loop_on = true;
        shm_stdin_loop();
    } else if (match_prefix(w1, "write")) {
        if (shm_enabled)
            shm_publish_parameters();
    } else if (match_prefix(w1, "close")) {
        stdin_loop_on = false;
    } else if (match_prefix(w1, "update")) {
        if (shm_enabled)
            shm_poll();
    } else if (match_prefix(w1, "policy")) {
        if (args.nargs >= 2)
            update_policy = args.ints[1];
        print_message("shared memory update policy: ");
        print_message("explicit ");
        if (update_policy & 1)
            print_message("draw ");
        print_message("\n");
    } else if (match_prefix(w1, "status")) {
        // The parent speaks when it sees the ping: a file's line starts no program.
        if (shm_enabled && block && !outside_programs_refused()) {
            BlockLock lock;
            put_real(PING_PARENT, status_code);
        }
    } else if (match_prefix(w1, "frequency")) {
        if (!args_real_from(args, 1))
            return 1;
        if (args.nargs >= 2) {
            int hz = args.ints[1];
            if (hz >= 1) {
                poll_frequency = hz;
                minimum_poll_interval = round_to_int(1000.0 / hz);
            } else {
                minimum_poll_interval = 0;
            }
        }
        print_message("update frequency ");
        if (minimum_poll_interval)
            print_message_d("limited to approximately %dHz", poll_frequency);
        else
            print_message("not limited");
        print_message_d(" (minimum update interval %dms)\n", minimum_poll_interval);
    } else if (match_prefix(w1, "info")) {
        double now = elapsed_seconds();
        double t = now - last_info_time;
        if (t != 0) {
            char duration[64];
            format_duration(duration, t);
            snprintf(message_buffer, sizeof message_buffer, "%d reads in %s (%.1f per second)\n", poll_count,
                     duration, poll_count / t);
            print_message(message_buffer);
            last_info_time = now;
            poll_count = 0;
        }
    } else {
        complain_s("!unknown option `%s'", w1);
    }
    return 1;
}
