// DNA looping results: the knots before and after recombination, the
// Holliday-junction picture, the record file of solutions, the text report
// and knot files of a solution and their reading, browsing of numbered
// solutions, and the DNAL section of the native knot file.
#include <cmath>
#include <cstring>
#include <string>

#include "common/common.h"
#include "common/output_files.h"
#include "model/byte_order.h"
#include "model/files.h"
#include "model/link.h"
#include "model/load.h"
#include "model/native_file.h"
#include "model/primitives.h"
#include "model/vector.h"
#include "physics/measures.h"
#include "physics/upcalls.h"
#include "tools/tools.h"
#include "tools/upcalls.h"

// Turns a found solution into links, pictures, files and log records, and brings saved solutions
// back. The two recombination cases live as the snapshots "inv" and "dir"; loading one sets
// dna_loop_type, whose low two bits name the case and whose other bits record what was built on
// it. The pre, post and Holliday makers start from such a two-component link and append pieces
// joining the four site points held in ldna. Reading a numbered solution refills both snapshots,
// and dnal_present is the gate that the makers, the report and the DNAL writer test first.
int dnal_present = 0;
// Set while the Holliday colours and radii are in force, which is also the time during which
// held_cyl_rad is meaningful.
int ldna_holliday_shown = 0;
int32_t ldna_browse_index = 0, ldna_browse_count = 1000, ldna_browse_digits = 3;

namespace {

constexpr double DEG = M_PI / 180.0;

// The open record file: written into a new file beside its name, which
// replaces the file only when it is closed with every write done.
struct RecordFile {
    // Non-null exactly while recording; it is a copy of out.stream, which does the real
    // bookkeeping.
    FILE *stream = nullptr;
    OutputFile out;
    std::string name;
    // The number of the coming record and of the first one, so next - first is the count written.
    int next = 0, first = 0;
    double opened = 0;
} record;

// The user's cylinder radius, kept while the Holliday picture changes it.
double held_cyl_rad = 0;

void verbose_message(const char *text)
{
    if (sv::verbose)
        print_message(text);
}

// Runs one formatted command without echo. Formats with no conversion may leave x out, since
// printf ignores surplus arguments.
void quiet(const char *format, double x = 0)
{
    char line[160];
    snprintf(line, sizeof line, format, x);
    execute_silently(line);
}

// Q = p - 1.02 close dir, in unit-sphere units (close is the collision
// distance in the world).
void pulled_back(Vector *q, Vector *reversed, const Vector *p, const Vector *dir)
{
    // Dividing by the radius turns a world distance into unit-sphere units: close 0.5 on a sphere
    // of radius 10 gives 0.051, which is 0.51 in the world, 2% more than the collision distance.
    const double k = 1.02 * sv::close / ldna_sphere_radius();
    set_vector(q, p->x - k * dir->x, p->y - k * dir->y, p->z - k * dir->z);
    set_vector(reversed, -dir->x, -dir->y, -dir->z);
}

void join_points(const Vector *a, const Vector *da, const Vector *b, const Vector *db)
{
    // The Bezier arc takes unit-sphere points and the end directions, with a length of 1.3 times
    // the straight gap. The line ignores the directions and is appended as a two-bead component in
    // world coordinates.
    if (ldna.join == 1) {
        dna_fit_bezier_arc(a, da, b, db, 5, 1.3 * distance_vector(a, b));
        return;
    }
    const Vector c = ldna_sphere_centre();
    const double r = ldna_sphere_radius();
    Vector ends[2];
    set_vector(&ends[0], c.x + r * a->x, c.y + r * a->y, c.z + r * a->z);
    set_vector(&ends[1], c.x + r * b->x, c.y + r * b->y, c.z + r * b->z);
    ldna_append_component(ends, 2);
}

// A chord p-q of two edges through its midpoint, in the world.
void add_chord(const Vector *p, const Vector *q)
{
    const Vector c = ldna_sphere_centre();
    const double r = ldna_sphere_radius();
    Vector points[3];
    set_vector(&points[0], c.x + r * p->x, c.y + r * p->y, c.z + r * p->z);
    set_vector(&points[2], c.x + r * q->x, c.y + r * q->y, c.z + r * q->z);
    // The world ends must be in place first, since the midpoint is taken from them.
    midpoint_vector(&points[1], &points[0], &points[2]);
    ldna_append_component(points, 3);
}

std::string solution_name(int index)
{
    char text[32];
    // Pads with zeros but doesn't cut: with 3 digits, 7 becomes "007" and 1000 stays "1000".
    snprintf(text, sizeof text, "%0*d", (int)ldna_browse_digits, index);
    return text;
}

bool opens(const std::string &name)
{
    FILE *f = nullptr;
    const int quiet = missing_file_quiet;
    // A failed probe is an expected answer here, so the complaint about a missing file is held
    // back and the previous setting restored straight afterwards.
    missing_file_quiet = 1;
    const int found = open_file_quietly(name.c_str(), "rb", &f);
    missing_file_quiet = quiet;
    // The file was opened just to learn whether it can be; the loader opens it again by name.
    if (found && f)
        fclose(f);
    return found && f;
}

} // namespace

