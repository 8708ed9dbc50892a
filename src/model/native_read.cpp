// Reading the native knot file: the section loop and the readers of this
// subsystem's sections.  Sections of other subsystems go to the readers
// their owners put into the table (set_section_reader).
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "common/common.h"
#include "model/ascii_vect.h"
#include "model/byte_order.h"
#include "model/drawing_state.h"
#include "model/files.h"
#include "model/link.h"
#include "model/metadata.h"
#include "model/native_file.h"
#include "model/primitives.h"
#include "model/upcalls.h"

char *link_name = nullptr;
int twist_sections_seen = 0;
int loaded_iteration = 0;
RationalFraction loaded_fraction = {0, 0};
int load_bead_offset = 0;
uint32_t loaded_save_time = 0;
int twist_export_flag = 0;

// The component opened by the last `comp` of the read in progress, or -1
// before the first one (and after a COMM section changed the link).
static int current_component = -1;

static constexpr char FORM_FEED = 12;

// ---------------------------------------------------------------------------
// Small checks shared by the readers
// ---------------------------------------------------------------------------

// The current component, or -1 after the complaint that the section came
// before any `comp`.
static int component_for(const char *tag)
{
    if (current_component >= 0 && current_component < component_count)
        return current_component;
    char text[80];
    snprintf(text, sizeof text, "!`%s' section found before any `comp' section", tag);
    complain(text);
    return -1;
}


// Reads a section length; refuses a failed read, a negative length and one
// of `limit` bytes or more.
static int read_length(FILE *stream, const char *tag, int32_t *length, uint32_t limit = SECTION_LENGTH_LIMIT)
{
    int32_t n = 0;
    if (!read_be32_int(&n, stream)) {
        complain("!Read error.");
        return 0;
    }
    if (n < 0 || (uint32_t)n >= limit) {
        char text[80];
        snprintf(text, sizeof text, "!bad length (%d) for `%s' section", n, tag);
        complain(text);
        return 0;
    }
    *length = n;
    return 1;
}

static double read_float(FILE *stream)
{
    double x = 0.0;
    read_be_float_as_double(&x, stream);
    return x;
}

// ---------------------------------------------------------------------------
// Components and their attributes
// ---------------------------------------------------------------------------

int read_comp_section(FILE *)
{
    sv::locdirty = 1;
    if (component_count >= component_capacity - 1) {
        // The table grows as for a construction, below twice what it holds.
        if (component_count + 1LL >= 2LL * component_capacity ||
            !grow_components_keeping_link(grown_component_capacity(component_count + 1LL))) {
            complain("!too many components");
            return 0;
        }
    }
    Component &c = component_table[component_count];
    c.first = bead_count;
    c.last = -1;
    c.closed = 1;
    c.flags = 0;
    c.name[0] = 0;
    current_component = component_count++;
    return 1;
}

int read_attr_section(FILE *stream)
{
    uint32_t word = 0;
    read_be32(&word, stream);
    int c = component_for("Attr");
    if (c < 0)
        return 0;
    component_table[c].closed = (int32_t)(word & 1);
    return 1;
}

int read_mcyl_section(FILE *stream)
{
    double r = read_float(stream);
    int c = component_for("Mcyl");
    if (c < 0)
        return 0;
    component_table[c].radius = r;
    return 1;
}

int handle_Twst_section(FILE *stream)
{
    twist_sections_seen = 1;
    double t = read_float(stream);
    if (current_component < 0 || current_component >= component_count) {
        complain("!Bad value for number of components in  handle_Twst_section ().\n");
        return 0;
    }
    component_table[current_component].twist = t;
    return 1;
}

int read_colr_section(FILE *stream)
{
    int32_t length = 0;
    read_be32_int(&length, stream);
    if (length != 12) {
        complain("!COLR section wrong size");
        return 0;
    }
    double r = read_float(stream), g = read_float(stream), b = read_float(stream);
    int c = component_for("COLR");
    if (c < 0)
        return 0;
    component_table[c].red = r;
    component_table[c].green = g;
    component_table[c].blue = b;
    mark_file_colour(c);
    if (knot_drawing_mode & DRAW_SMOOTH)
        sv::scmode = 4;
    if (knot_drawing_mode & DRAW_CYLINDERS)
        sv::ccmode = 4;
    return 1;
}

