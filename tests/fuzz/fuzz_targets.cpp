// The fuzz targets' entry functions (see fuzz_targets.h).
#include "fuzz/fuzz_targets.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "command/command.h"
#include "command/command_table.h"
#include "common/random.h"
#include "command/conditions.h"
#include "command/keyboard.h"
#include "command/aliases.h"
#include "command/resources.h"
#include "common/process.h"
#include "construct/construct.h"
#include "edit/editing_commands.h"
#include "export/export.h"
#include "export/postscript.h"
#include "extras/extras.h"
#include "fuzz/file_guard.h"
#include "model/ascii_vect.h"
#include "model/files.h"
#include "model/history.h"
#include "model/link.h"
#include "physics/dt_codes.h"
#include "model/load.h"
#include "model/native_file.h"
#include "lattice/lattice.h"
#include "model/metadata.h"
#include "model/sequence.h"
#include "tools/tools.h"
#include "model/snapshot.h"
#include "panel/panel.h"
#include "physics/data_file.h"
#include "physics/relax.h"
#include "render/draw_knot.h"
#include "render/drawing_functions.h"
#include "tools/nexalon.h"
#include "tools/celtic.h"
#include "tools/tools.h"

#ifndef QV_FUZZ_HOME
#error "QV_FUZZ_HOME must name the program's home (the repository's resources folder)"
#endif

namespace {

// Thrown by the exit hook; caught by the entry that runs the input.
struct ProgramExit {
    int status;
};

std::string scratch_root;     // /tmp/qv-fuzz-XXXXXX
std::string work_folder;      // the current folder of every input
std::string home_folder;      // HOME
std::set<std::string> preferences_at_start;
int components_at_start = 0;

[[noreturn]] void exit_hook(int status)
{
    throw ProgramExit{status};
}

[[noreturn]] void start_hook(const char *program)
{
    fprintf(stderr, "\n*** fuzz: the program started another program in secure mode: `%s'\n", program);
    fflush(stderr);
    abort();
}

std::set<std::string> folder_entries(const std::string &folder)
{
    std::set<std::string> names;
    if (DIR *d = opendir(folder.c_str())) {
        while (struct dirent *e = readdir(d))
            if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, ".."))
                names.insert(e->d_name);
        closedir(d);
    }
    return names;
}

// Removes the entries of the folder that are not in `keep`.
void remove_entries(const std::string &folder, const std::set<std::string> &keep)
{
    for (const std::string &name : folder_entries(folder))
        if (!keep.count(name)) {
            std::error_code ignored;
            std::filesystem::remove_all(folder + "/" + name, ignored);
        }
}

// The search lists as start-up made them, folder by folder.
struct SearchLists {
    std::vector<std::string> read, write, x;
};
SearchLists lists_at_start;

std::vector<std::string> folders_of(const SearchPathNode *node)
{
    std::vector<std::string> folders;
    for (; node; node = node->next)
        folders.push_back(node->folder ? node->folder : "");
    return folders;
}

SearchLists current_search_lists()
{
    return {folders_of(read_search_list), folders_of(write_search_list), folders_of(x_search_list)};
}

void rebuild_list(SearchPathNode **list, const std::vector<std::string> &folders)
{
    while (SearchPathNode *node = *list) {
        *list = node->next;
        free(node->folder);
        delete node;
    }
    for (auto f = folders.rbegin(); f != folders.rend(); ++f) {
        SearchPathNode *node = new SearchPathNode{nullptr, *list};
        replace_string(&node->folder, f->c_str());
        *list = node;
    }
}

// Puts the search lists back as start-up made them (when a `path` command
// changed them) and forgets a temporary location.
void restore_search_lists()
{
    SearchLists now = current_search_lists();
    if (now.read != lists_at_start.read)
        rebuild_list(&read_search_list, lists_at_start.read);
    if (now.write != lists_at_start.write)
        rebuild_list(&write_search_list, lists_at_start.write);
    if (now.x != lists_at_start.x)
        rebuild_list(&x_search_list, lists_at_start.x);
    replace_string(&temporary_location, nullptr);
}

// The MIDI device of the inputs: it starts and drops every message.
bool fuzz_midi_open() { return true; }
void fuzz_midi_send(int, int, int) {}
void fuzz_midi_close() {}
const MidiSink fuzz_midi_sink = {fuzz_midi_open, fuzz_midi_send, fuzz_midi_close};

