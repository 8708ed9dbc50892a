// `mf`: the knot seen from +z as one character of a font source in the
// METAFONT language.  The diagram becomes pen strokes between bridge
// marks (one in the middle of every stretch between two crossing strands);
// every over-strand erases a gap into the under-strand it crosses.  The
// macros used (beginknotchar, stringdraw, qvpenpos, thin, thick, labels,
// erase) belong to the font's own macro file.
//
// Bridge types: 0 none, 1 over-strand, 2 under-strand, 3 bridge mark.
// Positions map into the character box by x' = (x + 10)/20 and
// y' = (y + 10)/20.  The analysis follows each bead's own ring, so it is
// made for one closed component.
#include <cctype>
#include <cstring>
#include <vector>

#include "common/common.h"
#include "export/export.h"
#include "export/postscript.h"
#include "model/files.h"
#include "model/link.h"
#include "model/segment.h"

// Fewest beads `mf` works on.
constexpr int MF_MIN_BEADS = 7;
// Flattened segments closer than this cross.
constexpr double MF_CROSSING_DISTANCE = 0.001;
// Stands in BridgeRecord::other while no crossing is recorded; being negative, it cannot equal a
// bead index.
constexpr int MF_NO_BEAD = -102;
// A closest point this near a segment's end lies on its end bead.
constexpr double MF_END_FRACTION = 1e-9;

// One record per bead, describing the segment from that bead to the next. `other` is the bead that
// starts the segment it crosses, and `number` counts the strands in ring order. Since there is one
// record, a segment can hold one crossing only.
struct BridgeRecord {
    int other = MF_NO_BEAD;
    short number = 0;
    signed char type = 0;
    signed char side = 0;
};

static std::vector<BridgeRecord> bridges;
// Bead positions with z set to 0, so that a distance of nearly 0 between two segments means they
// cross as seen from +z. Heights are still taken from bead_positions.
static std::vector<Vector> flat;
// Set by mf_command around the call of crossings_and_bridges; the write_mf_ functions print to it
// and need it open.
static FILE *mf_stream = nullptr;
// Code of the last character written in full; starting at -1 makes the first `mf` without
// arguments use code 0.
static int mf_last_code = -1;

// Gives a fraction of the character box: x = -10 becomes 0, 0 becomes 0.5 and 10 becomes 1.
// Nothing is clamped, so beads further out land outside the box.
static double mapped_x(int b) { return (flat[b].x + 10) / 20; }
static double mapped_y(int b) { return (flat[b].y + 10) / 20; }

// Tests segment i-ni against j-nj. On true, one of itype and jtype is 1 and the other 2, and both
// records have their side set; on false nothing is written.
static bool classify_crossing(int i, int ni, int j, int nj, int *itype, int *jtype)
{
    Vector pa, pb;
    double dist = seg_seg_distance(&flat[i], &flat[ni], &flat[j], &flat[nj], &pa, &pb);
    if (dist > MF_CROSSING_DISTANCE)
        return false;
    // How far along its segment the closest point lies, from 0 at bead a to 1 at bead na. A
    // segment of no length gives 0 instead of a division by zero.
    auto fraction = [&](int a, int na, const Vector &p) {
        double len = distance_vector(&flat[a], &flat[na]);
        return len > 0 ? distance_vector(&flat[a], &p) / len : 0;
    };
    double ti = fraction(i, ni, pa), tj = fraction(j, nj, pb);
    // Each segment owns [0, 1) of its length: a crossing on a bead belongs
    // to the segment that starts there, so it is found once.
    if (ti >= 1 - MF_END_FRACTION || tj >= 1 - MF_END_FRACTION)
        return false;
    // The real z at the crossing, interpolated between the two beads: z from 1 to 3 at t = 0.25
    // gives 1.5.
    auto height = [&](int a, int na, double t) {
        return bead_positions[a].z + t * (bead_positions[na].z - bead_positions[a].z);
    };
    double hi = height(i, ni, ti), hj = height(j, nj, tj);
    // The higher strand is the over-strand; at equal heights i counts as over.
    if (hj > hi)
        *itype = 2, *jtype = 1;
    else
        *itype = 1, *jtype = 2;
    // The sign of the cross product tells on which side of i's direction bead j lies. For i from
    // (0,0) to (2,0) and j at (1,1) it is 2*1 - 0*1 = 2, so j is on the left; the side is then 1
    // if i runs under and 2 if it runs over.
    double dx = flat[ni].x - flat[i].x, dy = flat[ni].y - flat[i].y;
    double cross = dx * (flat[j].y - flat[i].y) - dy * (flat[j].x - flat[i].x);
    bool left = cross > 0;
    signed char side = ((left && *itype == 2) || (!left && *itype == 1)) ? 1 : 2;
    bridges[i].side = side;
    bridges[j].side = side;
    return true;
}

