// Saving and loading by name: the special names and the save series, the
// format word and suffix rules, the bead range, the temporary buffer, the
// raw dump of `osave`, saves that refuse (nothing written, the old file
// kept), and the loader's names, mirroring and hand-offs.
#include "model/link_files_fixture.h"

#include <cmath>
#include <fcntl.h>
#include <regex>
#include <sys/sysmacros.h>

#include "model/link.h"
#include "model/sequence.h"
#include "model/snapshot.h"
#include "command/resources.h"
#include "model/files.h"

namespace {

// Runs save, load, osave and sequence commands through run() and checks both the text they leave
// in `output` and the files left in the test's folder. A typical test builds a link with a
// fixture, saves it, changes or empties the link and loads it back, so that what comes back can
// only be from the file, buffer or snapshot. folder_files() lists the whole folder and so also
// shows stray temporary files. Settings such as sv::sformat, the save series and the umask outlive
// a command, so tests that change them often put them back. A few tests call load() or
// write_knot_file() directly to see the return value.
class SaveLoad : public LinkFilesTest {};

} // namespace

TEST_F(SaveLoad, RandomLettersAndBeadCountsInNames)
{
    fixture_ring(120);
    run("save k??.k");
    // Each '?' becomes one digit or lower-case letter. The name is random, so the folder is
    // searched for the pattern, and exactly one match shows that one file was made.
    std::regex random_name("k[1234567890poiuytrewqasdfghjklmnbvcxz]{2}\\.k");
    int matches = 0;
    for (const std::string &f : folder_files())
        matches += std::regex_match(f, random_name);
    EXPECT_EQ(matches, 1);
    run("save a\\#b.k");
    // Both '#' and '!' are replaced by the bead count, here 120, and a name may hold the mark more
    // than once.
    EXPECT_TRUE(file_exists("a120b.k")) << output;
    run("save x!y!.k");
    EXPECT_TRUE(file_exists("x120y120.k")) << output;
}

TEST_F(SaveLoad, FormatWordsSuffixesAndCodes)
{
    fixture_square();
    run("save a.txt");
    EXPECT_EQ(read_file("a.txt").substr(0, 8), "-1 -1 0\n");
    // The suffix .txt selects format 3 for this save only: the message names both formats, and the
    // sformat setting is still 0 afterwards.
    EXPECT_NE(output.find("using save format 3 instead of default specified by `sformat' (0)\n"), std::string::npos);
    EXPECT_EQ(sv::sformat, 0);
    run("save b.k sh");
    // A format can be given as a shortened word or as a number. The tag of the bead section in the
    // file shows which one was used: LOCS for `sh`, LOCD for 14.
    EXPECT_NE(tags_of(split_sections(read_file("b.k"))).find("LOCS"), std::string::npos);
    run("save c.k 14");
    EXPECT_NE(tags_of(split_sections(read_file("c.k"))).find("LOCD"), std::string::npos);
    run("save d.k nosuchformat");
    EXPECT_EQ(output, " *** unknown option, nothing saved\n");
    EXPECT_FALSE(file_exists("d.k"));
}

TEST_F(SaveLoad, UnknownCodesAreRefusedBeforeAFileIsOpened)
{
    fixture_square();
    for (int code : {7, 8, 9, 23, 99, 101, -1}) {
        // A code set through sformat does not pass through the format words of the command line,
        // so the save itself has to refuse it.
        sv::sformat = code;
        run("save bad.k");
        EXPECT_EQ(output, " *** bad value (" + std::to_string(code) + ") for save format\n");
        EXPECT_FALSE(file_exists("bad.k")) << code;
    }
    // Put back before the last check, so that no later save starts from a code that is refused.
    sv::sformat = 0;
    EXPECT_EQ(folder_files(), std::vector<std::string>{});
}

TEST_F(SaveLoad, ARefusedSaveKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    fixture_square();
    run("save keep.txt");
    std::string good = read_file("keep.txt");
    // Adds a second component to the square. The one-line format takes only a single knot, so its
    // writer refuses this link after the target name is already settled.
    fixture_open_chain(3);
    run("save keep.txt oneline");
    EXPECT_EQ(output, "using save format 17 instead of default specified by `sformat' (0)\n"
                      " *** must be a one component knot\n");
    EXPECT_EQ(read_file("keep.txt"), good);
    // keep.txt alone in the folder means that the refused save has also removed its temporary
    // file.
    EXPECT_EQ(folder_files(), std::vector<std::string>{"keep.txt"});
}

