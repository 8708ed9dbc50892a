// Ascii and VECT readers, and the text listing writers (see ascii_vect.h).
#include "model/ascii_vect.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <cmath>

#include "common/common.h"
#include "model/link.h"
#include "model/load.h"
#include "model/native_file.h"
#include "model/primitives.h"
#include "model/save.h"
#include "model/upcalls.h"

int file_colours_given = 0;
// One mark a component index, as far as the highest marked.
static std::vector<unsigned char> file_colour_marks;

void mark_file_colour(int component)
{
    if (component < 0)
        return;
    if ((size_t)component >= file_colour_marks.size())
        file_colour_marks.resize((size_t)component + 1, 0);
    file_colour_marks[(size_t)component] = 1;
    file_colours_given = 1;
}

bool file_colour_given(int component)
{
    return file_colours_given && component >= 0 && (size_t)component < file_colour_marks.size() &&
           file_colour_marks[(size_t)component];
}

void clear_file_colours()
{
    file_colour_marks.clear();
    file_colours_given = 0;
}

// Lines of coordinate files are read in pieces of this many bytes.
static constexpr int TEXT_LINE_BUFFER = 204;
// A VECT colour component above this is reported (the range is [0, 1]).
static constexpr double VECT_COLOUR_LIMIT = 2.0;
static constexpr double VECT_DEFAULT_GREY = 0.6;
// The fewest bytes of a vertex line: three one-digit numbers, two blanks
// and the line's end (the last line of the file may lack it).
static constexpr long VECT_VERTEX_BYTES_MIN = 6;
// NEWSUD writes one letter per lattice step: moves between components of
// more steps than an int counts are refused, and so are edges of 2 or more
// along an axis (no letter is a longer step).
static constexpr double NEWSUD_MOVE_LIMIT = 2147483647.0;
static constexpr double NEWSUD_STEP_LIMIT = 2.0;

// ---------------------------------------------------------------------------
// Ascii files
// ---------------------------------------------------------------------------

static void clean_line(char *line)
{
    for (char *p = line; *p; ++p)
        if (strchr("(),<>[]{}\t", *p))
            *p = ' ';
}

// The line consists of one unsigned integer, possibly surrounded by blanks,
// carriage returns and newlines.
static bool is_count_line(const char *line, int *count)
{
    const char *p = line;
    while (*p == ' ' || *p == '\r' || *p == '\n')
        ++p;
    if (!isdigit((unsigned char)*p))
        return false;
    long v = 0;
    while (isdigit((unsigned char)*p)) {
        if (v < 100000000)
            v = v * 10 + (*p - '0');
        ++p;
    }
    while (*p == ' ' || *p == '\r' || *p == '\n')
        ++p;
    if (*p)
        return false;
    *count = (int)v;
    return true;
}

static bool is_note_line(const char *line)
{
    for (const char *p = line;; ++p) {
        if (*p == 0 || *p == '\n' || *p == '%' || isalpha((unsigned char)*p))
            return true;
        if (isdigit((unsigned char)*p))
            return false;
    }
}

static bool ends_with_open(const char *line)
{
    std::string s(line);
    while (!s.empty() && ((signed char)s.back() < 14 || s.back() == ' '))
        s.pop_back();
    return s.size() >= 4 && strcasecmp(s.c_str() + s.size() - 4, "open") == 0;
}

// The beads and components read so far become the link's: the counts, and
// the first bead of every component.
static void enter_ascii_components(int beads, int last_component)
{
    bead_count = beads;
    component_count = last_component + 1;
    for (int c = 0; c < component_count; ++c)
        component_table[c].first = c == 0 ? 0 : component_table[c - 1].last + 1;
}

// The storage is full at bead `bead`: it grows as for any load, keeping
// what was read so far (each component up to `component` holds its beads;
// a component started by the coming bead is made after the growth).  A
// bead is stored only once its line was read, so the file's bytes bound the
// storage.  False after a complaint.
static bool grow_for_ascii_beads(int bead, int component)
{
    if (bead >= BEAD_COUNT_LIMIT) {
        complain_d("!too many beads (%d) in file", bead);
        return false;
    }
    enter_ascii_components(bead, component);
    return grow_beads_to_hold(bead + 1LL);
}

