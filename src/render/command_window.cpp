// The Command Window's text store, its callbacks, the `font` command and
// the bitmap and stroke text routines.
#include "render/command_window.h"

#include <GL/glut.h>
#include <cstdio>
#include <cstring>

#include "render/camera.h"
#include "render/render_hooks.h"
#include "render/windows.h"
#include "panel/window_hooks.h"

// Keeps the Command Window's text in a ring of fixed-size rows and draws it, along with the
// bitmap, stroke and label text of the other routines. Printed text goes through
// command_window_print into the current row, and a redisplay is then posted that ends in
// command_window_display. Routines that switch to the Command Window make the view window current
// again afterwards. The font and label state is shared by successive calls, so a font chosen in
// one label carries over to the next.
char command_window_lines[COMMAND_WINDOW_LINES][COMMAND_WINDOW_LINE_SIZE];
// Row of the newest line. It moves backwards through the ring, so older lines are found at higher
// indices, modulo the number of rows.
int command_window_line_index = 0;
// Where the next printed character goes in the newest line.
int command_window_column = 0;
// Character column of the input cursor, or -1 when there is none to draw.
int command_window_cursor = -1;
int command_window_open = 0;
int command_window_visible = 1;

void *current_font = GLUT_BITMAP_HELVETICA_12;
int current_font_number = -1;
int stroke_font_selected = 0;
double stroke_font_size = 3.0;
int panel_stroke_size_kept = 0;
void *label_font = GLUT_BITMAP_HELVETICA_12;
void *label_small_font = GLUT_BITMAP_HELVETICA_10;
void *label_saved_font = GLUT_BITMAP_HELVETICA_12;
int label_font_height = 11;
// 0 outside a script, 1 in a superscript, 2 in a subscript.
int label_script_mode = 0;

static const int LINE_HEIGHT = 18;
static const int TEXT_LEFT = 9;
static const int TEXT_BOTTOM = 9;
static const int GLYPH_WIDTH_8X13 = 8;

int command_window_available()
{
    return command_window_open;
}

void command_window_clear()
{
    memset(command_window_lines, 0, sizeof command_window_lines);
    command_window_line_index = 0;
    command_window_column = 0;
    command_window_cursor = -1;
}

const char *command_window_line(int age)
{
    // Age 0 is the newest line. With the index at 3, age 2 reads row 5, wrapping past the end of
    // the ring.
    return command_window_lines[(command_window_line_index + age) % COMMAND_WINDOW_LINES];
}

static char *current_line()
{
    return command_window_lines[command_window_line_index];
}

static void new_line()
{
    // The finished row is terminated before the index moves. Adding the row count before
    // subtracting 1 keeps the index from going negative at row 0. The row reached is the oldest
    // one, and its old text is cut off when the print terminates the row.
    current_line()[command_window_column] = 0;
    command_window_column = 0;
    command_window_line_index = (command_window_line_index + COMMAND_WINDOW_LINES - 1) % COMMAND_WINDOW_LINES;
}

// Redraws the Command Window at once (tab: show what was printed so far).
static void draw_command_window_now()
{
    if (glut_ready() && set_slot_window_current(COMMAND_SLOT)) {
        command_window_display();
        view_window_make_current();
    }
}

static void post_command_window_redisplay()
{
    // glutPostRedisplay acts on the current window, so the Command Window has to be selected
    // first.
    if (glut_ready() && set_slot_window_current(COMMAND_SLOT)) {
        glutPostRedisplay();
        view_window_make_current();
    }
}

