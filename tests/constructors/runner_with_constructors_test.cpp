// The main program's runner with the built constructor programs: the
// temporary files of a run, a fixed base, and reply lines the program
// cannot run yet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <memory>

#include "command/command.h"
#include "command/constructor.h"
#include "command/resources.h"
#include "command/startup.h"
#include "constructors/constructor_runs.h"
#include "fixtures/scratch_folder.h"
#include "model/files.h"

namespace {

class RunnerWithConstructors : public ::testing::Test {
protected:
    std::unique_ptr<ScratchFolder> scratch;
    std::string dir, programs = QV_CONSTRUCTOR_FOLDER;
    SearchPathNode node{nullptr, nullptr};
    SearchPathNode *saved_list = nullptr;
    char *saved_scratch = nullptr;

    void SetUp() override
    {
        scratch = std::make_unique<ScratchFolder>("runner-cons", false);
        dir = scratch->path;
        node.folder = programs.data();
        saved_list = x_search_list;
        x_search_list = &node;
        saved_scratch = scratch_dir;
        scratch_dir = dir.data();
        secure_mode = 0;
        graphics_enabled = 0;
        replace_string(&constructor_basename, nullptr);
        write_binary_file(dir + "/dist.dat", distance_bits({{1, 4}, {0, 1}}));
    }

    void TearDown() override
    {
        x_search_list = saved_list;
        scratch_dir = saved_scratch;
        replace_string(&constructor_basename, nullptr);
        scratch.reset();
    }

    std::string run(const std::string &key, const std::vector<std::string> &words)
    {
        testing::internal::CaptureStdout();
        run_constructor(key.c_str(), words);
        return testing::internal::GetCapturedStdout();
    }

    std::vector<std::string> names()
    {
        std::vector<std::string> v;
        DIR *d = opendir(dir.c_str());
        while (struct dirent *e = readdir(d))
            if (e->d_name[0] != '.')
                v.push_back(e->d_name);
        closedir(d);
        std::sort(v.begin(), v.end());
        return v;
    }
};

const std::string KD = std::to_string(KNOT_DISTANCE_HANDSHAKE_BASE + KNOT_DISTANCE_VERSION);
const std::string NX = std::to_string(NEXALON_HANDSHAKE_BASE + NEXALON_VERSION);

} // namespace

TEST_F(RunnerWithConstructors, TheNeighbourListUnderAFreshBaseIsRemoved)
{
    std::string out = run("KnotDistance", {KD, "3", "1", dir + "/dist.dat"});
    // The reply's `tsolver distances' line reads the list while the program
    // runs; the runner then removes the list it named.
    EXPECT_EQ(out, "2 fractions read\n");
    EXPECT_EQ(names(), (std::vector<std::string>{"dist.dat"}));
}

TEST_F(RunnerWithConstructors, AFixedBaseKeepsTheNeighbourList)
{
    std::string base = dir + "/kept";
    constructor_set_basename(base.c_str());
    std::string out = run("KnotDistance", {KD, "3", "1", dir + "/dist.dat", ".", "1"});
    // The `rpdata' reply with no reaction-path tree being grown is refused.
    EXPECT_EQ(out, " *** No reaction-path node is being expanded.\n*** not removing temporary files\n");
    std::string bytes = read_whole_file(base);
    ASSERT_EQ(bytes.size(), 16u);
    int32_t v[4];
    memcpy(v, bytes.data(), 16);
    EXPECT_EQ(std::vector<int>(v, v + 4), (std::vector<int>{1, 1, 5, 1}));
}

TEST_F(RunnerWithConstructors, ErrorRepliesRunTheirEchoLines)
{
    // (The knot-distance error reply resets the program: the script test
    // construct_knot_distance runs it.)
    std::string out = run("Nexalon", {NX, "1", "1", "3"});
    EXPECT_EQ(out.rfind("\n\n  *** Nexalon error: Too few arguments.\n      line ", 0), 0u) << out;
    EXPECT_NE(out.find(" of file nexalon_main.cpp\n\n"), std::string::npos) << out;
    EXPECT_EQ(names(), (std::vector<std::string>{"dist.dat"}));
}
