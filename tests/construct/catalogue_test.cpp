// The knot catalogue: numbering and names, every shipped entry against the
// Dowker-Thistlethwaite code it was built from (component count,
// determinant, pairwise linking numbers), the writhe catalogue's names,
// the special collection, `knot` and `pzoo`.
//
// The oracle works from DT codes only: the determinant is the order of the
// torsion of the colouring module (arcs as generators, one relation
// 2 over - in - out per crossing), found by diagonalising the integer
// matrix; for the table's code the linking numbers come from a planar
// realisation of the code (the rotation at each crossing searched until
// the diagram has n + 2 faces).  The built entry's determinant comes from
// the DT code the program computes, its linking numbers from the signs of
// the program's crossing list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "construct/construct.h"
#include "fixtures/capture.h"
#include "model/link.h"
#include "model/load.h"
#include "physics/crossings.h"
#include "physics/dt_codes.h"

namespace {

// A DT code: per component the signed even partners of its odd labels.
using DtCode = std::vector<std::vector<int>>;

// Turns "4 6 2 | 8 10" into {{4, 6, 2}, {8, 10}}. A line break separates components just as the
// bar does. Empty text gives a code with no components, and a blank line gives a component with no
// crossings.
DtCode parse_dt(std::string text)
{
    for (auto &ch : text)
        if (ch == '|')
            ch = '\n';
    DtCode code;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::vector<int> comp;
        int v;
        while (in >> v)
            comp.push_back(v);
        code.push_back(comp);
    }
    return code;
}

struct Labelled {
    int n = 0;                  // crossings
    std::vector<int> partner;   // by label 1..2n
    std::vector<bool> over;     // the passage at this label is over
    std::vector<int> next, prev, comp;
    std::vector<std::vector<int>> comps;  // labels of each component
};

// Numbers the passages 1 to 2n, with consecutive labels along each component. The k-th value of
// the code is the partner of the k-th odd label, and its sign says which of the two passes over.
// For the trefoil 4 6 2 the crossings are 1-4, 3-6 and 5-2, with the odd labels over. Each even
// label has to occur once in the code, or partners would be overwritten.
Labelled label(const DtCode &code)
{
    Labelled d;
    for (const auto &c : code)
        d.n += (int)c.size();
    // Labels index the arrays directly, so slot 0 stays unused.
    d.partner.assign(2 * d.n + 2, 0);
    d.over.assign(2 * d.n + 2, false);
    // The copies are taken while `partner` is still filled with zeros.
    d.next = d.prev = d.comp = d.partner;
    int odd = 1;
    for (const auto &c : code) {
        std::vector<int> labels;
        for (int v : c) {
            int e = std::abs(v);
            d.partner[odd] = e, d.partner[e] = odd;
            d.over[odd] = v > 0, d.over[e] = v < 0;
            labels.push_back(odd);
            labels.push_back(odd + 1);
            odd += 2;
        }
        // The modulus closes the component into a ring: for labels 1 to 6, next[6] is 1 and
        // prev[1] is 6.
        for (size_t i = 0; i < labels.size(); ++i) {
            d.next[labels[i]] = labels[(i + 1) % labels.size()];
            d.prev[labels[(i + 1) % labels.size()]] = labels[i];
            // The component is appended after this loop, so the current size is its index.
            d.comp[labels[i]] = (int)d.comps.size();
        }
        d.comps.push_back(labels);
    }
    return d;
}