// Reads a length and that many bytes into text (terminated).
static int read_text_section(FILE *stream, const char *tag, std::vector<char> &text)
{
    int32_t m;
    if (!read_length(stream, tag, &m))
        return 0;
    text.assign((size_t)m + 1, 0);
    if (m > 0 && fread(text.data(), 1, (size_t)m, stream) != (size_t)m) {
        complain("!Read error.");
        return 0;
    }
    return 1;
}

int read_namc_section(FILE *stream)
{
    std::vector<char> text;
    if (!read_text_section(stream, "NAMC", text))
        return 0;
    int c = component_for("NAMC");
    if (c < 0)
        return 0;
    if (strlen(text.data()) <= (size_t)COMPONENT_NAME_MAX)
        snprintf(component_table[c].name, COMPONENT_NAME_SIZE, "%s", text.data());
    return 1;
}

int read_name_section(FILE *stream)
{
    std::vector<char> text;
    if (!read_text_section(stream, "NAME", text))
        return 0;
    free(link_name);
    link_name = strdup(text.data());
    return 1;
}

// ---------------------------------------------------------------------------
// Bead sections
// ---------------------------------------------------------------------------

// A section's payload read in one piece: `got` bytes, fewer than asked when
// the stream ended first; the bytes after them, up to the room (and at
// least up to the largest bead-section header), are zeros.
struct Payload {
    std::unique_ptr<unsigned char[]> bytes;
    size_t got = 0;
    // The whole records of `size` bytes after a header of `header` bytes
    // that the stream held, at most n.
    int records(size_t header, size_t size, int n) const
    {
        return got <= header ? 0 : (int)std::min<size_t>((size_t)n, (got - header) / size);
    }
};

// The first read of a stream that cannot tell how much it holds; the room
// doubles while the bytes keep coming.
static constexpr size_t PAYLOAD_FIRST_READ = 1 << 16;

// Reads `length` bytes.  The buffer is sized by what the stream holds, not
// by the length it claims: at once when the stream can tell how much is
// left, else growing as the bytes come.  False after a complaint when no
// memory could be had.
static bool read_payload(FILE *stream, const char *tag, size_t length, Payload &p)
{
    long long left = stream_bytes_left(stream);
    const bool told = left >= 0;
    size_t room = std::min(length, told ? (size_t)left : PAYLOAD_FIRST_READ);
    p.got = 0;
    for (;;) {
        size_t size = std::max(room, (size_t)BEAD_SECTION_HEADER_MAX);
        std::unique_ptr<unsigned char[]> bigger(new (std::nothrow) unsigned char[size]);
        if (!bigger) {
            complain_s("!can't get memory for the `%s' section", tag);
            return false;
        }
        if (p.got)
            memcpy(bigger.get(), p.bytes.get(), p.got);
        p.bytes = std::move(bigger);
        p.got += fread(p.bytes.get() + p.got, 1, room - p.got, stream);
        if (told || p.got < room || room == length) {
            memset(p.bytes.get() + p.got, 0, size - p.got);
            return true;
        }
        room = std::min(length, 2 * room);
    }
}

// A bead section: its length (below BEAD_SECTION_LENGTH_LIMIT) and payload,
// read in one piece, holding n beads for the current component.  The beads
// go after the beads present: the storage grows to hold them, keeping the
// link read so far, whatever its capacity, but only for beads whose bytes
// the file holds.  Returns the first new bead, or -1 after a complaint.
// Beads of a payload cut short by the end of the file, when they fit, are
// taken as zeros (the next tag then ends the read).
static int begin_bead_section(FILE *stream, const char *tag, int32_t length, int n, Payload &p)
{
    int c = component_for(tag);
    if (c < 0)
        return -1;
    long long beads = (long long)bead_count + n;
    if (beads > BEAD_COUNT_LIMIT) {
        complain_d("!too many beads (%d)", beads > INT32_MAX ? INT32_MAX : (int)beads);
        return -1;
    }
    if (!read_payload(stream, tag, (size_t)length, p))
        return -1;
    if (beads > bead_capacity) {
        if (p.got < (size_t)length) {
            char text[120];
            snprintf(text, sizeof text, "!bad length (%d) for `%s' section: the file ends %lld bytes on", length, tag,
                     (long long)p.got);
            complain(text);
            return -1;
        }
        if (!grow_beads_to_hold(beads))
            return -1;
    }
    int start = bead_count;
    bead_count += n;
    component_table[c].last = bead_count - 1;
    return start;
}

