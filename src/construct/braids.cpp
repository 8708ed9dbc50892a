// Braids: the crossing shapes, the builder that lays the strings of a flat
// word down the page, and the Braids page of the control panel
// (conventions in braids.h).
#include <algorithm>
#include <cstring>

#include "construct/braids.h"
#include "construct/construct.h"
#include "construct/upcalls.h"
#include "edit/motions.h"
#include "model/drawing_state.h"
#include "model/link.h"
#include "model/load.h"
#include "model/upcalls.h"

int braid_bead_limit = 0;
Vector braid_origin = {0, 0, 0};
// The offsets from one string to the next and down one step, taken from the loaded shapes; about
// (5, 0, 0) and (0, -9.2, 0) for the shapes below.
Vector braid_hspace = {0, 0, 0}, braid_vspace = {0, 0, 0};

// ---------------------------------------------------------------------------
// Crossing shapes
// ---------------------------------------------------------------------------

constexpr int BRAID_PIECE_MAX_POINTS = 9;

// One stored shape; after loading, shifted so that its first point is the
// origin.
struct BraidPiece {
    // Includes the first point, which coincides with the last bead of the step before, so a piece
    // adds count - 1 beads.
    int count;
    Vector points[BRAID_PIECE_MAX_POINTS];
};

// The luxo shapes as stored.  A string moving left (from position j + 1 to
// j) rises over, one moving right dips under.
static const BraidPiece LUXO_MOVE_LEFT = {
    9,
    {{5.000056, 4.6, 0},
     {5.000056, 3.500025, 0},
     {4.70005, 2.249975, 0.10005},
     {3.899938, 1.000069, 0.199956},
     {2.499956, 0, 0.600013},
     {1.099975, -1.000069, 0.199956},
     {0.300006, -2.249975, 0.10005},
     {0, -3.500025, 0},
     {0, -4.6, 0}}};
static const BraidPiece LUXO_MOVE_RIGHT = {
    9,
    {{-5, 4.6, 1.3e-05},
     {-5, 3.500025, 1.3e-05},
     {-4.699994, 2.249975, -0.100038},
     {-3.900025, 1.000069, -0.199944},
     {-2.500044, 0, -0.6},
     {-1.100062, -1.000069, -0.199944},
     {-0.29995, -2.249975, -0.100038},
     {5.6e-05, -3.500025, 1.3e-05},
     {5.6e-05, -4.6, 1.3e-05}}};
// Drops 9.2 from first point to last, just as the two crossing shapes do; strings that sit a step
// out would otherwise fall out of level with those that cross.
static const BraidPiece LUXO_STRAIGHT = {5, {{0, 4.6, 0}, {0, 2.3, 0}, {0, 0, 0}, {0, -2.3, 0}, {0, -4.6, 0}}};
// The cheapo shapes: the first, middle and last points of the luxo ones.
static const BraidPiece CHEAPO_MOVE_LEFT = {3, {{5.000056, 4.6, 0}, {2.499956, 0, 0.600013}, {0, -4.6, 0}}};
static const BraidPiece CHEAPO_MOVE_RIGHT = {3, {{-5, 4.6, 1.3e-05}, {-2.500044, 0, -0.6}, {5.6e-05, -4.6, 1.3e-05}}};
static const BraidPiece CHEAPO_STRAIGHT = {2, {{0, 4.6, 0}, {0, -4.6, 0}}};

static BraidPiece move_left_piece, move_right_piece, straight_piece;
// The style whose shapes are loaded; 0 none yet.
static char loaded_braid_style = 0;

static void normalise_piece(BraidPiece *piece, const BraidPiece &stored)
{
    *piece = stored;
    // Subtracts the stored first point, since the one in piece becomes zero on the first pass. The
    // left shape's end (0, -4.6, 0) thus becomes (-5.000056, -9.2, 0).
    for (int k = 0; k < piece->count; ++k)
        sub_vector(&piece->points[k], &stored.points[k], &stored.points[0]);
}

