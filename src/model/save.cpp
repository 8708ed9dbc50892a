// Saving links (see save.h).
#include "model/save.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "command/resources.h"
#include "construct/file_services.h"
#include "edit/file_services.h"
#include "export/file_services.h"
#include "extras/file_services.h"
#include "model/ascii_vect.h"
#include "model/files.h"
#include "model/link.h"
#include "model/load.h"
#include "model/native_file.h"
#include "model/random.h"
#include "model/snapshot.h"
#include "physics/measures.h"
#include "render/pending_hooks.h"
#include "render/render.h"
#include "tools/file_services.h"

char coordinate_format[COORDINATE_FORMAT_MAX + 1] = "%.15g";
char *last_saved_file = nullptr;
double last_save_time = 0.0;
int save_append_once = 0;
char nload_letter = 'a';

static constexpr char RANDOM_NAME_ALPHABET[] = "1234567890poiuytrewqasdfghjklmnbvcxz";
static constexpr int RANDOM_NAME_ALPHABET_SIZE = 36;
static constexpr int SFORMAT_HTML = 12;
static constexpr int SFORMAT_NEWSUD = 18;
static constexpr int SFORMAT_CUBE = 21;
static constexpr int SFORMAT_INT = 6;

// The save series: a pattern with one integer conversion and its index.
static char series_format[SAVE_NAME_SIZE] = "%d.k";
static int series_index = 0;

// ---------------------------------------------------------------------------
// Formats
// ---------------------------------------------------------------------------

bool is_known_save_format(int code)
{
    switch (code) {
    case 0: case 1: case 2: case 4: case 11: case 14: case SFORMAT_NEWSUD: case SFORMAT_CUBE:
        return true;
    default:
        return is_text_listing_format(code);
    }
}

// Counts the conversions of a printf format; the one conversion's letter
// goes to *letter.  -1 for a '*' width or precision or an unfinished '%'.
static int count_conversions(const char *format, char *letter)
{
    int count = 0;
    for (const char *p = format; *p; ++p) {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        while (*p && strchr("-+ #0'", *p))
            ++p;
        while (*p >= '0' && *p <= '9')
            ++p;
        if (*p == '.') {
            ++p;
            while (*p >= '0' && *p <= '9')
                ++p;
        }
        if (*p == 'l' && p[1] && strchr("fFeEgGaA", p[1]))
            ++p;
        if (*p == 0 || *p == '*')
            return -1;
        *letter = *p;
        ++count;
    }
    return count;
}

bool is_single_real_format(const char *format)
{
    char letter = 0;
    return count_conversions(format, &letter) == 1 && strchr("fFeEgGaA", letter);
}

bool is_single_integer_format(const char *format)
{
    char letter = 0;
    return count_conversions(format, &letter) == 1 && strchr("dioxXu", letter);
}

// The pattern filled with one integer, refused when it does not fit.
static bool fill_integer_pattern(char *out, int size, const char *pattern, int value)
{
    int n = snprintf(out, size, pattern, value);
    return n >= 0 && n < size;
}

struct FormatWord {
    const char *word;
    int code;
};

// Tested in this order, each by case-insensitive abbreviation.
static const FormatWord format_words[] = {
    {"float", 0},   {"LOCF", 0},     {"short", 1},    {"LOCS", 1},  {"char", 2},     {"LOCC", 2},   {"LOCI", 4},
    {"ascii", 3},   {"raw", 3},      {"txt", 3},      {"int", 6},   {"iraw", 6},     {"oascii", 16}, {"oraw", 16},
    {"ming", 5},    {"double", 14},  {"LOCD", 14},    {"trace", 10}, {"newsud", 18}, {"html", 12},  {"oneline", 17},
    {"vect", 19},   {"basepair", 22}, {"eobj", 20},   {"cube", 21}, {"clk", 21},     {"qhull", 100},
};

