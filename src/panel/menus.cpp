// The pop-up menus: window layouts, control-panel pages, colour schemes,
// documents on the web, reset and exit, on the right mouse button of the
// control panel and of the Command Window.
//
// The tree, as init_menus builds it (GLUT adds entries to the menu made
// last, so submenus are made before the menus that hold them):
//
//   main ── Window layout
//        ├─ Control panel ── Colour scheme (the `colmenu` entries)
//        ├─ WWW
//        ├─ YouTube
//        ├─ Manuals ── Nexalon
//        ├─ reset all
//        └─ exit
//
// Each menu has one callback that gets the chosen entry's value; -1 marks
// labels and gaps, which do nothing.  The menus are made through a small
// layer that records what it makes in popup_menus and calls GLUT only
// while GLUT runs, so that the tree can be read without a display.
#include <GL/freeglut.h>

#include <cstdio>
#include <cstring>

#include "common/common.h"
#include "panel/menu_help_upcalls.h"
#include "panel/panel.h"

// Keeps a record of each pop-up menu, mirrors it in GLUT when GLUT runs, and turns chosen entries
// into command lines, page switches or calls through menu_help_upcalls. init_menus builds the tree
// once a panel or command window is open, and the entries go to whichever menu is selected,
// normally the one made last. Colour schemes may be registered before or after that: earlier ones
// are added while the tree is built, later ones straight into the finished menu. popup_forget_all
// empties it all, after which init_menus can build again.
std::vector<PopupMenu> popup_menus;
std::vector<PopupAttachment> popup_attachments;
std::vector<MenuLine> menu_colour_scheme_lines;
// Runs parallel to menu_colour_scheme_lines: the same index gives a scheme's label here and its
// command there, and is also the value of its entry. Both must grow and be cleared together.
static std::vector<std::string> colour_scheme_labels;
// Index into popup_menus of the menu that new entries go to, or -1 for none.
static int selected_menu = -1;

static bool glut_up()
{
    // The slot itself is tested first, so that this also works with an unfilled table.
    return menu_help_upcalls.glut_ready && menu_help_upcalls.glut_ready();
}

// ---------------------------------------------------------------------------
// The layer over GLUT's menus
// ---------------------------------------------------------------------------

// Makes the GLUT menu of the selected one current; false without one.
static bool glut_menu_current(int menu)
{
    // A glut_id of 0 means that the menu was recorded while GLUT wasn't running; it stays a record
    // only, even if GLUT starts later.
    if (menu < 0 || menu >= (int)popup_menus.size() || !popup_menus[menu].glut_id || !glut_up())
        return false;
    // Set afresh before each change, so it doesn't matter which menu GLUT had current, for
    // instance after popup_remove_entry worked on another one.
    glutSetMenu(popup_menus[menu].glut_id);
    return true;
}

int popup_create(const char *title, void (*callback)(int value))
{
    PopupMenu menu{title, callback, {}, 0};
    if (glut_up())
        menu.glut_id = glutCreateMenu(callback);
    popup_menus.push_back(menu);
    // The new menu becomes the selected one, just as glutCreateMenu makes it GLUT's current menu.
    // Entries meant for an older menu need popup_select first.
    selected_menu = (int)popup_menus.size() - 1;
    return selected_menu;
}

void popup_select(int menu)
{
    // An index out of range leaves the selection as it was.
    if (menu >= 0 && menu < (int)popup_menus.size())
        selected_menu = menu;
}

void popup_add_entry(const char *label, int value)
{
    if (selected_menu < 0)
        return;
    // The last field is the submenu's index, -1 for a plain entry; popup_add_submenu does the
    // reverse and stores -1 as the value.
    popup_menus[selected_menu].entries.push_back({label, value, -1});
    if (glut_menu_current(selected_menu))
        glutAddMenuEntry(label, value);
}

