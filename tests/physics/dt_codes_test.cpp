// DT and extended Gauss codes: tabulated codes of torus knots, the
// alternation and the separator of torus diagrams, Gauss codes against the
// crossings' signs, the display entry's summary and its buffer limit, and
// the crossing file read back by a parser of the tests' own.
#include <gtest/gtest.h>

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "command/output_capture.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "fixtures/scratch_folder.h"
#include "physics/crossings.h"
#include "physics/dt_codes.h"
#include "physics/upcalls.h"
#include "tools/tools.h"

namespace {

std::string code_of_link()
{
    std::vector<char> buffer(DT_CODE_BUFFER_SIZE, 'x');
    uint8_t quiet = code_quiet;
    code_quiet = 1;
    get_dt_code(buffer.data());
    code_quiet = quiet;
    return buffer.data();
}

// The numbers of a code, with "|" as 0.
std::vector<int> code_numbers(const std::string &code)
{
    std::vector<int> out;
    std::istringstream in(code);
    std::string word;
    while (in >> word) {
        size_t at = 0;
        while (at < word.size() && word[at] == '|') {
            out.push_back(0);
            ++at;
        }
        if (at < word.size())
            out.push_back(std::stoi(word.substr(at)));
    }
    return out;
}

// The entry of the knot table (the catalogue's source, beside the
// construction tests) with that name, as numbers.
std::vector<int> tabulated_code(const std::string &name)
{
    std::ifstream table(QUORVANE_SOURCE_DIR "/../tests/construct/knot-table-dt.txt");
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream in(line);
        std::string first;
        in >> first;
        if (first == name) {
            std::string rest;
            std::getline(in, rest);
            return code_numbers(rest);
        }
    }
    return {};
}

std::vector<int> absolute(std::vector<int> v)
{
    for (int &x : v)
        x = std::abs(x);
    return v;
}

struct CodeModeGuard {
    ~CodeModeGuard()
    {
        dt_code_mode = 1;
        lktwwr_mode = 0;
        dt_convention = 1;
        max_code_crossings = DT_NO_CROSSING_LIMIT;
        entangling_password = nullptr;
    }
};

}  // namespace

TEST(DtCodes, TorusKnotsGiveTheTabulatedCodes)
{
    // The table lists 3.1 and 5.1 as 4 6 2 and 6 8 10 2 4 (values known
    // independently of this code); the diagram is alternating, so every
    // value has one sign, and the negative convention flips it.
    const struct {
        int q;
        const char *name;
        std::vector<int> expected;
    } cases[] = {{3, "3.1", {4, 6, 2}}, {5, "5.1", {6, 8, 10, 2, 4}}};
    CodeModeGuard guard;
    for (const auto &k : cases) {
        fixture_empty_link();
        fixture_torus(2, k.q, 40 * (2 + k.q));
        std::vector<int> code = code_numbers(code_of_link());
        ASSERT_EQ(absolute(code), k.expected) << k.name;
        EXPECT_EQ(absolute(tabulated_code(k.name)), k.expected) << k.name;
        for (int v : code)
            EXPECT_EQ(v > 0, code[0] > 0) << k.name << ": not alternating";
        dt_convention = -1;
        std::vector<int> flipped = code_numbers(code_of_link());
        dt_convention = 1;
        for (size_t i = 0; i < code.size(); ++i)
            EXPECT_EQ(flipped[i], -code[i]);
    }
}

TEST(DtCodes, BraidDiagramsOfMoreStrandsAreNotAlternatingAndLinksShowTheirSeparator)
{
    CodeModeGuard guard;
    // T(3, 2), the closed braid (s1 s2)^2: four even values of both signs.
    fixture_empty_link();
    fixture_torus(3, 2, 200);
    std::vector<int> code = code_numbers(code_of_link());
    ASSERT_EQ(code.size(), 4u);
    int positive = 0;
    for (int v : code) {
        EXPECT_EQ(std::abs(v) % 2, 0);
        positive += v > 0;
    }
    EXPECT_GT(positive, 0);
    EXPECT_LT(positive, 4);
    // T(4, 6): two components of 3 strands, 18 crossings; one separator,
    // nine odd labels on each side, and together the values are the
    // partners 1..36 of the odd labels, each once.
    fixture_empty_link();
    fixture_torus(4, 6, 300);
    ASSERT_EQ(component_count, 2);
    std::string text = code_of_link();
    code = code_numbers(text);
    ASSERT_EQ(std::count(text.begin(), text.end(), '|'), 1) << text;
    auto bar = std::find(code.begin(), code.end(), 0);
    EXPECT_EQ(bar - code.begin(), 9);
    std::vector<int> partners;
    for (int v : code)
        if (v != 0)
            partners.push_back(std::abs(v));
    EXPECT_EQ(partners.size(), 18u);
    std::sort(partners.begin(), partners.end());
    EXPECT_EQ(std::adjacent_find(partners.begin(), partners.end()), partners.end());
    EXPECT_LE(partners.back(), 36);
}

