// The versions file, the search lists as start-up builds them, the
// preferences folder, escaped paths and the GUI preferences.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "command/command.h"
#include "command/resources.h"
#include "command/startup.h"
#include "construct/construct.h"
#include "edit/edit.h"
#include "fixtures/search_lists.h"
#include "model/files.h"

namespace {

// An empty list is a null pointer and gives an empty vector. Folders come out in list order, which
// is the order the tests compare.
std::vector<std::string> folders_of(const SearchPathNode *list)
{
    std::vector<std::string> folders;
    for (; list; list = list->next)
        folders.push_back(list->folder);
    return folders;
}

// A file that cannot be opened gives an empty string, so a missing file shows up as a mismatch in
// the caller's comparison.
std::string read_all(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the generated letters over the X's, so the name has to be a writable
        // array and not a string literal. Each test gets a fresh folder of its own.
        char name[] = "/tmp/qv-resources-test-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        root = name;
    }
    void TearDown() override
    {
        ASSERT_EQ(system(("rm -rf '" + root + "'").c_str()), 0);
    }
    std::string root;
};

TEST(VersionsFile, FitsOnlyARecentDistributionForThisBuild)
{
    // The complaint about an old distribution quotes this folder, so it needs a known value.
    replace_string(&resource_dir, "home");
    // The first number in the file is the distribution's version, which must be at least 17; the
    // second is the lowest build it accepts, which may not exceed this build, 4937. So "23 100"
    // passes, "17 4938" fails by one build and "16 4937" by one version. A version of -1 in a row
    // means that the stored version is not checked.
    struct Case {
        const char *contents;
        int result;
        int version;
        const char *said;
    } cases[] = {
        {"17 4937\n", 0, 17, ""},
        {"23 100\n", 0, 23, ""},
        {"17 4938\n", 1, 17,
         "\n **** Your Quorvane executable is out of date,\n"
         " **** your version is build #4937, the distribution needs at least build #4938.\n"},
        {"16 4937\n", 1, 16,
         "\n **** Your Quorvane distribution is out of date, \n"
         " **** your version is 16, Quorvane needs 17.\n"
         "\n      Found Quorvane home at `home',\n      perhaps this is not the correct location?\n"
         "      Try setting/unsetting the QUORVANE_HOME environment variable,\n"
         "      or set it to the correct location.\n"
         "      If you haven't updated your installation for a while, try\n"
         "      downloading a new version from the download site.\n"},
        {"seventeen\n", 1, -1, "\n **** Badly formed versions file!\n"},
        {"17\n", 1, -1, "\n **** Badly formed versions file!\n"},
    };
    for (const Case &c : cases) {
        // Cleared for each case, so a version stored by the previous row cannot satisfy the check
        // below.
        distribution_version = -1;
        FILE *f = tmpfile();
        fputs(c.contents, f);
        rewind(f);
        testing::internal::CaptureStdout();
        EXPECT_EQ(check_versions_file(f), c.result) << c.contents;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.said) << c.contents;
        if (c.version >= 0) {
            EXPECT_EQ(distribution_version, c.version) << c.contents;
        }
        fclose(f);
    }
}

TEST(SearchLists, PiecesKeepTheirOrderAtTheFront)
{
    clear_search_lists();
    // Each call puts its folders in front of the older ones but keeps their order within the call,
    // and empty pieces between bars are dropped. The list grows from old to x, y, old and then to
    // a, b, x, y, old.
    add_search_folders("old", 'w');
    add_search_folders("x||y|", 'w');
    add_search_folders("|a|b", 'w');
    EXPECT_EQ(folders_of(write_search_list), (std::vector<std::string>{"a", "b", "x", "y", "old"}));
    // z names no list, so the call adds nothing and the count stays at five.
    add_search_folders("q", 'z');
    EXPECT_EQ(folders_of(write_search_list).size(), 5u);
}

