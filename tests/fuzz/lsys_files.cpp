// The lsys_files fuzz target (fuzz_targets.h): the input as the files of
// the L-system constructor.  The definition reader takes it as the
// definition file (with a generation count of its first byte modulo 6)
// and the expansion draws it into a knot file in memory; the turtle reads
// it as a file of turtle symbols; the word reader takes its blank
// separated words as launch words.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "constructors/lsys/lsys.h"
#include "fuzz/fuzz_targets.h"

namespace {

constexpr size_t WORDS_MAX = 40;

void write_to_memory(const lsys::Turtle &t)
{
    char *buffer = nullptr;
    size_t length = 0;
    FILE *f = open_memstream(&buffer, &length);
    if (!f)
        return;
    int components = 0, points = 0;
    lsys::write_knot_file(f, t, &components, &points);
    fclose(f);
    free(buffer);
}

} // namespace

int fuzz_lsys_files(const uint8_t *data, size_t size)
{
    std::string text(reinterpret_cast<const char *>(data), size);
    lsys::Definition d;
    d.N = size ? data[0] % 6 : 0;
    FILE *f = fmemopen(const_cast<char *>(text.data()), text.size() ? text.size() : 1, "r");
    if (f) {
        lsys::read_definition(d, f);
        fclose(f);
    }
    lsys::Turtle t;
    lsys::turtle_start(t, d.alpha, d.delta);
    lsys::expand(d, t);
    write_to_memory(t);
    lsys::echo_text(d.axiom);

    f = fmemopen(const_cast<char *>(text.data()), text.size() ? text.size() : 1, "r");
    if (f) {
        lsys::turtle_start(t, lsys::LSYS_DEFAULT_ALPHA, lsys::LSYS_DEFAULT_DELTA);
        lsys::draw_turtle_file(t, f);
        fclose(f);
        write_to_memory(t);
    }

    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; words.size() < WORDS_MAX && in >> w;)
        words.push_back(w);
    std::vector<char *> argv;
    for (std::string &w : words)
        argv.push_back(w.data());
    lsys::Definition from_words;
    lsys::parse_words(from_words, (int)argv.size(), argv.data());
    return 0;
}