// Product of the nonzero diagonal entries of a diagonal form of m, and its
// rank.
long long torsion_product(std::vector<std::vector<long long>> m, int cols, int *rank)
{
    // The matrix comes in by value, so the elimination works on a private copy.
    int rows = (int)m.size();
    long long product = 1;
    int t = 0;
    for (; t < rows && t < cols; ++t) {
        // Repeats for one diagonal place until its row and column are clear. The entry of least
        // size becomes the pivot and the others are reduced to remainders smaller than it, so any
        // remainder left gives a smaller pivot next time and the loop must end. With 2 and 3 in a
        // column, 3 leaves 1, and 1 then clears the 2.
        for (;;) {
            int pi = -1, pj = -1;
            for (int i = t; i < rows; ++i)
                for (int j = t; j < cols; ++j)
                    if (m[i][j] && (pi < 0 || std::llabs(m[i][j]) < std::llabs(m[pi][pj])))
                        pi = i, pj = j;
            // Nothing but zeros is left, so the rank is the number of pivots found so far.
            if (pi < 0) {
                *rank = t;
                return product;
            }
            std::swap(m[t], m[pi]);
            for (auto &row : m)
                std::swap(row[t], row[pj]);
            bool clean = true;
            long long p = m[t][t];
            for (int i = t + 1; i < rows; ++i) {
                // Integer division keeps the matrix integral, at the price of a remainder in
                // column t that may need another round.
                long long q = m[i][t] / p;
                for (int j = t; j < cols; ++j)
                    m[i][j] -= q * m[t][j];
                clean = clean && m[i][t] == 0;
            }
            for (int j = t + 1; j < cols; ++j) {
                long long q = m[t][j] / p;
                for (int i = t; i < rows; ++i)
                    m[i][j] -= q * m[i][t];
                clean = clean && m[t][j] == 0;
            }
            if (clean) {
                // The entries need not divide one another as in a Smith normal form; their product
                // is the order of the torsion either way.
                product *= std::llabs(p);
                break;
            }
        }
    }
    *rank = t;
    return product;
}

// A diagram as its passages: per component, in order along it, the
// crossing passed and whether this passage is the over one.
struct Passage {
    int crossing;
    bool over;
};
using Passages = std::vector<std::vector<Passage>>;

// |Δ(-1)| of a diagram.
long long determinant_of(const Passages &comps, int crossings)
{
    // An arc runs from one under passage to the next. For each crossing these hold the arc passing
    // over it and the arcs that end and begin at its under passage. Each crossing must occur once
    // over and once under, or an index of -1 would remain and be used below.
    std::vector<int> over_arc((size_t)crossings, -1), in_arc((size_t)crossings, -1), out_arc((size_t)crossings, -1);
    int arcs = 0;
    for (const auto &labels : comps) {
        size_t m = labels.size(), u0 = m;
        for (size_t i = 0; i < m && u0 == m; ++i)
            if (!labels[i].over)
                u0 = i;
        // A component that passes under nowhere is one closed arc and begins or ends at no
        // crossing. If it has no passages at all it still adds a column of zeros, which lowers the
        // rank and gives determinant 0, as it should for a split link.
        if (u0 == m) {
            for (const auto &p : labels)
                over_arc[(size_t)p.crossing] = arcs;
            ++arcs;
            continue;
        }
        // The walk starts just after an under passage, so that no arc is cut in the middle. Every
        // further under passage ends the current arc and opens a new one, and the last arc ends
        // where the walk began.
        int cur = arcs++;
        out_arc[(size_t)labels[u0].crossing] = cur;
        for (size_t j = 1; j < m; ++j) {
            const Passage &p = labels[(u0 + j) % m];
            if (p.over)
                over_arc[(size_t)p.crossing] = cur;
            else {
                in_arc[(size_t)p.crossing] = cur;
                cur = arcs++;
                out_arc[(size_t)p.crossing] = cur;
            }
        }
        in_arc[(size_t)labels[u0].crossing] = cur;
    }
    std::vector<std::vector<long long>> rows;
    for (int x = 0; x < crossings; ++x) {
        std::vector<long long> row((size_t)arcs, 0);
        // The entries are added up, not assigned, because the arcs may coincide: at a kink the
        // over arc is also one of the others and its entry becomes 2 - 1 = 1.
        row[(size_t)over_arc[(size_t)x]] += 2;
        row[(size_t)in_arc[(size_t)x]] -= 1;
        row[(size_t)out_arc[(size_t)x]] -= 1;
        rows.push_back(row);
    }
    int rank = 0;
    long long product = torsion_product(rows, arcs, &rank);
    // Each row sums to 2 - 1 - 1 = 0, so the rank is at most arcs - 1. A lower rank means
    // determinant 0. The trefoil's rows are the three rotations of (2, -1, -1), which reduce to 1,
    // 3, 0: rank 2 and determinant 3.
    return rank == arcs - 1 ? product : 0;
}