static void load_braid_pieces(char style)
{
    if (style == loaded_braid_style)
        return;
    bool luxo = style == 'l' || style == 's';
    if (style == 'c') {
        normalise_piece(&move_left_piece, CHEAPO_MOVE_LEFT);
        normalise_piece(&move_right_piece, CHEAPO_MOVE_RIGHT);
        normalise_piece(&straight_piece, CHEAPO_STRAIGHT);
    } else if (luxo || loaded_braid_style == 0) {
        // An unknown style keeps the shapes loaded (luxo when none are).
        normalise_piece(&move_left_piece, LUXO_MOVE_LEFT);
        normalise_piece(&move_right_piece, LUXO_MOVE_RIGHT);
        normalise_piece(&straight_piece, LUXO_STRAIGHT);
    } else {
        return;
    }
    loaded_braid_style = style;
    // The two moves end at mirrored places, (-5.000056, -9.2, 0) and (5.000056, -9.2, 0). Half
    // their difference is the sideways step between strings, half their sum the drop of one step.
    const Vector &left = move_left_piece.points[move_left_piece.count - 1];
    const Vector &right = move_right_piece.points[move_right_piece.count - 1];
    sub_vector(&braid_hspace, &right, &left);
    mult_vector(&braid_hspace, &braid_hspace, 0.5);
    add_vector(&braid_vspace, &left, &right);
    mult_vector(&braid_vspace, &braid_vspace, 0.5);
}

// ---------------------------------------------------------------------------
// The builder
// ---------------------------------------------------------------------------

// Appends string i of the flat word as a new open component starting at
// the point; 0 after the bead-limit complaint.
static int build_braid_string(Vector start, int i, const char *word, int length)
{
    if (bead_count > braid_bead_limit) {
        complain_d("!Too many beads in braid. Limit is %d.", braid_bead_limit);
        return 0;
    }
    int c = component_count++;
    Component &record = component_table[c];
    record.first = bead_count;
    record.closed = 0;
    bead_positions[bead_count++] = start;
    // The place the string holds now, counted from 0, not its number i: it changes with each
    // crossing the string takes part in.
    int position = i;
    int ok = 1;
    for (int k = 0; k < length; ++k) {
        char ch = word[k];
        int j = -1;
        bool mirror = false;
        if (ch >= 'a' && ch <= 'z') {
            j = ch - 'a';
        } else if (ch >= 'A' && ch <= 'Z') {
            j = ch - 'A';
            mirror = true;
        }
        if (bead_count > braid_bead_limit) {
            complain_d("!Too many beads in braid. Limit is %d.", braid_bead_limit);
            ok = 0;
            break;
        }
        const BraidPiece *piece = &straight_piece;
        // Letter j swaps the strings at places j and j + 1; the others run straight. In aB the
        // string starting at 0 moves right twice and ends at 2, the one from 1 moves left and then
        // stays at 0, and the one from 2 stays, then moves left to 1.
        if (j >= 0 && position == j) {
            piece = &move_right_piece;
            position = j + 1;
        } else if (j >= 0 && position == j + 1) {
            piece = &move_left_piece;
            position = j;
        }
        // A copy of the step's starting bead, as the piece's points count from there and not from
        // the bead before.
        Vector from = bead_positions[bead_count - 1];
        for (int m = 1; m < piece->count; ++m) {
            Vector &b = bead_positions[bead_count++];
            add_vector(&b, &from, &piece->points[m]);
            // A capital swaps over and under by negating the bead's whole z, not just its offset.
            // That works because the origin and both ends of each piece lie at z 0; a braid raised
            // off that plane would be thrown to its other side.
            if (mirror)
                b.z = -b.z;
        }
    }
    record.last = bead_count - 1;
    return ok;
}

// Replaces the whole link by n strings side by side, with one step per character of word; returns
// 1 when they stand. Too many strings is refused with the old link intact, but running out of
// beads is found out after the old link has been deleted and leaves an empty one.
int build_braid_strings(int n, int length, const char *word)
{
    load_braid_pieces(braid_style);
    int most = std::max({move_left_piece.count, move_right_piece.count, straight_piece.count});
    // Room for one more piece is kept back. With the 9-point shapes and a capacity of 1000 the
    // limit is 989, and a piece begun there adds 8 beads and ends at 997.
    braid_bead_limit = bead_capacity - most - 2;
    Vector across, down;
    mult_vector(&across, &braid_hspace, n - 1);
    mult_vector(&down, &braid_vspace, length);
    add_vector(&braid_origin, &across, &down);
    // Minus half the full extent centres the braid: 3 strings and 2 steps span (10.000112, -18.4,
    // 0), so string 0 starts at (-5.000056, 9.2, 0).
    mult_vector(&braid_origin, &braid_origin, -0.5);
    if (sv::Debug) {
        printf("hspace is %.3f %.3f %.3f\n", braid_hspace.x, braid_hspace.y, braid_hspace.z);
        printf("vspace is %.3f %.3f %.3f\n", braid_vspace.x, braid_vspace.y, braid_vspace.z);
        printf("origin is %.3f %.3f %.3f\n", braid_origin.x, braid_origin.y, braid_origin.z);
    }
    if (n > component_capacity) {
        complain("Too many strings in braid to make knot.");
        return 0;
    }
    // Emptied as `delete all` does, so that no hidden flag, name, tangle
    // holder or glue of the old link reaches the strings.
    delete_all_components();
    for (int i = 0; i < n; ++i) {
        Vector start;
        mult_vector(&start, &braid_hspace, i);
        add_vector(&start, &start, &braid_origin);
        if (!build_braid_string(start, i, word, length)) {
            delete_all_components();
            return 0;
        }
    }
    // Run once the last string stands, as build_braid_string writes only bead positions and each
    // component's range and open state.
    relink_all_components();
    new_command();
    return 1;
}