TEST_F(ResourcesTest, StartUpListsSearchTheUsersFoldersBeforeTheHome)
{
    std::string data = root + "/data/quorvane";
    // The data folder and its plugins folder are created before the lists are built, since both
    // are expected to appear in them.
    ASSERT_EQ(system(("mkdir -p '" + data + "/plugins'").c_str()), 0);
    setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    unsetenv("QUORVANE_PATH");
    clear_search_lists();
    replace_string(&resource_dir, "HOME");
    replace_string(&resource_subdir, "HOME/resource");
    replace_string(&home_dir, root.c_str());
    // This flag picks the working folder: 0 gives ".", while 1 in the next test gives the Desktop
    // folder under the home directory.
    started_in_install_folder = 0;
    setup_search_path();
    EXPECT_EQ(folders_of(read_search_list),
              (std::vector<std::string>{".", data, "HOME/basic", "HOME/special", "HOME/demos"}));
    EXPECT_EQ(folders_of(write_search_list), (std::vector<std::string>{"."}));
    std::vector<std::string> x = folders_of(x_search_list);
    // Only the two ends of this list are fixed, and what lies between is left open. The size is
    // asserted first because the checks below index from both ends.
    ASSERT_GE(x.size(), 4u);
    EXPECT_EQ(x[0], ".");
    EXPECT_EQ(x[1], data + "/plugins");
    EXPECT_EQ(x[x.size() - 2], std::string("HOME/resource/") + platform_name);
    EXPECT_EQ(x.back(), "HOME/resource/generic");
    EXPECT_NE(scratch_dir, nullptr);
}

TEST_F(ResourcesTest, StartUpListsFollowQuorvanePathAndTheDesktopRule)
{
    // The folders named here take the place of the HOME ones in the read list, and the empty piece
    // between the two bars is dropped.
    setenv("QUORVANE_PATH", "p1||p2", 1);
    // Environment variables last for the whole process, so a value set by another test has to be
    // removed.
    unsetenv("XDG_DATA_HOME");
    clear_search_lists();
    replace_string(&resource_dir, "HOME");
    replace_string(&resource_subdir, "HOME/resource");
    replace_string(&home_dir, root.c_str());
    started_in_install_folder = 1;
    setup_search_path();
    std::string desktop = root + "/Desktop";
    EXPECT_EQ(folders_of(read_search_list), (std::vector<std::string>{desktop, "p1", "p2"}));
    EXPECT_EQ(folders_of(write_search_list), (std::vector<std::string>{desktop}));

    // Without HOME there is no working folder to write to.
    clear_search_lists();
    replace_string(&home_dir, nullptr);
    setup_search_path();
    EXPECT_EQ(folders_of(read_search_list), (std::vector<std::string>{"p1", "p2"}));
    EXPECT_EQ(write_search_list, nullptr);
}

TEST(PathCommand, RefusesABadListLetterAndRepeatsNothing)
{
    clear_search_lists();
    testing::internal::CaptureStdout();
    // "rw" is not a single list letter, so the command prints its usage and adds nothing; the read
    // list is still null at the end.
    execute_command_text("path /tmp rw");
    add_path_folder("/tmp", 'w');
    // Only this second call for the same list draws the "already in the path" message. The same
    // folder under x goes to another list and is accepted silently.
    add_path_folder("/tmp", 'w');
    add_path_folder("/tmp", 'x');
    std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(said, " *** usage: path DIRECTORY r|w|x\nDirectory `/tmp' is already in the path.\n");
    EXPECT_EQ(folders_of(write_search_list), (std::vector<std::string>{"/tmp"}));
    EXPECT_EQ(folders_of(x_search_list), (std::vector<std::string>{"/tmp"}));
    EXPECT_EQ(read_search_list, nullptr);
}

