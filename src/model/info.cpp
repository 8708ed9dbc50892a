// Link information, coordinates and names (see info.h).  Bend angles are
// in degrees: 0 where the chain runs straight on.
#include "model/info.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/extents.h"
#include "model/files.h"
#include "model/link.h"
#include "model/native_file.h"
#include "model/save.h"
#include "model/upcalls.h"

// Reports on the loaded link and edits its names: counts, extents, per-component data, bead
// listings, and the names of the link and its components. Text for standard output is sent through
// print_message, while other streams are written directly. The one-line report and the component
// file share the same two helpers, the first giving the counts and the second the extent and the
// line's end. The naming routines check a name before storing it, then mark the link dirty and
// refresh the component panel. The action functions at the end choose a routine by the number and
// form of the words.
static void emit(FILE *stream, const char *text)
{
    if (stream == stdout)
        print_message(text);
    else
        fputs(text, stream);
}

// Null clears the name. The old string is freed before the new one is copied, so the text must not
// be link_name itself. The copy belongs to link_name and is freed by the next call.
void set_link_name(const char *text)
{
    free(link_name);
    link_name = text ? strdup(text) : nullptr;
}

// ---------------------------------------------------------------------------
// information
// ---------------------------------------------------------------------------

struct LinkExtent {
    Vector max, min, centre;
    double radius;
    double volume;
};

// The volume is that of the box along the axes, not of the tube: sides of 2, 3 and 4 give 24, and
// a link lying flat in a coordinate plane gives 0.
static LinkExtent link_extent()
{
    LinkExtent e;
    e.radius = 0;
    get_extent_and_centroid(&e.max, &e.min, &e.centre, &e.radius);
    e.volume = (e.max.x - e.min.x) * (e.max.y - e.min.y) * (e.max.z - e.min.z);
    return e;
}

static std::string short_counts()
{
    char text[160];
    // The cast comes first so that the product is formed in 64 bits. One component of 100 beads
    // with ncurve 3 and nsegments 12 gives "1 100 12 300 3600 ". The trailing space lets
    // short_extent continue the same line.
    long long sections = (long long)bead_count * sv::ncurve;
    snprintf(text, sizeof text, "%d %d %d %lld %lld ", component_count, bead_count, sv::nsegments, sections,
             sections * sv::nsegments);
    return text;
}

// Eleven numbers: the lower and upper bound for x, y and z in turn, the centre, the radius and the
// volume. The newline here ends the line that short_counts began.
static std::string short_extent(const LinkExtent &e)
{
    char text[300];
    snprintf(text, sizeof text, "%.4g %.4g %.4g %.4g %.4g %.4g %.4g %.4g %.4g %.4g %.4g\n", e.min.x, e.max.x, e.min.y,
             e.max.y, e.min.z, e.max.z, e.centre.x, e.centre.y, e.centre.z, e.radius, e.volume);
    return text;
}

