// The link storage: allocation messages, growth that keeps the link, and
// the component and bead references.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/resource.h>

#include "command/command.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "model/snapshot.h"

namespace {

// Holds the beads and components by value, because growing the storage can free or move the arrays
// and pointers into them would then be stale.
struct LinkCopy {
    std::vector<Vector> positions;
    std::vector<Component> components;
};

LinkCopy copy_link()
{
    return {std::vector<Vector>(bead_positions, bead_positions + bead_count),
            std::vector<Component>(component_table, component_table + component_count)};
}

void expect_same_link(const LinkCopy &a)
{
    // The counts are asserted first: a failure returns from this function before the loops below
    // could index past the end of the copies.
    ASSERT_EQ(bead_count, (int)a.positions.size());
    ASSERT_EQ(component_count, (int)a.components.size());
    for (int i = 0; i < bead_count; ++i) {
        EXPECT_EQ(bead_positions[i].x, a.positions[i].x) << i;
        EXPECT_EQ(bead_positions[i].y, a.positions[i].y) << i;
        EXPECT_EQ(bead_positions[i].z, a.positions[i].z) << i;
    }
    // Whole records are compared as bytes, so a field added to Component is covered without a
    // change here.
    for (int c = 0; c < component_count; ++c)
        EXPECT_EQ(memcmp(&component_table[c], &a.components[c], sizeof(Component)), 0) << c;
    EXPECT_EQ(fixture_check_invariants(), "");
}

} // namespace

TEST(Allocate, SmallerRequestDoesNothingAndNoNumberPrintsTheMaxima)
{
    fixture_empty_link();
    // The capacity is read, not assumed, because another test in the same process may already have
    // grown the storage.
    int capacity = bead_capacity;
    ASSERT_GE(capacity, INITIAL_BEAD_CAPACITY);
    EXPECT_EQ(run_command("allocate 5000"), "");
    EXPECT_EQ(run_command("allocate beads 10"), "");
    EXPECT_EQ(run_command("allocate comps 10"), "");
    EXPECT_EQ(bead_capacity, capacity);
    char want[100];
    snprintf(want, sizeof want, "current maximum number of beads is %d\n", capacity);
    EXPECT_EQ(run_command("allocate"), want);
    EXPECT_EQ(run_command("allocate beads"), want);
    // The printed maximum is two less than component_capacity. This matches the growth test below,
    // where a request for n components gives a capacity of n + 2.
    snprintf(want, sizeof want, "Current maximum number of components is %d.\n", component_capacity - 2);
    EXPECT_EQ(run_command("allocate components"), want);
    EXPECT_EQ(run_command("allocate comps"), want);
}

TEST(Allocate, GrowingTheBeadsKeepsTheLinkAndHidesTheParkingPlace)
{
    fixture_empty_link();
    fixture_linked_squares();
    fixture_open_chain(5, 0.5, {3, 3, 3});
    // A name and a radius that differ from the defaults show up a table that was merely filled
    // afresh instead of restored.
    strcpy(component_table[1].name, "ring");
    component_table[2].radius = 0.25;
    LinkCopy before = copy_link();

    int n = bead_capacity + 100;
    char line[64], want[200];
    snprintf(line, sizeof line, "allocate %d", n);
    // The expected size counts 112 bytes for each bead, so 1000 beads would be reported as 112000
    // bytes. The product is formed in long long so that it cannot overflow an int.
    long long bytes = (long long)n * 112;
    char size[40];
    format_memory_size(size, bytes);
    snprintf(want, sizeof want, "freeing bead memory\n\ngot memory for %d beads: %s (%lld bytes)\n", n, size, bytes);
    EXPECT_EQ(run_command(line), want);
    EXPECT_EQ(bead_capacity, n);
    expect_same_link(before);

    OutputCapture short_list;
    // Growth parks the link in a snapshot named ".alloc". The "?" listing must hide it, while "*"
    // shows it.
    snapshot_load("?", 0);
    std::string short_text = short_list.take();
    EXPECT_EQ(short_text.find(".alloc"), std::string::npos) << short_text;
    OutputCapture full_list;
    snapshot_load("*", 0);
    std::string full_text = full_list.take();
    // The linked squares have 8 beads in 2 components and the chain adds 5 beads, giving 13 and 3.
    // The comparison stops before the age, which varies.
    EXPECT_EQ(full_text.rfind(".alloc, nbeads = 13, ncomps = 3, size = 648, age = ", 0), 0u) << full_text;
}

