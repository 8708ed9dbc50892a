// Field lines (letter F of the drawing mode): curves traced from start
// points through a field.  A field type is the tracer that draws one curve
// from one start point (the link's magnetic field as a wire carrying a
// steady current, the Lorenz system, the standard map in two and three
// dimensions); a tracer method chooses the start points (the beads, a
// square grid, a cubic grid, the custom locations).
#include "extras/extras.h"

#include <GL/gl.h>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/common.h"
#include "common/output_files.h"
#include "common/settings_vars.h"
#include "common/switches.h"
#include "construct/families.h"
#include "model/files.h"
#include "model/link.h"

// Turns the words of a command into settings and, at each draw, turns those settings into OpenGL
// lines and points. field_command writes field_settings; draw_field_lines later picks a tracer
// from it and hands that to run_tracer_method, which calls it once per start point. Magnetic lines
// also need field_edges, which collect_edges must refill from the current beads before
// field_of_edges sums over it; magnetic_field runs the same pair for a single point. Drawing
// writes its counts back into the settings, where a command without arguments reads them.
FieldSettings field_settings;

namespace {

// The position of a name here is the value stored in the type setting, and TRACERS is indexed by
// the same value, so both tables must keep one order.
const char *const FIELD_TYPE_NAMES[] = {"lorenz", "magnetic", "standardmap", "3dstandardmap"};
const char *const TRACER_NAMES[] = {"beads", "grid", "cubic", "custom"};
constexpr const char *DUMP_FILE = "field_lines_dump.txt";

// One edge of the link for the segment law: its start, unit direction and
// length, gathered once per drawing.
struct FieldEdge {
    double ax, ay, az;
    double ux, uy, uz;
    double length;
};
// Shared by the magnetic tracer and magnetic_field. It is a snapshot: if beads move, it stays
// stale until collect_edges runs again.
std::vector<FieldEdge> field_edges;

void collect_edges()
{
    field_edges.clear();
    for (int c = 0; c < component_count; ++c) {
        const Component &k = component_table[c];
        // An open component has no edge leaving its last bead, so the loop stops one short; a
        // closed one includes the edge that bead_next gives for its last bead.
        const int last = k.closed ? k.last : k.last - 1;
        for (int i = k.first; i <= last; ++i) {
            const Vector &a = bead_positions[i], &b = bead_positions[bead_next[i]];
            const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
            const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
            // Coincident neighbours have no direction, and dividing by their zero length would
            // spoil the whole sum.
            if (length == 0)
                continue;
            field_edges.push_back({a.x, a.y, a.z, dx / length, dy / length, dz / length, length});
        }
    }
}

// The segment law summed over the gathered edges.  With r = A - Q,
// t = r.u and c = r x u, |c| is the distance d of Q from the edge's line
// and |B - Q|^2 = r.r + 2 L t + L^2, so the contribution
// ((L + t)/|B - Q| - t/|A - Q|)/d * c/d needs two roots and no unit
// vector.  Points on an edge's line (d = 0, a bead among them) get nothing
// from that edge.
Vector field_of_edges(const Vector &q)
{
    // Example: an edge from (-1,0,0) to (1,0,0) seen from Q = (0,1,0) has r = (-1,-1,0), t = -1, c
    // = (0,0,1) and L = 2. Both distances are sqrt 2, so size = 1/1.414 + 1/1.414 = 1.414 and the
    // field is (0,0,1.414). With no edges the result is zero.
    double fx = 0, fy = 0, fz = 0;
    for (const FieldEdge &e : field_edges) {
        const double rx = e.ax - q.x, ry = e.ay - q.y, rz = e.az - q.z;
        const double t = rx * e.ux + ry * e.uy + rz * e.uz;
        const double cx = ry * e.uz - rz * e.uy, cy = rz * e.ux - rx * e.uz, cz = rx * e.uy - ry * e.ux;
        const double d2 = cx * cx + cy * cy + cz * cz;
        const double rr = rx * rx + ry * ry + rz * rz;
        // The test is relative: it drops an edge when d is at most 1e-12 of the distance to A,
        // whatever the scale of the link. Writing it negated also drops Q = A, where both sides
        // are 0, and NaN, before the divisions below.
        if (!(d2 > 1e-24 * rr))
            continue;
        const double L = e.length;
        const double size = ((L + t) / std::sqrt(rr + (2 * t + L) * L) - t / std::sqrt(rr)) / d2;
        fx += size * cx, fy += size * cy, fz += size * cz;
    }
    return {fx, fy, fz};
}

// Non-null only while draw_field_lines is writing a dump; it borrows the stream that function's
// OutputFile holds.
FILE *dump = nullptr;

void trace_lorenz(const Vector &p)
{
    const FieldSettings &f = field_settings;
    const double s = lorenz_par.sigma, r = lorenz_par.r, b = lorenz_par.b, dt = f.deltat;
    double x = p.x, y = p.y, z = p.z;
    glBegin(GL_LINE_STRIP);
    for (int k = 0; k <= f.npoints; ++k) {
        glVertex3d(x, y, z);
        // Twenty Euler steps of deltat separate successive vertices, so a curve covers 20 *
        // npoints * deltat of time. All three new values are computed from the old ones before any
        // is replaced.
        for (int j = 0; j < 20; ++j) {
            const double nx = x + dt * s * (y - x), ny = y + dt * ((r - z) * x - y), nz = z + dt * (x * y - b * z);
            x = nx, y = ny, z = nz;
        }
    }
    glEnd();
}

void trace_magnetic(const Vector &p)
{
    FieldSettings &f = field_settings;
    // Follows the field forwards and then backwards from the same start, as two separate strips;
    // the dump gets a blank line after each.
    for (int sign = 1; sign >= -1; sign -= 2) {
        Vector c = p;
        glBegin(GL_LINE_STRIP);
        for (int k = 0; k <= f.npoints; ++k) {
            glVertex3d(c.x, c.y, c.z);
            if (dump)
                fprintf(dump, "%f %f %f\n", c.x, c.y, c.z);
            const Vector b = field_of_edges(c);
            // The field is not normalised, so the stride grows with its strength: with step 0.1
            // and field (0,0,1.414) the point moves 0.1414 along z, or -0.1414 on the second pass.
            c.x += sign * f.step * b.x, c.y += sign * f.step * b.y, c.z += sign * f.step * b.z;
        }
        glEnd();
        if (dump)
            fputc('\n', dump);
    }
    f.points_drawn += 2 * f.npoints;
    f.lines_drawn += 1;
}

// Remainder in the range of a positive m even for negative a, where fmod keeps the sign of a:
// floor_mod(-1, 6) gives 5.
double floor_mod(double a, double m)
{
    const double r = std::fmod(a, m);
    return r < 0 ? r + m : r;
}

void standard_map(const Vector &p, double K, bool three_d)
{
    const FieldSettings &f = field_settings;
    const double two_pi = 2 * M_PI;
    double x = p.x, y = p.y;
    // Maps the square from -10 to 10 onto one full turn per axis, shifted by the offsets: with
    // poff 0, x = 0 becomes pi and x = 5 becomes 1.5 pi. The loop inverts this for drawing.
    double a = floor_mod((x + 10) * M_PI / 10 + f.poff, two_pi);
    double theta = floor_mod((y + 10) * M_PI / 10 + f.toff, two_pi);
    glBegin(GL_POINTS);
    for (int k = 0; k <= f.npoints; ++k) {
        glVertex3d(x, y, three_d ? p.z : 0);
        a = floor_mod(a + K * std::sin(theta), two_pi);
        // Uses the a just updated, not the previous one; this order is what makes the standard map
        // area-preserving.
        theta = floor_mod(theta + a, two_pi);
        x = floor_mod(a + two_pi - f.poff, two_pi) * 10 / M_PI - 10;
        y = floor_mod(theta + two_pi - f.toff, two_pi) * 10 / M_PI - 10;
    }
    glEnd();
}

void trace_standard_map(const Vector &p) { standard_map(p, field_settings.K, false); }
// The height of the start point sets K in place of the K setting: 0.6 at z = -10, 1.3 at z = 0 and
// 2.0 at z = 10. Each orbit stays in its own plane.
void trace_3d_standard_map(const Vector &p) { standard_map(p, 0.07 * p.z + 1.3, true); }
// Has the signature of a tracer so that run_tracer_method can replay the start points, but emits a
// bare vertex: the caller must already be inside glBegin.
void mark_start(const Vector &p) { glVertex3d(p.x, p.y, p.z); }

void (*const TRACERS[])(const Vector &) = {trace_lorenz, trace_magnetic, trace_standard_map, trace_3d_standard_map};

void run_tracer_method(void (*tracer)(const Vector &))
{
    const FieldSettings &f = field_settings;
    const int n = f.ncells;
    // Needs n of at least 1, which field_command enforces. With gsize 10 and ncells 5, h is 4 and
    // the coordinates run -10, -6, ... 10: 36 starts on the square grid, 216 on the cubic one.
    const double g = f.gsize, h = 2 * g / n;
    switch (f.tracer) {
    case TRACER_BEADS:
        for (int b = 0; b < bead_count; ++b) {
            const Vector p = bead_positions[b];
            tracer(p);
        }
        break;
    case TRACER_GRID:
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= n; ++j)
                tracer({-g + i * h, -g + j * h, 0});
        break;
    case TRACER_CUBIC:
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= n; ++j)
                for (int k = 0; k <= n; ++k)
                    tracer({-g + i * h, -g + j * h, -g + k * h});
        break;
    default:
        for (const Vector &p : f.custom)
            tracer(p);
        break;
    }
}

}  // namespace

