// Polynomial invariants through outside programs: `homfly`, `alexander`
// (also `alex`) and the knotted test.
//
// The crossings of the current projection (crossings.h) are written into a
// crossing-data file, and an outside program reads it on its standard
// input: the HOMFLY program (resource folder's platform folder, or the
// current folder with `homfly option local`) and "QV-alex" (the program
// search list).  Every program starts by fork and exec with an argument
// vector; its standard input and output are files this process opened or a
// pipe, set with dup2, so no file name ever passes through a shell.  A
// program that cannot start, fails, or whose output cannot be read is an
// error and never counts as a result.
//
// HOMFLY crossing-data file          Alexander crossing-data file
//   NCOMP                              (blank line)
//   (blank)                            N
//   NPASS   per component              TARGET SIGN   per crossing, in the
//   (blank)                                          order of its under
//   ID 1|-1 ... along the component                  passage along the knot
//   (blank) (blank)
//   ID SIGN per crossing, creation order
#include "physics/invariants.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/process.h"
#include "model/files.h"
#include "model/link.h"
#include "model/save.h"
#include "physics/crossings.h"
#include "physics/data_file.h"

// ---------------------------------------------------------------------------
// Settings
// ---------------------------------------------------------------------------

char *homfly_executable = nullptr;
int homfly_output_mode = HOMFLY_PLAIN;
uint8_t homfly_local = 0;
uint8_t homfly_fixed = 0;
char *homfly_savebad_prefix = nullptr;
// Number put into the next saved file name. Setting or clearing the prefix starts it again at 0,
// so the same prefix given twice reuses names from 0 on.
int homfly_savebad_counter = 0;

// The single slot behind `push` and `pop`: a second push overwrites the first. The program name,
// the local switch and the save prefix are not part of it.
struct HomflySaved {
    bool saved;
    XingProjection projection;
    int output_mode;
    uint8_t fixed;
};
static HomflySaved homfly_saved = {false, {}, HOMFLY_PLAIN, 0};

char *maple_location = nullptr;
char *mathematica_location = nullptr;
uint8_t alexander_algebra = ALGEBRA_MAPLE;
char *alexander_scratch_base = nullptr;
// Set on the first lookup, so the environment is consulted at most once per run, even when it held
// nothing.
static bool alexander_locations_read = false;

// ---------------------------------------------------------------------------
// Starting outside programs
// ---------------------------------------------------------------------------

bool outside_program_start(const std::vector<std::string> &argv, const char *input_path, const char *output_path,
                           OutsideProgram &program)
{
    // The result is put in its empty state first, so that after a false return the caller holds
    // neither a process nor a stream. On success program.output is a readable stream if no
    // output_path was given and null if the output goes to a file. The caller then has to call
    // outside_program_finish.
    program.pid = -1;
    program.output = nullptr;
    if (argv.empty() || outside_programs_refused())
        return false;
    // Without an input file the program reads end of file at once instead of taking this process's
    // own input. The descriptors are close-on-exec, and the copies dup2 makes in the child are
    // not, so the program inherits just those copies.
    int input = open(input_path ? input_path : "/dev/null", O_RDONLY | O_CLOEXEC);
    if (input < 0)
        return false;
    int output = -1, pipe_ends[2] = {-1, -1};
    // Output goes either to the file or into a pipe. With a file both pipe ends stay -1, which the
    // later tests of pipe_ends[0] rely on.
    if (output_path) {
        output = open(output_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    } else if (pipe2(pipe_ends, O_CLOEXEC) == 0) {
        output = pipe_ends[1];
    }
    // This second pipe reports whether exec worked. A successful exec closes its write end in the
    // child, so the parent reads 0 bytes; a failed one sends errno, so the parent reads some.
    int status[2];
    if (output < 0 || pipe2(status, O_CLOEXEC) != 0) {
        close(input);
        if (output >= 0)
            close(output);
        if (pipe_ends[0] >= 0)
            close(pipe_ends[0]);
        return false;
    }
    // The pointers refer to the strings in argv, which outlive the fork. execv needs the null
    // pointer at the end to find where the list stops.
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    process_starting(argv[0].c_str());
    // What this process has buffered is written out now, so that it comes before whatever the
    // program writes to a stream both share, such as standard error.
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(input, 0);
        dup2(output, 1);
        execv(args[0], args.data());
        int e = errno;
        ssize_t w = write(status[1], &e, sizeof e);
        (void)w;
        // _exit leaves without running the exit handlers or flushing the stream buffers that the
        // child copied from the parent.
        _exit(127);
    }
    // The parent must drop its copies of the write ends. An open status[1] would make the read
    // below wait forever, and an open pipe end would keep the reader of the program's output from
    // seeing its end.
    close(input);
    close(output);
    close(status[1]);
    int child_errno = 0;
    // Stays -1 when fork failed, so the test below treats that like a failed start.
    ssize_t got = -1;
    if (pid > 0)
        do
            got = read(status[0], &child_errno, sizeof child_errno);
        while (got < 0 && errno == EINTR);
    close(status[0]);
    // Only a read of exactly 0 bytes means that exec succeeded. Otherwise the child is about to
    // leave or has left, and waiting for it here keeps it from remaining as a zombie.
    if (pid < 0 || got != 0) {
        if (pid > 0)
            waitpid(pid, nullptr, 0);
        if (pipe_ends[0] >= 0)
            close(pipe_ends[0]);
        return false;
    }
    program.pid = pid;
    if (pipe_ends[0] >= 0) {
        program.output = fdopen(pipe_ends[0], "r");
        // The read end is closed before the wait: a program still writing then gets a broken pipe
        // instead of blocking on a full one. As program.output is null, the finish call merely
        // waits for the process.
        if (!program.output) {
            close(pipe_ends[0]);
            outside_program_finish(program);
            return false;
        }
    }
    return true;
}

