// The help window and the `help` command.
//
// The help window shows a text file as a list of lines in the 8 by 13
// bitmap font, with a "close window" button at the bottom.  Its GL frame
// has the origin at the window's centre, y up:
//
//      -w/2,h/2 +--------------------------------+
//               | text top = h/2 - 15            |   first line, then one
//               | line                           |   line every 15 pixels
//               | line               (scroll: the|   text moves up)
//               | ...  lowest line = button top+5|
//               | More....        +------------+ |
//               | (click and drag |close window| |   label at
//               |  text)          +------------+ |   (-label w/2, -h/2+20)
//               +--------------------------------+ w/2,-h/2
//
// Mouse and motion callbacks get pixels from the top left; they are turned
// into the centred frame where needed.  Closing the window through the
// desktop's close gadget closes only this window.
//
// In the help files a line beginning "/*" or "%`-" starts a block of lines
// left out, which ends with a line beginning "*/" or "%`+" (left out too);
// a line beginning "%`+" is always left out.  Lines end at their first
// control character, so a tab cuts a line.
#include <GL/freeglut.h>
#include <GL/gl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "common/common.h"
#include "model/files.h"
#include "panel/menu_help_upcalls.h"
#include "panel/panel.h"

std::vector<std::string> help_lines;
int help_widest_line = 0;
int help_window_id = 0;
int help_window_width = 0, help_window_height = 0;
int help_scroll = 0;
int help_handoff = 0;
int help_whats_new = 1;
char help_panel_topic[HELP_TOPIC_LENGTH + 1] = "";

// The label of the button and the number written to "whatsnew.dat".
static const char CLOSE_LABEL[] = "close window";
constexpr int WHATS_NEW_NUMBER = 10;
// Line spacing and the font's fixed advance, in pixels.
constexpr int HELP_LINE_SPACING = 15;
constexpr int HELP_FONT_ADVANCE = 8;
constexpr int HELP_MIN_WIDTH = 487;

// Layout of the open window, set by the reshape callback.
static struct {
    double half_w, half_h;
    double text_x, text_top;
    double label_x, label_y;
    double button_x0, button_y0, button_x1, button_y1;
    double lowest_line, highest_line;
} layout;
static int press_y = 0, scroll_at_press = 0;
static int over_button = 0;

static bool glut_up()
{
    return menu_help_upcalls.glut_ready && menu_help_upcalls.glut_ready();
}

static void view_current()
{
    if (menu_help_upcalls.view_window_make_current)
        menu_help_upcalls.view_window_make_current();
}

static void redisplay_help()
{
    if (help_window_id && glut_up()) {
        glutPostWindowRedisplay(help_window_id);
    }
}

static int close_label_width()
{
    return glut_up() ? glutBitmapLength(GLUT_BITMAP_HELVETICA_18, (const unsigned char *)CLOSE_LABEL) : 0;
}

// ---------------------------------------------------------------------------
// Reading a help file
// ---------------------------------------------------------------------------

static bool begins(const char *line, const char *prefix)
{
    return strncmp(line, prefix, strlen(prefix)) == 0;
}

// The lines of the stream that are kept, each cut at its first control
// character; widest gets the width of the widest in the 8 by 13 font.
static std::vector<std::string> read_help_lines(FILE *in, int *widest)
{
    std::vector<std::string> kept;
    char buffer[HELP_LINE_BYTES + 1];
    bool skipping = false;
    bool at_line_start = true;
    *widest = 0;
    while (fgets(buffer, sizeof buffer, in)) {
        size_t length = strlen(buffer);
        bool whole = length > 0 && buffer[length - 1] == '\n';
        // The markers count only at the start of a line of the file, not
        // at the start of a piece of a long line.
        bool starts = at_line_start;
        at_line_start = whole;
        if (starts) {
            if (skipping) {
                if (begins(buffer, "*/") || begins(buffer, "%`+"))
                    skipping = false;
                continue;
            }
            if (begins(buffer, "/*") || begins(buffer, "%`-")) {
                skipping = true;
                continue;
            }
            if (begins(buffer, "%`+"))
                continue;
        } else if (skipping) {
            continue;
        }
        size_t cut = 0;
        while (buffer[cut] && (unsigned char)buffer[cut] >= 32)
            ++cut;
        kept.emplace_back(buffer, cut);
        *widest = std::max(*widest, (int)cut * HELP_FONT_ADVANCE);
    }
    return kept;
}

void help_window_size(int count, int widest, int label_width, int screen_w, int screen_h, int *width, int *height)
{
    int w = std::max(label_width + 20, widest + 10);
    w = std::min(w, screen_w - 10);
    w = std::max(w, HELP_MIN_WIDTH);
    int h = count * HELP_LINE_SPACING > 10 ? count * HELP_LINE_SPACING + 50 : 60;
    h = std::min(h, screen_h - 65);
    *width = w;
    *height = h;
}

