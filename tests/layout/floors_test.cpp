// The source's floors: every `#include "folder/..."` under src/ must name a
// folder on the same floor as the including file or on a floor below, and
// the folders must not include each other in a cycle (on one floor either).
// The table below is the one statement of the floors; README describes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Ground: what every subsystem calls.  Then the link model; the subsystems
// that work on the link; those that show, export and extend it; the command
// table, dispatcher and start-up; and the program's main.
const std::map<std::string, int> floor_of_folder = {
    {"common", 0}, {"constructors", 0}, {"codecs", 0},
    {"model", 1},
    {"physics", 2}, {"construct", 2}, {"edit", 2},
    {"render", 3}, {"panel", 3}, {"export", 3}, {"tools", 3}, {"lattice", 3}, {"extras", 3},
    {"command", 4},
};
// Files directly in src/ (main.cpp) stand above every floor.
constexpr int TOP_LEVEL_FILES_FLOOR = 5;

struct Include {
    std::string file;  // relative to src/
    int line;
    std::string target;
};

std::string folder_of(const std::string &relative)
{
    size_t slash = relative.find('/');
    return slash == std::string::npos ? "" : relative.substr(0, slash);
}

std::vector<Include> project_includes()
{
    static const std::regex include_line(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Include> found;
    fs::path root = QUORVANE_SOURCE_DIR;
    for (const auto &entry : fs::recursive_directory_iterator(root)) {
        std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        std::string relative = fs::relative(entry.path(), root).generic_string();
        std::ifstream in(entry.path());
        std::string text;
        for (int n = 1; std::getline(in, text); ++n) {
            std::smatch m;
            if (std::regex_search(text, m, include_line))
                found.push_back({relative, n, m[1]});
        }
    }
    return found;
}

int floor_of(const std::string &folder)
{
    if (folder.empty())
        return TOP_LEVEL_FILES_FLOOR;
    auto it = floor_of_folder.find(folder);
    return it == floor_of_folder.end() ? -1 : it->second;
}

TEST(SourceFloors, EveryFolderHasAFloor)
{
    for (const auto &entry : fs::directory_iterator(QUORVANE_SOURCE_DIR)) {
        if (entry.is_directory()) {
            EXPECT_NE(floor_of(entry.path().filename().string()), -1)
                << "src/" << entry.path().filename().string() << " has no floor in the table";
        }
    }
    EXPECT_GT(project_includes().size(), 500u) << "the scan found too few includes";
}

TEST(SourceFloors, NoIncludeRunsUpAFloor)
{
    for (const Include &inc : project_includes()) {
        std::string from = folder_of(inc.file), to = folder_of(inc.target);
        ASSERT_NE(floor_of(to), -1) << inc.file << ":" << inc.line << " includes \"" << inc.target
                                    << "\", outside every floor";
        EXPECT_LE(floor_of(to), floor_of(from))
            << inc.file << ":" << inc.line << " (floor " << floor_of(from) << ") includes \"" << inc.target
            << "\" (floor " << floor_of(to) << ")";
    }
}

TEST(SourceFloors, FoldersIncludeEachOtherWithoutCycles)
{
    std::map<std::string, std::set<std::string>> uses;
    for (const Include &inc : project_includes()) {
        std::string from = folder_of(inc.file), to = folder_of(inc.target);
        if (!from.empty() && from != to)
            uses[from].insert(to);
    }
    // Depth-first search; a folder met again while still on the path closes
    // a cycle, which is reported as the path from it.
    std::map<std::string, int> state;  // 0 new, 1 on the path, 2 done
    std::vector<std::string> path;
    std::function<void(const std::string &)> visit = [&](const std::string &f) {
        state[f] = 1;
        path.push_back(f);
        for (const std::string &g : uses[f]) {
            if (state[g] == 1) {
                std::string cycle;
                for (size_t i = 0; i < path.size(); ++i)
                    if (path[i] == g)
                        for (size_t j = i; j < path.size(); ++j)
                            cycle += path[j] + " -> ";
                ADD_FAILURE() << "folders include each other in a cycle: " << cycle << g;
            } else if (state[g] == 0)
                visit(g);
        }
        path.pop_back();
        state[f] = 2;
    };
    for (const auto &[folder, floor] : floor_of_folder)
        if (state[folder] == 0)
            visit(folder);
}

} // namespace
