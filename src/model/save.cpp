// Saving links (see save.h).
#include "model/save.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "common/random.h"
#include "model/ascii_vect.h"
#include "model/drawing_state.h"
#include "model/files.h"
#include "model/link.h"
#include "model/load.h"
#include "model/native_file.h"
#include "model/snapshot.h"
#include "model/upcalls.h"

// Writes the link to a file or the temporary buffer and runs `save`, `osave` and `nload`. A `save`
// goes through save_from_words, which resolves special names and the format, then save_link_as,
// which sets sv::sformat for one call, and write_knot_file, which makes the last substitutions and
// writes. Files are opened by open_save_target and settled by finish_save_target, which abandons a
// failed write. The series pattern and index, the coordinate format, the append flag, the last
// saved name and the picture letter last from one command to the next.
char coordinate_format[COORDINATE_FORMAT_MAX + 1] = "%.15g";
char *last_saved_file = nullptr;
double last_save_time = -1.0;
int ps_knot_label_on = 0;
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
    // Takes flags, a width, a precision, and an l before a real conversion, so `%5.2lf` counts
    // once with letter f. In `%ld` the letter is l, which neither caller accepts, so a long
    // conversion is never paired with an int. `%%` counts nothing.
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
    // snprintf returns the length the whole text needs, so a result of size or more means it was
    // cut off. The pattern must hold exactly one integer conversion.
    int n = snprintf(out, size, pattern, value);
    return n >= 0 && n < size;
}

// The first row that matches wins, so moving rows changes what an abbreviation means: `c` gives 2
// through char, not 21 through cube.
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
// Through an OutputFile (common/output_files.h): a regular file, or a name
// not taken yet, is written into a new file beside it and renamed over it
// only when everything was written; a symbolic link to a regular file is
// followed (the file it names is replaced and keeps its permissions); a
// FIFO or device is written itself, the link sent to it only when the
// writer finished, so a refused save sends it nothing.

// Opens the file to write in the folder where the search for the name puts
// it.  With append, a regular file's present contents are copied in first.
static bool open_save_target(const char *name, bool append, OutputFile &t)
{
    return open_output_searched(name, append ? "ab" : "wb", t) != 0;
}

// When everything was written: puts the file in place.  Otherwise nothing
// is saved and the new file is removed.
static bool finish_save_target(OutputFile &t, bool written, const char *name)
{
    if (!written) {
        output_abandon(t);
        return false;
    }
    // A target written in place may already have received part of the data, so its message does
    // not claim that nothing was saved.
    bool in_place = t.in_place;
    if (output_commit(t))
        return true;
    complain_s(in_place ? "!error writing file `%s'" : "!error writing file `%s', nothing saved", name);
    return false;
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

// Keeps only the positions and their count. When the buffer can't grow, its old contents are
// dropped and it is set to empty, so that pointer, capacity and count still agree.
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
    // With an empty link the buffer may still be null, which memcpy must not be given.
    if (bead_count > 0)
        memcpy(temporary_buffer.positions, bead_positions, sizeof(Vector) * (size_t)bead_count);
    temporary_buffer.count = bead_count;
    if (sv::verbose)
        print_message("link saved to temporary buffer\n");
    return 1;
}

