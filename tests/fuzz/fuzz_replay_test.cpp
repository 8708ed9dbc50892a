// Every input of the fuzz seed corpus (tests/fuzz/corpus/TARGET) and every
// crash input kept as a regression (tests/fuzz/regressions/TARGET) runs
// through its target's entry function without a crash, a sanitizer report
// (in the sanitizer build) or a start of another program.
//
// Each input runs in a child process of its own: the entries start the
// program as `-nographics -securely` in a scratch folder, which must not
// change what the other tests of this binary see, and a crash then fails
// this test with the input's name instead of ending the binary.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "fuzz/fuzz_targets.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> inputs_of(const fs::path &folder)
{
    std::vector<fs::path> files;
    std::error_code ignored;
    if (fs::is_directory(folder, ignored))
        for (const fs::directory_entry &e : fs::directory_iterator(folder))
            if (e.is_regular_file())
                files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Runs the entry on the file's bytes in a child; the child's wait status.
int replay_in_child(const FuzzTarget &target, const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        target.entry(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
        fuzz_remove_scratch();
        _exit(0);
    }
    int status = -1;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return status;
}

TEST(FuzzReplay, SeedsAndRegressionInputsRunCleanThroughTheirTargets)
{
    const fs::path root = QV_FUZZ_FOLDER;
    for (int t = 0; t < fuzz_target_count; ++t) {
        const FuzzTarget &target = fuzz_targets[t];
        std::vector<fs::path> seeds = inputs_of(root / "corpus" / target.name);
        EXPECT_FALSE(seeds.empty()) << "no seed corpus for " << target.name;
        std::vector<fs::path> all = seeds, kept = inputs_of(root / "regressions" / target.name);
        all.insert(all.end(), kept.begin(), kept.end());
        for (const fs::path &file : all) {
            int status = replay_in_child(target, file);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << target.name << ": " << file.string() << " ended with wait status " << status
                << (WIFSIGNALED(status) ? " (signal " + std::to_string(WTERMSIG(status)) + ")" : std::string());
        }
    }
}

} // namespace