// Writes the point of bead b and the pen position across the strand there. The angle uses the
// points of both neighbours, so without with_neighbours these must already stand in the character.
void write_mf_points(bool with_neighbours, int b)
{
    FILE *f = mf_stream;
    fprintf(f, "p%d = (%fw, %fh);\n", b, mapped_x(b), mapped_y(b));
    if (with_neighbours) {
        int p = bead_prev[b], n = bead_next[b];
        fprintf(f, "p%d = (%fw, %fh);\n", p, mapped_x(p), mapped_y(p));
        fprintf(f, "p%d = (%fw, %fh);\n", n, mapped_x(n), mapped_y(n));
    }
    // The chord from the previous to the next bead serves as the strand's direction at b; the 90
    // degrees added below turn the pen across it.
    fprintf(f, "theta%d := angle (p%d - p%d);\n", b, bead_next[b], bead_prev[b]);
    fprintf(f, "qvpenpos%d (thin, thick, theta%d + 90);\n", b, b);
    fprintf(f, "labels (%d, %dl, %dr);\n", b, b, b);
}

// The nearest bridge mark stepping from b by the ring (forward or back).
static int nearest_mark(int b, bool forward)
{
    // The walk steps before it tests, so a mark on b itself does not end it at once. It is bounded
    // by bead_count, and b is returned if the ring has no mark.
    int k = b;
    for (int steps = 0; steps < bead_count; steps++) {
        k = forward ? bead_next[k] : bead_prev[k];
        if (bridges[k].type == 3)
            return k;
    }
    return b;
}

// Draws the strand through b from the bridge mark before it to the one after it. Mode 1 first
// writes the same stroke as an erasure, which clears the gap, and then draws it; any other mode
// only draws.
void write_mf_stroke(int mode, int b)
{
    int m1 = nearest_mark(b, false), m2 = nearest_mark(b, true);
    ps_message("%sfrom %d via %d to %d.\n", mode == 1 ? "ERASE: " : "DRAW:  ", m1, b, m2);
    // Nine ints of at most 11 characters and 31 characters of fixed text stay far below 300, so
    // the line is not cut.
    char line[300];
    snprintf(line, sizeof line, "stringdraw (%d, %d, %d, %d, %d, %d, %d, %d, %d);\n", m1, b, m2, bead_next[m1],
             bead_prev[m1], bead_next[b], bead_prev[b], bead_next[m2], bead_prev[m2]);
    if (mode == 1)
        fprintf(mf_stream, "erase%s", line);
    fputs(line, mf_stream);
}

