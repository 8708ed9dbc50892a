// Worm chains and DNA bases: worms described by segment lengths and turns
// of a moving frame, embedded as open components; the base-pair triads and
// base strings of the link; the `worm` command; the WORM, TRIA and ATGC
// sections of the native knot file.
//
// A frame is held as the 3 x 3 matrix whose rows are u, v, w; segment k's
// frame is R(theta, phi, tau) times the frame of segment k - 1 (the world
// axes before the first segment), and the segment runs along its w.
#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/common.h"
#include "model/byte_order.h"
#include "model/link.h"
#include "model/native_file.h"
#include "model/primitives.h"
#include "model/vector.h"
#include "tools/tools.h"
#include "tools/upcalls.h"

// Set to 1 by new_worm and back to 0 by free_worms, in step with worm_list being non-empty.
int worms_present = 0;
int dna_triad_count = 0;
// Also the slot that the next ATGC section fills, so the sections land in the table in file order.
int base_string_count = 0;

Worm *worm_list = nullptr;
Worm *worm_list_tail = nullptr;

DnaTriad *dna_triads = nullptr;
// Capacity in triads. dna_tables_fit compares it with bead_capacity to decide whether the table
// must be reallocated.
int dna_triad_capacity = 0;
char **base_strings = nullptr;
int base_string_capacity = 0;

// Angles here are in degrees, while the segments hold radians; new_worm converts as it draws.
WormDistributions worm_distributions = {20.0, 0.0, 1.0, 0.0, 30.0, 0.0, 30.0, 0.0, 30.0, 0.0};

namespace {

constexpr double DEG = M_PI / 180.0;
// Leaves headroom in an int for the segment_count + 1 beads that embed_worm asks for.
constexpr int WORM_SEGMENTS_MAX = 2000000000;
// Not reset by free_worms, so a number is not used again after its worm is gone.
int worm_numbers = 0;

void frame_to_mat3(Mat3 m, const Vector &u, const Vector &v, const Vector &w)
{
    m[0] = u.x, m[1] = u.y, m[2] = u.z;
    m[3] = v.x, m[4] = v.y, m[5] = v.z;
    m[6] = w.x, m[7] = w.y, m[8] = w.z;
}

}  // namespace

// The rows of r are the new axes seen from the old frame: turn about x by theta, then about the
// turned y by phi, then about the turned z by tau. With theta = 90 degrees and the others 0, row 2
// is (0, -1, 0), so w swings to -y. draw_worm_frames makes the same turns with GL calls, so the
// two must change together.
void worm_rotation(Mat3 r, double theta, double phi, double tau)
{
    double ct = cos(theta), st = sin(theta), cp = cos(phi), sp = sin(phi), cu = cos(tau), su = sin(tau);
    r[0] = cp * cu, r[1] = ct * su + st * sp * cu, r[2] = st * su - ct * sp * cu;
    r[3] = -cp * su, r[4] = ct * cu - st * sp * su, r[5] = st * cu + ct * sp * su;
    r[6] = sp, r[7] = -st * cp, r[8] = ct * cp;
}

// Undoes worm_rotation as far as the matrix goes, but phi comes back between -90 and 90 degrees.
// Angles outside that range return as another triple for the same matrix: (0, 120, 0) gives phi =
// 60 with theta and tau both 180 in size.
void worm_angles_from_rotation(const Mat3 r, double *theta, double *phi, double *tau)
{
    // Row 2 is (s phi, -s theta c phi, c theta c phi) and column 0 is
    // (c phi c tau, -c phi s tau, s phi): with c phi >= 0 both angles come
    // back with their signs.  At c phi = 0 only theta + tau or theta - tau
    // is fixed; tau = 0 then leaves row 1 = (0, c theta, s theta).
    double sp = r[6] > 1.0 ? 1.0 : r[6] < -1.0 ? -1.0 : r[6];
    *phi = asin(sp);
    // Taken from the matrix entries, the cosine of phi is never negative and stays accurate near
    // 90 degrees, where the sine hardly changes.
    double cp = hypot(r[7], r[8]);
    if (cp > 1e-12) {
        *theta = atan2(-r[7], r[8]);
        *tau = atan2(-r[3], r[0]);
    } else {
        *theta = atan2(r[5], r[4]);
        *tau = 0.0;
    }
}