// Saves in the format sv::sformat names; returns 1, or 0 after a refusal or a failed write. The
// name is resolved in steps: the star names, `?`, `\#`, then the .html ending. Its length is
// tested after the last of them, as they can lengthen it. Outside HVA, a null name is accepted
// only for the temporary buffer.
int write_knot_file(const char *given)
{
    char name[SAVE_NAME_SIZE];
    if (sv::HVA)
        return osave(given);
    int code = sv::sformat;
    if (!given && code != SFORMAT_TEMPORARY_BUFFER) {
        complain("!needs an argument");
        return 0;
    }
    if (component_count < 1 && !*model_upcalls.celtic_grid_present) {
        complain("!nothing to save");
        return 0;
    }
    if (!is_known_save_format(code)) {
        complain_d("!bad value (%d) for save format", code);
        return 0;
    }

    std::string target = given ? given : "";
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
        // After 125 seconds the name is `02m05s`.
        int s = round_to_int(elapsed_seconds());
        char text[32];
        snprintf(text, sizeof text, "%02dm%02ds", s / 60, s % 60);
        target = text;
    }
    // Each `?` takes one draw from the program's generator, so such a name shifts the random
    // numbers that follow, even when the save is then refused for its bead count. The upper bound
    // is left out, so the index is 0..35.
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

    // With 120 beads `a\#.k` becomes `a120.k`. Only the first occurrence is replaced.
    if (target.size() >= 2) {
        size_t at = target.find("\\#");
        if (at != std::string::npos)
            target.replace(at, 2, std::to_string(bead_count));
    }
    if (code == SFORMAT_HTML && !ends_with_ci(".html", target.c_str()))
        target += ".html";
    if (!store_name(name, target))
        return 0;

    // The flag is cleared once the target is open, so it serves for one opened file.
    bool append = save_append_once != 0;
    OutputFile file;
    if (!open_save_target(name, append, file))
        return 0;
    save_append_once = 0;
    last_save_time = elapsed_seconds();
    replace_string(&last_saved_file, name);

    // Called only after the target has opened, so a name that can't be opened does not lead to a
    // translation.
    if (code == SFORMAT_INT || code == SFORMAT_CUBE)
        model_upcalls.translate_to_cubic_lattice();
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

void save_series_report()
{
    char filled[SAVE_NAME_SIZE];
    if (!fill_integer_pattern(filled, sizeof filled, series_format, series_index))
        return;
    std::string text = std::string("next save will be to file `") + filled + "'\n";
    print_message(text.c_str());
}

void save_series_step(int delta)
{
    series_index += delta;
}

// The name takes the index as it stands, and advance raises it afterwards: `%d.k` at 7 gives `7.k`
// and leaves 8. name needs room for SAVE_NAME_SIZE characters. On failure both name and index keep
// their values.
bool save_series_fill(char *name, bool advance)
{
    char filled[SAVE_NAME_SIZE];
    if (!fill_integer_pattern(filled, sizeof filled, series_format, series_index)) {
        complain("!save series name too long, not saving");
        return false;
    }
    memcpy(name, filled, strlen(filled) + 1);
    if (advance)
        ++series_index;
    return true;
}

// The pattern is later given to snprintf with a single int, so any other mix of conversions is
// refused and the old pattern stays. The index is not reset.
bool save_series_set_format(const char *format)
{
    if (!is_single_integer_format(format)) {
        complain_s("!save series format `%s' must hold exactly one integer conversion", format);
        return false;
    }
    snprintf(series_format, sizeof series_format, "%s", format);
    return true;
}

void save_series_set_index(int index)
{
    series_index = index;
    print_message_d("index set to %d\n", series_index);
}

// Decides for save_action whether a save goes ahead when savimprove is on. The energy must be
// strictly below savenergy, which then drops to it: with a limit of 50 an energy of 48.2 passes
// and 48.2 becomes the limit, so the same energy is refused next time. A NaN energy is refused
// too.
int save_if_improved()
{
    if (sv::savimprove != 2) {
        complain_d("!unknown value of %d for savimprove", sv::savimprove);
        return 0;
    }
    if (!*model_upcalls.energy_function) {
        complain("!no energy function");
        return 0;
    }
    double e = (*model_upcalls.energy_function)();
    if (e < sv::savenergy) {
        print_message_f("knot energy is %f\n", e);
        snprintf(message_buffer, sizeof message_buffer, "changing `savenergy' from %f to %f\n", sv::savenergy, e);
        print_message(message_buffer);
        sv::savenergy = e;
        if (*model_upcalls.midi_on)
            model_upcalls.play_success_note();
        return 1;
    }
    snprintf(message_buffer, sizeof message_buffer, "knot energy of %f not less than maximum of %f, not saving\n", e,
             sv::savenergy);
    print_message(message_buffer);
    return 0;
}