// |Δ(-1)| of the link of a DT code.
long long determinant_of(const DtCode &code)
{
    Labelled d = label(code);
    // Both labels of a crossing map to the same number. For the trefoil 4 6 2, labels 1 to 6 give
    // crossings 0, 2, 1, 0, 2, 1.
    std::vector<int> crossing_of(d.partner.size(), -1);
    int n = 0;
    for (int o = 1; o <= 2 * d.n; o += 2)
        crossing_of[(size_t)o] = crossing_of[(size_t)d.partner[o]] = n++;
    Passages comps;
    for (const auto &labels : d.comps) {
        std::vector<Passage> comp;
        for (int l : labels)
            comp.push_back({crossing_of[(size_t)l], (bool)d.over[l]});
        comps.push_back(comp);
    }
    return determinant_of(comps, n);
}

// |Δ(-1)| of the current link, from the program's crossings: the
// passages of each component along its edges in ring order.
long long built_determinant()
{
    // compute_crossings returns the count, so a diagram without crossings also ends up here. No
    // determinant is -1, hence a comparison with the table fails.
    if (!compute_crossings())
        return -1;
    std::vector<Crossing *> list;
    for (Crossing *c = crossing_list.head; c; c = c->next)
        list.push_back(c);
    std::map<Crossing *, int> index;
    for (size_t i = 0; i < list.size(); ++i)
        index[list[i]] = (int)i;
    Passages comps;
    for (int c = 0; c < component_count; ++c) {
        std::vector<Passage> comp;
        int b = component_table[c].first;
        do {
            // One edge may take part in several crossings, over in some and under in others. Their
            // positions along the edge put them in the order of travel, which the arcs depend on.
            std::vector<std::pair<double, Passage>> here;
            for (Crossing *x : list) {
                if (x->over_edge == b)
                    here.push_back({x->t_over, {index[x], true}});
                if (x->under_edge == b)
                    here.push_back({x->t_under, {index[x], false}});
            }
            std::sort(here.begin(), here.end(), [](const auto &p, const auto &q) { return p.first < q.first; });
            for (const auto &h : here)
                comp.push_back(h.second);
            // Walking by bead_next until the first bead returns covers the closing edge too, and
            // relies on the component being closed.
            b = bead_next[b];
        } while (b != component_table[c].first);
        comps.push_back(comp);
    }
    // The pointers in `list` and `index` are dead after this; what follows needs just the number
    // of crossings.
    free_crossings();
    return determinant_of(comps, (int)list.size());
}