TEST(DtCodes, GaussCodesNameEveryCrossingOnceOverAndOnceUnderWithItsSign)
{
    CodeModeGuard guard;
    for (FixtureHand hand : {FIXTURE_RIGHT_HANDED, FIXTURE_LEFT_HANDED}) {
        fixture_empty_link();
        fixture_trefoil(hand);
        dt_code_mode = 0;
        std::string code = code_of_link();
        dt_code_mode = 1;
        // a1+b2+a3+b1+a2+b3+ for the right-handed trefoil, up to the start.
        std::map<int, std::string> seen;
        char expected_sign = hand == FIXTURE_RIGHT_HANDED ? '+' : '-';
        std::istringstream in(code);
        char letter, sign;
        int number;
        int passages = 0;
        char previous = 0;
        while (in >> letter >> number >> sign) {
            ++passages;
            EXPECT_TRUE(letter == 'a' || letter == 'b');
            EXPECT_EQ(sign, expected_sign) << code;
            EXPECT_NE(letter, previous) << "alternating: " << code;
            previous = letter;
            seen[number] += letter;
        }
        EXPECT_EQ(passages, 6) << code;
        ASSERT_EQ(seen.size(), 3u) << code;
        for (auto &[n, letters] : seen) {
            std::sort(letters.begin(), letters.end());
            EXPECT_EQ(letters, "ab") << n;
        }
    }
}

TEST(DtCodes, DisplayEntrySummarisesQuietlyAndGivesUpOnHugeDiagrams)
{
    CodeModeGuard guard;
    std::vector<char> code(DT_CODE_BUFFER_SIZE), summary(DT_CODE_BUFFER_SIZE);
    // A figure-of-eight loop that passes over itself once at the origin.
    std::vector<Vector> loop;
    for (int i = 0; i < 60; ++i) {
        double t = 2 * M_PI * i / 60 + 0.01;
        loop.push_back({4 * sin(t), 4 * sin(t) * cos(t), cos(t)});
    }
    fixture_empty_link();
    fixture_add_component(loop, true);
    {
        OutputCapture capture;
        get_dt_code_for_display(code.data(), summary.data());
        EXPECT_EQ(capture.take(), "");
    }
    EXPECT_EQ(code_numbers(code.data()).size(), 1u);
    EXPECT_TRUE(std::string(summary.data()) == "1 crossing    writhe 1" ||
                std::string(summary.data()) == "1 crossing    writhe -1")
        << summary.data();

    fixture_empty_link();
    fixture_trefoil(FIXTURE_RIGHT_HANDED);
    get_dt_code_for_display(code.data(), summary.data());
    EXPECT_STREQ(summary.data(), "3 crossings   writhe 3");
    dt_code_mode = 0;
    lktwwr_mode = 1;
    get_dt_code_for_display(code.data(), summary.data());
    EXPECT_STREQ(code.data(), " ");
    dt_code_mode = 1;
    lktwwr_mode = 0;

    // 989 crossings and more give a caller's buffer nothing; 987 still fit.
    for (int q : {987, 989}) {
        fixture_empty_link();
        fixture_torus(2, q, 5 * q);
        get_dt_code_for_display(code.data(), summary.data());
        if (q < DT_CODE_BUFFER_CROSSING_LIMIT)
            EXPECT_EQ(code_numbers(code.data()).size(), (size_t)q);
        else
            EXPECT_STREQ(code.data(), "");
    }
}