void popup_add_submenu(const char *label, int menu)
{
    if (selected_menu < 0 || menu < 0 || menu >= (int)popup_menus.size())
        return;
    popup_menus[selected_menu].entries.push_back({label, -1, menu});
    // The submenu needs its GLUT id by now, so it has to be created before the menu that holds it.
    if (glut_menu_current(selected_menu))
        glutAddSubMenu(label, popup_menus[menu].glut_id);
}

void popup_remove_entry(int menu, int position)
{
    if (menu < 0 || menu >= (int)popup_menus.size())
        return;
    std::vector<PopupMenuEntry> &entries = popup_menus[menu].entries;
    if (position < 0 || position >= (int)entries.size())
        return;
    entries.erase(entries.begin() + position);
    // GLUT counts items from 1 and the record from 0: position 3 is item 4. Both lists must lose
    // the same entry, or later removals would hit the wrong one.
    if (glut_menu_current(menu))
        glutRemoveMenuItem(position + 1);
}

void popup_attach_right_button(int window_id, int menu)
{
    if (menu < 0 || menu >= (int)popup_menus.size())
        return;
    popup_attachments.push_back({window_id, menu});
    if (glut_menu_current(menu)) {
        // glutAttachMenu joins the current menu to the current window, so both are set beforehand.
        // The window stays current afterwards, and the caller has to choose another if it needs
        // one.
        glutSetWindow(window_id);
        glutAttachMenu(GLUT_RIGHT_BUTTON);
    }
}

int popup_find(const char *title)
{
    for (size_t i = 0; i < popup_menus.size(); ++i)
        if (popup_menus[i].title == title)
            return (int)i;
    return -1;
}

void popup_forget_all()
{
    // The GLUT ids are stored only in the records, so the menus are destroyed before the list is
    // cleared.
    if (glut_up())
        for (const PopupMenu &menu : popup_menus)
            if (menu.glut_id)
                glutDestroyMenu(menu.glut_id);
    popup_menus.clear();
    popup_attachments.clear();
    selected_menu = -1;
    // The schemes go too: they must be registered again to appear in a rebuilt tree.
    menu_colour_scheme_lines.clear();
    colour_scheme_labels.clear();
}

// ---------------------------------------------------------------------------
// Entries
// ---------------------------------------------------------------------------

struct MenuItem {
    const char *label;
    int value;
};

static void add_items(const MenuItem *items, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        popup_add_entry(items[i].label, items[i].value);
}

// Takes the count from the array's type, so a row added to a table needs no number changed.
template <size_t N>
static void add_items(const MenuItem (&items)[N])
{
    add_items(items, N);
}

// The documents and videos on the program's web site, by entry value.
struct WebDocument {
    int value;
    const char *address;
};
// The values have gaps, so the table is searched and not indexed. They must match those in the
// item tables below.
static const WebDocument web_documents[] = {
    {1, "https://quorvane.org/"},
    {2, "https://quorvane.org/download/"},
    {4, "https://quorvane.org/gallery/postscript/"},
    {5, "https://quorvane.org/docs/nexalon/tangle-primer.pdf"},
    {6, "https://quorvane.org/docs/nexalon/nexalon-x-manual.pdf"},
    {7, "https://quorvane.org/docs/nexalon/nexalon-x-examples.pdf"},
    {8, "https://quorvane.org/docs/nexalon/nexalon-r-manual.pdf"},
    {9, "https://quorvane.org/docs/nexalon/nexalon-r-examples.pdf"},
    {10, "https://quorvane.org/docs/quorvane-manual.pdf"},
    {11, "https://quorvane.org/docs/manual/index.html"},
    {14, "https://quorvane.org/docs/manual/new-commands.html"},
    {16, "https://quorvane.org/docs/demos-guide.pdf"},
};
// A table of its own, since 1 and 2 already stand for other pages in web_documents; menu_videos is
// the callback that reads it.
static const WebDocument web_videos[] = {
    {1, "https://quorvane.org/videos/project-directory"},
    {2, "https://quorvane.org/videos/default-window-layout"},
};