// The program's start as `quorvane -nographics -securely`, once.
void start_program()
{
    static bool started = false;
    if (started)
        return;
    started = true;

    const char *tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/qv-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        perror("fuzz: mkdtemp");
        abort();
    }
    scratch_root = pattern;
    atexit(fuzz_remove_scratch);
    work_folder = scratch_root + "/work";
    home_folder = scratch_root + "/home";
    if (mkdir(work_folder.c_str(), 0700) != 0 || mkdir(home_folder.c_str(), 0700) != 0 ||
        chdir(work_folder.c_str()) != 0) {
        perror("fuzz: scratch folder");
        abort();
    }
    setenv("HOME", home_folder.c_str(), 1);
    setenv("XDG_DATA_HOME", (home_folder + "/.local/share").c_str(), 1);
    unsetenv("QUORVANE_PATH");
    setenv("QUORVANE_HOME", QV_FUZZ_HOME, 0);

    file_guard_allow(scratch_root);
    process_exit_hook = exit_hook;
    process_start_hook = start_hook;

    // Smaller link storage than the program's, made before start-up
    // would make its own, so that every measure of a link stays quick.
    // Where the storage exists already (the unit tests make it), only its
    // capacity is lowered: the larger arrays leave room unused.
    if (bead_capacity == 0)
        allocate_beads(FUZZ_BEAD_CAPACITY);
    bead_capacity = std::min(bead_capacity, FUZZ_BEAD_CAPACITY);
    char *argv[] = {const_cast<char *>("quorvane"), const_cast<char *>("-nographics"),
                    const_cast<char *>("-securely"), nullptr};
    file_guard_arm(true);
    try {
        quorvane_start(3, argv);
    } catch (const ProgramExit &e) {
        fprintf(stderr, "fuzz: the program ended during start-up (status %d)\n", e.status);
        abort();
    }
    file_guard_arm(false);
    // Temporary files go in the work folder, which is emptied before each input.
    replace_string(&scratch_dir, work_folder.c_str());
    if (preferences_folder)
        preferences_at_start = folder_entries(preferences_folder);
    lists_at_start = current_search_lists();
    components_at_start = component_capacity;
    // Standard output to /dev/null from now on (unless QV_FUZZ_OUTPUT is
    // set, to see what an input does).
    if (!getenv("QV_FUZZ_OUTPUT")) {
        fflush(stdout);
        int null_fd = open("/dev/null", O_WRONLY);
        if (null_fd >= 0) {
            dup2(null_fd, 1);
            close(null_fd);
        }
    }
}

void close_stream(FILE *&stream)
{
    if (stream)
        fclose(stream);
    stream = nullptr;
}

// Closes the files that the program keeps open from one command to the
// next, and forgets them.
void close_program_files()
{
    close_stream(knot_sequence.input);
    close_stream(knot_sequence.output);
    replace_string(&knot_sequence.name, nullptr);
    knot_sequence.ended = 1;
    knot_sequence.reader = nullptr;
    close_stream(record_file);
    close_stream(log_file);
    // A redirection that an exit cut short leaves its file open.
    if (echo_file != stdout)
        close_stream(echo_file);
    echo_file = nullptr;
    data_recording = 0;
    close_data_file();
    close_code_files(false);
}

// Puts back what an input may have changed.
void reset_program()
{
    if (chdir(work_folder.c_str()) != 0)
        abort();
    remove_entries(work_folder, {});
    if (preferences_folder)
        remove_entries(preferences_folder, preferences_at_start);

    close_program_files();
    deform_stored_beads = 0;
    // MIDI stopped, its settings back, and notes to a sink that drops them
    // (no sound device, no sound font read).
    midi_close();
    midi_sink = &fuzz_midi_sink;
    play_volume = 127;
    play_success = 88;
    play_code_method = 1;

    // The link and what belongs to it.  The storage only grows (a
    // construction grows it as it needs): its capacity goes back to that of
    // the start, and the larger arrays leave room unused.
    component_count = bead_count = 0;
    bead_capacity = std::min(bead_capacity, FUZZ_BEAD_CAPACITY);
    component_capacity = std::min(component_capacity, components_at_start);
    cluster_count = 0;
    tangle_holder_count = 0;
    load_bead_offset = 0;
    reset_load_state();
    free_worms(0, 0);
    reset_blocks();
    file_colours_given = 0;
    rational_fraction = {0, 0};
    replace_string(&last_loaded_file, nullptr);
    snapshot_clear_all();
    history_state.retrieving = 0;
    history_state.enabled = 1;
    while (history_state.tail)
        history_delete_last();

    // The language's own state.
    nv_remove(alias_list, nullptr);
    replace_string(&until_loop_command, nullptr);
    until_reset();
    keyboard_reset();
    restore_search_lists();
    reset_parameters();
    replace_string(&scratch_dir, work_folder.c_str());
    knot_drawing_mode = DRAW_SMOOTH;
    set_drawing_function("nothing");

    // The switches of -nographics -securely.
    graphics_enabled = 0;
    secure_mode = 1;
    stdin_mode = 0;
    echo_input = 0;
    supersilent = 0;
    exhibit_mode = 0;
    dnop_flag = 0;
    program_running = 1;
    repeat_running = 0;
    reading_script = 0;
    relax_running = 0;
    bad_input_lines = 0;
    set_prompt("Quorvane> ");
    sRand(1);
    new_command();
}