int ldna_fetch(int type)
{
    // Cleared first so that the checks below see the type brought by the snapshot and not one left
    // from the previous link. A failure for want of a solution therefore also leaves the type at
    // 0.
    dna_loop_type = 0;
    if (!dnal_present) {
        complain("!No solution found.");
        return 0;
    }
    verbose_message(type == LDNA_INVERSE ? "\n\nload \\inv\n" : "\n\nload \\dir\n");
    // Replaces the link on view, so anything appended to it earlier is gone.
    snapshot_load(type == LDNA_INVERSE ? "inv" : "dir", SNAPSHOT_REPLACE);
    if (type == LDNA_INVERSE && dna_loop_type != LDNA_INVERSE) {
        complain("!DNA loop type is not INVERSE as expected.");
        return 0;
    }
    if (type == LDNA_DIRECT && dna_loop_type != LDNA_DIRECT) {
        complain("!DNA loop type is not DIRECT as expected.");
        return 0;
    }
    return 1;
}

void dna_make_pre_post(int which)
{
    if (!dnal_present) {
        complain("!dna_make_pre_post(): No solution found.");
        return;
    }
    // Two open components are taken as a solution not yet joined and used as they stand. Anything
    // else, such as a pre knot made a moment ago, is replaced by a fresh copy of its own case.
    const bool two_open = component_count == 2 && !component_table[0].closed && !component_table[1].closed;
    if (!two_open) {
        // Masking drops the pre, post and Holliday bits, so the case can still be told after one
        // of those was made.
        const int type = dna_loop_type & 3;
        if (type != LDNA_INVERSE && type != LDNA_DIRECT) {
            complain_d("!Found value of %d. Don't know what to do, panicking...", dna_loop_type);
            return;
        }
        verbose_message(type == LDNA_INVERSE ? "\n\nFetching `inv' knot...\n" : "\n\nFetching `dir' knot...\n");
        ldna_fetch(type);
    }
    if (component_count != 2) {
        complain("!Wrong number of components, try loading `inv' or `dir' knot.");
        return;
    }
    // ldna_fetch zeroes the type before it loads, so a load that brought no type is stopped here.
    if ((dna_loop_type & 3) == 0) {
        complain("!Can't tell if this is a DIRECT or INVERSE case, panicking...");
        return;
    }
    Vector qt, qu, qv, qw, rt, ru, rv, rw;
    // Each joining piece starts a little behind its site point, against the loop's direction
    // there, and runs on along the reversed direction.
    pulled_back(&qt, &rt, &ldna.t0, &ldna.dir_t);
    pulled_back(&qu, &ru, &ldna.u0, &ldna.dir_u);
    pulled_back(&qv, &rv, &ldna.v0, &ldna.dir_v);
    pulled_back(&qw, &rw, &ldna.w0, &ldna.dir_w);
    // Pre pairs t with u and v with w. Post exchanges partners, giving t with w and u with v.
    if (which == 103) {
        join_points(&qt, &rt, &qu, &ru);
        join_points(&qv, &rv, &qw, &rw);
        // Or-ed in so that the low bits keep the case, which the caption and a later fetch both
        // need.
        dna_loop_type |= LDNA_PRE;
    } else {
        join_points(&qt, &rt, &qw, &rw);
        join_points(&qu, &ru, &qv, &rv);
        dna_loop_type |= LDNA_POST;
    }
    // The appended pieces are separate components until now; they are relinked before the command
    // that joins the ends.
    relink_all_components();
    execute_command_text("join all");
}