// The heading has value 0, which no row of web_documents has, so choosing it opens nothing.
static const MenuItem nexalon_items[] = {
    {"PDF files:", 0},         {"Tangle Primer", 5},      {"Nexalon-X Manual", 6},
    {"Nexalon-X Examples", 7}, {"Nexalon-R Manual", 8}, {"Nexelon-R Examples", 9},
};
static const MenuItem manuals_items[] = {
    {"Quorvane Manual (PDF)", 10},
    {"Rough Guide to the Quorvane Demos (PDF)", 16},
    {"Quorvane Manual (HTML)", 11},
    {"Quorvane new commands (HTML)", 14},
};
static const MenuItem www_items[] = {
    {"Quorvane Site", 1},
    {"Quorvane Download Site", 2},
    {"PostScript Examples", 4},
};
static const MenuItem video_items[] = {
    {"Create a project directory", 1},
    {"Setup a default window layout", 2},
};
// The values are the cases of menu_window_layout and don't follow the order shown; the "----" line
// has 0, which falls to its default.
static const MenuItem layout_items[] = {
    {"standard", 3},     {"left", 4},         {"right", 5},        {"compact", 7},
    {"fullscreen", 6},   {"mv", 10},          {"multiscreen", 8},  {"sstereo test", 11},
    {"----", 0},         {"Save layout", 1},  {"Restore layout", 2},
    {"Save this layout as default", 9},
};
// A value shows page value mod 100 with subpanel value div 100.  The
// Celtic designer has a page of its own, 23.
static const MenuItem panel_items[] = {
    {"Main", 0},
    {"Dynamics", 12},
    {"Sketch", 2},
    {"Celtic knotting", 23},
    {"Edit", 7},
    {"4D", 1},
    {"Surface", 3},
    {"Comp", 22},
    {"Constructions", 19},
    {"Tangle calculator", 14},
    {"Nexalon-X", 309},
    {"Nexalon-R", 209},
    {"DemoA", 8},
    {"DemoB", 11},
    {"Benchmarks", 13},
    {"   ", -1},
    {"   ", -1},
    {"---- Experimental: ----", -1},
    {"   ", -1},
    {"BFACF", 18},
    {"proximity maps", 20},
    {"DNA looping", 119},
    {"Lorenz", 15},
    {"Paint", 10},
    {"PC", 17},
    {"???", 6},
};
// The control-panel values that no page has.
constexpr int MENU_PANEL_INVERT = -1022;
// Negative, like its neighbours, so that it can't be taken for a page: menu_page_of_value refuses
// anything below 0.
constexpr int MENU_PANEL_RESET = -1023;
constexpr int MENU_PANEL_MEMO = -1024;
constexpr int MENU_PANEL_IN_VIEW = -1025;
// Used both to add the entry and to find it again for removal, so the two can't drift apart.
static const char MEMO_LABEL[] = "Remember control panel settings";

constexpr int MENU_RESET_ALL = 1;
constexpr int MENU_EXIT = 1022;

// ---------------------------------------------------------------------------
// Building the tree
// ---------------------------------------------------------------------------