// Writes the worm's beads after those already in the table and refreshes each segment's u, v, w,
// start and bead from its length and angles. The component is appended last, so a worm whose frame
// fails adds none. Returns 1 on success and 0 otherwise.
int embed_worm(Worm *worm)
{
    int n = worm->segment_count;
    // A chain of n segments has n + 1 end points, hence one bead more than segments.
    if (!check_room_for_construction(n + 1, 1, 0)) {
        complain_d("!Failed to embed worm #%d", worm->number);
        return 0;
    }
    int b = bead_count;
    bead_positions[b] = worm->origin;
    Mat3 f = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int k = 0; k < n; ++k) {
        WormSegment &s = worm->segments[k];
        Mat3 r, next;
        worm_rotation(r, s.theta, s.phi, s.tau);
        // The new turn multiplies from the left because the axes are rows. The product goes to a
        // separate matrix since f is still being read.
        mat3_multiply(next, r, f);
        memcpy(f, next, sizeof f);
        set_vector(&s.u, f[0], f[1], f[2]);
        set_vector(&s.v, f[3], f[4], f[5]);
        set_vector(&s.w, f[6], f[7], f[8]);
        // f is a running product that is never renormalized, so rounding error can build up along
        // a long worm; embedding stops once the axes are no longer orthonormal.
        if (!frame_is_orthonormal(&s.u, &s.v, &s.w)) {
            print_frame(&s.u, &s.v, &s.w);
            return 0;
        }
        // A segment is identified by the bead at its start. The worm's last bead starts no segment
        // and so identifies none.
        s.start = bead_positions[b + k];
        s.bead = b + k;
        Vector step;
        // A first segment of length 2 with theta = 90 degrees has w = (0, -1, 0), so from an
        // origin of (0, 0, 0) bead 1 lands at (0, -2, 0).
        mult_vector(&step, &s.w, s.length);
        add_vector(&bead_positions[b + k + 1], &bead_positions[b + k], &step);
    }
    append_component(n + 1, 0);
    return 1;
}

// Starts from empty bead and component tables, so whatever was there that is not a worm is
// dropped. Beads are numbered in list order: two worms of 20 segments take beads 0 to 20 and 21 to
// 41.
void worm_embed_all()
{
    bead_count = 0;
    component_count = 0;
    for (Worm *w = worm_list; w; w = w->next)
        embed_worm(w);
}

// Appends a worm with segments drawn from worm_distributions; the list owns it until free_worms. A
// segment_count below 1 asks for a random count. Callers that fill in their own lengths and angles
// pass embed = 0 and embed later, so the drawn values never reach the beads.
Worm *new_worm(const Vector *origin, int embed, int segment_count)
{
    const WormDistributions &d = worm_distributions;
    if (segment_count < 1)
        segment_count = round_to_int(d.number_mean + d.number_sd * rand_gaussian());
    // A wide distribution can draw zero or less: mean 2, deviation 3 and a gaussian of -1 give -1,
    // which becomes 1 segment.
    if (segment_count < 1)
        segment_count = 1;
    if (segment_count > WORM_SEGMENTS_MAX)
        segment_count = WORM_SEGMENTS_MAX;
    Worm *worm = new Worm{};
    worm->origin = *origin;
    worm->segment_count = segment_count;
    worm->number = ++worm_numbers;
    // Sized once, before any next pointer is taken. The pointers aim into this vector, so a later
    // resize could leave them dangling.
    worm->segments.resize((size_t)segment_count);
    for (int k = 0; k < segment_count; ++k) {
        WormSegment &s = worm->segments[k];
        s.next = k + 1 < segment_count ? &worm->segments[k + 1] : nullptr;
        s.length = d.length_mean + d.length_sd * rand_gaussian();
        s.theta = (d.theta_mean + d.theta_sd * rand_gaussian()) * DEG;
        s.phi = (d.phi_mean + d.phi_sd * rand_gaussian()) * DEG;
        s.tau = (d.tau_mean + d.tau_sd * rand_gaussian()) * DEG;
    }
    // Added at the tail, since list order decides both the bead numbering and the order of the
    // WORM sections in a file.
    worm->previous = worm_list_tail;
    if (worm_list_tail)
        worm_list_tail->next = worm;
    else
        worm_list = worm;
    worm_list_tail = worm;
    worms_present = 1;
    if (embed) {
        worm_embed_all();
        tools_redisplay_view();
    }
    return worm;
}

