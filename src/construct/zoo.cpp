// The zoo: the view window cut into a grid of cells, one knot after
// another loaded and drawn into its own cell from the idle callback
// (interaction mode 8, zoo loading); a click stops the loading and a
// further click on a cell loads that cell's knot (mode 11, zoo picking).
// The kinds: catalogue entries (catalogue.cpp), torus knots by index, and
// the rational knots of the tangle tool.
//
// Cells are numbered from 0, row by row from the top-left:
//
//   +-------+-------+-------+   cell k: column k % columns,
//   |   0   |   1   |   2   |           row    k / columns (from the top)
//   +-------+-------+-------+   its drawing rectangle (GL pixels, y up)
//   |   3   |   4   |   5   |   starts at (column cw + margin,
//   +-------+-------+-------+   (rows - 1 - row) ch + margin), inner size
//
// Window width and height are cut by integer division; the strip left
// over on the right and at the bottom lies outside the grid.
#include "construct/construct.h"

#include <GL/freeglut.h>
#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "common/common.h"
#include "construct/upcalls.h"
#include "model/files.h"
#include "model/link.h"
#include "model/load.h"
#include "model/snapshot.h"

constexpr int ZOO_LOADING_MODE = 8;
constexpr int ZOO_PICKING_MODE = 11;
constexpr int ZOO_DEFAULT_SIDE = 5;
constexpr int ZOO_CATALOGUE_MAX = 384;
constexpr int ZOO_RANDOM_CATALOGUE_MAX = 383;
constexpr int ZOO_RANDOM_TORUS_MAX = 159;
constexpr double ZOO_SCALE = 0.35;
// A sequential torus zoo has no size limit of its own; past this many
// cells (each at least a pixel of a large screen) the pick list is not
// allocated.
constexpr long long ZOO_CELLS_MAX = 1 << 22;

// [0] zoo_labels: each cell's name is caption line 1 while loading (on at
// start); [1] zoo_scissor: each cell is drawn by the normal display under
// a scissor box.
int zoo_display_flags[2] = {1, 0};
// The Main page's " progressive" switch is the scissor flag.
int &zoo_progressive = zoo_display_flags[1];

int zoo_kind = ZOO_CATALOGUE;

struct ZooState {
    bool random = false;
    int start = 0;
    int rows = 0, columns = 0, cells = 0;
    std::vector<int> picks;
    double saved_cyl_rad = 0, saved_scale = 0;
    int saved_special_mode = 0;
    int window_width = 0, window_height = 0;
    int cell_width = 0, cell_height = 0, margin = 0, inner_width = 0, inner_height = 0;
    bool loading = false;
    int loaded = 0;
};
static ZooState zoo;

// The bit of special_mode that shows the caption lines of the readouts.
constexpr int ZOO_CAPTION_BIT = 0x8000000;

// With labels on, the name of the cell being loaded is caption line 1.
static void set_caption(const char *text)
{
    if (zoo_display_flags[0] && construct_upcalls.set_caption_line)
        construct_upcalls.set_caption_line(1, text);
}

int zoo_cell_count()
{
    return zoo.cells;
}

int zoo_loaded_count()
{
    return zoo.loaded;
}

int zoo_pick(int cell)
{
    return cell >= 0 && cell < zoo.cells && cell < (int)zoo.picks.size() ? zoo.picks[(size_t)cell] : 0;
}

static int current_mode()
{
    return construct_upcalls.interaction_mode ? *construct_upcalls.interaction_mode : 0;
}

static void enter_mode(int mode)
{
    if (construct_upcalls.set_interaction_mode)
        construct_upcalls.set_interaction_mode(mode);
}

static void make_view_current()
{
    if (construct_upcalls.view_window_make_current)
        construct_upcalls.view_window_make_current();
}

void zoo_cell_geometry(int width, int height, int rows, int columns, double border)
{
    zoo.rows = rows;
    zoo.columns = columns;
    zoo.window_width = width;
    zoo.window_height = height;
    zoo.cell_height = height / rows;
    zoo.cell_width = width / columns;
    int mh = (int)(zoo.cell_height * border * 0.5), mw = (int)(zoo.cell_width * border * 0.5);
    zoo.margin = mh < mw ? mh : mw;
    zoo.inner_width = zoo.cell_width - 2 * zoo.margin;
    zoo.inner_height = zoo.cell_height - 2 * zoo.margin;
}

// The drawing rectangle of cell k, in GL pixels with y up.
static void cell_rectangle(int k, int *x, int *y)
{
    int column = k % zoo.columns, row = k / zoo.columns;
    *x = column * zoo.cell_width + zoo.margin;
    *y = (zoo.rows - 1 - row) * zoo.cell_height + zoo.margin;
}

int zoo_cell_at(int x, int y)
{
    if (zoo.cell_width <= 0 || zoo.cell_height <= 0 || x < 0 || y < 0)
        return -1;
    int column = x / zoo.cell_width, row = y / zoo.cell_height;
    if (column >= zoo.columns || row >= zoo.rows)
        return -1;
    return row * zoo.columns + column;
}