// A name starting with `&` is rewritten in place by preferences_file_path, whose result then
// decides. name must hold SAVE_NAME_SIZE characters.
bool save_copy_name(char *name, const char *given)
{
    if (strlen(given) >= SAVE_NAME_SIZE) {
        complain_s("!file name `%s' is too long, not saving", given);
        return false;
    }
    snprintf(name, SAVE_NAME_SIZE, "%s", given);
    return name[0] != '&' || preferences_file_path(name, SAVE_NAME_SIZE);
}

// With 120 beads `knot!.k` becomes `knot120.k`. A result that is too long leaves name as it was.
bool save_fill_bead_count(char *name)
{
    std::string text = name;
    replace_all(text, '!', std::to_string(bead_count));
    return store_name(name, text);
}

// The ending decides before the default does; 3 and 19 are the codes format_words gives for txt
// and vect.
int save_format_for_name(const char *name)
{
    if (ends_with_ci(".txt", name))
        return 3;
    if (ends_with_ci(".vect", name))
        return 19;
    return sv::sformat;
}

int parse_save_format_word(const char *word)
{
    for (const FormatWord &f : format_words)
        if (match_prefix_ci(word, f.word))
            return f.code;
    return -1;
}

// write_knot_file reads its format from sv::sformat, so the code is put there for the call and the
// user's setting is restored afterwards, whether the save worked or not.
int save_link_as(const char *name, int code)
{
    int remembered = sv::sformat;
    if (code != remembered && sv::verbose) {
        snprintf(message_buffer, sizeof message_buffer,
                 "using save format %d instead of default specified by `sformat' (%d)\n", code, remembered);
        print_message(message_buffer);
    }
    sv::sformat = code;
    int result = write_knot_file(name);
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

// Writes numbers in the byte order of the host. The component count and ranges come first, then
// the bead count, all prev links, all next links and the coordinates. One component of 10 beads
// takes 4 + 8 + 4 + 40 + 40 + 240 = 336 bytes; with str_vm on, the tag and matrix put 136 more in
// front.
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

// A name with a `%` is a pattern for the iteration number: `run%04d` at iteration 12 gives
// `run0012`. It is checked before snprintf sees it, since it comes from the user. A lone `%` is
// taken as a plain name.
int osave(const char *given)
{
    if (!given) {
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
    OutputFile file;
    if (!open_save_target(name, false, file))
        return 0;
    int written = sv::HVA ? model_upcalls.save_graph_file(file.stream, name) : write_raw_dump(file.stream);
    if (!finish_save_target(file, written != 0, name))
        return 0;
    if (!sv::HVA && sv::verbose)
        print_message_s("Link saved to `%s'.\n", name);
    return 1;
}

void set_knot_label(int crossings, int superscript, int subscript)
{
    ps_knot_label_on = 1;
    sv::nmnum = crossings;
    sv::nmsp = superscript;
    sv::nmsb = subscript;
}

void clear_knot_label()
{
    ps_knot_label_on = 0;
}

// The meaning of k depends on the count: `7 2` gives 7 crossings with subscript 2 and superscript
// 0, while `7 2 1` gives superscript 2 and subscript 1. Any count other than 0, 2 or 3 also clears
// the label.
void parse_knot_label_numbers(int c, int k, int n, int count)
{
    switch (count) {
    case 2: set_knot_label(c, 0, k); break;
    case 3: set_knot_label(c, k, n); break;
    case 0: clear_knot_label(); break;
    default:
        clear_knot_label();
        complain_d("illegal number (%d) of parameters", count);
        break;
    }
}

void nload_restart()
{
    nload_letter = 'a';
}

// Letters run from a to z and then start at a again, so the 27th picture gets the letter of the
// first.
void nload_write_picture()
{
    char line[16];
    snprintf(line, sizeof line, "psout %c", nload_letter);
    execute_command_text(line);
    nload_letter = nload_letter == 'z' ? 'a' : (char)(nload_letter + 1);
}

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

// The save-series forms of `save`: `*++`, `*--`, `*f`, `*f++`, `*f?`, `*f
// FORMAT` and `*i N`.  True when the name now holds the file to save.
static bool save_series_from_words(char *name, const char *word, int nargs)
{
    // Only `*f` and `*f++` fill the name and return true; the other forms change or show the
    // series and return false, which ends the save. nargs includes the name itself.
    bool filled = false;
    if (nargs == 1) {
        bool fill = strcmp(name, "*f") == 0, fill_and_raise = strcmp(name, "*f++") == 0;
        if (strcmp(name, "*++") == 0)
            save_series_step(1);
        else if (strcmp(name, "*--") == 0)
            save_series_step(-1);
        else if (fill || fill_and_raise) {
            if (!save_series_fill(name, fill_and_raise))
                return false;
            filled = true;
        } else if (strcmp(name, "*f?") != 0) {
            complain("!unknown option");
            return false;
        }
    } else if (nargs == 2) {
        if (strcmp(name, "*f") == 0) {
            if (!save_series_set_format(word))
                return false;
        } else if (strcmp(name, "*i") == 0)
            save_series_set_index(atoi(word));
        else {
            complain("!unknown option");
            return false;
        }
    } else {
        complain("!bad usage of command");
        return false;
    }
    // Reported after the change, so `*f++` at index 7 saves `7.k` and announces `8.k`, while a
    // plain `*f` announces the name it is about to save.
    save_series_report();
    return filled;
}

// `save NAME [FORMAT]`: the name's special forms in their order ('&', the
// series, the snapshot store, '!'), then the format word or code.
static void save_from_words(const char *given, const char *word, int value, uint8_t kind, int nargs)
{
    char name[SAVE_NAME_SIZE];
    if (!save_copy_name(name, given))
        return;
    // A bare `*` and names starting with `*l`, `*s` or `*t` pass on to write_knot_file, which
    // knows the last files and the elapsed time. Other star names belong to the series, and a
    // filled one continues below as an ordinary file name.
    if (name[0] == '*' && name[1] && name[1] != 'l' && name[1] != 's' && name[1] != 't' &&
        !save_series_from_words(name, word, nargs))
        return;
    // Snapshots leave before the bead count is put in, so a `!` in a snapshot name stays as typed.
    if (name[0] == '|' || name[0] == '\\') {
        snapshot_save(name + 1);
        return;
    }
    if (!save_fill_bead_count(name))
        return;
    int code = save_format_for_name(name);
    // A format given by the user overrides the one from the name's ending. A number is passed on
    // unchecked here, because write_knot_file refuses codes it doesn't know; a word must be found
    // in the table.
    if (nargs >= 2) {
        code = kind == KIND_INTEGER ? value : parse_save_format_word(word);
        if (kind != KIND_INTEGER && code < 0) {
            complain("!unknown option, nothing saved");
            return;
        }
    }
    save_link_as(nargs >= 1 ? name : nullptr, code);
}

int save_action(CommandArgs &args)
{
    // This gate stands before all forms of the command. A refused save still returns 1 to the
    // caller.
    if (sv::savimprove != 0 && !save_if_improved())
        return 1;
    const char *word1 = args.words[1];
    if (strcmp(word1, "-c") == 0) {
        if (args.nargs >= 2) {
            // The buffer starts zeroed and at most COORDINATE_FORMAT_MAX characters are copied, so
            // it is terminated even when the word is cut. The format in use is replaced only after
            // the check, so a bad word leaves it as it was.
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
        // The name and format sit one word further on than without `-a`, hence words[2], words[3]
        // and one argument fewer.
        save_from_words(args.words[2], args.words[3], 0, KIND_NOT_NUMBER, args.nargs - 1);
        return 1;
    }
    save_from_words(word1, args.words[2], args.ints[1], args.kinds[1], args.nargs);
    return 1;
}

// `osave NAME`
int osave_action(CommandArgs &args)
{
    osave(args.nargs >= 1 ? args.words[1] : nullptr);
    return 1;
}

// `nload new`, `nload [C K [N]]` (removed; it still writes the picture).
int nload_action(CommandArgs &args)
{
    if (strcmp(args.words[1], "new") == 0) {
        nload_restart();
        return 1;
    }
    // `twfix' runs a line of its own, which overwrites these words.
    int c = args.ints[0], k = args.ints[1], n = args.ints[2], count = args.nargs;
    complain("!command has been removed");
    execute_command_text("twfix");
    parse_knot_label_numbers(c, k, n, count);
    nload_write_picture();
    return 1;
}