// Deletes the worms with their segments, so pointers from find_worm_segment die here. The beads
// and components are left alone, which worms_from_link relies on when it reads them afterwards.
void free_worms(int, int)
{
    while (worm_list) {
        Worm *next = worm_list->next;
        delete worm_list;
        worm_list = next;
    }
    worm_list_tail = nullptr;
    worms_present = 0;
}

// Linear search on the bead numbers set by the last embedding. A worm of 3 segments starting at
// bead 0 answers to 0, 1 and 2; its end bead 3 gives nullptr.
WormSegment *find_worm_segment(int bead)
{
    for (Worm *w = worm_list; w; w = w->next)
        for (WormSegment &s : w->segments)
            if (s.bead == bead)
                return &s;
    return nullptr;
}

// Replaces the worms by one per component, then rebuilds the link from them. Every component comes
// out open: a closed one of 6 beads becomes 6 segments and 7 beads, the last lying on the first up
// to rounding.
int worms_from_link()
{
    if (component_count <= 0) {
        complain("!No current knot or link.");
        return 0;
    }
    free_worms(0, 0);
    for (int c = 0; c < component_count; ++c) {
        const Component &comp = component_table[c];
        // first and last are both included: beads 0 to 4 have 4 edges when open and 5 when closed.
        // An open component of one bead has none and is skipped.
        int edges = comp.last - comp.first + (comp.closed ? 1 : 0);
        if (edges <= 0) {
            complain("!Inappropriate number of edges in component.");
            continue;
        }
        // Not embedded yet, because embedding rewrites the bead and component tables that this
        // loop is still reading.
        Worm *worm = new_worm(&bead_positions[comp.first], 0, edges);
        if (!worm || worm->segment_count != edges) {
            complain("!Something bad happened!");
            continue;
        }
        // The turn between consecutive frames is F_k F_(k-1)^T, taken apart
        // exactly, so that the embedding puts bead k where the knot has it.
        Mat3 previous = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        for (int k = 0; k < edges; ++k) {
            WormSegment &s = worm->segments[k];
            int i = comp.first + k;
            // The closing edge of a closed component runs from its last bead back to its first.
            int j = i == comp.last ? comp.first : i + 1;
            Vector d;
            sub_vector(&d, &bead_positions[j], &bead_positions[i]);
            // Two coincident beads give no direction and would mean a division by zero, so w then
            // falls back to the z axis.
            s.length = length_vector(&d);
            if (s.length > 0.0)
                mult_vector(&s.w, &d, 1.0 / s.length);
            else
                s.w = z_axis;
            // The edge fixes only w. The choice of u and v is made here, so the angles found need
            // not equal those of a worm that produced the beads.
            frame_around_vector(&s.u, &s.v, &s.w);
            Mat3 f, previous_t, r;
            frame_to_mat3(f, s.u, s.v, s.w);
            // The transpose of an orthonormal frame is its inverse, so r times the previous frame
            // gives f again, just as embed_worm multiplies.
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b)
                    previous_t[3 * a + b] = previous[3 * b + a];
            mat3_multiply(r, f, previous_t);
            worm_angles_from_rotation(r, &s.theta, &s.phi, &s.tau);
            memcpy(previous, f, sizeof previous);
        }
    }
    // One embedding after the loop, when all bead positions have been turned into lengths and
    // angles.
    worm_embed_all();
    tools_redisplay_view();
    return 1;
}