namespace {

// One passage line of the crossing file as the entangling constructor
// reads it: six numbers, the DT value, the sign, the under and over edges
// and the two positions.
struct PassageLine {
    bool separator;
    int value, sign, under, over;
    double t_under, t_over;
};

struct CrossingFile {
    int beads = -1, components = -1;
    std::string password;
    int crossings = -1;
    std::vector<PassageLine> passages;
    std::string error;
};

CrossingFile read_crossing_file(const std::string &path, bool with_password)
{
    CrossingFile f;
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line) || sscanf(line.c_str(), "%d %d", &f.beads, &f.components) != 2) {
        f.error = "no bead and component counts";
        return f;
    }
    if (with_password && !std::getline(in, f.password)) {
        f.error = "no password line";
        return f;
    }
    // The constructor reads "Found %d" ignoring the case of the word.
    if (!std::getline(in, line) || line.size() < 6 || strncasecmp(line.c_str(), "found ", 6) != 0 ||
        sscanf(line.c_str() + 6, "%d", &f.crossings) != 1) {
        f.error = "no crossing count line: " + line;
        return f;
    }
    while (std::getline(in, line)) {
        PassageLine p{};
        const char *s = line.c_str();
        p.separator = *s == '|';
        if (p.separator)
            ++s;
        if (sscanf(s, "%d %d %d %d %lf %lf", &p.value, &p.sign, &p.under, &p.over, &p.t_under, &p.t_over) != 6) {
            f.error = "bad passage line: " + line;
            return f;
        }
        f.passages.push_back(p);
    }
    return f;
}

}  // namespace