// ---------------------------------------------------------------------------
// Writing the target
// ---------------------------------------------------------------------------
//
// A regular file, or a name not taken yet, is written atomically: into a new
// file beside it, made with O_CREAT|O_EXCL under a name of random letters
// (so nothing planted beside it is written through), and renamed over the
// name only when everything was written.  A symbolic link to a regular file
// is followed: the file it names is replaced and keeps its permissions.  An
// existing name that is not a regular file (a device, a FIFO) is opened and
// written itself, since renaming over it would destroy it; the link is put
// together in memory first and sent to it only when the writer finished, so
// a refused save sends it nothing.

// The temporary file is the target's name, TEMP_SUFFIX and this many random
// letters.
static constexpr char TEMP_SUFFIX[] = ".~qv";
static constexpr char TEMP_LETTERS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
static constexpr int TEMP_RANDOM_LETTERS = 10;
static constexpr int TEMP_NAME_ATTEMPTS = 100;

struct SaveTarget {
    std::string temp_path;   // the temporary file (atomic saves only)
    std::string final_path;  // the file replaced, or the special file written
    bool in_place = false;   // writing to a special file itself
    FILE *file = nullptr;    // the temporary file, or the special file
    FILE *stream = nullptr;  // what the writer writes to: file, or memory
    char *memory = nullptr;  // the bytes for a special file
    size_t memory_size = 0;
};

