// The constructor runner with small constructor programs (shell scripts)
// written by the tests into a scratch folder that is also the folder of
// temporary files.
#include <memory>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "fixtures/scratch_folder.h"
#include "command/command.h"
#include "command/constructor.h"
#include "command/resources.h"
#include "command/startup.h"
#include "model/files.h"

namespace {

// Each test writes small shell scripts named QV-cons-KEY into a fresh scratch folder, runs them
// through run_constructor or a whole command line, and compares the captured standard output and
// the files left behind. SetUp makes that folder both the second entry of the search list and the
// place of temporary files, so the scripts are found there and temporary_names can list what they
// leave. The search list, scratch_dir, secure_mode and constructor_basename are globals shared
// with the runner; TearDown restores or clears them before the folder goes.
class ConstructorTest : public ::testing::Test {
protected:
    std::string dir;
    std::unique_ptr<ScratchFolder> scratch;
    // x_search_list points at these two members during a test, so it must be set back before the
    // fixture is destroyed.
    SearchPathNode dir_node{nullptr, nullptr};
    SearchPathNode dot_node{nullptr, nullptr};
    SearchPathNode *saved_list = nullptr;
    char *saved_scratch = nullptr;

    void SetUp() override
    {
        scratch = std::make_unique<ScratchFolder>("construct", false);
        // dir must keep its text unchanged from here on: dir_node.folder and scratch_dir hold
        // pointers to its characters, not copies.
        dir = scratch->path;
        // The current folder comes first in the list, and is skipped.
        dir_node.folder = dir.data();
        dot_node.folder = const_cast<char *>(".");
        dot_node.next = &dir_node;
        saved_list = x_search_list;
        x_search_list = &dot_node;
        saved_scratch = scratch_dir;
        scratch_dir = dir.data();
        graphics_enabled = 0;
        secure_mode = 0;
        sv::Debug = 0;
        // A base name left over from another test would replace the temporary base and keep its
        // files, which the tests below count.
        replace_string(&constructor_basename, nullptr);
    }

    void TearDown() override
    {
        x_search_list = saved_list;
        scratch_dir = saved_scratch;
        secure_mode = 0;
        replace_string(&constructor_basename, nullptr);
        scratch.reset();
    }

    void write_file(const std::string &path, const std::string &text, mode_t mode)
    {
        // The unnamed stream closes at the end of this statement, so the whole text is written
        // before the file is executed. The chmod then gives the exact mode, whatever the umask,
        // and sets the execute bits that a new stream file lacks.
        std::ofstream(path) << text;
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
    }

    // A constructor program for the key: a shell script with the body.
    void constructor(const std::string &key, const std::string &body)
    {
        write_file(dir + "/QV-cons-" + key, "#!/bin/sh\n" + body, 0755);
    }

    // Runs the constructor of the first word with the others as arguments.
    std::string run(const std::vector<std::string> &words)
    {
        // The list needs at least the key: begin() + 1 is undefined for an empty vector.
        std::vector<std::string> arguments(words.begin() + 1, words.end());
        testing::internal::CaptureStdout();
        run_constructor(words[0].c_str(), arguments);
        return testing::internal::GetCapturedStdout();
    }

    // Unlike run, this goes through the command executor, so the options of `construct' are parsed
    // as well.
    std::string run_line(const std::string &line)
    {
        testing::internal::CaptureStdout();
        execute_command_text(line.c_str());
        return testing::internal::GetCapturedStdout();
    }

    // Names in the scratch folder that begin with "QV" (temporary names).
    std::vector<std::string> temporary_names()
    {
        // The constructor programs share the "QV" start and live in the same folder, so they are
        // left out. The order is that of readdir, which is unspecified; a caller that needs an
        // order must sort.
        std::vector<std::string> names;
        DIR *d = opendir(dir.c_str());
        while (struct dirent *e = readdir(d))
            if (strncmp(e->d_name, "QV", 2) == 0 && strncmp(e->d_name, "QV-cons-", 8) != 0)
                names.push_back(e->d_name);
        closedir(d);
        return names;
    }