void reset_braid_style()
{
    braid_style = 'l';
    braid_closing = 0;
}

// ---------------------------------------------------------------------------
// The Braids page
// ---------------------------------------------------------------------------

char braid_panel_word[BRAID_PANEL_WORD_MAX + 1] = "";
// Counts the generators entered by button. The word itself can be longer, padded with 0 steps up
// to braid_panel_ngens.
int braid_panel_length = 0;
int braid_panel_ready = 0;
int braid_panel_ngens = 10;
int braid_panel_nstrings = 3;
// Presses of "cheapo" and "luxo"; the first few explain the difference.
static int braid_style_presses = 0;
constexpr int BRAID_STYLE_HINT_PRESSES = 4;

// The page's layout.
constexpr double BRAID_BUTTON_WIDTH = 23.56;
constexpr double BRAID_BUTTON_HEIGHT = 6.494975372680712;
constexpr double BRAID_BUTTON_X[5] = {23.7, 50.96, 78.22, 105.48, 132.74};
constexpr int BRAID_GENERATOR_COLUMNS = 11;
constexpr double BRAID_GENERATOR_X = 3.7;
constexpr double BRAID_GENERATOR_STEP = 14.209090909090907;
constexpr double BRAID_GENERATOR_WIDTH = 10.509090909090908;
constexpr double BRAID_UPPER_ROW_DROP = 9.793970447216854;
constexpr double BRAID_LOWER_ROW_DROP = 9.494975372680712;
constexpr double BRAID_SLIDER_DROP = 22.989950745361426;
constexpr double BRAID_SLIDER_STEP = 12;

void braids_panel(unsigned panel_mask, double y)
{
    ConstructUpcalls &u = construct_upcalls;
    u.panel_label("Braids", panel_mask, 4, y, 60, 10);
    static const char *const labels[5] = {"reset", "cheapo", "luxo", "close", "delete"};
    static const int ids[5] = {BRAID_PANEL_RESET, BRAID_PANEL_CHEAPO, BRAID_PANEL_LUXO, BRAID_PANEL_CLOSE,
                               BRAID_PANEL_DELETE};
    for (int k = 0; k < 5; ++k)
        u.panel_button(braid_panel_button, ids[k], labels[k], panel_mask, BRAID_BUTTON_X[k], y, BRAID_BUTTON_WIDTH,
                       BRAID_BUTTON_HEIGHT);
    static const char *const upper[BRAID_GENERATOR_COLUMNS] = {"a", "b", "c", "d", "e", "f",
                                                               "g", "h", "i", "j", "k"};
    static const char *const lower[BRAID_GENERATOR_COLUMNS] = {"A", "B", "C", "D", "E", "F",
                                                               "G", "H", "I", "J", "K"};
    double upper_y = y - BRAID_UPPER_ROW_DROP, lower_y = upper_y - BRAID_LOWER_ROW_DROP;
    for (int k = 0; k < BRAID_GENERATOR_COLUMNS; ++k) {
        double x = BRAID_GENERATOR_X + BRAID_GENERATOR_STEP * k;
        // A generator button's id is its own character, which braid_panel_button appends to the
        // word; the other ids must therefore differ from these letters.
        u.panel_button(braid_panel_button, 'a' + k, upper[k], panel_mask, x, upper_y, BRAID_GENERATOR_WIDTH,
                       BRAID_BUTTON_HEIGHT);
        u.panel_button(braid_panel_button, 'A' + k, lower[k], panel_mask, x, lower_y, BRAID_GENERATOR_WIDTH,
                       BRAID_BUTTON_HEIGHT);
    }
    double slider_y = upper_y - BRAID_SLIDER_DROP;
    u.panel_int_slider(0x82, &braid_panel_ngens, " ngens", braid_panel_slider, panel_mask, 5, slider_y, 10, 150, 1,
                       BRAID_PANEL_WORD_MAX);
    u.panel_int_slider(0x82, &braid_panel_nstrings, " nstrings", braid_panel_slider, panel_mask, 5,
                       slider_y - BRAID_SLIDER_STEP, 10, 150, 2, 12);
}

