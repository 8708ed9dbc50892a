// The height-grid reader: a short file's complaints row by row, beads on
// the 0.1 grid with the heights as they are, explicit sizes, and files that
// change nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "fixtures/capture.h"
#include "model/link.h"
#include "tools/tools.h"

namespace {

// A temporary directory for one test. The constructor lets mkdtemp replace the X's in path, file()
// writes into the directory and records each name, and clean() deletes those files. Call clean()
// before the destructor runs, because rmdir removes only an empty directory.
struct Folder {
    char path[32] = "/tmp/afm_testXXXXXX";
    Folder() { EXPECT_NE(mkdtemp(path), nullptr); }
    ~Folder() { rmdir(path); }
    std::string file(const char *name, const std::string &text)
    {
        std::string p = std::string(path) + "/" + name;
        FILE *f = fopen(p.c_str(), "w");
        fputs(text.c_str(), f);
        fclose(f);
        files.push_back(p);
        return p;
    }
    std::vector<std::string> files;
    void clean()
    {
        for (auto &f : files)
            remove(f.c_str());
    }
};

// The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
size_t count_of(const std::string &text, const std::string &part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(Afm, ShortFileComplainsForEveryRowLeft)
{
    Folder folder;
    std::string text;
    // Newlines follow values 0, 17, 34 and so on, out of step with the 256-wide rows, so the line
    // breaks cannot be what places the beads.
    for (int k = 0; k < 1000; ++k)
        text += std::to_string(k % 13 * 10) + (k % 17 ? " " : "\n");
    std::string path = folder.file("grid.afm", text);
    std::string said = run_command(("load " + path).c_str());
    EXPECT_NE(said.find("Reading AFM data 256 x 256 points (65536 points total).\n"), std::string::npos);
    // 1000 values fill three rows of 256 and 232 points of the fourth; rows 3 to 255 each
    // complain, which makes 253.
    EXPECT_EQ(count_of(said, "End of data unexpected, only read 1000 points."), 253u);
    EXPECT_NE(said.find("Read 1000 points from file `" + path + "'."), std::string::npos);
    ASSERT_EQ(component_count, 1);
    ASSERT_EQ(bead_count, 1000);
    // Values run along x first. Bead 999 has i = 231 and j = 3, so it lies at (10.3, -12.5) with
    // height 110.
    for (int k = 0; k < 1000; ++k) {
        int i = k % 256, j = k / 256;
        EXPECT_NEAR(bead_positions[k].x, -12.8 + 0.1 * i, 1e-9);
        EXPECT_NEAR(bead_positions[k].y, -12.8 + 0.1 * j, 1e-9);
        EXPECT_EQ(bead_positions[k].z, k % 13 * 10.0);
    }
    folder.clean();
}

TEST(Afm, SizesAndRefusals)
{
    Folder folder;
    // The suffix is added when missing; three by two points.
    std::string path = folder.file("small.afm", "1 2 3\n4 5 -6\n");
    // Dropping the four characters of ".afm" makes the reader supply them.
    std::string stem = path.substr(0, path.size() - 4);
    {
        OutputCapture capture;
        ASSERT_EQ(read_afm_file(stem.c_str(), 3, 2, 3, 0, 0), 1);
        EXPECT_NE(capture.take().find("Reading AFM data 3 x 2 points (6 points total)."), std::string::npos);
    }
    ASSERT_EQ(bead_count, 6);
    // Half of 3 x 0.1 puts the first x at -0.15; bead 5 is column 2, row 1.
    EXPECT_NEAR(bead_positions[0].x, -0.15, 1e-12);
    EXPECT_NEAR(bead_positions[5].y, -0.1 + 0.1, 1e-12);
    EXPECT_EQ(bead_positions[5].z, -6.0);

    // No values, a missing file and absurd sizes keep the link.
    std::string empty = folder.file("empty.afm", "no numbers here\n");
    // The last two attempts name a readable file, so only the size can cause the refusal.
    for (auto attempt : {std::pair<std::string, int>{empty, 2}, {std::string(folder.path) + "/missing.afm", 2},
                         {path, -4}, {path, 100000}}) {
        OutputCapture capture;
        EXPECT_EQ(read_afm_file(attempt.first.c_str(), attempt.second, attempt.second, 3, 0, 0), 0);
        EXPECT_EQ(bead_count, 6) << attempt.first << " " << attempt.second;
    }
    folder.clean();
}

}  // namespace
