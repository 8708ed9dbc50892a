// Writing whole or not at all (common/output_files.h) and the opening of a
// path for reading (open_regular_file): what each does with the kinds of
// thing a name can hold, checked in the folder afterwards.
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "command/output_capture.h"
#include "common/common.h"
#include "fixtures/scratch_folder.h"
#include "model/files.h"

namespace {

std::string read_all(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::set<std::string> folder_entries()
{
    std::set<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator("."))
        names.insert(e.path().filename().string());
    return names;
}

}  // namespace

// A fixed name holding a link, a FIFO or a folder is refused with its
// complaint: the link's target keeps its contents, nothing is made beside
// it, and the opening never waits for a reader of the FIFO.
TEST(OutputFiles, AFixedNameTakesOnlyARegularFile)
{
    ScratchFolder folder("output-files");
    std::ofstream("target") << "theirs\n";
    ASSERT_EQ(symlink("target", "linked"), 0);
    ASSERT_EQ(mkfifo("fifo", 0600), 0);
    ASSERT_EQ(mkdir("folder", 0700), 0);
    std::set<std::string> before = folder_entries();
    for (const char *name : {"linked", "fifo", "folder"}) {
        SCOPED_TRACE(name);
        OutputCapture capture;
        OutputFile out;
        EXPECT_EQ(output_open(out, name, false, OUTPUT_FIXED_NAME), nullptr);
        EXPECT_EQ(errno, ELOOP);
        EXPECT_EQ(capture.take(), std::string(" *** `") + name + "' is not a regular file, not written\n");
    }
    EXPECT_EQ(read_all("target"), "theirs\n");
    EXPECT_EQ(folder_entries(), before);

    // A regular file of the name is replaced whole, a new one made.
    OutputFile out;
    ASSERT_NE(output_open(out, "target", false, OUTPUT_FIXED_NAME), nullptr);
    fputs("ours\n", out.stream);
    EXPECT_EQ(read_all("target"), "theirs\n") << "replaced only at the commit";
    ASSERT_TRUE(output_commit(out));
    EXPECT_EQ(read_all("target"), "ours\n");
    EXPECT_EQ(folder_entries(), before);
}

// A file abandoned, or dropped without a commit, leaves the old contents
// and no new file; append copies the old contents in first.
TEST(OutputFiles, NothingIsWrittenUnlessCommitted)
{
    ScratchFolder folder("output-files");
    std::ofstream("kept.txt") << "old\n";
    {
        OutputFile out;
        ASSERT_NE(output_open(out, "kept.txt", false, OUTPUT_FOLLOW_LINKS), nullptr);
        fputs("half", out.stream);
    }
    {
        OutputFile out;
        ASSERT_NE(output_open(out, "new.txt", false, OUTPUT_FOLLOW_LINKS), nullptr);
        fputs("half", out.stream);
        output_abandon(out);
    }
    EXPECT_EQ(read_all("kept.txt"), "old\n");
    EXPECT_EQ(folder_entries(), std::set<std::string>{"kept.txt"});
    OutputFile out;
    ASSERT_NE(output_open(out, "kept.txt", true, OUTPUT_FOLLOW_LINKS), nullptr);
    fputs("more\n", out.stream);
    ASSERT_TRUE(output_commit(out));
    EXPECT_EQ(read_all("kept.txt"), "old\nmore\n");
}

// A file for the owner only is made 0600 even where an old file of the
// name could be read by others (a file that will hold a password).
TEST(OutputFiles, APrivateFileIsForTheOwnerOnly)
{
    ScratchFolder folder("output-files");
    std::ofstream("code.txt") << "old\n";
    ASSERT_EQ(chmod("code.txt", 0644), 0);
    OutputFile out;
    ASSERT_NE(output_open(out, "code.txt", false, OUTPUT_PRIVATE), nullptr);
    fputs("secret\n", out.stream);
    ASSERT_TRUE(output_commit(out));
    struct stat st;
    ASSERT_EQ(stat("code.txt", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Reading takes regular files only, and never waits: a FIFO without a
// writer and a device are refused at once, a file larger than any reader
// takes too (a sparse one, which takes no room); a missing file and a
// folder are not found, without a complaint.
TEST(OutputFiles, ReadingTakesRegularFilesOfAtMostTheLimit)
{
    ScratchFolder folder("output-files");
    ASSERT_EQ(mkfifo("fifo", 0600), 0);
    int fd = open("huge", O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, READ_FILE_SIZE_MAX + 1), 0);
    close(fd);
    std::ofstream("small") << "1 2 3\n";
    ASSERT_EQ(mkdir("folder", 0700), 0);
    struct Case {
        const char *path;
        bool opens;
        const char *complaint;
    } cases[] = {
        {"fifo", false, " *** `fifo' is not a regular file, not read\n"},
        {"/dev/zero", false, " *** `/dev/zero' is not a regular file, not read\n"},
        {"huge", false, " *** file `huge' is larger than any file Quorvane reads, not read\n"},
        {"missing", false, ""},
        {"folder", false, ""},
        {"small", true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        OutputCapture capture;
        FILE *f = open_regular_file(c.path, "r");
        EXPECT_EQ(f != nullptr, c.opens);
        EXPECT_EQ(capture.take(), c.complaint);
        if (f) {
            char line[16] = "";
            EXPECT_NE(fgets(line, sizeof line, f), nullptr);
            EXPECT_STREQ(line, "1 2 3\n");
            fclose(f);
        }
    }
}
