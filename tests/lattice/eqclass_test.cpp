// Equivalence classes: the class an expansion reaches against a
// breadth-first search of corner flips made here, locate, class files
// written and read back, and the lines a class file may not hold.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <set>
#include <string>

#include "command/command.h"
#include "common/random.h"
#include "fixtures/capture.h"
#include "fixtures/lattice_knots.h"
#include "fixtures/scratch_folder.h"

namespace {

// Walks the polygon as a ring, with the modulo joining the last point back to the first, and
// spells each unit step as its direction letter. The achiral flag is false, so a polygon and its
// mirror image are not merged.
std::string canonical_of(const LatticePoints &p)
{
    std::string s;
    for (size_t i = 0; i < p.size(); i++) {
        const auto &a = p[i], &b = p[(i + 1) % p.size()];
        s += direction_name[get_direction_code(b[0] - a[0], b[1] - a[1], b[2] - a[2])][0];
    }
    // canonical_news_string rewrites the string in place and needs the whole NEWS_BUFFER_SIZE. The
    // padding is zero bytes, so strlen finds the end afterwards; without the trim, the leftover
    // bytes would make equal strings compare unequal in the sets.
    s.resize(NEWS_BUFFER_SIZE);
    canonical_news_string(&s[0], false);
    s.resize(strlen(s.c_str()));
    return s;
}

// Every conformation corner flips reach from the polygon, as canonical
// strings.
std::set<std::string> corner_flip_class(const LatticePoints &start)
{
    // One polygon for each canonical string is enough: turning, reversing or renumbering a polygon
    // carries its corner flips along, so its copies lead to the same canonical forms. The order of
    // visiting does not change the resulting set.
    std::set<std::string> seen = {canonical_of(start)};
    std::vector<LatticePoints> queue = {start};
    while (!queue.empty()) {
        LatticePoints p = queue.back();
        queue.pop_back();
        size_t n = p.size();
        std::set<std::array<int, 3>> sites(p.begin(), p.end());
        for (size_t i = 0; i < n; i++) {
            // Adding n before subtracting 1 keeps the unsigned index from wrapping below zero when
            // i is 0.
            const auto &a = p[(i + n - 1) % n], &v = p[i], &b = p[(i + 1) % n];
            std::array<int, 3> d1 = {v[0] - a[0], v[1] - a[1], v[2] - a[2]};
            std::array<int, 3> d2 = {b[0] - v[0], b[1] - v[1], b[2] - v[2]};
            // Two equal steps are a straight piece and two opposite steps a doubling back; neither
            // has a corner to flip.
            if (d1 == d2 || (d1[0] == -d2[0] && d1[1] == -d2[1] && d1[2] == -d2[2]))
                continue;
            // The flip takes v to the fourth corner of the unit square through a, v and b. With a
            // = (0,0,0), v = (0,1,0) and b = (1,1,0), d2 is (1,0,0) and w is (1,0,0). If w is
            // already on the polygon, the flip would make it touch itself.
            std::array<int, 3> w = {a[0] + d2[0], a[1] + d2[1], a[2] + d2[2]};
            if (sites.count(w))
                continue;
            LatticePoints q = p;
            q[i] = w;
            if (seen.insert(canonical_of(q)).second)
                queue.push_back(q);
        }
    }
    return seen;
}

// A set makes the comparison independent of the order in which members were written. A file that
// can't be opened gives an empty set, which fails against a class with members.
std::set<std::string> file_lines(const std::string &name)
{
    std::set<std::string> lines;
    std::ifstream in(name);
    std::string line;
    while (std::getline(in, line))
        lines.insert(line);
    return lines;
}

TEST(EqClass, ExpansionReachesTheCornerFlipClass)
{
    ScratchFolder folder("eqclass");
    sRand(3);
    std::set<std::string> want = corner_flip_class(news_points("NNEUSSDW"));
    EXPECT_EQ(want.size(), 10u);
    run_command("bfacf init");
    run_command("eqclass init");
    // A limit of 400, 30 moves between samples and achiral off, as the message checked below
    // repeats them.
    run_command("eqclass settings 400 30 0");
    run_command("bfacf news NNEUSSDW");
    std::string said = run_command("eqclass locexp");
    EXPECT_NE(said.find("creating new eq class"), std::string::npos) << said;
    EXPECT_NE(said.find("expanding with same limit of 400, bfacf steps of 30 and achiral false"), std::string::npos);
    EXPECT_NE(run_command("eqclass total").find("10 knots total in 1 eq classes"), std::string::npos);
    EXPECT_NE(run_command("eqclass locate").find("in eq class #0"), std::string::npos);

    ASSERT_EQ(mkdir("classes", 0755), 0);
    EXPECT_NE(run_command("eqclass save classes").find("1 equivalence classes saved to directory classes"),
              std::string::npos);
    EXPECT_EQ(file_lines("classes/0.news"), want);
    // Empties the classes in memory, so the ten members reported next must have come from the
    // file.
    run_command("eqclass init");
    EXPECT_NE(run_command("eqclass load classes").find("eq class #0 of knot length 8 and 10 members"),
              std::string::npos);
    // save without a folder writes back where the classes came from.
    unlink("classes/0.news");
    // The file was just deleted, so the comparison after this passes only if save wrote it again.
    run_command("eqclass save");
    EXPECT_EQ(file_lines("classes/0.news"), want);
    run_command("eqclass init");
    run_command("bfacf init");
    run_command("eqclass settings 1000 108 0");
}

TEST(EqClass, BadLinesAreRefusedWhole)
{
    ScratchFolder folder("eqbad");
    ASSERT_EQ(mkdir("c", 0755), 0);
    {
        // Three lines have eight letters and are kept, one of them with its trailing words
        // ignored. The four-letter line, the empty line and the overlong line are each refused
        // without ending the read, since the last line still counts.
        std::ofstream out("c/0.news");
        out << "NNEESSWW\n" << "NESW\n" << "\n" << "NENESWSW  trailing words\n";
        out << std::string((size_t)LATTICE_POOL_SIZE + 10, 'N') << "\n";
        out << "EENNWWSS\n";
    }
    {
        std::ofstream out("c/1.news");
        out << std::string((size_t)2000, 'E') + std::string((size_t)2000, 'W') << "\n";
    }
    run_command("eqclass init");
    std::string said = run_command("eqclass load c");
    EXPECT_NE(said.find("bad knot length of 4 seen"), std::string::npos) << said;
    EXPECT_NE(said.find("bad knot length of 0 seen"), std::string::npos);
    // The overlong line is reported as LATTICE_POOL_SIZE + 1 although it is nine letters longer,
    // so the reported length stops one past the limit.
    EXPECT_NE(said.find("bad knot length of " + std::to_string(LATTICE_POOL_SIZE + 1) + " seen"), std::string::npos)
        << "a long line is one bad line";
    EXPECT_NE(said.find("eq class #0 of knot length 8 and 3 members"), std::string::npos) << said;
    EXPECT_NE(said.find("eq class #1 of knot length 4000 and 1 members"), std::string::npos)
        << "a long string is kept whole";
    EXPECT_NE(said.find("read 2 equivalence classes from directory c"), std::string::npos);
    // Loading from a folder that is not there also drops the two classes read before, which is why
    // save and list then find nothing.
    EXPECT_NE(run_command("eqclass load nowhere").find("read 0 equivalence classes"), std::string::npos);
    EXPECT_NE(run_command("eqclass save").find("nothing to save"), std::string::npos);
    EXPECT_NE(run_command("eqclass list").find("nothing to list"), std::string::npos);
    run_command("bfacf init");
    EXPECT_NE(run_command("eqclass locate").find("nothing in BFACF engine"), std::string::npos);
}

} // namespace