void command_window_print(const char *text)
{
    // With no window open the text goes straight to standard output, flushed at once, and is not
    // kept in the ring.
    if (!command_window_open) {
        printf("%s", text);
        fflush(stdout);
        return;
    }
    for (const unsigned char *p = (const unsigned char *)text; *p; ++p) {
        int c = *p;
        if (c == '\t') {
            // The row is normally terminated only at the end of the print, so it has to be closed
            // here before it can be drawn halfway through.
            current_line()[command_window_column] = 0;
            draw_command_window_now();
        } else if (c == 8 || c == 127) {
            // Only the column steps back. The character disappears when it is overwritten or when
            // the terminator lands on it.
            if (command_window_column > 0)
                --command_window_column;
        } else if (c == '\n') {
            // In column mode a newline moves to the next column stop, and a new row starts only
            // past the last column. If the column width were 20, a newline at column 25 would fill
            // with spaces up to 40. At column 0 or exactly on a stop, the position stays.
            if (!command_window_columns || command_window_column >= COMMAND_WINDOW_COLUMNS_END)
                new_line();
            else if (command_window_column > 0 && command_window_column % COMMAND_WINDOW_COLUMN_WIDTH != 0) {
                unsigned column = command_window_column;
                unsigned stop = (column / COMMAND_WINDOW_COLUMN_WIDTH + 1) * COMMAND_WINDOW_COLUMN_WIDTH;
                if (stop > COMMAND_WINDOW_COLUMNS_END)
                    stop = COMMAND_WINDOW_COLUMNS_END;
                memset(current_line() + column, ' ', stop - column);
                command_window_column = stop;
            }
        } else {
            // Wrapping comes before the write, so the column never passes the wrap limit by
            // printing. That limit must stay below the row size to leave room for the terminator.
            if (command_window_column >= COMMAND_WINDOW_WRAP)
                new_line();
            current_line()[command_window_column++] = (char)c;
        }
    }
    current_line()[command_window_column] = 0;
    post_command_window_redisplay();
}

void command_window_display()
{
    if (!command_window_visible)
        return;
    glClear(GL_COLOR_BUFFER_BIT);
    if (command_window_cursor >= 0) {
        set_packed_colour(0xFF0000FF);
        // Text starts 9 pixels in and glyphs are 8 wide, so column n of the cursor lies almost
        // exactly over character n - 1. command_window_show_line adds 1 to allow for this.
        int x = GLYPH_WIDTH_8X13 * command_window_cursor;
        glBegin(GL_QUADS);
        glVertex2i(x, 6);
        glVertex2i(x + GLYPH_WIDTH_8X13, 6);
        glVertex2i(x + GLYPH_WIDTH_8X13, 19);
        glVertex2i(x, 19);
        glEnd();
        // The cursor is drawn once per request; command_window_show_line has to set it again for
        // the next drawing.
        command_window_cursor = -1;
    }
    set_packed_colour((int)0xFFFFFFFF);
    int height = window_slots[COMMAND_SLOT].height;
    for (int i = 0; i < COMMAND_WINDOW_LINES; ++i) {
        const char *line = command_window_line(i);
        // The newest line sits at the bottom, at y 9, and the one before it at 27. The loop stops
        // after the first line above the top edge.
        int y = TEXT_BOTTOM + LINE_HEIGHT * i;
        if (line[0])
            draw_text_8x13(line, TEXT_LEFT, y, 0);
        if (y > height)
            break;
    }
    if (glut_ready())
        glutSwapBuffers();
}