void init_menus()
{
    // The slots are called without a test, so the table must be filled before this runs.
    int panel_id = menu_help_upcalls.window_id(1);
    int command_id = menu_help_upcalls.window_id(2);
    // Nothing is built without a window to attach to, in exhibit mode, or when a tree already
    // exists, which makes repeated calls harmless.
    if ((!panel_id && !command_id) || exhibit_mode || !popup_menus.empty())
        return;
    if (sv::Debug) {
        printf("Initializing menus.\n");
        fflush(stdout);
    }
    int nexalon = popup_create("Nexalon", menu_www);
    add_items(nexalon_items);
    int manuals = popup_create("Manuals", menu_www);
    add_items(manuals_items);
    // Goes into "Manuals", the menu made last. Another popup_create placed before this line would
    // send the entry elsewhere.
    popup_add_submenu("Nexalon", nexalon);
    int colours = popup_create("Colour scheme", menu_colour_scheme);
    // Schemes registered before the tree existed. The value is the index, by which
    // menu_colour_scheme finds the command.
    for (size_t i = 0; i < colour_scheme_labels.size(); ++i)
        popup_add_entry(colour_scheme_labels[i].c_str(), (int)i);
    int panel = popup_create("Control panel", menu_control_panel);
    popup_add_submenu("Colour scheme", colours);
    add_items(panel_items);
    // Once the memo is on there is nothing left to switch on, so the entry is left out. The gap
    // must stay directly before it, as remove_memo_entries takes out both.
    if (!panel_memo_on) {
        popup_add_entry("  ", -1);
        popup_add_entry(MEMO_LABEL, MENU_PANEL_MEMO);
    }
    popup_add_entry("  ", -1);
    popup_add_entry("Control panel in view window", MENU_PANEL_IN_VIEW);
    int layout = popup_create("Window layout", menu_window_layout);
    add_items(layout_items);
    int www = popup_create("WWW", menu_www);
    add_items(www_items);
    int videos = popup_create("YouTube", menu_videos);
    add_items(video_items);
    int main_menu = popup_create("main", menu_main);
    popup_add_submenu("Window layout", layout);
    popup_add_submenu("Control panel", panel);
    popup_add_submenu("WWW", www);
    popup_add_submenu("YouTube", videos);
    popup_add_submenu("Manuals", manuals);
    popup_add_entry("reset all", MENU_RESET_ALL);
    popup_add_entry("exit", MENU_EXIT);
    if (panel_id)
        popup_attach_right_button(panel_id, main_menu);
    if (command_id)
        popup_attach_right_button(command_id, main_menu);
    // Attaching the menus left the panel or the command window current in GLUT.
    menu_help_upcalls.view_window_make_current();
}

void menu_add_colour_scheme(const char *label, const char *command_line)
{
    // A scheme past the limit is refused with a message, before either list has grown.
    if ((int)menu_colour_scheme_lines.size() >= MENU_COLOUR_SCHEME_LIMIT) {
        complain("!Too many entries in menu");
        return;
    }
    // Taken before the push, so it is the index of the new line: the third scheme gets 2.
    int value = (int)menu_colour_scheme_lines.size();
    // The origin is kept with the text because the line runs much later, when current_line_origin
    // may tell of something else.
    menu_colour_scheme_lines.push_back({command_line, current_line_origin});
    colour_scheme_labels.push_back(label);
    // With the tree already built the entry is added at once, and the selection is put back so
    // that a caller in the middle of filling another menu isn't disturbed. Without it, init_menus
    // adds the entry later.
    int colours = popup_find("Colour scheme");
    if (colours >= 0) {
        int saved = selected_menu;
        popup_select(colours);
        popup_add_entry(label, value);
        popup_select(saved);
    }
}

// ---------------------------------------------------------------------------
// Callbacks
// ---------------------------------------------------------------------------

void menu_main(int value)
{
    if (value == MENU_RESET_ALL) {
        execute_command_text("reset all");
        menu_help_upcalls.redisplay_view();
    } else if (value == MENU_EXIT) {
        menu_help_upcalls.exit_program();
    }
}

void menu_window_layout(int value)
{
    switch (value) {
    // Writes the file that the next case reads back; the two names must stay the same.
    case 1: menu_help_upcalls.save_window_layout(0, "QVwinfo.qvs"); break;
    case 2: execute_command_text("<QVwinfo.qvs"); break;
    case 3: execute_command_text("wlay stan"); break;
    case 4: execute_command_text("wlay left"); break;
    case 5: execute_command_text("wlay right"); break;
    case 6: execute_command_text("wlay full"); break;
    case 7: execute_command_text("wlay compact"); break;
    case 8: execute_command_text("wlay multiscreen"); break;
    case 9: menu_help_upcalls.save_window_layout(1, nullptr); break;
    case 10: execute_command_text("<2jan06a.qvs"); break;
    case 11: execute_command_text("<sstereo-init.qvs"); break;
    default: break;
    }
}