static void run_silently(const char *line)
{
    std::string copy = line;
    execute_silently(copy.data());
}

// The first use of the page goes through the braid command, which saves an undo point;
// rebuild_panel_braid saves none itself. The flag makes later calls return at once, so the word
// entered so far is not wiped.
static void make_braid_page_ready()
{
    if (braid_panel_ready)
        return;
    run_silently("braid a");
    braid_panel_word[0] = '\0';
    braid_panel_length = 0;
    braid_panel_ready = 1;
    print_message("\nBraiding initialized.\n\n");
}

// Builds the page's word straight into the link: no parser, no undo point,
// no closing.
static void rebuild_panel_braid()
{
    bool changed = false;
    if (braid_panel_ngens < braid_panel_length) {
        braid_panel_ngens = braid_panel_length;
        changed = true;
    }
    int n = std::clamp(braid_panel_ngens, 0, BRAID_PANEL_WORD_MAX);
    // Fills the rest with crossing-free steps: aB with 5 steps becomes aB000, which needs 3
    // strings.
    for (int k = braid_panel_length; k < n; ++k)
        braid_panel_word[k] = '0';
    braid_panel_word[n] = '\0';
    int needed = braid_strings_needed(braid_panel_word);
    if (braid_panel_nstrings < needed) {
        braid_panel_nstrings = needed;
        changed = true;
    }
    if (changed)
        construct_upcalls.panel_refresh();
    build_braid_strings(braid_panel_nstrings, n, braid_panel_word);
    if (sv::auto_colour)
        spread_component_hues();
    else
        model_upcalls.auto_colour_components(0);
    sv::dirty = 1;
    centre_command(CENTRE_BOX, nullptr, nullptr);
    construct_upcalls.redisplay_view();
}

void braid_panel_button(uint32_t id)
{
    make_braid_page_ready();
    switch (id) {
    case BRAID_PANEL_RESET:
        reset_braid_style();
        return;
    case BRAID_PANEL_CHEAPO:
    case BRAID_PANEL_LUXO:
        // The command sets braid_style, which the rebuild then uses; its one-crossing braid is
        // replaced by the page's word straight away.
        run_silently(id == BRAID_PANEL_CHEAPO ? "braid -cheapo a" : "braid -luxo a");
        rebuild_panel_braid();
        if (++braid_style_presses <= BRAID_STYLE_HINT_PRESSES && (knot_drawing_mode & DRAW_SMOOTH))
            print_message("\n\n\n **** Difference between `cheapo' and `luxo' easier to see in `Beads & Sticks' "
                          "mode.\n\n");
        return;
    case BRAID_PANEL_CLOSE:
        // Works on the link alone. The word is kept, so the next generator pressed rebuilds an
        // open braid.
        execute_command_text("warp rec 1");
        execute_command_text("join all");
        return;
    case BRAID_PANEL_DELETE:
        if (braid_panel_length > 0)
            braid_panel_word[--braid_panel_length] = '0';
        // The slider's step count is unchanged, so deleting turns the last crossing into a
        // straight step and the braid keeps its length.
        rebuild_panel_braid();
        return;
    default:
        if (braid_panel_length >= BRAID_PANEL_WORD_MAX)
            return;
        braid_panel_word[braid_panel_length++] = (char)id;
        rebuild_panel_braid();
        return;
    }
}

void braid_panel_slider()
{
    make_braid_page_ready();
    braid_panel_ngens = std::clamp(braid_panel_ngens, 1, BRAID_PANEL_WORD_MAX);
    // Shortening drops the generators at the end: abc at 2 steps keeps ab, and a later move to 4
    // gives ab00.
    braid_panel_length = std::min(braid_panel_length, braid_panel_ngens);
    // A generator that needs more strings than the slider allows becomes a 0 step: ab at 2 strings
    // turns into a0. Without this, rebuild_panel_braid would raise the string count again and undo
    // the slider's move.
    for (int k = 0; braid_panel_word[k]; ++k) {
        char one[2] = {braid_panel_word[k], '\0'};
        if (braid_strings_needed(one) > braid_panel_nstrings)
            braid_panel_word[k] = '0';
    }
    rebuild_panel_braid();
}
