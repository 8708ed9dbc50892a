// The DNA looping search on a moved and scaled utility sphere: the geometry
// of a default search checked against its own rules (site points, shared
// loop ends, beads outside the sphere, lengths, both ACN windows by a split
// Gauss sum written here), the record file, the report, the DNAL section's
// three lengths, reading a solution back, the knots before and after
// recombination, and the undo point of a search and of `ldna write`.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "extras/extras.h"
#include "fixtures/capture.h"
#include "fixtures/scratch_folder.h"
#include "model/link.h"
#include "model/snapshot.h"
#include "tools/tools.h"

namespace {

using Bytes = std::vector<uint8_t>;

const Vector CENTRE = {1.0, -2.0, 0.5};
const double R = 2.5;

bool has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

Bytes file_bytes(const char *name)
{
    std::ifstream f(name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::string file_text(const char *name)
{
    std::ifstream f(name);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

uint32_t get32(const Bytes &b, size_t at)
{
    return (uint32_t)b[at] << 24 | (uint32_t)b[at + 1] << 16 | (uint32_t)b[at + 2] << 8 | b[at + 3];
}

float get_float(const Bytes &b, size_t at)
{
    uint32_t bits = get32(b, at);
    float f;
    memcpy(&f, &bits, 4);
    return f;
}

// Where the DNAL tag starts, or npos.
size_t dnal_at(const Bytes &b)
{
    static const char tag[] = "DNAL";
    for (size_t i = 0; i + 8 <= b.size(); ++i)
        if (memcmp(&b[i], tag, 4) == 0)
            return i;
    return std::string::npos;
}

Vector world(const Vector &p)
{
    return Vector{CENTRE.x + R * p.x, CENTRE.y + R * p.y, CENTRE.z + R * p.z};
}

double dist(const Vector &a, const Vector &b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// The split Gauss sum over pairs of edges of different components: each
// edge cut into three, the integrand at the pieces' midpoints.
double acn_between(int pieces)
{
    double sum = 0;
    for (int a = 0; a < component_count; ++a)
        for (int b = a + 1; b < component_count; ++b)
            for (int i = component_table[a].first; i < component_table[a].last; ++i)
                for (int j = component_table[b].first; j < component_table[b].last; ++j) {
                    const Vector &p1 = bead_positions[i], &p2 = bead_positions[i + 1];
                    const Vector &p3 = bead_positions[j], &p4 = bead_positions[j + 1];
                    const double ta[3] = {(p2.x - p1.x) / pieces, (p2.y - p1.y) / pieces, (p2.z - p1.z) / pieces};
                    const double tb[3] = {(p4.x - p3.x) / pieces, (p4.y - p3.y) / pieces, (p4.z - p3.z) / pieces};
                    const double c[3] = {ta[1] * tb[2] - ta[2] * tb[1], ta[2] * tb[0] - ta[0] * tb[2],
                                         ta[0] * tb[1] - ta[1] * tb[0]};
                    for (int k = 0; k < pieces; ++k)
                        for (int l = 0; l < pieces; ++l) {
                            double r[3];
                            r[0] = p1.x + (k + 0.5) * ta[0] - p3.x - (l + 0.5) * tb[0];
                            r[1] = p1.y + (k + 0.5) * ta[1] - p3.y - (l + 0.5) * tb[1];
                            r[2] = p1.z + (k + 0.5) * ta[2] - p3.z - (l + 0.5) * tb[2];
                            const double d = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
                            sum += std::fabs(c[0] * r[0] + c[1] * r[1] + c[2] * r[2]) / (d * d * d);
                        }
                }
    return sum / (2 * M_PI);
}

double component_length(int c)
{
    double s = 0;
    for (int i = component_table[c].first; i < component_table[c].last; ++i)
        s += dist(bead_positions[i], bead_positions[i + 1]);
    return s;
}

struct Ends {
    Vector first, last;
};

std::vector<Ends> loop_ends()
{
    std::vector<Ends> e;
    for (int c = 0; c < component_count; ++c)
        e.push_back({bead_positions[component_table[c].first], bead_positions[component_table[c].last]});
    return e;
}

void expect_at(const Vector &got, const Vector &want, const char *what)
{
    EXPECT_LT(dist(got, want), 1e-9) << what << " at (" << got.x << ", " << got.y << ", " << got.z << ")";
}

class DnaLooping : public ::testing::Test {
protected:
    ScratchFolder folder{"ldna"};
    UtilitySphere kept = utility_sphere;
    LdnaState kept_settings = ldna;

    void SetUp() override
    {
        ldna = LdnaState{};
        utility_sphere.centre = CENTRE;
        utility_sphere.radius = R;
        run_command("verbose = 1");
        run_command("seed 5");
    }
    void TearDown() override
    {
        run_command("ldna fclose");
        utility_sphere = kept;
        ldna = kept_settings;
        ldna_reset();
        run_command("verbose = 0");
    }
    // A default search that must succeed.
    std::string search()
    {
        std::string text = run_command("ldna 50000");
        EXPECT_TRUE(has(text, "Success after ")) << text;
        EXPECT_EQ(dnal_present, 1);
        return text;
    }
};

TEST_F(DnaLooping, DefaultSearchKeepsEveryRuleOfTheGeometry)
{
    const std::string text = search();
    EXPECT_TRUE(has(text, "trial limit = 50000, time limit = 3225098419.20s (")) << text;
    EXPECT_TRUE(has(text, "looking for 0.000 < acnI < 0.100, int angle 0.00-180.00 deg, 0.600 < acnD < 3.000, "
                          "Nedges = 10, lengths = 7.200,14.400 R.\n"))
        << text;
    EXPECT_TRUE(has(text, "\nI: comp #0, len ")) << text;
    EXPECT_TRUE(has(text, "\nD: comp #0, len ")) << text;
    EXPECT_TRUE(has(text, "trials per second)\n")) << text;

    // t0 and u0 are fixed by the default arc of 90 degrees; v0 and w0 are
    // the same arc apart.
    expect_at(ldna.t0, Vector{0, 0, 1}, "t0");
    expect_at(ldna.u0, Vector{1, 0, 0}, "u0");
    EXPECT_NEAR(dist(world(ldna.v0), world(ldna.w0)), R * std::sqrt(2.0), 1e-9);

    snapshot_load("inv", SNAPSHOT_REPLACE);
    ASSERT_EQ(component_count, 2);
    EXPECT_EQ(dna_loop_type, LDNA_INVERSE);
    const std::vector<Ends> inv = loop_ends();
    expect_at(inv[0].first, world(ldna.u0), "INVERSE loop 0 start");
    expect_at(inv[0].last, world(ldna.w0), "INVERSE loop 0 end");
    expect_at(inv[1].first, world(ldna.v0), "INVERSE loop 1 start");
    expect_at(inv[1].last, world(ldna.t0), "INVERSE loop 1 end");
    EXPECT_EQ(component_table[0].last - component_table[0].first, 10);
    EXPECT_EQ(component_table[1].last - component_table[1].first, 20);
    for (int c = 0; c < 2; ++c)
        EXPECT_NEAR(component_length(c) / R, c == 0 ? 7.2 : 14.4, (c == 0 ? 7.2 : 14.4) * 0.01);
    for (int i = 0; i < bead_count; ++i)
        EXPECT_GE(dist(bead_positions[i], CENTRE), R * (1 - 1e-9)) << "bead " << i << " inside the sphere";
    const double acn_i = acn_between(3);
    EXPECT_GE(acn_i, 0.0);
    EXPECT_LE(acn_i, 0.1);
    EXPECT_NEAR(acn_i, ldna.inv.acn, 1e-9);

    snapshot_load("dir", SNAPSHOT_REPLACE);
    ASSERT_EQ(component_count, 2);
    EXPECT_EQ(dna_loop_type, LDNA_DIRECT);
    const std::vector<Ends> dir = loop_ends();
    expect_at(dir[0].first, inv[0].first, "DIRECT loop 0 start (u0)");
    expect_at(dir[0].last, inv[1].first, "DIRECT loop 0 end (v0)");
    expect_at(dir[1].first, inv[0].last, "DIRECT loop 1 start (w0)");
    expect_at(dir[1].last, inv[1].last, "DIRECT loop 1 end (t0)");
    for (int c = 0; c < 2; ++c)
        EXPECT_NEAR(component_length(c) / R, c == 0 ? 7.2 : 14.4, (c == 0 ? 7.2 : 14.4) * 0.01);
    for (int i = 0; i < bead_count; ++i)
        EXPECT_GE(dist(bead_positions[i], CENTRE), R * (1 - 1e-9)) << "bead " << i << " inside the sphere";
    const double acn_d = acn_between(3);
    EXPECT_GE(acn_d, 0.6);
    EXPECT_LE(acn_d, 3.0);
    EXPECT_NEAR(acn_d, ldna.dir.acn, 1e-9);
}

TEST_F(DnaLooping, SearchEdgeCases)
{
    // Loops shorter than the chords between their ends: every trial fails,
    // the link is emptied, and undo brings the user's link back.
    run_command("torus 2 3 50");
    run_command("ldna length 0.5");
    undo_armed = 1;  // as at the start of every line the user types
    std::string text = run_command("ldna 200");
    EXPECT_TRUE(has(text, "Search failed after 200 trials.\n")) << text;
    EXPECT_EQ(bead_count, 0);
    EXPECT_EQ(dnal_present, 0);
    run_command("undo 1");
    EXPECT_EQ(bead_count, 50);

    // Target lengths that are not positive (a DNAL section may carry them)
    // build no loops.
    ldna.length0 = ldna.length1 = 0;
    text = run_command("ldna 50");
    EXPECT_TRUE(has(text, "Search failed after 50 trials.\n")) << text;
    ldna.length0 = 0.5, ldna.length1 = 1.0;

    // A count below 1 and a time not above 0 take the search-time setting.
    ldna.search_time = 0.05;
    for (const char *line : {"ldna 0", "ldna -5.0"}) {
        text = run_command(line);
        EXPECT_TRUE(has(text, "trial limit = 1123456789, time limit = 0.05s (")) << text;
    }
    // A failing `try` says when it tries again.
    text = run_command("ldna try 5");
    EXPECT_TRUE(has(text, "Search failed after 5 trials. Trying again in 0.20 seconds...\n")) << text;
    run_command("tfunc reset");

    // ldna length 5 gives loops of 10 and 20 edges.
    run_command("ldna length 5");
    search();
    EXPECT_EQ(ldna.edges0, 10);
    EXPECT_EQ(ldna.edges1, 20);

    // A planar search ignores the arc range and the interior-angle window.
    run_command("ldna method planar");
    run_command("ldna arc 200 200");
    run_command("ldna intangle 179 180");
    text = run_command("ldna 50000");
    EXPECT_TRUE(has(text, "Success after ")) << text;
    for (const Vector *p : {&ldna.t0, &ldna.u0, &ldna.v0, &ldna.w0})
        EXPECT_NEAR(p->y, 0.0, 1e-12);
}

TEST_F(DnaLooping, RecordFileHasOneLineOfEveryFieldPerSolution)
{
    std::string text = run_command("ldna fopen rec 5");
    EXPECT_EQ(text, "Recording data on file `rec.csv' (starting at record #5).\n");
    search();
    const LdnaState s = ldna;
    text = run_command("ldna fclose");
    EXPECT_TRUE(has(text, "Data written (records #5 to #5) to file `rec.csv', (1 records total).\n")) << text;

    std::istringstream lines(file_text("rec.csv"));
    std::string header, record, extra;
    std::getline(lines, header);
    std::getline(lines, record);
    EXPECT_FALSE(std::getline(lines, extra));
    EXPECT_EQ(header, "record, acni,swi,acni tot,swi tot,len0i,len1i,  acnd,swd,acnd tot,swd tot,acnd post,swd post,"
                      "len0d,len1d,  angt,angu,angv,angw,  intang,arc,  t0-u0,t0-v0,t0-w0,u0-v0,u0-w0,v0-w0,  record");
    std::vector<double> fields;
    std::stringstream split(record);
    for (std::string f; std::getline(split, f, ',');)
        fields.push_back(std::stod(f));
    ASSERT_EQ(fields.size(), 28u) << record;
    EXPECT_EQ(fields[0], 5);
    EXPECT_EQ(fields[27], 5);
    EXPECT_NEAR(fields[1], s.inv.acn, 1e-6);
    EXPECT_NEAR(fields[5], s.inv.length[0], 1e-6);
    EXPECT_NEAR(fields[7], s.dir.acn, 1e-6);
    EXPECT_NEAR(fields[13], s.dir.length[0], 1e-6);
    EXPECT_NEAR(fields[15], s.angle_t, 1e-5);
    EXPECT_NEAR(fields[19], s.interior_angle, 1e-5);
    EXPECT_NEAR(fields[20], 90.0, 1e-6);
    EXPECT_NEAR(fields[21], std::sqrt(2.0), 1e-6);  // t0-u0
    EXPECT_NEAR(fields[26], std::sqrt(2.0), 1e-6);  // v0-w0

    EXPECT_EQ(run_command("ldna fopen empty; ldna fclose"),
              "Recording data on file `empty.csv' (starting at record #0).\nNo records written.\n");
}

TEST_F(DnaLooping, WriteReportSectionsAndReadBack)
{
    run_command("torus 2 3 50");
    search();
    const LdnaState s = ldna;
    undo_armed = 1;
    std::string text = run_command("ldna write sol");
    EXPECT_TRUE(has(text, "Data written to files `sol.txt', `solI.k', and `solD.k'.\n")) << text;
    // "del all" took the line's undo point: the loops before the write.
    run_command("undo 1");
    EXPECT_EQ(component_count, 2);

    const std::string report = file_text("sol.txt");
    for (const char *line :
         {"Point locations (on unit sphere)\nt0 = 0.000000 0.000000 1.000000\nu0 = 1.000000 0.000000 0.000000\n",
          "\nLinear and angular distances (on unit sphere)\nt0 to u0 = 1.414214   90.000000\n",
          "\nLoop end vectors\ndir_t = ", "\nDirection cosines and angles\ndir_t to dir_u  ",
          "\nUser set parameters\nArc angle t0/u0 and v0/w0 range = 90.000000 to 90.000000\n",
          "Radius of utility sphere, R = 2.500000\n", "Target lengths of component 1: 14.400000 R\n",
          "Number of edges = 10 and 20\n", "\nRandomly chosen parameters\nArc angle t0/u0 and v0/w0 = 90.000000\n",
          "\nI knot (inverse) solI.k\nACN = ", "\nD knot (direct) solD.k\n", "(post, interdomainal)\n"})
        EXPECT_TRUE(has(report, line)) << line << "\n---\n" << report;

    // Save level 0 writes 108 bytes, level 1 128 with the radius.
    Bytes inv = file_bytes("solI.k");
    size_t at = dnal_at(inv);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(get32(inv, at + 4), 108u);
    EXPECT_EQ(get32(inv, at + 8), (uint32_t)LDNA_INVERSE);
    EXPECT_FLOAT_EQ(get_float(inv, at + 12 + 8), 1.0f);  // t0.z
    EXPECT_FLOAT_EQ(get_float(inv, at + 12 + 12), 1.0f); // u0.x
    EXPECT_FLOAT_EQ(get_float(inv, at + 12 + 96), 7.2f);
    EXPECT_FLOAT_EQ(get_float(inv, at + 12 + 100), 14.4f);

    run_command("ldna svlevel 1");
    run_command("ldna write lev1");
    Bytes full = file_bytes("lev1D.k");
    at = dnal_at(full);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(get32(full, at + 4), 128u);
    EXPECT_FLOAT_EQ(get_float(full, at + 8 + 16), (float)R);
    EXPECT_EQ(get32(full, at + 28), (uint32_t)LDNA_DIRECT);

    // Reading back: both snapshots, the points and the solution flag.
    ldna.t0 = ldna.u0 = Vector{0, 0, 0};
    utility_sphere.radius = 1.0;
    text = run_command("ldna read sol");
    EXPECT_TRUE(has(text, "loop type is inverse.\n")) << text;
    EXPECT_TRUE(has(text, "loop type is direct.\n")) << text;
    EXPECT_TRUE(has(text, "Setting radius of utility sphere to ")) << text;
    EXPECT_EQ(dnal_present, 1);
    EXPECT_NEAR(ldna.u0.x, 1.0, 1e-6);
    EXPECT_NEAR(ldna.w0.z, s.w0.z, 1e-6);
    EXPECT_EQ(dna_loop_type, LDNA_DIRECT);

    // The older 104-byte form has no loop type: reading sets it from the
    // order of the files.  Only the I file is there: no solution.
    const size_t i_at = dnal_at(inv);
    Bytes old(inv.begin(), inv.begin() + (long)i_at + 4);
    old.insert(old.end(), {0, 0, 0, 104});
    old.insert(old.end(), inv.begin() + (long)i_at + 12, inv.end());
    {
        std::ofstream f("oldI.k", std::ios::binary);
        f.write((const char *)old.data(), (std::streamsize)old.size());
    }
    text = run_command("ldna read old");
    EXPECT_TRUE(has(text, "loop type is unknown.\n")) << text;
    EXPECT_TRUE(has(text, "Setting loop type to INVERSE.\n")) << text;
    EXPECT_EQ(dnal_present, 0);
    EXPECT_EQ(component_count, 2);
}

TEST_F(DnaLooping, KnotsBeforeAndAfterRecombination)
{
    search();
    // DIRECT loops: pre closes one knot, post two components.
    struct Case {
        const char *fetch, *line;
        int components;
        int type;
    } cases[] = {
        {"", "ldna pre", 1, LDNA_DIRECT | LDNA_PRE},
        {"", "ldna post", 2, LDNA_DIRECT | LDNA_POST},
        {"inv", "ldna pre", 1, LDNA_INVERSE | LDNA_PRE},
        {"inv", "ldna post", 1, LDNA_INVERSE | LDNA_POST},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        snapshot_load(*c.fetch ? c.fetch : "dir", SNAPSHOT_REPLACE);
        run_command(c.line);
        EXPECT_EQ(component_count, c.components);
        EXPECT_EQ(dna_loop_type, c.type);
        for (int k = 0; k < component_count; ++k)
            EXPECT_TRUE(component_table[k].closed);
        EXPECT_EQ(ldna_caption_text(), std::string(c.type & 1 ? "Direct " : "Inverse ") +
                                           (c.type & LDNA_PRE ? "(Pre)" : "(Post)"));
    }
    // `pre` on a link of three components first loads the solution.
    run_command("torus 2 3 20; torus 2 5 20; torus 3 4 20; combine");
    dna_loop_type = LDNA_INVERSE;
    run_command("ldna pre");
    EXPECT_EQ(component_count, 1);

    // The Holliday junction: the INVERSE loops and four chords.
    // It leaves the user's `silent' setting alone; the next action from
    // 101 up undoes it.
    snapshot_load("inv", SNAPSHOT_REPLACE);
    run_command("silent = 0");
    ldna_panel_action(110);
    EXPECT_EQ(component_count, 6);
    EXPECT_EQ(ldna_caption_text(), "Inverse (Holliday Junction)");
    EXPECT_EQ(sv::silent, 0);
    EXPECT_EQ(ldna_holliday_shown, 1);
    ldna_panel_action(105);
    EXPECT_EQ(ldna_holliday_shown, 0);
    EXPECT_EQ(component_count, 2);
    EXPECT_EQ(dna_loop_type, LDNA_INVERSE);
}

TEST_F(DnaLooping, MassFigureRemakeAndZones)
{
    search();
    // Masses: the ends 0, then the given factors inward from both ends.
    std::string text = run_command("ldna mass 0.5 0.25");
    EXPECT_TRUE(has(text, "Setting masses of beads #0 and #10 to 0.000000\n"
                          "Setting masses of beads #1 and #9 to 0.500000\n"
                          "Setting masses of beads #2 and #8 to 0.250000\n"
                          "Setting masses of beads #11 and #31 to 0.000000\n"))
        << text;
    EXPECT_EQ(bead_mass_factors[1], 0.5);
    EXPECT_EQ(bead_mass_factors[5], 1.0);
    EXPECT_EQ(bead_masses_on, 1);
    run_command("mass off");

    // A sample picture: N cone and M fan segments of two beads each, the
    // cone ones from the sphere at v0 and t0 in turn.
    run_command("ldna figure 4 3 2");
    ASSERT_EQ(component_count, 7);
    EXPECT_EQ(bead_count, 14);
    expect_at(bead_positions[0], world(ldna.v0), "first cone segment");
    expect_at(bead_positions[2], world(ldna.t0), "second cone segment");
    EXPECT_NEAR(dist(bead_positions[0], bead_positions[1]), R * 2 / std::cos(M_PI / 6), 1e-9);
    expect_at(bead_positions[8], world(ldna.u0), "first fan segment");
    EXPECT_NEAR(dist(bead_positions[8], bead_positions[9]), R * ldna.fan_height, 1e-9);

    // remake builds both kinds again from the kept points.
    text = run_command("ldna Nedges 14; ldna remake");
    EXPECT_TRUE(has(text, "Remaking loops with new parameters, may change ACN.\n")) << text;
    EXPECT_EQ(component_count, 2);
    EXPECT_EQ(component_table[0].last - component_table[0].first, 14);
    snapshot_load("inv", SNAPSHOT_REPLACE);
    EXPECT_EQ(component_table[1].last - component_table[1].first, 28);

    // The zone caps: 3 circles of latitude for 25 degrees, 6 for 60.
    EXPECT_EQ(ldna_zone_circles(25), 3);
    EXPECT_EQ(ldna_zone_circles(60), 6);
    EXPECT_EQ(ldna_zone_circles(0), 3);
}

TEST_F(DnaLooping, BrowsingWrapsRoundTheNumberedSolutions)
{
    const int32_t index = ldna_browse_index, count = ldna_browse_count, digits = ldna_browse_digits;
    ldna_browse_count = 1000;
    ldna_browse_digits = 3;
    ldna_browse_index = 999;
    auto capture_output = [](void (*action)()) {
        forget_last_complaint();
        OutputCapture out;
        action();
        return out.take();
    };
    std::string text = capture_output([] { ldna_browse_step(1); });
    EXPECT_EQ(ldna_browse_index, 0);
    EXPECT_TRUE(has(text, "Can't load either `000I.k' or '000A.k'.")) << text;
    text = capture_output([] { ldna_browse_step(-1); });
    EXPECT_EQ(ldna_browse_index, 999);
    EXPECT_TRUE(has(text, "`999I.k'")) << text;
    // The slider wraps an index past either end without reading.
    ldna_browse_index = 1000;
    text = capture_output(ldna_browse_slider);
    EXPECT_EQ(ldna_browse_index, 0);
    EXPECT_EQ(text, "");
    ldna_browse_digits = 4;
    EXPECT_EQ(capture_output(ldna_format_slider), "Browsing solutions 0000 to 0999.\n");
    ldna_browse_index = index, ldna_browse_count = count, ldna_browse_digits = digits;
}

TEST_F(DnaLooping, DnalReaderRefusesShortSectionsAndSkipsOtherLengths)
{
    search();
    run_command("ldna write whole");
    Bytes b = file_bytes("wholeI.k");
    const size_t at = dnal_at(b);
    ASSERT_NE(at, std::string::npos);
    // A section cut short fails the read and keeps nothing of it.
    Bytes cut(b.begin(), b.begin() + (long)at + 40);
    {
        std::ofstream f("cutI.k", std::ios::binary);
        f.write((const char *)cut.data(), (std::streamsize)cut.size());
    }
    ldna.t0 = Vector{9, 9, 9};
    std::string text = run_command("load cutI.k");
    EXPECT_TRUE(has(text, "read failed")) << text;
    EXPECT_EQ(ldna.t0.x, 9) << "a cut section changed the points";

    // A length the reader does not know is skipped with its message.
    Bytes wrong = b;
    wrong[at + 4] = 0, wrong[at + 5] = 0, wrong[at + 6] = 0x10, wrong[at + 7] = 0;
    {
        std::ofstream f("oddI.k", std::ios::binary);
        f.write((const char *)wrong.data(), (std::streamsize)wrong.size());
    }
    text = run_command("load oddI.k");
    EXPECT_TRUE(has(text, "Don't know how to handle DNAL section of length 4096.\n")) << text;
}

} // namespace