TEST(Allocate, GrowingTheComponentTableKeepsTheLinkAndGivesEveryRecordItsDefaults)
{
    fixture_empty_link();
    fixture_square();
    fixture_open_chain(3);
    // The twist is set so that the comparison after the growth covers a changed field of an
    // existing record.
    component_table[0].twist = 30;
    LinkCopy before = copy_link();
    int n = component_capacity + 50;
    char line[64];
    snprintf(line, sizeof line, "allocate comps %d", n);
    std::string out = run_command(line);
    EXPECT_EQ(out.rfind("got memory for " + std::to_string(n + 2) + " components: ", 0), 0u) << out;
    EXPECT_EQ(component_capacity, n + 2);
    expect_same_link(before);
    for (int c = component_count; c < component_capacity + 2; ++c) {
        // These are assertions so that the test ends at the first wrong record instead of printing
        // a failure for each one.
        ASSERT_EQ(component_table[c].radius, 0.9) << c;
        ASSERT_EQ(component_table[c].ncur, 3) << c;
        ASSERT_EQ(component_table[c].nseg, 12) << c;
        ASSERT_EQ(component_table[c].name[0], 0) << c;
    }
}

// The bare growth parks the link and leaves the arrays empty; the growth of
// `allocate`, which other readers call too, puts the link back.
TEST(Allocate, TheBareBeadGrowthParksTheLinkAndTheStorageGrowthRestoresIt)
{
    fixture_empty_link();
    fixture_linked_squares();
    LinkCopy before = copy_link();
    OutputCapture quiet;
    allocate_beads(bead_capacity + 10);
    EXPECT_EQ(bead_count, 0);
    EXPECT_EQ(component_count, 0);
    // The flag stays 1 for as long as the link exists only in the snapshot; the caller of the bare
    // growth has to load ".alloc" to get it back.
    EXPECT_EQ(alloc_link_parked, 1);
    snapshot_load(".alloc", SNAPSHOT_REPLACE);
    expect_same_link(before);

    // This call parks, grows and reloads in one go, so the link is whole and the flag is 0 when it
    // returns.
    allocate_storage(ALLOCATE_BEADS, bead_capacity + 10);
    expect_same_link(before);
    EXPECT_EQ(alloc_link_parked, 0);
    allocate_storage(ALLOCATE_COMPONENTS, component_capacity + 10);
    expect_same_link(before);
}

// Runs in a child process whose address space is limited, so the request
// must fail; exits 0 when the storage and the link survived.
[[maybe_unused]] [[noreturn]] static void grow_beyond_the_address_limit()
{
    fixture_empty_link();
    fixture_linked_squares();
    LinkCopy before = copy_link();
    int capacity = bead_capacity;
    // The limit is 1 GiB of address space, while 200000000 beads of 112 bytes need about 22.4 GB.
    // It is set only after the link exists, so that building the link is not affected. An
    // unprivileged process cannot raise the hard limit again, hence the child process.
    struct rlimit limit = {1u << 30, 1u << 30};
    setrlimit(RLIMIT_AS, &limit);
    std::string out = run_command("allocate 200000000");
    // The outcome is gathered in a flag because the parent sees only the exit status. The order
    // matters: bead 5 is read only after the bead count has proved right.
    bool ok = out == " *** can't get memory for 200000000 beads\n" && bead_capacity == capacity &&
              bead_count == (int)before.positions.size() && fixture_check_invariants().empty() &&
              bead_positions[5].x == before.positions[5].x;
    // The death test shows the child's error stream when it fails, so the actual message can be
    // read there.
    fprintf(stderr, "%s", out.c_str());
    exit(ok ? 0 : 1);
}