// Takes degrees and sets the same turn on every segment from first to last, both included: 2 to 4
// changes three segments, and 30 is stored as about 0.5236. The walk follows next, which is null
// at the end of a worm, so it does not run on into another one.
int worm_set_angles(int first, int last, double theta, double phi, double tau)
{
    WormSegment *s = find_worm_segment(first);
    if (!s) {
        complain_d("!No worm segment with ID `%d'.", first);
        return 0;
    }
    for (; s && s->bead <= last; s = s->next) {
        s->theta = theta * DEG;
        s->phi = phi * DEG;
        s->tau = tau * DEG;
    }
    // A changed turn moves all that follows it in the worm, so positions are recomputed from the
    // origin.
    worm_embed_all();
    tools_redisplay_view();
    return 1;
}

static void gl_colour(uint32_t c)
{
    // Red sits in the low byte: 0xff8000 draws with red 0, green 128 and blue 255.
    glColor3ub((GLubyte)(c & 0xff), (GLubyte)(c >> 8 & 0xff), (GLubyte)(c >> 16 & 0xff));
}

// Draws unit axes at the start of each segment from the stored angles alone, without the frames or
// beads that embed_worm keeps. The turns and shifts pile up on the GL matrix, and the push and pop
// make each worm start again from its own origin.
void draw_worm_frames(uint32_t colx, uint32_t coly, uint32_t colz)
{
    for (Worm *w = worm_list; w; w = w->next) {
        glPushMatrix();
        glTranslated(w->origin.x, w->origin.y, w->origin.z);
        for (const WormSegment &s : w->segments) {
            // GL takes degrees, and each turn acts on the axes as already turned. The order x, y,
            // z has to stay that of worm_rotation.
            glRotated(s.theta / DEG, 1, 0, 0);
            glRotated(s.phi / DEG, 0, 1, 0);
            glRotated(s.tau / DEG, 0, 0, 1);
            glBegin(GL_LINES);
            gl_colour(colx);
            glVertex3d(0, 0, 0);
            glVertex3d(1, 0, 0);
            gl_colour(coly);
            glVertex3d(0, 0, 0);
            glVertex3d(0, 1, 0);
            gl_colour(colz);
            glVertex3d(0, 0, 0);
            glVertex3d(0, 0, 1);
            glEnd();
            // After the turns, local z is the segment's w, so this shift carries the next frame to
            // the segment's end.
            glTranslated(0, 0, s.length);
        }
        glPopMatrix();
    }
}

// ---------------------------------------------------------------------------
// The triad and base-string tables
// ---------------------------------------------------------------------------

void dna_tables_fit()
{
    // The old triads are not copied to the new table. At least one element is allocated, so the
    // pointer is non-null even at capacity 0.
    if (dna_triad_capacity != bead_capacity || !dna_triads) {
        delete[] dna_triads;
        dna_triads = new DnaTriad[bead_capacity > 0 ? bead_capacity : 1]();
        dna_triad_capacity = bead_capacity;
    }
    // Each string is a separate allocation owned by the table, so all are freed before the array
    // that holds them.
    if (base_string_capacity != component_capacity || !base_strings) {
        for (int i = 0; base_strings && i < base_string_capacity; ++i)
            if (base_strings[i]) {
                print_message_d("freeing %d\n", i);
                delete[] base_strings[i];
            }
        delete[] base_strings;
        base_strings = new char *[component_capacity > 0 ? component_capacity : 1]();
        base_string_capacity = component_capacity;
    }
}

// Copies the letters into slot c and frees what was there; an index outside the table is ignored.
void set_base_string(int c, const std::string &letters)
{
    if (c < 0 || c >= base_string_capacity)
        return;
    delete[] base_strings[c];
    // The extra bytes are zero and end the string, which write_atgc_section measures with strlen.
    // `ACG' takes 5 bytes.
    base_strings[c] = new char[letters.size() + 2]();
    memcpy(base_strings[c], letters.data(), letters.size());
}

