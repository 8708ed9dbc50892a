// homfly: checking the crossing data, the library call and the text.
#include "constructors/homfly/homfly_program.h"

#include <cstring>
#include <sstream>
#include <vector>

extern "C" {
#include <homfly.h>
}

namespace qvhomfly {

// Far above any link the main program hands over.
constexpr int MAX_COMPONENTS = 10000;
// Also the exclusive upper limit of a crossing number, so a huge number is refused before it can
// size the counting arrays.
constexpr int MAX_PASSAGES = 200000;

using Passages = std::vector<std::pair<long long, int>>;

// The library's text of the listed components and the crossings they pass;
// renumbered, those crossings take the numbers from 0 in their order.
static std::string library_text(const std::vector<Passages> &components, const std::vector<size_t> &listed,
                                const std::vector<int> &signs, bool renumber)
{
    // Holds -1 for a crossing that the listed components do not pass; such a crossing gets no sign
    // line.
    std::vector<long long> number(signs.size(), -1);
    // Marks the passed crossings with 0. The two passages of a crossing write the same mark, so
    // the order of the components does not matter here.
    for (size_t c : listed)
        for (const auto &passage : components[c])
            number[passage.first] = 0;
    // The numbers follow the old crossing order, not the order of passage: if a block passes
    // crossings 1 and 3 of four, number goes from -1 0 -1 0 to -1 0 -1 1.
    long long next = 0;
    for (size_t k = 0; k < number.size(); k++)
        if (number[k] == 0)
            number[k] = renumber ? next++ : (long long)k;
    std::ostringstream lib;
    lib << listed.size() << "\n\n";
    for (size_t c : listed) {
        lib << components[c].size() << "\n\n";
        for (const auto &[id, level] : components[c])
            lib << number[id] << " " << level << "  ";
        lib << "\n\n";
    }
    // Signs come out by ascending crossing number, whatever order the input listed them in.
    for (size_t k = 0; k < number.size(); k++)
        if (number[k] >= 0)
            lib << number[k] << " " << signs[k] << "\n";
    return lib.str();
}

// The components joined by crossings, block by block (each block's
// components in their order, the blocks in the order of their first).
static std::vector<std::vector<size_t>> connected_blocks(const std::vector<Passages> &components, int crossings)
{
    // A union-find forest: each component starts as its own root, and a crossing shared by two
    // components merges their trees.
    std::vector<size_t> parent(components.size());
    for (size_t c = 0; c < parent.size(); c++)
        parent[c] = c;
    // Halves the path while it climbs, pointing nodes at their grandparents, so later lookups are
    // shorter.
    auto root = [&](size_t c) {
        while (parent[c] != c)
            c = parent[c] = parent[parent[c]];
        return c;
    };
    // The first component that passes each crossing.
    std::vector<long long> first(crossings, -1);
    for (size_t c = 0; c < components.size(); c++)
        for (const auto &passage : components[c]) {
            // The first passage records its component and the second joins to it. A component that
            // crosses itself only sets its root to itself.
            long long &f = first[passage.first];
            if (f < 0)
                f = (long long)c;
            else
                parent[root(c)] = root((size_t)f);
        }
    std::vector<std::vector<size_t>> blocks;
    // Indexed by root, -1 until that root has a block. With components 0 and 2 joined and 1 apart,
    // the result is {0, 2}, {1}.
    std::vector<long long> block_of(components.size(), -1);
    for (size_t c = 0; c < components.size(); c++) {
        size_t r = root(c);
        if (block_of[r] < 0) {
            block_of[r] = (long long)blocks.size();
            blocks.emplace_back();
        }
        blocks[(size_t)block_of[r]].push_back(c);
    }
    return blocks;
}

// On failure the error is set and data may be partly filled; the crossing count and the texts are
// stored only after every check has passed.
bool read_crossing_data(const std::string &text, CrossingData &data, std::string &error)
{
    std::istringstream in(text);
    long long n;
    if (!(in >> n) || n < 0 || n > MAX_COMPONENTS) {
        error = "bad component count";
        return false;
    }
    data = CrossingData{};
    data.components = static_cast<int>(n);
    std::vector<Passages> kept;
    std::vector<int> over_count, under_count;
    long long total = 0;
    for (long long c = 0; c < n; c++) {
        long long passages;
        // The count is range-checked before it is added, so the running total cannot overflow, and
        // the total obeys the same cap as one component.
        if (!(in >> passages) || passages < 0 || passages > MAX_PASSAGES || (total += passages) > MAX_PASSAGES) {
            error = "bad passage count";
            return false;
        }
        std::vector<std::pair<long long, int>> list;
        for (long long p = 0; p < passages; p++) {
            long long id, level;
            if (!(in >> id >> level) || id < 0 || id >= MAX_PASSAGES || (level != 1 && level != -1)) {
                error = "bad passage";
                return false;
            }
            // The arrays grow to the highest number seen, so the crossing count is that number
            // plus one. Gaps are caught later because their counts stay 0.
            if (static_cast<size_t>(id) >= over_count.size()) {
                over_count.resize(id + 1, 0);
                under_count.resize(id + 1, 0);
            }
            (level > 0 ? over_count : under_count)[id]++;
            list.push_back({id, static_cast<int>(level)});
        }
        // Crossingless components are only counted, so indices into kept can differ from the
        // component's place in the input.
        if (passages == 0)
            data.crossingless++;
        else
            kept.push_back(std::move(list));
    }
    int crossings = static_cast<int>(over_count.size());
    std::vector<int> signs(crossings, 0);
    for (int k = 0; k < crossings; k++) {
        long long id, sign;
        // A nonzero sign means the crossing already had its line. Reading exactly as many distinct
        // numbers in range as there are crossings therefore covers each one.
        if (!(in >> id >> sign) || id < 0 || id >= crossings || (sign != 1 && sign != -1) || signs[id] != 0) {
            error = "bad crossing line";
            return false;
        }
        signs[id] = static_cast<int>(sign);
    }
    std::string rest;
    if (in >> rest) {
        error = "text after the crossings";
        return false;
    }
    // Input that uses only crossings 0 and 2 has size 3, needs three sign lines, and then fails
    // here at crossing 1.
    for (int k = 0; k < crossings; k++)
        if (over_count[k] != 1 || under_count[k] != 1) {
            error = "crossing " + std::to_string(k) + " not passed once over and once under";
            return false;
        }
    std::vector<size_t> all(kept.size());
    for (size_t c = 0; c < kept.size(); c++)
        all[c] = c;
    // The whole diagram keeps its numbering; the block texts below are renumbered so that each
    // starts at 0.
    data.library_text = library_text(kept, all, signs, false);
    data.crossings = crossings;
    for (const std::vector<size_t> &block : connected_blocks(kept, crossings))
        data.block_texts.push_back(library_text(kept, block, signs, true));
    return true;
}

// Exponent 0 gives nothing, 1 gives the bare letter, and -2 gives "L^-2".
static std::string power_text(char variable, int e)
{
    if (e == 0)
        return "";
    std::string s(1, variable);
    if (e != 1)
        s += "^" + std::to_string(e);
    return s;
}

// Zero coefficients are skipped, and a sum with nothing left is written "0". A first term that is
// positive gets no sign.
std::string terms_text(const Terms &terms)
{
    std::string s;
    bool first = true;
    for (const auto &[powers, c] : terms) {
        if (c == 0)
            continue;
        if (c < 0)
            s += " - ";
        else if (!first)
            s += " + ";
        first = false;
        long long a = c < 0 ? -c : c;
        std::string monomial = power_text('M', powers.first) + power_text('L', powers.second);
        // A coefficient of 1 is dropped before a variable but kept for the constant term, which
        // would otherwise be blank.
        if (a != 1 || monomial.empty())
            s += std::to_string(a);
        s += monomial;
    }
    return first ? "0" : s;
}

Terms multiply(const Terms &a, const Terms &b)
{
    Terms r;
    for (const auto &[pa, ca] : a)
        for (const auto &[pb, cb] : b)
            r[{pa.first + pb.first, pa.second + pb.second}] += ca * cb;
    // Terms that cancelled are erased, so they do not take part in later products.
    for (auto it = r.begin(); it != r.end();)
        it = it->second == 0 ? r.erase(it) : std::next(it);
    return r;
}

// The keys are (M, L) powers. k = 0 gives 1, and k = 2 gives M^-2L^-2 + 2M^-2 + M^-2L^2.
Terms delta_power(int k)
{
    Terms r = {{{0, 0}, 1}};
    const Terms delta = {{{-1, -1}, -1}, {{-1, 1}, -1}};
    for (int i = 0; i < k; i++)
        r = multiply(r, delta);
    return r;
}

// M and L powers are sorted as the library writes them: by M, then L.
static Terms library_terms(const Poly *p)
{
    Terms t;
    for (long i = 0; i < p->len; i++)
        t[{p->term[i].m, p->term[i].l}] += p->term[i].coef;
    return t;
}

// Returns 2 for a bad command line, 1 for bad data or a failed library call and 0 on success.
// Messages go to the same stream as the result.
int homfly_main(int argc, char **argv, FILE *in, FILE *out)
{
    bool from_stdin = false;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "-stdin") == 0)
            from_stdin = true;
        else if (strcmp(argv[i], "-quiet") != 0 && strcmp(argv[i], "-qv") != 0) {
            fprintf(out, "homfly: unknown option `%s'\n", argv[i]);
            return 2;
        }
    }
    if (!from_stdin) {
        fprintf(out, "usage: homfly -stdin [-quiet] [-qv] < crossing-data\n");
        return 2;
    }
    std::string text;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, in)) > 0)
        text.append(buffer, got);
    CrossingData data;
    std::string error;
    if (!read_crossing_data(text, data, error)) {
        fprintf(out, "homfly: %s\n", error.c_str());
        return 1;
    }
    // The reader accepts a count of 0, so an empty link has to be refused here.
    if (data.components == 0) {
        fprintf(out, "homfly: no components\n");
        return 1;
    }
    fprintf(out, "The polynomial is:\n");
    // Without crossings all components are crossingless: one gives "1", three give delta squared.
    if (data.crossings == 0) {
        fprintf(out, "%s\n", terms_text(delta_power(data.components - 1)).c_str());
        return 0;
    }
    if (data.crossingless == 0 && data.block_texts.size() == 1) {
        // The library takes a writable C string, hence the copy with its own terminator.
        std::vector<char> library_input(data.library_text.begin(), data.library_text.end());
        library_input.push_back('\0');
        fprintf(out, "%s\n", homfly_str(library_input.data()));
        return 0;
    }
    // One library call a connected block; the split union multiplies.
    Terms product = delta_power(data.crossingless + (int)data.block_texts.size() - 1);
    // There is at least one block here, so the exponent above is not negative: two crossingless
    // components and one block give 2 + 1 - 1 = 2.
    for (const std::string &block : data.block_texts) {
        std::vector<char> library_input(block.begin(), block.end());
        library_input.push_back('\0');
        Poly *p = homfly(library_input.data());
        if (!p) {
            fprintf(out, "homfly: the library failed\n");
            return 1;
        }
        product = multiply(product, library_terms(p));
    }
    fprintf(out, "%s\n", terms_text(product).c_str());
    return 0;
}

}  // namespace qvhomfly