// The beads from `from` on that the payload did not hold are zeros; the
// ring is rebuilt (a section of no beads leaves an empty component for the
// loader to refuse).
static int end_bead_section(int start, int from, int n)
{
    for (int i = from; i < n; ++i)
        bead_positions[start + i] = Vector{0, 0, 0};
    const Component &c = component_table[current_component];
    if (c.last >= c.first)
        relink_component(current_component);
    return 1;
}

int read_locf_section(FILE *stream)
{
    int32_t length;
    if (!read_length(stream, "LOCF", &length, BEAD_SECTION_LENGTH_LIMIT))
        return 0;
    int n = length / 12;
    Payload p;
    int start = begin_bead_section(stream, "LOCF", length, n, p);
    if (start < 0)
        return 0;
    int whole = p.records(0, 12, n);
    const unsigned char *b = p.bytes.get();
    Vector *out = bead_positions + start;
    for (int i = 0; i < whole; ++i, b += 12)
        out[i] = be_float_vector_at(b);
    return end_bead_section(start, whole, n);
}

int read_locd_section(FILE *stream)
{
    int32_t length;
    if (!read_length(stream, "LOCD", &length, BEAD_SECTION_LENGTH_LIMIT))
        return 0;
    int n = length / 24;
    Payload p;
    int start = begin_bead_section(stream, "LOCD", length, n, p);
    if (start < 0)
        return 0;
    int whole = p.records(0, 24, n);
    const unsigned char *b = p.bytes.get();
    Vector *out = bead_positions + start;
    for (int i = 0; i < whole; ++i, b += 24)
        out[i] = Vector{be64_at(b), be64_at(b + 8), be64_at(b + 16)};
    return end_bead_section(start, whole, n);
}

int read_loci_section(FILE *stream)
{
    int32_t length;
    if (!read_length(stream, "LOCI", &length, BEAD_SECTION_LENGTH_LIMIT))
        return 0;
    int n = length / 12;
    Payload p;
    int start = begin_bead_section(stream, "LOCI", length, n, p);
    if (start < 0)
        return 0;
    int whole = p.records(0, 12, n);
    const unsigned char *b = p.bytes.get();
    Vector *out = bead_positions + start;
    for (int i = 0; i < whole; ++i, b += 12)
        out[i] = Vector{(double)(int32_t)be32_at(b), (double)(int32_t)be32_at(b + 4), (double)(int32_t)be32_at(b + 8)};
    return end_bead_section(start, whole, n);
}

int read_locs_section(FILE *stream)
{
    int32_t length;
    if (!read_length(stream, "LOCS", &length, BEAD_SECTION_LENGTH_LIMIT))
        return 0;
    if (length < 16) {
        complain_d("!bad length (%d) for `LOCS' section", length);
        return 0;
    }
    int n = (length - 16) / 6;
    Payload p;
    int start = begin_bead_section(stream, "LOCS", length, n, p);
    if (start < 0)
        return 0;
    int whole = p.records(16, 6, n);
    const unsigned char *b = p.bytes.get();
    double scale = be_float_at(b);
    Vector minimum = be_float_vector_at(b + 4);
    b += 16;
    Vector *out = bead_positions + start;
    for (int i = 0; i < whole; ++i, b += 6)
        out[i] = Vector{minimum.x + scale * be16_at(b), minimum.y + scale * be16_at(b + 2),
                        minimum.z + scale * be16_at(b + 4)};
    return end_bead_section(start, whole, n);
}