// Works in passes that build on each other: flatten the beads, find and type the crossings, number
// them, set the bridge marks, and in mode 2 write points and strokes to mf_stream. Returns 0 if a
// segment would need two different crossings, otherwise 1.
int crossings_and_bridges(const char *, int mode)
{
    int n = bead_count;
    flat.assign(n, Vector{0, 0, 0});
    for (int b = 0; b < n; b++)
        flat[b] = Vector{bead_positions[b].x, bead_positions[b].y, 0};
    bridges.assign(n, BridgeRecord{});
    print_message("Finding crossings ... ");
    for (int i = 0; i < n; i++) {
        int ni = bead_next[i];
        // Segment i is tested from two beads ahead up to the one before `stop`. With 7 beads in
        // index order and i = 0, stop is 5 and j takes 2, 3 and 4; the pair 0 and 5 is met when i
        // is 5. Neighbouring segments are left out because they share a bead.
        int stop = bead_prev[bead_prev[i]];
        int j = bead_next[ni];
        for (int guard = 0; guard < n; guard++) {
            if (j == i || j == ni || bead_next[j] == i)
                break;
            int itype = 0, jtype = 0;
            if (classify_crossing(i, ni, j, bead_next[j], &itype, &jtype)) {
                // Many pairs are met twice, once from each side, so finding the same partner and
                // type again is fine. Failure 1 means i already holds something else, failure 2
                // that j does.
                int failure = 0;
                if (bridges[i].type && (bridges[i].type != itype || bridges[i].other != j))
                    failure = 1;
                else
                    bridges[i].type = (signed char)itype, bridges[i].other = j;
                if (!failure) {
                    if (bridges[j].type && (bridges[j].type != jtype || bridges[j].other != i))
                        failure = 2;
                    else
                        bridges[j].type = (signed char)jtype, bridges[j].other = i;
                }
                if (failure) {
                    complain("!Catastrophic failure of mechanism.");
                    ps_message("Error #%d: i = %d, j = %d\n", failure, i, j);
                    ps_message("bridge [%d].type = %d, bridge [%d].type = %d,   itype = %d, jtype = %d.\n", i,
                               bridges[i].type, j, bridges[j].type, itype, jtype);
                    ps_message("bridge [%d].other = %d, bridge [%d].other = %d.\n", i, bridges[i].other, j,
                               bridges[j].other);
                    // Leaves before the writing pass, so no points or strokes have gone to
                    // mf_stream.
                    return 0;
                }
            }
            if (bead_next[j] == stop)
                break;
            j = bead_next[j];
        }
    }
    print_message("done.\nFinding bridges ");
    auto untyped = [&](int b) { return bridges[b].type == 0; };
    int start = 0;
    bool found = false;
    int b = 0;
    // Looks along the ring from bead 0 for a stretch of four untyped beads, so that the numbering
    // does not begin beside a crossing. If there is none, it complains and goes on from bead 0.
    for (int steps = 0; steps < n; steps++) {
        if (untyped(b) && untyped(bead_prev[b]) && untyped(bead_next[b]) && untyped(bead_next[bead_next[b]])) {
            start = b;
            found = true;
            break;
        }
        b = bead_next[b];
        if (b == 0)
            break;
    }
    if (!found) {
        complain("!Hideous data.  Total failure of computation.");
        start = 0;
    }
    if (sv::Debug) {
        print_message("\n");
        for (int k = -6; k < 6; k++) {
            // Wraps negative k round the bead count: with 20 beads, -6 becomes 14.
            int bead = ((k % n) + n) % n;
            ps_message("%4d:  %d\n", bead, bridges[bead].type);
        }
    }
    // Counts strands, not pairs: each crossing is passed once over and once under, so the three
    // crossings of a plain trefoil diagram get the numbers 1 to 6.
    int count = 0;
    b = start;
    for (int steps = 0; steps < n && b != bead_prev[start]; steps++, b = bead_next[b]) {
        BridgeRecord &r = bridges[b];
        if (!r.type)
            continue;
        r.number = (short)++count;
        ps_message(" %d:%d:%d:%s", count, b, r.other, r.type == 1 ? "over " : r.type == 2 ? "under " : "***?*** ");
    }
    ps_message(" done.\nFound %d crossings.\n", count);
    for (int k = 0; k < n; k++) {
        if (bridges[k].type != 1 && bridges[k].type != 2)
            continue;
        // s is the number of steps from this crossing to the next typed bead, and the mark goes s
        // / 2 steps on. In a ring in index order with crossings at beads 4 and 9, s is 5 and the
        // mark falls on bead 6.
        int s = 0, c = k;
        do {
            c = bead_next[c];
            s++;
        } while (bridges[c].type == 0 && s < n);
        int mark = k;
        for (int t = 0; t < s / 2; t++)
            mark = bead_next[mark];
        bridges[mark].type = 3;
    }
    static const char *const letters[] = {"", "o", "u", "m"};
    for (int k = 0; k < n; k++) {
        const BridgeRecord &r = bridges[k];
        if (!r.type)
            continue;
        if (r.type >= 1 && r.type <= 3)
            ps_message("%d:%s ", r.number, letters[r.type]);
        else
            ps_message("%d:****** ", r.number);
        if (mode == 2)
            write_mf_points(true, k);
    }
    print_message("\n");
    // The strokes name points of other beads, so they wait until the loop above has written them
    // all.
    if (mode == 2)
        for (int k = 0; k < n; k++)
            if (bridges[k].type == 1) {
                // The under-strand has to be drawn first: the erasure that comes with the
                // over-strand cuts only what is already there.
                write_mf_stroke(2, bridges[k].other);
                write_mf_stroke(1, k);
            }
    return 1;
}