void information(FILE *stream, const char *prefix, bool brief, double *centre_x, double *centre_y, double *radius)
{
    // With nothing loaded the three outputs are not written, so a caller that reads them must set
    // them beforehand.
    if (component_count < 1) {
        emit(stream, "nothing loaded (A)\n");
        return;
    }
    char text[400];
    if (brief)
        emit(stream, short_counts().c_str());
    else {
        snprintf(text, sizeof text, "%s Number of components = %d,  Number of beads = %d.\n", prefix, component_count,
                 bead_count);
        emit(stream, text);
        // The products in 64 bits: the settings may be as large as an int holds.
        long long sections = (long long)sv::ncurve * bead_count;
        snprintf(text, sizeof text, "%s Number of sections: short direction (nseg) = %d,  int (ncur * nbeads) = %lld\n",
                 prefix, sv::nsegments, sections);
        emit(stream, text);
        snprintf(text, sizeof text, "%s Total number of polygons (nseg * ncur * nbeads) = %lld.\n", prefix,
                 sv::nsegments * sections);
        emit(stream, text);
    }
    LinkExtent e = link_extent();
    // Recording depends on the switch alone, so the volume and radius are recorded for the brief
    // and the long form alike.
    if (*model_upcalls.data_recording) {
        model_upcalls.record_data_real('V', e.volume);
        model_upcalls.record_data_real('R', e.radius);
    }
    if (brief)
        emit(stream, short_extent(e).c_str());
    else {
        snprintf(text, sizeof text,
                 "%s Link extent: x (%.4g, %.4g), y (%.4g, %.4g), z (%.4g, %.4g).\n%s Centre of mass = (%.4g, %.4g, "
                 "%.4g), R = %.4g, V = %.4g\n",
                 prefix, e.min.x, e.max.x, e.min.y, e.max.y, e.min.z, e.max.z, prefix, e.centre.x, e.centre.y,
                 e.centre.z, e.radius, e.volume);
        emit(stream, text);
    }
    if (centre_x)
        *centre_x = e.centre.x;
    if (centre_y)
        *centre_y = e.centre.y;
    if (radius)
        *radius = e.radius;
}

// The first line is the same as the brief report. Each component then gets 17 numbers: its index,
// six bounds in lower and upper pairs, the centroid, the projected centroid, the three colour
// parts and the radius.
void write_component_info(const char *name)
{
    OutputFile out;
    if (!open_output_searched(name, "w", out))
        return;
    FILE *f = out.stream;
    LinkExtent e = link_extent();
    fputs(short_counts().c_str(), f);
    fputs(short_extent(e).c_str(), f);
    for (int c = 0; c < component_count; ++c) {
        Vector hi, lo, centre = {0, 0, 0};
        get_component_bounding_box(&hi, &lo, c);
        get_component_centroid(&centre, c);
        Vector window = {0, 0, 0};
        // The projection goes through the upcall because the model itself knows nothing of the
        // window.
        model_upcalls.project_point(&window, &centre);
        const Component &k = component_table[c];
        fprintf(f, "%d %f %f %f %f %f %f %f %f %f %f %f %f %f %f %f %f\n", c, lo.x, hi.x, lo.y, hi.y, lo.z, hi.z,
                centre.x, centre.y, centre.z, window.x, window.y, window.z, k.red, k.green, k.blue, k.radius);
    }
    // Success is reported only once closing has succeeded, as buffered writes may fail as late as
    // that.
    if (output_close_checked(out, name))
        print_message_s("component info written to `%s'\n", name);
}

// ---------------------------------------------------------------------------
// coords
// ---------------------------------------------------------------------------

// The angle between the unit vectors from the successor to the bead and
// from the bead to the predecessor, in degrees.
static double bend_angle(int i)
{
    Vector a, b;
    // Both vectors point backwards along the chain, so a straight run gives parallel vectors and
    // 0. For beads at (0,0,0), (1,0,0) and (1,1,0), the middle one gets (0,-1,0) and (-1,0,0),
    // whose dot product is 0: a bend of 90. A chain that doubles back gives 180.
    sub_vector(&a, &bead_positions[i], &bead_positions[bead_next[i]]);
    sub_vector(&b, &bead_positions[bead_prev[i]], &bead_positions[i]);
    double la = length_vector(&a), lb = length_vector(&b);
    // Coincident neighbours have no direction; returning 0 avoids a division by zero. A component
    // of one bead is its own neighbour and ends up here too.
    if (la == 0 || lb == 0)
        return 0.0;
    double c = dot_vector(&a, &b) / (la * lb);
    // Rounding can carry the cosine of nearly parallel vectors just past 1, where acos would
    // return NaN.
    c = c > 1 ? 1 : c < -1 ? -1 : c;
    return acos(c) * 180.0 / M_PI;
}