// A `% cyl-rad R' line sets the setting as a typed `cyl-rad = R' does,
// through the same checks: a value that is no finite number is refused.
static void set_cyl_rad_from_file(const char *text)
{
    char word[WORD_SLOT];
    if (sscanf(text, "%258s", word) != 1) {
        complain("!`% cyl-rad' needs a value");
        return;
    }
    int32_t i = 0;
    double r = 0.0;
    const uint8_t kind = parse_setting_value(word, &i, &r);
    if (!is_number_kind(kind) && std::isfinite(r)) {
        complain_s("!`%s' is not a number", word);
        return;
    }
    set_parameter("cyl-rad", i, r);
}

int read_ascii_knot(FILE *stream)
{
    char line[TEXT_LINE_BUFFER];
    if (!fgets(line, sizeof line, stream))
        return 0;
    if (strncmp(line, "VECT", 4) == 0)
        return read_vect_file(stream);
    clean_line(line);
    int expected = -1, line_number = 0;
    if (is_count_line(line, &expected)) {
        if (expected < 2) {
            complain_d("!bad value (%d) for number of vertices in file", expected);
            return 0;
        }
        line_number = 1;
    } else {
        expected = -1;
        rewind(stream);
    }

    int component = component_count - 1;
    int bead = bead_count;
    int read = 0;
    bool new_component = true, open = false;
    while ((expected < 0 || read < expected) && fgets(line, sizeof line, stream)) {
        ++line_number;
        clean_line(line);
        if (is_note_line(line)) {
            if (strncmp(line, "Comp", 4) == 0) {
                std::string echo(line);
                while (!echo.empty() && (signed char)echo.back() < 14)
                    echo.pop_back();
                print_message((echo + "\n").c_str());
                open = ends_with_open(line);
            } else if (strncmp(line, "% open", 6) == 0)
                open = true;
            else if (strncmp(line, "% closed", 8) == 0)
                open = false;
            else if (strncmp(line, "% cyl-rad ", 10) == 0)
                set_cyl_rad_from_file(line + 10);
            new_component = true;
            continue;
        }
        if (bead >= bead_capacity && !grow_for_ascii_beads(bead, component))
            return 0;
        if (new_component) {
            ++component;
            if (component >= component_capacity - 2) {
                complain_d("!too many components (%d)", component);
                return 0;
            }
            Component &c = component_table[component];
            c.flags = 0;
            c.name[0] = 0;
            new_component = false;
        }
        double x, y, z;
        if (sscanf(line, "%lf %lf %lf", &x, &y, &z) != 3) {
            complain_d("!file has deeply inappropriate data on line #%d, expecting three numbers", line_number);
            return 0;
        }
        bead_positions[bead] = Vector{x, y, z};
        component_table[component].last = bead;
        component_table[component].closed = open ? 0 : 1;
        ++bead;
        ++read;
    }
    if (expected >= 0 && read != expected)
        complain_dd("!warning: read %d beads, expected %d", read, expected);
    if (read == 0)
        return 0;
    enter_ascii_components(bead, component);
    relink_all_components();
    last_load_time = elapsed_seconds();
    return 1;
}

// ---------------------------------------------------------------------------
// VECT files
// ---------------------------------------------------------------------------

int read_content_line(char *buffer, int size, FILE *stream)
{
    while (fgets(buffer, size, stream)) {
        bool digit = false;
        for (char *p = buffer; *p; ++p) {
            if (*p == '\t')
                *p = ' ';
            if (*p == '\n' || *p == '\r' || *p == '#') {
                *p = 0;
                break;
            }
            if (isdigit((unsigned char)*p))
                digit = true;
        }
        if (digit)
            return 1;
    }
    return 0;
}

// Reads up to `count` integers of one line; returns how many were read.
// Values too large for a long come back as LONG_MIN or LONG_MAX, so every
// range check sees the number the file holds, never a wrapped one.
static int read_integers(const char *line, std::vector<long> &values, int count)
{
    values.clear();
    const char *p = line;
    while ((int)values.size() < count) {
        char *end;
        long v = strtol(p, &end, 10);
        if (end == p)
            break;
        values.push_back(v);
        p = end;
    }
    return (int)values.size();
}

// A complaint carrying a number read from a file, which may not fit an int.
static void complain_long(const char *format, long value)
{
    char text[160];
    snprintf(text, sizeof text, format, value);
    complain(text);
}

