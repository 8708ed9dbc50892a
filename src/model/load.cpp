// Loading links (see load.h).  A load resolves the special names, opens the
// file through the search path, tells a native file, a direction-letter
// file, a height grid and a coordinate file apart by their first bytes, and
// runs the fixed after-load steps.
#include "model/load.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/line_runner.h"

#include "model/ascii_vect.h"
#include "model/drawing_state.h"
#include "model/extents.h"
#include "model/files.h"
#include "model/link.h"
#include "model/metadata.h"
#include "model/native_file.h"
#include "model/primitives.h"
#include "model/save.h"
#include "model/snapshot.h"
#include "model/upcalls.h"

char *last_loaded_file = nullptr;
double last_load_time = -1.0;
int link_load_serial = 0;
PositionBuffer temporary_buffer = {nullptr, 0, 0};

static int load_depth = 0;

// Counts a load for as long as it runs, however it ends: also when an exit
// hook that unwinds (common/process.h) ends it from a COMM section.
struct LoadInProgress {
    LoadInProgress() { ++load_depth; }
    ~LoadInProgress() { --load_depth; }
    LoadInProgress(const LoadInProgress &) = delete;
    LoadInProgress &operator=(const LoadInProgress &) = delete;
};

// ---------------------------------------------------------------------------
// Colouring
// ---------------------------------------------------------------------------

void spread_component_hues()
{
    if (component_count < 1)
        return;
    sv::hincr = component_count == 1 ? 180.0 : 360.0 / component_count;
    model_upcalls.auto_colour_components(1);
    sv::dirty = 1;
}

// The colours the file gave stay.  When it gave the colour of every
// component it brought, nothing is recoloured (a combining load leaves the
// link's colours too); otherwise the link is coloured as after a load of a
// file without colours and the given colours are put back.  The marks are
// the load's own: they are gone afterwards.
void finish_load_colours()
{
    struct Given {
        int component;
        double red, green, blue;
    };
    std::vector<Given> given;
    bool every_one_given = false;
    if (file_colours_given) {
        // The file's components come after the beads the load found.
        int first = 0;
        while (first < component_count && component_table[first].first < load_bead_offset)
            ++first;
        every_one_given = first < component_count;
        for (int c = 0; c < component_count; ++c) {
            if (file_colour_given(c))
                given.push_back({c, component_table[c].red, component_table[c].green, component_table[c].blue});
            else if (c >= first)
                every_one_given = false;
        }
    }
    clear_file_colours();
    if (every_one_given)
        return;
    if (sv::auto_colour) {
        if (component_count > 0)
            spread_component_hues();
    } else
        model_upcalls.auto_colour_components(0);
    for (const Given &g : given) {
        Component &c = component_table[g.component];
        c.red = g.red;
        c.green = g.green;
        c.blue = g.blue;
    }
}

// ---------------------------------------------------------------------------
// Names
// ---------------------------------------------------------------------------

bool preferences_file_path(char *name, int size)
{
    if (!preferences_folder) {
        complain("!prefences folder not set");
        return false;
    }
    if (name[1] == 0) {
        complain("!no file name given");
        return false;
    }
    std::string path = std::string(preferences_folder) + "/" + (name + 1);
    if ((int)path.size() >= size) {
        complain_s("!file name `%s' is too long", name);
        return false;
    }
    snprintf(name, size, "%s", path.c_str());
    return true;
}

void forget_last_loaded_file()
{
    if (sv::memolast) {
        free(last_loaded_file);
        last_loaded_file = nullptr;
    }
}

void reset_load_state()
{
    clear_file_colours();
    twist_sections_seen = 0;
    loaded_fraction.q = 0;
    *model_upcalls.dna_triad_count = 0;
    *model_upcalls.base_string_count = 0;
    free(link_name);
    link_name = nullptr;
    meta_delete(nullptr);
    loaded_iteration = 0;
}

void empty_link_for_load()
{
    load_bead_offset = 0;
    tangle_holder_count = 0;
    cluster_count = 0;
    component_count = 0;
    bead_count = 0;
}

