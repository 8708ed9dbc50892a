// Solution records of the tangle solver (see solutions.h).
#include "constructors/nexalon/solutions.h"

#include <cstdarg>
#include <cstdio>

#include "constructors/nexalon/nexalon_errors.h"

namespace nexalon {

// Keeps the solver's records in one global list and fills them in. new_solution appends a record
// and returns a reference that the other functions extend; the next append may move the storage,
// so finish one record before starting another.
std::vector<Solution> solutions;
bool solutions_verbose = false;

// Longer results are cut to 1023 bytes, leaving room for the terminator.
std::string text_format(const char *format, ...)
{
    char buffer[1024];
    va_list ap;
    va_start(ap, format);
    vsnprintf(buffer, sizeof buffer, format, ap);
    va_end(ap);
    return buffer;
}

// serial is the position in the list, from 0; index stays -1 until the reply numbers the records.
Solution &new_solution(Int A, Int B, Int Z, Int V, int nparams, char letter1, char letter2)
{
    Solution s{};
    s.A = A, s.B = B, s.Z = Z, s.V = V;
    s.nparams = nparams;
    s.serial = (int)solutions.size();
    s.letter1 = letter1, s.letter2 = letter2;
    s.index = -1;
    solutions.push_back(s);
    return solutions.back();
}

// The tenth title still fits; an eleventh ends the run.
void add_title(Solution &s, const std::string &text)
{
    if ((int)s.titles.size() >= SOLUTION_TITLES_MAX)
        NEXALON_FAIL("Too many titles");
    s.titles.push_back(text);
}

void add_top_annotation(Solution &s, const std::string &text)
{
    if ((int)s.top_annotes.size() >= SOLUTION_ANNOTES_MAX)
        NEXALON_FAIL("Too many top annotations");
    s.top_annotes.push_back(text);
}

void add_bottom_annotation(Solution &s, const std::string &text)
{
    if ((int)s.bottom_annotes.size() >= SOLUTION_ANNOTES_MAX)
        NEXALON_FAIL("Too many bottom annotations");
    s.bottom_annotes.push_back(text);
}

// The verbose copy counts towards the annotation limit.
void set_top_equation(Solution &s, const std::string &left, const std::string &right)
{
    s.top_left = left;
    s.top_right = right;
    if (solutions_verbose)
        add_top_annotation(s, left + " " + right);
}

void set_bottom_equation(Solution &s, const std::string &left, const std::string &right)
{
    s.bottom_left = left;
    s.bottom_right = right;
    if (solutions_verbose)
        add_bottom_annotation(s, left + " " + right);
}

// The record stays in the list; the reply decides whether to leave it out.
void mark_duplicate(Solution &s)
{
    s.duplicate = true;
    add_title(s, "(duplicate)");
}

} // namespace nexalon