// Room for the vertices a VECT file announces: the storage grows as for
// any load, but only for vertices whose lines the file can hold (each at
// least "0 0 0" and its line's end), so a count the bytes cannot back is
// refused without an allocation.  False when the vertices do not fit.
static bool grow_for_vect_vertices(FILE *stream, long vertices)
{
    long long beads = (long long)bead_count + vertices;
    if (beads <= bead_capacity)
        return true;
    long long left = stream_bytes_left(stream);
    if (left < 0 || vertices > (left + 1) / VECT_VERTEX_BYTES_MIN || beads > BEAD_COUNT_LIMIT)
        return false;
    return grow_beads_to_hold(beads);
}

int read_vect_file(FILE *stream)
{
    std::vector<char> line(TEXT_LINE_BUFFER);
    std::vector<long> numbers;
    if (!read_content_line(line.data(), (int)line.size(), stream) || read_integers(line.data(), numbers, 3) != 3) {
        complain("!wrong number of items on line #2 of file, expecting three integers");
        return 0;
    }
    const long free_components = component_capacity - 2 - component_count;
    if (numbers[0] < 1 || numbers[0] > free_components) {
        complain_long("!detestable value of %ld for number of components", numbers[0]);
        return 0;
    }
    if (numbers[1] < 1 || !grow_for_vect_vertices(stream, numbers[1])) {
        complain_long("!ridiculous value of %ld for number of vertices", numbers[1]);
        return 0;
    }
    const long free_beads = bead_capacity - bead_count;
    if (numbers[2] < 0 || numbers[2] > numbers[1]) {
        complain_long("!appalling value of %ld for number of colours", numbers[2]);
        return 0;
    }
    const int polylines = (int)numbers[0], colours = (int)numbers[2];
    line.assign((size_t)TEXT_LINE_BUFFER + 10 * (size_t)polylines, 0);

    std::vector<long> counts;
    if (!read_content_line(line.data(), (int)line.size(), stream) ||
        read_integers(line.data(), counts, polylines) < polylines) {
        complain("!error reading number of beads in component");
        return 0;
    }
    int first_component = component_count;
    const int beads_before = bead_count;
    int total = bead_count;
    for (int i = 0; i < polylines; ++i) {
        // The count's sign is the closed flag: its size is taken only once
        // it is known to lie within the free beads.
        long n = counts[i];
        if (n == 0) {
            complain("!can't have 0 beads in component");
            return 0;
        }
        if (n < -free_beads || n > free_beads) {
            complain_long("!ridiculous value of %ld for number of vertices", n);
            return 0;
        }
        int size = (int)(n < 0 ? -n : n);
        if (size > bead_capacity - total) {
            complain_d("!ridiculous value of %d for number of vertices", total - beads_before + size);
            return 0;
        }
        Component &c = component_table[first_component + i];
        c.first = total;
        c.last = total + size - 1;
        c.closed = n < 0 ? 1 : 0;
        c.flags = 0;
        c.name[0] = 0;
        total += size;
        bead_count = total;
    }

    std::vector<long> colour_counts((size_t)polylines, 0);
    bool line_read = read_content_line(line.data(), (int)line.size(), stream) != 0;
    if (colours != 0) {
        if (!line_read || read_integers(line.data(), colour_counts, polylines) < polylines) {
            complain("!error reading number of colours in component");
            return 0;
        }
        for (int i = 0; i < polylines; ++i) {
            const Component &c = component_table[first_component + i];
            int size = c.last - c.first + 1;
            if (colour_counts[i] == size && size >= 2)
                complain("multiple colours per component not supported");
            else if (colour_counts[i] >= 2) {
                complain_long("!hideous value of %ld seen for number of colours", colour_counts[i]);
                return 0;
            }
        }
    }

    for (int i = 0; i < polylines; ++i) {
        const Component &c = component_table[first_component + i];
        for (int b = c.first; b <= c.last; ++b) {
            double x, y, z;
            if (!read_content_line(line.data(), (int)line.size(), stream) ||
                sscanf(line.data(), "%lf%lf%lf", &x, &y, &z) != 3) {
                complain("!error reading coordinate line, expecting three numbers");
                return 0;
            }
            bead_positions[b] = Vector{x, y, z};
        }
        relink_component(first_component + i);
    }

    if (colours != 0) {
        double rgb[3] = {VECT_DEFAULT_GREY, VECT_DEFAULT_GREY, VECT_DEFAULT_GREY};
        for (int i = 0; i < polylines; ++i) {
            for (int k = 0; k < colour_counts[i]; ++k) {
                if (!read_content_line(line.data(), (int)line.size(), stream)) {
                    complain("!error reading colour line, possible end of file");
                    return 0;
                }
                double a;
                if (sscanf(line.data(), "%lf%lf%lf%lf", &rgb[0], &rgb[1], &rgb[2], &a) != 4) {
                    complain("!error reading colour line, expecting four numbers");
                    return 0;
                }
                if (rgb[0] > VECT_COLOUR_LIMIT || rgb[1] > VECT_COLOUR_LIMIT || rgb[2] > VECT_COLOUR_LIMIT)
                    complain("warning: colour value outside of acceptible range of [0, 1]");
            }
            Component &c = component_table[first_component + i];
            c.red = rgb[0];
            c.green = rgb[1];
            c.blue = rgb[2];
            mark_file_colour(first_component + i);
        }
    }
    component_count += polylines;
    return 1;
}