void dna_make_holliday_junction()
{
    sv::hincr = 0;
    if (!dnal_present) {
        complain("!dna_make_holliday_junction(): No solution found.");
        return;
    }
    const int type = dna_loop_type & 3;
    // The case must be known, because it selects which snapshot to load.
    if (type != LDNA_INVERSE && type != LDNA_DIRECT) {
        complain("!Don't know what to do, panicking...");
        return;
    }
    verbose_message(type == LDNA_INVERSE ? "\n\nFetching `inv' knot...\n" : "\n\nFetching `dir' knot...\n");
    // Loaded afresh even if the right link is on view, so the chords are added to the bare
    // solution and not to an earlier picture.
    if (!ldna_fetch(type))
        return;
    // The display's own lines run silently; the `silent' setting is left
    // as the user had it.
    dna_loop_type |= LDNA_HOLLIDAY;
    quiet("colour on");
    // Taken before the commands below, so that ldna_undo_holliday can give the user's value back.
    held_cyl_rad = sv::cyl_rad;
    quiet("mcyl all %f", sv::cyl_rad);
    // The order of these four calls fixes the component numbers used below. After loops 0 and 1,
    // t0-u0 and v0-w0 become 2 and 3, the pairs of the pre knot, while u0-v0 and t0-w0 become 4
    // and 5, the pairs of the post knot.
    add_chord(&ldna.t0, &ldna.u0);
    add_chord(&ldna.v0, &ldna.w0);
    add_chord(&ldna.u0, &ldna.v0);
    add_chord(&ldna.t0, &ldna.w0);
    // Has to precede the commands below, which address the new components by number.
    relink_all_components();
    // Draws the chords at half the loops' thickness: a radius of 0.4 becomes 0.2 for components 2
    // to 5.
    quiet("mcyl 2 5 %f", held_cyl_rad / 2);
    quiet("colour 2 3 red");
    quiet("colour 4 5 green");
    ldna_holliday_shown = 1;
}

void ldna_undo_holliday()
{
    // Makes repeated calls harmless: without a picture the held radius means nothing and must not
    // be written back.
    if (!ldna_holliday_shown)
        return;
    ldna_holliday_shown = 0;
    // Puts back display settings alone; the chords and the Holliday bit of the loop type stay as
    // they are.
    sv::cyl_rad = held_cyl_rad;
    quiet("mcyl off");
    quiet("colour off");
}

// ---------------------------------------------------------------------------
// The record file
// ---------------------------------------------------------------------------

void ldna_csv_open(const char *name, int start, int)
{
    // One record file at a time: opening another finishes the first, with its report.
    if (record.stream)
        ldna_csv_close();
    // The extension is appended to whatever name comes in: "run" gives run.csv, and a null or
    // empty name gives loop.csv.
    std::string file = std::string(name && *name ? name : "loop") + ".csv";
    if (!open_output_searched(file.c_str(), "w", record.out))
        return;
    FILE *f = record.out.stream;
    record.stream = f;
    record.name = file;
    // Numbering may start anywhere; both counters start equal, so the count written is 0.
    record.first = record.next = start;
    snprintf(message_buffer, sizeof message_buffer, "Recording data on file `%s' (starting at record #%d).\n",
             file.c_str(), start);
    print_message(message_buffer);
    // These headings and the format in ldna_csv_record must keep the same columns in the same
    // order: the number, 6 inverse values, 8 direct values, 4 angles, 2 further angles, 6
    // distances and the number again.
    fputs("record, ", f);
    fputs("acni,swi,acni tot,swi tot,len0i,len1i,  ", f);
    fputs("acnd,swd,acnd tot,swd tot,acnd post,swd post,len0d,len1d,  ", f);
    fputs("angt,angu,angv,angw,  intang,arc,  ", f);
    fputs("t0-u0,t0-v0,t0-w0,u0-v0,u0-w0,v0-w0,  ", f);
    fputs("record\n", f);
    fflush(f);
    // Start of the interval from which closing works out the records per second.
    wall_seconds(&record.opened);
}

bool ldna_csv_is_open()
{
    return record.stream != nullptr;
}