// ---------------------------------------------------------------------------
// The link as it was before a load, put back when the load fails
// ---------------------------------------------------------------------------

// The parking place of the outermost load; a load that a COMM section runs
// parks under ".load2", ".load3", ... so that it keeps the outer one's.
static const char LOAD_PARKING[] = ".load";

struct LoadParking {
    bool parked;
    std::vector<int8_t> clusters;
    int cluster_count;
    int tangle_holder_count;
    NameValueList metadata;
};

static void parking_name(char *name, size_t size)
{
    if (load_depth <= 1)
        snprintf(name, size, "%s", LOAD_PARKING);
    else
        snprintf(name, size, "%s%d", LOAD_PARKING, load_depth);
}

static void park_for_load(LoadParking &p)
{
    char name[16];
    parking_name(name, sizeof name);
    p.parked = snapshot_save(name) != 0;
    p.cluster_count = cluster_count;
    if (bead_clusters)
        p.clusters.assign(bead_clusters, bead_clusters + bead_count);
    p.tangle_holder_count = tangle_holder_count;
    p.metadata = {nullptr, nullptr};
    for (NameValueEntry *e = metadata_list.head; e; e = e->next)
        nv_append(p.metadata, e->name, e->value);
}

static void restore_after_failed_load(LoadParking &p)
{
    component_count = bead_count = 0;
    if (p.parked) {
        char name[16];
        parking_name(name, sizeof name);
        int quiet = missing_file_quiet;
        snapshot_load(name, 0);
        missing_file_quiet = quiet;
    }
    cluster_count = p.cluster_count;
    if (!p.clusters.empty() && bead_clusters)
        memcpy(bead_clusters, p.clusters.data(), p.clusters.size());
    tangle_holder_count = p.tangle_holder_count;
    meta_delete(nullptr);
    for (NameValueEntry *e = p.metadata.head; e; e = e->next)
        nv_append(metadata_list, e->name, e->value);
    new_command();
}

static void drop_parking(LoadParking &p)
{
    nv_remove(p.metadata, nullptr);
}

// ---------------------------------------------------------------------------
// The osum join of two components
// ---------------------------------------------------------------------------

static void join_two_components()
{
    shift_extreme_bead_first(0, 0, false);   // the bead of greatest x first
    shift_extreme_bead_first(1, 0, true);    // the bead of least x first
    model_upcalls.translate_components_to(0, 0, {0.0, -1.0, 0.0});
    model_upcalls.translate_components_to(1, 1, {0.0, 1.0, 0.0});
    const Component &a = component_table[0], &b = component_table[1];
    double dy_a = bead_positions[bead_next[a.first]].y - bead_positions[a.first].y;
    double dy_b = bead_positions[bead_next[b.first]].y - bead_positions[b.first].y;
    if (dy_a * dy_b > 0)
        reverse_bead_order(0, 0, false);
    component_count = 1;
    component_table[0].last = bead_count - 1;
    relink_all_components();
    model_upcalls.centre_link();
}

// ---------------------------------------------------------------------------
// Recognising and reading the file
// ---------------------------------------------------------------------------

static bool is_direction_letter(int c)
{
    return c == 'D' || c == 'E' || c == 'N' || c == 'S' || c == 'U' || c == 'W';
}

enum ReadOutcome { READ_FAILED, READ_DONE, READ_HANDED_OFF };

// Hands a direction-letter file to the `news` command.  A name that holds
// a blank, ';' or '%' goes on the command line as one quoted word, so it
// cannot add commands or comments of its own.
static void hand_to_news(const char *name)
{
    if (strchr(name, '"')) {
        complain_s("!can't pass the file name `%s' to `news'", name);
        return;
    }
    bool quote = strpbrk(name, " ;%") != nullptr;
    std::string line = std::string("news ") + (quote ? "\"" : "") + name + (quote ? "\"" : "");
    print_message_s("using `%s'\n", line.c_str());
    execute_command_text(line.c_str());
}

