// The command table and the settings table: every name is reachable by
// typing it in full, and abbreviations resolve by the fixed order.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <set>
#include <stdexcept>
#include <string>

#include "command/command_table.h"
#include "common/settings_table.h"
#include "output_capture.h"

TEST(CommandTable, EveryNameTypedInFullReachesItsOwnRow)
{
    for (int i = 0; i < command_table_size; ++i) {
        const CommandEntry *e = find_command(command_table[i].name);
        ASSERT_NE(e, nullptr) << command_table[i].name;
        // Comparing addresses rather than names also catches a duplicated name, whose second row
        // could not be reached.
        EXPECT_EQ(e, &command_table[i]) << command_table[i].name << " reaches " << e->name;
    }
}

TEST(CommandTable, NoNameIsAPrefixOfAnEarlierNameOfItsList)
{
    for (int i = 0; i < command_table_size; ++i)
        for (int j = 0; j < i; ++j) {
            const char *later = command_table[i].name, *earlier = command_table[j].name;
            if (later[0] == earlier[0]) {
                // The comparison runs over the length of the later name, so it is zero when the
                // earlier name begins with it or equals it. If `go` stood after a longer name
                // starting with "go", typing it in full would stop at that one.
                EXPECT_FALSE(strncmp(earlier, later, strlen(later)) == 0) << later << " hides behind " << earlier;
            }
        }
}

// Each added letter may move on to a later row: "co" gives companion, "con" conway, "cons"
// construct. "cent" fits both spellings and stops at centre, while "cente" no longer fits centre
// and reaches center.
TEST(CommandTable, AbbreviationsReachTheFirstNameOfTheirList)
{
    struct Case {
        const char *typed, *reached;
    } cases[] = {
        {"a", "ago"},       {"c", "centre"},     {"e", "eqmeasure"}, {"g", "go"},        {"p", "psout"},
        {"q", "quit"},      {"r", "rotate"},     {"s", "save"},      {"t", "twfix"},     {"w", "while"},
        {"x", "xing"},      {"co", "companion"}, {"con", "conway"},  {"cons", "construct"},
        {"col", "collision"}, {"colo", "colour"}, {"dis", "display"}, {"disa", "disable"}, {"ex", "exit"},
        {"ne", "new"},      {"nex", "nexalon"},  {"par", "parameters"}, {"re", "revbeads"}, {"res", "reset"},
        {"rea", "read"},    {"st", "stop"},      {"show", "show"},   {"showp", "showpnm"}, {"cent", "centre"}, {"cente", "center"},
        {"center", "center"}, {"colo", "colour"}, {"color", "color"},
    };
    for (const Case &c : cases) {
        const CommandEntry *e = find_command(c.typed);
        ASSERT_NE(e, nullptr) << c.typed;
        EXPECT_STREQ(e->name, c.reached) << c.typed;
    }
}

TEST(CommandTable, WordsWithoutAListNameNoCommand)
{
    // Case counts, so "glinfo" misses GLinfo, and the empty word must not pass as a prefix of
    // everything.
    for (const char *w : {"Go", "GO", "glinfo", "T5", "1go", "5x", "yes", "", "~x", "{a"})
        EXPECT_EQ(find_command(w), nullptr) << w;
    EXPECT_STREQ(find_command("GL")->name, "GLinfo");
}

TEST(CommandTable, StorageAHandlerCannotGetEndsOnlyThatCommand)
{
    // Handlers that run out of memory, and one that ends normally.
    const CommandEntry cases[] = {
        {"fill", [](CommandArgs &) -> int { throw std::bad_alloc(); }, 0},
        {"grow", [](CommandArgs &) -> int { throw std::length_error("vector::reserve"); }, 0},
        {"stop", [](CommandArgs &) { return 0; }, 0},
    };
    CommandArgs args{};
    OutputCapture out;
    // A handler's bad_alloc or length_error (what a vector throws when asked to exceed its maximum
    // size) becomes one message and the result 1.
    EXPECT_EQ(run_command_handler(cases[0], args), 1);
    EXPECT_EQ(out.take(), " *** Couldn't get memory: `fill' stopped.\n");
    EXPECT_EQ(run_command_handler(cases[1], args), 1);
    EXPECT_EQ(out.take(), " *** Couldn't get memory: `grow' stopped.\n");
    EXPECT_EQ(run_command_handler(cases[2], args), 0);
    EXPECT_EQ(out.take(), "");
}

TEST(SettingsTable, HasEveryVariableWithListingPositions)
{
    EXPECT_EQ(setting_count, 263);
    std::set<int> positions;
    int unlisted = 0;
    for (int i = 0; i < setting_count; ++i) {
        if (setting_table[i].listed == 0)
            ++unlisted;
        else
            positions.insert(setting_table[i].listed);
    }
    // 259 distinct positions running from 1 to 259 leave no gap and no duplicate; with the 4
    // unlisted rows, marked by 0, they make up the 263.
    EXPECT_EQ(unlisted, 4);
    EXPECT_EQ(positions.size(), 259u);
    EXPECT_EQ(*positions.begin(), 1);
    EXPECT_EQ(*positions.rbegin(), 259);
}

// Walks the prefix chain the way set_parameter does: the first entry of a
// first character's chain that the word abbreviates.
static const SettingEntry *chain_hit(const char *word)
{
    for (int i = 0; i < setting_count; ++i)
        if (setting_table[i].name[0] == word[0] && match_prefix(word, setting_table[i].name))
            return &setting_table[i];
    return nullptr;
}

TEST(SettingsTable, EveryNameTypedInFullReachesItsOwnVariable)
{
    for (int i = 0; i < setting_count; ++i) {
        const SettingEntry *e = chain_hit(setting_table[i].name);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e, &setting_table[i]) << setting_table[i].name << " reaches " << e->name;
    }
}

TEST(SettingsTable, AbbreviationsFollowTheChain)
{
    // "b" stops at bgtrans, "be" at bezcpp, and only "best" gets as far as best twist.
    struct Case {
        const char *typed, *reached;
    } cases[] = {{"b", "bgtrans"}, {"be", "bezcpp"}, {"tw", "twist"}, {"te", "test twist"},
                 {"best", "best twist"}, {"q", "qvrc-on-reset"}, {"D", "Debug"}, {"4", "4dw"}};
    for (const Case &c : cases) {
        const SettingEntry *e = chain_hit(c.typed);
        ASSERT_NE(e, nullptr) << c.typed;
        EXPECT_STREQ(e->name, c.reached);
    }
    // The typed word must be a beginning of the name, so sharing only the first letters is not
    // enough.
    EXPECT_EQ(chain_hit("verbosity"), nullptr);
    EXPECT_EQ(chain_hit("u"), nullptr);
}