// Linking numbers of the components of a DT code (pair (i, j), i < j),
// from a planar realisation: up to one sign for all pairs (the mirror).
std::map<std::pair<int, int>, int> linking_of(const DtCode &code)
{
    // A DT code does not say which way one strand crosses the other. The search tries both ways at
    // each crossing, keeps the first choice that draws on a sphere, and reads the crossing signs
    // from it.
    Labelled d = label(code);
    std::map<std::pair<int, int>, int> lk;
    int n = d.n;
    if (n == 0)
        return lk;
    // Half-edge (edge l, end) with end 0 at label l, 1 at next(l).
    auto key = [](int l, int end) { return 2 * l + end; };
    std::vector<int> odds;
    for (int o = 1; o <= 2 * n; o += 2)
        odds.push_back(o);
    // Crossing 0 keeps its choice, because flipping all of them gives the mirror image. That
    // leaves 2^(n-1) trials, 512 for ten crossings. The shift needs n of at least 1, which the
    // early return ensures.
    for (int bits = 0; bits < (1 << (n - 1)); ++bits) {
        std::vector<int> choice(n, 1);
        for (int k = 1; k < n; ++k)
            choice[k] = (bits >> (k - 1) & 1) ? 1 : -1;
        std::map<int, std::pair<int, int>> where;  // half-edge -> (crossing, slot)
        std::vector<std::vector<int>> rot(n);
        for (int x = 0; x < n; ++x) {
            int a = odds[x], b = d.partner[a];
            // The strand through label a arrives on the edge from prev[a] and leaves on edge a.
            // Going round the crossing, slots 0 and 2 belong to strand a and slots 1 and 3 to
            // strand b, so the strands do cross; the choice decides which way b runs.
            int in_a = key(d.prev[a], 1), out_a = key(a, 0), in_b = key(d.prev[b], 1), out_b = key(b, 0);
            rot[x] = choice[x] > 0 ? std::vector<int>{in_a, in_b, out_a, out_b}
                                   : std::vector<int>{in_a, out_b, out_a, in_b};
            for (int s = 0; s < 4; ++s)
                where[rot[x][s]] = {x, s};
        }
        std::set<int> seen;
        int faces = 0;
        for (const auto &start : where) {
            if (seen.count(start.first))
                continue;
            ++faces;
            int h = start.first;
            while (!seen.count(h)) {
                seen.insert(h);
                // The two ends of an edge have keys differing in the last bit, so h ^ 1 jumps to
                // its far end. Taking the neighbouring slot there, on the same side at each
                // crossing, traces the border of one face.
                auto [x, s] = where[h ^ 1];
                h = rot[x][(s + 3) % 4];
            }
        }
        // A connected diagram has n crossings and 2n edges, so by Euler's formula it lies on a
        // sphere exactly when it has n + 2 faces. The trefoil has 5.
        if (faces != n + 2)
            continue;
        for (int x = 0; x < n; ++x) {
            int a = odds[x], b = d.partner[a];
            int ca = d.comp[a], cb = d.comp[b];
            if (ca == cb)
                continue;
            // The sign turns over when either the direction of crossing or the roles of over and
            // under are swapped.
            int sign = choice[x] * (d.over[a] ? 1 : -1);
            lk[{std::min(ca, cb), std::max(ca, cb)}] += sign;
        }
        for (auto &e : lk)
            e.second /= 2;
        return lk;
    }
    // The failure is recorded without stopping the test, and the empty map that follows reads as
    // linking number 0 for each pair.
    ADD_FAILURE() << "no planar realisation";
    return lk;
}

// The quiet flag is a global of the program, so its old value is put back after the call. The
// buffer starts zeroed and therefore reads as an empty string if nothing is written to it.
std::string built_code()
{
    std::vector<char> buffer(DT_CODE_BUFFER_SIZE, 0);
    uint8_t quiet = code_quiet;
    code_quiet = 1;
    get_dt_code(buffer.data());
    code_quiet = quiet;
    return buffer.data();
}

// Uses the same keys as linking_of, smaller component first, so the two maps can be compared.
// Crossings of a component with itself are skipped, and the sum of signs for a pair is twice its
// linking number.
std::map<std::pair<int, int>, int> built_linking()
{
    std::map<std::pair<int, int>, int> lk;
    if (!compute_crossings())
        return lk;
    for (Crossing *c = crossing_list.head; c; c = c->next) {
        int a = component_of_bead(c->under_edge), b = component_of_bead(c->over_edge);
        if (a != b)
            lk[{std::min(a, b), std::max(a, b)}] += c->sign;
    }
    free_crossings();
    for (auto &e : lk)
        e.second /= 2;
    return lk;
}

// The pairs' values as a full list over all pairs of count components.
std::vector<int> pair_values(const std::map<std::pair<int, int>, int> &lk, int count)
{
    // For three components the order is (0,1), (0,2), (1,2). Pairs that share no crossing are
    // missing from the map and count as 0, so two maps that differ just in such gaps compare
    // equal. A knot has no pairs and gives an empty list.
    std::vector<int> out;
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j) {
            auto it = lk.find({i, j});
            out.push_back(it == lk.end() ? 0 : it->second);
        }
    return out;
}