// Runs the body on the input with the program started, reset, quiet and
// guarded.
int run_input(void (*body)(const uint8_t *, size_t), const uint8_t *data, size_t size)
{
    // The caller's current folder comes back afterwards: the fuzzing
    // engine names its files relative to it.
    int caller_folder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    start_program();
    file_guard_arm(true);
    reset_program();
    try {
        body(data, size);
    } catch (const ProgramExit &) {
        // The input ended the program.  The end of the process would have
        // closed the files it left open: the program's own files first
        // (they are forgotten with them), then whatever stream the frames
        // that the exit left still held.
        close_program_files();
        file_guard_close_streams();
    }
    file_guard_arm(false);
    if (caller_folder >= 0) {
        if (fchdir(caller_folder) != 0)
            perror("fuzz: returning to the caller's folder");
        close(caller_folder);
    }
    return 0;
}

void write_input(const char *name, const uint8_t *data, size_t size)
{
    FILE *f = fopen(name, "wb");
    if (!f || (size > 0 && fwrite(data, 1, size, f) != size) || fclose(f) != 0) {
        perror("fuzz: writing the input file");
        abort();
    }
}

bool starts_native(const uint8_t *data, size_t size)
{
    return size >= (size_t)NATIVE_HEADER_LENGTH && memcmp(data, NATIVE_HEADER, NATIVE_HEADER_LENGTH) == 0;
}

// The loader gives a file that begins with four direction letters to `news`.
bool starts_with_direction_letters(const uint8_t *data, size_t size)
{
    if (size < 4)
        return false;
    for (size_t i = 0; i < 4; ++i)
        if (!strchr("DENSUW", data[i]) || data[i] == 0)
            return false;
    return true;
}

// Commands that do nothing but take time or memory: a relaxation (`go`,
// `ago`, `rmsgo`; `go forever` never ends without graphics), a busy wait
// (`nap`, and `pause`, which shares its handler), a loop until a condition
// holds (`until`), a larger link storage (`allocate`), an animation
// (`deform`, one frame for each of any number of steps), the long
// `bfacf` runs (is_slow_bfacf_line) and MIDI's test phrase (`play play`,
// 108 notes of 108 ms).  An input that
// would run one is skipped: the fuzzer learns nothing from it and would
// stall.  So is one whose repetitions (`#N ...`) multiply to more than
// REPEAT_BUDGET runs.  A relaxation of a few steps is quick and stays:
// `go` or `ago` alone (one step) or with a plain count up to RELAX_BUDGET.
const char *const slow_commands[] = {"go", "ago", "rmsgo", "nap", "until", "allocate", "deform"};
const char *const relaxations[] = {"go", "ago"};
constexpr double REPEAT_BUDGET = 1000;
constexpr int RELAX_BUDGET = 100;

bool is_command_end(const std::string &text, size_t i)
{
    return i >= text.size() || strchr("\r\n;\"{}%", text[i]) || text[i] == '\0';
}

// A `bfacf` line is slow when it waits (`nap`), runs to a length
// (`runtolength`, up to 10^7 moves) or has a number of five digits or more
// (a long batch of moves, a large length window).
bool is_slow_bfacf_line(const std::string &text, size_t i)
{
    std::vector<std::string> words;
    while (!is_command_end(text, i)) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        size_t start = i;
        while (!is_command_end(text, i) && text[i] != ' ')
            ++i;
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    if (words.empty())
        return false;
    const std::string &sub = words[0];
    if (std::string("nap").compare(0, sub.size(), sub) == 0 ||
        (sub.size() >= 4 && std::string("runtolength").compare(0, sub.size(), sub) == 0))
        return true;
    for (const std::string &w : words) {
        size_t digits = 0;
        for (char c : w)
            digits += isdigit((unsigned char)c) != 0;
        if (digits >= 5)
            return true;
    }
    return false;
}

// Whether the `play` line whose command word ends at `i` plays the test
// phrase: its first word abbreviates "play".
bool is_play_phrase_line(const std::string &text, size_t i)
{
    while (i < text.size() && text[i] == ' ')
        ++i;
    size_t start = i;
    while (!is_command_end(text, i) && text[i] != ' ')
        ++i;
    return i > start && std::string("play").compare(0, i - start, text, start, i - start) == 0;
}

// Whether the relaxation whose command word ends at `i` is a short one.
bool is_short_relaxation(const std::string &text, size_t i)
{
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (is_command_end(text, i))
        return true;
    size_t digits = i;
    while (digits < text.size() && isdigit((unsigned char)text[digits]))
        ++digits;
    if (digits == i || digits - i > 3 || atoi(text.c_str() + i) > RELAX_BUDGET)
        return false;
    while (digits < text.size() && text[digits] == ' ')
        ++digits;
    return is_command_end(text, digits);
}