// Gathers the edges afresh on each call, so the answer follows the current beads, at the cost of a
// full pass over the link per point.
Vector magnetic_field(const Vector &q)
{
    collect_edges();
    return field_of_edges(q);
}

void draw_field_lines()
{
    FieldSettings &f = field_settings;
    f.points_drawn = 0;
    f.lines_drawn = 0;
    glDisable(GL_LIGHTING);
    if (extras_upcalls.set_packed_colour)
        extras_upcalls.set_packed_colour((int)threed.colF);
    // Must come before the tracers run; gathering once here saves repeating it for each step of
    // each line.
    if (f.type == FIELD_MAGNETIC)
        collect_edges();
    OutputFile out;
    if (sv::Debug == 8888 && f.type == FIELD_MAGNETIC) {
        if (open_output_searched(DUMP_FILE, "w", out, OUTPUT_FIXED_NAME)) {
            print_message("opening file for saving!\n");
            dump = out.stream;
        }
    }
    run_tracer_method(TRACERS[f.type]);
    if (dump) {
        // Cleared before the stream is closed, so no tracer can write to it afterwards. Resetting
        // Debug below makes the dump happen once per request; if opening failed, Debug keeps its
        // value and the next draw tries again.
        dump = nullptr;
        print_message("closing file!\n");
        output_close_checked(out, DUMP_FILE);
        sv::Debug = 0;
    }
    // start is the size of the red markers, and 0.5 or less turns them off. One glBegin encloses
    // the whole second pass over the start points.
    if (f.start > 0.5) {
        glColor3d(1, 0, 0);
        glPointSize((float)f.start);
        glBegin(GL_POINTS);
        run_tracer_method(mark_start);
        glEnd();
        glPointSize(1);
    }
    glEnable(GL_LIGHTING);
}

