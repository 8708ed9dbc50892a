// The pop-up menus without a display: the tree init_menus builds (menus,
// entries, values, submenus, the windows it hangs on), each callback
// called with its entries' values (the command lines they run, read
// through a recording executor), the colour-scheme limit, and the web
// entries reaching `www` and a recording desktop opener.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <sys/stat.h>
#include <vector>

#include "command/command.h"
#include "fixtures/scratch_folder.h"
#include "command/output_capture.h"
#include "panel/menu_help_upcalls.h"
#include "panel/panel.h"

namespace {

std::vector<std::string> lines_run;
// Stands in for line_executor. Each line is stored as a std::string, so the log stays readable
// after the caller reuses its buffer, and the 1 it returns is the same whatever the line says.
int recording_executor(char *line)
{
    lines_run.push_back(line);
    return 1;
}

// Ids that fake_window_id hands out by slot. SetUp fills them with 5, 11 and 22, and the
// attachment test overwrites slots 1 and 2, where 0 stands for a window that is not open.
int fake_window_ids[3];
int fake_window_id(int slot)
{
    return fake_window_ids[slot];
}

int exits = 0;
void fake_exit()
{
    ++exits;
}
std::vector<std::pair<int, std::string>> layouts_saved;
// A null file is logged as "(default)", because building a std::string from a null pointer is
// undefined.
void fake_save_layout(int to_prefs, const char *file)
{
    layouts_saved.push_back({to_prefs, file ? file : "(default)"});
}
int redisplays = 0;
void fake_redisplay()
{
    ++redisplays;
}

// Puts recorders in place of the globals the menus call out to, and hands the old values back
// afterwards. googletest makes a new fixture object for each test, so the members below are a
// fresh snapshot each time.
class MenuTest : public ::testing::Test {
protected:
    // These initialisers run while the fixture is constructed, before SetUp installs the fakes.
    // Taking the copies later would save the fakes, and TearDown would then put those back.
    MenuHelpUpcalls saved_upcalls = menu_help_upcalls;
    int (*saved_executor)(char *) = line_executor;
    int saved_memo = panel_memo_on, saved_exists = panel_window_exists;

    void SetUp() override
    {
        // A second init_menus adds nothing to menus that already exist, so what an earlier test
        // built has to go before a test can build its own tree.
        popup_forget_all();
        lines_run.clear();
        layouts_saved.clear();
        exits = redisplays = 0;
        fake_window_ids[0] = 5;
        fake_window_ids[1] = 11;
        fake_window_ids[2] = 22;
        menu_help_upcalls.window_id = fake_window_id;
        menu_help_upcalls.exit_program = fake_exit;
        menu_help_upcalls.save_window_layout = fake_save_layout;
        menu_help_upcalls.redisplay_view = fake_redisplay;
    }
    void TearDown() override
    {
        popup_forget_all();
        menu_help_upcalls = saved_upcalls;
        line_executor = saved_executor;
        panel_memo_on = saved_memo;
        panel_window_exists = saved_exists;
    }
    // Opt-in, so a test that leaves it out keeps the executor already installed. TearDown puts the
    // old one back in either case.
    void record_lines() { line_executor = recording_executor; }

