// The searched open: which folder a name is opened from, for each mode, and
// when the search complains; temporary names and their removal; copying a
// file to a stream.
#include <memory>
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "fixtures/scratch_folder.h"
#include "command/command.h"
#include "command/resources.h"
#include "model/files.h"
#include "fixtures/search_lists.h"

namespace {

// A file that cannot be opened reads as empty text, so use exists() where the difference matters.
std::string read_all(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces an existing file. The stream is a temporary that closes at the end of the statement, so
// the text can be read back on the next line.
void write_file(const std::string &path, const std::string &text)
{
    std::ofstream(path) << text;
}

bool exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Takes up to 255 characters at a time and joins the pieces, so longer lines come back whole. The
// caller still has to close the stream.
std::string read_stream(FILE *f)
{
    std::string text;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, f))
        text += buffer;
    return text;
}

// A scratch folder with the folders a/ and b/ as the current folder, and
// empty search lists.
class SearchedOpen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This must come first, because the folders below are made by relative names and would
        // otherwise land in whatever folder the test run started in.
        scratch = std::make_unique<ScratchFolder>("files-test");
        root = scratch->path;
        mkdir("a", 0700);
        mkdir("b", 0700);
        clear_search_lists();
        // Going by the tests below, 1 is the state in which a missing file is complained about;
        // open_file_quietly() has to leave it at 1 again.
        missing_file_quiet = 1;
        report_found_path = 0;
    }
    void TearDown() override { scratch.reset(); }
    // Opens for reading and returns the text, or "<none>".
    std::string open_and_read(const char *name, const char *mode = "r")
    {
        // Left unset on purpose of the check below: a failed open has to store a null pointer
        // itself, and a distinct text is returned if it does not.
        FILE *f;
        if (!open_file_searched(name, mode, &f))
            return f == nullptr ? "<none>" : "<stream left open>";
        std::string text = read_stream(f);
        fclose(f);
        return text;
    }
    std::unique_ptr<ScratchFolder> scratch;
    std::string root;
};

TEST_F(SearchedOpen, ReadListIsSearchedFrontToBack)
{
    write_file("same.txt", "current\n");
    write_file("b/same.txt", "in b\n");
    write_file("b/only-b.txt", "only b\n");
    add_search_folders("b", 'r');
    // Each call puts its folder in front of those already listed. "." is added last yet searched
    // first, so the copy in the current folder wins over the one in b.
    add_search_folders(".", 'r');
    EXPECT_EQ(open_and_read("same.txt"), "current\n");
    EXPECT_EQ(open_and_read("only-b.txt"), "only b\n");
}

TEST_F(SearchedOpen, EachModeUsesItsOwnList)
{
    write_file("a/tool", "from the x list\n");
    write_file("b/tool", "from the read list\n");
    add_search_folders("b", 'r');
    add_search_folders("a", 'x');
    add_search_folders("a", 'w');
    EXPECT_EQ(open_and_read("tool", "x"), "from the x list\n");
    EXPECT_EQ(open_and_read("tool", "r"), "from the read list\n");

    FILE *f;
    ASSERT_TRUE(open_file_searched("made.txt", "w", &f));
    fputs("written\n", f);
    EXPECT_TRUE(close_file_checked(f));
    EXPECT_EQ(read_all("a/made.txt"), "written\n");
    EXPECT_FALSE(exists("b/made.txt"));
    // Appending goes through the 'w' list as well: the text lands behind what was written to
    // a/made.txt, although no list was set up for mode "a".
    ASSERT_TRUE(open_file_searched("made.txt", "a", &f));
    fputs("appended\n", f);
    fclose(f);
    EXPECT_EQ(read_all("a/made.txt"), "written\nappended\n");
}

TEST_F(SearchedOpen, AbsoluteNamesAreTriedUnchanged)
{
    write_file("b/file.txt", "absolute\n");
    std::string absolute = root + "/b/file.txt";
    // Not joined with a folder of the list ...
    std::string decoy = "a" + root + "/b";
    ASSERT_EQ(system(("mkdir -p '" + decoy + "'").c_str()), 0);
    write_file(decoy + "/file.txt", "joined\n");
    add_search_folders("a", 'r');
    EXPECT_EQ(open_and_read(absolute.c_str()), "absolute\n");
    // ... and tried even while the list is empty.
    clear_search_lists();
    EXPECT_EQ(open_and_read(absolute.c_str()), "absolute\n");
}