// ---------------------------------------------------------------------------
// Starting
// ---------------------------------------------------------------------------

void zoo_start(int start, int rows, int columns, int nargs)
{
    if (!graphics_enabled || !glutGet(GLUT_INIT_STATE))
        return;
    int mode = current_mode();
    if (mode != 0 && mode != ZOO_LOADING_MODE && mode != ZOO_PICKING_MODE) {
        complain("!Command not available in this mode.");
        return;
    }
    if (nargs <= 0) {
        start = 0;
        rows = columns = ZOO_DEFAULT_SIDE;
    } else if (nargs == 1)
        rows = columns = ZOO_DEFAULT_SIDE;
    else if (nargs == 2)
        columns = rows;
    bool random = start < 1;
    if (rows < 2 || columns < 2) {
        complain("!Number of rows and number of columns in zoo should be greater than 1.");
        return;
    }
    long long cells = (long long)rows * columns;
    if ((zoo_kind == ZOO_CATALOGUE && cells > (random ? ZOO_RANDOM_CATALOGUE_MAX : ZOO_CATALOGUE_MAX)) ||
        (zoo_kind == ZOO_TORUS && random && cells > ZOO_RANDOM_TORUS_MAX) || cells > ZOO_CELLS_MAX) {
        complain("!Zoo too large.");
        return;
    }
    zoo.start = start;
    zoo.random = random;
    zoo.rows = rows;
    zoo.columns = columns;
    zoo.cells = (int)cells;
    if ((int)zoo.picks.size() < zoo.cells) {
        if (sv::Debug)
            printf("zoo allocate %d\n", zoo.cells);
        zoo.picks.resize((size_t)zoo.cells, 0);
    }
    std::fill(zoo.picks.begin(), zoo.picks.end(), 0);
    enter_mode(ZOO_LOADING_MODE);
    zoo.saved_cyl_rad = sv::cyl_rad;
    zoo.saved_scale = sv::scale;
    sv::cyl_rad = sv::cfat;
    sv::scale = ZOO_SCALE;
    sv::silent = 0;
    print_message("\n ***** Click any mouse button to terminate loading of zoo.\n");
    sv::silent = 1;
    zoo.saved_special_mode = construct_upcalls.special_mode ? *construct_upcalls.special_mode : 0;
    if (zoo_display_flags[0] && construct_upcalls.special_mode)
        *construct_upcalls.special_mode |= ZOO_CAPTION_BIT;

    delete_all_components();
    make_view_current();
    glDisable(GL_SCISSOR_TEST);
    int width = glutGet(GLUT_WINDOW_WIDTH), height = glutGet(GLUT_WINDOW_HEIGHT);
    glViewport(0, 0, width, height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glutSwapBuffers();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    zoo_cell_geometry(width, height, rows, columns, sv::zooborder);
    zoo.loading = true;
    zoo.loaded = 0;
    if (zoo_display_flags[1])
        glEnable(GL_SCISSOR_TEST);
    if (construct_upcalls.rotate_home)
        construct_upcalls.rotate_home();
}

void zoo_start_catalogue(int start, int rows, int columns, int nargs)
{
    zoo_kind = ZOO_CATALOGUE;
    zoo_start(start, rows, columns, nargs);
}

void zoo_start_torus(int start, int rows, int columns, int nargs)
{
    zoo_kind = ZOO_TORUS;
    zoo_start(start, rows, columns, nargs);
}

void zoo_start_rational(int start, int rows, int columns, int nargs)
{
    zoo_kind = ZOO_RATIONAL;
    zoo_start(start, rows, columns, nargs);
}

int zoo_load_knot_file(const char *path)
{
    return load_knot_file(path, LOAD_REPLACE);
}

// ---------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------

static void finish_loading()
{
    make_view_current();
    glDisable(GL_SCISSOR_TEST);
    zoo.loading = false;
    sv::silent = 0;
    zoo.loaded = zoo.cells;
    if (zoo_kind == ZOO_RATIONAL) {
        static const char *const targets[] = {"A and B", "Z and V", "f1 and g1", "f2 and g2", "Z and V"};
        int target = construct_upcalls.tsolver_zoo_target ? *construct_upcalls.tsolver_zoo_target : 0;
        print_message("Click on a knot to set ");
        print_message(targets[target >= 0 && target <= 4 ? target : 0]);
        print_message(" values.\n");
    } else
        print_message(" ----> Click on a knot to load it. <----\n");
    enter_mode(ZOO_PICKING_MODE);
    glViewport(0, 0, zoo.window_width, zoo.window_height);
    if (construct_upcalls.special_mode)
        *construct_upcalls.special_mode = zoo.saved_special_mode;
    if (!zoo_display_flags[1])
        glutSwapBuffers();
}

static bool already_shown(int number, int k)
{
    for (int i = 0; i < k; ++i)
        if (zoo.picks[(size_t)i] == number)
            return true;
    return false;
}

void zoo_loading_idle()
{
    if (!zoo.loading)
        return;
    if (zoo.loaded >= zoo.cells) {
        finish_loading();
        return;
    }
    make_view_current();
    int k = zoo.loaded, x, y;
    cell_rectangle(k, &x, &y);
    if (zoo_display_flags[1])
        glScissor(x, y, zoo.inner_width, zoo.inner_height);
    glViewport(x, y, zoo.inner_width, zoo.inner_height);
    int number;
    if (zoo.random) {
        do
            number = zoo_kind == ZOO_TORUS ? rand_integer(1, 160) : rand_integer(1, ZOO_CATALOGUE_MAX);
        while (already_shown(number, k));
    } else
        number = zoo.start + k;
    zoo.picks[(size_t)k] = number;
    char text[128];
    if (zoo_kind == ZOO_CATALOGUE) {
        char name[64];
        int was_silent = sv::silent;
        sv::silent = 0;
        int named = catalogue_knot_name(number, nullptr, nullptr, nullptr, name, sizeof name);
        sv::silent = was_silent;
        if (!named) {
            finish_loading();
            return;
        }
        load_knot_file(name, LOAD_REPLACE);
        set_caption(name);
    } else if (zoo_kind == ZOO_TORUS) {
        int p = 0, q = 0;
        make_torus_knot_by_index(number, &p, &q);
        snprintf(text, sizeof text, "K (%d, %d)", p, q);
        set_caption(text);
    } else {
        if (construct_upcalls.tsolver_zoo_entry)
            construct_upcalls.tsolver_zoo_entry(number, 1);
        set_caption(message_buffer);
    }
    if (zoo_display_flags[1]) {
        if (construct_upcalls.redisplay_view)
            construct_upcalls.redisplay_view();
    } else if (construct_upcalls.draw_zoo_cell)
        construct_upcalls.draw_zoo_cell();
    ++zoo.loaded;
}

void zoo_abandon_loading()
{
    if (!zoo.loading)
        return;
    zoo.loading = false;
    zoo.loaded = zoo.cells;
    sv::silent = 0;
    sv::cyl_rad = zoo.saved_cyl_rad;
    sv::scale = zoo.saved_scale;
    if (construct_upcalls.special_mode)
        *construct_upcalls.special_mode = zoo.saved_special_mode;
    make_view_current();
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, zoo.window_width, zoo.window_height);
}