bool outside_program_finish(OutsideProgram &program)
{
    // Ends a started program: drains and closes its pipe if it has one, then waits for it. True
    // means that it exited by itself with status 0; death by a signal counts as failure. It has to
    // run once after each successful start, whatever the output looked like.
    if (program.output) {
        // Reads to the end so that the program never blocks on a full pipe.
        char rest[512];
        while (fgets(rest, sizeof rest, program.output)) {
        }
        fclose(program.output);
        program.output = nullptr;
    }
    // Nothing was started, or the program was already waited for. A second call on the same object
    // therefore returns false.
    if (program.pid <= 0)
        return false;
    int status = 0;
    pid_t r;
    while ((r = waitpid(program.pid, &status, 0)) < 0 && errno == EINTR) {
    }
    // The pid is forgotten once waited for, because the system may give the same number to another
    // process.
    program.pid = -1;
    return r > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// ---------------------------------------------------------------------------
// Reading the programs' output
// ---------------------------------------------------------------------------

bool homfly_first_line_ok(const char *line)
{
    return strncmp(line, "The poly", 8) == 0;
}

void homfly_output_line(std::string &text, const char *line)
{
    text += line;
}

std::string homfly_format(const std::string &lines, int mode)
{
    // No polynomial lines stand for the polynomial 1, which is how homfly_compute passes on the
    // unknot. The body keeps its final newline, so in the Mathematica form the closing brackets
    // land on a line of their own.
    std::string body = lines.empty() ? std::string("1\n") : lines;
    switch (mode) {
    case HOMFLY_MATHEMATICA:
        return "CForm [Factor [" + body + "]]\n";
    case HOMFLY_ONE_LINE: {
        // Works on the bare lines, not on body: the last newline is dropped and the inner ones
        // become spaces. The lines "a" and "b" come out as "@a b@".
        std::string one = lines.empty() ? std::string("1") : lines;
        if (!one.empty() && one.back() == '\n')
            one.pop_back();
        for (char &c : one)
            if (c == '\n')
                c = ' ';
        return "@" + one + "@\n";
    }
    default:
        return body;
    }
}

bool alexander_value_line(const char *line, long long *value)
{
    char *end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise pass for an overflow here. On overflow the value becomes ALEXANDER_TOO_LARGE and
    // the line still counts as a number.
    errno = 0;
    long long v = strtoll(line, &end, 10);
    // The line must begin with the number, as "%d" reads it.
    const char *p = line;
    // Skips the same white space and sign that strtoll accepts, to check that a digit follows. "12
    // x" gives 12, while "x 12" and a lone "-" are no value lines.
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v')
        p++;
    if (*p == '+' || *p == '-')
        p++;
    if (!(*p >= '0' && *p <= '9') || end == line)
        return false;
    *value = errno == ERANGE ? ALEXANDER_TOO_LARGE : v;
    return true;
}

bool alexander_display_line(const char *line, std::string &shown)
{
    if (strncmp(line, "Quorvane", 8) != 0)
        return false;
    // Keeps what follows the eight-letter mark, including the newline, so the text can be printed
    // as it is.
    shown = line + 8;
    return true;
}

// ---------------------------------------------------------------------------
// Crossing data
// ---------------------------------------------------------------------------

// The edges of component c in order (closed: every bead; open: all but
// the last).
static std::vector<int> component_edges(int c)
{
    // For beads 5 to 9 a closed component gives the edges 5 to 9 and an open one 5 to 8. An open
    // component with a single bead gives none.
    const Component &k = component_table[c];
    std::vector<int> edges;
    int last = k.closed ? k.last : k.last - 1;
    for (int e = k.first; e <= last; e++)
        edges.push_back(e);
    return edges;
}

// One visit of the strand to a crossing. The crossing belongs to crossing_list, so a passage must
// not be used after free_crossings.
struct Passage {
    Crossing *crossing;
    bool over;
};

static std::vector<Passage> component_passages(int c)
{
    // Walks the edges in order and, on each, the list of its crossings, so the result follows the
    // strand only if that list is itself ordered along the edge. compute_crossings must have run
    // before.
    std::vector<Passage> passages;
    for (int e : component_edges(c))
        for (Crossing *x = crossing_list.edge_crossings[e]; x; x = crossing_next_on(x, e))
            passages.push_back({x, x->over_edge == e});
    return passages;
}

void write_homfly_crossing_data(FILE *f)
{
    // Needs the crossings to be computed and not yet freed. A component without crossings still
    // gets its entry, with the count 0 and an empty line of passages, so that the number of
    // entries agrees with the first line.
    fprintf(f, "%d\n\n", component_count);
    for (int c = 0; c < component_count; c++) {
        std::vector<Passage> passages = component_passages(c);
        fprintf(f, "%d\n\n", static_cast<int>(passages.size()));
        for (const Passage &p : passages)
            fprintf(f, "%d %s", p.crossing->id, p.over ? "1  " : "-1  ");
        fprintf(f, "\n\n");
    }
    for (Crossing *x = crossing_list.head; x; x = x->next)
        fprintf(f, "%d %d\n", x->id, x->sign);
}

// The Alexander numbering of the one component's crossings; false when
// it does not reach every crossing.
static bool alexander_rows(std::vector<std::pair<int, int>> &rows)
{
    // First numbers the crossings 1 to n in the order of their under passages, then finds for each
    // over passage the number of the next under passage ahead. For the passages O0 U1 O2 U0 O1 U2
    // (O over, U under, with the crossing id) the ids 1, 0, 2 get the numbers 1, 2, 3, and the
    // targets of rows 1, 2, 3 are 3, 1, 2.
    std::vector<Passage> passages = component_passages(0);
    int n = crossing_list.crossing_count;
    // 0 marks a crossing that has no number yet, which is why the numbers start at 1. The ids are
    // used as indices and so are checked against 0 to n-1 here; the loops below rely on that
    // check.
    std::vector<int> number(n, 0);
    int next_number = 0;
    for (const Passage &p : passages)
        if (!p.over && p.crossing->id >= 0 && p.crossing->id < n && number[p.crossing->id] == 0)
            number[p.crossing->id] = ++next_number;
    if (next_number != n)
        return false;
    rows.assign(n, {0, 0});
    int size = static_cast<int>(passages.size());
    for (int i = 0; i < size; i++) {
        if (!passages[i].over)
            continue;
        int target = 0;
        // The search wraps round the end of the list because the knot is closed: in the example
        // above, an over passage at the end would find its under passage at the start. size steps
        // cover the whole knot once, so the loop ends even if there is no under passage.
        for (int step = 1; step <= size && !target; step++) {
            const Passage &q = passages[(i + step) % size];
            if (!q.over)
                target = number[q.crossing->id];
        }
        // Rows are stored by the crossing's own number, not in the order of the over passages. A
        // missing number or target makes the whole table invalid.
        int k = number[passages[i].crossing->id];
        if (target == 0 || k == 0)
            return false;
        rows[k - 1] = {target, passages[i].crossing->sign};
    }
    return true;
}

int write_alexander_crossing_data(const char *name, int *trivial)
{
    *trivial = 0;
    // The link is checked before the file is opened, so a refused link leaves an existing file of
    // that name untouched. Returns 1 on success and 0 after a failure; *trivial is meaningful only
    // with 1.
    if (component_count != 1) {
        complain("!must be a proper knot");
        return 0;
    }
    if (!component_table[0].closed) {
        complain("not defined for open-ended knots");
        return 0;
    }
    if (!check_knot_for_crossings())
        return 0;
    FILE *f = fopen(name, "w");
    if (!f) {
        complain_s("!can't open file `%s'", name);
        return 0;
    }
    compute_crossings();
    int ok = 1;
    // A closed curve whose projection has fewer than three crossings is the unknot. The file then
    // stays empty and the caller must not run the program on it.
    if (crossing_list.crossing_count < 3) {
        *trivial = 1;
    } else {
        std::vector<std::pair<int, int>> rows;
        if (!alexander_rows(rows)) {
            complain("!This can't happen!");
            ok = 0;
        } else {
            fprintf(f, "\n%d\n", static_cast<int>(rows.size()));
            for (const auto &[target, sign] : rows)
                fprintf(f, "%d %d\n", target, sign);
        }
    }
    free_crossings();
    // Buffered data may reach the disk only here, so a full disk can show up as a failing fclose.
    // With ok already 0 a complaint has been made and no second one follows.
    if (fclose(f) != 0 && ok) {
        complain_s("!can't write file `%s'", name);
        ok = 0;
    }
    return ok;
}

// ---------------------------------------------------------------------------
// HOMFLY
// ---------------------------------------------------------------------------

static const char *homfly_program_name()
{
    // The default is filled in on first use through replace_string, like a name set by the user,
    // so later replacements can treat both alike.
    if (!homfly_executable)
        replace_string(&homfly_executable, "homfly");
    return homfly_executable;
}

void homfly_options(const char *word, const char *next_word, int nwords)
{
    // The words are tested in this order, and one that matches several options takes the first. A
    // reset restores the output mode and the fixed flag but leaves the local switch, the program
    // name and the save prefix alone.
    if (nwords == 0 || match_prefix(word, "reset")) {
        homfly_output_mode = HOMFLY_PLAIN;
        homfly_fixed = 0;
    } else if (match_prefix(word, "push")) {
        homfly_saved = {true, xing_projection, homfly_output_mode, homfly_fixed};
    } else if (match_prefix(word, "pop")) {
        // Without an earlier push this does nothing. The slot stays filled, so the same state can
        // be popped again.
        if (homfly_saved.saved) {
            xing_projection = homfly_saved.projection;
            homfly_output_mode = homfly_saved.output_mode;
            homfly_fixed = homfly_saved.fixed;
        }
    } else if (match_prefix(word, "fixed")) {
        homfly_fixed = 1;
    } else if (match_prefix(word, "mathematica")) {
        homfly_output_mode = HOMFLY_MATHEMATICA;
    } else if (match_prefix(word, "oneline")) {
        homfly_output_mode = HOMFLY_ONE_LINE;
    } else if (match_prefix(word, "local")) {
        if (confinement_refuses(REACH_SETS_PROGRAM, "homfly option local"))
            return;
        homfly_local = !homfly_local;
        // The two calls build one sentence: "not " comes first when the switch has just been
        // turned off.
        if (!homfly_local)
            print_message("not ");
        print_message("using `homfly' program from local directory (enter command again to toggle this option)\n");
    } else if (match_prefix(word, "savebad")) {
        if (confinement_refuses(REACH_SETS_FOLDER | REACH_WRITES_FILES, "homfly option savebad"))
            return;
        replace_string(&homfly_savebad_prefix, nwords >= 2 ? next_word : nullptr);
        homfly_savebad_counter = 0;
        if (homfly_savebad_prefix)
            print_message_s("bad knots causing `homfly' to crash will be saved as `%s*.k'\n", homfly_savebad_prefix);
        else
            print_message("not saving bad knots\n");
    } else {
        complain_s("!unknown option `%s'", word);
    }
}

// The crash path: nothing is removed; the failure and the kept file are
// reported, and the link is saved when a save prefix is set.
static void homfly_failed(const char *data_file)
{
    complain_s("!Auxiliary program `%s' failed or may have crashed", homfly_program_name());
    print_message_s("The crossing data is kept in file `%s'.\n", data_file);
    if (homfly_savebad_prefix) {
        // With the prefix "bad" the files are bad0.k, bad1.k and so on. The counter moves on
        // whatever the save returned.
        std::string name = homfly_savebad_prefix + std::to_string(homfly_savebad_counter) + ".k";
        save_link_as(name.c_str(), save_format_for_name(name.c_str()));
        homfly_savebad_counter++;
    }
}

void homfly_compute(const char *file_name)
{
    // Writes the crossing data, runs the program on it and prints the polynomial. After a failed
    // start or run the data file is kept, even a temporary one, so that the failing input can be
    // examined; a temporary file is removed only at the successful end.
    if (!check_knot_for_crossings())
        return;
    char temp[TEMP_NAME_SIZE];
    bool temporary = !file_name;
    std::string path;
    FILE *f = nullptr;
    if (temporary) {
        make_temp_file_name(temp);
        path = temp;
        f = fopen(temp, "w");
    } else {
        path = file_name;
        f = fopen(file_name, "w");
    }
    if (!f) {
        complain_s("can't open temporary file `%s'", path.c_str());
        return;
    }
    compute_crossings();
    // "!" is recorded before the work starts and the polynomial after it succeeds. A return in
    // between therefore leaves the field marked instead of holding the result of an earlier link.
    if (data_recording)
        record_data_string('h', "!");
    write_homfly_crossing_data(f);
    bool written = fclose(f) == 0;
    // Must be read before free_crossings. The component count matters: two components with two
    // crossings can be a Hopf link, whose polynomial is not 1, so those go to the program.
    bool unknot = component_count == 1 && crossing_list.crossing_count <= 2;
    free_crossings();
    if (!written) {
        complain_s("!can't write file `%s'", path.c_str());
        return;
    }
    std::string lines;
    if (unknot) {
        if (sv::Debug)
            print_message("Knot is the unknot, not calling homfly calc.\n");
    } else {
        std::string program = homfly_local ? std::string("./") + homfly_program_name()
                                           : std::string(resource_subdir ? resource_subdir : ".") + "/" +
                                                 platform_name + "/" + homfly_program_name();
        std::vector<std::string> argv = {program, "-stdin", "-quiet", "-qv"};
        if (sv::Debug) {
            // The text shows an equivalent shell command for the reader; the program itself is
            // started from argv.
            print_message("Trying command:\n");
            print_message((program + " -stdin -quiet -qv < " + path).c_str());
            print_message("\n");
        }
        OutsideProgram run;
        if (!outside_program_start(argv, path.c_str(), nullptr, run)) {
            complain_s("!can't start the program `%s'", homfly_program_name());
            print_message_s("The crossing data is kept in file `%s'.\n", path.c_str());
            return;
        }
        char line[HOMFLY_LINE_BUFFER];
        // fgets stores at most one character less than its size argument, so up to
        // HOMFLY_FIRST_LINE characters are read, and the line buffer must have room for them and
        // the final null. run.output is set here because no output file was given to the start.
        bool first_ok = fgets(line, HOMFLY_FIRST_LINE + 1, run.output) && homfly_first_line_ok(line);
        if (first_ok) {
            // The rest of a long first line is not part of the polynomial.
            while (!strchr(line, '\n') && fgets(line, HOMFLY_FIRST_LINE + 1, run.output)) {
            }
            // A line longer than the buffer arrives in pieces, and appending them in order joins
            // it again.
            while (fgets(line, sizeof line, run.output))
                homfly_output_line(lines, line);
        }
        // Called even if the first line was wrong, since it also closes the pipe and collects the
        // process. The exit status is needed besides the first line: a program that crashed
        // halfway may have begun its output correctly.
        bool exited_well = outside_program_finish(run);
        if (!first_ok || !exited_well) {
            homfly_failed(path.c_str());
            return;
        }
    }
    print_message(homfly_format(lines, homfly_output_mode).c_str());
    if (data_recording) {
        // The data file gets the bare polynomial whatever output mode is set, with "1" for the
        // unknot.
        std::string field = lines.empty() ? std::string("1") : lines;
        record_data_string('h', field.c_str());
    }
    if (!temporary)
        print_message_s("crossing data written to file `%s'\n", path.c_str());
    else
        remove_temporary_files(temp);
}

int homfly_action(CommandArgs &args)
{
    int n = args.nargs;
    // words[0] is the command itself and nargs does not count it, so words[1] is the first
    // argument. The option handlers get n - 1, the number of words after the subcommand.
    const char *word1 = n >= 1 ? args.words[1] : "";
    if (n >= 1 && match_prefix(word1, "option")) {
        homfly_options(n >= 2 ? args.words[2] : "", n >= 3 ? args.words[3] : "", n - 1);
    } else if (n >= 1 && match_prefix(word1, "projection")) {
        read_xing_projection_option(n >= 2 ? args.words[2] : "", n - 1);
    } else if (n >= 1 && match_prefix(word1, "executable")) {
        // The name changes only with exactly one word after `executable`; otherwise the current
        // name is merely reported.
        if (n == 2) {
            if (confinement_refuses(REACH_SETS_PROGRAM, "homfly executable"))
                return 1;
            replace_string(&homfly_executable, args.words[2]);
        }
        if (sv::verbose)
            print_message_s("HOMFLY executable set to `%s'\n", homfly_program_name());
    } else {
        // `homfly FILE` keeps the crossing data in that file.
        if (n >= 1 && confinement_refuses(REACH_WRITES_FILES, "homfly FILE"))
            return 1;
        std::string name = n >= 1 ? std::string(word1) : std::string();
        homfly_compute(n >= 1 ? name.c_str() : nullptr);
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Alexander
// ---------------------------------------------------------------------------

static void alexander_read_locations()
{
    if (alexander_locations_read)
        return;
    alexander_locations_read = true;
    // A location that is already set, for instance by the command, takes precedence over the
    // environment.
    if (!maple_location)
        if (const char *v = getenv("QUORVANE_MAPLE_LOCATION"))
            replace_string(&maple_location, v);
    if (!mathematica_location)
        if (const char *v = getenv("QUORVANE_MATHEMATICA_LOCATION"))
            replace_string(&mathematica_location, v);
}

void alexander_set_program(const char *word1, const char *word2, const char *word3, int nwords)
{
    // The third letter tells "maple" from "mathematica", since both begin with "ma". A shorter
    // word is ambiguous and refused.
    char which = strlen(word1) >= 3 ? word1[2] : '\0';
    if (which != 'p' && which != 't') {
        complain("!Unknown option, choose one of (maple mathematica).");
        return;
    }
    bool maple = which == 'p';
    const char *title = maple ? "Maple" : "Mathematica";
    char **slot = maple ? &maple_location : &mathematica_location;
    // nwords counts the program word itself, so 1 means that no location was given and the current
    // one is shown.
    if (nwords == 1) {
        if (*slot)
            print_message((std::string("Current ") + title + " executable is `" + *slot + "'.\n").c_str());
        else
            print_message((std::string("No ") + title + " executable location set.\n").c_str());
        return;
    }
    // The three-word form sets a location for this platform only.
    bool set = nwords != 3 || (maple ? match_prefix_ci(word3, "linux") : match_prefix(word3, "linux"));
    if (!set)
        return;
    std::string what = std::string("alexander ") + (maple ? "maple" : "mathematica");
    if (confinement_refuses(REACH_SETS_PROGRAM, what.c_str()))
        return;
    replace_string(slot, word2);
    if (sv::verbose)
        print_message((std::string("Setting ") + title + " executable to `" + *slot + "'.\n").c_str());
}

// The path of "QV-alex" from the program search list, or "" (quietly).
static std::string find_alexander_program()
{
    FILE *f = nullptr;
    // The buffer is preset with the bare name and read back after the search as the path found. If
    // the search puts nothing there, the bare name is what remains.
    snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "%s", ALEXANDER_PROGRAM);
    report_found_path = 1;
    if (!open_file_quietly(ALEXANDER_PROGRAM, "x", &f)) {
        report_found_path = 0;
        return "";
    }
    std::string path = message_buffer;
    message_buffer[0] = '\0';
    // The stream served only to show that the program can be opened; the path is what the caller
    // needs.
    fclose(f);
    // execv does not search PATH, so a name without a slash means the current folder, and the
    // prefix spells that out.
    if (path.find('/') == std::string::npos)
        path = "./" + path;
    return path;
}

// Reads QV-alex's -numeric output: every line printed, the last one that
// begins with an integer gives the value.  False when none does.
bool alexander_read_value(FILE *f, long long *value, bool print)
{
    char line[ALEXANDER_LINE_BUFFER];
    bool found = false;
    while (fgets(line, sizeof line, f)) {
        if (print)
            print_message(line);
        long long v;
        if (alexander_value_line(line, &v)) {
            *value = v;
            found = true;
        }
    }
    return found;
}

// With evaluate set, returns the absolute value of the polynomial at n, or ALEXANDER_FAILED.
// Otherwise has the algebra program show the polynomial and returns 1 for success; failures there
// give 0, or ALEXANDER_FAILED if the link is refused, its data cannot be written or QV-alex is not
// found.
long long alexander_compute(int evaluate, int n)
{
    // A refused link has no value either: the knotted test must not take
    // it for a knot.
    if (component_count != 1) {
        complain("!must be a proper knot");
        return ALEXANDER_FAILED;
    }
    if (!component_table[0].closed) {
        complain("not defined for open-ended knots");
        return ALEXANDER_FAILED;
    }
    // An evaluation needs QV-alex alone. The algebra program's location is required just for the
    // symbolic form and is checked before any file is written.
    if (evaluate) {
        if (sv::verbose >= 2)
            print_message_d("computing absolute value of Alexander polynomial evaluated at %d\n", n);
    } else {
        alexander_read_locations();
        const char *location = alexander_algebra == ALGEBRA_MAPLE ? maple_location : mathematica_location;
        if (!location) {
            if (alexander_algebra == ALGEBRA_MAPLE) {
                complain("!Maple executable cannot be found.");
                print_message("Use command `alex maple the-executable' or use button on `Comp' panel.\n");
            } else {
                complain("!Mathematica executable cannot be found.");
                print_message("Use command `alex mathematica the-executable' or use button on `Comp' panel.\n");
            }
            return 0;
        }
    }
    // Stops the symbolic form after QV-alex has run, so the input meant for the algebra program
    // can be inspected. An evaluation ignores it.
    bool do_not_call = sv::Debug > 3;
    char temp[TEMP_NAME_SIZE] = "";
    std::string a, b;
    bool temporary = !alexander_scratch_base;
    // Two files are used: a holds the crossing data and b the output of QV-alex. Both names are
    // built from temp, the base name that is later handed to remove_temporary_files.
    if (temporary) {
        make_temp_file_name(temp);
        a = std::string(temp) + "A";
        b = std::string(temp) + "B";
    } else {
        a = std::string(alexander_scratch_base) + "-A.txt";
        b = std::string(alexander_scratch_base) + "-B.txt";
        // A leading star in the base name asks for the files without the algebra run. It is
        // replaced in the names, so "*x" gives "_x-A.txt" and "_x-B.txt".
        if (alexander_scratch_base[0] == '*') {
            do_not_call = true;
            a[0] = b[0] = '_';
        }
    }
    int trivial = 0;
    if (!write_alexander_crossing_data(a.c_str(), &trivial)) {
        if (temporary)
            remove_temporary_files(temp);
        return ALEXANDER_FAILED;
    }
    long long result = 0;
    // The polynomial of the unknot is 1, so its value is 1 at every n and no program has to run.
    // In the symbolic form the 1 in result means success.
    if (trivial) {
        if (evaluate) {
            print_message("1\n");
            result = 1;
        } else {
            print_message(alexander_algebra == ALGEBRA_MAPLE ? " poly is [1]\n Det = 1\n"
                                                             : " poly is {1}\n Det = 1\n");
            result = 1;
        }
    } else {
        std::string program = find_alexander_program();
        if (program.empty()) {
            complain_s("!can't find the program `%s'", ALEXANDER_PROGRAM);
            result = ALEXANDER_FAILED;
        } else if (evaluate) {
            OutsideProgram run;
            std::vector<std::string> argv = {program, "-numeric", std::to_string(n)};
            bool ran = outside_program_start(argv, a.c_str(), b.c_str(), run);
            // The wait must come before b is opened, because only after the program's exit is its
            // output file complete.
            bool exited_well = ran && outside_program_finish(run);
            FILE *f = ran ? fopen(b.c_str(), "r") : nullptr;
            if (!ran) {
                complain_s("!can't start the program `%s'", program.c_str());
                result = ALEXANDER_FAILED;
            } else if (!f) {
                complain("!can't open temporary file!");
                result = ALEXANDER_FAILED;
            } else {
                long long value = 0;
                // The program's lines are printed even if the run is then rejected. The value
                // counts only when a number was found and the program exited with status 0.
                bool found = alexander_read_value(f, &value, true);
                fclose(f);
                if (!found || !exited_well) {
                    complain_s("!the program `%s' gave no value", ALEXANDER_PROGRAM);
                    result = ALEXANDER_FAILED;
                } else if (value == ALEXANDER_TOO_LARGE) {
                    // The overflow mark from alexander_value_line is turned into a failure here,
                    // so callers do not take it for a real value.
                    complain("!the value is too large to be kept");
                    result = ALEXANDER_FAILED;
                } else {
                    result = value;
                }
            }
        } else {
            // The symbolic form runs two programs in turn: QV-alex writes commands for the chosen
            // algebra program into b, then that program reads b as its input and answers through a
            // pipe.
            OutsideProgram run;
            std::vector<std::string> argv = {program, alexander_algebra == ALGEBRA_MAPLE ? "-maple" : "-mathm"};
            bool ran = outside_program_start(argv, a.c_str(), b.c_str(), run);
            if (!ran || !outside_program_finish(run)) {
                complain_s("!the program `%s' failed", ALEXANDER_PROGRAM);
                result = 0;
            } else if (do_not_call) {
                print_message(alexander_algebra == ALGEBRA_MAPLE ? "not calling Maple\n"
                                                                 : "not calling Mathematica\n");
                result = 1;
            } else {
                const char *location = alexander_algebra == ALGEBRA_MAPLE ? maple_location : mathematica_location;
                if (sv::Debug)
                    print_message_s("opening pipe with >> %s <<.\n", location);
                OutsideProgram algebra;
                // The location is the whole argument list, so it must be the path of the program
                // alone: blanks in it do not separate options, and PATH is not searched.
                if (!outside_program_start({location}, b.c_str(), nullptr, algebra)) {
                    complain("!can't open pipe!");
                    result = 0;
                } else {
                    char line[ALGEBRA_LINE_BUFFER];
                    std::string shown;
                    // Only lines carrying the mark that alexander_display_line looks for are
                    // shown; the rest of the algebra program's output is dropped.
                    while (fgets(line, sizeof line, algebra.output))
                        if (alexander_display_line(line, shown))
                            print_message(shown.c_str());
                    result = outside_program_finish(algebra) ? 1 : 0;
                    if (!result)
                        complain("!the algebra program failed");
                }
            }
        }
    }
    // Reached after success and failure alike, so temporary files go in both cases, while files
    // under a chosen base name stay.
    if (temporary)
        remove_temporary_files(temp);
    else if (sv::verbose)
        print_message((std::string("scratch files `") + a + "' and `" + b + "' created\n").c_str());
    if (evaluate && result > 0 && data_recording) {
        // The data file's fields hold an int.
        if (result > INT_MAX) {
            complain("!the value is too large for the data file's fields, not recorded");
        } else {
            record_data_int('D', (int)result);
            record_data_int_slot('E', (int)result, 0);
        }
    }
    return result;
}

void write_alexander_evaluations(const char *name, int nwords)
{
    if (nwords < 1 || !name[0]) {
        complain("!needs a filename!");
        return;
    }
    // Silence covers both evaluations and is put back at the single exit below, also when the file
    // could not be opened.
    int was_silent = sv::silent;
    sv::silent = 1;
    OutputFile out;
    std::string file = name;
    if (open_output_searched(file.c_str(), "w", out)) {
        FILE *f = out.stream;
        long long minus1 = alexander_compute(1, -1);
        // A failure at -1 skips the second run. The file then holds the word "unknown" and no
        // numbers, so a reader cannot mistake a failure for a value.
        long long minus2 = minus1 == ALEXANDER_FAILED ? ALEXANDER_FAILED : alexander_compute(1, -2);
        if (minus1 == ALEXANDER_FAILED || minus2 == ALEXANDER_FAILED)
            fprintf(f, "unknown\n");
        else
            fprintf(f, "%lld %lld %d\n", minus1, minus2, data_recording ? 1 : 0);
        output_close_checked(out, file.c_str());
    }
    sv::silent = was_silent;
}

int is_knotted()
{
    // Evaluates at -1, where the unknot gives 1 and a trefoil gives 3, so a value other than 1
    // shows that the link is knotted.
    int was_silent = sv::silent;
    sv::silent = 1;
    long long value = alexander_compute(1, -1);
    // Put back before the complaint below, so that it is made under the user's own setting.
    sv::silent = was_silent;
    // Tested before the comparison with 1, which would otherwise report a failed computation as
    // knotted.
    if (value == ALEXANDER_FAILED) {
        complain("!knottedness unknown: the Alexander polynomial could not be computed");
        return KNOTTED_UNKNOWN;
    }
    return value != 1 ? 1 : 0;
}

int alexander_action(CommandArgs &args)
{
    int n = args.nargs;
    // Words that were not given become empty strings, so the branches can use w2 and w3 without
    // checking the count.
    std::string w1 = n >= 1 ? args.words[1] : "", w2 = n >= 2 ? args.words[2] : "", w3 = n >= 3 ? args.words[3] : "";
    const char *word1 = w1.c_str();
    if (n >= 1 && (match_prefix_ci(word1, "maple") || match_prefix_ci(word1, "mathematica"))) {
        alexander_set_program(word1, w2.c_str(), w3.c_str(), n);
    } else if (n >= 1 && match_prefix_ci(word1, "use")) {
        // Unlike the subcommands, the names here must be written in full and in lower case.
        if (w2 == "maple")
            alexander_algebra = ALGEBRA_MAPLE;
        else if (w2 == "mathematica")
            alexander_algebra = ALGEBRA_MATHEMATICA;
        else
            complain("!Unknown option, choose one of:  maple  mathematica ");
    } else if (n >= 1 && match_prefix_ci(word1, "quote")) {
    } else if (n >= 1 && match_prefix_ci(word1, "id")) {
        write_alexander_evaluations(w2.c_str(), n - 1);
    } else if (n >= 1 && match_prefix_ci(word1, "scratch")) {
        // The scratch files go where the base name says.
        if (confinement_refuses(REACH_SETS_FOLDER, "alexander scratch"))
            return 1;
        // With exactly one word after `scratch` that word becomes the base name; otherwise the
        // default gives "_QV-alex-A.txt" and "_QV-alex-B.txt".
        replace_string(&alexander_scratch_base, n == 2 ? w2.c_str() : "_QV-alex");
    } else if (n == 1 && is_number_kind(args.kinds[0]) && args.kinds[0] == KIND_INTEGER) {
        // kinds and ints start with the first argument at index 0, while words has the command
        // there.
        int value = args.ints[0];
        // The Alexander polynomial is fixed only up to a factor of plus or minus a power of its
        // variable, so it has no definite value at 0.
        if (value == 0) {
            complain("!value should be non-zero");
        } else {
            alexander_compute(1, value);
        }
    } else {
        // Reached without arguments and also with words no branch above knows; both ask for the
        // symbolic polynomial.
        alexander_compute(0, 0);
    }
    return 1;
}