// Whether a command word or a repetition that the executor may reach is a
// slow one.  Command words are looked for where a command line can start:
// at the start of a line, after ';', after a quote or a brace (the line of
// an alias, `if` or `until`), and after a repetition count.
bool runs_slow_commands(const uint8_t *data, size_t size)
{
    std::string text(reinterpret_cast<const char *>(data), size);
    double repeats = 1;
    bool command_position = true;
    for (size_t i = 0; i < text.size();) {
        char c = text[i];
        if (c == '\n' || c == ';' || c == '"' || c == '{' || c == '}' || c == '\0') {
            command_position = true;
            ++i;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (!command_position) {
            ++i;
            continue;
        }
        command_position = false;
        if (c == '#') {
            // The executor reads the count with sscanf ("%d"): blanks, a
            // sign and digits.
            int count = 0;
            if (sscanf(text.c_str() + i + 1, "%d", &count) == 1 && count > 1)
                repeats *= count;
            if (repeats > REPEAT_BUDGET)
                return true;
            // The command starts one character after the end of the count
            // word, which the word scanner finds (a quoted word ends at a
            // quote, another at a blank).
            ++i;
            while (i < text.size() && text[i] == ' ')
                ++i;
            char end = ' ';
            if (i < text.size() && text[i] == '"') {
                end = '"';
                ++i;
            }
            while (i < text.size() && text[i] != end && text[i] != '\n' && text[i] != '\0')
                ++i;
            if (i < text.size() && text[i] == end)
                ++i;
            command_position = true;
            continue;
        }
        size_t end = i;
        while (end < text.size() && !strchr(" \t\r\n;\"{}%", text[end]) && text[end] != '\0')
            ++end;
        std::string word = text.substr(i, end - i);
        if (const CommandEntry *entry = find_command(word.c_str())) {
            bool short_relaxation = false;
            for (const char *relax : relaxations)
                if (entry->handler == find_command(relax)->handler && is_short_relaxation(text, end))
                    short_relaxation = true;
            for (const char *slow : slow_commands)
                if (entry->handler == find_command(slow)->handler && !short_relaxation)
                    return true;
            if (entry->handler == find_command("bfacf")->handler && is_slow_bfacf_line(text, end))
                return true;
            if (entry->handler == find_command("play")->handler && is_play_phrase_line(text, end))
                return true;
        }
        i = end;
    }
    return false;
}

// Whether a COMM section that the native reader may meet would run a slow
// command.  Its line starts right after the tag and the length, wherever
// the tag stands; a script that a line reads (the input file itself, say)
// is screened by runs_slow_commands as a whole.
bool comm_runs_slow_commands(const uint8_t *data, size_t size)
{
    for (size_t at = 0; at + 8 <= size; ++at) {
        if (memcmp(data + at, "COMM", 4) != 0)
            continue;
        uint32_t length = (uint32_t)data[at + 4] << 24 | (uint32_t)data[at + 5] << 16 |
                          (uint32_t)data[at + 6] << 8 | data[at + 7];
        size_t available = size - (at + 8);
        if (runs_slow_commands(data + at + 8, length < available ? length : available))
            return true;
    }
    return false;
}

void native_file(const uint8_t *data, size_t size)
{
    // COMM sections run command lines.
    if (!starts_native(data, size) || runs_slow_commands(data, size) || comm_runs_slow_commands(data, size))
        return;
    write_input("input.qkf", data, size);
    load_knot_file("input.qkf", LOAD_REPLACE);
    load_knot_file("input.qkf", LOAD_COMBINE);
}

void ascii_file(const uint8_t *data, size_t size)
{
    if (starts_native(data, size) || starts_with_direction_letters(data, size))
        return;
    write_input("input.txt", data, size);
    load_knot_file("input.txt", LOAD_REPLACE);
}

void sequence_file(const uint8_t *data, size_t size)
{
    if (runs_slow_commands(data, size) || comm_runs_slow_commands(data, size))
        return;
    write_input("input.seq", data, size);
    sequence_open("input.seq");
    for (int k = 1; k < SEQUENCE_STEPS && knot_sequence.input && !sequence_is_ended(); ++k)
        sequence_next();
    if (knot_sequence.input)
        sequence_close();
}

// Every reader of the image formats reads the same bytes; what each
// hands back is freed.
void image_file(const uint8_t *data, size_t size)
{
    write_input("input.img", data, size);
    int w = 0, h = 0;
    free(load_pam_image("input.img", &w, &h));
    free(load_pam_alpha("input.img", &w, &h, 0.5));
    free(load_pam("input.img", &w, &h, 1, 1.0));
    free(load_ppm_rgb("input.img", &w, &h));
    free(load_ppm_transparent("input.img", &w, &h, 0, 0, 0, 1));
    free(load_pix_rgb("input.img", &w, &h));
    free(load_pix_transparent("input.img", &w, &h, 255, 255, 255, 1));
}

// The input as a CELT section after its tag; a grid read is traced and
// written back, and the designer is left without a grid.
void celt_section(const uint8_t *data, size_t size)
{
    celtic_replace_cells({});
    FILE *stream = fmemopen(const_cast<uint8_t *>(data), size, "rb");
    if (!stream)
        return;
    if (read_celt_section(stream) && !celtic_cells.empty()) {
        celtic_trace_paths(nullptr, nullptr);
        celtic_section_bytes();
    }
    fclose(stream);
    celtic_replace_cells({});
}

void mrc_file(const uint8_t *data, size_t size)
{
    write_input("input.mrc", data, size);
    int nx = 0, ny = 0, nz = 0;
    read_mrc_file("input.mrc", &nx, &ny, &nz);
}

// A file of the diagram test, line by line as its idle step reads them:
// the two numbers and the normalised code of each.
void diagram_lines(const uint8_t *data, size_t size)
{
    write_input("input.txt", data, size);
    FILE *in = fopen("input.txt", "r");
    if (!in)
        return;
    char line[222], target[108];
    int a, b;
    while (fgets(line, sizeof line, in))
        diagram_test_parse_line(line, &a, &b, target, sizeof target);
    fclose(in);
}

// The planets' positions of `test tetra`, read and printed.
void planet_positions(const uint8_t *data, size_t size)
{
    write_input("loc", data, size);
    FILE *in = fopen("loc", "r");
    if (!in)
        return;
    Vector v[3];
    read_planet_positions(in, v, true);
    fclose(in);
}

// The three exposures of `test bracket`: the input split at each "\n%%\n"
// into 0.ppm, 1.ppm and 2.ppm, read and merged (the converter is not run).
void bracket_images(const uint8_t *data, size_t size)
{
    std::string text(reinterpret_cast<const char *>(data), size);
    size_t from = 0;
    for (int k = 0; k < 3; ++k) {
        size_t at = text.find("\n%%\n", from);
        std::string chunk = text.substr(from, at == std::string::npos ? std::string::npos : at - from);
        std::string name = std::to_string(k) + ".ppm";
        write_input(name.c_str(), reinterpret_cast<const uint8_t *>(chunk.data()), chunk.size());
        from = at == std::string::npos ? text.size() : at + 4;
    }
    FILE *in[3] = {nullptr, nullptr, nullptr};
    int width = 0, height = 0;
    if (bracket_read_images(in, &width, &height)) {
        FILE *out = fopen("out.ppm", "wb");
        if (out) {
            bracket_merge_streams(in, out, width, height, 128, false);
            fclose(out);
        }
    }
    for (FILE *f : in)
        if (f)
            fclose(f);
}

// A spin-segment file loaded as `sload` loads it (markers, reprojection),
// turned once and saved again.
void spin_file(const uint8_t *data, size_t size)
{
    write_input("input.4ds", data, size);
    sload_command(1, "input.4ds");
    derive_fourd_colour_style();
    reproject_spun_surface();
    spactivate_command(3, -45, 45, 0, 1);
    ssave_command(1, "again");
}

// A polytope file read into a record of its own and, when taken, its
// edges drawn from the vertices it names.
void polytope_file(const uint8_t *data, size_t size)
{
    Polytope4d p;
    if (!read_polytope_text((const char *)data, size, p, 8))
        return;
    for (size_t i = 0; i + 1 < p.edges.size(); i += 2)
        draw_4d_edge(p.vertices.at(p.edges[i]), p.vertices.at(p.edges[i + 1]));
}

// An SDL scene split around the movie's patch, and the head, the tail and
// the part cut out between them checked against the scene.
void sdl_scene(const uint8_t *data, size_t size)
{
    std::string scene((const char *)data, size), head, tail;
    split_sdl_text(scene, "SpunKnot", head, tail);
    if (head.size() + tail.size() > scene.size() || scene.compare(0, head.size(), head) != 0 ||
        scene.compare(scene.size() - tail.size(), tail.size(), tail) != 0)
        abort();
}

// Graph mode as -graphmode starts it: HVA on, the tables made for the
// bead arrays; knot mode and the matrix again afterwards.
void graph_file(const uint8_t *data, size_t size)
{
    write_input("input.gr", data, size);
    sv::HVA = 1;
    if (graph_tables_ready() || graph_allocate_tables(bead_capacity + BEAD_ARRAY_SLACK)) {
        graph_representation = ADJACENCY_MATRIX;
        load_graph_file("input.gr");
        graph_representation = ADJACENCY_LIST;
        load_graph_file("input.gr");
        graph_relax_steps(1);
    }
    graph_representation = ADJACENCY_MATRIX;
    sv::HVA = 0;
}

void obj_spline(const uint8_t *data, size_t size)
{
    write_input("input.obj", data, size);
    load_bspline_file("input.obj", "fuzz");
    eval_bsplines(20);
    free_all_bsplines();
}

// The input as the PGM texture of psmode 30, read by the texture reader.
void texture_file(const uint8_t *data, size_t size)
{
    write_input("input.pgm", data, size);
    std::string saved = ps_options.texture;
    ps_options.texture = "input.pgm";
    read_ps_texture();
    ps_options.texture = saved;
}

// Three small images in the work folder, so that an input's `test
// bracket` gets as far as its converter (which secure mode must refuse).
void plant_bracket_images()
{
    static const uint8_t image[] = {'P', '6', '\n', '1', ' ', '1', '\n', '2', '5', '5', '\n', 10, 20, 30};
    for (const char *name : {"0.ppm", "1.ppm", "2.ppm"})
        write_input(name, image, sizeof image);
}

void command_lines(const uint8_t *data, size_t size)
{
    if (size == 0 || runs_slow_commands(data, size))
        return;
    plant_bracket_images();
    FILE *in = fmemopen(const_cast<uint8_t *>(data), size, "r");
    if (!in)
        abort();
    char line[STDIN_LINE_BUFFER];
    try {
        while (read_command_line(line, in, 1)) {
            undo_armed = 1;
            if (!execute_command_line(line))
                break;
        }
    } catch (...) {
        fclose(in);
        throw;
    }
    fclose(in);
}

// The help window's reader; without graphics it prints the lines, which
// are silenced here.
void help_file(const uint8_t *data, size_t size)
{
    write_input("input.txt", data, size);
    int silent = sv::silent;
    sv::silent = 1;
    help_show_file("input.txt");
    sv::silent = silent;
}

// The catalogue's special collection, read from the current folder.
void special_collection(const uint8_t *data, size_t size)
{
    write_input("SpecialKnots.txt", data, size);
    forget_special_collection();
    for (int k = 0; k < 3; ++k)
        knot_command("special", "", "", 0, 0, 1);
    forget_special_collection();
}

// The input as a fraction table of the Nexalon tool (read as the current
// table, then looked up), and as a pair file of a constructor's reply, read
// with the count it holds and with one more and one fewer.
void fraction_table(const uint8_t *data, size_t size)
{
    write_input("table.txt", data, size);
    FILE *f = fopen("table.txt", "r");
    if (!f)
        return;
    FractionTable saved = fraction_tables[0];
    read_fraction_table_stream(f, fraction_tables[0]);
    fclose(f);
    current_fraction_table = 0;
    if (!fraction_tables[0].entries.empty()) {
        const FractionEntry &e = fraction_tables[0].entries.back();
        lookup_fraction(e.p, e.q);
        lookup_fraction(3, 1);
    }
    fraction_tables[0] = saved;
}

void pair_file(const uint8_t *data, size_t size)
{
    write_input("pairs.dat", data, size);
    FractionList list;
    int n = (int)(size / 8);
    for (int k : {n, n + 1, n - 1, n > 0 ? -n : 2000000000})
        tsolver_read_fractions("pairs.dat", k, &list);
}

// Calls read_one while it succeeds and input is left, at most `most` times
// (sections one after another, each after its tag).
static void read_while_input_left(FILE *in, const std::function<bool()> &read_one, int most = 1 << 30)
{
    for (int k = 0; k < most && read_one(); ++k) {
        int c = fgetc(in);
        if (c == EOF)
            break;
        ungetc(c, in);
    }
}

// What the writer writes, into a memory stream that is then dropped.
static void write_to_memory(const std::function<void(FILE *)> &write)
{
    char *text = nullptr;
    size_t length = 0;
    FILE *out = open_memstream(&text, &length);
    if (out) {
        write(out);
        fclose(out);
    }
    free(text);
}

// The input as an EOBJ file, read plain and as a wireframe; what was read
// is written back, rasterised into a small grid and released.
void eobj_file(const uint8_t *data, size_t size)
{
    for (int flags : {0, EOBJ_WIREFRAME | EOBJ_OBSTACLE}) {
        FILE *in = fmemopen(const_cast<uint8_t *>(data), size, "r");
        if (!in)
            return;
        eOBJ *object = read_eobj(in, flags, 0.5);
        fclose(in);
        if (!object)
            continue;
        write_to_memory([&](FILE *out) {
            write_eobj(out, object, 0, 0);
            write_eobj(out, object, 1, 3);
        });
        constexpr int n = 16;
        std::vector<uint8_t> grid(n * n * n, 0);
        const int origin[3] = {n / 2, n / 2, n / 2};
        rasterize_eobj_into_lattice(object, 1, grid.data(), n, origin);
        const Vector p = {0, 0, 0};
        eobj_contains_point(object, &p);
        set_eobj_alpha(object, 0.3);
        release_eobj(object);
    }
}

// The input as BLOK sections one after another (each after its tag), read
// until one fails or the input ends, then written back.
void blok_section(const uint8_t *data, size_t size)
{
    FILE *in = fmemopen(const_cast<uint8_t *>(data), size, "rb");
    if (!in)
        return;
    read_while_input_left(in, [&] { return read_blok_section(in) && !feof(in); });
    fclose(in);
    write_to_memory(write_blok_sections);
    reset_blocks();
}


// The first byte picks the reader (WORM, TRIA, ATGC, DNAL); the rest is
// read as sections of that kind, each after its tag, until one fails, over
// a link of twelve beads; everything is then written back as a native file
// (with a DNAL section, as when a looping solution is held).
void dna_sections(const uint8_t *data, size_t size)
{
    if (size < 1)
        return;
    static int (*const readers[4])(FILE *) = {read_worm_section, read_tria_section, read_atgc_section,
                                              read_dnal_section};
    int (*reader)(FILE *) = readers[data[0] % 4];
    execute_command_text("unknot 12");
    FILE *in = fmemopen(const_cast<uint8_t *>(data + 1), size - 1, "rb");
    if (!in)
        return;
    read_while_input_left(in, [&] { return reader(in) != 0; }, 64);
    fclose(in);
    dnal_present = reader == read_dnal_section;
    write_to_memory([](FILE *out) { write_native_file(out); });
    free_worms(0, 0);
    dna_triad_count = 0;
    base_string_count = 0;
    dnal_present = 0;
    dna_loop_type = 0;
}


// The first byte picks the grid: 0 the loader's 256 x 256, else a small
// grid of (byte % 16 + 1) columns and (byte / 16 + 1) rows.
void afm_file(const uint8_t *data, size_t size)
{
    if (size < 1)
        return;
    write_input("input.afm", data + 1, size - 1);
    if (data[0] == 0)
        read_afm_file("input.afm", 0, 0, 1, 0.0, 0.0);
    else
        read_afm_file("input", data[0] % 16 + 1, data[0] / 16 + 1, 3, 0.0, 0.0);
}

// The input as CUBE sections one after another (each after its tag), each
// into a fresh component as the native reader makes it, read until one
// fails or the input ends; the components read are written back.
void cube_section(const uint8_t *data, size_t size)
{
    FILE *in = fmemopen(const_cast<uint8_t *>(data), size, "rb");
    if (!in)
        return;
    read_while_input_left(in, [&] { return read_comp_section(in) && read_cube_section(in); });
    fclose(in);
    write_to_memory([](FILE *out) {
        for (int c = 0; c < component_count; ++c)
            if (component_table[c].last >= component_table[c].first)
                write_cube_section(out, c);
    });
}

// The input as two equivalence-class files (the same bytes as class 0 and
// 1 of one folder), loaded, listed and saved back.
void class_file(const uint8_t *data, size_t size)
{
    mkdir("classes", 0755);
    write_input("classes/0.news", data, size);
    write_input("classes/1.news", data, size);
    execute_command_text("eqclass load classes");
    execute_command_text("eqclass list 1");
    execute_command_text("eqclass total");
    execute_command_text("eqclass save classes");
    execute_command_text("eqclass init");
}

// The input as a sound file of an OpenAL source, read by the WAVE reader
// through the search list (without graphics no source plays it).
void wave_file(const uint8_t *data, size_t size)
{
    write_input("input.wav", data, size);
    int format = 0, bytes = 0, rate = 0;
    std::vector<int16_t> samples;
    if (read_wave_file("input.wav", &format, &samples, &bytes, &rate) && (size_t)bytes != 2 * samples.size())
        abort();
}

} // namespace