void zoo_loading_mouse(int, int state, int, int)
{
    if (state != GLUT_UP || !zoo.loading)
        return;
    finish_loading();
}

// ---------------------------------------------------------------------------
// Picking
// ---------------------------------------------------------------------------

void zoo_pick_mouse(int, int state, int x, int y)
{
    if (state != GLUT_UP)
        return;
    enter_mode(0);
    sv::Drawing = 1;
    int cell = zoo_cell_at(x, y);
    // Outside the grid, or a cell that loading never reached: nothing to
    // load.
    int number = cell >= 0 && cell < zoo.loaded ? zoo.picks[(size_t)cell] : 0;
    if (zoo_display_flags[0] && construct_upcalls.set_caption_line)
        construct_upcalls.set_caption_line(0, nullptr);
    if (number > 0) {
        undo_armed = 0;
        missing_file_quiet = 0;
        if (zoo_kind == ZOO_RATIONAL) {
            if (construct_upcalls.tsolver_zoo_entry)
                construct_upcalls.tsolver_zoo_entry(number, 0);
        }
        else if (zoo_kind == ZOO_TORUS) {
            int p, q;
            make_torus_knot_by_index(number, &p, &q);
        } else {
            char name[64];
            if (catalogue_knot_name(number, nullptr, nullptr, nullptr, name, sizeof name))
                load_knot_file(name, LOAD_REPLACE);
        }
    }
    sv::cyl_rad = zoo.saved_cyl_rad;
    sv::scale = zoo.saved_scale;
    if (construct_upcalls.redisplay_view)
        construct_upcalls.redisplay_view();
}

// ---------------------------------------------------------------------------
// The commands
// ---------------------------------------------------------------------------

int zoo_action(CommandArgs &args)
{
    int first = 0;
    if (args.nargs >= 1 && match_prefix(args.words[1], "torus")) {
        zoo_kind = ZOO_TORUS;
        first = 1;
    } else
        zoo_kind = ZOO_CATALOGUE;
    int values[3] = {0, 0, 0};
    int count = 0;
    for (int i = first; i < args.nargs && count < 3; ++i) {
        if (!is_number_kind(args.kinds[i]))
            break;
        values[count++] = args.ints[i];
    }
    zoo_start(values[0], values[1], values[2], count);
    return 1;
}

int nzoo_action(CommandArgs &)
{
    return 1;
}
