// The run of QV-cons-carc: options, the two passes, the crossing file, the
// reply and the button panel (see carc.h).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <strings.h>

#include "constructors/carc/carc.h"
#include "constructors/handshake.h"
#include "constructors/protocol.h"

namespace carc {

// Turns a knot diagram's crossing file into a texture image and prints the reply lines that put it
// in use. carc_main checks the launch words, fills the shared settings from the options and then
// follows the pass: pass 0 requests the crossing file and a second run, pass 1 reads that file.
// There the passages are parsed, the search chosen by the mode runs, the resulting or given arcs
// recolour the passages, and the image is written before the reply names it. The settings must be
// complete before the passages are read, because the mode decides their first colours. Failures
// raised through CONS_FAIL end in error_script.
CarcSettings settings;

namespace {

// Fixed when this file is compiled, so the panel title shows the build of this file, not of the
// whole program.
const char *build_date = __DATE__;
const char *build_time = __TIME__;

// The reader's line limit.
constexpr int LINE_LIMIT = 215;
// Also keeps the doubling to M within an int: at most 200000 passages.
constexpr int CROSSINGS_MAX = 100000;

// Must not return: the checks in this file go straight on to use the value they have just tested,
// for instance a partner number as an index.
void error_script(const char *message)
{
    // The 400-character cut applies to the echoed text after conversion; stderr gets the message
    // whole and unconverted.
    std::string text = cons_safe_text(message);
    if (text.size() > 400)
        text.resize(400);
    cons_header();
    cons_no_temp_files();
    cons_line("echo");
    cons_line("echo");
    cons_line("echo \" *** ERROR! %s\"", text.c_str());
    cons_line("echo");
    cons_line("texture off");
    cons_line("txt init");
    fprintf(stderr, "%s\n", message);
    fflush(stdout);
    exit(1022);
}

// Reports and lets the run go on. The text is put between double quotes as it stands, so it must
// not hold a double quote itself.
void warning(const char *text)
{
    cons_line("echo \" *** WARNING! %s\"", text);
}

// The position in this table is the option's number: read_options switches on index + 1, so a name
// inserted in the middle shifts the cases after it. Order also settles abbreviations, since the
// first match wins: "t" gives txt (13), "s" gives strong (10), and segmentation needs at least
// "se".
const char *const option_names[] = {
    "over",      "aover",   "bover",  "3tangle", "3entangling",  "4tangle",        "4entangling",
    "entwining", "echo",    "strong", "vstrong", "weak",         "txt",            "silent",
    "notxt",     "segmentation", "nsegmentations", "triangle", "ntriangles", "nvalid", "time",
    "tsize",     "tmax",    "arcs",   "buttons",
};

// Reads one line into a buffer that must hold LINE_LIMIT + 1 characters, the last for the
// terminator. A longer line is cut to its first 215 characters and the rest is swallowed, so the
// next call starts on a fresh line. False means that nothing could be read.
bool read_line(FILE *f, char *line)
{
    if (!fgets(line, LINE_LIMIT + 1, f))
        return false;
    // The rest of a longer line is not a line of its own.
    if (!strchr(line, '\n'))
        for (int c = fgetc(f); c != EOF && c != '\n'; c = fgetc(f)) {
        }
    return true;
}

} // namespace

int match_option(const char *word)
{
    // An empty word would match the first name, because comparing zero characters succeeds.
    size_t n = strlen(word);
    if (n == 0)
        return 0;
    for (size_t k = 0; k < sizeof option_names / sizeof option_names[0]; ++k)
        if (n <= strlen(option_names[k]) && strncasecmp(word, option_names[k], n) == 0)
            return (int)k + 1;
    return 0;
}

// Works from left to right, so a later word overrides an earlier one. A value is consumed together
// with its option and is never looked at as an option, even if it spells one. Both passes run
// through here, so a bad word already ends pass 0.
void read_options(int argc, char **argv)
{
    CarcSettings &s = settings;
    for (int i = 4; i < argc; ++i) {
        const char *w = argv[i];
        bool has_value = i + 1 < argc;
        switch (match_option(w)) {
        case 1: s.mode = MODE_BRIDGES, s.fill = FILL_BOUNDARY | FILL_AGREEING; break;
        case 2: s.mode = MODE_BRIDGES, s.fill = FILL_BOUNDARY; break;
        // Leaves the fill flags as they are: alone it gives none, but after "over" the flags of
        // that word stay set.
        case 3: s.mode = MODE_BRIDGES; break;
        case 4:
        case 5: s.mode = MODE_ENTANGLING, s.order = 3, s.fill = FILL_BOUNDARY | FILL_AGREEING; break;
        case 6:
        case 7: s.mode = MODE_ENTANGLING, s.order = 4, s.fill = FILL_BOUNDARY | FILL_AGREEING; break;
        case 8: s.mode = MODE_ENTWINING, s.fill = FILL_BOUNDARY | FILL_AGREEING; break;
        case 9:
            fprintf(stderr, "\n\n");
            for (int k = 0; k < argc; ++k)
                fprintf(stderr, "%d: %s\n", k, argv[k]);
            fprintf(stderr, "\n\n");
            break;
        case 10: s.strength = 1; break;
        case 11: s.strength = 2; break;
        case 12: s.strength = 0; break;
        case 13: s.text_labels = true; break;
        case 14: s.silent = 't'; break;
        case 15: s.text_labels = false; break;
        // The mode changes only when a value follows. Without one the warning is printed, and just
        // the fill flags have changed.
        case 16:
            s.fill = FILL_BOUNDARY | FILL_AGREEING;
            if (has_value)
                s.wanted = cons_decimal(argv[++i]), s.mode = MODE_SEGMENTATIONS;
            else
                warning("Expecting a value for segmentation.");
            break;
        // Counting is a search for a number too large to be met: it runs to its end, reports not
        // found, and the count it leaves is the total.
        case 17: s.mode = MODE_SEGMENTATIONS, s.fill = FILL_BOUNDARY | FILL_AGREEING, s.wanted = COUNT_ALL; break;
        case 18:
            s.fill = FILL_BOUNDARY | FILL_AGREEING;
            if (has_value)
                s.wanted = cons_decimal(argv[++i]), s.mode = MODE_TRIANGLES;
            else
                warning("Expecting a value for triangle.");
            break;
        case 19: s.mode = MODE_TRIANGLES, s.fill = FILL_BOUNDARY | FILL_AGREEING, s.wanted = COUNT_ALL; break;
        case 20:
            if (has_value)
                s.nvalid = cons_decimal(argv[++i]);
            else
                warning("Expecting a value for number valid segmentations.");
            break;
        case 21: s.time_report = true; break;
        case 22:
            if (has_value) {
                int e = cons_decimal(argv[++i]);
                // The texture height is 1 << tsize, so the clamp keeps it between 16 and 4096
                // rows; the default of 10 gives 1024.
                s.tsize = e < 4 ? 4 : e > 12 ? 12 : e;
            } else
                warning("Expecting a value for tsize.");
            break;
        case 23:
            if (has_value)
                s.tmax = cons_decimal(argv[++i]);
            else
                warning("Expecting a value for tmax.");
            break;
        // Takes all the remaining words as START LENGTH pairs, so no option can follow it. An odd
        // last word is dropped: "arcs 1 4 5" gives one arc, from passage 1 with length 4. The
        // ranges are checked only in process_crossings, once the number of passages is known.
        case 24: {
            int pairs = (argc - i - 1) / 2;
            if (pairs < 1)
                CONS_FAIL("Expecting some more data");
            s.given_arcs.clear();
            for (int k = 0; k < pairs; ++k)
                s.given_arcs.push_back(ArcSpan{cons_decimal(argv[i + 1 + 2 * k]), cons_decimal(argv[i + 2 + 2 * k])});
            s.arcs_given = true;
            s.fill = FILL_BOUNDARY | FILL_AGREEING;
            fprintf(stderr, "\n\n%d:\n", pairs);
            if (cons_pass == 1)
                for (const ArcSpan &a : s.given_arcs)
                    fprintf(stderr, "%d %d\n", a.start, a.length);
            // Ends the option loop, as every remaining word has been dealt with.
            i = argc;
            break;
        }
        case 25:
            // A word after this option is skipped unread.
            s.panel = true;
            if (has_value)
                ++i;
            break;
        default: CONS_FAIL("Unknown option `%s'.", w);
        }
    }
}

// Fills one record per line and stops the run at the first bad one. Partners are range-checked as
// they are read, which lets the closing loop use them as indices; that loop has to wait until
// every record is filled, since a partner may come later in the file.
void read_passages(FILE *f, int M, std::vector<PassageRecord> &passages)
{
    passages.assign((size_t)M, PassageRecord{});
    char line[LINE_LIMIT + 2];
    for (int i = 0; i < M; ++i) {
        int label = 0, sign = 0, under = 0, over = 0;
        double fu = 0, fo = 0;
        int found = read_line(f, line) ? sscanf(line, "%d %d %d %d %lf %lf", &label, &sign, &under, &over, &fu, &fo)
                                       : 0;
        // sscanf gives -1 for a blank line; the message should then say 0 values.
        if (found < 0)
            found = 0;
        if (found < 6)
            CONS_FAIL("%d values found on input line, expecting %d!  Panicking!", found, 6);
        // Drops the sign and turns the number 0-based: label -4 gives partner 3 and, below, marks
        // the passage as over.
        int partner = label < 0 ? -label - 1 : label - 1;
        if (label == 0 || partner < 0 || partner >= M || partner == i)
            CONS_FAIL("Passage %d names the partner %d, outside 1 to %d", i + 1, label, M);
        PassageRecord &p = passages[(size_t)i];
        p.label = label;
        p.partner = partner;
        p.sign = sign;
        double A = under + fu, B = over + fo;
        // A line carries the places of both passages of its crossing. The passage that comes first
        // in the file takes the smaller, its partner the larger: with 12.25 and 40.5, passage 3
        // paired with 8 lies at 12.25 and passage 8 at 40.5.
        p.position = i < partner ? (A < B ? A : B) : (A > B ? A : B);
        p.over = label < 0;
        p.segment = -1;
        // First colours, kept unless arcs replace them or a search fails: two labels for over and
        // under, three in rotation, or one for each passage.
        switch (settings.mode) {
        case MODE_BRIDGES: p.colour_label = p.over ? 0 : 1; break;
        case MODE_ENTANGLING:
        case MODE_ENTWINING: p.colour_label = i % 3; break;
        default: p.colour_label = i; break;
        }
    }
    // Each passage's partner must name it back.
    for (int i = 0; i < M; ++i)
        if (passages[(size_t)passages[(size_t)i].partner].partner != i)
            CONS_FAIL("Passages %d and %d do not name each other", i + 1, passages[(size_t)i].partner + 1);
}

namespace {

// Expects the file to stand at the "found" line, with the bead line and the one after it already
// read. The order matters: the search needs the complete passages, the colours need the search's
// arcs, and the reply needs the finished image.
void process_crossings(FILE *f, int beads)
{
    CarcSettings &s = settings;
    char line[LINE_LIMIT + 2];
    char word[LINE_LIMIT + 2];
    int N = 0;
    if (!read_line(f, line) || sscanf(line, "%215s %d", word, &N) != 2 || strcasecmp(word, "found") != 0)
        CONS_FAIL("Failed to read number of crossings!  Panicking!");
    cons_line("echo \"Number of crossings is %d, number of beads is %d.\"", N, beads);
    if (N < 1)
        CONS_FAIL("Your `knot' has no crossings!  Anger at maximum!");
    // The records are made before the lines are read: a count no diagram
    // of the main program reaches is refused first.
    if (N > CROSSINGS_MAX)
        CONS_FAIL("Too many crossings (%d), at most %d", N, CROSSINGS_MAX);
    int M = 2 * N;
    std::vector<PassageRecord> passages;
    read_passages(f, M, passages);
    // A passage lies on a bead's edge: its bead number and fraction put it
    // within the beads (the texture rows are taken from that position).
    for (size_t i = 0; i < passages.size(); ++i)
        if (!(passages[i].position >= 0 && passages[i].position <= beads))
            CONS_FAIL("Passage %d lies at %g, outside the %d beads", (int)i + 1, passages[i].position, beads);
    std::string gauss = "Gauss code:", places = "Xing location:";
    char part[64];
    for (const PassageRecord &p : passages) {
        snprintf(part, sizeof part, " %d", p.label);
        gauss += part;
        snprintf(part, sizeof part, " %.2f", p.position);
        places += part;
    }
    bool found = false;
    int count = 0, over_under = 0;
    arc_list.clear();
    switch (s.mode) {
    case MODE_ENTANGLING: found = find_entangling(passages, s.order, s.strength); break;
    // Needs no break: find_entwining is declared noreturn, so control cannot run on into the next
    // case.
    case MODE_ENTWINING: find_entwining();
    case MODE_SEGMENTATIONS: found = find_segmentation(passages, s.wanted, &count, &over_under); break;
    case MODE_TRIANGLES: found = find_tight_triangle(passages, s.wanted, &count); break;
    default: break;
    }
    // In these modes each passage starts with a label of its own, hence M labels; the other modes
    // pass 0. Arcs replace the number further down.
    int labels_in_use = (s.mode == MODE_PLAIN || s.mode == MODE_SEGMENTATIONS || s.mode == MODE_TRIANGLES) ? M : 0;
    std::vector<ArcSpan> arcs;
    // Given arcs win over those of the search, although the search has still run and its count is
    // still reported. They count from 1, arc_list from 0.
    if (s.arcs_given) {
        for (const ArcSpan &a : s.given_arcs)
            arcs.push_back(ArcSpan{a.start - 1, a.length});
    } else if (found)
        arcs = arc_list;
    if (!arcs.empty()) {
        // Label 0 is left for passages outside every arc, and arc k paints k + 1. Where given arcs
        // overlap, the later one wins.
        for (PassageRecord &p : passages)
            p.colour_label = 0;
        for (size_t k = 0; k < arcs.size(); ++k) {
            const ArcSpan &a = arcs[k];
            if (a.start < 0 || a.length < 1 || a.length > M)
                CONS_FAIL("Arc #%d is invalid with start %d and length %d", (int)k, a.start, a.length);
            // Arcs may run past the last passage: with M = 12, start 10 and length 4 colour
            // passages 10, 11, 0 and 1. Reducing the start first keeps the sum below 2M even for a
            // large given start.
            for (int j = 0; j < a.length; ++j)
                passages[(size_t)((a.start % M + j) % M)].colour_label = (int)k + 1;
        }
        // One more than the arcs, for label 0.
        labels_in_use = (int)arcs.size() + 1;
    }
    // A code of 190 characters or more is left out altogether, not shortened; the same goes for
    // the locations.
    if (gauss.size() < 190)
        cons_line("echo \"%s\"", gauss.c_str());
    if (places.size() < 190)
        cons_line("echo \"%s\"", places.c_str());
    int H = 1 << s.tsize;
    std::vector<int> rows = paint_texture(passages, beads, H, s.fill);
    std::vector<uint8_t> palette = build_palette(s.mode, s.order, (int)arcs.size(), labels_in_use);
    std::string image = texture_ppm(rows, palette);
    std::string path = std::string(cons_base) + ".ppm";
    FILE *out = fopen(path.c_str(), "wb");
    bool written = out && fwrite(image.data(), 1, image.size(), out) == image.size();
    // Buffered bytes may fail to reach the disk until the file is closed, so the result of fclose
    // counts as well as that of fwrite.
    if (out && fclose(out) != 0)
        written = false;
    if (!written) {
        char text[1200];
        snprintf(text, sizeof text, "Can't open PPM file `%s'.\n", path.c_str());
        fputs(text, stderr);
        cons_line("echo \"%s\"", cons_safe_text(text).c_str());
        CONS_FAIL("%s", text);
    }
    if (s.mode == MODE_SEGMENTATIONS) {
        // Not found means that the search ran to its end, so count is the full number of valid
        // segmentations.
        if (!found)
            cons_line("entangling -nvalid %d", count);
        if (N >= 3) {
            std::string text;
            long long weighted = 0, total = 0;
            // Starts at 3 because a segmentation with fewer over/under arcs is not valid, and
            // stops at N because such an arc needs two of the 2N passages. Entries 3:4 and 4:1
            // give the average (12 + 4) / 5 = 3.200. When the wanted one was found, only those met
            // up to it are counted.
            for (int k = 3; k <= N && (size_t)k < segmentation_histogram.size(); ++k) {
                snprintf(part, sizeof part, "%d:%d ", k, segmentation_histogram[(size_t)k]);
                text += part;
                weighted += (long long)k * segmentation_histogram[(size_t)k];
                total += segmentation_histogram[(size_t)k];
            }
            cons_line("echo \"%s\"", text.c_str());
            if (!text.empty() && total > 0)
                cons_line("echo \"Average is %.3f\"", (double)weighted / total);
        } else
            cons_line("echo \"%s\"", "");
    } else if (s.mode == MODE_TRIANGLES && !found)
        cons_line("entangling -nvalid %d", count);
    cons_line("silent=t");
    cons_line("saturation=0");
    cons_line("texture mode norm");
    cons_line("draw tex");
    cons_line("texture %s", path.c_str());
    cons_line("texture rep 1 1");
    cons_line("texture on");
    if (!s.text_labels)
        cons_line("txt off");
    else {
        cons_line("txt init\ntxt on\ntxt font 4\ntxt colour auto");
        // Each name brings its opening quote; the closing one stands in the format below.
        static const char *const strengths[] = {"\"Weak", "\"Strong", "\"Very Strong"};
        switch (s.mode) {
        case MODE_ENTANGLING:
            cons_line("txt %d %d %s 3-Entangling\"", 10, 60, strengths[s.strength >= 0 && s.strength <= 2 ? s.strength : 2]);
            if (!found)
                cons_line("txt %d %d \"Failed!\"", 10, 35);
            break;
        case MODE_SEGMENTATIONS:
            if (found) {
                cons_line("txt bcomp 0 \"        START\"");
                // The total comes from the nvalid option, because a search that finds its
                // segmentation stops there and does not know how many would follow.
                cons_line("txt left\ntxt 20 20 \"Segmentation #%d of %d: %d arcs, %d over/under arcs\"", s.wanted,
                          s.nvalid, (int)arcs.size(), over_under);
            } else if (count == 1)
                cons_line("txt left\ntxt 20 20 \"%d segmentation\"", count);
            else
                cons_line("txt left\ntxt 20 20 \"%d segmentations\"", count);
            break;
        case MODE_TRIANGLES:
            if (found) {
                cons_line("txt bcomp 0 \"        START\"");
                cons_line("txt left\ntxt 20 20 \"Tight triangle #%d of %d\"", s.wanted, s.nvalid);
            } else {
                cons_line("par5 = %d", count);
                if (count == 1)
                    cons_line("txt left\ntxt 20 20 \"%d tight triangle\"", count);
                else
                    cons_line("txt left\ntxt 20 20 \"%d tight triangles\"", count);
            }
            break;
        default: break;
        }
    }
    // Sets the user's choice in place of the silent=t sent above; the default is f.
    cons_line("silent=%c", s.silent);
}

} // namespace

// The panel is handled before the check on components, so it also appears for a diagram of several
// components. That diagram otherwise gets one echoed line and a normal return, not a fatal error.
void run_pass_one()
{
    // The crossing file is closed however the pass ends, a fatal error
    // that leaves through the error script's exception included.
    struct CrossingFile {
        FILE *f;
        ~CrossingFile()
        {
            // fclose must not be given a null pointer, which is what f holds when the open failed.
            if (f)
                fclose(f);
        }
    } file{fopen(cons_base, "r")};
    FILE *f = file.f;
    if (!f)
        CONS_FAIL("Can't open crossing file `%s'!", cons_base);
    char line[LINE_LIMIT + 2];
    int beads = 0, components = 0;
    if (!read_line(f, line) || sscanf(line, "%d %d", &beads, &components) != 2)
        CONS_FAIL("Failed to read number of beads/components.");
    // Skips the second line. The result can be ignored, since a file that ends here fails on the
    // crossing count next.
    read_line(f, line);
    if (settings.panel) {
        write_button_panel();
        fflush(stdout);
        exit(1022);
    }
    if (components != 1) {
        cons_line("echo \"Can only do proper knots at the moment.\"");
        return;
    }
    process_crossings(f, beads);
    // Whole seconds since carc_main began in this process, so the time of pass 0 is not in it.
    if (settings.time_report)
        cons_line("echo \"Computation time was %d seconds.\"", (int)((long)time(nullptr) - start_time));
}

namespace {

// Prints a row of eight with its own header, so whatever follows needs a new group_header. Each
// step text serves as both the label and the .step argument, which keeps the two in agreement.
void step_rows(const char *command)
{
    static const char *const steps[] = {"-1000", "-100", "-10", "-1", "+1", "+10", "+100", "+1000"};
    cons_line("button Nbuttons 8");
    cons_line("button hspace 4");
    cons_line("button pos 0");
    for (int k = 0; k < 8; ++k)
        cons_line("button Comp \"%s\" \"entangling .tmax %s .step %s .nvalid txt\" %d -1 0 10", steps[k], command,
                  steps[k], k == 0 ? -2 : -1);
}

// Prints no header: the caller must have a button count of 3 in force.
void three_rows(const char *labels[3], const char *commands[3])
{
    for (int k = 0; k < 3; ++k)
        cons_line("button Comp \"%s\" \"%s\" %d -1 0 10", labels[k], commands[k], k == 0 ? -2 : -1);
}

void group_header(int n)
{
    cons_line("button Nbuttons %d", n);
    cons_line("button hspace 4");
    cons_line("button pos 0");
}

} // namespace

void write_button_panel()
{
    group_header(3);
    cons_line("button Comp \"Entangling Version %d (%s %s)\"  nop %d %d 55 10 4", CARC_VERSION, build_date,
              build_time, -2, 180);
    cons_line("button Comp \"3-entangling (vs)\" \"entang -entstrength vs;entangling 3ent vstrong txt\" %d %d 0 10",
              -2, -1);
    cons_line("button Comp \"3-entangling (s)\" \"entang -entstrength s;entangling 3ent strong txt\" %d %d 0 10", -1,
              -1);
    cons_line("button Comp \"3-entangling (w)\" \"entang -entstrength w;entangling 3ent weak txt\" %d %d 0 10", -1,
              -1);
    const char *ent_labels[3] = {"number entanglings", "random entanglings", "first entangling"};
    const char *ent_commands[3] = {"entangling .tmax .ent nentang time txt",
                                   "entangling .tmax .ent entang .rand .nvalid txt",
                                   "entangling .tmax .ent entang .first .nvalid txt"};
    // The count of 3 from the first header still holds here, as no other has been printed since.
    three_rows(ent_labels, ent_commands);
    step_rows(".ent entang");
    group_header(3);
    const char *seg_labels[3] = {"number segmentations", "random segmentation", "first segmentation"};
    const char *seg_commands[3] = {"entangling .tmax nseg time txt", "entangling .tmax seg .rand .nvalid txt",
                                   "entangling .tmax seg .first .nvalid txt"};
    three_rows(seg_labels, seg_commands);
    step_rows("seg");
    group_header(3);
    const char *tri_labels[3] = {"number t-tri", "random t-tri", "first t-tri"};
    const char *tri_commands[3] = {"entangling .tmax ntri time txt", "entangling .tmax tri .rand .nvalid txt",
                                   "entangling .tmax tri .first .nvalid txt"};
    three_rows(tri_labels, tri_commands);
    step_rows("tri");
    // The buttons after this come in runs of five: bridges to persp, 7 to 11 crossings, and the
    // five random ones; the last run has four.
    group_header(5);
    cons_line("button Comp \"bridges\" \"entangling over\" %d %d 0 10", -2, -1);
    cons_line("button Comp \"arcs\" \"entangling\" -1 -1 0 10");
    cons_line("button comp \"torus\" <ent-torus.qvs -1 -1 0 10");
    cons_line("button comp ortho ortho -1 -1 0 10");
    cons_line("button comp persp \"persp 65\" -1 -1 0 10");
    for (int n = 7; n <= 11; ++n)
        cons_line("button comp \"%d-xing\" \"enta -setthin;txt off;texture off;sat=1;<%dxing.qvs\" -1 -1 0 10", n, n);
    for (int n = 1; n <= 5; ++n)
        cons_line("button comp \"rand %d\" \"enta -random %d\" -1 -1 0 10", n, n);
    cons_line("button comp untran untran -1 -1 0 10");
    cons_line("button comp \"sunny\" <make-sunny.qvs -1 -1 0 10");
    cons_line("button comp \"thin\" \"enta -setthin\" -1 -1 0 10");
    cons_line("button comp \"refl rr\" \"refl rr\" -1 -1 0 10");
}

// The clock is read first because the searches measure their time limit from it. The error script
// is installed before the first check that can fail, and the argument count is tested before
// argv[3] is read.
int carc_main(int argc, char **argv)
{
    start_time = (long)time(nullptr);
    settings = CarcSettings();
    cons_begin(argc, argv);
    cons_set_error_script(error_script);
    cons_header();
    cons_line("%% RELEASE");
    if (argc <= 3)
        CONS_FAIL("Missing arguments.");
    int caller_version;
    if (!cons_handshake_ok(argv[3], CARC_HANDSHAKE_BASE, CARC_VERSION, &caller_version))
        CONS_FAIL("Version mismatch: using version %d, Quorvane expects version %d", caller_version, CARC_VERSION);
    read_options(argc, argv);
    // Asks for the second run and for the file it will read, named by the base; the panel gets its
    // file through a different command. A pass other than 0 or 1 only leaves a note on stderr and
    // still returns 0.
    if (cons_pass == 0) {
        cons_run_again();
        cons_line("silent=t");
        if (settings.panel)
            cons_line("entangling -pinfo %s", cons_base);
        else {
            cons_line("dowker proj view");
            cons_line("dowker -pinfo %s", cons_base);
        }
        cons_line("silent=%c", settings.silent);
    } else if (cons_pass == 1)
        run_pass_one();
    else
        fprintf(stderr, "\n *** Called with an absurd value of %d!\n\n", cons_pass);
    fflush(stdout);
    return 0;
}

} // namespace carc
