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
constexpr int MAX_PASSAGES = 200000;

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
    std::vector<std::vector<std::pair<long long, int>>> kept;
    std::vector<int> over_count, under_count;
    long long total = 0;
    for (long long c = 0; c < n; c++) {
        long long passages;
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
            if (static_cast<size_t>(id) >= over_count.size()) {
                over_count.resize(id + 1, 0);
                under_count.resize(id + 1, 0);
            }
            (level > 0 ? over_count : under_count)[id]++;
            list.push_back({id, static_cast<int>(level)});
        }
        if (passages == 0)
            data.crossingless++;
        else
            kept.push_back(std::move(list));
    }
    int crossings = static_cast<int>(over_count.size());
    std::vector<int> signs(crossings, 0);
    for (int k = 0; k < crossings; k++) {
        long long id, sign;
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
    for (int k = 0; k < crossings; k++)
        if (over_count[k] != 1 || under_count[k] != 1) {
            error = "crossing " + std::to_string(k) + " not passed once over and once under";
            return false;
        }
    std::ostringstream lib;
    lib << kept.size() << "\n\n";
    for (const auto &list : kept) {
        lib << list.size() << "\n\n";
        for (const auto &[id, level] : list)
            lib << id << " " << level << "  ";
        lib << "\n\n";
    }
    for (int k = 0; k < crossings; k++)
        lib << k << " " << signs[k] << "\n";
    data.library_text = lib.str();
    data.crossings = crossings;
    return true;
}

static std::string power_text(char variable, int e)
{
    if (e == 0)
        return "";
    std::string s(1, variable);
    if (e != 1)
        s += "^" + std::to_string(e);
    return s;
}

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
    for (auto it = r.begin(); it != r.end();)
        it = it->second == 0 ? r.erase(it) : std::next(it);
    return r;
}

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
    if (data.components == 0) {
        fprintf(out, "homfly: no components\n");
        return 1;
    }
    fprintf(out, "The polynomial is:\n");
    if (data.crossings == 0) {
        fprintf(out, "%s\n", terms_text(delta_power(data.components - 1)).c_str());
        return 0;
    }
    std::vector<char> library_input(data.library_text.begin(), data.library_text.end());
    library_input.push_back('\0');
    if (data.crossingless == 0) {
        fprintf(out, "%s\n", homfly_str(library_input.data()));
        return 0;
    }
    Poly *p = homfly(library_input.data());
    if (!p) {
        fprintf(out, "homfly: the library failed\n");
        return 1;
    }
    fprintf(out, "%s\n", terms_text(multiply(library_terms(p), delta_power(data.crossingless))).c_str());
    return 0;
}

}  // namespace qvhomfly