TEST_F(SearchedOpen, TemporaryLocationComesFirstForEveryMode)
{
    mkdir("t", 0700);
    write_file("t/x.txt", "temporary\n");
    write_file("a/x.txt", "listed\n");
    add_search_folders("a", 'r');
    add_search_folders("a", 'w');
    // The file x.txt now exists both here and in the listed folder, so the text that comes back
    // tells which place was tried first.
    replace_string(&temporary_location, (root + "/t").c_str());
    EXPECT_EQ(open_and_read("x.txt"), "temporary\n");
    FILE *f;
    // Appending shows that the temporary location also precedes the 'w' list: t/x.txt grows while
    // a/x.txt keeps its text.
    ASSERT_TRUE(open_file_searched("x.txt", "a", &f));
    fputs("more\n", f);
    fclose(f);
    EXPECT_EQ(read_all("t/x.txt"), "temporary\nmore\n");
    EXPECT_EQ(read_all("a/x.txt"), "listed\n");
    // A name not in the temporary location goes on to the lists.
    write_file("a/y.txt", "listed y\n");
    EXPECT_EQ(open_and_read("y.txt"), "listed y\n");
}

TEST_F(SearchedOpen, QuietOpenIsSilentOnceOnly)
{
    add_search_folders(".", 'r');
    // A non-null dummy that is never read through; it shows that the failed open overwrites the
    // pointer with null.
    FILE *f = reinterpret_cast<FILE *>(1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(open_file_quietly("missing.txt", "r", &f), 0);
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    testing::internal::CaptureStdout();
    // The same missing name through the ordinary open complains again, so the silence covers one
    // call and needs no resetting by the caller.
    EXPECT_EQ(open_file_searched("missing.txt", "r", &f), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " *** can't open file `missing.txt'\n");
    // A found file also ends the quiet search.
    write_file("here.txt", "x\n");
    ASSERT_TRUE(open_file_quietly("here.txt", "r", &f));
    fclose(f);
    EXPECT_EQ(missing_file_quiet, 1);
}

TEST_F(SearchedOpen, AFolderIsNotAFile)
{
    add_search_folders(".", 'r');
    testing::internal::CaptureStdout();
    EXPECT_EQ(open_and_read("a"), "<none>");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " *** can't open file `a'\n");
}

TEST_F(SearchedOpen, FoundPathIsReportedWhenAsked)
{
    write_file("b/f.txt", "x\n");
    // The bar separates folders within one argument, and they keep their order. "." has no f.txt,
    // so the search goes on to b.
    add_search_folders(".|b", 'r');
    report_found_path = 1;
    FILE *f;
    ASSERT_TRUE(open_file_searched("f.txt", "r", &f));
    fclose(f);
    // The path is left in message_buffer, including the folder it was found in. The request is
    // used up by this open and must be set again for another report.
    EXPECT_STREQ(message_buffer, "b/f.txt");
    EXPECT_EQ(report_found_path, 0);
}

TEST_F(SearchedOpen, ResourceFallbackIsOneShot)
{
    write_file("a/help.txt", "help\n");
    add_search_folders("b", 'r');
    replace_string(&resource_dir, (root + "/a").c_str());
    // Lets the next open fall back to resource_dir after the list fails. The second open below
    // finds nothing although resource_dir is unchanged, because the flag has been cleared.
    fallback_to_resource_dir = 1;
    EXPECT_EQ(open_and_read("help.txt"), "help\n");
    EXPECT_EQ(fallback_to_resource_dir, 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(open_and_read("help.txt"), "<none>");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " *** can't open file `help.txt'\n");
}

TEST_F(SearchedOpen, CopyFileToStreamKeepsLongLines)
{
    // Longer than a small line buffer would hold. Together with a last line lacking its newline,
    // it checks that the copy neither splits lines nor adds an ending.
    std::string line(450, 'q');
    write_file("a/text", "first\n" + line + "\nlast");
    FILE *out = tmpfile();
    copy_file_to_stream("a", "text", out);
    // Needed before reading: the position is at the end of the copied text, and a stream must be
    // repositioned or flushed between writing and reading.
    rewind(out);
    std::string copied;
    char buffer[1024];
    while (fgets(buffer, sizeof buffer, out))
        copied += buffer;
    fclose(out);
    EXPECT_EQ(copied, "first\n" + line + "\nlast");

    testing::internal::CaptureStdout();
    // With a null folder the name is used as a path as it stands, relative to the current folder.
    copy_file_to_stream(nullptr, "a/text", stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "first\n" + line + "\nlast");
    testing::internal::CaptureStdout();
    copy_file_to_stream("a", "nothing", stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " *** can't find file nothing\n");
}