void ldna_csv_record()
{
    // With no file open a record is silently dropped, so callers need not ask first.
    if (!record.stream)
        return;
    const LdnaState &s = ldna;
    // The four angles are measured between each direction and its own site point, in degrees: 0
    // points straight out of the sphere and 90 runs along it. The min stops rounding above 1 from
    // making acos return NaN.
    fprintf(record.stream,
            "%d, %f,%f,%f,%f,%f,%f, %f,%f,%f,%f,%f,%f,%f,%f,  %f,%f,%f,%f, %f,%f, %f,%f,%f,%f,%f,%f,  %d\n",
            record.next, s.inv.acn, s.inv.writhe, s.inv.acn_total, s.inv.writhe_total, s.inv.length[0],
            s.inv.length[1], s.dir.acn, s.dir.writhe, s.dir.acn_total, s.dir.writhe_total, s.acn_post,
            s.writhe_post, s.dir.length[0], s.dir.length[1], acos(std::min(1.0, dot_vector(&s.dir_t, &s.t0))) / DEG,
            acos(std::min(1.0, dot_vector(&s.dir_u, &s.u0))) / DEG,
            acos(std::min(1.0, dot_vector(&s.dir_v, &s.v0))) / DEG,
            acos(std::min(1.0, dot_vector(&s.dir_w, &s.w0))) / DEG, s.interior_angle, s.last_arc,
            distance_vector(&s.t0, &s.u0), distance_vector(&s.t0, &s.v0), distance_vector(&s.t0, &s.w0),
            distance_vector(&s.u0, &s.v0), distance_vector(&s.u0, &s.w0), distance_vector(&s.v0, &s.w0),
            record.next);
    // Flushed after each record, so finished rows do not sit in the buffer through a long search.
    fflush(record.stream);
    ++record.next;
}

void ldna_csv_close()
{
    if (!record.stream)
        return;
    // Cleared before the close is attempted, so recording has ended even if the file can't be put
    // in place.
    record.stream = nullptr;
    // Nothing is reported written unless the whole file is in place.
    if (!output_close_checked(record.out, record.name.c_str()))
        return;
    // With a start of 100 and three records, next is 103: the message names #100 to #102 and a
    // total of 3.
    const int written = record.next - record.first;
    if (written > 0) {
        snprintf(message_buffer, sizeof message_buffer,
                 "Data written (records #%d to #%d) to file `%s', (%d records total).\n", record.first,
                 record.next - 1, record.name.c_str(), written);
        print_message(message_buffer);
        double now = 0;
        wall_seconds(&now);
        const double took = now - record.opened;
        // A clock that shows no time passed would otherwise lead to a division by zero.
        if (took > 0) {
            char duration[64];
            format_duration(duration, took);
            snprintf(message_buffer, sizeof message_buffer,
                     "Elapsed time between file open and close is %s (%.1f records per second)\n", duration,
                     written / took);
            print_message(message_buffer);
        }
    } else {
        print_message("No records written.\n");
    }
}

// ---------------------------------------------------------------------------
// The report and knot files
// ---------------------------------------------------------------------------

static bool measure_and_save(int type, const std::string &file)
{
    const bool inverse = type == LDNA_INVERSE;
    snapshot_load(inverse ? "inv" : "dir", SNAPSHOT_REPLACE);
    // The comparison below is with the bare type, not its low bits, so a snapshot marked pre, post
    // or Holliday is refused as well.
    if (component_count != 2) {
        complain(inverse ? "`inv' knot (inverse) not found" : "`dir' knot (direct) not found");
        return false;
    }
    if (dna_loop_type != type) {
        complain(inverse ? "!DNA loop type is not INVERSE as expected." : "!DNA loop type is not DIRECT as expected.");
        return false;
    }
    LdnaLoops &loops = inverse ? ldna.inv : ldna.dir;
    loops.acn = ldna_acn(7);
    // Read straight after ldna_acn, before another measurement can replace it.
    loops.writhe = writhe_sum;
    for (int k = 0; k < 2; ++k) {
        const Component &c = component_table[k];
        double length = 0;
        // Sums the segments from the first bead to the last without a closing one, as the loops
        // are open: four beads give three segments.
        for (int i = c.first; i < c.last; ++i)
            length += distance_vector(&bead_positions[i], &bead_positions[i + 1]);
        loops.length[k] = length;
    }
    // Saved after measuring, so that a DNAL section written with the knot can carry these new
    // values and not the previous ones.
    std::string line = "save " + file;
    execute_command_text(line.c_str());
    return true;
}

static void report_vector(FILE *f, const char *name, const Vector &v)
{
    fprintf(f, "%s = %f %f %f\n", name, v.x, v.y, v.z);
}