// ---------------------------------------------------------------------------
// The window
// ---------------------------------------------------------------------------

static void help_display();

// freeglut calls this when the window goes, by the close gadget or by
// glutDestroyWindow (then perhaps after a new help window has opened).
static void help_close_callback()
{
    if (glutGetWindow() == help_window_id)
        help_window_id = 0;
}

void help_close_window()
{
    if (!help_window_id)
        return;
    int id = help_window_id;
    help_window_id = 0;
    if (glut_up()) {
        glutDestroyWindow(id);
        view_current();
    }
}

static void open_help_window(int count, int widest)
{
    help_close_window();
    help_scroll = 0;
    over_button = 0;
    if (!glut_up())
        return;
    int sw = menu_help_upcalls.screen_width(0), sh = menu_help_upcalls.screen_height(0);
    help_window_size(count, widest, close_label_width(), sw, sh, &help_window_width, &help_window_height);
    // The initial mode, place and size are GLUT's for every window made
    // after; the other windows' come back afterwards.
    unsigned int saved_mode = glutGet(GLUT_INIT_DISPLAY_MODE);
    int saved_x = glutGet(GLUT_INIT_WINDOW_X), saved_y = glutGet(GLUT_INIT_WINDOW_Y);
    int saved_w = glutGet(GLUT_INIT_WINDOW_WIDTH), saved_h = glutGet(GLUT_INIT_WINDOW_HEIGHT);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
    glutInitWindowPosition((sw - help_window_width) / 2, (sh - help_window_height) / 2);
    glutInitWindowSize(help_window_width, help_window_height);
    help_window_id = glutCreateWindow("Quorvane Help");
    glutInitDisplayMode(saved_mode);
    glutInitWindowPosition(saved_x, saved_y);
    glutInitWindowSize(saved_w, saved_h);
    glutDisplayFunc(help_display);
    glutMouseFunc(help_mouse);
    glutMotionFunc(help_motion);
    glutPassiveMotionFunc(help_passive_motion);
    glutReshapeFunc(help_reshape);
    glutSpecialFunc(help_special_key);
    glutCloseFunc(help_close_callback);
    glEnable(GL_DEPTH_TEST);
    view_current();
}

int help_show_file(const char *name)
{
    fallback_to_resource_dir = 1;
    FILE *in = nullptr;
    int opened = open_file_searched(name, "r", &in);
    fallback_to_resource_dir = 0;
    if (!opened)
        return 0;
    int widest = 0;
    std::vector<std::string> lines = read_help_lines(in, &widest);
    fclose(in);
    // A file of skipped lines only keeps what is shown.
    if (lines.empty())
        return 1;
    help_lines = std::move(lines);
    help_widest_line = widest;
    if (!graphics_enabled) {
        // No window to open: the text goes to the output instead.
        for (const std::string &line : help_lines) {
            print_message(line.c_str());
            print_message("\n");
        }
        return 1;
    }
    open_help_window((int)help_lines.size(), help_widest_line);
    return 1;
}

void help_reshape(int w, int h)
{
    layout.half_w = w / 2.0;
    layout.half_h = h / 2.0;
    layout.text_x = 5 - layout.half_w;
    layout.text_top = layout.half_h - 15;
    layout.label_x = -close_label_width() / 2.0;
    layout.label_y = -layout.half_h + 20;
    layout.button_x0 = layout.label_x - 5;
    layout.button_y0 = layout.label_y - 7;
    layout.button_x1 = 5 - layout.label_x;
    layout.button_y1 = layout.label_y + 20;
    layout.lowest_line = layout.button_y1 + 5;
    layout.highest_line = layout.half_h + 10;
    help_window_width = w;
    help_window_height = h;
    if (!glut_up())
        return;
    glDisable(GL_LIGHTING);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-layout.half_w, layout.half_w, -layout.half_h, layout.half_h, 0.5, -0.5);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, w, h);
}

static void draw_text(double x, double y, double z, void *font, const char *text)
{
    glRasterPos3d(x, y, z);
    for (const char *c = text; *c; ++c)
        glutBitmapCharacter(font, (unsigned char)*c);
}