// ---------------------------------------------------------------------------
// Native-file sections
// ---------------------------------------------------------------------------

int read_worm_section(FILE *stream)
{
    uint32_t length = 0, version = 0;
    // The stream must stand just after the WORM tag, as the length is the first thing read.
    if (!read_be32(&length, stream))
        return 0;
    // The length counts 4 bytes of version and 16 per segment, but not the origin. 20 is therefore
    // one segment, and the lower bound keeps a count of 0 from reaching new_worm, where it would
    // mean a random number of segments.
    if (length < 20 || length >= SECTION_LENGTH_LIMIT) {
        complain_d("!bad length (%d) for a WORM section", (int)length);
        return 0;
    }
    // A length of 68 gives (68 - 4) / 16 = 4 segments.
    int count = (int)((length - 4) / 16);
    if (!read_be32(&version, stream))
        return 0;
    if (version != 0) {
        complain("!Illegal version code found.");
        return 0;
    }
    // Everything is read before the worm is made, so that a cut section
    // leaves no worm behind.
    Vector origin;
    double x, y, z;
    if (!read_be_float_as_double(&x, stream) || !read_be_float_as_double(&y, stream) ||
        !read_be_float_as_double(&z, stream))
        return 0;
    set_vector(&origin, x, y, z);
    std::vector<double> values((size_t)count * 4);
    for (double &v : values)
        if (!read_be_float_as_double(&v, stream))
            return 0;
    // Angles are stored in radians and go in unconverted. The segments have no frames or bead
    // numbers until the worms are embedded.
    Worm *worm = new_worm(&origin, 0, count);
    for (int k = 0; k < count; ++k) {
        WormSegment &s = worm->segments[k];
        s.length = values[4 * k];
        s.theta = values[4 * k + 1];
        s.phi = values[4 * k + 2];
        s.tau = values[4 * k + 3];
    }
    return 1;
}

// Only the origin, lengths and angles are written, one section per worm; embedding works out the
// rest. Values go out as floats, so double precision is lost.
void write_worm_sections(FILE *stream)
{
    for (const Worm *w = worm_list; w; w = w->next) {
        fwrite("WORM", 1, 4, stream);
        // Must match the count taken in read_worm_section: 20 segments give 324.
        uint32_t length = 16u * (uint32_t)w->segment_count + 4u, version = 0;
        write_be32(&length, stream);
        write_be32(&version, stream);
        write_vector_as_be_floats(&w->origin, stream);
        for (const WormSegment &s : w->segments) {
            write_double_as_be_float(&s.length, stream);
            write_double_as_be_float(&s.theta, stream);
            write_double_as_be_float(&s.phi, stream);
            write_double_as_be_float(&s.tau, stream);
        }
    }
}

int read_tria_section(FILE *stream)
{
    // Comes first, because the limit check and the writes below need a table as large as
    // bead_capacity.
    dna_tables_fit();
    uint32_t length = 0;
    if (!read_be32(&length, stream))
        return 0;
    if (length >= SECTION_LENGTH_LIMIT) {
        complain_d("!bad length (%d) for a TRIA section", (int)length);
        return 0;
    }
    // A triad is two vectors of three floats, 24 bytes. A length of 50 gives 2 triads and leaves 2
    // bytes, skipped below to reach the next section.
    int n = (int)(length / 24);
    if (dna_triad_count + n >= bead_capacity) {
        complain_d("!too many triads (%d)", dna_triad_count + n);
        return 0;
    }
    // Read in full before the table is touched, so a short section changes neither the triads nor
    // their count.
    std::vector<double> values((size_t)n * 6);
    for (double &v : values)
        if (!read_be_float_as_double(&v, stream)) {
            complain("!read failed");
            return 0;
        }
    skip_bytes(stream, (int)(length - 24u * (uint32_t)n));
    for (int k = 0; k < n; ++k) {
        DnaTriad &t = dna_triads[dna_triad_count + k];
        const double *p = &values[6 * (size_t)k];
        Vector u, v, w;
        set_vector(&u, p[0], p[1], p[2]);
        set_vector(&v, p[3], p[4], p[5]);
        // Makes the triad orthonormal, with u keeping its direction and v only choosing the plane.
        // From u = (2, 0, 0) and v = (1, 1, 0) come u = (1, 0, 0), w = (0, 0, 1) and v = (0, 1,
        // 0).
        normalize_vector(&t.u, &u);
        cross_vector(&w, &t.u, &v);
        normalize_vector(&t.w, &w);
        cross_vector(&t.v, &t.w, &t.u);
    }
    dna_triad_count += n;
    return 1;
}