// The memo entry goes once the memo is on.  GLUT refuses to change a menu
// while one is shown, so with GLUT the removal waits for the loop.
static void remove_memo_entries(int)
{
    int panel = popup_find("Control panel");
    if (panel < 0)
        return;
    const std::vector<PopupMenuEntry> &entries = popup_menus[panel].entries;
    // Starts at 1 because the gap before the label goes as well. If the label is already gone, the
    // loop ends without a change.
    for (size_t i = 1; i < entries.size(); ++i)
        if (entries[i].label == MEMO_LABEL) {
            // The later entry goes first, so that the earlier one keeps its position. With the
            // tree as init_menus builds it, the label is at 28 and the gap at 27; removing 27
            // first would move the label down to 27.
            popup_remove_entry(panel, (int)i);
            popup_remove_entry(panel, (int)i - 1);
            return;
        }
}

bool menu_page_of_value(int value, uint32_t *page, uint32_t *subpanel)
{
    // Both parts are shifts into 32-bit masks, so 31 is the highest that fits. 309 gives page bit
    // 9 and subpanel bit 3, that is 512 and 8. On failure the outputs aren't written.
    if (value < 0 || value % 100 > 31 || value / 100 > 31)
        return false;
    *page = 1u << (value % 100);
    *subpanel = 1u << (value / 100);
    return true;
}

void menu_control_panel(int value)
{
    // Holds for the commands below as well as for the pages: without a panel window no entry does
    // anything.
    if (!panel_window_exists)
        return;
    switch (value) {
    case MENU_PANEL_INVERT:
        execute_command_text("panel angle invert");
        execute_command_text("font 20");
        print_message("\n\n\n\nSelect menu item again to invert control panel.\n\n");
        return;
    case MENU_PANEL_RESET:
        execute_command_text("panel reset");
        return;
    case MENU_PANEL_MEMO:
        execute_command_text("panel memo");
        // With GLUT the timer runs the removal from the main loop, after this callback has
        // returned.
        if (glut_up())
            glutTimerFunc(0, remove_memo_entries, 0);
        else
            remove_memo_entries(0);
        return;
    case MENU_PANEL_IN_VIEW:
        execute_command_text("<cpanel_in_view.qvs");
        return;
    default:
        break;
    }
    // Left unset on purpose: they are read only after menu_page_of_value has returned true, which
    // it doesn't for the -1 of labels and gaps.
    uint32_t page, subpanel;
    if (!menu_page_of_value(value, &page, &subpanel))
        return;
    draw_control_panel();
    panel_set_page(page, subpanel);
}

void menu_colour_scheme(int value)
{
    if (value < 0 || value >= (int)menu_colour_scheme_lines.size())
        return;
    // The entry may be replaced while its line runs: run a copy.
    MenuLine entry = menu_colour_scheme_lines[value];
    execute_stored_line(entry.line.c_str(), entry.origin);
}

static void open_web_document(const WebDocument *table, size_t count, int value)
{
    // The first row with the value wins; a value without a row runs no command.
    for (size_t i = 0; i < count; ++i)
        if (table[i].value == value) {
            std::string line = std::string("www ") + table[i].address;
            execute_command_text(line.c_str());
            return;
        }
}

void menu_www(int value)
{
    // Only a warning: the manual is opened all the same.
    if (value == 11)
        complain("!Warning: Super out of date and often incorrect!");
    open_web_document(web_documents, sizeof web_documents / sizeof web_documents[0], value);
}

void menu_videos(int value)
{
    open_web_document(web_videos, sizeof web_videos / sizeof web_videos[0], value);
}