int read_locc_section(FILE *stream)
{
    int32_t length;
    if (!read_length(stream, "LOCC", &length, BEAD_SECTION_LENGTH_LIMIT))
        return 0;
    if (length < 24) {
        complain_d("!bad length (%d) for `LOCC' section", length);
        return 0;
    }
    int n = (length - 21) / 3;
    Payload p;
    int start = begin_bead_section(stream, "LOCC", length, n, p);
    if (start < 0)
        return 0;
    // The first bead, then the steps to the others.
    int whole = n < 1 ? 0 : 1 + p.records(24, 3, n - 1);
    const unsigned char *b = p.bytes.get();
    Vector scale = be_float_vector_at(b), q = be_float_vector_at(b + 12);
    b += 24;
    Vector *out = bead_positions + start;
    if (whole > 0)
        out[0] = q;
    for (int k = 1; k < whole; ++k, b += 3) {
        q = Vector{q.x + scale.x * (int8_t)b[0], q.y + scale.y * (int8_t)b[1], q.z + scale.z * (int8_t)b[2]};
        out[k] = q;
    }
    return end_bead_section(start, whole, n);
}

// A CUBE record carries the current component's beads; the lattice reader
// appends them and rebuilds the ring.
static int read_cube_for_component(FILE *stream)
{
    if (component_for("CUBE") < 0)
        return 0;
    return model_upcalls.read_cube_section(stream) ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Link-wide sections
// ---------------------------------------------------------------------------

int read_iden_section(FILE *stream)
{
    int32_t length;
    if (!read_length(stream, "IDEN", &length))
        return 0;
    uint32_t count = 0;
    read_be32(&count, stream);
    if (count >= SECTION_LENGTH_LIMIT) {
        complain_d("!Absurd value of %d found for number of clusters.", (int)count);
        return 0;
    }
    if (count > (uint32_t)CLUSTER_NUMBER_MAX) {
        // Cluster numbers live in signed bytes: such clusters cannot be kept.
        complain_d("!too many clusters (%d) in IDEN section, skipping it", (int)count);
        skip_bytes(stream, length - 4);
        return 1;
    }
    if (length < 7) {
        if (!identity_clusters_alloc())
            complain("!Skipping IDEN section.");
        else
            cluster_count = (int)count;
        return 1;
    }
    // The records in one piece: a 16-bit bead index and its cluster byte.
    Payload p;
    if (!read_payload(stream, "IDEN", (size_t)length - 4, p))
        return 0;
    int records = p.records(0, 3, (length - 4) / 3);
    const unsigned char *b = p.bytes.get();
    // The section comes before the beads: the storage grows to the beads
    // its indices name, up to the most beads whose clusters are written.
    const int allowed = std::max(bead_capacity, IDEN_BEAD_LIMIT);
    int highest = -1;
    for (int r = 0; r < records; ++r) {
        int index = be16_at(b + 3 * r);
        if (index >= allowed) {
            complain_dd("Offset (%d) greater than maximum allowed (%d).\n", index, allowed - 1);
            return 0;
        }
        highest = std::max(highest, index);
    }
    if (!grow_beads_to_hold(highest + 1LL))
        return 0;
    if (!identity_clusters_alloc()) {
        complain("!Skipping IDEN section.");
        return 1;
    }
    cluster_count = (int)count;
    for (int r = 0; r < records; ++r, b += 3)
        bead_clusters[be16_at(b)] = (int8_t)b[2];
    return 1;
}

int read_view_section(FILE *stream)
{
    unsigned char length[4];
    if (fread(length, 1, 4, stream) != 4 || fread(view_rotation, 1, sizeof(double) * 16, stream) != sizeof(double) * 16) {
        complain("!Read error.");
        return 0;
    }
    return 1;
}

int read_iter_section(FILE *stream)
{
    int32_t value = 0;
    read_be32_int(&value, stream);
    loaded_iteration = value;
    return 1;
}

int read_date_section(FILE *stream)
{
    read_be32(&loaded_save_time, stream);
    return 1;
}

int read_frac_section(FILE *stream, RationalFraction *fraction)
{
    int32_t length = 0;
    read_be32_int(&length, stream);
    if (length == 4) {
        read_be16_int(&fraction->p, stream);
        read_be16_int(&fraction->q, stream);
    } else if (length == 8) {
        read_be32_int(&fraction->p, stream);
        read_be32_int(&fraction->q, stream);
    } else {
        complain_d("Unknown size of %d for FRAC chunk.", length);
        skip_bytes(stream, length);
    }
    return 1;
}

int read_comm_section(FILE *stream)
{
    int32_t length = 0;
    if (!read_be32_int(&length, stream))
        return 0;
    if (length > COMM_LINE_MAX) {
        complain("!Command line too long in COMM section.");
        return 0;
    }
    if (length < 0) {
        complain_d("!bad length (%d) for `COMM' section", length);
        return 0;
    }
    char line[STDIN_LINE_BUFFER] = {0};
    if (length > 0 && fread(line, 1, (size_t)length, stream) != (size_t)length) {
        complain("!Read error.");
        return 0;
    }
    line[length] = 0;
    // The command sees the link as far as it is built: the components whose
    // beads have not come yet (opened by `comp`, no bead section so far)
    // are left out while it runs, since every command may take each
    // component to have a bead.
    std::vector<std::pair<int, Component>> waiting;
    int all_components = component_count, built = 0;
    for (int c = 0; c < all_components; ++c) {
        if (component_table[c].last < component_table[c].first)
            waiting.push_back({c, component_table[c]});
        else
            component_table[built++] = component_table[c];
    }
    component_count = built;
    int beads = bead_count;
    // The file's line is confined, and so is every line it keeps to run
    // later: it starts no program, writes no file and sets no location.
    {
        LineOriginScope from_file(LINE_FROM_LOADED_FILE);
        run_command_line(line);
    }
    if (bead_count != beads || component_count != built) {
        // A command that changed the link leaves no component open, and the
        // components that were waiting for their beads are gone.
        current_component = -1;
        return 1;
    }
    // The waiting components come back in their places.
    for (int c = all_components - 1, w = (int)waiting.size() - 1; c >= 0; --c)
        component_table[c] = w >= 0 && waiting[w].first == c ? waiting[w--].second : component_table[--built];
    component_count = all_components;
    return 1;
}

int read_thol_section(FILE *stream)
{
    int32_t length;
    if (!read_length(stream, "THOL", &length))
        return 0;
    if (length < 16) {
        complain("!Non-positive number of tangle holders.");
        return 0;
    }
    int h = length / 16;
    if (tangle_holder_count + h > MAX_TANGLE_HOLDERS) {
        snprintf(message_buffer, sizeof message_buffer, "\n *** too many (%d) tangle holders\n\n", tangle_holder_count + h);
        print_message(message_buffer);
        skip_bytes(stream, length);
        return 1;
    }
    // A bead number names one of the beads this file brought: its size is
    // checked as read, before it is negated or shifted by the beads that a
    // combining load found.
    const int32_t file_beads = bead_count - load_bead_offset;
    std::vector<TangleHolder> holders((size_t)h);
    bool good = true;
    int64_t bad_bead = 0;
    for (TangleHolder &t : holders) {
        t.hand = 0;
        t.mass = 1.0;
        t.valid = 0;
        for (int32_t &b : t.beads) {
            int32_t v = 0;
            read_be32_int(&v, stream);
            if (v <= -file_beads || v >= file_beads) {
                if (good)
                    bad_bead = (v < 0 ? -(int64_t)v : (int64_t)v) + load_bead_offset;
                good = false;
                b = 0;
                continue;
            }
            if (v < 0) {
                t.hand = 1;
                v = -v;
            }
            b = v + load_bead_offset;
        }
    }
    skip_bytes(stream, length - 16 * h);
    if (!good) {
        char text[120];
        snprintf(text, sizeof text, "!bead number (%lld) of a tangle holder is not in the link, skipping THOL section",
                 (long long)bad_bead);
        complain(text);
        return 1;
    }
    for (const TangleHolder &t : holders)
        tangle_holder_table[tangle_holder_count++] = t;
    return 1;
}

// ---------------------------------------------------------------------------
// Unknown sections and the section loop
// ---------------------------------------------------------------------------

static bool is_upper(char c)
{
    return c >= 'A' && c <= 'Z';
}

int skip_unknown_section(FILE *stream, const char *tag)
{
    if (sv::Debug)
        print_message_s("found `%s' section, skipping\n", tag);
    if (!is_upper(tag[0]))
        return 1;
    if (!is_upper(tag[1])) {
        int32_t value = 0;
        read_be32_int(&value, stream);
        if (sv::Debug)
            print_message_d("Reading data (int) %d\n", value);
        return 1;
    }
    return skip_section_by_length(stream, 0, SKIP_UNKNOWN_TAG);
}

int skip_section_by_length(FILE *stream, int extra, SectionSkip kind)
{
    uint32_t length = 0;
    bool read = read_be32(&length, stream);
    if (kind == SKIP_UNKNOWN_TAG && sv::Debug)
        print_message_d("Skipping %d bytes.\n", (int)length);
    if (!read && kind == SKIP_OTHER_SUBSYSTEM)
        return 0;
    if (length >= SECTION_LENGTH_LIMIT) {
        complain_d(kind == SKIP_UNKNOWN_TAG ? "Unknown section has anomolous length of %d bytes."
                                            : "!bad length (%d) for a section",
                   (int)length);
        return 0;
    }
    skip_bytes(stream, (int)length + extra);
    return 1;
}

static int read_frac_into_loaded(FILE *stream)
{
    return read_frac_section(stream, &loaded_fraction);
}

static int read_cube_hook(FILE *stream)
{
    return read_cube_for_component(stream);
}

// The known tags in the order they are tested; `endf` ends the loop.
// The sections of other subsystems have no reader until their owner sets
// one; until then they are skipped like unknown sections.
SectionReader section_readers[SECTION_READER_COUNT] = {
    {"comp", read_comp_section},   {"LOCF", read_locf_section},       {"LOCS", read_locs_section},
    {"Attr", read_attr_section},   {"COMM", read_comm_section},       {"LOCD", read_locd_section},
    {"LOCC", read_locc_section},   {"LOCI", read_loci_section},       {"IDEN", read_iden_section},
    {"VIEW", read_view_section},   {"COLR", read_colr_section},       {"Iter", read_iter_section},
    {"Date", read_date_section},   {"CUBE", read_cube_hook},          {"WORM", nullptr},
    {"BLOK", nullptr},             {"TRIA", nullptr},                 {"ATGC", nullptr},
    {"Twst", handle_Twst_section}, {"Mcyl", read_mcyl_section},       {"THOL", read_thol_section},
    {"NAME", read_name_section},   {"NAMC", read_namc_section},       {"META", read_meta_section},
    {"DNAL", nullptr},             {"CELT", nullptr},                 {"FRAC", read_frac_into_loaded},
};

int set_section_reader(const char *tag, int (*read)(FILE *stream))
{
    for (SectionReader &s : section_readers)
        if (memcmp(s.tag, tag, 4) == 0) {
            s.read = read;
            return 1;
        }
    return 0;
}

int read_knot_sections(FILE *stream)
{
    for (;;) {
        int c = fgetc(stream);
        if (c == EOF) {
            complain("!end of data before the end of the file header");
            return 0;
        }
        if (c == FORM_FEED)
            break;
    }
    fgetc(stream);
    twist_sections_seen = 0;
    current_component = -1;

    for (;;) {
        char tag[5] = {0};
        if (fread(tag, 1, 4, stream) != 4) {
            complain("!end of data before end of file");
            component_count = 0;
            bead_count = 0;
            return 0;
        }
        if (memcmp(tag, "endf", 4) == 0)
            return 1;
        int (*reader)(FILE *) = nullptr;
        for (const SectionReader &s : section_readers)
            if (memcmp(tag, s.tag, 4) == 0) {
                reader = s.read;
                break;
            }
        int ok;
        if (reader)
            ok = reader(stream);
        else {
            if (sv::Debug)
                fprintf(stderr, "\nunknown Section -->%s<--\n", tag);
            ok = skip_unknown_section(stream, tag);
        }
        if (!ok)
            return 0;
    }
}