// Writes one triad per bead of component c, looked up by bead number. w is left out because
// read_tria_section rebuilds it from u and v.
int write_tria_section(FILE *stream, int c)
{
    if (c < 0 || c >= component_count || !dna_triads)
        return 0;
    const Component &comp = component_table[c];
    fwrite("TRIA", 1, 4, stream);
    uint32_t length = 24u * (uint32_t)(comp.last - comp.first + 1);
    write_be32(&length, stream);
    for (int i = comp.first; i <= comp.last; ++i) {
        // A bead past the end of the table gets a default triad, so the data still fills the
        // length already written.
        const DnaTriad &t = i < dna_triad_capacity ? dna_triads[i] : DnaTriad{};
        write_vector_as_be_floats(&t.u, stream);
        write_vector_as_be_floats(&t.v, stream);
    }
    return 1;
}

int read_atgc_section(FILE *stream)
{
    dna_tables_fit();
    if (base_string_count + 1 >= base_string_capacity) {
        complain_d("!too many ATGC sections (%d)", base_string_count + 1);
        return 0;
    }
    uint32_t length = 0;
    if (!read_be32(&length, stream))
        return 0;
    if (length >= SECTION_LENGTH_LIMIT) {
        complain_d("!bad length (%d) for an ATGC section", (int)length);
        return 0;
    }
    std::string letters(length, '\0');
    if (length > 0 && fread(&letters[0], 1, length, stream) != length) {
        complain("!read failed");
        return 0;
    }
    // Stored and counted only after a full read, so a failed section uses up no slot.
    set_base_string(base_string_count, letters);
    ++base_string_count;
    return 1;
}

int write_atgc_section(FILE *stream, int c)
{
    if (c < 0 || c >= component_count || !base_strings || c >= base_string_capacity || !base_strings[c])
        return 0;
    const Component &comp = component_table[c];
    int letters = (int)strlen(base_strings[c]), beads = comp.last - comp.first + 1;
    // Checked before the tag is written, so a refused component leaves nothing in the file.
    if (letters != beads) {
        snprintf(message_buffer, sizeof message_buffer, "!length mismatch (%d != %d) for component #%d", letters,
                 beads, c);
        complain(message_buffer);
        return 0;
    }
    fwrite("ATGC", 1, 4, stream);
    uint32_t length = (uint32_t)letters;
    write_be32(&length, stream);
    fwrite(base_strings[c], 1, (size_t)letters, stream);
    return 1;
}

// ---------------------------------------------------------------------------
// The `worm` command
// ---------------------------------------------------------------------------

static void print_worm_distributions()
{
    const WormDistributions &d = worm_distributions;
    snprintf(message_buffer, sizeof message_buffer, "number: (%.1f, %.1f), edge: (%.3f, %.3f),\n", d.number_mean,
             d.number_sd, d.length_mean, d.length_sd);
    print_message(message_buffer);
    snprintf(message_buffer, sizeof message_buffer, "theta: (%.1f, %.1f), phi (%.1f, %.1f), tau (%.1f, %.1f)\n",
             d.theta_mean, d.theta_sd, d.phi_mean, d.phi_sd, d.tau_mean, d.tau_sd);
    print_message(message_buffer);
}