    // Finds a menu by title. ASSERT_ macros need a void function, so a missing title is reported
    // with EXPECT_GE and menu 0 is returned in its place; at() throws if there are no menus at
    // all.
    static const PopupMenu &menu(const char *title)
    {
        int i = popup_find(title);
        EXPECT_GE(i, 0) << title;
        return popup_menus.at(i < 0 ? 0 : i);
    }
    // "label=value" or "label>submenu" for each entry.
    static std::vector<std::string> entries_of(const char *title)
    {
        std::vector<std::string> out;
        // A submenu index of 0 or more marks an entry that opens another menu. Its own value is
        // left out of the text and the title found through the index is shown, as in
        // "Manuals>Manuals".
        for (const PopupMenuEntry &e : menu(title).entries)
            out.push_back(e.submenu >= 0 ? e.label + ">" + popup_menus[e.submenu].title
                                         : e.label + "=" + std::to_string(e.value));
        return out;
    }
};

using Entries = std::vector<std::string>;

TEST_F(MenuTest, TheTreeHasEveryMenuWithItsEntriesAndSubmenus)
{
    // With the memo on, the control panel menu lacks its "Remember control panel settings" entry
    // and one blank row, which the list expected below depends on.
    panel_memo_on = 1;
    init_menus();
    std::vector<std::string> titles;
    for (const PopupMenu &m : popup_menus)
        titles.push_back(m.title);
    // Submenus are made before the menus that hold them.
    EXPECT_EQ(titles, (Entries{"Nexalon", "Manuals", "Colour scheme", "Control panel", "Window layout", "WWW",
                               "YouTube", "main"}));
    EXPECT_EQ(entries_of("main"), (Entries{"Window layout>Window layout", "Control panel>Control panel", "WWW>WWW",
                                           "YouTube>YouTube", "Manuals>Manuals", "reset all=1", "exit=1022"}));
    EXPECT_EQ(entries_of("Window layout"),
              (Entries{"standard=3", "left=4", "right=5", "compact=7", "fullscreen=6", "mv=10", "multiscreen=8",
                       "sstereo test=11", "----=0", "Save layout=1", "Restore layout=2",
                       "Save this layout as default=9"}));
    EXPECT_EQ(entries_of("Control panel"),
              (Entries{"Colour scheme>Colour scheme", "Main=0", "Dynamics=12", "Sketch=2", "Celtic knotting=23",
                       "Edit=7", "4D=1", "Surface=3", "Comp=22", "Constructions=19", "Tangle calculator=14",
                       "Nexalon-X=309", "Nexalon-R=209", "DemoA=8", "DemoB=11", "Benchmarks=13", "   =-1", "   =-1",
                       "---- Experimental: ----=-1", "   =-1", "BFACF=18", "proximity maps=20", "DNA looping=119",
                       "Lorenz=15", "Paint=10", "PC=17", "?\?\?=6", "  =-1", "Control panel in view window=-1025"}));
    // No colour scheme has been added at this point. One added before init_menus would already be
    // listed here.
    EXPECT_EQ(entries_of("Colour scheme"), Entries{});
    EXPECT_EQ(entries_of("WWW"), (Entries{"Quorvane Site=1", "Quorvane Download Site=2", "PostScript Examples=4"}));
    EXPECT_EQ(entries_of("YouTube"), (Entries{"Create a project directory=1", "Setup a default window layout=2"}));
    EXPECT_EQ(entries_of("Manuals"),
              (Entries{"Quorvane Manual (PDF)=10", "Rough Guide to the Quorvane Demos (PDF)=16",
                       "Quorvane Manual (HTML)=11", "Quorvane new commands (HTML)=14", "Nexalon>Nexalon"}));
    EXPECT_EQ(entries_of("Nexalon"), (Entries{"PDF files:=0", "Tangle Primer=5", "Nexalon-X Manual=6",
                                              "Nexalon-X Examples=7", "Nexalon-R Manual=8", "Nexelon-R Examples=9"}));
    // The web menus share one callback, each menu has its own otherwise.
    EXPECT_EQ(menu("Nexalon").callback, menu_www);
    EXPECT_EQ(menu("Manuals").callback, menu_www);
    EXPECT_EQ(menu("WWW").callback, menu_www);
    EXPECT_EQ(menu("YouTube").callback, menu_videos);
    EXPECT_EQ(menu("main").callback, menu_main);
    EXPECT_EQ(menu("Window layout").callback, menu_window_layout);
    EXPECT_EQ(menu("Control panel").callback, menu_control_panel);
    EXPECT_EQ(menu("Colour scheme").callback, menu_colour_scheme);
    // Without GLUT no GLUT menu is made.
    for (const PopupMenu &m : popup_menus)
        EXPECT_EQ(m.glut_id, 0) << m.title;
    // Built once.
    init_menus();
    // A second build that appended again would leave 16 menus.
    EXPECT_EQ(popup_menus.size(), 8u);
}

TEST_F(MenuTest, TheMainMenuHangsOnTheOpenWindowsOnly)
{
    struct Case {
        int panel_id, command_id;
        std::vector<int> attached;
    };
    // Covers both windows open, each one alone, and neither. The expected ids are listed with the
    // panel before the command window, so the order of attachment is checked too.
    for (const Case &c : {Case{11, 22, {11, 22}}, Case{0, 22, {22}}, Case{11, 0, {11}}, Case{0, 0, {}}}) {
        popup_forget_all();
        fake_window_ids[1] = c.panel_id;
        fake_window_ids[2] = c.command_id;
        init_menus();
        std::vector<int> attached;
        for (const PopupAttachment &a : popup_attachments) {
            attached.push_back(a.window_id);
            EXPECT_EQ(popup_menus[a.menu].title, "main");
        }
        EXPECT_EQ(attached, c.attached) << c.panel_id << " " << c.command_id;
        // With neither window open there is nothing to hang a menu on, and init_menus then builds
        // no menus at all rather than an unattached tree.
        EXPECT_EQ(popup_menus.empty(), c.attached.empty());
    }
    popup_forget_all();
    exhibit_mode = 1;
    init_menus();
    EXPECT_TRUE(popup_menus.empty()) << "menus built in exhibit mode";
}

TEST_F(MenuTest, TheMemoEntryIsThereWhileTheMemoIsOffAndGoesOnceChosen)
{
    panel_memo_on = 0;
    panel_window_exists = 1;
    init_menus();
    Entries all = entries_of("Control panel");
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ((Entries(all.end() - 4, all.end())),
              (Entries{"  =-1", "Remember control panel settings=-1024", "  =-1",
                       "Control panel in view window=-1025"}));
    // Recording starts before the entry is chosen, so "panel memo" is logged and not carried out.
    // The entry must therefore go through the callback's own work, not as an effect of the
    // command.
    record_lines();
    menu_control_panel(-1024);
    EXPECT_EQ(lines_run, Entries{"panel memo"});
    Entries after = entries_of("Control panel");
    // Two rows go: the memo entry and one of the blank rows around it, so a single blank row is
    // left above the last entry.
    EXPECT_EQ(after.size(), all.size() - 2);
    EXPECT_EQ((Entries(after.end() - 2, after.end())), (Entries{"  =-1", "Control panel in view window=-1025"}));
}

TEST_F(MenuTest, EachCallbackRunsTheLinesOfItsValues)
{
    record_lines();
    struct Case {
        void (*callback)(int);
        int value;
        Entries lines;
    };
    // The rows with no lines cover separators (0), values that work through an upcall instead
    // (1022, and layout values 1 and 9), and the value 3, which no web or video entry carries.
    const Case cases[] = {
        {menu_main, 1, {"reset all"}},
        {menu_main, 1022, {}},
        {menu_window_layout, 3, {"wlay stan"}},
        {menu_window_layout, 4, {"wlay left"}},
        {menu_window_layout, 5, {"wlay right"}},
        {menu_window_layout, 7, {"wlay compact"}},
        {menu_window_layout, 6, {"wlay full"}},
        {menu_window_layout, 10, {"<2jan06a.qvs"}},
        {menu_window_layout, 8, {"wlay multiscreen"}},
        {menu_window_layout, 11, {"<sstereo-init.qvs"}},
        {menu_window_layout, 0, {}},
        {menu_window_layout, 1, {}},
        {menu_window_layout, 2, {"<QVwinfo.qvs"}},
        {menu_window_layout, 9, {}},
        {menu_www, 0, {}},
        {menu_www, 3, {}},
        {menu_videos, 3, {}},
    };
    // Only the recorded lines are cleared for each case. The redraw, exit and layout records add
    // up over the whole table, so the checks after the loop also prove that no other row caused
    // one.
    for (const Case &c : cases) {
        lines_run.clear();
        c.callback(c.value);
        EXPECT_EQ(lines_run, c.lines) << "value " << c.value;
    }
    EXPECT_EQ(redisplays, 1) << "reset all redraws the view";
    EXPECT_EQ(exits, 1) << "exit ends the program";
    // Layout value 1 saves to a named file with to_prefs 0, and value 9 saves with to_prefs 1 and
    // no file name, which the fake logs as "(default)".
    EXPECT_EQ(layouts_saved,
              (std::vector<std::pair<int, std::string>>{{0, "QVwinfo.qvs"}, {1, "(default)"}}));
}

TEST_F(MenuTest, ControlPanelEntriesActOnlyWhileThePanelWindowExists)
{
    record_lines();
    panel_window_exists = 0;
    // The same four values are ignored without the window and, apart from -1024, are shown to act
    // once it exists, so the flag alone makes the difference.
    for (int value : {-1022, -1023, -1024, -1025})
        menu_control_panel(value);
    EXPECT_TRUE(lines_run.empty());

    panel_window_exists = 1;
    OutputCapture out;
    menu_control_panel(-1);
    EXPECT_TRUE(lines_run.empty());
    // One choice can run several lines, and their order is checked. Neither -1022 nor -1023 is in
    // the entry list the tree test expects, yet the callback still handles both.
    menu_control_panel(-1022);
    EXPECT_EQ(lines_run, (Entries{"panel angle invert", "font 20"}));
    EXPECT_EQ(out.take(), "\n\n\n\nSelect menu item again to invert control panel.\n\n");
    lines_run.clear();
    menu_control_panel(-1023);
    menu_control_panel(-1025);
    EXPECT_EQ(lines_run, (Entries{"panel reset", "<cpanel_in_view.qvs"}));
}

TEST_F(MenuTest, PageEntriesShowPageValueModHundredWithSubpanelValueDivHundred)
{
    struct Case {
        int value;
        uint32_t page, subpanel;
    };
    // The last two digits give the page bit and the hundreds the subpanel bit. For 309, page 9 is
    // 1 << 9 = 0x200 and subpanel 3 is 1 << 3 = 8; for 12, page 12 is 0x1000 and subpanel 0 is 1.
    for (const Case &c : {Case{0, 0x1, 1}, Case{12, 0x1000, 1}, Case{23, 0x800000, 1}, Case{309, 0x200, 8},
                          Case{209, 0x200, 4}, Case{119, 0x80000, 2}, Case{6, 0x40, 1}}) {
        uint32_t page = 0, subpanel = 0;
        EXPECT_TRUE(menu_page_of_value(c.value, &page, &subpanel)) << c.value;
        EXPECT_EQ(page, c.page) << c.value;
        EXPECT_EQ(subpanel, c.subpanel) << c.value;
    }
    uint32_t page, subpanel;
    // Negative values are separators or commands. 32 asks for page bit 32 and 3200 for subpanel
    // bit 32, both one past the end of a 32-bit mask.
    for (int value : {-1, -1024, 32, 3200})
        EXPECT_FALSE(menu_page_of_value(value, &page, &subpanel)) << value;
}

TEST_F(MenuTest, TheColourSchemeMenuTakesTwentyEntries)
{
    init_menus();
    record_lines();
    OutputCapture out;
    // The label and command are temporaries that die at the end of each call. The right lines can
    // come out further down only if the menu took its own copies.
    for (int i = 0; i < MENU_COLOUR_SCHEME_LIMIT; ++i)
        menu_add_colour_scheme(("scheme " + std::to_string(i)).c_str(), ("<colours" + std::to_string(i)).c_str());
    EXPECT_EQ(out.take(), "");
    // The entry past the limit is refused with a message and leaves the list as it was, so "scheme
    // 19" is still the last one.
    menu_add_colour_scheme("one too many", "<extra");
    EXPECT_EQ(out.take(), " *** Too many entries in menu\n");
    Entries entries = entries_of("Colour scheme");
    ASSERT_EQ(entries.size(), 20u);
    EXPECT_EQ(entries.front(), "scheme 0=0");
    EXPECT_EQ(entries.back(), "scheme 19=19");
    // An entry's value is its index in the list, so 7 runs "<colours7". Both 20, one past the end,
    // and -1 run nothing.
    menu_colour_scheme(7);
    menu_colour_scheme(19);
    menu_colour_scheme(20);
    menu_colour_scheme(-1);
    EXPECT_EQ(lines_run, (Entries{"<colours7", "<colours19"}));
}

TEST_F(MenuTest, ColourSchemesAddedBeforeTheMenusAppearInIt)
{
    // No menu exists yet, so the scheme has to be kept aside until init_menus builds the menu,
    // where it gets value 0 as the first entry.
    menu_add_colour_scheme("dark", "panel colour bgcolour #000000");
    init_menus();
    EXPECT_EQ(entries_of("Colour scheme"), Entries{"dark=0"});
}

// Every web entry hands its address to `www`, which starts the desktop
// opener; a stand-in first on PATH appends its arguments to a file.
TEST_F(MenuTest, WebEntriesReachTheDesktopOpenerWithTheirAddresses)
{
    ScratchFolder folder("menu-www", false);
    std::string log = folder.path + "/opened.txt";
    {
        // The inner scope closes the stream before the script is used. That flushes its text, and
        // Linux refuses to run a file that is still open for writing.
        std::ofstream opener(folder.path + "/xdg-open");
        // Each call logs its argument count and first argument. A line starting with "1|" shows
        // that the address arrived whole as one argument.
        opener << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << log << "'\n";
    }
    std::string opener_path = folder.path + "/xdg-open";
    ASSERT_EQ(chmod(opener_path.c_str(), 0755), 0);
    const char *old_path = getenv("PATH");
    // Copied into a string because the pointer from getenv may no longer be valid after setenv.
    std::string saved_path = old_path ? old_path : "";
    setenv("PATH", (folder.path + ":" + saved_path).c_str(), 1);

    OutputCapture out;
    // A set, because the openers may finish in a different order from the calls.
    const std::set<std::string> expected = {
        "1|https://quorvane.org/",
        "1|https://quorvane.org/download/",
        "1|https://quorvane.org/gallery/postscript/",
        "1|https://quorvane.org/docs/nexalon/tangle-primer.pdf",
        "1|https://quorvane.org/docs/nexalon/nexalon-x-manual.pdf",
        "1|https://quorvane.org/docs/nexalon/nexalon-x-examples.pdf",
        "1|https://quorvane.org/docs/nexalon/nexalon-r-manual.pdf",
        "1|https://quorvane.org/docs/nexalon/nexalon-r-examples.pdf",
        "1|https://quorvane.org/docs/quorvane-manual.pdf",
        "1|https://quorvane.org/docs/manual/index.html",
        "1|https://quorvane.org/docs/manual/new-commands.html",
        "1|https://quorvane.org/docs/demos-guide.pdf",
        "1|https://quorvane.org/videos/project-directory",
        "1|https://quorvane.org/videos/default-window-layout",
    };
    // Every value of the web menus' entries, labels included.
    init_menus();
    // These loops make 15 calls for 14 addresses: the "PDF files:" heading has value 0 and must
    // open nothing. The entry that leads to the Nexalon submenu is skipped.
    for (const char *title : {"WWW", "Manuals", "Nexalon"})
        for (const PopupMenuEntry &e : menu(title).entries)
            if (e.submenu < 0)
                menu_www(e.value);
    for (const PopupMenuEntry &e : menu("YouTube").entries)
        menu_videos(e.value);

    std::set<std::string> opened;
    // The openers may still be writing after the callbacks return, so the log is polled for up to
    // 100 times 50 ms, about 5 seconds, stopping early once enough different lines are there.
    for (int tries = 0; tries < 100 && opened.size() < expected.size(); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The whole log is read again on each try, so a line caught half written is dropped and
        // not kept as a wrong entry. A log that does not exist yet simply gives no lines.
        opened.clear();
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);)
            opened.insert(line);
    }
    setenv("PATH", saved_path.c_str(), 1);
    EXPECT_EQ(opened, expected);
    std::string text = out.take();
    EXPECT_NE(text.find(" *** Warning: Super out of date and often incorrect!"), std::string::npos) << text;
}

} // namespace