TEST_F(SaveLoad, SavingOverAFileKeepsItsPermissionsAndWritesThroughLinks)
{
    fixture_square();
    write_file("real.k", "old");
    chmod("real.k", 0640);
    ASSERT_EQ(symlink("real.k", "link.k"), 0);
    // The target is named through the link. Renaming a new file onto link.k would turn the link
    // into a regular file and leave real.k with its old content; the save must end up in real.k
    // instead.
    run("save link.k");
    struct stat st;
    // lstat() looks at the link itself, while stat() below follows it or reads the real file.
    ASSERT_EQ(lstat("link.k", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
    ASSERT_EQ(stat("real.k", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(read_file("real.k").substr(0, 12), "Quorvane 1.0");
}

// An existing name that is not a regular file is written itself, never
// replaced by a new file: a FIFO gets the link and stays a FIFO, and a save
// that its writer refuses sends it nothing.
TEST_F(SaveLoad, SavingOntoAFifoWritesIntoIt)
{
    ASSERT_EQ(mkfifo("pipe.txt", 0600), 0);
    auto save_and_read = [&](const char *line) {
        // The reading end is opened first and without blocking. Opening a FIFO for writing waits
        // for a reader, and this single thread would then hang inside run().
        int reader = open("pipe.txt", O_RDONLY | O_NONBLOCK);
        EXPECT_GE(reader, 0);
        run(line);
        std::string got;
        char buffer[4096];
        ssize_t n;
        // The save has closed its end by now, so read() gives the buffered text and then 0. The
        // text is short enough to wait in the pipe until it is read here.
        while (reader >= 0 && (n = read(reader, buffer, sizeof buffer)) > 0)
            got.append(buffer, (size_t)n);
        if (reader >= 0)
            close(reader);
        return got;
    };
    fixture_square();
    EXPECT_EQ(save_and_read("save pipe.txt"), "-1 -1 0\n1 -1 0\n1 1 0\n-1 1 0\n");
    EXPECT_NE(output.find("link saved to `pipe.txt' as plain text\n"), std::string::npos) << output;
    fixture_open_chain(3);
    // Nothing at all may arrive: bytes sent into a FIFO cannot be taken back, so the refusal has
    // to come before the first one is written.
    EXPECT_EQ(save_and_read("save pipe.txt oneline"), "");
    EXPECT_NE(output.find(" *** must be a one component knot\n"), std::string::npos) << output;
    struct stat st;
    ASSERT_EQ(lstat("pipe.txt", &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO stays a FIFO";
    EXPECT_EQ(folder_files(), std::vector<std::string>{"pipe.txt"});
}

// A device is written itself too, and a write error (a full device) fails
// the save with a complaint instead of reporting it saved.
TEST_F(SaveLoad, SavingOntoAFullDeviceFailsAndKeepsTheDevice)
{
    // A node of the full device in the test's own folder where one can be
    // made; otherwise a link to the system's.
    if (mknod("full.k", S_IFCHR | 0666, makedev(1, 7)) != 0) {
        // Root could replace the system's own device if a save went wrong, so the link to it is
        // used only without root rights.
        if (geteuid() == 0)
            GTEST_SKIP() << "no device node can be made here";
        ASSERT_EQ(symlink("/dev/full", "full.k"), 0);
    }
    fixture_square();
    run("save full.k");
    EXPECT_EQ(output, " *** error writing file `full.k'\n");
    {
        OutputCapture quiet;
        // A direct call shows the return value, 0 for failure, which the command line does not
        // pass on. The capture keeps the complaint out of the test log.
        EXPECT_EQ(write_knot_file("full.k"), 0);
    }
    // A bead section larger than the stream's buffer goes to the device
    // in one write, which fails at once: the save is refused the same way.
    fixture_empty_link();
    // In single precision 5000 beads take 5000 * 3 * 4 = 60000 bytes. The loop repeats the save
    // with other bead formats, since each of them must notice the failed write.
    fixture_ring(5000, 100.0);
    for (const char *format : {"float", "double", "short", "char"}) {
        std::string line = std::string("save full.k ") + format;
        run(line.c_str());
        EXPECT_NE(output.find(" *** error writing file `full.k'\n"), std::string::npos) << format << output;
        // The error alone is not enough: a save that complained and then still reported success
        // would pass the check above.
        EXPECT_EQ(output.find("link saved"), std::string::npos) << format << output;
    }
    struct stat st;
    // stat() follows a link, so this check holds for the device node and for the link to /dev/full
    // alike.
    ASSERT_EQ(stat("full.k", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device stays a device";
    EXPECT_EQ(folder_files(), std::vector<std::string>{"full.k"});
}

// The temporary file is made new (O_EXCL) under a random name: a link
// planted under the predictable name a save once used is not written
// through, and nothing of the save is left beside the target.
TEST_F(SaveLoad, ALinkPlantedBesideTheTargetIsNotWrittenThrough)
{
    fixture_square();
    write_file("victim", "precious");
    const std::string planted = "k.k.~qvsave" + std::to_string(getpid());
    ASSERT_EQ(symlink("victim", planted.c_str()), 0);
    // Two saves, because the first creates k.k and the second replaces a file that exists. Neither
    // may touch the planted link or its victim.
    run("save k.k");
    run("save k.k");
    EXPECT_EQ(read_file("victim"), "precious");
    struct stat st;
    ASSERT_EQ(lstat("k.k", &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(read_file("k.k").substr(0, 12), "Quorvane 1.0");
    ASSERT_EQ(lstat(planted.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    // The victim, the planted link and k.k: a fourth name would be a leftover temporary file.
    EXPECT_EQ(folder_files().size(), 3u);
}

// A new file gets the permissions the umask leaves, as a file the program
// simply created would.
TEST_F(SaveLoad, ANewFileGetsThePermissionsTheUmaskLeaves)
{
    fixture_square();
    mode_t old = umask(027);
    run("save new.k");
    // The umask belongs to the whole process, so it is put back before the ASSERT, which could
    // leave the test early.
    umask(old);
    struct stat st;
    ASSERT_EQ(stat("new.k", &st), 0);
    // 0666 without the bits of 027 is 0640. A temporary file made with private permissions has to
    // be given these before it takes the final name.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(SaveLoad, ASaveGoesWhereTheSearchPutsItsFile)
{
    fixture_square();
    ASSERT_EQ(mkdir("scratch", 0700), 0);
    // With this location set the file goes into the scratch folder, while the message still shows
    // the name as it was typed.
    replace_string(&temporary_location, "scratch");
    run("save where.k");
    replace_string(&temporary_location, nullptr);
    EXPECT_EQ(output, "link saved to `where.k'\n");
    EXPECT_TRUE(file_exists("scratch/where.k"));
    EXPECT_FALSE(file_exists("where.k"));
    EXPECT_EQ(folder_files(), std::vector<std::string>{"scratch"});
}

TEST_F(SaveLoad, BeadRangeLimitsWhatIsSaved)
{
    fixture_ring(99);
    // The lower limit is inclusive, so 99 beads miss it by one. The refusal comes before any file
    // is made.
    sv::savlow = 100;
    run("save r.k");
    EXPECT_EQ(output, "number of beads (99) outside of range [100, 1000000000], not saving\n");
    EXPECT_FALSE(file_exists("r.k"));
}

TEST_F(SaveLoad, TheSaveSeries)
{
    fixture_square();
    // `*f++` saves under the current index and then advances it, so the first file is 0.k and the
    // second 1.k.
    run("save *f++");
    run("save *f++");
    EXPECT_TRUE(file_exists("0.k"));
    EXPECT_TRUE(file_exists("1.k"));
    run("save *i 7");
    EXPECT_EQ(output, "index set to 7\nnext save will be to file `7.k'\n");
    // Without the `++` the index stays at 7 after the save, so the new pattern below announces
    // knot007.k.
    run("save *f");
    EXPECT_TRUE(file_exists("7.k"));
    // A pattern given to `*f` only sets the name of the next save; nothing is written yet.
    run("save *f \"knot%03d.k\"");
    EXPECT_EQ(output, "next save will be to file `knot007.k'\n");
    // `*++` advances the index from 7 to 8 without saving, and `*f?` only reports the resulting
    // name.
    run("save *++");
    run("save *f?");
    EXPECT_EQ(output, "next save will be to file `knot008.k'\n");
    // The pattern is filled with one integer. `%s`, `%n` or a second `%d` would ask for an
    // argument of another kind or one that is not there, and `x.k` would give every save of the
    // series the same name.
    for (const char *bad : {"%s.k", "%d%d.k", "%n", "x.k"}) {
        std::string line = std::string("save *f \"") + bad + "\"";
        run(line.c_str());
        EXPECT_NE(output.find("must hold exactly one integer conversion"), std::string::npos) << bad << output;
    }
    run("save *f?");
    // The refused patterns have left the last good one in place.
    EXPECT_EQ(output, "next save will be to file `knot008.k'\n");
    run("save *q");
    EXPECT_EQ(output, " *** unknown option\n");
    run("save *f 1 2");
    EXPECT_EQ(output, " *** bad usage of command\n");
    run("save *f \"%d.k\"");
}

// The name rules run before the format word is read: a snapshot name takes
// no format, and the name a series fills still has its '!' replaced.
TEST_F(SaveLoad, TheNameRulesRunBeforeTheFormatWord)
{
    fixture_square();
    run("save |sq nonsense");
    // The word `nonsense` causes no complaint, which shows that the snapshot name was handled
    // before a format was looked for.
    EXPECT_EQ(output, "");
    EXPECT_EQ(snapshot_exists("sq"), 1);
    run("save *i 3");
    run("save *f \"b%d!.k\"");
    run("save *f");
    // The index 3 fills `%d` and the 4 beads of the square fill '!', in that order: b3!.k and then
    // b34.k.
    EXPECT_TRUE(file_exists("b34.k"));
    run("save *f \"%d.k\"");
    run("save *i 0");
    run("save plain.k nonsense");
    EXPECT_EQ(output, " *** unknown option, nothing saved\n");
    EXPECT_FALSE(file_exists("plain.k"));
}

TEST_F(SaveLoad, AppendedSavesFormAKnotSequence)
{
    fixture_square();
    run("save -a two.k");
    // The link is emptied first, so that the second knot in the file is the ring alone and not the
    // ring together with the square.
    fixture_empty_link();
    fixture_ring(7);
    run("save -a two.k");
    fixture_empty_link();
    run("sequence open two.k");
    EXPECT_EQ(output, "Sequence `two.k' opened as Quorvane native file sequence\nKnot #1 loaded with 4 vertices\n");
    run("sequence next");
    EXPECT_EQ(output, "Knot #2 loaded with 7 vertices\n");
    EXPECT_EQ(bead_count, 7);
    run("sequence next");
    // The end is reported once. A further `next` stays silent, and the sequence remains open until
    // it is closed.
    EXPECT_EQ(output, "end of sequence reached\n");
    run("sequence next");
    EXPECT_EQ(output, "");
    run("sequence close");
    EXPECT_EQ(output, "closing sequence `two.k'\n");
}

TEST_F(SaveLoad, TheTemporaryBuffer)
{
    fixture_square();
    // This format keeps the link in memory. The names given to save and load are ignored, and the
    // folder stays empty.
    sv::sformat = SFORMAT_TEMPORARY_BUFFER;
    run("save anything");
    EXPECT_EQ(output, "link saved to temporary buffer\n");
    EXPECT_EQ(folder_files(), std::vector<std::string>{});
    // Moves one bead so that the load has something to undo: x goes from 1 to 50 and must come
    // back as 1.
    bead_positions[2].x = 50;
    run("load whatever");
    EXPECT_EQ(output, "link loaded from temporary buffer\n");
    EXPECT_DOUBLE_EQ(bead_positions[2].x, 1);
    // The buffer holds only positions, so with no beads in the link there is nothing to put them
    // into.
    component_count = bead_count = 0;
    run("load whatever");
    EXPECT_EQ(output, " *** need something loaded (can only update locations)\n");
    sv::sformat = 0;
}

TEST_F(SaveLoad, OsaveDumpsTheLinkInHostOrder)
{
    fixture_add_component({{1, 2, 3}, {4, 5, 6}, {7, 8, 9.5}}, false);
    sv::str_vm = 1;
    view_rotation[0] = 2.5;
    run("osave raw.dat");
    EXPECT_EQ(output, "\nView matrix saved.\n\nLink saved to `raw.dat'.\n");
    std::string f = read_file("raw.dat");
    // In order: the 8-byte tag, 16 doubles of the view matrix, the component count, first and last
    // of the one component, the bead count, prev and next for 3 beads, and 3 positions of 3
    // doubles.
    ASSERT_EQ(f.size(), 8 + 128 + 4 + 8 + 4 + 3 * 4 * 2 + 3 * 24u);
    EXPECT_EQ(f.substr(0, 8), std::string("View-M\0\0", 8));
    double d;
    memcpy(&d, f.data() + 8, 8);
    EXPECT_EQ(d, 2.5);
    int32_t ints[10];
    // The integers start after the tag and the matrix, at 8 + 128 = 136. One count, two ends, one
    // count and twice 3 neighbours make the 10 read here.
    memcpy(ints, f.data() + 136, sizeof ints);
    EXPECT_EQ(ints[0], 1);  // components
    EXPECT_EQ(ints[1], 0);  // first, last
    EXPECT_EQ(ints[2], 2);
    EXPECT_EQ(ints[3], 3);  // beads
    // The component is open, yet the previous bead of bead 0 is stored as 2: the neighbour arrays
    // form a ring for open components too.
    EXPECT_EQ(ints[4], 2);  // bead_prev
    EXPECT_EQ(ints[7], 1);  // bead_next
    memcpy(&d, f.data() + f.size() - 8, 8);
    EXPECT_EQ(d, 9.5);
    view_rotation[0] = 1;

    // Without the view matrix. The iteration number fills the integer conversion in the name, so 5
    // gives it005.dat; other conversions are refused.
    sv::str_vm = 0;
    sv::iteration = 5;
    run("osave \"it%03d.dat\"");
    EXPECT_TRUE(file_exists("it005.dat")) << output;
    run("osave \"it%s.dat\"");
    EXPECT_NE(output.find("may hold only one integer conversion"), std::string::npos) << output;
    run("osave");
    EXPECT_EQ(output, " *** Needs an argument.\n");
}

TEST_F(SaveLoad, NothingToSaveAndTheLastFileNames)
{
    run("save e.k");
    EXPECT_EQ(output, " *** nothing to save\n");
    fixture_square();
    // `*` stands for the last file loaded and `*s` for the last one saved. They are remembered
    // separately, and after first.k is saved `*s` writes to it again.
    run("save *");
    EXPECT_EQ(output, " *** no last file loaded, not saving\n");
    run("save *s");
    EXPECT_EQ(output, " *** no last file saved, not saving\n");
    run("save first.k");
    run("save *s");
    EXPECT_EQ(output, "link saved to `first.k'\n");
}

TEST_F(SaveLoad, TheLastLoadedFileIsForgottenWhenALoadFails)
{
    fixture_square();
    run("save sq.k");
    run("load sq.k");
    run("load *");
    EXPECT_EQ(output, "link loaded from `sq.k'\n");
    run("load nosuchfile.k");
    EXPECT_EQ(output, " *** can't open file `nosuchfile.k'\n");
    // The failed load has cleared the remembered name, so `load *` does not silently fall back to
    // sq.k.
    run("load *");
    EXPECT_EQ(output, " *** no last file loaded\n");
}

TEST_F(SaveLoad, ANameEndingInAStarIsMirroredAndSaysSo)
{
    fixture_square();
    run("save knot");
    // There is no file called `knot*`, so the star is taken off, `knot` is loaded and its
    // z-direction reflected. The message gives both names.
    run("load knot*");
    EXPECT_EQ(output, "link loaded from `knot*' (actually, `knot' reflected in z-direction)\n");
    EXPECT_EQ(bead_count, 4);
}

TEST_F(SaveLoad, LoadArgumentsAndTheRemovedCommands)
{
    run("load a b c");
    EXPECT_EQ(output, " *** bad number (3) of arguments\n");
    run("load frobnicate x.k");
    EXPECT_EQ(output, " *** unknown option `frobnicate'\n");
    run("oload x");
    EXPECT_EQ(output, " *** command has been removed\n");
    // The pointer is set aside and not copied, so the original string comes back at the end. The
    // temporary one is made with strdup() because it is released with free().
    char *folder = preferences_folder;
    preferences_folder = nullptr;
    run("load &x.k");
    EXPECT_EQ(output, " *** prefences folder not set\n");
    preferences_folder = strdup("/tmp");
    run("load &");
    EXPECT_EQ(output, " *** no file name given\n");
    free(preferences_folder);
    preferences_folder = folder;
}

TEST_F(SaveLoad, AFailedLoadKeepsTheLinksNameAndMetadata)
{
    fixture_square();
    set_link_name("mine");
    meta_set("keep", "me");
    // The name and metadata belong to the link in memory, which a load that cannot open its file
    // leaves as it is; they must not be cleared before the file is known to be readable.
    run("load nosuchfile.k");
    ASSERT_NE(link_name, nullptr);
    EXPECT_STREQ(link_name, "mine");
    EXPECT_NE(nv_find(metadata_list, "keep"), nullptr);
    EXPECT_EQ(bead_count, 4);
}

// Every link that can be built can be saved and read back: the reader's
// limit on a bead section follows the bead storage.
TEST_F(SaveLoad, ALinkOf200000BeadsSavesAndLoadsBackEqual)
{
    // Makes room in advance, so that the test depends on the limits of the reader and writer and
    // not on how a construction grows the storage.
    allocate_storage(ALLOCATE_BEADS, 200000);
    ASSERT_GE(bead_capacity, 200000);
    run("unknot 200000");
    ASSERT_EQ(bead_count, 200000) << output;
    // The beads moved off the circle, so that a reader that dropped or
    // shifted some would not read back the same curve.
    for (int i = 0; i < bead_count; ++i)
        bead_positions[i].z = (i % 7) * 0.125;
    std::vector<Vector> before(bead_positions, bead_positions + bead_count);
    run("save big.k");
    ASSERT_EQ(output, "link saved to `big.k'\n");
    component_count = bead_count = 0;
    ASSERT_EQ(load("big.k"), 1) << output;
    ASSERT_EQ(component_count, 1);
    ASSERT_EQ(bead_count, 200000);
    // The default format holds single-precision floats.
    int differing = 0;
    // Saving rounds each coordinate to a float, so rounding the old value the same way must give
    // exactly the loaded one. Differences are counted to keep a failure from printing thousands of
    // lines.
    for (int i = 0; i < bead_count; ++i)
        differing += bead_positions[i].x != (double)(float)before[i].x ||
                     bead_positions[i].y != (double)(float)before[i].y ||
                     bead_positions[i].z != (double)(float)before[i].z;
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(fixture_check_invariants(), "");
}

// A load grows the storage as a construction does (below twice the
// capacity, the way `unknot 10000` saved loads in a run that starts with
// 6000 beads); a link of exactly the capacity fits as it is.
TEST_F(SaveLoad, ALoadGrowsTheBeadStorageAsAConstructionDoes)
{
    const int capacity = bead_capacity;
    // Writes a native file by hand, with 3 floats for each bead. This allows more beads than the
    // storage holds, which a link in memory could not have.
    auto ring_file = [](const char *name, int beads) {
        NativeBytes body;
        for (int i = 0; i < beads; ++i)
            body.f32((float)cos(i * 0.001)).f32((float)sin(i * 0.001)).f32(0);
        NativeBytes f;
        f.header().tag("comp").section("LOCF", body).end();
        write_file(name, f.str());
    };
    ring_file("exact.k", capacity);
    ASSERT_EQ(load("exact.k"), 1) << output;
    EXPECT_EQ(bead_count, capacity);
    // An exact fit must not enlarge the storage; one that grew at equality would fail here.
    EXPECT_EQ(bead_capacity, capacity);

    fixture_empty_link();
    fixture_square();
    ring_file("more.k", capacity + 4000);
    ASSERT_EQ(load("more.k"), 1) << output;
    EXPECT_EQ(bead_count, capacity + 4000);
    EXPECT_GE(bead_capacity, capacity + 4000);
    // The last bead is the one most likely to be lost or misplaced when the storage grows during a
    // load.
    EXPECT_FLOAT_EQ((float)bead_positions[capacity + 3999].x, (float)cos((capacity + 3999) * 0.001));
    EXPECT_EQ(fixture_check_invariants(), "");

    // Whatever the capacity: three times what it holds.
    const int grown = bead_capacity;
    // Three times the capacity cannot be reached by doubling once, so the growth has to follow the
    // size that is needed.
    ring_file("large.k", 3 * grown);
    ASSERT_EQ(load("large.k"), 1) << output;
    EXPECT_EQ(bead_count, 3 * grown);
    EXPECT_GE(bead_capacity, 3 * grown);
    EXPECT_FLOAT_EQ((float)bead_positions[3 * grown - 1].y, (float)sin((3 * grown - 1) * 0.001));
    EXPECT_EQ(fixture_check_invariants(), "");
}

TEST_F(SaveLoad, SnapshotNamesReachTheStore)
{
    fixture_square();
    run("save |sq");
    // Empties the link by its counts alone, so that the ring becomes the only component of the
    // second snapshot.
    component_count = bead_count = 0;
    fixture_ring(9);
    run("save |ring");
    run("load |sq");
    EXPECT_EQ(bead_count, 4);
    // A plain load has replaced the link with the 4 beads of the square; `combine` adds the 9 of
    // the ring as a second component.
    run("load combine |ring");
    EXPECT_EQ(bead_count, 13);
    EXPECT_EQ(component_count, 2);
}

TEST_F(SaveLoad, OsumJoinsTwoComponentsIntoOne)
{
    fixture_ring(6);
    run("save one.k");
    // The ring in memory and its copy from the file are joined with no bead lost or added: 6 + 6 =
    // 12, numbered 0 to 11 in one component.
    EXPECT_EQ(load("one.k", LOAD_OSUM), 1) << output;
    EXPECT_EQ(component_count, 1);
    EXPECT_EQ(bead_count, 12);
    EXPECT_EQ(component_table[0].last, 11);
    EXPECT_EQ(fixture_check_invariants(), "");
}

TEST_F(SaveLoad, LoadsThatFilesStartAreNestedOnlySoDeep)
{
    NativeBytes f;
    f.header().tag("comp").section("LOCF", NativeBytes().f32(1).f32(2).f32(3));
    // The command stored in the file loads the same file again, so only the nesting limit ends the
    // chain. The outer load still succeeds, and one bead is left because each load replaces the
    // link.
    f.section("COMM", NativeBytes().raw("load loop.k")).end();
    write_file("loop.k", f.str());
    EXPECT_EQ(load("loop.k"), 1);
    EXPECT_NE(output.find(" *** loads nested too deeply, not loading\n"), std::string::npos) << output;
    EXPECT_EQ(bead_count, 1);
    EXPECT_EQ(fixture_check_invariants(), "");
}

TEST_F(SaveLoad, TheSequenceWalkStoresABeadEveryStepLetters)
{
    std::string letters;
    // Four of every six characters are a, c, g or t, which makes 2000 of the 3000. The header adds
    // the t, t and c of `test sequence`, and this gives the 2003 in the warning; N and line ends
    // are not counted.
    for (int i = 0; i < 3000; ++i)
        letters += "acgtN\n"[i % 6];
    write_file("genome.fa", ">test sequence\n" + letters);
    run("load chrom genome.fa 1000");
    EXPECT_NE(output.find("Using weights previously set.\n"), std::string::npos) << output;
    EXPECT_NE(output.find("Reading data, sampling every 1000 letters to a maximum of 1000000000 letters.\n"),
              std::string::npos);
    EXPECT_NE(output.find("End of data reached.\n"), std::string::npos);
    EXPECT_NE(output.find(" *** Warning: number read (2003) does not equal number expected (1000000000).\n"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("Setting weights for next load.\nWeights: "), std::string::npos);
    EXPECT_EQ(component_count, 1);
    EXPECT_EQ(bead_count, 3) << "letters 0, 1000 and 2000 (the header line counts too)";
    EXPECT_EQ(component_table[0].closed, 0);
}