TEST(Allocate, AFailedBeadAllocationKeepsTheStorageAndTheLink)
{
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer reserves a very large address range for its own bookkeeping, which a 1 GiB
    // limit would break.
    GTEST_SKIP() << "address limits do not mix with the sanitizer";
#else
    // In this style the child runs the test program afresh up to this statement, instead of
    // continuing from a fork of the current process with its threads and state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(grow_beyond_the_address_limit(), ::testing::ExitedWithCode(0), "");
#endif
}

TEST(MemorySize, ChoosesUnitsAndPrecisionByRange)
{
    // Units are decimal, and the range is chosen before rounding: 999999 still counts as kilobytes
    // and prints as 1000. Megabytes have two decimals below 10000000 bytes, one below 100000000
    // and none from there on. There is no larger unit, so 6720000000 stays at 6720 megabytes.
    struct Case {
        long long bytes;
        const char *text;
    } cases[] = {
        {0, "0 kilobytes"},          {224224, "224 kilobytes"},     {999999, "1000 kilobytes"},
        {1000000, "1.00 megabytes"}, {9999999, "10.00 megabytes"},  {10000000, "10.0 megabytes"},
        {99999999, "100.0 megabytes"}, {100000000, "100 megabytes"}, {6720000000LL, "6720 megabytes"},
    };
    for (const Case &c : cases) {
        char buffer[64];
        format_memory_size(buffer, c.bytes);
        EXPECT_STREQ(buffer, c.text) << c.bytes;
    }
}

TEST(References, BeadReferencesNameTheFirstLastAndMiddleBeadOfAComponent)
{
    fixture_empty_link();
    fixture_square();        // beads 0..3
    fixture_open_chain(6);   // beads 4..9
    fixture_open_chain(5);   // beads 10..14
    // A result of 1 means only that there was no error. A word that is not a reference also gives
    // 1 and leaves the bead untouched, so callers must look at the bead to tell the two apart.
    // With an even number of beads the middle is rounded down: beads 4 to 9 give 6.
    struct Case {
        const char *word;
        int result, bead;
    } cases[] = {
        {"F0", 1, 0},  {"L0", 1, 3},  {"f1", 1, 4},   {"l1", 1, 9}, {"M1", 1, 6},  {"m2", 1, 12},
        {"12", 1, -7}, {"F", 1, -7},  {"x3", 1, -7},  {"Fx", 1, -7}, {"", 1, -7},
    };
    for (const Case &c : cases) {
        // The value -7 is no valid bead, so finding it afterwards proves that nothing was written.
        int bead = -7;
        OutputCapture quiet;
        EXPECT_EQ(parse_bead_reference(&bead, c.word), c.result) << c.word;
        EXPECT_EQ(bead, c.bead) << c.word;
        EXPECT_EQ(quiet.take(), "") << c.word;
    }
    int bead = -7;
    OutputCapture out;
    // A well-formed reference to a component that does not exist is the error case: result 0, a
    // message, and the bead unchanged.
    EXPECT_EQ(parse_bead_reference(&bead, "F9"), 0);
    EXPECT_EQ(bead, -7);
    EXPECT_EQ(out.take(), " *** bad value (9) for component number\n");
}

TEST(References, ComponentWordsAndTheComponentOfABead)
{
    fixture_empty_link();
    EXPECT_EQ(component_of_bead(0), 0);
    fixture_square();
    fixture_open_chain(6);
    fixture_open_chain(5);
    // The second argument is the value returned for a word that is not recognised. Here 7 is no
    // component of this link, so it cannot be confused with a real answer.
    EXPECT_EQ(parse_component_word("last", 7), 2);
    EXPECT_EQ(parse_component_word("l", 7), 2);
    EXPECT_EQ(parse_component_word("ntlast", 7), 1);
    EXPECT_EQ(parse_component_word("nt", 7), 1);
    EXPECT_EQ(parse_component_word("lastx", 7), 7);
    EXPECT_EQ(parse_component_word("", 7), 7);
    int expected[] = {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2};
    for (int b = 0; b < 15; ++b)
        EXPECT_EQ(component_of_bead(b), expected[b]) << b;
    // A bead outside the link gives 0, the same answer as a bead of component 0, so callers must
    // check the range themselves.
    EXPECT_EQ(component_of_bead(15), 0);
    EXPECT_EQ(component_of_bead(-3), 0);
}