    bool exists(const std::string &path)
    {
        struct stat st;
        return stat(path.c_str(), &st) == 0;
    }
};

TEST_F(ConstructorTest, RepliesRunWhileTheConstructorRuns)
{
    // The constructor waits for a file that only its second reply line
    // makes, so it finishes only when that line has run.
    constructor("mark", R"(echo "% Quorvane test"
echo "echo mark > $1.mark"
i=0
while [ ! -f "$1.mark" ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done
if [ -f "$1.mark" ]; then echo "echo saw the mark"; else echo "echo no mark"; fi
)");
    // The script gives up after 200 turns of 0.05 s, about 10 s, so a runner that held the replies
    // back until the program ended would yield "no mark" instead of hanging. The first "mark" is
    // the echo command's normal print, which `> FILE' also copies into the file.
    EXPECT_EQ(run({"mark"}), "mark\nsaw the mark\n");
    EXPECT_TRUE(temporary_names().empty());
}

TEST_F(ConstructorTest, ArgumentsArriveOneEachAfterBaseAndPass)
{
    constructor("args", R"(echo "% Quorvane"
echo "echo \"n=$#\" \"pass=$2\" \"third=$3\" \"fourth=$4\""
echo "echo \"base=$1\""
)");
    // A blank and a semicolon would split or cut these arguments if a shell parsed them on the
    // way. The count is 4: the base, the pass number and the two arguments.
    std::string out = run({"args", "a b", "c;d"});
    std::string first = "n=4 pass=0 third=a b fourth=c;d\n";
    ASSERT_EQ(out.substr(0, first.size()), first);
    std::string base_line = out.substr(first.size());
    // The base goes on after the process number with a part that is not fixed here, so only its
    // start is compared.
    std::string expected_start = "base=" + dir + "/QV" + std::to_string(getpid());
    EXPECT_EQ(base_line.substr(0, expected_start.size()), expected_start) << base_line;
}

TEST_F(ConstructorTest, RunAgainStartsTheNextPassWithTheSameBase)
{
    // Pass 1 speaks only if "$1.first" from pass 0 is still there, which needs both the same base
    // and no removal between passes. Pass 2 gives no "% run again", and that ends the series; the
    // files go only then.
    constructor("again", R"(echo "% Quorvane"
case "$2" in
0) touch "$1.first"; echo "echo pass 0"; echo "% run again";;
1) [ -f "$1.first" ] && echo "echo pass 1 finds what pass 0 wrote"; echo "% run again";;
*) echo "echo pass $2 is the last";;
esac
)");
    EXPECT_EQ(run({"again"}), "pass 0\npass 1 finds what pass 0 wrote\npass 2 is the last\n");
    EXPECT_TRUE(temporary_names().empty());
}

TEST_F(ConstructorTest, DirectivesAndCommentsAreNotExecuted)
{
    constructor("header", "echo '% Quorvane'\n");
    EXPECT_EQ(run({"header"}), "");
    // The last reply begins with a percent sign, so it is dropped as a comment. Taken as a
    // directive it would start the same script again without end, since the script ignores its
    // pass number.
    constructor("comments", R"(echo "% Quorvane"
echo "% just a comment"
echo "echo between"
echo "%run again is not a directive without its blank"
)");
    EXPECT_EQ(run({"comments"}), "between\n");
}

TEST_F(ConstructorTest, FailedRepliesRunNothingAndRemoveTheFiles)
{
    // The three bodies give a wrong first line, no reply at all, and a header without its blank.
    // Each touches a file first, so there is something to remove after the failure.
    struct Case {
        const char *body;
        const char *output;
    } cases[] = {
        {"touch \"$1.x\"; echo oops; echo 'echo not run'\n", " *** constructor failed, returning: oops\n"},
        {"touch \"$1.x\"\n", " *** constructor failed, returning: \n"},
        {"touch \"$1.x\"; echo '%Quorvane'; echo 'echo not run'\n", " *** constructor failed, returning: %Quorvane\n"},
    };
    for (const Case &c : cases) {
        constructor("fails", c.body);
        EXPECT_EQ(run({"fails"}), c.output) << c.body;
        EXPECT_TRUE(temporary_names().empty()) << c.body;
    }
}

TEST_F(ConstructorTest, MissingConstructorsAreNotFound)
{
    // Not there; there but not executable; only in the current folder.
    write_file(dir + "/QV-cons-plain", "#!/bin/sh\necho '% Quorvane'\n", 0644);
    std::string here = dir + "/here";
    ASSERT_EQ(mkdir(here.c_str(), 0755), 0);
    write_file(here + "/QV-cons-local", "#!/bin/sh\necho '% Quorvane'\necho 'echo ran'\n", 0755);
    // The list's first entry "." now means this folder, so `local' would be found if that entry
    // were not skipped. The key with "../here/" is no way round it, because the prefix is joined
    // to the key and no folder "QV-cons-.." exists.
    ASSERT_EQ(chdir(here.c_str()), 0);
    for (const char *key : {"nothere", "plain", "local", "../here/QV-cons-local"}) {
        std::string expected = std::string(" *** constructor `QV-cons-") + key + "' not found in path\n";
        EXPECT_EQ(run({key, "1"}), expected);
    }
    EXPECT_TRUE(temporary_names().empty());
}

TEST_F(ConstructorTest, AProgramThatCannotStartIsReported)
{
    // Executable, but neither a binary nor a script with "#!".
    write_file(dir + "/QV-cons-broken", "echo '% Quorvane'\n", 0755);
    // A shell, or execvp, would fall back to running such a text as a script; the report shows
    // that the runner does not.
    EXPECT_EQ(run({"broken"}), " *** can't open output pipe!\n");
}