TEST(DtCodes, CrossingFileReadsBackWithThePasswordAndOwnerOnlyMode)
{
    CodeModeGuard guard;
    ScratchFolder folder("dtcodes");
    fixture_empty_link();
    fixture_figure_eight();
    char password[] = "open sesame";
    entangling_password = password;
    std::string out = run_command("dowker -pinfo crossings.txt");
    EXPECT_NE(out.find("Dowker code written to file `crossings.txt'."), std::string::npos) << out;
    struct stat st {};
    ASSERT_EQ(stat("crossings.txt", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    CrossingFile f = read_crossing_file("crossings.txt", true);
    ASSERT_EQ(f.error, "");
    EXPECT_EQ(f.beads, bead_count);
    EXPECT_EQ(f.components, 1);
    EXPECT_EQ(f.password, "open sesame");
    EXPECT_EQ(f.crossings, 4);
    ASSERT_EQ(f.passages.size(), 8u);
    // Passage k (label k + 1) names its partner: the other passage through
    // the same crossing (the same pair of edges), negative when k goes over.
    for (size_t k = 0; k < f.passages.size(); ++k) {
        const PassageLine &p = f.passages[k];
        EXPECT_FALSE(p.separator);
        int partner = std::abs(p.value) - 1;
        ASSERT_GE(partner, 0);
        ASSERT_LT(partner, 8);
        EXPECT_NE((size_t)partner, k);
        const PassageLine &q = f.passages[(size_t)partner];
        EXPECT_EQ(q.under, p.under);
        EXPECT_EQ(q.over, p.over);
        EXPECT_EQ(std::abs(q.value) - 1, (int)k);
        EXPECT_NE(q.value > 0, p.value > 0) << "one passage over, one under";
        EXPECT_EQ((std::abs(p.value) + (int)k + 1) % 2, 1) << "parity";
    }

    // An old file is cut down to owner-only too; without a password the
    // second line is "a", and -info leaves that line out.
    entangling_password = nullptr;
    run_command("dowker -pinfo crossings.txt");
    f = read_crossing_file("crossings.txt", true);
    EXPECT_EQ(f.error, "");
    EXPECT_EQ(f.password, "a");
    run_command("dowker -info listing.txt");
    f = read_crossing_file("listing.txt", false);
    EXPECT_EQ(f.error, "");
    EXPECT_EQ(f.passages.size(), 8u);

    // Two components: the second's first line begins with the separator.
    fixture_empty_link();
    fixture_linked_squares();
    run_command("dowker -info pair.txt");
    f = read_crossing_file("pair.txt", false);
    ASSERT_EQ(f.error, "");
    ASSERT_EQ(f.passages.size(), 4u);
    EXPECT_FALSE(f.passages[0].separator);
    EXPECT_TRUE(f.passages[2].separator);
}

TEST(DtCodes, RefusedComputationLeavesNoFile)
{
    CodeModeGuard guard;
    ScratchFolder folder("dtrefused");
    fixture_empty_link();
    fixture_trefoil(FIXTURE_RIGHT_HANDED);
    max_code_crossings = 2;
    std::string out = run_command("dowker -pinfo refused.txt");
    EXPECT_NE(out.find("number of crossings (3) exceeds maximum allowed (2)"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists("refused.txt"));
}

namespace {

struct LabelRecord {
    int sign, value;
    double x, y, angle;
};
std::vector<LabelRecord> labels_seen;
int groups_entered = 0, groups_left = 0;
int lk_tw_wr_seen[3] = {0, 0, 0};
int labels_on = 1;

// Swaps the text objects' label calls for recorders while alive.
struct LabelRecorder {
    PhysicsUpcalls saved = physics_upcalls;
    LabelRecorder()
    {
        labels_seen.clear();
        groups_entered = groups_left = 0;
        physics_upcalls.crossing_labels_on = &labels_on;
        physics_upcalls.txt_enter_xing_group = [](int enter) { ++(enter ? groups_entered : groups_left); };
        physics_upcalls.txt_label_crossing = [](int sign, int value, double x, double y, double angle) {
            labels_seen.push_back({sign, value, x, y, angle});
        };
        physics_upcalls.txt_show_lk_tw_wr = [](int lk2, int tw2, int wr2) {
            lk_tw_wr_seen[0] = lk2, lk_tw_wr_seen[1] = tw2, lk_tw_wr_seen[2] = wr2;
        };
    }
    ~LabelRecorder() { physics_upcalls = saved; }
};

}  // namespace

TEST(DtCodes, CrossingLabelsCarryTheLabelsNumbersOrNearAndFar)
{
    CodeModeGuard guard;
    LabelRecorder recorder;
    fixture_empty_link();
    fixture_trefoil(FIXTURE_RIGHT_HANDED);
    code_of_link();
    // Two labels a crossing, half a turn apart: the under label (negative)
    // and the over label (positive), which together are one odd and one
    // even number of 1..6.
    ASSERT_EQ(labels_seen.size(), 6u);
    EXPECT_EQ(groups_entered, 1);
    EXPECT_EQ(groups_left, 1);
    for (size_t k = 0; k < 6; k += 2) {
        const LabelRecord &a = labels_seen[k], &b = labels_seen[k + 1];
        EXPECT_LT(a.value, 0);
        EXPECT_GT(b.value, 0);
        EXPECT_EQ((b.value - a.value) % 2, 1);
        EXPECT_NEAR(b.angle - a.angle, M_PI, 1e-12);
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.sign, 1);
    }
    // Gauss mode labels both sides with the crossing's number.
    labels_seen.clear();
    dt_code_mode = 0;
    code_of_link();
    ASSERT_EQ(labels_seen.size(), 6u);
    for (size_t k = 0; k < 6; k += 2)
        EXPECT_EQ(labels_seen[k].value, labels_seen[k + 1].value);

    // Lk = Tw + Wr: only crossings between components; the squares have 4
    // beads, so every crossing lies within the near window: 2 Tw = 2 Lk.
    labels_seen.clear();
    lktwwr_mode = 1;
    fixture_empty_link();
    fixture_linked_squares();
    code_of_link();
    ASSERT_EQ(labels_seen.size(), 4u);
    for (const LabelRecord &l : labels_seen)
        EXPECT_EQ(l.value, 1);
    EXPECT_EQ(std::abs(lk_tw_wr_seen[0]), 2);
    EXPECT_EQ(lk_tw_wr_seen[1], lk_tw_wr_seen[0]);
    EXPECT_EQ(lk_tw_wr_seen[2], 0);
    // Far apart along long components the crossings count as writhe.
    labels_seen.clear();
    fixture_empty_link();
    fixture_torus(2, 4, 200);
    code_of_link();
    EXPECT_EQ(lk_tw_wr_seen[0], lk_tw_wr_seen[1] + lk_tw_wr_seen[2]);
    EXPECT_EQ(std::abs(lk_tw_wr_seen[0]), 4);
}
