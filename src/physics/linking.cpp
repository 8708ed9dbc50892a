// Linking numbers and writhe.
//
// The component matrix is upper triangular: entry (c, d), c <= d, sums the
// signs of the crossings whose first edge (as the pair iterator hands
// them over) lies in c and second in d.  Off the diagonal it holds twice
// the linking number; on it, a component's own signed crossings.
#include "physics/linking.h"

#include <cstdlib>
#include <cstring>

#include "model/files.h"
#include "model/link.h"
#include "physics/crossings.h"
#include "physics/data_file.h"
#include "physics/symmforce.h"

uint8_t lnknumber_method = 0;
int32_t last_linking_total = 0;
int32_t last_writhe = 0;
int linking_report_on = 0;

static const char *const method_names[2] = {"old", "new"};

void print_linking_method()
{
    print_message("using ");
    print_message(method_names[lnknumber_method ? 1 : 0]);
    print_message(" method to compute linking number\n");
}

void set_linking_method(int method)
{
    lnknumber_method = method ? 1 : 0;
    print_linking_method();
}

// The matrix, the totals and the data records of the plain form.  Returns
// 0 when an off-diagonal count is odd.
static int report_matrix(const int32_t *M, int n, FILE *file)
{
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (M[i * n + j] % 2 != 0) {
                complain("!bad data in xing info");
                return 0;
            }
    if (n < LINKING_MATRIX_PRINT_LIMIT) {
        print_message("     ");
        for (int j = 0; j < n; ++j)
            print_message_d("%5d", j);
        print_message("\n");
        for (int i = 0; i < n; ++i) {
            print_message_d("%4d:", i);
            for (int k = 0; k < i; ++k)
                print_message("     ");
            for (int j = i; j < n; ++j)
                print_message_d("%5d", j == i ? M[i * n + j] : M[i * n + j] / 2);
            print_message("\n");
        }
    }
    int signed_total = 0, unsigned_total = 0;
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            int lk = M[i * n + j] / 2;
            signed_total += lk;
            unsigned_total += abs(lk);
            if (file)
                fprintf(file, "%d ", lk);
        }
        if (file)
            fputc('\n', file);
    }
    snprintf(message_buffer, sizeof message_buffer, "total linking numbers are %d (signed) and %d (unsigned)\n",
             signed_total, unsigned_total);
    print_message(message_buffer);
    last_linking_total = unsigned_total;
    if (data_recording) {
        record_data_int('L', signed_total);
        record_data_int('U', unsigned_total);
        record_data_matrix('F', M, n);
    }
    return 1;
}

// The crossing count behind both commands: the writhe alone, or (options
// given) the component matrix and the report the options ask for.
static int count_linking(const LinkingOptions *options, bool print)
{
    if (!options) {
        crossings_need_closed = 0;
        int ok = check_knot_for_crossings();
        crossings_need_closed = 1;
        if (!ok)
            return 0;
    } else if (!check_knot_for_crossings())
        return 0;

    bool new_method = options && lnknumber_method;
    int n = component_count;
    FILE *file = nullptr;
    OutputFile output;
    int32_t *matrix = nullptr;
    int lo = 0, hi = 0;
    if (options) {
        lo = options->first < options->second ? options->first : options->second;
        hi = options->first < options->second ? options->second : options->first;
        if (options->components_named && lo < 0) {
            complain_d("!no component with that number (%d)", lo);
            return 0;
        }
        if (options->components_named && hi >= n) {
            complain_d("!no component with that number (%d)", hi);
            return 0;
        }
        matrix = (int32_t *)calloc((size_t)n * n, sizeof(int32_t));
        if (!matrix) {
            complain("!Can't get memory!  This is bad!");
            return 0;
        }
        if (options->report == LINKING_MATRIX && options->file_name) {
            if (!open_output_searched(options->file_name, "w", output)) {
                free(matrix);
                return 0;
            }
            file = output.stream;
        }
        crossing_component_matrix = matrix;
        crossing_matrix_size = n;
    }

    crossing_writhe = 0;
    if (new_method)
        crossings_between_components_only = 1;
    // Linking numbers do not depend on the direction of projection: where
    // edges are seen end-on (a lattice link with its beads on the lattice),
    // they are counted in a slightly turned projection that sees them.
    if (options && projection_has_end_on_edges())
        crossings_turned_projection = 1;
    compute_crossings();
    free_crossings();
    crossings_turned_projection = 0;
    crossing_component_matrix = nullptr;
    crossing_matrix_size = 0;
    crossings_between_components_only = 0;

    if (options) {
        int ok = 1;
        if (options->report == LINKING_PAIR) {
            snprintf(message_buffer, sizeof message_buffer, "linking number of #%d with #%d is %d\n", lo, hi,
                     matrix[lo * n + hi] / 2);
            print_message(message_buffer);
        } else if (options->report == LINKING_PAIR_LIST) {
            for (int i = 0; i < n; ++i)
                for (int j = i + 1; j < n; ++j) {
                    snprintf(message_buffer, sizeof message_buffer, "%d, %d: %f\n", i, j, matrix[i * n + j] / 2.0);
                    print_message(message_buffer);
                }
        } else
            ok = report_matrix(matrix, n, file);
        free(matrix);
        if (file && !output_close_checked(output, options->file_name))
            ok = 0;
        if (!ok)
            return 0;
    }

    if (!new_method) {
        if (print)
            print_message_d("writhe is %d\n", crossing_writhe);
        if (data_recording)
            record_data_int('w', crossing_writhe);
    }
    if (!options)
        last_writhe = crossing_writhe;
    return crossing_writhe;
}

int linking_numbers(const LinkingOptions &options)
{
    return count_linking(&options, true);
}

int linking_writhe(bool print)
{
    return count_linking(nullptr, print);
}

// `lnknumber`, `lnknumber ?`, `lnknumber FILE`, `lnknumber A B`,
// `lnknumber method [new | old]`.  A word that is not a number counts as
// component 0.
int lnknumber_action(CommandArgs &args)
{
    int nargs = args.nargs;
    const char *word1 = args.words[1], *word2 = args.words[2];
    if (nargs >= 1 && match_prefix(word1, "method")) {
        if (nargs < 2)
            print_linking_method();
        else if (match_prefix(word2, "new"))
            set_linking_method(1);
        else if (match_prefix(word2, "old"))
            set_linking_method(0);
        else
            complain("!unknown option, choose one of: new   old\n");
        return 1;
    }
    LinkingOptions options;
    options.components_named = nargs >= 1;
    options.first = is_number_kind(args.kinds[0]) ? args.ints[0] : 0;
    options.second = is_number_kind(args.kinds[1]) ? args.ints[1] : 0;
    if (nargs == 2)
        options.report = LINKING_PAIR;
    else if (nargs == 1 && word1[0] == '?')
        options.report = LINKING_PAIR_LIST;
    else if (nargs == 1)
        options.file_name = word1;
    linking_numbers(options);
    return 1;
}

int writhe_action(CommandArgs &)
{
    linking_writhe(true);
    return 1;
}