// ---------------------------------------------------------------------------
// Scratch folder and temporary names
// ---------------------------------------------------------------------------

TEST(TemporaryFiles, ScratchFolderIsPrivateAndNamesCycleEveryHundred)
{
    find_scratch_directory();
    ASSERT_NE(scratch_dir, nullptr);
    struct stat st;
    ASSERT_EQ(stat(scratch_dir, &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(std::string(scratch_dir).rfind("/tmp/", 0), 0u);

    char first[TEMP_NAME_SIZE], name[TEMP_NAME_SIZE];
    make_temp_file_name(first);
    // Names carry the process id, so processes running at the same time do not produce each
    // other's names.
    std::string prefix = std::string(scratch_dir) + "/QV" + std::to_string(getpid());
    EXPECT_EQ(std::string(first).rfind(prefix, 0), 0u) << first;
    std::set<std::string> names = {first};
    // With the first name this makes 100 different ones, and the next call returns the first
    // again. A name must therefore not be relied on as unique once 100 more have been made.
    for (int i = 1; i < 100; ++i) {
        make_temp_file_name(name);
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 100u);
    make_temp_file_name(name);
    EXPECT_STREQ(name, first);
    std::string f = first;
    EXPECT_EQ(f.substr(f.size() - 2), std::string(name).substr(f.size() - 2));
}

TEST(TemporaryFiles, WithoutScratchFolderEveryNameIsTheFallback)
{
    // Other tests use this global too, so the pointer is put aside and restored at the end.
    char *kept = scratch_dir;
    scratch_dir = nullptr;
    char name[TEMP_NAME_SIZE];
    testing::internal::CaptureStdout();
    make_temp_file_name(name);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " *** Warning: no scratch directory found!\n");
    // The fallback has no folder part, so a file of that name would land in the current folder.
    EXPECT_STREQ(name, "QVxxx.tmp");
    scratch_dir = kept;
}

TEST(TemporaryFiles, RemovalTakesExactlyTheNamesWithTheBase)
{
    find_scratch_directory();
    char base[TEMP_NAME_SIZE];
    make_temp_file_name(base);
    std::string b = base;
    char other[TEMP_NAME_SIZE];
    make_temp_file_name(other);
    // Three files start with the base; the next generated name and "keep" share only the folder or
    // the beginning of the name, and must survive.
    for (const std::string &path : {b, b + ".qvs", b + "-pass1.dat", std::string(other), std::string(scratch_dir) + "/keep"})
        write_file(path, "x");

    // At this debug level the files are kept and a message says so. It goes back to 0 before the
    // second call, which then really removes them.
    sv::Debug = 101;
    testing::internal::CaptureStdout();
    remove_temporary_files(base);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " *** Not removing temporary file `" + b + "'.\n");
    EXPECT_TRUE(exists(b + ".qvs"));
    sv::Debug = 0;

    remove_temporary_files(base);
    EXPECT_FALSE(exists(b));
    EXPECT_FALSE(exists(b + ".qvs"));
    EXPECT_FALSE(exists(b + "-pass1.dat"));
    EXPECT_TRUE(exists(other));
    EXPECT_TRUE(exists(std::string(scratch_dir) + "/keep"));
}

TEST(TemporaryFiles, RemovalRefusesNamesThatMatchEverything)
{
    find_scratch_directory();
    std::string keep = std::string(scratch_dir) + "/keep";
    write_file(keep, "x");
    testing::internal::CaptureStdout();
    remove_temporary_files(nullptr);
    // With nothing after the slash, the part to match is empty and would be the beginning of every
    // name in the folder. The call must refuse it, and "keep" must still be there.
    remove_temporary_files((std::string(scratch_dir) + "/").c_str());
    std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find(" *** remove_temporary_files() passed a null pointer.\n"), std::string::npos);
    EXPECT_NE(said.find("names no file"), std::string::npos);
    EXPECT_TRUE(exists(keep));
}

} // namespace
