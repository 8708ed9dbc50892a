// The constructor_words fuzz target (fuzz_targets.h): the input as the
// launch words of the constructor programs, one word a line or blank
// separated, through what the programs read them with: the plain decimal
// conversion and the handshake check, the path escapes of the
// knot-distance program, the text guard of reply lines, the table
// lookups and names, and the tangle arithmetic and the solver on numbers
// in the programs' range.  A broken invariant of the solver ends the run
// (exit), which the engine reports as a finding.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "constructors/handshake.h"
#include "constructors/knot_distance/knot_distance.h"
#include "constructors/nexalon/solver.h"
#include "constructors/nexalon/tangle_arithmetic.h"
#include "constructors/protocol.h"
#include "fuzz/fuzz_targets.h"

namespace {

// Words looked at, and the magnitude of the solver's numbers (its loops
// grow with the numbers; the program's own bound is far larger).
constexpr size_t WORDS_MAX = 24;
constexpr long long SOLVER_NUMBER_MAX = 200;

} // namespace

int fuzz_constructor_words(const uint8_t *data, size_t size)
{
    static bool table_ready = false;
    if (!table_ready) {
        knot_distance::setup_rational_table();
        table_ready = true;
    }
    std::string text(reinterpret_cast<const char *>(data), size);
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; words.size() < WORDS_MAX && in >> w;)
        words.push_back(w);
    std::vector<long long> numbers;
    for (const std::string &w : words) {
        int caller = 0;
        cons_handshake_ok(w.c_str(), KNOT_DISTANCE_HANDSHAKE_BASE, KNOT_DISTANCE_VERSION, &caller);
        std::string path = knot_distance::unescape_path(w.c_str());
        cons_safe_text(path.c_str());
        cons_quotable(path.c_str());
        numbers.push_back(cons_decimal(w.c_str()));
    }
    using nexalon::Int;
    for (size_t k = 0; k + 1 < numbers.size(); k += 2) {
        Int a = numbers[k], b = numbers[k + 1];
        if (a > 1000000 || a < -1000000 || b > 1000000 || b < -1000000)
            continue;
        int ia = (int)a, ib = (int)b;
        if (ia != 0 || ib != 0) {
            knot_distance::Nxings(ia, ib);
            std::string name;
            knot_distance::knot_name(ia, ib, knot_distance::NAME_FLAG_CATALOGUE, name, &name);
            knot_distance::knot_name_short(ia, ib, name);
            if (ia != 0)
                knot_distance::find_knot_slot(ia, ib);
            nexalon::rational_to_tcalc_string(a, b);
        }
        Int terms[nexalon::EXPANSION_MAX];
        int n = nexalon::FractionExpand(a, b, terms);
        nexalon::convergents(terms, n);
        nexalon::modular_inverse(a, b);
    }
    // The solver on the first ten numbers: A B Z V f1 g1 f2 g2 i j.
    if (numbers.size() >= 10) {
        bool small = true;
        for (size_t k = 0; k < 10; ++k)
            small = small && numbers[k] <= SOLVER_NUMBER_MAX && numbers[k] >= -SOLVER_NUMBER_MAX;
        Int A = numbers[0], B = numbers[1], Z = numbers[2], V = numbers[3];
        // The inputs the solver refuses with an error of its own.
        bool accepted = nexalon::modular_inverse(B, A) >= -1 && nexalon::modular_inverse(V, Z) >= -1;
        if (small && accepted) {
            // Switches from the last number: filter (not for A or Z = 0,
            // which the filter refuses), crossing-change mode, verbose.
            long long w = numbers.size() > 10 ? numbers[10] : 0;
            bool filter = (w & 1) && A != 0 && Z != 0, single = (w & 4) && A != 0 && Z != 0;
            nexalon::solver_switches = {filter || single, single, (w & 2) != 0, single};
            if (single)
                nexalon::solve(A, B, Z, V, 1, 1, 1, -1, numbers[8], numbers[9]);
            else
                nexalon::solve(A, B, Z, V, numbers[4], numbers[5], numbers[6], numbers[7], numbers[8], numbers[9]);
        }
    }
    return 0;
}
