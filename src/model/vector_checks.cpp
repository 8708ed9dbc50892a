// Developer checks built on the vector library: the histogram of random
// directions over the faces of an icosahedron (`random test`) and the ray
// drawing of `test rays`.
#include <cstring>

#include "common/common.h"
#include "model/files.h"
#include "model/vector.h"

// Unit face normals of a regular icosahedron in a fixed orientation, to six
// decimals; entry 19 - k is the face opposite entry k.
const Vector icosahedron_face_normals[ICOSAHEDRON_FACES] = {
    {-0.785028, -0.563652, -0.25696},  {-0.835106, -0.351989, 0.422731}, {-0.744815, 0.019048, -0.667},
    {-0.175455, -0.927422, -0.33031},  {-0.825843, 0.361525, 0.432763},  {-0.77004, 0.590838, -0.240728},
    {-0.256483, -0.584945, 0.769452},  {0.151203, -0.940582, 0.304047},  {-0.110389, 0.015405, -0.993769},
    {0.241495, -0.569545, -0.785684},  {-0.241495, 0.569545, 0.785683},  {0.110389, -0.015405, 0.993769},
    {-0.151203, 0.940582, -0.304047},  {0.256484, 0.584945, -0.769452},  {0.77004, -0.590838, 0.240728},
    {0.825843, -0.361525, -0.432762},  {0.175455, 0.927422, 0.33031},    {0.744815, -0.019048, 0.667},
    {0.835107, 0.351989, -0.422731},   {0.785029, 0.563652, 0.256959},
};

// Sorts each random direction to the face whose normal gives the largest dot product. Against unit
// normals that is the face at the smallest angle, the one the ray from the centre passes through.
// The faces are congruent, so uniform directions put about draws / 20 in each: near 50 for 1000
// draws, apart from random scatter. With draws at zero or below, the table is all zeros.
void random_direction_histogram(int draws)
{
    int counts[ICOSAHEDRON_FACES] = {};
    for (int i = 0; i < draws; ++i) {
        Vector d;
        random_unit_vector(&d);
        int best = 0;
        // Below -1, the least dot product of two unit vectors, so face 0 is taken first whatever
        // the direction. The strict comparison then leaves a tie with the lower face number.
        double best_dot = -2.0;
        for (int k = 0; k < ICOSAHEDRON_FACES; ++k) {
            double dot = dot_vector(&d, &icosahedron_face_normals[k]);
            if (dot > best_dot) {
                best_dot = dot;
                best = k;
            }
        }
        ++counts[best];
    }
    int sum = 0;
    for (int k = 0; k < ICOSAHEDRON_FACES; ++k) {
        snprintf(message_buffer, sizeof message_buffer, "%2d: %d\n", k, counts[k]);
        print_message(message_buffer);
        sum += counts[k];
    }
    // Each draw raises exactly one counter, so for a non-negative draws this total must equal it.
    snprintf(message_buffer, sizeof message_buffer, "   ----------\n   %d\n", sum);
    print_message(message_buffer);
}

// Characters kept, without the terminator: a buffer given to read_numbered_line needs one byte
// more.
constexpr int TRIAD_LINE_LENGTH = 101;

// Reads line number `line` (from 1) of the stream, keeping at most
// TRIAD_LINE_LENGTH characters of it.  Returns 0 at the end of the file.
static int read_numbered_line(FILE *stream, int *lines_read, int line, char *buffer)
{
    while (*lines_read < line) {
        int used = 0, c;
        // The excess of a long line is still consumed, so that the next read begins at a true line
        // start.
        while ((c = fgetc(stream)) != EOF && c != '\n')
            if (used < TRIAD_LINE_LENGTH)
                buffer[used++] = (char)c;
        buffer[used] = 0;
        // A last line without a newline still counts; only an empty read at the end of the file
        // fails.
        if (c == EOF && used == 0)
            return 0;
        ++*lines_read;
    }
    return 1;
}

// Expresses the ray in the coordinates of the triad U, V, W and draws it as a segment centred
// there, along the z axis seen in the same coordinates. With the standard triad and r = (0.5, 0,
// 0), the offset is (0, 0, 1.08) and the line runs from (0.5, 0, -1.08) to (0.5, 0, 1.08). Every
// return after both files are open must close both.
void test_rays()
{
    FILE *triad_file = nullptr, *rays_file = nullptr;
    if (!open_file_searched("rtriad.k", "r", &triad_file))
        return;
    if (!open_file_searched("rays.dat", "r", &rays_file)) {
        close_file_checked(triad_file);
        return;
    }
    Vector U = {0, 0, 0}, V = {0, 0, 0}, W = {0, 0, 0};
    Vector *rows[3] = {&U, &V, &W};
    const int row_lines[3] = {2, 5, 8};
    int lines_read = 0;
    for (int i = 0; i < 3; ++i) {
        char line[TRIAD_LINE_LENGTH + 1];
        // The read is tested first, so sscanf runs only on a line that was filled.
        if (!read_numbered_line(triad_file, &lines_read, row_lines[i], line) ||
            sscanf(line, "%lf%lf%lf", &rows[i]->x, &rows[i]->y, &rows[i]->z) != 3) {
            complain("!can't read the rotated triad from `rtriad.k'");
            close_file_checked(triad_file);
            close_file_checked(rays_file);
            return;
        }
    }
    snprintf(message_buffer, sizeof message_buffer,
             "rotated triad: (%f, %f, %f), (%f, %f, %f), (%f, %f, %f)\n", U.x, U.y, U.z, V.x, V.y, V.z, W.x, W.y,
             W.z);
    print_message(message_buffer);

    Vector offset;
    set_vector(&offset, 1.08 * dot_vector(&U, &z_axis), 1.08 * dot_vector(&V, &z_axis), 1.08 * dot_vector(&W, &z_axis));
    execute_command_text("delete all");

    char letter = 0;
    Vector r = {0, 0, 0};
    // %c skips no white space, so the letter must be the very first byte of the file. Fewer than
    // four fields clear it, which leads to the error branch below even if the letter itself was
    // read.
    if (fscanf(rays_file, "%c%lf%lf%lf", &letter, &r.x, &r.y, &r.z) != 4)
        letter = 0;
    Vector d, start, end;
    vector_to_frame(&d, &r, &U, &V, &W);
    sub_vector(&start, &d, &offset);
    add_vector(&end, &d, &offset);
    char command[MESSAGE_BUFFER_SIZE];
    snprintf(command, sizeof command, "line %f %f %f %f %f %f\n", start.x, start.y, start.z, end.x, end.y, end.z);
    execute_command_text(command);

    if (letter == 'n') {
        print_message("normal crossing\n");
        execute_command_text("colour all green");
    } else if (letter == 'i') {
        print_message("isolated clasp\n");
        execute_command_text("colour all red");
    } else {
        complain("error!!!");
        close_file_checked(triad_file);
        close_file_checked(rays_file);
        return;
    }
    execute_command_text("mcyl 0 .07");
    close_file_checked(triad_file);
    close_file_checked(rays_file);
}