// K survives a reset; everything else, the custom locations included, returns to its initial
// value.
void field_reset()
{
    const double K = field_settings.K;
    field_settings = FieldSettings{};
    field_settings.K = K;
}

namespace {

// The first name that match_prefix accepts wins, so table order settles an ambiguous word. Both
// tables hold exactly four names, as the loop bound and unknown_name require.
int name_index(const char *word, const char *const *names)
{
    for (int k = 0; k < 4; ++k)
        if (match_prefix(word, names[k]))
            return k;
    return -1;
}

void unknown_name(const char *word, const char *const *names)
{
    char text[MESSAGE_BUFFER_SIZE];
    snprintf(text, sizeof text, "!Unknown option `%s', choose from: %s %s %s %s ", word, names[0], names[1], names[2],
             names[3]);
    complain(text);
}

}  // namespace

// Takes options in sequence, each with an optional value; an option that comes last has no value
// and just reports its setting. A bad word stops the parsing, but settings made before it stay.
int field_command(CommandArgs &args)
{
    FieldSettings &f = field_settings;
    const int n = args.nargs;
    char text[MESSAGE_BUFFER_SIZE];
    if (n == 0) {
        snprintf(text, sizeof text, "Current field type is `%s', traced using the `%s' method.\n",
                 FIELD_TYPE_NAMES[f.type], TRACER_NAMES[f.tracer]);
        print_message(text);
        snprintf(text, sizeof text, "%d points drawn in %d field lines\n", f.points_drawn, f.lines_drawn);
        print_message(text);
        return 1;
    }
    bool numeric = false;
    for (int i = 1; i <= n; ++i) {
        const char *w = args.words[i];
        const bool has = i < n;
        const char *v = has ? args.words[i + 1] : "";
        // ints and reals are indexed one below words, so entry i belongs to words[i + 1], the
        // value after the option.
        const int iv = has ? args.ints[i] : 0;
        const double rv = has ? args.reals[i] : 0;
        const char *option = nullptr;
        for (const char *name : {"type", "tracer", "npoints", "ncells", "step", "deltat", "K", "poff", "toff", "gsize",
                                 "start", "install"})
            if (match_prefix(w, name)) {
                option = name;
                break;
            }
        if (!option) {
            complain_s("!unknown option `%s', choose from: type tracer npoints ncells step gsize start install", w);
            break;
        }
        // Copied to a string so that the comparisons below test the text rather than pointers.
        const std::string o = option;
        if (o == "install") {
            if (bead_count < 1)
                complain("!nothing to install");
            else {
                // Copies the positions, so moving the beads later leaves the custom start points
                // where they were.
                f.custom.assign(bead_positions, bead_positions + bead_count);
                print_message("current link installed as custom locations\n");
            }
            continue;
        }
        if (o == "type" || o == "tracer") {
            const bool type = o == "type";
            const char *const *names = type ? FIELD_TYPE_NAMES : TRACER_NAMES;
            int &setting = type ? f.type : f.tracer;
            if (has) {
                const int k = name_index(v, names);
                if (k < 0) {
                    unknown_name(v, names);
                    break;
                }
                setting = k;
                // Steps over the value just used, so the loop does not read it as the next option.
                ++i;
            }
            print_message_s(type ? "field type set to `%s'\n" : "tracer method set to `%s'\n", names[setting]);
            if (!type && f.tracer == TRACER_CUSTOM && f.custom.empty())
                print_message("no custom locations installed\n");
            continue;
        }
        if (o == "npoints" || o == "ncells") {
            int &setting = o == "npoints" ? f.npoints : f.ncells;
            if (has) {
                if (iv < 1) {
                    snprintf(text, sizeof text, "!absurd value of %d for %s (should be positive)", iv, option);
                    complain(text);
                    break;
                }
                setting = iv;
                numeric = true;
                ++i;
            }
            snprintf(text, sizeof text, "%s set to %d\n", option, setting);
            print_message(text);
            continue;
        }
        // The earlier branches have dealt with the other options, so start is the one left for the
        // final case.
        double *setting = o == "step" ? &f.step : o == "deltat" ? &f.deltat : o == "K" ? &f.K : o == "poff" ? &f.poff
                          : o == "toff" ? &f.toff : o == "gsize" ? &f.gsize : &f.start;
        if (has) {
            *setting = rv;
            numeric = true;
            ++i;
        }
        const char *format = o == "deltat" ? "deltat to %f\n" : o == "K" ? "K to %f\n" : o == "poff" ? "poff to %f\n"
                             : o == "toff" ? "toff to %f\n" : nullptr;
        if (o == "K" || o == "poff" || o == "toff") {
            if (sv::verbose)
                print_message_f(format, *setting);
        } else if (format)
            print_message_f(format, *setting);
        else {
            snprintf(text, sizeof text, "%s set to %f\n", option, *setting);
            print_message(text);
        }
    }
    // Reached after an error too, so numbers accepted before the bad word still show. Changing
    // only the type, tracer or custom points requests no redraw here.
    if (numeric && graphics_enabled && extras_upcalls.redisplay_view)
        extras_upcalls.redisplay_view();
    return 1;
}