int fuzz_wave_file(const uint8_t *data, size_t size)
{
    return run_input(wave_file, data, size);
}

int fuzz_class_file(const uint8_t *data, size_t size)
{
    return run_input(class_file, data, size);
}

// The frame count is the last well-formed "frame=" line's, never negative
// unless there is none.
void ffmpeg_progress(const uint8_t *data, size_t size)
{
    const int frames = ffmpeg_progress_frames(reinterpret_cast<const char *>(data), size);
    if (frames < -1)
        abort();
}

int fuzz_ffmpeg_progress(const uint8_t *data, size_t size)
{
    return run_input(ffmpeg_progress, data, size);
}

int fuzz_cube_section(const uint8_t *data, size_t size)
{
    return run_input(cube_section, data, size);
}

int fuzz_fraction_table(const uint8_t *data, size_t size)
{
    return run_input(fraction_table, data, size);
}

int fuzz_pair_file(const uint8_t *data, size_t size)
{
    return run_input(pair_file, data, size);
}

int fuzz_eobj_file(const uint8_t *data, size_t size)
{
    return run_input(eobj_file, data, size);
}

int fuzz_dna_sections(const uint8_t *data, size_t size)
{
    return run_input(dna_sections, data, size);
}

int fuzz_afm_file(const uint8_t *data, size_t size)
{
    return run_input(afm_file, data, size);
}

