// Fraction tables (names of rational knots and links) and the pair files
// the constructors write (see nexalon.h).
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "common/common.h"
#include "model/files.h"
#include "tools/nexalon.h"

// Reads tables of named fractions from text files, and pairs of 32-bit integers from binary files.
// A table is loaded on the first lookup that needs it and then kept, and current_fraction_table
// selects the one that loading and lookups use. The pair lists are separate: create_fraction_lists
// makes them, and the pair readers fill a list only after the whole input has been read, leaving
// its count at 0 on failure.
FractionTable fraction_tables[2] = {{{}, "ConwayFractions.txt"}, {{}, "ConwayFractionsLinks.txt"}};
int current_fraction_table = 0;
FractionList *fraction_lists[3] = {nullptr, nullptr, nullptr};

// The table reader's line buffer.
constexpr int TABLE_LINE_BUFFER = 102;

// The first line holds the count, and each line after it a name, p and q. Entries gather in a
// local vector, so a bad line leaves the table empty rather than half filled.
int read_fraction_table_stream(FILE *stream, FractionTable &table)
{
    table.entries.clear();
    char line[TABLE_LINE_BUFFER];
    int count = 0;
    if (!fgets(line, sizeof line, stream) || sscanf(line, "%d", &count) != 1)
        count = 0;
    // A missing or unparsable first line has set count to 0 and ends here too.
    if (count < 1 || count > FRACTION_TABLE_MAX) {
        complain_d("!Strange value of `%d' found for number of fractions.", count);
        return 0;
    }
    std::vector<FractionEntry> entries;
    entries.reserve((size_t)count);
    for (int i = 0; i < count; ++i) {
        char name[TABLE_LINE_BUFFER];
        int p, q;
        // The width 101 leaves room for the terminating zero in the 102-byte name.
        if (!fgets(line, sizeof line, stream) || sscanf(line, "%101s%d%d", name, &p, &q) != 3) {
            complain_d("!line #%d contains anomolous information of a disturbing sort!", i + 2);
            return 0;
        }
        // A line longer than the buffer would leave its rest as the next
        // line; skip it so that the next entry is read from its own line.
        if (!strchr(line, '\n'))
            for (int c = fgetc(stream); c != EOF && c != '\n'; c = fgetc(stream)) {
            }
        FractionEntry e;
        e.flag = 0;
        // The marks are dropped from the name and kept as a flag: "3_1*" gives name "3_1", flag 1
        // and display name "3_1*".
        for (const char *s = name; *s; ++s)
            if (*s == '^' || *s == '*')
                e.flag = 1;
            else
                e.name += *s;
        e.display_name = e.flag ? e.name + "*" : e.name;
        e.p = p;
        e.q = q;
        entries.push_back(std::move(e));
    }
    table.entries = std::move(entries);
    return count;
}

int read_conway_fractions()
{
    FractionTable &table = fraction_tables[current_fraction_table];
    // A loaded table answers 1 and a fresh read answers its entry count, so the result is good for
    // a zero test, not as a size. After a failed read the table is still empty and the next call
    // tries the file again.
    if (!table.entries.empty())
        return 1;
    FILE *f = nullptr;
    if (!open_file_searched(table.file_name.c_str(), "r", &f))
        return 0;
    int n = read_fraction_table_stream(f, table);
    fclose(f);
    if (n > 0 && (sv::Debug || sv::verbose >= 3)) {
        snprintf(message_buffer, sizeof message_buffer, "%d fractions read from file `%s'.\n", n,
                 table.file_name.c_str());
        print_message(message_buffer);
    }
    return n;
}

void read_both_fraction_tables()
{
    current_fraction_table = 1;
    read_conway_fractions();
    // Whatever was selected before, table 0 is current afterwards.
    current_fraction_table = 0;
    read_conway_fractions();
}

// Matches p and q exactly, without reducing the fraction. The pointer leads into the table's
// vector and must not outlive a reload.
const FractionEntry *lookup_fraction(int p, int q)
{
    if (!read_conway_fractions())
        return nullptr;
    for (const FractionEntry &e : fraction_tables[current_fraction_table].entries)
        if (e.p == p && e.q == q)
            return &e;
    return nullptr;
}

std::string fraction_display_name(int p, int q)
{
    const FractionEntry *e = lookup_fraction(p, q);
    return e ? e->display_name : std::string();
}

void create_fraction_lists()
{
    for (FractionList *&list : fraction_lists)
        if (!list)
            list = new FractionList();
}

int read_fraction_pairs(FILE *stream, int n, FractionList *list)
{
    if (!list) {
        complain("!tsolver_read_fractions(): null pointer");
        return 0;
    }
    list->count = 0;
    if (n < 0) {
        complain_d("!Strange number of pairs `%d'.", n);
        return 0;
    }
    // The announced count must fit in what the file holds before any
    // array is made for it.
    struct stat st;
    // -1 means that the size is unknown, as for a pipe; the read loop then finds a short input by
    // itself.
    long long available = -1;
    if (fstat(fileno(stream), &st) == 0 && S_ISREG(st.st_mode)) {
        long long here = ftell(stream);
        available = (long long)st.st_size - (here > 0 ? here : 0);
    }
    // A pair takes 8 bytes, and the product is widened so that a large n cannot overflow. With n =
    // 10 and 44 bytes left, the message reports 5 pairs and 1 extra item.
    if (available >= 0 && (long long)n * 8 > available) {
        int pairs = (int)(available / 8);
        int items = (available % 8) >= 4 ? 1 : 0;
        snprintf(message_buffer, sizeof message_buffer,
                 "!End of file reached before end of data (got %d pairs, expecting %d), %d %d", pairs, n, items, 0);
        complain(message_buffer);
        list->p.clear();
        list->q.clear();
        return 0;
    }
    std::vector<int32_t> p((size_t)n), q((size_t)n);
    for (int i = 0; i < n; ++i) {
        size_t a = fread(&p[(size_t)i], 4, 1, stream);
        size_t b = a == 1 ? fread(&q[(size_t)i], 4, 1, stream) : 0;
        if (a != 1 || b != 1) {
            snprintf(message_buffer, sizeof message_buffer,
                     "!End of file reached before end of data (got %d pairs, expecting %d), %d %d", i, n, (int)a,
                     (int)b);
            complain(message_buffer);
            list->p.clear();
            list->q.clear();
            return 0;
        }
    }
    list->p = std::move(p);
    list->q = std::move(q);
    list->count = n;
    print_message_d("%d fractions read\n", n);
    return 1;
}

int tsolver_read_fractions(const char *file, int n, FractionList *list)
{
    if (!list) {
        complain("!tsolver_read_fractions(): null pointer");
        return 0;
    }
    // Cleared here as well, because a failed open returns before read_fraction_pairs would do it.
    list->count = 0;
    FILE *f = nullptr;
    if (!open_file_quietly(file, "rb", &f) || !f) {
        complain("!Can't open file.");
        return 0;
    }
    int ok = read_fraction_pairs(f, n, list);
    fclose(f);
    return ok;
}
