// The run of QV-cons-Nexalon: arguments, flags, the solver and the reply
// (see nexalon.h).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "constructors/handshake.h"
#include "constructors/nexalon/nexalon.h"
#include "constructors/nexalon/nexalon_errors.h"
#include "constructors/nexalon/solutions.h"
#include "constructors/nexalon/solver.h"
#include "constructors/protocol.h"

namespace nexalon {

namespace {

// Turns the launch words into one call of solve and prints the outcome as script lines.
// nexalon_main checks the words, lets the flags overwrite the second move and the global
// solver_switches, then numbers the records that solve left in solutions and passes the requested
// one to show_solution. error_script and no_solution do not return: they end the process with
// status 1 and 1022. The normal header is written after solve has returned, so a failure inside
// the solver still gets a script of its own.
const char *build_date = __DATE__;

// The longest message an error line carries.
constexpr size_t MESSAGE_SHOWN_MAX = 400;

// The cut comes after cons_safe_text, so the limit counts the bytes that are printed: a safe text
// of 450 bytes keeps its first 400.
std::string shown(const char *message)
{
    std::string text = cons_safe_text(message);
    if (text.size() > MESSAGE_SHOWN_MAX)
        text.resize(MESSAGE_SHOWN_MAX);
    return text;
}

void error_script(const char *message)
{
    std::string text = shown(message);
    cons_header();
    cons_no_temp_files();
    cons_line("echo");
    cons_line("echo");
    cons_line("echo \"  *** Nexalon error: %s\"", text.c_str());
    cons_line("echo \"      line %d of file %s\"", cons_fail_line, cons_safe_text(cons_fail_file).c_str());
    cons_line("echo");
    fflush(stdout);
    exit(1);
}

// Writes no header, unlike error_script, so the caller must have called cons_header first.
[[noreturn]] void no_solution(const std::string &message)
{
    std::string text = shown(message.c_str());
    cons_line("echo");
    cons_line("echo");
    cons_line("echo \" *** %s\"", text.c_str());
    cons_line("echo");
    cons_line("tsolver init");
    cons_line("spec vwt");
    cons_line("nstring");
    cons_line("nstring cm cm \"%s\" 1", text.c_str());
    cons_line("nstring cm -20 \"Nexalon Version %s\"", build_date);
    cons_line("history delete last");
    fflush(stdout);
    exit(1022);
}

// k counts the program as word 0, so A is word 4. Both limits themselves pass; 1000001 ends the
// run.
Int number_word(int k)
{
    long long v = cons_decimal(cons_argv[k]);
    if (v > NEXALON_NUMBER_MAX || v < -NEXALON_NUMBER_MAX)
        NEXALON_FAIL("argument %d (%lld) out of range -%lld to %lld", k, v, NEXALON_NUMBER_MAX, NEXALON_NUMBER_MAX);
    return v;
}

void show_solution(const Solution &s, int N, int n, const std::string &verbose_line, bool filter_title, Int f2,
                   Int g2)
{
    // One-parameter records carry '?' as their second letter.
    cons_line("tsolver new %d %d %c %c", n, s.nparams, s.letter1, s.letter2);
    if (s.nparams == 2)
        cons_line("tsolver title \"Solution #%d of %d for %c = %lld, %c = %lld: A = %lld, B = %lld, Z = %lld, V = "
                  "%lld\"",
                  N + 1, n, s.letter1, s.value1, s.letter2, s.value2, s.A, s.B, s.Z, s.V);
    else
        cons_line("tsolver title \"Solution #%d of %d for %c = %lld: A = %lld, B = %lld, Z = %lld, V = %lld\"", N + 1,
                  n, s.letter1, s.value1, s.A, s.B, s.Z, s.V);
    // The extra titles go on a copy, so the stored record stays as solve left it. The solver sets
    // at most three titles and at most three follow here, which stays below the limit of ten.
    Solution shown_record = s;
    add_title(shown_record, text_format("Nexalon Version %s", build_date));
    if (filter_title)
        add_title(shown_record, text_format("Filtering f2/g2 to %lld/%lld", f2, g2));
    if (!verbose_line.empty())
        add_title(shown_record, verbose_line);
    for (const std::string &t : shown_record.titles)
        cons_line("tsolver title \"%s\"", t.c_str());
    cons_line("tsolver eqbox \"%s\" \"%s\"", s.top_left.c_str(), s.top_right.c_str());
    for (const std::string &t : s.top_annotes)
        cons_line("tsolver annote \"%s\"", t.c_str());
    cons_line("tsolver eqbox \"%s\" \"%s\"", s.bottom_left.c_str(), s.bottom_right.c_str());
    for (const std::string &t : s.bottom_annotes)
        cons_line("tsolver annote \"%s\"", t.c_str());
}

} // namespace

int nexalon_main(int argc, char **argv)
{
    cons_begin(argc, argv);
    // Installed ahead of the first check, so that even a missing word is reported through the
    // script.
    cons_set_error_script(error_script);
    // Words 0 to 3 are the program, base, pass and handshake, and 4 to 14 the numbers; word 15,
    // the flags, may be absent.
    if (argc < NEXALON_WORDS_MIN)
        NEXALON_FAIL("Too few arguments.");
    int caller_version;
    if (!cons_handshake_ok(argv[3], NEXALON_HANDSHAKE_BASE, NEXALON_VERSION, &caller_version))
        NEXALON_FAIL("tsolver version mismatch (Quorvane %d, tsolver %d)", caller_version, NEXALON_VERSION);
    Int A = number_word(4), B = number_word(5), Z = number_word(6), V = number_word(7);
    Int f1 = number_word(8), g1 = number_word(9), f2 = number_word(10), g2 = number_word(11);
    // N skips the range check of number_word because it is compared with the solution count below.
    int N = cons_decimal(argv[12]);
    Int i = number_word(13), j = number_word(14);
    int flags = argc > 15 ? cons_decimal(argv[15]) : 0;

    SolverSwitches &sw = solver_switches;
    sw = {};
    tcalc_underscores = flags & NEXALON_FLAG_UNDERSCORES;
    // The four move words are still read and checked, but their values are replaced by 1/1 and
    // 1/-1.
    if (flags & NEXALON_FLAG_SINGLE_CHANGE) {
        f1 = g1 = f2 = 1;
        g2 = -1;
        sw.filter = true;
        sw.single_change = true;
        sw.ignore_duplicates = true;
    }
    // Same move, but single_change stays off, so duplicates stay listed unless flag 8 is set too
    // and the general formulas are still annotated.
    if (flags & NEXALON_FLAG_CROSSING_MOVE) {
        f1 = g1 = f2 = 1;
        g2 = -1;
        sw.filter = true;
    }
    if (flags & NEXALON_FLAG_FILTER)
        sw.filter = true;
    if (flags & NEXALON_FLAG_VERBOSE)
        sw.verbose = true;
    if (flags & NEXALON_FLAG_SKIP_DUPLICATES)
        sw.ignore_duplicates = true;
    if (flags & NEXALON_FLAG_SHOW_ARGUMENTS)
        cons_write_arguments("Arguments:", "%d: %s\n");
    // Must precede solve, which sets the equations, and with them the verbose annotations, while
    // it runs.
    solutions_verbose = sw.verbose;

    solve(A, B, Z, V, f1, g1, f2, g2, i, j);

    // Shows the move after the flags have changed it, not as it was launched.
    std::string verbose_line;
    if (sw.verbose)
        verbose_line = text_format("A=%lld B=%lld Z=%lld V=%lld f1=%lld g1=%lld filter=%d f2=%lld g2=%lld N=%d "
                                   "i=%lld j=%lld flags=%d ignore=%d",
                                   A, B, Z, V, f1, g1, sw.filter ? 1 : 0, f2, g2, N, i, j, flags,
                                   sw.ignore_duplicates ? 1 : 0);

    cons_header();
    cons_no_temp_files();
    // Skipped duplicates take no number: with three records, the second a skipped duplicate, the
    // indexes are 0, -1, 1 and n is 2, so N = 1 shows the third record.
    int n = 0;
    for (Solution &s : solutions)
        s.index = (s.duplicate && sw.ignore_duplicates) ? -1 : n++;
    if (n > 0) {
        if (N < 0 || N >= n)
            no_solution(text_format("Solution requested (%d) out of range 1 to %d", N + 1, n));
        for (const Solution &s : solutions)
            if (s.index == N)
                show_solution(s, N, n, verbose_line, sw.filter && !sw.single_change, f2, g2);
        fflush(stdout);
        return 0;
    }
    // These lines must come before no_solution, which ends the process.
    if (sw.single_change) {
        cons_line("scenery init");
        cons_line("txt init");
        cons_line("txt on");
        cons_line("txt centre");
        cons_line("txt fcolour hsv:102/.6/.6");
        cons_line("txt fill on");
        cons_line("txt font 4");
        cons_line("txt c 150 \"find path between N(%lld/%lld) and N(%lld/%lld)\" \"nexalon 3drp short %lld %lld "
                  "%lld %lld\"",
                  A, B, Z, V, A, B, Z, V);
        no_solution(text_format("It is not possible to convert N(%lld/%lld) into N(%lld/%lld) via a single crossing "
                                "change.",
                                A, B, Z, V));
    }
    // The firm answer is kept for these cases; otherwise the last message leaves the question
    // open. The crossing change 1/1 to 1/-1 gives |1*1 - 1*(-1)| = 2 and so lands here.
    if (llabs(g1 * f2 - f1 * g2) >= 2 || (A == 1 && Z % 2 == 0 && llabs(V) == 1))
        no_solution(text_format("It is not possible to convert N(%lld/%lld) into N(%lld/%lld) by an (%lld/%lld, "
                                "%lld/%lld) move.",
                                A, B, Z, V, f1, g1, f2, g2));
    no_solution("No solution found, but Nexalon-R may not find all solutions in this case.");
}

} // namespace nexalon