int fuzz_blok_section(const uint8_t *data, size_t size)
{
    return run_input(blok_section, data, size);
}

int fuzz_special_collection(const uint8_t *data, size_t size)
{
    return run_input(special_collection, data, size);
}

int fuzz_native_file(const uint8_t *data, size_t size)
{
    return run_input(native_file, data, size);
}

int fuzz_help_file(const uint8_t *data, size_t size)
{
    return run_input(help_file, data, size);
}

int fuzz_ascii_file(const uint8_t *data, size_t size)
{
    return run_input(ascii_file, data, size);
}

int fuzz_sequence_file(const uint8_t *data, size_t size)
{
    return run_input(sequence_file, data, size);
}

int fuzz_image_file(const uint8_t *data, size_t size)
{
    return run_input(image_file, data, size);
}

int fuzz_mrc_file(const uint8_t *data, size_t size)
{
    return run_input(mrc_file, data, size);
}

int fuzz_diagram_lines(const uint8_t *data, size_t size)
{
    return run_input(diagram_lines, data, size);
}

int fuzz_planet_positions(const uint8_t *data, size_t size)
{
    return run_input(planet_positions, data, size);
}

int fuzz_bracket_images(const uint8_t *data, size_t size)
{
    return run_input(bracket_images, data, size);
}