TEST(EscapePath, BlanksHashesAndPercentsBecomeHexCodes)
{
    // Each escape is # and the character's two hex digits: 20 for a blank, 23 for # and 25 for %.
    // "#1 100%" is therefore #23, 1, #20, 100, #25. The # has to be escaped as well, or a literal
    // one could be read as the start of a code.
    struct Case {
        const char *path, *escaped;
    } cases[] = {
        {"/home/my folder/.Quorvane", "/home/my#20folder/.Quorvane"},
        {"#1 100%", "#231#20100#25"},
        {"", ""},
        {"plain", "plain"},
    };
    for (const Case &c : cases) {
        char *e = escape_path(c.path);
        EXPECT_STREQ(e, c.escaped);
        // The escaped path is allocated for the caller, who has to free it, even when nothing
        // needed escaping.
        free(e);
    }
}

TEST_F(ResourcesTest, PreferencesFolderIsMadeForTheOwnerOnly)
{
    replace_string(&home_dir, root.c_str());
    std::string folder = root + "/.Quorvane";
    EXPECT_EQ(open_preferences_folder(), 1);
    // The folder's path is left in the shared message buffer, so it has to be read before
    // something else writes there.
    EXPECT_EQ(std::string(message_buffer), folder);
    struct stat st;
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    // The mask drops the file-type bits and leaves the permissions, which must give the owner full
    // access and nobody else any.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A folder that already exists counts as success too, so the call can be repeated.
    EXPECT_EQ(open_preferences_folder(), 1);

    // The parent folders do not exist here and are not created on the way, so opening fails.
    replace_string(&home_dir, (root + "/missing/parent").c_str());
    EXPECT_EQ(open_preferences_folder(), 0);
    ASSERT_EQ(mkdir((root + "/h").c_str(), 0700), 0);
    // A plain file already has the folder's name. Its existence alone must not count as success.
    std::ofstream(root + "/h/.Quorvane") << "not a folder";
    replace_string(&home_dir, (root + "/h").c_str());
    EXPECT_EQ(open_preferences_folder(), 0);
    replace_string(&home_dir, nullptr);
    EXPECT_EQ(open_preferences_folder(), 0);
}

TEST_F(ResourcesTest, GuiPreferencesRoundTripThroughTheirFile)
{
    CommandArgs args{};
    auto run = [&](std::vector<std::string> words) {
        // Starts from cleared arguments, so words and numbers of the previous command cannot leak
        // into this one.
        args = CommandArgs{};
        for (size_t i = 0; i < words.size(); ++i)
            snprintf(args.words[i], WORD_SLOT, "%s", words[i].c_str());
        // Word 0 is the command's own name and does not count as an argument, so argument i is
        // parsed from word i + 1.
        args.nargs = (int)words.size() - 1;
        for (int i = 0; i < args.nargs; ++i)
            args.kinds[i] = parse_value(args.words[i + 1], &args.ints[i], &args.reals[i]);
        guipref_action(args);
    };
    // The number is a set of bits, one for each flag: 3 sets both, and 2 below clears the first
    // and keeps the second. The keyword is matched without regard to case.
    run({"guipref", "ZOO", "3"});
    EXPECT_EQ(zoo_display_flags[0], 1);
    EXPECT_EQ(zoo_display_flags[1], 1);
    run({"guipref", "zoo", "2"});
    EXPECT_EQ(zoo_display_flags[0], 0);
    EXPECT_EQ(zoo_display_flags[1], 1);
    run({"guipref", "Edit", "7", "0"});
    run({"guipref", "unknown", "9"});
    EXPECT_EQ(edit_show_flags, 7);
    EXPECT_EQ(edit_beads_and_cyls, 0);
    // Still 0 after the unknown keyword, so the 1 that follows can only come from the www command.
    EXPECT_EQ(www_warning_off, 0);
    run({"guipref", "www"});
    EXPECT_EQ(www_warning_off, 1);

    replace_string(&preferences_folder, root.c_str());
    write_guipref();
    // The file holds commands that can be run again. The two zoo flags, 0 and 1, are packed back
    // into the number 2, and the keywords have a fixed spelling whatever was typed.
    EXPECT_EQ(read_all(root + "/guipref.qvs"), "guipref zoo 2\nguipref edit 7 0\nguipref WWW\n");
}

} // namespace