// Creates a file of a fresh random name beside the path; the descriptor,
// or -1.  The mode is the one a new file gets before the umask.
static int create_file_beside(const std::string &path, mode_t mode, std::string *temp_path)
{
    for (int attempt = 0; attempt < TEMP_NAME_ATTEMPTS; ++attempt) {
        unsigned char random[TEMP_RANDOM_LETTERS];
        if (getrandom(random, sizeof random, 0) != (ssize_t)sizeof random)
            return -1;
        std::string name = path + TEMP_SUFFIX;
        for (unsigned char r : random)
            name += TEMP_LETTERS[r % (sizeof TEMP_LETTERS - 1)];
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            *temp_path = name;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

// Opens one path of the search for the save (see above).  Null, so that
// the search goes on, where an fopen for writing would have failed too: an
// existing file that may not be written, or a folder that takes no file.
static FILE *open_save_path(const char *path, const char *mode, void *data)
{
    SaveTarget &t = *static_cast<SaveTarget *>(data);
    struct stat st;
    bool exists = stat(path, &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        FILE *f = fopen(path, mode);
        if (f) {
            t.in_place = true;
            t.final_path = path;
        }
        return f;
    }
    std::string target = path;
    struct stat link;
    if (exists && lstat(path, &link) == 0 && S_ISLNK(link.st_mode)) {
        char resolved[PATH_MAX];
        if (!realpath(path, resolved))
            return nullptr;
        target = resolved;
    }
    if (exists && access(target.c_str(), W_OK) != 0)
        return nullptr;
    std::string temp_path;
    int fd = create_file_beside(target, exists ? 0600 : 0666, &temp_path);
    if (fd < 0)
        return nullptr;
    if (exists)
        fchmod(fd, st.st_mode & 07777);
    FILE *f = fdopen(fd, "wb");
    if (!f) {
        close(fd);
        unlink(temp_path.c_str());
        return nullptr;
    }
    t.in_place = false;
    t.temp_path = temp_path;
    t.final_path = target;
    return f;
}

static bool copy_file_into(const std::string &from, FILE *to)
{
    FILE *in = fopen(from.c_str(), "rb");
    if (!in)
        return errno == ENOENT;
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

// Closes everything and removes the temporary file: nothing is saved.
static void abandon_target(SaveTarget &t)
{
    if (t.stream && t.stream != t.file)
        fclose(t.stream);
    if (t.file)
        fclose(t.file);
    free(t.memory);
    if (!t.in_place && !t.temp_path.empty())
        unlink(t.temp_path.c_str());
    t.stream = t.file = nullptr;
    t.memory = nullptr;
}

// Opens the file to write in the folder where the search for the name puts
// it.  With append, a regular file's present contents are copied in first.
static bool open_save_target(const char *name, bool append, SaveTarget &t)
{
    FILE *file = nullptr;
    if (!open_file_searched_with(name, append ? "ab" : "wb", open_save_path, &t, &file))
        return false;
    t.file = file;
    if (t.in_place) {
        t.stream = open_memstream(&t.memory, &t.memory_size);
        if (!t.stream) {
            abandon_target(t);
            complain_s("!can't open file `%s'", name);
            return false;
        }
        return true;
    }
    t.stream = file;
    if (append && !copy_file_into(t.final_path, t.stream)) {
        abandon_target(t);
        complain_s("!can't append to file `%s'", name);
        return false;
    }
    return true;
}

// Sends the bytes put together in memory to the special file; a write
// error (a full device, a closed pipe) fails the save.
static bool finish_in_place(SaveTarget &t, const char *name)
{
    bool ok = fclose(t.stream) == 0;
    t.stream = nullptr;
    if (ok && t.memory_size > 0)
        ok = fwrite(t.memory, 1, t.memory_size, t.file) == t.memory_size;
    if (fflush(t.file) != 0 || ferror(t.file))
        ok = false;
    if (fclose(t.file) != 0)
        ok = false;
    t.file = nullptr;
    free(t.memory);
    t.memory = nullptr;
    if (!ok)
        complain_s("!error writing file `%s'", name);
    return ok;
}

// When everything was written: sends it to a special file, or closes the
// temporary file and renames it over the target.  Otherwise nothing is
// saved and the temporary file is removed.
static bool finish_save_target(SaveTarget &t, bool written, const char *name)
{
    if (!written) {
        abandon_target(t);
        return false;
    }
    if (t.in_place)
        return finish_in_place(t, name);
    bool ok = fflush(t.file) == 0 && !ferror(t.file);
    FILE *file = t.file;
    t.file = t.stream = nullptr;
    if (!close_file_checked(file))
        ok = false;
    if (ok && rename(t.temp_path.c_str(), t.final_path.c_str()) != 0)
        ok = false;
    if (!ok) {
        unlink(t.temp_path.c_str());
        complain_s("!error writing file `%s', nothing saved", name);
    }
    return ok;
}

// ---------------------------------------------------------------------------
// write_knot_file
// ---------------------------------------------------------------------------

static void replace_all(std::string &s, char c, const std::string &with)
{
    std::string out;
    for (char k : s) {
        if (k == c)
            out += with;
        else
            out += k;
    }
    s = out;
}

static bool store_name(char *name, const std::string &text)
{
    if (text.size() >= (size_t)SAVE_NAME_SIZE) {
        complain_s("!file name `%s' is too long, not saving", text.c_str());
        return false;
    }
    memcpy(name, text.c_str(), text.size() + 1);
    return true;
}

static int save_to_temporary_buffer()
{
    if (temporary_buffer.capacity < bead_count) {
        auto *grown = static_cast<Vector *>(realloc(temporary_buffer.positions, sizeof(Vector) * (size_t)bead_count));
        if (!grown) {
            free(temporary_buffer.positions);
            temporary_buffer = {nullptr, 0, 0};
            complain("!can't get memory for buffer!");
            return 0;
        }
        temporary_buffer.positions = grown;
        temporary_buffer.capacity = bead_count;
    }
    if (bead_count > 0)
        memcpy(temporary_buffer.positions, bead_positions, sizeof(Vector) * (size_t)bead_count);
    temporary_buffer.count = bead_count;
    if (sv::verbose)
        print_message("link saved to temporary buffer\n");
    return 1;
}

int write_knot_file(const char *given, int nargs)
{
    char name[SAVE_NAME_SIZE];
    if (sv::HVA)
        return osave(given, nargs);
    int code = sv::sformat;
    if (nargs < 1 && code != SFORMAT_TEMPORARY_BUFFER) {
        complain("!needs an argument");
        return 0;
    }
    if (component_count < 1 && !celtic_grid_present) {
        complain("!nothing to save");
        return 0;
    }
    if (!is_known_save_format(code)) {
        complain_d("!bad value (%d) for save format", code);
        return 0;
    }

    std::string target = given;
    if (target == "*" || target == "*l") {
        if (!last_loaded_file) {
            complain("!no last file loaded, not saving");
            return 0;
        }
        target = last_loaded_file;
    } else if (target == "*s") {
        if (!last_saved_file) {
            complain("!no last file saved, not saving");
            return 0;
        }
        target = last_saved_file;
    } else if (target == "*t") {
        int s = round_to_int(elapsed_seconds());
        char text[32];
        snprintf(text, sizeof text, "%02dm%02ds", s / 60, s % 60);
        target = text;
    }
    for (char &c : target)
        if (c == '?')
            c = RANDOM_NAME_ALPHABET[rand_integer(0, RANDOM_NAME_ALPHABET_SIZE)];

    if (bead_count < sv::savlow || bead_count > sv::savhigh) {
        if (sv::verbose) {
            snprintf(message_buffer, sizeof message_buffer, "number of beads (%d) outside of range [%d, %d], not saving\n",
                     bead_count, sv::savlow, sv::savhigh);
            print_message(message_buffer);
        }
        return 0;
    }
    if (code == SFORMAT_TEMPORARY_BUFFER)
        return save_to_temporary_buffer();

    if (target.size() >= 2) {
        size_t at = target.find("\\#");
        if (at != std::string::npos)
            target.replace(at, 2, std::to_string(bead_count));
    }
    if (code == SFORMAT_HTML && !ends_with_ci(".html", target.c_str()))
        target += ".html";
    if (!store_name(name, target))
        return 0;

    bool append = save_append_once != 0;
    SaveTarget file;
    if (!open_save_target(name, append, file))
        return 0;
    save_append_once = 0;
    last_save_time = elapsed_seconds();
    replace_string(&last_saved_file, name);

    if (code == SFORMAT_INT || code == SFORMAT_CUBE)
        translate_to_cubic_lattice();
    int written;
    const char *kind = "";
    if (is_text_listing_format(code)) {
        written = write_text_listing(file.stream);
        kind = " as plain text";
    } else if (code == SFORMAT_NEWSUD) {
        written = write_newsud(file.stream);
        kind = " as NEWSUD";
    } else
        written = write_native_file(file.stream);
    if (!finish_save_target(file, written != 0, name))
        return 0;
    if (sv::verbose) {
        std::string text = std::string("link saved to `") + name + "'" + kind + "\n";
        print_message(text.c_str());
    }
    return 1;
}

// ---------------------------------------------------------------------------
// The save series and the special names of `save`
// ---------------------------------------------------------------------------

// Reports the next name of the series.
static void report_next_series_name()
{
    char filled[SAVE_NAME_SIZE];
    if (!fill_integer_pattern(filled, sizeof filled, series_format, series_index))
        return;
    std::string text = std::string("next save will be to file `") + filled + "'\n";
    print_message(text.c_str());
}

int save_series_file_name(char *name, const char *word, int nargs)
{
    int nothing = 1;
    if (nargs == 1) {
        bool fill = strcmp(name, "*f") == 0, fill_and_raise = strcmp(name, "*f++") == 0;
        if (strcmp(name, "*++") == 0)
            ++series_index;
        else if (strcmp(name, "*--") == 0)
            --series_index;
        else if (fill || fill_and_raise) {
            char filled[SAVE_NAME_SIZE];
            if (!fill_integer_pattern(filled, sizeof filled, series_format, series_index)) {
                complain("!save series name too long, not saving");
                return 1;
            }
            memcpy(name, filled, strlen(filled) + 1);
            nothing = 0;
            if (fill_and_raise)
                ++series_index;
        } else if (strcmp(name, "*f?") != 0) {
            complain("!unknown option");
            return 1;
        }
    } else if (nargs == 2) {
        if (strcmp(name, "*f") == 0) {
            if (!is_single_integer_format(word)) {
                complain_s("!save series format `%s' must hold exactly one integer conversion", word);
                return 1;
            }
            snprintf(series_format, sizeof series_format, "%s", word);
        } else if (strcmp(name, "*i") == 0) {
            series_index = atoi(word);
            print_message_d("index set to %d\n", series_index);
        } else {
            complain("!unknown option");
            return 1;
        }
    } else {
        complain("!bad usage of command");
        return 1;
    }
    report_next_series_name();
    return nothing;
}

int save_if_improved()
{
    if (sv::savimprove != 2) {
        complain_d("!unknown value of %d for savimprove", sv::savimprove);
        return 0;
    }
    if (!energy_function) {
        complain("!no energy function");
        return 0;
    }
    double e = energy_function();
    if (e < sv::savenergy) {
        print_message_f("knot energy is %f\n", e);
        snprintf(message_buffer, sizeof message_buffer, "changing `savenergy' from %f to %f\n", sv::savenergy, e);
        print_message(message_buffer);
        sv::savenergy = e;
        if (midi_on)
            play_success_note();
        return 1;
    }
    snprintf(message_buffer, sizeof message_buffer, "knot energy of %f not less than maximum of %f, not saving\n", e,
             sv::savenergy);
    print_message(message_buffer);
    return 0;
}

int save_options(const char *given, const char *word, int value, uint8_t kind, int nargs)
{
    char name[SAVE_NAME_SIZE];
    if (strlen(given) >= sizeof name) {
        complain_s("!file name `%s' is too long, not saving", given);
        return 0;
    }
    snprintf(name, sizeof name, "%s", given);
    if (name[0] == '&' && !preferences_file_path(name, (int)sizeof name))
        return 0;
    if (name[0] == '*' && name[1] && name[1] != 'l' && name[1] != 's' && name[1] != 't') {
        if (save_series_file_name(name, word, nargs))
            return 0;
    }
    if (name[0] == '|' || name[0] == '\\')
        return snapshot_save(name + 1);
    std::string text = name;
    replace_all(text, '!', std::to_string(bead_count));
    if (!store_name(name, text))
        return 0;

    int remembered = sv::sformat;
    int code = remembered;
    if (ends_with_ci(".txt", name))
        code = 3;
    else if (ends_with_ci(".vect", name))
        code = 19;
    if (nargs >= 2) {
        if (kind == KIND_INTEGER)
            code = value;
        else {
            int found = -1;
            for (const FormatWord &f : format_words)
                if (match_prefix_ci(word, f.word)) {
                    found = f.code;
                    break;
                }
            if (found < 0) {
                complain("!unknown option, nothing saved");
                return 0;
            }
            code = found;
        }
    }
    if (code != remembered && sv::verbose) {
        snprintf(message_buffer, sizeof message_buffer,
                 "using save format %d instead of default specified by `sformat' (%d)\n", code, remembered);
        print_message(message_buffer);
    }
    sv::sformat = code;
    int result = write_knot_file(name, nargs);
    sv::sformat = remembered;
    return result;
}

// ---------------------------------------------------------------------------
// osave, nload
// ---------------------------------------------------------------------------

static void put_host_i32(FILE *stream, int32_t v)
{
    fwrite(&v, sizeof v, 1, stream);
}

static int write_raw_dump(FILE *stream)
{
    if (sv::str_vm) {
        static const char tag[8] = {'V', 'i', 'e', 'w', '-', 'M', 0, 0};
        fwrite(tag, 1, 8, stream);
        fwrite(view_rotation, sizeof(double), 16, stream);
        print_message("\nView matrix saved.\n\n");
    }
    put_host_i32(stream, component_count);
    for (int c = 0; c < component_count; ++c) {
        put_host_i32(stream, component_table[c].first);
        put_host_i32(stream, component_table[c].last);
    }
    put_host_i32(stream, bead_count);
    fwrite(bead_prev, sizeof(int32_t), (size_t)bead_count, stream);
    fwrite(bead_next, sizeof(int32_t), (size_t)bead_count, stream);
    for (int i = 0; i < bead_count; ++i) {
        const Vector &p = bead_positions[i];
        double xyz[3] = {p.x, p.y, p.z};
        fwrite(xyz, sizeof(double), 3, stream);
    }
    return 1;
}

int osave(const char *given, int nargs)
{
    if (nargs < 1) {
        complain("!Needs an argument.");
        return 0;
    }
    char name[SAVE_NAME_SIZE];
    if (strlen(given) >= 2 && strchr(given, '%')) {
        if (!is_single_integer_format(given) || !fill_integer_pattern(name, sizeof name, given, sv::iteration)) {
            complain_s("!the name `%s' may hold only one integer conversion", given);
            return 0;
        }
    } else if (!store_name(name, given))
        return 0;
    SaveTarget file;
    if (!open_save_target(name, false, file))
        return 0;
    int written = sv::HVA ? save_graph_file(file.stream, name) : write_raw_dump(file.stream);
    if (!finish_save_target(file, written != 0, name))
        return 0;
    if (!sv::HVA && sv::verbose)
        print_message_s("Link saved to `%s'.\n", name);
    return 1;
}

void set_knot_label(int c, int k, int n, int count)
{
    switch (count) {
    case 2:
        ps_knot_label_on = 1;
        sv::nmnum = c;
        sv::nmsb = k;
        sv::nmsp = 0;
        break;
    case 3:
        ps_knot_label_on = 1;
        sv::nmnum = c;
        sv::nmsp = k;
        sv::nmsb = n;
        break;
    case 0: ps_knot_label_on = 0; break;
    default:
        ps_knot_label_on = 0;
        complain_d("illegal number (%d) of parameters", count);
        break;
    }
}

void nload_command(int c, int k, int n, const char *word, int nargs)
{
    if (strcmp(word, "new") == 0) {
        nload_letter = 'a';
        return;
    }
    complain("!command has been removed");
    execute_command_text("twfix");
    set_knot_label(c, k, n, nargs);
    char line[16];
    snprintf(line, sizeof line, "psout %c", nload_letter);
    execute_command_text(line);
    nload_letter = nload_letter == 'z' ? 'a' : (char)(nload_letter + 1);
}

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

int save_action(CommandArgs &args)
{
    if (sv::savimprove != 0 && !save_if_improved())
        return 1;
    const char *word1 = args.words[1];
    if (strcmp(word1, "-c") == 0) {
        if (args.nargs >= 2) {
            char format[COORDINATE_FORMAT_MAX + 1] = {0};
            memcpy(format, args.words[2], strnlen(args.words[2], COORDINATE_FORMAT_MAX));
            if (!is_single_real_format(format)) {
                complain_s("!coordinate format `%s' must hold exactly one conversion of a real, such as %%.4f", format);
                return 1;
            }
            memcpy(coordinate_format, format, sizeof format);
        }
        print_message_s("coordinate output format set to %s\n", coordinate_format);
        return 1;
    }
    if (strcmp(word1, "-a") == 0) {
        save_append_once = 1;
        save_options(args.words[2], args.words[3], 0, KIND_NOT_NUMBER, args.nargs - 1);
        return 1;
    }
    save_options(word1, args.words[2], args.ints[1], args.kinds[1], args.nargs);
    return 1;
}

int osave_action(CommandArgs &args)
{
    osave(args.words[1], args.nargs);
    return 1;
}

int nload_action(CommandArgs &args)
{
    nload_command(args.ints[0], args.ints[1], args.ints[2], args.words[1], args.nargs);
    return 1;
}