struct TableEntry {
    std::string name;
    DtCode code;
};

// The first word of a line is the name and the rest its code; blank lines and lines starting with
// # are skipped. A file that cannot be opened gives an empty table, which the size check in
// EveryEntryMatchesItsCode catches.
std::map<std::string, TableEntry> read_table()
{
    std::map<std::string, TableEntry> table;
    std::ifstream in(QUORVANE_SOURCE_DIR "/../tests/construct/knot-table-dt.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string name;
        words >> name;
        std::string rest;
        std::getline(words, rest);
        table[name] = {name, parse_dt(rest)};
    }
    return table;
}

std::string entry_path(const std::string &name)
{
    return std::string(QV_FUZZ_HOME) + "/special/" + name;
}

// Replacing the current link matters, because the measurements above read the whole link and would
// otherwise include the entry loaded before.
bool load_entry(const std::string &name)
{
    OutputCapture quiet;
    return load_knot_file(entry_path(name).c_str(), LOAD_REPLACE) != 0;
}

// The answer depends on catalogue_kind, so callers that switch it must switch it back.
std::string name_of(int number)
{
    char name[64] = "";
    OutputCapture quiet;
    if (!catalogue_knot_name(number, nullptr, nullptr, nullptr, name, sizeof name))
        return "refused";
    return name;
}

}  // namespace

TEST(Catalogue, NumbersNameTheirEntries)
{
    // The numbers run through the knots first, then the links by component count: 1 to 250, 251 to
    // 342, 343 to 378, 379 to 383, and 384 alone with five. The cases sit on both sides of these
    // borders.
    const std::pair<int, const char *> cases[] = {
        {1, "0.1"},     {2, "3.1"},      {250, "10.165"}, {251, "0.2.1"}, {252, "2.2.1"},  {342, "9.2.61"},
        {343, "0.3.1"}, {378, "9.3.21"}, {379, "0.4.1"},  {383, "9.4.1"}, {384, "0.5.1"}, {385, "refused"},
        {1000, "refused"},
    };
    for (const auto &[number, name] : cases)
        EXPECT_EQ(name_of(number), name) << number;
    OutputCapture out;
    EXPECT_EQ(catalogue_knot_name(385, nullptr, nullptr, nullptr, nullptr, 0), 0);
    EXPECT_NE(out.take().find("Table doesn't go that far."), std::string::npos);
    catalogue_kind = CATALOGUE_WRITHE;
    EXPECT_EQ(name_of(2), "3_1");
    EXPECT_EQ(name_of(257), "6_2_3");
    // The kind is global, and later tests look entries up by their dotted names.
    catalogue_kind = CATALOGUE_QUORVANE;
}

TEST(Catalogue, EveryEntryMatchesItsCode)
{
    auto table = read_table();
    ASSERT_EQ(table.size(), 380u);
    std::set<std::string> names;
    for (int number = 1; number <= 384; ++number) {
        std::string name = name_of(number);
        names.insert(name);
        ASSERT_TRUE(load_entry(name)) << name;
        // The component count is read from the name. "9.2.61" has two dots, so the number after
        // the first dot counts, 2; "10.165" has one dot and is a knot.
        int comps = 1;
        for (char ch : name)
            comps += ch == '.';
        comps = comps == 3 ? std::atoi(name.substr(name.find('.') + 1).c_str()) : 1;
        EXPECT_EQ(component_count, comps) << name;
        // Entries without a code, or with one that has no crossings, must be among those named
        // "0."; another name missing from the table stops the test here.
        auto it = table.find(name);
        if (it == table.end() || label(it->second.code).n == 0) {
            // The unknot and the unlinks: circles apart, no crossing.
            ASSERT_EQ(name.substr(0, 2), "0.") << name;
            EXPECT_EQ(count_crossings(), 0) << name;
            continue;
        }
        EXPECT_EQ(built_determinant(), determinant_of(it->second.code)) << name;
        std::vector<int> want = pair_values(linking_of(it->second.code), comps);
        std::vector<int> got = pair_values(built_linking(), comps);
        std::vector<int> mirror;
        for (int v : want)
            mirror.push_back(-v);
        // linking_of fixes its first crossing arbitrarily, so its signs may come out reversed. The
        // reversal applies to all pairs together, which is why the whole list is negated and not
        // single values.
        EXPECT_TRUE(got == want || got == mirror) << name;
    }
    // The names go into a set, so this fails if two numbers share an entry.
    EXPECT_EQ(names.size(), 384u);
}