// `count` tells how many arguments are real: the character, then the file name without its
// extension, then the mode. A number is used as the code itself, a word gives the code of its
// first character; with no argument the code after the last one is taken.
void mf_command(int number, const char *word1, int kind1, const char *word2, const char *word3, int count)
{
    if (bead_count < MF_MIN_BEADS)
        return;
    int code;
    bool letter;
    if (count < 1) {
        code = mf_last_code + 1;
        // A code chosen by counting on is quoted only if it is printable ASCII and not the double
        // quote, which would end the string in the font source.
        letter = code >= 32 && code <= 126 && code != '"';
    } else if (is_number_kind((uint8_t)kind1)) {
        code = number;
        letter = false;
    } else {
        code = (unsigned char)word1[0];
        letter = true;
    }
    // Appending is the default, so successive characters gather in one file.
    const char *mode = count >= 3 ? word3 : "a";
    if (strcmp(mode, "w") != 0 && strcmp(mode, "a") != 0) {
        complain_s("!bad file mode `%s', use w or a", mode);
        return;
    }
    char name[WORD_SLOT + 8];
    snprintf(name, sizeof name, "%s.mf", count >= 2 ? word2 : "knotchar");
    OutputFile out;
    if (!open_output_searched(name, mode, out))
        return;
    mf_stream = out.stream;
    FILE *f = mf_stream;
    if (letter)
        fprintf(f, "\nbeginknotchar (\"%c\");  ", code);
    else
        fprintf(f, "\nbeginknotchar (%d);  ", code);
    // The range test comes first because the ctype functions are defined only for unsigned char
    // values and EOF.
    if (code >= 0 && code <= 255 && code != '"' && isalpha(code))
        fprintf(f, "\"The letter %c\";\n", code);
    else if (code >= 0 && code <= 255 && isdigit(code))
        fprintf(f, "\"The numeral %c\";\n", code);
    else if (code >= 0 && code <= 255 && code != '"' && ispunct(code))
        fprintf(f, "\"The punctuation %c\";\n", code);
    else
        fprintf(f, "\n");
    crossings_and_bridges("", 2);
    fprintf(f, "endchar;\n\n");
    // Cleared before the file is closed, so the pointer does not outlive its stream.
    mf_stream = nullptr;
    if (!output_close_checked(out, name))
        return;
    ps_message("Data written to file `%s' as character [%d].\n", name, code);
    // Reached only after a good close; after a failed one the next `mf` without arguments tries
    // the same code again.
    mf_last_code = code;
}

// Passes 0 or "" for arguments that were not given. words[k] belongs to the same argument as
// ints[k - 1] and kinds[k - 1].
int mf_action(CommandArgs &args)
{
    mf_command(args.nargs >= 1 ? args.ints[0] : 0, args.nargs >= 1 ? args.words[1] : "", args.nargs >= 1 ? args.kinds[0] : 0,
               args.nargs >= 2 ? args.words[2] : "", args.nargs >= 3 ? args.words[3] : "", args.nargs);
    return 1;
}