static ReadOutcome read_opened_file(FILE *stream, const char *name)
{
    unsigned char first[NATIVE_HEADER_LENGTH];
    size_t got = fread(first, 1, 4, stream);
    if (got == 4 && is_direction_letter(first[0]) && is_direction_letter(first[1]) && is_direction_letter(first[2]) &&
        is_direction_letter(first[3])) {
        fclose(stream);
        hand_to_news(name);
        return READ_HANDED_OFF;
    }
    rewind(stream);
    if (fread(first, 1, NATIVE_HEADER_LENGTH, stream) != (size_t)NATIVE_HEADER_LENGTH) {
        complain_s("!error reading file header from `%s'", name);
        fclose(stream);
        return READ_FAILED;
    }
    int ok;
    if (memcmp(first, NATIVE_HEADER, NATIVE_HEADER_LENGTH) == 0)
        ok = read_knot_sections(stream);
    else {
        if (sv::verbose >= 2)
            print_message("Loading ascii coord data.\n");
        rewind(stream);
        if (ends_with_ci(".afm", name)) {
            fclose(stream);
            // A height grid the reader refuses changes nothing: the drawing
            // mode switches to points only for one it read.
            if (!model_upcalls.read_afm_file(name, 0, 0, 1, 0.0, 0.0))
                return READ_FAILED;
            execute_command_text("mode p");
            return READ_HANDED_OFF;
        }
        ok = read_ascii_knot(stream);
    }
    fclose(stream);
    return ok ? READ_DONE : READ_FAILED;
}

static bool has_empty_component()
{
    for (int c = 0; c < component_count; ++c)
        if (component_table[c].last < 0 || component_table[c].last < component_table[c].first)
            return true;
    return false;
}