TEST(Catalogue, KnownInvariantsOfTheTable)
{
    auto table = read_table();
    const std::pair<const char *, long long> dets[] = {
        {"3.1", 3}, {"4.1", 5}, {"5.1", 5}, {"5.2", 7}, {"2.2.1", 2}, {"5.2.1", 8}, {"6.3.2", 16}, {"6.1", 9}, {"7.1", 7},
    };
    // Here the oracle itself is tested against determinants known from knot theory. A name missing
    // from the table would yield an empty code, whose determinant comes out as 0, so it fails as
    // well.
    for (const auto &[name, det] : dets)
        EXPECT_EQ(determinant_of(table[name].code), det) << name;
    ASSERT_TRUE(load_entry("2.2.1"));
    auto hopf = built_linking();
    EXPECT_EQ(std::abs(hopf[{0, 1}]), 1);
    ASSERT_TRUE(load_entry("5.2.1"));
    // The Whitehead link has linking number 0 although it is linked, so its determinant of 8 is
    // checked next to it.
    EXPECT_EQ((built_linking()[{0, 1}]), 0);
    EXPECT_EQ(built_determinant(), 8);
    ASSERT_TRUE(load_entry("3.1"));
    EXPECT_EQ(built_determinant(), 3);
    // The knots' DT code as the program computes it gives the same.
    EXPECT_EQ(determinant_of(parse_dt(built_code())), 3);
    ASSERT_TRUE(load_entry("10.165"));
    // A second route to the same value: the program's own DT code goes through the oracle, where
    // built_determinant works from the crossing list.
    EXPECT_EQ(determinant_of(parse_dt(built_code())), determinant_of(table["10.165"].code));
    ASSERT_TRUE(load_entry("0.5.1"));
    EXPECT_EQ(component_count, 5);
    EXPECT_EQ(count_crossings(), 0);
}

TEST(Catalogue, WritheCatalogueHoldsTheSameLinks)
{
    for (int number = 1; number <= 384; ++number) {
        std::string dotted = name_of(number);
        // The kind is switched just for the second lookup, so the next round starts with dotted
        // names again.
        catalogue_kind = CATALOGUE_WRITHE;
        std::string writhe = name_of(number);
        catalogue_kind = CATALOGUE_QUORVANE;
        std::ifstream a(entry_path(dotted), std::ios::binary), b(entry_path(writhe), std::ios::binary);
        std::stringstream sa, sb;
        sa << a.rdbuf();
        sb << b.rdbuf();
        // Two files that fail to open would both read as empty and compare equal, so the content
        // must be shown to exist first.
        EXPECT_FALSE(sa.str().empty()) << dotted;
        EXPECT_EQ(sa.str(), sb.str()) << writhe;
    }
}

namespace {

// The catalogue numbers that `knot` reported loading ("%4d: ").
std::vector<int> loaded_numbers(const std::string &output)
{
    std::vector<int> out;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        // The number stands before the colon, padded with spaces that atoi skips. Lines without
        // this text are ignored.
        size_t colon = line.find(": link loaded");
        if (colon != std::string::npos)
            out.push_back(std::atoi(line.substr(0, colon).c_str()));
    }
    return out;
}