// ---------------------------------------------------------------------------
// Text listings
// ---------------------------------------------------------------------------

bool is_text_listing_format(int code)
{
    switch (code) {
    case 3: case 5: case 6: case 10: case 12: case 13: case 15: case 16: case 17: case 19: case 20: case 22:
    case 100:
        return true;
    default:
        return false;
    }
}

// One coordinate in the user's format (checked to hold exactly one
// conversion of a real when it was set).
static void put_coordinate(FILE *stream, double x)
{
    char text[64];
    snprintf(text, sizeof text, coordinate_format, x);
    fputs(text, stream);
}

static void put_bead_line(FILE *stream, int code, const Vector &p)
{
    switch (code) {
    case 5:
        put_coordinate(stream, p.x);
        fputs(",\t ", stream);
        put_coordinate(stream, p.y);
        fputs(",\t ", stream);
        put_coordinate(stream, p.z);
        fputs("\n", stream);
        break;
    case 17:
        put_coordinate(stream, p.x);
        fputs(" ", stream);
        put_coordinate(stream, p.y);
        fputs(" ", stream);
        put_coordinate(stream, p.z);
        fputs("  ", stream);
        break;
    case 6:
    case 15: fprintf(stream, "%.0f %.0f %.0f\n", p.x, p.y, p.z); break;
    case 12: fprintf(stream, "%f %f %f\n", p.x, p.y, p.z); break;
    case 13: fprintf(stream, "%.0f & %.0f & %.0f\\\\\n", p.x, p.y, p.z); break;
    default:
        put_coordinate(stream, p.x);
        fputs(" ", stream);
        put_coordinate(stream, p.y);
        fputs(" ", stream);
        put_coordinate(stream, p.z);
        fputs("\n", stream);
        break;
    }
}

static int bead_total(int component)
{
    return component_table[component].last - component_table[component].first + 1;
}

int write_trace_listing(FILE *stream)
{
    int closed = 0;
    for (int c = 0; c < component_count; ++c)
        closed += component_table[c].closed != 0;
    fprintf(stream, "%d\n", bead_count + closed);
    for (int c = 0; c < component_count; ++c) {
        const Component &k = component_table[c];
        for (int i = k.first; i <= k.last; ++i) {
            const Vector &p = bead_positions[i];
            fprintf(stream, "%d %f %f %f\n", i == k.first ? 0 : 1, p.x, p.y, p.z);
        }
        if (k.closed) {
            const Vector &p = bead_positions[k.first];
            fprintf(stream, "1 %f %f %f\n", p.x, p.y, p.z);
        }
    }
    return 1;
}

int write_basepair_listing(FILE *stream)
{
    for (int c = 0; c < component_count; ++c)
        for (int i = component_table[c].first; i <= component_table[c].last; ++i) {
            const Vector &p = bead_positions[i];
            fprintf(stream, "a %d %f %f %f\n", c, p.x, p.y, p.z);
        }
    return 1;
}

