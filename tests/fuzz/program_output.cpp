// The program_output fuzz target (fuzz_targets.h): the input as what the
// invariant programs exchange with the main program.  The main program's
// readers take it as the output of QV-alex -numeric (the value lines), of
// the HOMFLY program (first line check, then the three output forms) and
// of an algebra program (display lines); the programs' own readers take
// it as crossing data: QV-alex reads it and, for small knots, computes
// the polynomial and its values; `homfly' checks it and prepares the
// library's text (the library itself is not called).
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "constructors/alexander/alexander.h"
#include "constructors/homfly/homfly_program.h"
#include "fuzz/fuzz_targets.h"
#include "physics/invariants.h"

namespace {

// Crossings of the knots whose polynomial is computed (elimination grows
// with the cube of the count).
constexpr size_t ALEXANDER_CROSSINGS_MAX = 40;

} // namespace

int fuzz_program_output(const uint8_t *data, size_t size)
{
    std::string text(reinterpret_cast<const char *>(data), size);

    FILE *f = fmemopen(const_cast<char *>(text.data()), text.size() ? text.size() : 1, "r");
    if (f) {
        long long value = 0;
        alexander_read_value(f, &value, false);
        fclose(f);
    }
    std::istringstream lines(text);
    std::string line, poly, shown;
    bool first = true;
    while (std::getline(lines, line)) {
        line += "\n";
        if (first)
            homfly_first_line_ok(line.c_str());
        else
            homfly_output_line(poly, line.c_str());
        first = false;
        alexander_display_line(line.c_str(), shown);
        long long v;
        alexander_value_line(line.c_str(), &v);
    }
    for (int mode = HOMFLY_PLAIN; mode <= HOMFLY_ONE_LINE; mode++)
        homfly_format(poly, mode);

    f = fmemopen(const_cast<char *>(text.data()), text.size() ? text.size() : 1, "r");
    if (f) {
        std::vector<qvalex::CrossingRow> rows;
        std::string error;
        if (qvalex::read_crossing_data(f, rows, error) && rows.size() <= ALEXANDER_CROSSINGS_MAX) {
            qvalex::Polynomial delta;
            qvalex::Coefficient c;
            if (qvalex::alexander_polynomial(rows, delta, error))
                for (long long n : {-2LL, -1LL, 2LL, 1000000LL})
                    if (qvalex::evaluate_absolute(delta, n, c))
                        qvalex::coefficient_text(c);
        }
        fclose(f);
    }
    qvhomfly::CrossingData crossing_data;
    std::string error;
    qvhomfly::read_crossing_data(text, crossing_data, error);
    return 0;
}
