// The data recording file: slots, averaging, text limits, the matrix
// field, and what reaches the file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "physics/relax_fixture.h"

namespace {

// Each test runs in a fresh temporary directory with an empty link and rec.dat already open for
// recording. Values go in through the record_data_ calls, while run_command sets formats and
// triggers records. Its returned console text is compared first, and file_text then shows what
// reached the disk. Averaging and the text slots are state outside the fixture object, so TearDown
// resets them before the next test.
class DataFileTest : public RelaxTest {
  protected:
    void SetUp() override
    {
        RelaxTest::SetUp();
        ASSERT_TRUE(mkdtemp(folder));
        // The starting directory has to be saved before chdir, since TearDown returns to it.
        ASSERT_TRUE(getcwd(old_folder, sizeof old_folder));
        ASSERT_EQ(chdir(folder), 0);
        fixture_empty_link();
        run_command("data open rec.dat");
    }
    void TearDown() override
    {
        run_command("data close");
        run_command("data average 0");
        // Recording "!" empties a text slot, so text kept here cannot lead the next test's output.
        record_data_string('d', "!");
        record_data_string('h', "!");
        // The name is relative, so this must precede the chdir back, and rmdir only removes an
        // empty directory.
        remove("rec.dat");
        EXPECT_EQ(chdir(old_folder), 0);
        rmdir(folder);
        RelaxTest::TearDown();
    }
    static std::string file_text()
    {
        std::ifstream in("rec.dat");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // mkdtemp overwrites the six X characters in place, so this must be a writable array.
    char folder[32] = "/tmp/qv_data_XXXXXX";
    char old_folder[4096];
};

TEST_F(DataFileTest, RecordsGoToTheFileAndTheConsole)
{
    EXPECT_EQ(run_command("data"), " *** no data format set!\n");
    EXPECT_EQ(run_command("data format /#\\t/a\\t/W"), "current format is `/#\\t/a\\t/W'\n");
    record_data_real('a', 2.5);
    record_data_real('W', -0.125);
    // Each record uses up one trial number, but a header does not, so the next record is 2.
    EXPECT_EQ(run_command("data"), "1\t2.5\t-0.125\n");
    EXPECT_EQ(run_command("data header"), "Trial\tACN\tSpace Writhe\n");
    EXPECT_EQ(run_command("data"), "2\t2.5\t-0.125\n");
    EXPECT_EQ(run_command("data trial 7"), "next data trial number is 7\n");
    // In a header a field prints its title instead of its value. A doubled slash gives one slash,
    // and the escaped backslash gives one backslash.
    EXPECT_EQ(run_command("data header \"/I /N /n /0 /f /i /L\\\\/M/=//\""),
              "iteration Nbeads name User 0 File ID Linking Number\\Mean lengthTED/\n");
    EXPECT_EQ(run_command("data /4 \"first run\""), "");
    record_data_string('f', "trefoil.qv");
    EXPECT_EQ(run_command("data format \"/# /N /n /0 /f /i\""), "current format is `/# /N /n /0 /f /i'\n");
    // With -n no newline follows, so records 7 and 8 share a line in the file. A field without a
    // value prints as ?.
    EXPECT_EQ(run_command("data -n"), "7 0 ? first run trefoil.qv ?");
    EXPECT_EQ(run_command("data"), "8 0 ? first run trefoil.qv ?\n");
    // The four are trials 1, 2, 7 and 8; headers and the attempt without a format are not counted.
    EXPECT_EQ(run_command("data close"), "4 data records written to file `rec.dat'\n");
    EXPECT_EQ(file_text(), "1\t2.5\t-0.125\nTrial\tACN\tSpace Writhe\n2\t2.5\t-0.125\n"
                           "iteration Nbeads name User 0 File ID Linking Number\\Mean lengthTED/\n"
                           "7 0 ? first run trefoil.qv ?8 0 ? first run trefoil.qv ?\n");
    EXPECT_EQ(run_command("data close"), "no data file currently opened\n");
    EXPECT_EQ(run_command("data open"), "no data file currently opened\n");
    // Without a file the record still reaches the console and still advances the trial number to
    // 9.
    EXPECT_EQ(run_command("data"), " *** no file open for recording!\n9 0 ? first run trefoil.qv ?\n");
}

TEST_F(DataFileTest, BadFormatsAreRefusedWholeAndForgotten)
{
    // A valid format is set first, so that "no format set" below proves a refusal also drops the
    // earlier one.
    run_command("data format /#");
    EXPECT_EQ(run_command("data format /#/Z"), " *** unknown data field `Z'\nno format set\n");
    EXPECT_EQ(run_command("data format \"a\\qb\""), " *** unknown escaped character `q'\nno format set\n");
    EXPECT_EQ(run_command("data header \"/# x/\""), " *** unknown data field `/'\n");
    // Nothing of a refused line reaches the file.
    EXPECT_EQ(run_command("data header /#/Q"), " *** unknown data field `Q'\n");
    EXPECT_EQ(file_text(), "");
    EXPECT_EQ(run_command("data average"), "recording averages: no\n");
    EXPECT_EQ(run_command("data whatever"), "");
}

TEST_F(DataFileTest, AveragingDividesTheSummedTrials)
{
    EXPECT_EQ(run_command("data average 1"), "recording averages: yes\n");
    run_command("data format \"/L /e /B /E /d\"");
    // Trial 1 is stored, trial 2 added; each "+" closes a trial.
    record_data_int('L', 3);
    record_data_real('e', 1.5);
    // The last argument is the position. Position 2 averages (4 + 2) / 2 = 3, -5 lands in the
    // first place as 6 / 2 = 3, and the untouched middle prints 0.
    record_data_int_slot('B', 4, 2);
    // Repeated calls within a trial fill successive places, and trial 2 adds to them in the same
    // order: (10 + 30) / 2 = 20 and (20 + 40) / 2 = 30.
    record_data_int('E', 10);
    record_data_int('E', 20);
    record_data_string('d', "a1b2");
    run_command("data +");
    record_data_int('L', 6);
    record_data_real('e', 2.0);
    record_data_int_slot('B', 2, 2);
    record_data_int_slot('B', 6, -5);
    record_data_int('E', 30);
    record_data_int('E', 40);
    run_command("data +");
    EXPECT_EQ(run_command("data"), "4.500000 1.750000 3.000000, 0.000000, 3.000000 20.000000, 30.000000 a1b2\n");
    // The count starts again after the record: a value without trials.
    EXPECT_EQ(run_command("data format /L"), "current format is `/L'\n");
    EXPECT_EQ(run_command("data"), " *** no data values recorded\n\n");
    // The record without values wrote an empty line and still counts as the second.
    EXPECT_EQ(run_command("data close"), "2 data records written to file `rec.dat' (averages)\n");
}

TEST_F(DataFileTest, TextSlotsKeepWhatFitsAndTheMatrixIsHalvedOffTheDiagonal)
{
    run_command("data format /d");
    record_data_string('d', "!");
    std::string chunk(500, 'x');
    record_data_string('d', chunk.c_str());
    record_data_string('d', chunk.c_str());
    record_data_string('d', "yyyyyyy");  // 1007 in all: still fits
    record_data_string('d', "z");        // would make 1008: refused
    record_data_string('d', "w");        // and so is everything after
    EXPECT_EQ(run_command("data"), chunk + chunk + "yyyyyyy\n");
    // Clearing also lifts the refusal, so the slot accepts text again.
    record_data_string('d', "!");
    record_data_string('d', "2 4 6");
    EXPECT_EQ(run_command("data"), "2 4 6\n");

    run_command("data format \"[/h]\"");
    // The newline comes out as a space, which keeps the record on one line.
    record_data_string('h', "a+b\n");
    EXPECT_EQ(run_command("data"), "[a+b ]\n");

    run_command("data format \"[/F]\"");
    // The matrix is symmetric and only one triangle is printed, with the diagonal 1, 0, 3
    // unchanged and 4, -6, 2 halved to 2, -3, 1.
    int matrix[9] = {1, 4, -6, 4, 0, 2, -6, 2, 3};
    record_data_matrix('F', matrix, 3);
    EXPECT_EQ(run_command("data"), "[ 1  2  -3  0  1  3]\n");
}

}  // namespace