void command_window_reshape(int w, int h)
{
    WindowSlot &s = window_slots[COMMAND_SLOT];
    s.width = w;
    s.height = h;
    if (glut_ready()) {
        s.x = glutGet(GLUT_WINDOW_X);
        s.y = glutGet(GLUT_WINDOW_Y);
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel with the origin at the lower left, as the text and cursor positions
    // expect.
    glOrtho(0, w, 0, h, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glViewport(0, 0, w, h);
}

void command_window_show_line(const char *line, int cursor)
{
    if (!window_slots[COMMAND_SLOT].open)
        return;
    const char *prompt = prompt_text ? prompt_text : "";
    // The input line is written over the current row, but command_window_column does not move, so
    // the next printed text replaces it from that column on.
    snprintf(current_line(), COMMAND_WINDOW_LINE_SIZE, "%s%s", prompt, line);
    current_line()[COMMAND_WINDOW_LINE_SIZE - 1] = 0;
    command_window_cursor = (int)strlen(prompt) + cursor + 1;
    post_command_window_redisplay();
}

// ---------------------------------------------------------------------------
// Fonts
// ---------------------------------------------------------------------------

void font_select(int font)
{
    // Selecting the font already in use does nothing, so a stroke size set since then is kept.
    // Numbers without a case leave current_font alone but still turn the stroke font off.
    if (font != current_font_number) {
        stroke_font_selected = 0;
        switch (font) {
        case 0: current_font = GLUT_BITMAP_TIMES_ROMAN_10; break;
        case 1: current_font = GLUT_BITMAP_TIMES_ROMAN_24; break;
        case 2: current_font = GLUT_BITMAP_HELVETICA_10; break;
        case 3: current_font = GLUT_BITMAP_HELVETICA_12; break;
        case 4: current_font = GLUT_BITMAP_HELVETICA_18; break;
        case 5: current_font = GLUT_BITMAP_8_BY_13; break;
        case 6: current_font = GLUT_BITMAP_9_BY_15; break;
        case 21:
            stroke_font_selected = 1;
            panel_stroke_size_kept = 0;
            stroke_font_size = 16.0;
            break;
        default: break;
        }
        current_font_number = font;
        panel_mark_buttons_dirty();
    }
}

void font_set_stroke_size(double size)
{
    stroke_font_size = size;
}

// font N [SIZE]
int font_action(CommandArgs &args)
{
    // The size has to follow the selection, because selecting font 21 resets it to 16. `font 21 8`
    // thus ends with size 8.
    font_select(args.ints[0]);
    if (args.nargs >= 2)
        font_set_stroke_size(args.reals[1]);
    return 1;
}

void reset_viewport(int w, int h)
{
    glViewport(0, 0, w, h);
}

// ---------------------------------------------------------------------------
// Text routines
// ---------------------------------------------------------------------------

int text_width_8x13(const char *text)
{
    return GLYPH_WIDTH_8X13 * (int)strlen(text);
}

// Glyph widths come from GLUT, which needs to be running; without it the
// width is 0 (nothing is drawn then either).
int text_width(void *font, const char *text)
{
    if (!glut_ready())
        return 0;
    int w = 0;
    // Reading the bytes as unsigned keeps codes above 127 from turning negative where char is
    // signed.
    for (const unsigned char *p = (const unsigned char *)text; *p; ++p)
        w += glutBitmapWidth(font, *p);
    return w;
}

int text_width_current_font(const char *text)
{
    return text_width(current_font, text);
}

static void bitmap_text(void *font, const char *text)
{
    if (!glut_ready())
        return;
    for (const unsigned char *p = (const unsigned char *)text; *p; ++p)
        glutBitmapCharacter(font, *p);
}

void draw_text_in_font(void *font, const char *text, double x, double y, double z)
{
    glRasterPos3f((float)x, (float)y, (float)z);
    bitmap_text(font, text);
}

void draw_text_8x13(const char *text, double x, double y, double z)
{
    draw_text_in_font(GLUT_BITMAP_8_BY_13, text, x, y, z);
}

void draw_text_current_font(const char *text, double x, double y, double z)
{
    draw_text_in_font(current_font, text, x, y, z);
}

void draw_label_text(int set_pos, int, const char *text, double x, double y, double z)
{
    if (stroke_font_selected)
        return;
    // With set_pos 0 the text continues where the last bitmap text ended, since GLUT moves the
    // raster position past each character it draws.
    if (set_pos)
        glRasterPos3f((float)x, (float)y, (float)z);
    bitmap_text(current_font, text);
}

// Opens a super- (mode 1) or subscript (mode 2): the raster position moves
// by a fraction of the font height, in window coordinates.
static void open_script(int mode, double shift)
{
    // The saved state includes the raster position, so the closing brace returns to the point
    // where the script opened. In `x^{2}_{1}` both scripts therefore start right after the x.
    glPushAttrib(GL_CURRENT_BIT);
    // Must be saved before the small font replaces it, as the closing brace restores it.
    label_saved_font = label_font;
    label_script_mode = mode;
    label_font = label_small_font;
    double raster[4];
    glGetDoublev(GL_CURRENT_RASTER_POSITION, raster);
    // With height 11, a superscript rises 3.3 pixels and a subscript drops 4.4. The point is then
    // converted back because glRasterPos applies the current matrices again.
    double window_point[3] = {raster[0], raster[1] + shift * label_font_height, raster[2]};
    double world[3];
    unproject_point(world, window_point);
    glRasterPos3dv(world);
}

static bool choose_label_fonts(int c)
{
    void *big, *small;
    switch (c) {
    case '0': big = GLUT_BITMAP_HELVETICA_10, small = GLUT_BITMAP_HELVETICA_10; break;
    case 'H': big = GLUT_BITMAP_HELVETICA_18, small = GLUT_BITMAP_HELVETICA_10; break;
    case 'P': big = GLUT_BITMAP_9_BY_15, small = GLUT_BITMAP_8_BY_13; break;
    case 'T': big = GLUT_BITMAP_TIMES_ROMAN_24, small = GLUT_BITMAP_TIMES_ROMAN_10; break;
    case 'h': big = GLUT_BITMAP_HELVETICA_12, small = GLUT_BITMAP_HELVETICA_10; break;
    case 'p': big = GLUT_BITMAP_8_BY_13, small = GLUT_BITMAP_8_BY_13; break;
    case 't': big = GLUT_BITMAP_TIMES_ROMAN_10, small = GLUT_BITMAP_TIMES_ROMAN_10; break;
    default: return false;
    }
    bool changed = big != label_font;
    label_font = big;
    label_small_font = small;
    // The width of the letter M serves as the font height for script shifts. Without GLUT the
    // previous value stays.
    if (changed && glut_ready())
        label_font_height = glutBitmapWidth(label_font, 'M');
    return true;
}

static void label_character(int c)
{
    if (glut_ready())
        glutBitmapCharacter(label_font, c);
}

void draw_formatted_text(const char *text, int set_pos, const double *pos)
{
    if (set_pos)
        glRasterPos3dv(pos);
    for (const unsigned char *p = (const unsigned char *)text; *p; ++p) {
        int c = *p;
        // Inside a script these characters are dropped: scripts do not nest, and the brace after
        // `^` or `_` must not push a second attribute entry.
        if (label_script_mode != 0 && (c == '^' || c == '_' || c == '{'))
            continue;
        if (c == '^')
            open_script(1, 0.3);
        else if (c == '_')
            open_script(2, -0.4);
        else if (c == '{')
            glPushAttrib(GL_CURRENT_BIT);
        else if (c == '}') {
            label_font = label_saved_font;
            label_script_mode = 0;
            // Each `^`, `_` or bare `{` pushes one entry that its `}` pops, so braces must balance
            // within the text.
            glPopAttrib();
        } else if (c == '`') {
            int next = p[1];
            // A backquote at the end has no letter to read, so drawing stops. Otherwise the letter
            // selects a font pair, or is drawn itself if it names none, so a doubled backquote
            // prints one.
            if (next == 0)
                return;
            ++p;
            if (!choose_label_fonts(next))
                label_character(next);
        } else
            label_character(c);
    }
}

void draw_stroke_text(const char *text, const double *pos, double scale)
{
    // glutStrokeCharacter shifts the matrix after each letter, so the push and pop undo that
    // advance as well as the move and scaling here.
    glPushMatrix();
    glTranslatef((float)pos[0], (float)pos[1], (float)pos[2]);
    glScalef((float)scale, (float)scale, (float)scale);
    if (glut_ready())
        for (const unsigned char *p = (const unsigned char *)text; *p; ++p)
            glutStrokeCharacter(GLUT_STROKE_ROMAN, *p);
    glPopMatrix();
}

void empty_text_hook(const char *, int, double, double, double) {}