// Whether every bead from `first' on lies at finite coordinates: a nan or
// an infinity read from a file would make every measure of the link 0.
static bool beads_finite_from(int first)
{
    for (int b = std::max(first, 0); b < bead_count; ++b) {
        const Vector &p = bead_positions[b];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// load_knot_file
// ---------------------------------------------------------------------------

int load_temporary_buffer()
{
    reset_load_state();
    if (!temporary_buffer.positions || temporary_buffer.count < 1) {
        complain("!nothing in temporary buffer");
        return 1;
    }
    if (component_count < 1) {
        complain("!need something loaded (can only update locations)");
        return 1;
    }
    int n = temporary_buffer.count < bead_capacity ? temporary_buffer.count : bead_capacity;
    memcpy(bead_positions, temporary_buffer.positions, sizeof(Vector) * (size_t)n);
    sv::locdirty = sv::dirty = 1;
    if (sv::verbose)
        print_message("link loaded from temporary buffer\n");
    return 1;
}

// Steps after the file was read: the osum join, messages, mirroring,
// recording, fitting, colours, twist and `new`.
static void finish_load(int mode, bool mirror, const char *name)
{
    if (mode == LOAD_OSUM && component_count >= 2) {
        if (component_count > 2)
            complain("!direct sum not implemented for links yet!");
        else
            join_two_components();
    }
    last_load_time = elapsed_seconds();
    ++link_load_serial;
    if (sv::verbose && sv::memolast && last_loaded_file) {
        std::string text = std::string("link loaded from `") + last_loaded_file + "'";
        if (mirror)
            text += std::string(" (actually, `") + name + "' reflected in z-direction)";
        text += "\n";
        print_message(text.c_str());
    }
    ps_knot_label_on = 0;
    if (mirror)
        model_upcalls.reflect_command("z", 0, "", 1);
    if (*model_upcalls.data_recording && last_loaded_file)
        model_upcalls.record_data_string('f', last_loaded_file);
    if (sv::afflag)
        model_upcalls.fit_to_radius(1, sv::afsize);
    if (sv::afcentre)
        model_upcalls.centre_link();
    finish_load_colours();
    if (sv::aftwist)
        model_upcalls.twfix_command(1, sv::twdefault);
    else if (twist_sections_seen)
        sv::itw = 1;
    else {
        sv::twist = 0;
        sv::itw = 0;
    }
    if (tangle_holder_count > 0)
        model_upcalls.update_tangle_holders(0);
    new_command();
    if (link_name && sv::verbose) {
        print_message(link_name);
        print_message("\n");
    }
    if (loaded_fraction.q != 0) {
        rational_fraction = loaded_fraction;
        snprintf(message_buffer, sizeof message_buffer, "Rational knot with fraction %d/%d.\n", loaded_fraction.p,
                 loaded_fraction.q);
        print_message(message_buffer);
    }
}

static int load_from_name(int mode, char *name, int size)
{
    if (name[0] == '&' && !preferences_file_path(name, size))
        return 0;
    if (name[0] == '|' || name[0] == '\\') {
        reset_load_state();
        if (!snapshot_load(name + 1, mode))
            return 0;
        model_upcalls.link_replaced();
        return 1;
    }
    save_undo_point();

    if (strcmp(name, "*") == 0 || strcmp(name, "*l") == 0) {
        if (!last_loaded_file) {
            complain("!no last file loaded");
            return 0;
        }
        snprintf(name, size, "%s", last_loaded_file);
    } else if (strcmp(name, "*s") == 0) {
        if (!last_saved_file) {
            complain("!no last file saved");
            return 0;
        }
        snprintf(name, size, "%s", last_saved_file);
    }
    if (sv::memolast)
        replace_string(&last_loaded_file, name);
    size_t n = strlen(name);
    bool mirror = n > 0 && name[n - 1] == '*';
    if (mirror)
        name[n - 1] = 0;

    FILE *stream = nullptr;
    if (!open_file_searched(name, "rb", &stream))
        return 0;

    // Whatever the mode, a load that fails puts the link back as it was.
    LoadParking parking{};
    park_for_load(parking);
    reset_load_state();
    if (knot_drawing_mode == DRAW_FOURD) {
        sv::cyl_rad = sv::cthin;
        knot_drawing_mode = DRAW_CYLINDERS | DRAW_BEADS;
    }
    model_upcalls.free_worms(0, 0);
    model_upcalls.reset_blocks();
    if (mode == LOAD_REPLACE)
        empty_link_for_load();
    else
        load_bead_offset = bead_count;

    const int first_read = bead_count;
    ReadOutcome outcome = read_opened_file(stream, name);
    if (outcome == READ_DONE && has_empty_component()) {
        complain("!null component found (no beads)");
        outcome = READ_FAILED;
    }
    if (outcome == READ_DONE && !beads_finite_from(first_read)) {
        complain_s("!a coordinate in `%s' is not a finite number", name);
        outcome = READ_FAILED;
    }
    if (outcome == READ_FAILED) {
        bead_count = component_count = 0;
        complain("!aborting load");
        restore_after_failed_load(parking);
        drop_parking(parking);
        return 0;
    }
    drop_parking(parking);
    if (outcome != READ_HANDED_OFF)
        finish_load(mode, mirror, name);
    model_upcalls.link_replaced();
    return 1;
}

int load_knot_file(const char *given, int mode)
{
    if (sv::sformat == SFORMAT_TEMPORARY_BUFFER)
        return load_temporary_buffer();
    if (load_depth >= LOAD_DEPTH_MAX) {
        complain("!loads nested too deeply, not loading");
        return 0;
    }
    // The file's command sections print as the file sets them, all of
    // them; the user's output settings come back when the load ends.
    UserOutputHold output_hold;

    char name[SEARCH_PATH_BUFFER];
    if (strlen(given) >= sizeof name) {
        complain_s("!file name `%s' is too long", given);
        forget_last_loaded_file();
        return 0;
    }
    snprintf(name, sizeof name, "%s", given);
    int result;
    {
        LoadInProgress counted;
        result = load_from_name(mode, name, (int)sizeof name);
    }
    if (!result)
        forget_last_loaded_file();
    return result;
}

int load_quietly(const char *name, int mode)
{
    int was = sv::silent;
    sv::silent = 1;
    int result = load_knot_file(name, mode);
    sv::silent = was;
    return result;
}

// ---------------------------------------------------------------------------
// The sequence walk of `load chrom`
// ---------------------------------------------------------------------------

static constexpr int WALK_PROGRESS_STEPS = 102;

static double letter_weights[4] = {1.0, 1.0, 1.0, 1.0};
static bool directions_printed = false;

static const double INV_SQRT3 = 0.57735026918962576;
static const Vector letter_directions[4] = {{INV_SQRT3, INV_SQRT3, INV_SQRT3},
                                            {INV_SQRT3, -INV_SQRT3, -INV_SQRT3},
                                            {-INV_SQRT3, INV_SQRT3, -INV_SQRT3},
                                            {-INV_SQRT3, -INV_SQRT3, INV_SQRT3}};

void set_letter_weights(double total, const int counts[4])
{
    print_message("Weights: ");
    for (int k = 0; k < 4; ++k) {
        // A letter that never occurs keeps its weight.
        if (counts[k] > 0)
            letter_weights[k] = total / counts[k];
        snprintf(message_buffer, sizeof message_buffer, "%d %f  ", counts[k], letter_weights[k]);
        print_message(message_buffer);
    }
    print_message("\n");
}

static int letter_index(int c)
{
    switch (tolower(c)) {
    case 'a': return 0;
    case 'c': return 1;
    case 'g': return 2;
    case 't': return 3;
    default: return -1;
    }
}

void load_weights(const char *name, const SequenceWalkOptions &options)
{
    FILE *stream = nullptr;
    if (!open_file_searched(name, "r", &stream))
        return;
    int step = options.step < 1 ? 1 : options.step;
    bool max_given = options.max_letters != 0;
    int max = max_given ? options.max_letters : SEQUENCE_WALK_DEFAULT_MAX;
    double expected = SEQUENCE_WALK_DEFAULT_MAX;
    bool weights_given = options.weights_given;
    if (weights_given) {
        print_message("Setting weights.\n");
        expected = (double)options.counts[0] + options.counts[1] + options.counts[2] + options.counts[3];
        set_letter_weights(expected, options.counts);
    } else
        print_message("Using weights previously set.\n");

    if (!directions_printed) {
        directions_printed = true;
        Vector sum = {0, 0, 0};
        for (int k = 0; k < 4; ++k) {
            printf("fa %d: %f\n", k, length_vector(&letter_directions[k]));
            add_vector(&sum, &sum, &letter_directions[k]);
        }
        printf("fa: %f %f %f \n", sum.x, sum.y, sum.z);
        fflush(stdout);
    }
    Vector check = {0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        Vector w;
        mult_vector(&w, &letter_directions[k], letter_weights[k]);
        add_vector(&check, &check, &w);
    }
    snprintf(message_buffer, sizeof message_buffer, "centre check: %f %f %f \n", check.x / 4, check.y / 4, check.z / 4);
    print_message(message_buffer);
    snprintf(message_buffer, sizeof message_buffer,
             "Reading data, sampling every %d letters to a maximum of %d letters.\n", step, max);
    print_message(message_buffer);

    save_undo_point();
    component_count = bead_count = 0;
    Vector walk = {0, 0, 0};
    long long counted = 0;
    int counts[4] = {0, 0, 0, 0};
    long long interval = (long long)(expected / WALK_PROGRESS_STEPS);
    if (interval < 1)
        interval = 1;
    for (;;) {
        if (counted >= max)
            break;
        int c = fgetc(stream);
        if (c == EOF) {
            print_message("End of data reached.\n");
            break;
        }
        int k = letter_index(c);
        if (k < 0)
            continue;
        Vector move;
        mult_vector(&move, &letter_directions[k], letter_weights[k]);
        add_vector(&walk, &walk, &move);
        if (counted % step == 0) {
            if (bead_count >= bead_capacity) {
                complain("!Too many beads.");
                break;
            }
            bead_positions[bead_count++] = walk;
        }
        ++counted;
        ++counts[k];
        if (counted % interval == 0)
            print_progress((double)counted, expected);
    }
    fclose(stream);
    if (!max_given && counted != (long long)expected)
        complain_dd("!Warning: number read (%d) does not equal number expected (%d).", (int)counted, (int)expected);
    if (!weights_given) {
        print_message("Setting weights for next load.\n");
        set_letter_weights((double)counted, counts);
    }
    if (bead_count >= 1) {
        Component &comp = component_table[0];
        comp.first = 0;
        comp.last = bead_count - 1;
        comp.closed = 0;
        comp.flags = 0;
        comp.name[0] = 0;
        component_count = 1;
        relink_all_components();
        execute_command_text("trans to 0 0 0");
    }
    sv::locdirty = sv::dirty = 1;
}

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

// The words of `load FILE`, `load combine|osum FILE` and `laod`.
static void load_from_words(CommandArgs &args)
{
    if (sv::sformat == SFORMAT_TEMPORARY_BUFFER) {
        load_temporary_buffer();
        return;
    }
    int mode = LOAD_REPLACE;
    const char *name = args.words[1];
    if (args.nargs == 2) {
        if (match_prefix(args.words[1], "combine"))
            mode = LOAD_COMBINE;
        else if (match_prefix(args.words[1], "osum"))
            mode = LOAD_OSUM;
        else {
            complain_s("!unknown option `%s'", args.words[1]);
            forget_last_loaded_file();
            return;
        }
        name = args.words[2];
    } else if (args.nargs != 1) {
        complain_d("!bad number (%d) of arguments", args.nargs);
        forget_last_loaded_file();
        return;
    }
    load_knot_file(name, mode);
}

// `load sum FILE [C1 [C2]]`: with both numbers C1 of the link and C2 of the
// file's; with one, C1 of the link and 0 of the file's when the link has
// several components, else 0 of the link and C1 of the file's; with none, 0
// of each.  A negative number of the link picks one of its components at
// random.  With no link the file is simply loaded.
static void load_sum_from_words(CommandArgs &args)
{
    int n = args.nargs - 1;
    if (n < 1) {
        complain("!Needs something to sum.");
        return;
    }
    if (component_count <= 0) {
        load_knot_file(args.words[2], LOAD_REPLACE);
        return;
    }
    int left = 0, right = 0;
    if (n >= 3) {
        left = args.ints[2];
        right = args.ints[3];
    } else if (n == 2 && component_count > 1)
        left = args.ints[2];
    else if (n == 2)
        right = args.ints[2];
    if (left < 0)
        left = rand_integer(0, component_count);
    if (left >= component_count) {
        complain_d("!Bad value of %d for component number.", left);
        return;
    }
    load_direct_sum(args.words[2], left, right);
}

// `load chrom FILE.fa [STEP [MAX [NA NC NG NT]]]`
static void load_weights_from_words(CommandArgs &args)
{
    SequenceWalkOptions walk;
    if (args.nargs >= 3)
        walk.step = args.ints[2];
    if (args.nargs >= 4)
        walk.max_letters = args.ints[3];
    if (args.nargs >= 8) {
        walk.weights_given = true;
        for (int k = 0; k < 4; ++k)
            walk.counts[k] = args.ints[4 + k];
    }
    load_weights(args.words[2], walk);
}

// `load FILE`, `load combine|osum FILE`, `load sum FILE [C1 [C2]]`, `load
// chrom FILE.fa ...`.
int load_action(CommandArgs &args)
{
    // `load sum` alone is a sum without its file; a shorter word alone is a
    // file name.
    if ((args.nargs >= 2 && match_prefix(args.words[1], "sum")) ||
        (args.nargs == 1 && strcmp(args.words[1], "sum") == 0)) {
        load_sum_from_words(args);
        return 1;
    }
    if (args.nargs >= 2 && match_prefix(args.words[1], "chrom") && ends_with_ci(".fa", args.words[2])) {
        load_weights_from_words(args);
        return 1;
    }
    load_from_words(args);
    return 1;
}

int laod_action(CommandArgs &args)
{
    load_from_words(args);
    return 1;
}

int oload_action(CommandArgs &)
{
    complain("!command has been removed");
    return 1;
}
