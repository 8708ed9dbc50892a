// Polytope files: the edge skeleton of a regular 4-D polytope, read from
// "%dcell.ascii" (the cell count of the choice) in the search path and
// drawn with the 4-D rotation and projection.
//
// The file is text, one item a line:
//   V                 vertex count
//   x y z w           V lines (a short line keeps the missing numbers of
//                     the line before)
//   E                 edge count
//   a b               E lines, vertex numbers counted from 0
//
// A file is taken only when it holds the lines its counts say; the choice
// is kept only after a good read.  A choice whose file is missing or bad
// draws nothing and is not read again until another choice is drawn, so
// its complaint comes once.
#include "tools/tools.h"
#include "tools/upcalls.h"

#include <cstdlib>
#include <cstring>

#include "common/common.h"
#include "model/files.h"

const int polytope_cells[POLYTOPE_CHOICES] = {5, 8, 16, 24, 120, 600, 108, 109};
Polytope4d polytope;
static int failed_choice = -1;

// Lines of a polytope file are read up to this many characters.
constexpr size_t POLYTOPE_LINE = 101;
// The largest polytope file read.
constexpr long POLYTOPE_FILE_MAX = 1 << 24;

static std::vector<std::string> split_lines(const char *text, size_t size)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i <= size; ++i)
        if (i == size || text[i] == '\n') {
            if (i > start || i < size)
                lines.emplace_back(text + start, (i - start) < POLYTOPE_LINE ? i - start : POLYTOPE_LINE);
            start = i + 1;
        }
    return lines;
}

// The count of a count line, or -1 when it holds none.
static long count_of(const std::string &line)
{
    char *end = nullptr;
    long v = strtol(line.c_str(), &end, 10);
    return end == line.c_str() ? -1 : v;
}

bool read_polytope_text(const char *text, size_t size, Polytope4d &into, int cells)
{
    std::vector<std::string> lines = split_lines(text, size);
    size_t at = 0;
    long V = at < lines.size() ? count_of(lines[at++]) : -1;
    if (V < 0 || (size_t)V > lines.size() - at) {
        complain_d("!The %d-cell file does not hold the vertices it counts.", cells);
        return false;
    }
    std::vector<Point4d> vertices((size_t)V);
    double last[4] = {0, 0, 0, 0};
    double sum[4] = {0, 0, 0, 0};
    for (long i = 0; i < V; ++i) {
        sscanf(lines[at++].c_str(), "%lf%lf%lf%lf", &last[0], &last[1], &last[2], &last[3]);
        vertices[i] = {last[0], last[1], last[2], last[3]};
        for (int k = 0; k < 4; ++k)
            sum[k] += last[k];
    }
    long E = at < lines.size() ? count_of(lines[at++]) : -1;
    // Edges need vertices to join: a bad vertex number becomes vertex 0.
    if (E < 0 || (size_t)E > lines.size() - at || (E > 0 && V == 0)) {
        complain_d("!The %d-cell file does not hold the edges it counts.", cells);
        return false;
    }
    if (sv::Debug && V > 0)
        printf("loaded %d-cell, centre of mass is (%f, %f, %f, %f)\n", cells, sum[0] / V, sum[1] / V, sum[2] / V,
               sum[3] / V);
    std::vector<int> edges((size_t)E * 2);
    int a = 0, b = 0;
    for (long i = 0; i < E; ++i) {
        sscanf(lines[at++].c_str(), "%d%d", &a, &b);
        if (a < 0 || a >= V) {
            complain_d("!bad value of %d found for a!", a);
            a = 0;
        }
        if (b < 0 || b >= V) {
            complain_d("!bad value of %d found for b!", b);
            b = 0;
        }
        edges[2 * i] = a;
        edges[2 * i + 1] = b;
    }
    into.vertices.swap(vertices);
    into.edges.swap(edges);
    into.loaded = true;
    return true;
}

// Reads the file of the choice into the polytope; false when it cannot.
static bool load_polytope(int choice)
{
    char name[32];
    snprintf(name, sizeof name, "%dcell.ascii", polytope_cells[choice]);
    FILE *f = nullptr;
    if (!open_file_searched(name, "r", &f))
        return false;
    std::string text;
    char chunk[4096];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, f)) > 0 && (long)text.size() < POLYTOPE_FILE_MAX)
        text.append(chunk, got);
    fclose(f);
    Polytope4d fresh;
    if (!read_polytope_text(text.data(), text.size(), fresh, polytope_cells[choice]))
        return false;
    fresh.held = choice;
    polytope = std::move(fresh);
    return true;
}

void ncell_read_and_draw(int choice)
{
    if ((unsigned)choice >= (unsigned)POLYTOPE_CHOICES)
        return;
    if (choice != polytope.held) {
        if (choice == failed_choice)
            return;
        if (!load_polytope(choice)) {
            failed_choice = choice;
            return;
        }
        failed_choice = -1;
    }
    if (!polytope.loaded || polytope.edges.size() < 2)
        return;
    for (size_t i = 0; i + 1 < polytope.edges.size(); i += 2)
        draw_4d_edge(polytope.vertices[polytope.edges[i]], polytope.vertices[polytope.edges[i + 1]]);
}