static void help_display()
{
    glClearColor(0.2f, 0.2f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (over_button)
        glColor3d(1.0, 0.8, 0.6);
    else
        glColor3d(1.0, 0.6, 0.4);
    glRectd(layout.button_x0, layout.button_y0, layout.button_x1, layout.button_y1);
    glColor3d(1.0, 0.7, 0.5);
    double y = layout.text_top + help_scroll;
    for (const std::string &line : help_lines) {
        if (y < layout.lowest_line) {
            draw_text(layout.text_x, y - 15, 0, GLUT_BITMAP_8_BY_13, "More....");
            draw_text(layout.text_x, y - 30, 0, GLUT_BITMAP_8_BY_13, "(click and drag text)");
            break;
        }
        if (y <= layout.highest_line)
            draw_text(layout.text_x, y, 0, GLUT_BITMAP_8_BY_13, line.c_str());
        y -= HELP_LINE_SPACING;
    }
    glColor3d(0, 0, 0);
    draw_text(layout.label_x, layout.label_y, -0.2, GLUT_BITMAP_HELVETICA_18, CLOSE_LABEL);
    glutSwapBuffers();
}

static bool inside_button(int x, int y)
{
    double cx = x - layout.half_w, cy = (2 * layout.half_h - y) - layout.half_h;
    return cx > layout.button_x0 && cx < layout.button_x1 && cy > layout.button_y0 && cy < layout.button_y1;
}

void help_mouse(int, int state, int x, int y)
{
    if (state == GLUT_DOWN) {
        press_y = y;
        scroll_at_press = help_scroll;
    }
    // The press itself may come before any motion over the button.
    if (over_button || inside_button(x, y))
        help_close_window();
}

void help_motion(int, int y)
{
    help_scroll = std::max(0, press_y - y + scroll_at_press);
    redisplay_help();
}

void help_passive_motion(int x, int y)
{
    int over = inside_button(x, y);
    if (over != over_button) {
        over_button = over;
        redisplay_help();
    }
}

void help_special_key(int key, int x, int y)
{
    if (help_handoff) {
        menu_help_upcalls.special_key_callback(key, x, y);
        return;
    }
    if (key != GLUT_KEY_F1)
        return;
    if (!help_whats_new) {
        print_message("x\n");
        return;
    }
    if (!preferences_folder)
        return;
    char path[1024];
    snprintf(path, sizeof path, "%s/%s", preferences_folder, "whatsnew.dat");
    if (output_write_text(path, std::to_string(WHATS_NEW_NUMBER) + "\n", OUTPUT_FIXED_NAME))
        print_message("\n\nNot showing `What's New' upon next startup.\n\n");
}

// ---------------------------------------------------------------------------
// The help command
// ---------------------------------------------------------------------------

// A help word names a text of the help folder: letters, digits, '-' and
// '_' only, so that no word reaches a file outside it ("../x", "/etc/x").
static bool is_help_word(const char *word)
{
    if (!*word)
        return false;
    for (const char *c = word; *c; ++c)
        if (!isalnum((unsigned char)*c) && *c != '-' && *c != '_')
            return false;
    return true;
}

static void no_help_for(const char *word)
{
    snprintf(format_buffer, sizeof format_buffer, "No help for command `%.11s' available yet", word);
    complain(format_buffer);
}

void help_for_command(const char *word)
{
    if (!is_help_word(word)) {
        no_help_for(word);
        return;
    }
    std::string name = std::string("help/") + word + ".txt";
    missing_file_quiet = 0;
    FILE *probe = nullptr;
    if (open_file_searched(name.c_str(), "r", &probe)) {
        fclose(probe);
        help_show_file(name.c_str());
        return;
    }
    no_help_for(word);
}

static void set_topic(const char *word)
{
    snprintf(help_panel_topic, sizeof help_panel_topic, "%s", word);
}

void help_command(const char *word1, const char *word2, const char *word3, const char *word4, int int2, int int3,
                  int, int n)
{
    // `help` alone shows the help of `help` itself, which lists every
    // command word.
    if (n <= 1) {
        help_for_command(n == 1 ? word1 : "help");
        return;
    }
    if (!graphics_enabled)
        return;
    if (match_prefix_ci(word1, "panel")) {
        if (n == 2) {
            set_topic(word2);
        } else if (n == 3 || n == 4) {
            int number = int2;
            if (!panel_number_from_name(word2, &number) || number < 0 || number > 31)
                return;
            if (current_panel != (1u << number))
                return;
            if (n == 3)
                set_topic(word3);
            else if (int3 >= 0 && int3 < 32 && current_subpanel == (1u << int3))
                set_topic(word4);
        }
    } else if (match_prefix_ci(word1, "popup")) {
        if (strcmp(word3, "handoff") == 0) {
            help_handoff = 1;
            help_show_file(word2);
        } else if (match_prefix_ci(word2, "close")) {
            if (!(help_window_id && confinement_refuses(REACH_WINDOWS, "help popup close")))
                help_close_window();
        } else {
            help_handoff = 0;
            help_show_file(word2);
        }
    } else {
        complain("!Unknown option.");
    }
}

int help_action(CommandArgs &args)
{
    // ints[i] is the value of argument i, words[i + 1].
    help_command(args.words[1], args.words[2], args.words[3], args.words[4], args.ints[1], args.ints[2],
                 args.ints[3], args.nargs);
    return 1;
}

void help_show_panel_help()
{
    if (!graphics_enabled)
        return;
    help_whats_new = 0;
    help_panel_topic[0] = '\0';
    menu_help_upcalls.read_script_file("cpanel_help.qvs");
    if (strlen(help_panel_topic) < 2 || !help_show_file(help_panel_topic))
        complain("!no help file available");
}
