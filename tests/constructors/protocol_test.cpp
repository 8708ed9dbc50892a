// The constructors' shared protocol unit: launch words, the handshake,
// the header, reply lines and the guard of text in reply lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "constructors/handshake.h"
#include "constructors/protocol.h"

// The base name comes from argument 1 and the pass from argument 2. Decimal words are read up to
// the first character that is no digit, give 0 without digits, and stop at the ends of the int
// range.
TEST(ConstructorProtocol, WordsAndHandshake)
{
    const char *argv[] = {"prog", "/tmp/base", "2", nullptr};
    cons_begin(3, const_cast<char **>(argv));
    EXPECT_STREQ(cons_base, "/tmp/base");
    EXPECT_EQ(cons_pass, 2);
    struct Case {
        const char *word;
        int value;
    } cases[] = {{"42", 42}, {"-7", -7}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"99999999999", 2147483647},
                 {"-99999999999", -2147483647 - 1}};
    for (const Case &c : cases)
        EXPECT_EQ(cons_decimal(c.word), c.value) << c.word;
    int caller = 0;
    EXPECT_TRUE(cons_handshake_ok("102506", NEXALON_HANDSHAKE_BASE, NEXALON_VERSION, &caller));
    // The word less the base is the caller's version: 102505 - 102500 = 5, which does not match 6.
    // It is handed back for the error message.
    EXPECT_FALSE(cons_handshake_ok("102505", NEXALON_HANDSHAKE_BASE, NEXALON_VERSION, &caller));
    EXPECT_EQ(caller, 5);
    EXPECT_FALSE(cons_handshake_ok("version six", NEXALON_HANDSHAKE_BASE, NEXALON_VERSION, &caller));
    EXPECT_EQ(caller, -NEXALON_HANDSHAKE_BASE);
    // Every constructor has a base of its own.
    const int bases[] = {KNOT_DISTANCE_HANDSHAKE_BASE, CARC_HANDSHAKE_BASE, NEXALON_HANDSHAKE_BASE,
                         CELTIC_GRID_HANDSHAKE_BASE, LSYS_HANDSHAKE_BASE};
    // A count of 1 means that the number is found at its own place alone; two equal bases would
    // count 2.
    for (int a : bases)
        EXPECT_EQ(std::count(std::begin(bases), std::end(bases), a), 1);
}

TEST(ConstructorProtocol, ReplyLinesAndTheirText)
{
    const char *argv[] = {"prog", "base", "0", nullptr};
    cons_begin(3, const_cast<char **>(argv));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(cons_header_written());
    // The first reply line brings the header with it, and the explicit call after it adds no
    // second one.
    cons_line("echo %d", 1);
    cons_header();
    cons_run_again();
    cons_no_temp_files();
    // The longest line that still passes, 554 characters without the newline; one more ends the
    // run below.
    cons_line("%s", std::string(CONSTRUCTOR_LINE_MAX, 'x').c_str());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "% Quorvane\necho 1\n% run again\n% no temp files\n" +
                                                          std::string(CONSTRUCTOR_LINE_MAX, 'x') + "\n");
    // Characters that would split a command or end its quoted text become '?', one for one, so the
    // length stays the same.
    EXPECT_EQ(cons_safe_text("a;b\"c\nd\te"), "a?b?c?d?e");
    // Between quotes a blank, ';' and '#' do no harm; a double quote or a newline would break the
    // line.
    EXPECT_TRUE(cons_quotable("/tmp/with blank;and#"));
    EXPECT_FALSE(cons_quotable("/tmp/with\"quote"));
    EXPECT_FALSE(cons_quotable("/tmp/new\nline"));
    // A line the runner would split ends the run.
    EXPECT_EXIT(cons_line("%s", std::string(CONSTRUCTOR_LINE_MAX + 1, 'x').c_str()),
                ::testing::ExitedWithCode(1022 & 0xff), "reply line of 555 characters is too long");
}