int fuzz_celt_section(const uint8_t *data, size_t size)
{
    return run_input(celt_section, data, size);
}

int fuzz_ps_texture(const uint8_t *data, size_t size)
{
    return run_input(texture_file, data, size);
}

int fuzz_command_lines(const uint8_t *data, size_t size)
{
    return run_input(command_lines, data, size);
}

int fuzz_spin_file(const uint8_t *data, size_t size)
{
    return run_input(spin_file, data, size);
}

int fuzz_polytope_file(const uint8_t *data, size_t size)
{
    return run_input(polytope_file, data, size);
}

int fuzz_sdl_scene(const uint8_t *data, size_t size)
{
    return run_input(sdl_scene, data, size);
}

int fuzz_graph_file(const uint8_t *data, size_t size)
{
    return run_input(graph_file, data, size);
}

int fuzz_obj_spline(const uint8_t *data, size_t size)
{
    return run_input(obj_spline, data, size);
}

const FuzzTarget fuzz_targets[] = {
    {"native_file", fuzz_native_file},
    {"ascii_file", fuzz_ascii_file},
    {"sequence_file", fuzz_sequence_file},
    {"image_file", fuzz_image_file},
    {"mrc_file", fuzz_mrc_file},
    {"command_lines", fuzz_command_lines},
    {"help_file", fuzz_help_file},
    {"special_collection", fuzz_special_collection},
    {"constructor_words", fuzz_constructor_words},
    {"graph_file", fuzz_graph_file},
    {"obj_spline", fuzz_obj_spline},
    {"ps_texture", fuzz_ps_texture},
    {"program_output", fuzz_program_output},
    {"fraction_table", fuzz_fraction_table},
    {"pair_file", fuzz_pair_file},
    {"crossing_file", fuzz_crossing_file},
    {"eobj_file", fuzz_eobj_file},
    {"blok_section", fuzz_blok_section},
    {"celt_section", fuzz_celt_section},
    {"celtic_picture", fuzz_celtic_picture},
    {"spin_file", fuzz_spin_file},
    {"polytope_file", fuzz_polytope_file},
    {"sdl_scene", fuzz_sdl_scene},
    {"lsys_files", fuzz_lsys_files},
    {"arrow_files", fuzz_arrow_files},
    {"shm_lines", fuzz_shm_lines},
    {"dna_sections", fuzz_dna_sections},
    {"afm_file", fuzz_afm_file},
    {"cube_section", fuzz_cube_section},
    {"class_file", fuzz_class_file},
    {"wave_file", fuzz_wave_file},
    {"diagram_lines", fuzz_diagram_lines},
    {"planet_positions", fuzz_planet_positions},
    {"bracket_images", fuzz_bracket_images},
    {"ffmpeg_progress", fuzz_ffmpeg_progress},
};
const int fuzz_target_count = sizeof fuzz_targets / sizeof fuzz_targets[0];

void fuzz_allow_artifacts(const char *folder)
{
    file_guard_allow(folder);
}

void fuzz_remove_scratch()
{
    if (scratch_root.empty())
        return;
    file_guard_arm(false);
    std::error_code ignored;
    std::filesystem::remove_all(scratch_root, ignored);
}