TEST_F(ConstructorTest, TemporaryFilesAreRemovedByTheirExactBase)
{
    constructor("files", R"(echo "% Quorvane"
touch "$1" "$1.a" "$1-b"
mkdir "$1.dir"
echo "echo made"
)");
    write_file(dir + "/QVother", "keep", 0644);
    write_file(dir + "/unrelated.txt", "keep", 0644);
    EXPECT_EQ(run({"files"}), "made\n");
    std::vector<std::string> left = temporary_names();
    // The folder "$1.dir" stays although its name begins with the base, while "$1", "$1.a" and
    // "$1-b" are gone. After sorting it comes first, because the digit after its "QV" sorts before
    // the "o" of "QVother".
    ASSERT_EQ(left.size(), 2u);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left[1], "QVother");
    EXPECT_EQ(left[0].substr(left[0].size() - 4), ".dir");
    EXPECT_TRUE(exists(dir + "/unrelated.txt"));
}

TEST_F(ConstructorTest, NoTempFilesKeepsThem)
{
    constructor("keep", R"(echo "% Quorvane"
touch "$1.kept"
echo "% no temp files"
)");
    EXPECT_EQ(run({"keep"}), "");
    EXPECT_EQ(temporary_names().size(), 1u);
}

TEST_F(ConstructorTest, AFixedBaseIsUsedAndNeverRemoved)
{
    std::string base = dir + "/fixed";
    EXPECT_EQ(run_line("construct -basename " + base), "");
    constructor("fixed", R"(echo "% Quorvane"
touch "$1.out"
echo "echo \"base=$1\""
)");
    // The given base reaches the program as it stands, with no process number added. The extra
    // line tells the user that the files stay.
    EXPECT_EQ(run({"fixed"}), "base=" + base + "\n*** not removing temporary files\n");
    EXPECT_TRUE(exists(base + ".out"));
}

TEST_F(ConstructorTest, SecureModeStartsNothing)
{
    constructor("secure", "touch \"$1.ran\"; echo '% Quorvane'\n");
    secure_mode = 1;
    EXPECT_EQ(run({"secure"}), " *** ALERT: Calls to system () are not allowed when running securely.\n");
    EXPECT_TRUE(temporary_names().empty());
}

TEST_F(ConstructorTest, AReplyMayRunANestedConstruction)
{
    constructor("inner", "echo '% Quorvane'; echo 'echo inner'\n");
    constructor("outer", "echo '% Quorvane'; echo 'echo outer 1'; echo 'construct inner'; echo 'echo outer 2'\n");
    // The inner construction runs to its end between two replies of the outer one, so "outer 2"
    // appears only if the outer run's state survives it.
    EXPECT_EQ(run({"outer"}), "outer 1\ninner\nouter 2\n");
}

TEST_F(ConstructorTest, LongReplyLinesAreRefusedWhole)
{
    // "echo" and words of 183, 182 and 182 letters: 554 characters, the
    // longest line, arrives whole; one of 555 and one of 737 characters are
    // refused whole (no piece of them runs) and the lines after them run.
    // The last line is too long and has no line end.
    constructor("long", R"(echo "% Quorvane"
a=$(printf '%183s' '' | tr ' ' a)
b=$(printf '%182s' '' | tr ' ' b)
echo "echo $a $b $b"
echo "echo ${a}x $b $b"
echo "echo before"
echo "echo $a $b $b $a"
echo "echo after"
printf 'echo %s %s %s' "$a" "$b" "$b$b"
)");
    // The longest line adds up as 4 letters of "echo", 183 + 182 + 182 letters and 3 blanks, which
    // is 554; the "x" after the first word makes 555.
    const std::string a(183, 'a'), b(182, 'b');
    const std::string refused = " *** a line of the constructor's reply is longer than 554 characters, not run\n";
    EXPECT_EQ(run({"long"}), a + " " + b + " " + b + "\n" + refused + "before\n" + refused + "after\n" + refused);
}

TEST_F(ConstructorTest, WhereisReportsThePathAndTheStandardLocation)
{
    constructor("where", "echo '% Quorvane'\n");
    // A null resource_subdir counts as empty text. This location is built from names alone,
    // whereas the path in the first line is the one the search found.
    std::string standard = std::string(resource_subdir ? resource_subdir : "") + "/" + platform_name + "/QV-cons-where";
    EXPECT_EQ(run_line("construct -whereis where"), "Constructor `where' executable is `" + dir +
                                                        "/QV-cons-where'\nStandard location is `" + standard +
                                                        "'.\n");
    EXPECT_EQ(run_line("construct -w nowhere"), " *** constructor `QV-cons-nowhere' not found in path\n");
}

} // namespace