void coords(const char *file_name)
{
    if (file_name && file_name[0]) {
        // No file, rather than an empty one reported as written.
        if (component_count <= 0) {
            complain("!nothing to output");
            return;
        }
        OutputFile out;
        if (!open_output_searched(file_name, "w", out))
            return;
        FILE *f = out.stream;
        for (int c = 0; c < component_count; ++c) {
            // The file counts components from 1, while the listing on screen counts from 0, as
            // name_component does.
            fprintf(f, "Component %d of %d:\n", c + 1, component_count);
            for (int i = component_table[c].first; i <= component_table[c].last; ++i)
                fprintf(f, "%f %f %f\n", bead_positions[i].x, bead_positions[i].y, bead_positions[i].z);
        }
        if (output_close_checked(out, file_name))
            print_message_s("data output to file `%s'\n", file_name);
        return;
    }
    print_message("\n");
    char text[300];
    for (int c = 0; c < component_count; ++c) {
        print_message_d("Component %d:\n", c);
        for (int i = component_table[c].first; i <= component_table[c].last; ++i) {
            const Vector &p = bead_positions[i];
            // The edge runs to the successor in the ring. On an open component the last bead's
            // successor is the first bead, so its length, and the bends at both ends, are taken
            // across the gap.
            double edge = distance_vector(&p, &bead_positions[bead_next[i]]);
            snprintf(text, sizeof text, "%3d <-- %3d --> %3d   loc = (%.3f, %.3f, %.3f)  %.3f bend %f\n", bead_prev[i], i,
                     bead_next[i], p.x, p.y, p.z, edge, bend_angle(i));
            print_message(text);
        }
    }
    print_message("\n");
}

// ---------------------------------------------------------------------------
// name
// ---------------------------------------------------------------------------

static bool reads_as_number(const char *word)
{
    char copy[WORD_SLOT];
    snprintf(copy, sizeof copy, "%s", word);
    int32_t i;
    double r;
    return (parse_value(copy, &i, &r) & KIND_NOT_NUMBER) == 0;
}

static void complain_not_alphabetic(const char *name)
{
    complain_s("!name `%s' is not alphabetic, please choose another name", name);
}

void auto_name_components(const char *prefix)
{
    std::string pattern = prefix;
    // A plain prefix is numbered from 0: "ring" gives ring0, ring1 and so on. One with its own
    // conversion is used as it stands: "k%02d" gives k00, k01.
    if (!strchr(prefix, '%'))
        pattern += "%d";
    // The pattern is typed by the user and becomes a printf format below, where one int is passed.
    // Any other conversion, or a second one, would read an argument that isn't there.
    if (!is_single_integer_format(pattern.c_str())) {
        complain_s("!naming pattern `%s' must hold exactly one integer conversion", prefix);
        return;
    }
    for (int c = 0; c < component_count; ++c) {
        char filled[WORD_SLOT];
        snprintf(filled, sizeof filled, pattern.c_str(), c);
        // Cuts the name to 10 characters, which with the terminator fit the 16-byte field. For a
        // shorter name this writes beyond its terminator and changes nothing.
        filled[COMPONENT_NAME_MAX] = 0;
        if (reads_as_number(filled)) {
            complain_not_alphabetic(filled);
            return;
        }
        memcpy(component_table[c].name, filled, strlen(filled) + 1);
        snprintf(message_buffer, sizeof message_buffer, "component #%d named `%s'\n", c, filled);
        print_message(message_buffer);
    }
    model_upcalls.refresh_component_panel();
    sv::dirty = 1;
}