size_t count_of(const std::string &text, const std::string &part)
{
    size_t n = 0;
    // The search resumes one character after each match, so overlapping occurrences are counted
    // too.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

}  // namespace

TEST(Catalogue, RandomEntriesKeepToTheirGroups)
{
    std::string path = std::string("path ") + QV_FUZZ_HOME + "/special";
    run_command(path.c_str());
    // The bounds are inclusive. Number 384, the one entry with five components, lies outside the
    // groups, and `knot 1` starts at 2, leaving out the unknot.
    const struct {
        const char *line;
        int low, high;
    } groups[] = {{"knot", 1, 383}, {"knot 1", 2, 250}, {"knot 2", 251, 342},
                  {"knot 3", 343, 378}, {"knot 4", 379, 383}, {"knot vary", 2, 342}};
    for (const auto &g : groups) {
        std::string output;
        for (int k = 0; k < 120; ++k)
            output += run_command(g.line);
        std::vector<int> numbers = loaded_numbers(output);
        // All 120 draws must have reported a load; without this the range checks below could pass
        // on an empty list.
        ASSERT_EQ(numbers.size(), 120u) << g.line << output.substr(0, 400);
        for (int n : numbers) {
            EXPECT_GE(n, g.low) << g.line;
            EXPECT_LE(n, g.high) << g.line;
        }
    }
    // `knot 4` reaches each of its five entries.
    std::string output;
    // If the five entries are equally likely, a given one is missed by all 100 draws with a chance
    // of 0.8^100, about 2 in ten billion.
    for (int k = 0; k < 100; ++k)
        output += run_command("knot 4");
    std::set<int> four;
    for (int n : loaded_numbers(output))
        four.insert(n);
    EXPECT_EQ(four, (std::set<int>{379, 380, 381, 382, 383}));
}

TEST(Catalogue, PzooTakesEveryNumberOnceThenGivesUp)
{
    sv::twist = 0;
    std::string out = run_command("pzoo 384");
    // The picks leave out 384, the entry 0.5.1, so 384 distinct ones cannot be had: 383 succeed
    // and the last gives up. The leading line break in the pattern makes it match at the start of
    // a line.
    EXPECT_EQ(count_of(out, "\nload "), 383u);
    EXPECT_EQ(count_of(out, "load 0.5.1\n"), 0u);
    EXPECT_EQ(count_of(out, "Giving up after 1000 trys."), 1u);
    std::set<std::string> loads;
    std::vector<std::string> pictures;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("load ", 0) == 0)
            loads.insert(line);
        if (line.rfind("psout ", 0) == 0)
            pictures.push_back(line);
    }
    // The set drops repeats, so a size equal to the number of loads shows that no entry was taken
    // twice.
    EXPECT_EQ(loads.size(), 383u);
    ASSERT_EQ(pictures.size(), 383u);
    // Picture names are two characters wide and count like letters in base 26: 0 to 25 give " a"
    // to " z", 26 starts at "aa", and 52 = 26 + 26 is "ba".
    EXPECT_EQ(pictures[0], "psout  a");
    EXPECT_EQ(pictures[25], "psout  z");
    EXPECT_EQ(pictures[26], "psout aa");
    EXPECT_EQ(pictures[27], "psout ab");
    EXPECT_EQ(pictures[52], "psout ba");
    // Picks of a component count stop once its entries are all taken.
    out = run_command("pzoo 7 ncomp 4");
    // Numbers 379 to 383 have four components, so five of the seven picks succeed and the other
    // two each give up with their own message.
    EXPECT_EQ(count_of(out, "\nload "), 5u);
    EXPECT_EQ(count_of(out, "Giving up after 1000 trys."), 2u);
    // A too large count keeps only 25 picks and goes on.
    out = run_command("pzoo 400");
    EXPECT_NE(out.find("Number too large."), std::string::npos);
    // 400 loads are more than the 383 entries available, so this run has to contain repeats.
    EXPECT_EQ(count_of(out, "\nload "), 400u);
}