// Returns 1 on every path, including after a complaint.
int worm_command(CommandArgs &args)
{
    const int n = args.nargs;
    // words is shifted by one against kinds, ints and reals: in `worm theta 30 5', words[1] is
    // theta while 30 is reals[1].
    const char *w1 = n >= 1 ? args.words[1] : "";
    auto number = [&](int k) { return k < n && is_number_kind(args.kinds[k]); };
    WormDistributions &d = worm_distributions;
    double *mean = nullptr, *sd = nullptr;
    if (n >= 1 && (match_prefix(w1, "edge") || match_prefix(w1, "length")))
        mean = &d.length_mean, sd = &d.length_sd;
    else if (n >= 1 && match_prefix(w1, "number"))
        mean = &d.number_mean, sd = &d.number_sd;
    else if (n >= 1 && match_prefix(w1, "theta"))
        mean = &d.theta_mean, sd = &d.theta_sd;
    else if (n >= 1 && match_prefix(w1, "phi"))
        mean = &d.phi_mean, sd = &d.phi_sd;
    else if (n >= 1 && match_prefix(w1, "tau"))
        mean = &d.tau_mean, sd = &d.tau_sd;
    // Both numbers are checked before either is stored, so a bad line leaves the distribution as
    // it was.
    if (mean) {
        if (n != 3 || !number(1) || !number(2)) {
            complain("!Inappropriate use of `worm' command!");
            return 1;
        }
        *mean = args.reals[1];
        *sd = args.reals[2];
        print_worm_distributions();
        return 1;
    }
    // free_worms leaves the beads in place, so a second command clears those.
    if (n >= 1 && (match_prefix(w1, "squish") || match_prefix(w1, "delete"))) {
        free_worms(0, 0);
        execute_command_text("delete all");
        return 1;
    }
    if (n >= 1 && match_prefix(w1, "set")) {
        // `all' stands where a segment number would, at words[2] or argument 1, so the number
        // check then starts at argument 2.
        bool all = n >= 2 && strcmp(args.words[2], "all") == 0;
        for (int k = all ? 2 : 1; k < n; ++k)
            if (!number(k)) {
                complain("!Inappropriate use of `worm' command!");
                return 1;
            }
        // `worm set 7' only prints. Three angles after one ID set that segment, and after two IDs
        // the whole range: `worm set 2 4 10 20 30' turns segments 2 to 4.
        if (n == 2 && !all) {
            WormSegment *s = find_worm_segment(args.ints[1]);
            if (!s) {
                complain_d("!No worm segment with ID `%d'.", args.ints[1]);
                return 1;
            }
            snprintf(message_buffer, sizeof message_buffer, "worm segment #%d: theta = %f, phi = %f, tau = %f\n",
                     args.ints[1], s->theta / DEG, s->phi / DEG, s->tau / DEG);
            print_message(message_buffer);
        } else if (n == 5 && all) {
            worm_set_angles(0, INT32_MAX, args.reals[2], args.reals[3], args.reals[4]);
        } else if (n == 5) {
            worm_set_angles(args.ints[1], args.ints[1], args.reals[2], args.reals[3], args.reals[4]);
        } else if (n == 6 && !all) {
            worm_set_angles(args.ints[1], args.ints[2], args.reals[3], args.reals[4], args.reals[5]);
        } else {
            complain("!Inappropriate use of `worm' command!");
        }
        return 1;
    }
    if (n >= 1 && match_prefix(w1, "current")) {
        worms_from_link();
        return 1;
    }
    // Bare `worm' starts at the world origin, three numbers start it elsewhere, and the 0 passed
    // on lets new_worm draw the segment count.
    if (n == 0 || (n == 3 && number(0) && number(1) && number(2))) {
        Vector origin = {0, 0, 0};
        if (n == 3)
            set_vector(&origin, args.reals[0], args.reals[1], args.reals[2]);
        new_worm(&origin, 1, 0);
        return 1;
    }
    complain("!Inappropriate use of `worm' command!");
    return 1;
}