void name_component(int c, const char *name)
{
    if (c < 0 || c >= component_count) {
        complain_d("!bad value (%d) for component number", c);
        return;
    }
    // The length is checked before the name is stored, as the memcpy below trusts it: at most 10
    // characters and the terminator go into 16 bytes.
    int length = (int)strlen(name);
    if (length > COMPONENT_NAME_MAX) {
        snprintf(format_buffer, sizeof format_buffer, "!name `%.*s' is too long (%d), maximum length is %d", 300, name,
                 length, COMPONENT_NAME_MAX);
        complain(format_buffer);
        return;
    }
    // No index is wanted here, only the return value: zero means the name is refused.
    if (!find_component_by_name(name, nullptr)) {
        complain_s("!name `%s' is reserved, please choose another name", name);
        return;
    }
    // The dot is tested before the number check and stores an empty name, which the listing treats
    // as no name.
    if (strcmp(name, ".") == 0)
        component_table[c].name[0] = 0;
    else {
        if (reads_as_number(name)) {
            complain_not_alphabetic(name);
            return;
        }
        memcpy(component_table[c].name, name, (size_t)length + 1);
        snprintf(message_buffer, sizeof message_buffer, "component #%d named `%s'\n", c, name);
        print_message(message_buffer);
    }
    sv::dirty = 1;
    model_upcalls.refresh_component_panel();
}

void print_link_names()
{
    if (link_name) {
        print_message(link_name);
        print_message("\n");
    } else
        print_message("knot is not named\n");
    // Components with an empty name are skipped, so the numbers printed may have gaps.
    for (int c = 0; c < component_count; ++c)
        if (component_table[c].name[0]) {
            snprintf(message_buffer, sizeof message_buffer, "%d: %s\n", c, component_table[c].name);
            print_message(message_buffer);
        }
}

void clear_link_names()
{
    set_link_name(nullptr);
    for (int c = 0; c < component_count; ++c)
        component_table[c].name[0] = 0;
    model_upcalls.refresh_component_panel();
    sv::dirty = 1;
}

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

// `information [s]`, `information FILE` (a word of two or more letters).
int information_action(CommandArgs &args)
{
    const char *word = args.words[1];
    // Length decides: two or more characters are a file name, while a single letter selects a form
    // on screen. "s" gives the brief one, and any other letter or an empty word the long one.
    if (strlen(word) >= 2)
        write_component_info(word);
    else
        information(stdout, "  ", strcmp(word, "s") == 0, nullptr, nullptr, nullptr);
    return 1;
}

// `coords [FILE]`
int coords_action(CommandArgs &args)
{
    // While HVA is set the upcall writes the file instead and gets the word count too, so it can
    // tell a missing name.
    if (sv::HVA)
        model_upcalls.write_graph_file(args.words[1], args.nargs);
    else
        coords(args.nargs >= 1 ? args.words[1] : nullptr);
    return 1;
}

// `name`, `name reset|init`, `name KNOT-NAME`, `name N NAME`, `name auto
// PREFIX`.
int name_action(CommandArgs &args)
{
    // Without components the command does nothing, not even naming the link, and still returns 1
    // like the other forms.
    if (component_count < 1)
        return 1;
    const char *word1 = args.words[1], *word2 = args.words[2];
    if (args.nargs == 0)
        print_link_names();
    else if (args.nargs == 1) {
        // Tested before naming, so a word that matches reset or init clears all names and can't
        // become the link's name this way.
        if (match_prefix(word1, "reset") || match_prefix(word1, "init"))
            clear_link_names();
        else
            set_link_name(word1);
    } else if (args.nargs == 2) {
        // Catches the words in the wrong order, as in `name 3 auto`, which would otherwise name
        // component 3 "auto".
        if (strcmp(word2, "auto") == 0) {
            print_message("Usage:\n");
            print_message("name auto PREFIX\n");
            print_message("where PREFIX can be a simple string, or a string with printf-style format\n");
        } else if (strcmp(word1, "auto") == 0)
            auto_name_components(word2);
        else
            name_component(atoi(word1), word2);
    } else {
        print_message("usage:\n");
        print_message("name KNOT-NAME\n");
        print_message("name COMPONENT-NUMBER COMPONENT-NAME\n");
    }
    return 1;
}