void ldna_write_results(const char *name)
{
    if (!dnal_present) {
        complain("!No DNA loop solution found");
        return;
    }
    // The name is a stem: "loop" leads to loopI.k, loopD.k and loop.txt.
    const std::string base = name && *name ? name : "loop";
    const std::string file_i = base + "I.k", file_d = base + "D.k", file_txt = base + ".txt";
    // "del all" takes the line's one undo point: `undo` brings the link back.
    execute_command_text("del all");
    // Inverse first, then direct, which is the link left on view. The report below prints the
    // lengths, ACN and writhe that these calls store, so it can't be written before them.
    if (!measure_and_save(LDNA_INVERSE, file_i) || !measure_and_save(LDNA_DIRECT, file_d))
        return;

    OutputFile out;
    // Opened once both knots are measured and the save commands given, so a solution that fails
    // its checks leaves no new report.
    if (!open_output_searched(file_txt.c_str(), "w", out))
        return;
    FILE *f = out.stream;
    const LdnaState &s = ldna;
    const double r = ldna_sphere_radius();
    fputs("Point locations (on unit sphere)\n", f);
    report_vector(f, "t0", s.t0);
    report_vector(f, "u0", s.u0);
    report_vector(f, "v0", s.v0);
    report_vector(f, "w0", s.w0);
    fputs("\nLinear and angular distances (on unit sphere)\n", f);
    const Vector *points[4] = {&s.t0, &s.u0, &s.v0, &s.w0};
    const char *const pair_names[6] = {"t0 to u0", "t0 to v0", "t0 to w0", "u0 to v0", "u0 to w0", "v0 to w0"};
    // Indices into t, u, v, w, shared by the point distances and the direction angles. Its order
    // must match both name tables and the picks of dir_angles further down.
    const int pairs[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
    for (int k = 0; k < 6; ++k) {
        const Vector *a = points[pairs[k][0]], *b = points[pairs[k][1]];
        // Left unclamped here because acos gets the clamped form; points on the unit sphere can
        // give a product just above 1.
        double c = dot_vector(a, b);
        fprintf(f, "%s = %f   %f\n", pair_names[k], distance_vector(a, b), acos(c > 1 ? 1 : c < -1 ? -1 : c) / DEG);
    }
    fputs("\nLoop end vectors\n", f);
    report_vector(f, "dir_t", s.dir_t);
    report_vector(f, "dir_u", s.dir_u);
    report_vector(f, "dir_v", s.dir_v);
    report_vector(f, "dir_w", s.dir_w);
    fputs("\nDirection cosines and angles\n", f);
    const Vector *dirs[4] = {&s.dir_t, &s.dir_u, &s.dir_v, &s.dir_w};
    const char *const dir_names[6] = {"dir_t to dir_u", "dir_t to dir_v", "dir_t to dir_w",
                                      "dir_u to dir_v", "dir_u to dir_w", "dir_v to dir_w"};
    double dir_angles[6];
    for (int k = 0; k < 6; ++k) {
        double c = dot_vector(dirs[pairs[k][0]], dirs[pairs[k][1]]);
        // Clamped in place this time, since the cosine itself is printed too.
        c = c > 1 ? 1 : c < -1 ? -1 : c;
        dir_angles[k] = acos(c) / DEG;
        fprintf(f, "%s  %f  %f\n", dir_names[k], c, dir_angles[k]);
    }
    fputs("\nUser set parameters\n", f);
    fprintf(f, "Arc angle t0/u0 and v0/w0 range = %f to %f\n", s.arc_min, s.arc_max);
    fprintf(f, "Cone angle range = %f\n", s.cone);
    fprintf(f, "Fan angle range = %f\n", s.fangle);
    // Entry 2 is the pair {0, 3}, t with w, and entry 3 on the next line is {1, 2}, u with v.
    fprintf(f, "Angle between dir_t and dir_w = %f\n", dir_angles[2]);
    fprintf(f, "Angle between dir_u and dir_v = %f\n", dir_angles[3]);
    fprintf(f, "Angle between w0-v0 and t0-u0 (interior angle) range = %f to %f\n", s.intangle_min, s.intangle_max);
    fprintf(f, "Closest arc distance allowed between t0/v0, t0/w0, u0/v0, u0/w0 = %f\n", s.close_angle);
    fprintf(f, "Radius of utility sphere, R = %f\n", r);
    // Target lengths are held in units of the sphere's radius, unlike the measured lengths below,
    // which are in world units.
    fprintf(f, "Target lengths of component 0: %f R\n", s.length0);
    fprintf(f, "Target lengths of component 1: %f R\n", s.length1);
    fprintf(f, "Number of edges = %d and %d\n", s.edges0, s.edges1);
    fputs("\nRandomly chosen parameters\n", f);
    fprintf(f, "Arc angle t0/u0 and v0/w0 = %f\n", s.last_arc);
    fprintf(f, "Cone angle at t0 = %f\n", s.angle_t);
    fprintf(f, "Cone angle at v0 = %f\n", s.angle_v);
    // The fan angles are held in radians and converted here; the cone angles above are printed as
    // stored.
    fprintf(f, "Fan angle at u0 = %f\n", s.fan_u / DEG);
    fprintf(f, "Fan angle at w0 = %f\n", s.fan_w / DEG);
    fprintf(f, "Angle between w0-v0 and t0-u0 (interior angle) = %f\n", s.interior_angle);
    fprintf(f, "\nI knot (inverse) %s\n", file_i.c_str());
    fprintf(f, "ACN = %f (interdomainal)\n", s.inv.acn);
    fprintf(f, "space writhe = %f (interdomainal)\n", s.inv.writhe);
    fprintf(f, "ACN = %f (total)\n", s.inv.acn_total);
    fprintf(f, "space writhe = %f (total)\n", s.inv.writhe_total);
    // Given both ways: a loop 25 long on a sphere of radius 10 prints 2.5 R and 25.
    fprintf(f, "length component 0 = %f R, %f\n", s.inv.length[0] / r, s.inv.length[0]);
    fprintf(f, "length component 1 = %f R, %f\n", s.inv.length[1] / r, s.inv.length[1]);
    fprintf(f, "\nD knot (direct) %s\n", file_d.c_str());
    fprintf(f, "ACN = %f (interdomainal)\n", s.dir.acn);
    fprintf(f, "space writhe = %f (interdomainal)\n", s.dir.writhe);
    fprintf(f, "ACN = %f (total)\n", s.dir.acn_total);
    fprintf(f, "space writhe = %f (total)\n", s.dir.writhe_total);
    fprintf(f, "ACN = %f (post, interdomainal)\n", s.acn_post);
    fprintf(f, "space writhe = %f (post, interdomainal)\n", s.writhe_post);
    fprintf(f, "length component 0 = %f R, %f\n", s.dir.length[0] / r, s.dir.length[0]);
    fprintf(f, "length component 1 = %f R, %f\n", s.dir.length[1] / r, s.dir.length[1]);
    // The closing message is withheld unless the report was completely written.
    if (!output_close_checked(out, file_txt.c_str()))
        return;
    snprintf(message_buffer, sizeof message_buffer, "Data written to files `%s', `%s', and `%s'.\n",
             file_txt.c_str(), file_i.c_str(), file_d.c_str());
    print_message(message_buffer);
}

void ldna_read_results(const char *name)
{
    const std::string base = name && *name ? name : "loop";
    // Stays 0 unless both knots load, so a failed or half read leaves no solution for the makers
    // to work on.
    dnal_present = 0;
    std::string first = base + "I.k", second = base + "D.k";
    if (!opens(first)) {
        // The second pair of names is tried as a whole: falling back to A for the first knot also
        // means B for the second.
        first = base + "A.k";
        second = base + "B.k";
        if (!opens(first)) {
            snprintf(message_buffer, sizeof message_buffer, "!Can't load either `%sI.k' or '%sA.k'.", base.c_str(),
                     base.c_str());
            complain(message_buffer);
            return;
        }
    }
    // Zeroed so that a file carrying no loop type can be told from one that sets it while loading.
    dna_loop_type = 0;
    if (!load_knot_file(first.c_str(), LOAD_REPLACE))
        return;
    // Without a type of its own, the first file is taken as the inverse case and the second,
    // below, as the direct one.
    if (dna_loop_type == 0) {
        dna_loop_type = LDNA_INVERSE;
        print_message("Setting loop type to INVERSE.\n");
    }
    // Saved before the second load replaces the link, since that would otherwise lose this knot.
    snapshot_save("inv");
    if (opens(second)) {
        // Holds the first knot's type in case the second fails to load, so that the type is put
        // back.
        const int kept = dna_loop_type;
        dna_loop_type = 0;
        if (load_knot_file(second.c_str(), LOAD_REPLACE)) {
            if (dna_loop_type == 0) {
                dna_loop_type = LDNA_DIRECT;
                print_message("Setting loop type to DIRECT.\n");
            }
            snapshot_save("dir");
            // Both snapshots are in place at this point, which is what the flag promises to
            // ldna_fetch.
            dnal_present = 1;
        } else {
            dna_loop_type = kept;
        }
    }
    if (bead_count > 0 && physics_upcalls.utility_sphere) {
        // The radius is taken from the first bead's distance to the origin, so this relies on a
        // loop that starts on a sphere centred there.
        const double r = length_vector(&bead_positions[0]), present = physics_upcalls.utility_sphere->radius;
        // Differences within one part in 10000 are left as rounding: against 10, a distance of
        // 10.0005 changes nothing and 10.01 sets a new radius.
        if (!(r <= present * 1.0001 && r * 1.0001 >= present)) {
            physics_upcalls.utility_sphere->radius = r;
            print_message_f("Setting radius of utility sphere to %f.\n", r);
        }
    }
}

// ---------------------------------------------------------------------------
// Browsing
// ---------------------------------------------------------------------------

static void read_solution(int index)
{
    // Goes through the command line, like a typed read: index 7 with 3 digits runs "ldna read
    // 007".
    const std::string line = "ldna read " + solution_name(index);
    execute_command_text(line.c_str());
}

void ldna_browse_step(int step)
{
    // A count of 0 or less is treated as 1, which keeps the remainder below from dividing by zero.
    const int n = ldna_browse_count > 0 ? ldna_browse_count : 1;
    // The added n brings a negative remainder back into range: from index 0 with a count of 1000,
    // step -1 gives -1, then 999. The index moves on even if that solution can't be read.
    ldna_browse_index = ((ldna_browse_index + step) % n + n) % n;
    read_solution(ldna_browse_index);
}

void ldna_browse_slider()
{
    const int n = ldna_browse_count > 0 ? ldna_browse_count : 1;
    // Going past either end wraps the index without loading, so a count of 1000 turns -1 into 999
    // and 1000 into 0. A value within range is read at once.
    if (ldna_browse_index < 0)
        ldna_browse_index = n - 1;
    else if (ldna_browse_index >= n)
        ldna_browse_index = 0;
    else
        read_solution(ldna_browse_index);
}

void ldna_format_slider()
{
    // Shows the effect of the chosen width on the first and last names: 3 digits and a count of
    // 1000 give 000 to 999.
    const std::string a = solution_name(0), b = solution_name(ldna_browse_count - 1);
    snprintf(message_buffer, sizeof message_buffer, "Browsing solutions %s to %s.\n", a.c_str(), b.c_str());
    print_message(message_buffer);
}

// ---------------------------------------------------------------------------
// The DNAL section
// ---------------------------------------------------------------------------

void write_dnal_section(FILE *stream)
{
    if (!dnal_present)
        return;
    const LdnaState &s = ldna;
    // These two save levels add the measured values; other levels write the short form.
    const bool full = s.svlevel == 1 || s.svlevel == 2;
    fwrite("DNAL", 1, 4, stream);
    // Bytes after the length field: 4 for the type, 96 for eight vectors of three floats and 8 for
    // the two target lengths make 108. The five extra floats add 20. The reader recognises the
    // forms by these numbers alone, so a change of layout needs a new length there too.
    const uint32_t length = full ? 128 : 108;
    write_be32(&length, stream);
    if (full) {
        // Masked so that a link with the pre, post or Holliday bit still writes the values of its
        // own case.
        const LdnaLoops &loops = (dna_loop_type & 3) == LDNA_INVERSE ? s.inv : s.dir;
        const double values[5] = {loops.acn, loops.writhe, loops.length[0], loops.length[1], ldna_sphere_radius()};
        for (const double &v : values)
            write_double_as_be_float(&v, stream);
    }
    const int32_t type = dna_loop_type;
    write_be32(&type, stream);
    // The same order as in read_dnal_section; the two lists must change together.
    const Vector *vectors[8] = {&s.t0, &s.u0, &s.v0, &s.w0, &s.dir_t, &s.dir_u, &s.dir_v, &s.dir_w};
    for (const Vector *v : vectors)
        write_vector_as_be_floats(v, stream);
    write_double_as_be_float(&s.length0, stream);
    write_double_as_be_float(&s.length1, stream);
}

static void verbose_vector(const char *head, const Vector &v)
{
    snprintf(message_buffer, sizeof message_buffer, "%s%f %f %f", head, v.x, v.y, v.z);
    verbose_message(message_buffer);
}

int read_dnal_section(FILE *stream)
{
    // Cleared even if the section turns out unreadable, so a type from the previous link can't
    // linger.
    dna_loop_type = 0;
    uint32_t length = 0;
    if (!read_be32(&length, stream)) {
        complain("!read failed");
        return 0;
    }
    // The 104-byte form holds just the 26 floats, without a type, and so leaves the loop type at
    // 0.
    if (length != 104 && length != 108 && length != 128) {
        // An absurd length ends the read with 0. A plausible but unknown one, say 60, is skipped
        // and counts as success, so the rest of the file can still be read.
        if (length >= SECTION_LENGTH_LIMIT) {
            complain_d("!bad length (%d) for a DNAL section", (int)length);
            return 0;
        }
        snprintf(message_buffer, sizeof message_buffer, "Don't know how to handle DNAL section of length %d.\n",
                 (int)length);
        print_message(message_buffer);
        skip_bytes(stream, (int)length);
        return 1;
    }
    // Everything is read before anything is kept, so a cut section changes
    // nothing.
    double values[5] = {0, 0, 0, 0, 0};
    int32_t type = 0;
    // Eight vectors of three numbers, then the two target lengths.
    double numbers[26];
    // Once one read fails, the && stops the later ones from touching the stream.
    bool ok = true;
    if (length == 128)
        for (double &v : values)
            ok = ok && read_be_float_as_double(&v, stream);
    if (length >= 108)
        ok = ok && read_be32_int(&type, stream);
    for (double &v : numbers)
        ok = ok && read_be_float_as_double(&v, stream);
    if (!ok) {
        complain("!read failed");
        return 0;
    }
    LdnaState &s = ldna;
    if (length == 128) {
        snprintf(message_buffer, sizeof message_buffer, "ACN = %f, swrithe = %f, len0 = %f, len1 = %f\n", values[0],
                 values[1], values[2], values[3]);
        verbose_message(message_buffer);
        // The stored radius comes back with its solution, and the view is repainted if it differs
        // from the present one.
        if (physics_upcalls.utility_sphere && values[4] != physics_upcalls.utility_sphere->radius) {
            physics_upcalls.utility_sphere->radius = values[4];
            tools_redisplay_view();
            snprintf(message_buffer, sizeof message_buffer, "Changing radius of utility sphere to %f.\n", values[4]);
            verbose_message(message_buffer);
        }
    }
    if (length >= 108) {
        dna_loop_type = type;
        // A 108-byte section has no measured values, so the zeros from the initialiser are stored
        // and clear that case's older figures.
        LdnaLoops &loops = type == LDNA_INVERSE ? s.inv : s.dir;
        loops.acn = values[0];
        loops.writhe = values[1];
        loops.length[0] = values[2];
        loops.length[1] = values[3];
    }
    Vector *vectors[8] = {&s.t0, &s.u0, &s.v0, &s.w0, &s.dir_t, &s.dir_u, &s.dir_v, &s.dir_w};
    // Vector k takes numbers 3k to 3k + 2: dir_t, at k = 4, takes 12 to 14, and the last ends at
    // 23, just before the lengths.
    for (int k = 0; k < 8; ++k)
        set_vector(vectors[k], numbers[3 * k], numbers[3 * k + 1], numbers[3 * k + 2]);
    s.length0 = numbers[24];
    s.length1 = numbers[25];
    const char *const names[4] = {"t0", "u0", "v0", "w0"}, *const dir_names[4] = {"dir_t", "dir_u", "dir_v", "dir_w"};
    // Points and directions sit four apart in vectors, so k and k + 4 belong to the same site.
    for (int k = 0; k < 4; ++k) {
        std::string head = std::string(k == 0 ? "\n" : ", ") + names[k] + ": ";
        verbose_vector(head.c_str(), *vectors[k]);
        head = std::string(", ") + dir_names[k] + ": ";
        verbose_vector(head.c_str(), *vectors[k + 4]);
    }
    snprintf(message_buffer, sizeof message_buffer, "\nLength of arcs is %f and %f (target lengths), loop type is ",
             s.length0, s.length1);
    verbose_message(message_buffer);
    verbose_message(dna_loop_type == LDNA_INVERSE ? "inverse.\n" : dna_loop_type == 0 ? "unknown.\n" : "direct.\n");
    return 1;
}