static void write_header(FILE *stream, int code)
{
    switch (code) {
    case 5: fprintf(stream, "{%d}\n", bead_count); break;
    case 12: fputs("<html><head></head><body><pre>\n", stream); break;
    case 17: fprintf(stream, "%d  ", bead_count); break;
    case 19:
        fprintf(stream, "VECT\n%d %d %d\n", component_count, bead_count, component_count);
        for (int c = 0; c < component_count; ++c)
            fprintf(stream, "%s%s%d", c ? " " : "", component_table[c].closed ? "-" : "", bead_total(c));
        fputs("\n", stream);
        for (int c = 0; c < component_count; ++c)
            fputs(c ? " 1" : "1", stream);
        fputs("\n", stream);
        break;
    case 20:
        if (link_name && link_name[0])
            fprintf(stream, "# %s\n", link_name);
        else
            fputs("# a knot\n", stream);
        fprintf(stream, "%d\n", bead_count);
        break;
    case 100: fprintf(stream, "3\n%d\n", bead_count); break;
    default: break;
    }
}

static void write_footer(FILE *stream, int code)
{
    switch (code) {
    case 12: fputs("</pre></body></html>\n", stream); break;
    case 17: fputs("\n", stream); break;
    case 19:
        for (int c = 0; c < component_count; ++c) {
            const Component &k = component_table[c];
            fprintf(stream, "%f %f %f 1\n", k.red, k.green, k.blue);
        }
        break;
    case 20:
        for (int c = 0; c < component_count; ++c) {
            const Component &k = component_table[c];
            fputc(k.closed ? 'l' : 's', stream);
            for (int i = k.first; i <= k.last; ++i)
                fprintf(stream, " %d", i);
            fputs("\n", stream);
        }
        break;
    default: break;
    }
}

static bool separates_components(int code)
{
    switch (code) {
    case 3: case 5: case 6: case 12: case 13: case 15: case 17: return true;
    default: return false;
    }
}

int write_text_listing(FILE *stream)
{
    int code = sv::sformat;
    if (code == 10)
        return write_trace_listing(stream);
    if (code == 22)
        return write_basepair_listing(stream);
    if ((code == 5 || code == 17) && component_count != 1) {
        complain("!must be a one component knot");
        return 0;
    }
    write_header(stream, code);
    for (int c = 0; c < component_count; ++c) {
        const Component &k = component_table[c];
        if (c > 0 && separates_components(code))
            fputs("\n", stream);
        if (code == 16)
            fprintf(stream, "Component %d of %d %s\n", c, component_count, k.closed ? "closed" : "open");
        for (int i = k.first; i <= k.last; ++i)
            put_bead_line(stream, code, bead_positions[i]);
    }
    write_footer(stream, code);
    return 1;
}

// ---------------------------------------------------------------------------
// NEWSUD
// ---------------------------------------------------------------------------

// A move between the first beads of two components as letters, one per
// lattice step.  A move of more steps than NEWSUD_MOVE_LIMIT (or one that
// is not a number at all) is refused rather than converted out of range.
static bool put_moves(FILE *stream, double d, char plus, char minus)
{
    if (!(std::fabs(d) <= NEWSUD_MOVE_LIMIT))
        return false;
    int n = round_to_int(d);
    for (int k = 0; k < (n < 0 ? -n : n); ++k)
        fputc(n > 0 ? plus : minus, stream);
    return true;
}

int write_newsud(FILE *stream)
{
    for (int c = 0; c < component_count; ++c) {
        const Component &k = component_table[c];
        if (c > 0) {
            const Vector &a = bead_positions[component_table[c - 1].first], &b = bead_positions[k.first];
            if (!put_moves(stream, b.x - a.x, 'e', 'w') || !put_moves(stream, b.y - a.y, 'n', 's') ||
                !put_moves(stream, b.z - a.z, 'u', 'd')) {
                complain("!knot not suitable for this output format");
                return 0;
            }
        }
        if (!k.closed) {
            complain("!open-ended components not yet supported");
            return 0;
        }
        for (int i = k.first; i <= k.last; ++i) {
            Vector d;
            sub_vector(&d, &bead_positions[bead_next[i]], &bead_positions[i]);
            // Only unit steps have letters; anything longer (however long)
            // is refused before it is rounded.
            char letter;
            if (!(std::fabs(d.x) < NEWSUD_STEP_LIMIT && std::fabs(d.y) < NEWSUD_STEP_LIMIT &&
                  std::fabs(d.z) < NEWSUD_STEP_LIMIT) ||
                !model_upcalls.get_news_letter(&letter, &d)) {
                complain("!knot not suitable for this output format");
                return 0;
            }
            fputc(letter, stream);
        }
    }
    fputs("\n", stream);
    return 1;
}
