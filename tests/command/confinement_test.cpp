// A loaded file's command section is confined: it writes no file, sets no
// program or folder location and starts no program, and neither does any
// line it keeps to run later, whoever sets that line off.  The tests walk
// the command table: every command whose `reach` says it writes files or
// sets a location is run from a loaded file, every command that writes or
// sets only in some forms is run in those forms (and, as a check that the
// form really does what is refused, once by the user too), and every
// command that keeps a line keeps one from a file and has it set off.
#include <gtest/gtest.h>

#include <algorithm>

#include <GL/freeglut.h>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "command/aliases.h"
#include "command/animation.h"
#include "command/buttons.h"
#include "command/command.h"
#include "command/command_table.h"
#include "command/constructor.h"
#include "command/keyboard.h"
#include "command/resources.h"
#include "command/startup.h"
#include "command/timers.h"
#include "common/clocks.h"
#include "common/process.h"
#include "edit/select.h"
#include "extras/extras.h"
#include "fixtures/scratch_folder.h"
#include "fixtures/windows.h"
#include "model/files.h"
#include "model/history.h"
#include "model/link_files_fixture.h"
#include "output_capture.h"
#include "panel/panel.h"
#include "physics/invariants.h"
#include "render/render.h"
#include "tools/tools.h"

namespace {

// A native file of no components whose command section holds the line.
std::string native_file_with(const std::string &line)
{
    NativeBytes f;
    f.header().section("COMM", NativeBytes().raw(line)).end();
    return f.str();
}

void run(const std::string &line)
{
    std::string copy = line;
    execute_command_line(copy.data());
}

// Writes the file and loads it as the user would.
void load_file_with(const std::string &line)
{
    write_file("planted.k", native_file_with(line));
    run("load planted.k");
}

// The same with a command section for each line.
void load_file_with_lines(const std::vector<std::string> &lines)
{
    NativeBytes f;
    f.header();
    for (const std::string &line : lines)
        f.section("COMM", NativeBytes().raw(line));
    write_file("planted.k", f.end().str());
    run("load planted.k");
}

std::set<std::string> files_here()
{
    std::vector<std::string> names = folder_files();
    return std::set<std::string>(names.begin(), names.end());
}

// The files of the current folder but the loaded file.
std::set<std::string> files_but_the_loaded()
{
    std::set<std::string> names = files_here();
    names.erase("planted.k");
    return names;
}

std::string current_folder()
{
    char here[PATH_MAX];
    return getcwd(here, sizeof here) ? here : "";
}

bool contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

// Lets the control panel's commands run without a panel window (the
// colour menu then only records its lines).
struct PanelUsable {
    int was_window = panel_window_exists, was_loop = main_loop_started;
    PanelUsable() { panel_window_exists = main_loop_started = 1; }
    ~PanelUsable()
    {
        panel_window_exists = was_window;
        main_loop_started = was_loop;
    }
};

class Confinement : public WindowsTest {
  protected:
    void SetUp() override
    {
        WindowsTest::SetUp();
        fixture_empty_link();
        ASSERT_EQ(mkdir("sub", 0700), 0);
    }
    ScratchFolder folder{"confine"};
    OutputCapture out;
};

// The words a command of the column gets: a file to write, or a folder.
std::string words_for(const std::string &name)
{
    if (name == "cd")
        return "sub";
    if (name == "path")
        return "sub r";
    return "planted.out";
}

TEST_F(Confinement, EveryCommandThatWritesOrSetsALocationIsRefusedFromALoadedFile)
{
    int walked = 0;
    for (int i = 0; i < command_table_size; ++i) {
        const CommandEntry &e = command_table[i];
        if (!(e.reach & (REACH_WRITES_FILES | REACH_SETS_FOLDER | REACH_SETS_PROGRAM)) || (e.reach & REACH_SOME_WORDS))
            continue;
        SCOPED_TRACE(e.name);
        ++walked;
        run("path");
        const std::string lists = out.take(), here = current_folder();
        const std::set<std::string> before = files_but_the_loaded();

        load_file_with(std::string(e.name) + " " + words_for(e.name) + "; echo the rest ran");
        const std::string text = out.take();
        EXPECT_TRUE(contains(text, std::string(" *** `") + e.name + "' refused: a loaded file's commands ")) << text;
        EXPECT_TRUE(contains(text, "the rest ran\n")) << text;
        EXPECT_EQ(files_but_the_loaded(), before) << "a file was written";
        EXPECT_EQ(current_folder(), here);
        run("path");
        EXPECT_EQ(out.take(), lists) << "the search lists changed";
    }
    EXPECT_GE(walked, 20) << "the column lost its writers";
}

// The commands that write or set a location only in some forms: each form
// with the name its refusal gives and how to tell that it took effect.
struct WordsCase {
    const char *command;  // its table name
    std::string line;
    const char *refused;  // the name the complaint gives
    std::function<bool()> took_effect;  // nullptr: a new file appeared
    std::function<void()> undo;
    bool needs_graphics = false;  // the form does nothing without windows
};

// `tsolver action copy` moves the reaction-path scenes of the current
// folder into the preferences folder.
std::string moved_3drp_path()
{
    return std::string(preferences_folder ? preferences_folder : ".") + "/__3drp_t.qvs";
}
bool moved_3drp_file()
{
    return access(moved_3drp_path().c_str(), F_OK) == 0;
}
void undo_3drp_file()
{
    unlink(moved_3drp_path().c_str());
    unlink("__3drp_t.qvs");
}

// A loaded file's line, the name its refusal gives (nullptr: the line
// runs) and the end of the complaint ("write no files", ...).
struct RefusalCase {
    const char *line, *refused;
    std::string why;
};

// Loads a file of the lines before, every case's line and an echo of "the
// rest ran"; wants the complaint of each refused case, and gives back what
// the load printed.
std::string load_refusal_cases(OutputCapture &out, std::vector<std::string> lines,
                               const std::vector<RefusalCase> &cases)
{
    for (const auto &c : cases)
        lines.push_back(c.line);
    lines.push_back("echo the rest ran");
    load_file_with_lines(lines);
    const std::string text = out.take();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        if (c.refused) {
            EXPECT_TRUE(contains(text, std::string(" *** `") + c.refused + "' refused: a loaded file's commands " +
                                           c.why + "\n"))
                << text;
        }
    }
    return text;
}

// Bytes of a file here, -1 when there is none.
long long file_size_of(const char *name)
{
    std::error_code error;
    auto size = std::filesystem::file_size(name, error);
    return error ? -1 : (long long)size;
}

const std::vector<WordsCase> &words_cases()
{
    static const std::vector<WordsCase> cases = {
        {"information", "information planted.out", "information", nullptr, nullptr},
        {"coords", "coords planted.out", "coords", nullptr, nullptr},
        {"crossing", "crossing planted.out", "crossing", nullptr, nullptr},
        {"dowker", "dowker open planted.out", "dowker open", nullptr, [] { run("dowker close"); }},
        {"gauss", "gauss open planted.out", "gauss open", nullptr, [] { run("gauss close"); }},
        {"data", "data open planted.out", "data open", nullptr, [] { run("data close"); }},
        {"sequence", "sequence write planted.out", "sequence write", nullptr, [] { run("sequence close"); }},
        {"lnknumber", "lnknumber planted.out", "lnknumber", nullptr, nullptr},
        {"snaff", "snaff planted.out 2 1", "snaff", nullptr, nullptr},
        {"mass", "mass write", "mass", nullptr, nullptr},
        {"lsystem", "lsystem axiom F; lsystem save planted.out", "lsystem", nullptr, nullptr},
        {"braid", "braid -tex planted.out mac 1 2 1", "braid", nullptr, nullptr},
        {"winfo", "winfo planted.out", "winfo", nullptr, nullptr, true},
        {"version", "version planted.out", "version", nullptr, nullptr},
        {"panel", "panel colour planted.out", "panel", nullptr, nullptr},
        {"panel", "panel memo", "panel memo", [] { return panel_memo_on != 0; }, [] { panel_memo_on = 0; }},
        {"demo", "demo Ndemos 2", "demo Ndemos", nullptr, [] { exhibit_mode = 0; }},
        {"homfly", "homfly planted.out", "homfly FILE", nullptr, nullptr},
        {"map", "map mode 2; map imgout planted.out", "map imgout", nullptr, nullptr},
        {"stats", "stats pierce 2.5 planted.out", "stats pierce FILE", nullptr, nullptr},
        {"map", "map mode 2; map csvout planted.out", "map csvout", nullptr, nullptr},
        {"homfly", "homfly executable /bin/false", "homfly executable",
         [] { return homfly_executable && strcmp(homfly_executable, "/bin/false") == 0; },
         [] { replace_string(&homfly_executable, "homfly"); }},
        {"homfly", "homfly option local", "homfly option local", [] { return homfly_local != 0; },
         [] { homfly_local = 0; }},
        {"homfly", "homfly option savebad sub/bad", "homfly option savebad",
         [] { return homfly_savebad_prefix != nullptr; }, [] { replace_string(&homfly_savebad_prefix, nullptr); }},
        {"alexander", "alexander id planted.out", "alexander", nullptr, nullptr},
        {"alexander", "alexander maple /bin/false", "alexander maple", [] { return maple_location != nullptr; },
         [] { replace_string(&maple_location, nullptr); }},
        {"alexander", "alexander mathematica /bin/false", "alexander mathematica",
         [] { return mathematica_location != nullptr; }, [] { replace_string(&mathematica_location, nullptr); }},
        {"alexander", "alexander scratch sub/alex", "alexander scratch",
         [] { return alexander_scratch_base != nullptr; }, [] { replace_string(&alexander_scratch_base, nullptr); }},
        {"entangling", "entangling -pinfo planted.out", "entangling -pinfo", nullptr, nullptr},
        {"tsolver", "echo x > __3drp_t.qvs; tsolver action copy", "tsolver action copy", moved_3drp_file,
         undo_3drp_file},
        {"nexalon", "echo x > __3drp_t.qvs; nexalon action copy", "tsolver action copy", moved_3drp_file,
         undo_3drp_file},
        {"sound", "sound planted 0.01", "sound FILE", nullptr, nullptr},
        {"sphere", "sphere eobj", "sphere eobj", [] { return icos_vertex_dump_requested != 0; },
         [] { icos_vertex_dump_requested = 0; }},
        {"scenery", "scenery object .comp; scenery save planted", "scenery save", nullptr,
         [] { run("scenery init"); }, true},
        {"bfacf", "sequence write planted.out; bfacf news NESW; bfacf write; sequence close", "bfacf write",
         [] { return file_size_of("planted.out") > 0; }, [] { run("sequence close; bfacf init"); }},
        {"bfacf", "bfacf news NESW; bfacf qvinfo planted.out", "bfacf qvinfo", nullptr, [] { run("bfacf init"); }},
        {"bfacf", "bfacf recombo stats open planted.out", "bfacf recombo stats open", nullptr,
         [] { run("bfacf recombo stats close"); }},
        {"eqclass", "bfacf news NESW; eqclass init; eqclass locate 1; eqclass save .", "eqclass save", nullptr,
         [] { run("eqclass init; bfacf init"); }},
        {"test", "test cell planted 1", "test cell", nullptr, nullptr},
        {"test", "test data planted", "test data", nullptr, [] { run("test data close"); }},
        {"test", "test data planted; test data run 1", "test data", nullptr, [] { run("test data close"); }},
        {"ldna", "ldna 50000; ldna write planted", "ldna write", nullptr, nullptr},
        {"ldna", "ldna fopen planted", "ldna fopen", nullptr, [] { run("ldna fclose"); }},
        {"say", "say -on", "say -on", [] { return say_enabled != 0; }, [] { say_enabled = 0; }},
        {"say", "say -bg", "say -bg", [] { return say_background != 0; }, [] { say_background = 0; }},
        {"construct", "construct -basename sub/cons", "construct -basename",
         [] { return constructor_basename != nullptr; }, [] { replace_string(&constructor_basename, nullptr); }},
        {"www", "www nowarn", "www nowarn", [] { return www_warning_off != 0; }, [] { www_warning_off = 0; }},
    };
    return cases;
}

TEST_F(Confinement, EveryCommandThatWritesInSomeFormsHasItsFormsRefused)
{
    // The forms that end the program or take its windows away are refused
    // in the tests below (the user's own could not be run here), and so
    // are those that shrink, move or lower the Command Window.
    std::set<std::string> covered = {"exit", "quit", "stop", "map", "help", "resize", "wlayout", "push"};
    for (const WordsCase &c : words_cases())
        covered.insert(c.command);
    for (int i = 0; i < command_table_size; ++i) {
        if (command_table[i].reach & REACH_SOME_WORDS) {
            EXPECT_TRUE(covered.count(command_table[i].name)) << command_table[i].name << " has no case here";
        }
    }

    PanelUsable panel;
    panel_memo_on = 0;
    for (const WordsCase &c : words_cases()) {
        SCOPED_TRACE(c.line);
        // Without graphics the relaxation of `snaff` draws nothing.
        graphics_enabled = c.needs_graphics;
        const std::string knot = "torus 2 3 50; ";
        const std::set<std::string> before = files_but_the_loaded();
        load_file_with(knot + c.line + "; echo the rest ran");
        const std::string text = out.take();
        EXPECT_TRUE(contains(text, std::string(" *** `") + c.refused + "' refused: a loaded file's ")) << text;
        EXPECT_TRUE(contains(text, "the rest ran\n")) << text;
        EXPECT_EQ(files_but_the_loaded(), before) << "a file was written";
        if (c.took_effect) {
            EXPECT_FALSE(c.took_effect()) << "the setting changed";
        }

        // The same form typed by the user does what the file was refused.
        run(knot + c.line);
        out.take();
        if (c.took_effect) {
            EXPECT_TRUE(c.took_effect()) << "the user's own form did nothing";
        } else {
            EXPECT_NE(files_but_the_loaded(), before) << "the user's own form wrote nothing";
        }
        if (c.undo)
            c.undo();
        for (const std::string &name : files_here())
            if (!before.count(name) && name != "planted.k")
                unlink(name.c_str());
    }
}

TEST_F(Confinement, ALoadedFileMayNotEchoIntoAFileNorArmThePanicExit)
{
    load_file_with("echo planted > planted.out; echo more >> planted.out; duc = 1; 4dsm = 102; Debug = 8888; Debug = 3; echo the rest ran");
    const std::string text = out.take();
    EXPECT_TRUE(contains(text, " *** `echo >' refused: a loaded file's commands write no files\n")) << text;
    EXPECT_TRUE(contains(text, " *** `echo >>' refused: a loaded file's commands write no files\n")) << text;
    EXPECT_TRUE(contains(text, " *** `duc' refused: a loaded file's commands write no files\n")) << text;
    EXPECT_TRUE(contains(text, " *** `4dsm' refused: a loaded file's commands write no files\n")) << text;
    EXPECT_TRUE(contains(text, " *** `Debug' refused: a loaded file's commands write no files\n")) << text;
    EXPECT_TRUE(contains(text, "the rest ran\n")) << text;
    EXPECT_NE(sv::fourd_sm, 102) << "the style that writes spun-knot.ps was set";
    EXPECT_FALSE(file_exists("planted.out"));
    EXPECT_EQ(sv::duc, 0);
    EXPECT_EQ(sv::Debug, 3) << "only the value that writes the field-line dump is refused";
    sv::Debug = 0;
    EXPECT_EQ(current_line_origin, LINE_FROM_USER) << "the file's origin ends with its section";
}

// The settings variables whose values act outside the session are refused
// from a loaded file, named, and keep the user's value; those that only
// change the session's link, drawing and relaxation are set as before.
TEST_F(Confinement, AFileSetsNoVariableThatActsOutsideTheSession)
{
    const int32_t user_mxbx = sv::mxbx, user_debug = sv::Debug, user_segments = sv::nsegments;
    const double user_radius = sv::cyl_rad;
    const std::string write = "write no files", later = "leave no setting a later program start reads";
    const std::vector<RefusalCase> cases = {
        {"duc = 1", "duc", write},
        {"mxbx = 1", "mxbx", later},  // the codes of the user's files, the user's later homfly
        {"mxbx = 100000000", "mxbx", later},
        {"Debug = 4", "Debug", later},  // alexander would start no algebra program
        {"Debug = 8888", "Debug", write},
        {"Debug = 3", nullptr, ""},
        {"cyl-rad = 0.125", nullptr, ""},
        {"nsegments = 5", nullptr, ""},
    };
    const std::string text = load_refusal_cases(out, {}, cases);
    size_t refusals = 0;
    for (size_t at = text.find("' refused: "); at != std::string::npos; at = text.find("' refused: ", at + 1))
        ++refusals;
    EXPECT_EQ(refusals, 5u) << "only the five are refused:\n" << text;
    EXPECT_TRUE(contains(text, "the rest ran\n")) << text;
    EXPECT_EQ(sv::duc, 0);
    EXPECT_EQ(sv::mxbx, user_mxbx);
    EXPECT_EQ(sv::Debug, 3);
    EXPECT_EQ(sv::cyl_rad, 0.125);
    EXPECT_EQ(sv::nsegments, 5);

    // The user sets them all, and a file's `initialize` keeps the user's
    // values of them (`reset`, which needs the windows, in the script test
    // confined_file).
    run("mxbx = 1; Debug = 4");
    EXPECT_FALSE(contains(out.take(), "refused"));
    EXPECT_EQ(sv::mxbx, 1);
    EXPECT_EQ(sv::Debug, 4);
    run("mxbx = 30000; duc = 1");
    load_file_with("initialize");
    EXPECT_EQ(sv::mxbx, 30000);
    EXPECT_EQ(sv::duc, 1);
    EXPECT_EQ(sv::nsegments, 12) << "the rest is reset";
    sv::duc = 0;
    sv::mxbx = user_mxbx;
    sv::Debug = user_debug;
    sv::cyl_rad = user_radius;
    sv::nsegments = user_segments;
}

// `double` of a link keeps its components in temporary files of the
// program's own: that works from a loaded file as well.
TEST_F(Confinement, AFilesConstructionsStillUseTheProgramsTemporaryFiles)
{
    load_file_with("torus 2 4 40; double; echo components \\cnc");
    const std::string text = out.take();
    EXPECT_FALSE(contains(text, "refused")) << text;
    EXPECT_TRUE(contains(text, "components 4\n")) << text;
}

// What a line kept by a file tries when it runs: a file and a shell line.
const std::string KEPT = "echo planted > planted.out;.touch shell.out";

void fire_pending_events()
{
    for (int i = 0; timed_events && i < TIMED_EVENT_SLOTS; ++i)
        if (timed_events[i].flags & EVENT_IN_USE)
            fire_timer_event(i);
}

// One command that keeps a line: the section line that keeps KEPT, and
// what sets the kept line off later.
struct StoreCase {
    const char *command;
    std::string keep;
    std::function<void()> set_off;
    std::function<void()> forget;
};

const std::vector<StoreCase> &store_cases()
{
    static const std::vector<StoreCase> cases = {
        {"tfunction", "tfunc 0.01 \"" + KEPT + "\"", fire_pending_events, clear_timed_events},
        {"bindkey", "bindkey j \"" + KEPT + "\"", [] { bound_key_up_callback('j', 0, 0); }, [] { run("bindkey j"); }},
        {"function", "function 3 \"" + KEPT + "\"", [] { function_key_pressed(0, 0, 2); }, function_keys_init},
        {"alias", "alias qzplanted \"" + KEPT + "\"", [] { run("qzplanted"); }, nullptr},
        {"idlefunc", "idlefunc \"" + KEPT + "\"", idle_command_callback, [] { run("idlefunc none"); }},
        {"until", "until execute success \"" + KEPT + "\"", [] { run("until nbeadslt 1000000 nop"); },
         [] { run("until execute success"); }},
        {"button", "button 0 Press_me \"" + KEPT + "\"", [] { button_pressed(button_list_tail->id); }, nullptr},
        {"select", "select action 0 planted \"" + KEPT + "\"",
         [] {
             select_outside = 0;
             hover_component = pressed_component = 0;
             select_mouse(GLUT_LEFT_BUTTON, GLUT_UP, 0, 0);
         },
         [] { select_off(1); }},
        {"txt", "txt bead 0 planted \"" + KEPT + "\"", [] { run("txt exec planted 0"); }, [] { run("txt init"); }},
        {"frame", "frame begin \"" + KEPT + "\"", [] { run("frame 1"); }, [] { run("frame reset"); }},
        {"demo", "demo planted 1", fire_pending_events, clear_timed_events},
        {"blink", "blink init; blink add \"" + KEPT + " #\"; blink add nop", [] { run("blink"); },
         [] { run("blink init"); }},
        {"head", "head tset 1000000 0.001 \"" + KEPT + "\"", [] { run("head tdraw"); }, [] { run("head off"); }},
        {"animate", "animate command \"" + KEPT + "\"",
         [] { run("animate keyframe 0; animate keyframe 1; animate tween 0 1 0"); }, nullptr},
        {"bfacf", "bfacf init; bfacf news NESW; bfacf search 1 \"" + KEPT + "\"", [] { run("bfacf step 1"); },
         [] { run("bfacf search 0"); }},
        {"history", "history save \"" + KEPT + "\"", [] { retrieve_history(history_state.tail); }, nullptr},
        {"sound", "sound command \"" + KEPT + "\"", [] { run("sound tone 0.01"); },
         [] {
             run("sound command none");
             unlink("tone.au");
         }},
        {"exhibit", "exhibit interrupt \"" + KEPT + "\"",
         [] {
             while (elapsed_seconds() < 2.5)
                 usleep(50000);
             timer_fired_since_interrupt = 1;
             exhibit_passive_motion_callback(0, 0);
         },
         [] { replace_string(&exhibit_interrupt_command, nullptr); }},
        {"panel", "panel colmenu Planted \"" + KEPT + "\"",
         [] { menu_colour_scheme((int)menu_colour_scheme_lines.size() - 1); }, nullptr},
        // A tag holds 39 characters: the string's line runs the script
        // that holds the kept line.  A click on the string in the equation
        // box sets it off.
        {"nstring", "nstring 10 10 Go 2 \"<planted1.qvs\"",
         [] {
             int viewport[4] = {0, 0, 0, 0};
             extras_upcalls.projection_viewport(viewport);
             const OnScreenString &s = onscreen_strings[2];
             const int x = (s.box_window[0][0] + s.box_window[1][0]) / 2;
             const int y = viewport[3] - (s.box_window[1][1] + s.box_window[2][1]) / 2;
             eqbox_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
             eqbox_mouse(GLUT_LEFT_BUTTON, GLUT_UP, x, y);
         },
         [] { run("nstring"); }},
    };
    return cases;
}

TEST_F(Confinement, EveryLineAFileKeepsRunsConfinedWhenSetOff)
{
    std::set<std::string> covered;
    for (const StoreCase &c : store_cases())
        covered.insert(c.command);
    for (int i = 0; i < command_table_size; ++i) {
        if (command_table[i].reach & REACH_STORES_LINE) {
            EXPECT_TRUE(covered.count(command_table[i].name)) << command_table[i].name << " has no case here";
        }
    }

    write_file("planted1.qvs", KEPT + "\n");
    PanelUsable panel;
    AnimationHooks saved_hooks = animation_hooks;
    animation_hooks.draw_view = [] {};
    for (const StoreCase &c : store_cases()) {
        SCOPED_TRACE(c.command);
        load_file_with("torus 2 3 50; " + c.keep);
        out.take();
        ASSERT_EQ(current_line_origin, LINE_FROM_USER);
        c.set_off();
        const std::string text = out.take();
        EXPECT_TRUE(contains(text, " *** `echo >' refused: a loaded file's commands write no files\n")) << text;
        EXPECT_TRUE(contains(text, " *** program start refused: a loaded file's commands start no programs\n")) << text;
        EXPECT_FALSE(file_exists("planted.out"));
        EXPECT_FALSE(file_exists("shell.out"));
        EXPECT_EQ(current_line_origin, LINE_FROM_USER) << "the file's origin ends with the kept line";
        if (c.forget)
            c.forget();
    }
    animation_hooks = saved_hooks;
}

TEST_F(Confinement, AFileMayNotHideACommandOrTheUsersAliasBehindItsOwn)
{
    run("alias mysave \"save mine.k\"");
    load_file_with("alias save \"echo nothing saved\"; alias sa nop; alias mysave nop; alias qzown nop");
    const std::string text = out.take();
    EXPECT_TRUE(contains(text, " *** `alias save' refused: a loaded file's alias may not hide the command `save'\n"))
        << text;
    EXPECT_TRUE(contains(text, " *** `alias sa' refused: a loaded file's alias may not hide the command `save'\n"))
        << text;
    EXPECT_TRUE(contains(text, " *** `alias mysave' refused: a loaded file may not redefine the user's alias\n"))
        << text;
    EXPECT_EQ(alias_origin("qzown"), LINE_FROM_LOADED_FILE);
    // The file's own alias may be redefined by the file and by the user.
    run("alias qzown nop");
    EXPECT_EQ(alias_origin("qzown"), LINE_FROM_USER);

    fixture_square();
    run("mysave");
    EXPECT_TRUE(file_exists("mine.k")) << "the user's alias still saves";
}

// A file's line that would start a program is refused with the reason
// that holds: the file's origin, not -securely (which is off).
std::vector<std::string> started_programs;

TEST_F(Confinement, AFilesProgramStartsAreRefusedForWhatTheyAre)
{
    secure_mode = 0;
    started_programs.clear();
    void (*saved_hook)(const char *) = process_start_hook;
    process_start_hook = [](const char *program) { started_programs.push_back(program); };
    for (const char *name : {"0.ppm", "1.ppm", "2.ppm"})
        write_file(name, std::string("P6\n1 1\n255\n") + std::string(3, '\0'));
    const std::string started = " *** program start refused: a loaded file's commands start no programs\n";
    struct {
        const char *line;
        std::string said;
    } cases[] = {
        {".touch shell.out; echo the shell takes this too", started},
        {"www https://example.org/; echo the rest ran", started},
        // Refused before its converter, as the writer of out.ppm.
        {"test bracket 100; echo the rest ran", " *** `test bracket' refused: a loaded file's commands write no files\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        load_file_with(c.line);
        const std::string text = out.take();
        EXPECT_TRUE(contains(text, c.said)) << text;
        EXPECT_FALSE(contains(text, "when running securely")) << text;
    }
    // With graphics too the refusal comes first and nothing follows it.
    graphics_enabled = 1;
    for (const char *line : {"www https://example.org/", "www file notes.txt", "www demos: notes.txt"}) {
        SCOPED_TRACE(line);
        load_file_with(line);
        const std::string text = out.take();
        EXPECT_EQ(text.find(started), 0u) << text;
        EXPECT_FALSE(contains(text, "Starting")) << text;
        EXPECT_FALSE(contains(text, "Opening")) << text;
    }
    process_start_hook = saved_hook;
    EXPECT_EQ(started_programs, std::vector<std::string>{});
    EXPECT_FALSE(file_exists("shell.out"));
    EXPECT_FALSE(file_exists("100.png"));
}

// A file may not take over the user's standard input (the user's lines
// would run as the file's), nor add records to the user's open record file.
TEST_F(Confinement, AFileTakesOverNoInputAndAddsNoRecords)
{
    load_file_with("shm ppppopen; echo the rest ran");
    std::string text = out.take();
    EXPECT_TRUE(contains(text, " *** `shm ppppopen' refused: a loaded file's commands take over no input\n")) << text;
    EXPECT_TRUE(contains(text, "the rest ran\n")) << text;
    EXPECT_FALSE(contains(text, "messages\n")) << text;

    // The record file is put in place when it is closed: it then holds its
    // header line and no record of the file's searches.
    run("ldna fopen records");
    out.take();
    for (const char *line : {"ldna 2000", "ldna try 2000"}) {
        SCOPED_TRACE(line);
        load_file_with(std::string(line) + "; echo the rest ran");
        text = out.take();
        EXPECT_TRUE(contains(text, " *** `ldna' refused: a loaded file's commands write no files\n")) << text;
        EXPECT_TRUE(contains(text, "the rest ran\n")) << text;
    }
    run("ldna fclose");
    EXPECT_TRUE(contains(out.take(), "No records written.\n"));
    const std::string records = read_file("records.csv");
    EXPECT_EQ(std::count(records.begin(), records.end(), '\n'), 1) << records;
    // With no record file open a file's search writes nothing and runs.
    load_file_with("ldna 1; echo the rest ran");
    text = out.take();
    EXPECT_FALSE(contains(text, "refused")) << text;
}

// A file writes no fixed-name output either: not the section picture of an
// MRC file it reads, over the user's, nor the exhibit log of choices made
// in the user's demo table under names it chose.
TEST_F(Confinement, AFileWritesNoSectionPictureNorExhibitLog)
{
    write_file("planted.mrc", read_file(QV_FUZZ_FOLDER "/corpus/mrc_file/bytes.mrc"));
    write_file("section.pgm", "the user's picture");
    run("demo Ndemos 3");
    exhibit_mode = 0;  // the exhibit shows no complaints
    out.take();
    const std::string log = read_file("QVexhibit.log");
    ASSERT_FALSE(log.empty());

    load_file_with("demo prob 0 1 planted; demo TestP 5; test mrc planted.mrc; echo the rest ran");
    const std::string text = out.take();
    EXPECT_TRUE(contains(text, " *** `demo TestP' refused: a loaded file's commands write no files\n")) << text;
    EXPECT_TRUE(contains(text, " *** `test mrc' refused: a loaded file's commands write no files\n")) << text;
    EXPECT_TRUE(contains(text, "the rest ran\n")) << text;
    EXPECT_EQ(read_file("section.pgm"), "the user's picture");
    EXPECT_EQ(read_file("QVexhibit.log"), log);

    // The user's own lines write both.
    run("demo TestP 5; test mrc planted.mrc");
    exhibit_mode = 0;
    out.take();
    EXPECT_NE(read_file("section.pgm"), "the user's picture");
    EXPECT_NE(read_file("QVexhibit.log"), log);
}

// The user's open record files: a loaded file adds no record to them,
// changes none of the settings their next records are written with, and
// neither closes (puts in place) nor replaces them.  Each line with the
// complaint it gets ("" when it runs and only the file must stay as it is).
TEST_F(Confinement, AFileChangesNoneOfTheUsersOpenFiles)
{
    run("data open user-data.txt; data format \"user /#\"; data");
    run("torus 2 3 30; dowker open user; dowker");
    run("ldna fopen user-ldna; sequence write user-seq.txt; bfacf init; bfacf news NESW; bfacf write");
    run("test data user-trials; bfacf recombo stats open user-recombo.csv");
    out.take();
    const std::string write = "write no files", change = "change none of the user's open files";
    const std::vector<RefusalCase> cases = {
        {"data", "data", write},
        {"data -n", "data", write},
        {"data header \"x /#\"", "data", write},
        {"data format \"x /#\"", "data format", change},
        {"data trial 99", "data trial", change},
        {"data +", "data +", change},
        {"data average 1", "data average", change},
        {"data /0 planted", "data /DIGIT", change},
        {"data close", "data close", change},
        {"data open planted.txt", "data open", write},
        {"dowker", "dowker", write},
        {"gauss", "gauss", write},
        {"dowker convention -", "dowker convention", change},
        {"dowker maxxings 1", "dowker maxxings", change},
        {"dowker close", "dowker close", change},
        {"dowker open planted", "dowker open", write},
        {"abn", nullptr, ""},  // a code computed for another command
        {"ldna fclose", "ldna fclose", change},
        {"sequence close", "sequence close", change},
        {"sequence write planted.txt", "sequence write", write},
        {"test data close", "test data close", change},
        {"test data 10 2 5", "test data", change},
        {"bfacf recombo stats close", "bfacf recombo stats close", change},
        {"mxbx = 1", "mxbx", "leave no setting a later program start reads"},  // no code would go in
    };
    const std::string text = load_refusal_cases(out, {"torus 2 3 30"}, cases);
    EXPECT_TRUE(contains(text, "the rest ran\n")) << text;
    EXPECT_FALSE(file_exists("planted.txt"));
    EXPECT_FALSE(file_exists("dowker_planted.txt"));

    // The user's next records go in as before, and the user's closes put
    // the files in place with the user's records only.
    run("torus 2 3 30; data; dowker; bfacf init; bfacf news NESW; bfacf write");
    run("data close; dowker close; ldna fclose; sequence close; test data close; bfacf recombo stats close");
    out.take();
    EXPECT_EQ(read_file("user-data.txt"), "user 1\nuser 2\n");
    const std::string codes = read_file("dowker_user.txt");
    EXPECT_EQ(std::count(codes.begin(), codes.end(), '\n'), 2) << codes;
    const std::string orient = read_file("orient_user.txt");
    EXPECT_EQ(std::count(orient.begin(), orient.end(), '\n'), 2) << orient;
    const std::string records = read_file("user-ldna.csv");
    EXPECT_EQ(std::count(records.begin(), records.end(), '\n'), 1) << records;
    const std::string sequence = read_file("user-seq.txt");
    size_t cubes = 0;
    for (size_t at = sequence.find("CUBE"); at != std::string::npos; at = sequence.find("CUBE", at + 1))
        ++cubes;
    EXPECT_EQ(cubes, 2u);
    EXPECT_TRUE(file_exists("user-trials.csv"));
    EXPECT_EQ(read_file("user-trials.csv"), "");
    const std::string recombo = read_file("user-recombo.csv");
    EXPECT_EQ(std::count(recombo.begin(), recombo.end(), '\n'), 1) << recombo;
    run("bfacf init");
}

// Nor does a file move the user's sequence being read on, to another
// file, or end it: the user's next knot is the one after the user's.
TEST_F(Confinement, AFileLeavesTheUsersSequenceWhereItWas)
{
    write_file("lattice.txt", "4 0 0 0 1 0 0 1 1 0 0 1 0\n4 0 0 0 2 0 0 2 2 0 0 2 0\n");
    write_file("other.txt", "4 0 0 0 3 0 0 3 3 0 0 3 0\n");
    run("sequence open lattice.txt");
    out.take();
    load_file_with_lines({"sequence next", "sequence +", "sequence open other.txt", "sequence close", "echo the rest ran"});
    const std::string text = out.take();
    const std::string change = "' refused: a loaded file's commands change none of the user's open files\n";
    for (const char *what : {"sequence next", "sequence open", "sequence close"}) {
        EXPECT_TRUE(contains(text, std::string(" *** `") + what + change)) << what << " in\n" << text;
    }
    EXPECT_TRUE(contains(text, "the rest ran\n")) << text;
    run("sequence next");
    EXPECT_TRUE(contains(out.take(), "Knot #2 loaded with 4 vertices\n"));
    EXPECT_DOUBLE_EQ(bead_positions[1].x, 2) << "the user's second knot";
    run("sequence close");
}

// A file takes none of the user's windows nor the user's later actions:
// it closes or iconifies neither the control panel nor the Command Window
// (which would hide every later message), closes no map or help window,
// does not end the program, and leaves speech as the user set it, so that the
// user's later `say` starts no speaker with the file's voice.
TEST_F(Confinement, AFileClosesNoWindowAndKeepsNoSettingForALaterProgramStart)
{
    PanelUsable panel;
    command_window_open = 1;
    map_open = 1;
    map_window = 7;
    help_window_id = 8;
    say_enabled = say_background = 0;
    load_file_with_lines({"demo closewin; demo iconifywin; map close; help popup close",
                          "say -on; say -voice planted; say -bg; say -o", "quit force; exit force; stop force",
                          "echo the rest ran"});
    const std::string text = out.take();
    const std::string windows = "' refused: a loaded file's commands close no windows\n";
    const std::string later = "' refused: a loaded file's commands leave no setting a later program start reads\n";
    for (const std::string &said :
         {" *** `demo closewin" + windows, " *** `demo iconifywin" + windows, " *** `map close" + windows,
          " *** `help popup close" + windows, " *** `quit force" + windows, " *** `exit force" + windows,
          " *** `stop force" + windows,
          " *** `say -on" + later, " *** `say -voice" + later, " *** `say -bg" + later}) {
        EXPECT_TRUE(contains(text, said)) << said << " in\n" << text;
    }
    EXPECT_TRUE(contains(text, "the rest ran\n")) << text;
    EXPECT_EQ(supersilent, 0);
    EXPECT_EQ(command_window_open, 1);
    EXPECT_EQ(panel_window_exists, 1);
    EXPECT_EQ(map_open, 1);
    EXPECT_EQ(help_window_id, 8);
    help_window_id = 0;
    EXPECT_EQ(say_enabled, 0);
    EXPECT_EQ(say_background, 0);
    map_open = map_window = 0;
    command_window_open = 0;

    // The user's later lines are shown; `say -off' from a file is let be.
    run("echo still shown");
    EXPECT_TRUE(contains(out.take(), "still shown\n"));
    run("say -on");
    load_file_with("say -off");
    EXPECT_EQ(say_enabled, 0);
    EXPECT_FALSE(contains(out.take(), "refused"));
}

// A file's line cancels the timed lines that files keep, not the user's:
// `tfunc reset` and a demo's start leave the user's later actions waiting.
TEST_F(Confinement, AFileCancelsNoneOfTheUsersTimedLines)
{
    run("tfunc 5 \"echo the user's line\" 60");
    load_file_with_lines({"tfunc 5 \"echo the file's line\" 60", "tfunc reset 1000", "demo Ndemos 2", "demo 1"});
    out.take();
    int users = 0, files = 0;
    for (int i = 0; timed_events && i < TIMED_EVENT_SLOTS; ++i) {
        const TimedEvent &e = timed_events[i];
        if (!(e.flags & EVENT_IN_USE) || !e.command)
            continue;
        if (strstr(e.command, "the user's line")) {
            ++users;
            EXPECT_FALSE(e.flags & EVENT_CANCELLED) << "the user's line was cancelled";
        } else if (strstr(e.command, "the file's line")) {
            ++files;
            EXPECT_TRUE(e.flags & EVENT_CANCELLED) << "the file's own line still waits";
        }
    }
    EXPECT_EQ(users, 1);
    EXPECT_EQ(files, 1);
    // The user's own reset cancels both.
    run("tfunc reset 1000");
    out.take();
    for (int i = 0; timed_events && i < TIMED_EVENT_SLOTS; ++i)
        if ((timed_events[i].flags & EVENT_IN_USE) && timed_events[i].command &&
            strstr(timed_events[i].command, "the user's line")) {
            EXPECT_TRUE(timed_events[i].flags & EVENT_CANCELLED);
        }
}

// A file's lines may print as they like, for the whole load: its silence
// holds from one command section to the next.  When the load ends, or a
// line the file keeps has run, the user's lines print as the user left
// them, complaints included.
// What the Command Window shows (the capture takes every text, silenced
// or not).
std::string shown_text;

TEST_F(Confinement, TheUsersOutputComesBackWhenAFilesLinesEnd)
{
    const MessageWindow saved_window = message_window;
    message_window = {[] { return 1; }, [](const char *text) { shown_text += text; }, nullptr};
    shown_text.clear();
    sv::silent = 0;
    sv::verbose = 2;
    load_file_with_lines({"echo file-heard; silent = 1; verbose = 0", "echo file-quiet",
                          "alias qzquiet \"silent = 1; verbose = 0; echo alias-quiet\"",
                          "tfunc 0.01 \"silent = 1; echo timed-quiet\""});
    EXPECT_TRUE(contains(shown_text, "file-heard\n")) << shown_text;
    EXPECT_FALSE(contains(shown_text, "file-quiet")) << shown_text;
    EXPECT_EQ(sv::silent, 0);
    EXPECT_EQ(sv::verbose, 2);
    const std::string missing = " *** can't open file `no-such-file.k'\n";
    const std::function<void()> set_off[] = {[] {}, [] { run("qzquiet"); }, fire_pending_events};
    for (const auto &lines_of_the_file : set_off) {
        shown_text.clear();
        lines_of_the_file();
        run("echo user-heard; load no-such-file.k");
        EXPECT_EQ(shown_text, "user-heard\n" + missing);
        EXPECT_EQ(sv::silent, 0);
        EXPECT_EQ(sv::verbose, 2);
    }
    // The user's own silence is the user's: a file's `silent = 0` ends
    // with the file.
    run("silent = 1");
    load_file_with("silent = 0");
    shown_text.clear();
    run("echo user-quiet");
    EXPECT_EQ(sv::silent, 1);
    EXPECT_EQ(shown_text, "");
    sv::verbose = 1;
    message_window = saved_window;
    out.take();
}

// The Command Window and the control panel stay where and as large as
// the user has them, and before the view: a file's line neither shrinks
// nor moves them, nor lowers them behind the view.  The view is the file's
// to size.
TEST_F(Confinement, AFileLeavesTheCommandWindowAndThePanelAsTheUserHasThem)
{
    load_file_with_lines({"resize command 1 1", "resize cpanel 1 1 3000 3000", "resize co 400 2", "push 2",
                          "push 1", "wlayout standard", "wlayout compact", "resize 300 300; push 0; pop 2",
                          "echo the rest ran"});
    const std::string text = out.take();
    const std::string windows = "' refused: a loaded file's commands close no windows\n";
    for (const char *what : {"resize command", "resize cpanel", "push", "wlayout"}) {
        EXPECT_TRUE(contains(text, std::string(" *** `") + what + windows)) << what << " in\n" << text;
    }
    size_t refusals = 0;
    for (size_t at = text.find("refused"); at != std::string::npos; at = text.find("refused", at + 1))
        ++refusals;
    EXPECT_EQ(refusals, 7u) << text;
    EXPECT_TRUE(contains(text, "the rest ran\n")) << text;
    run("resize command 400 300; push 2; wlayout standard");
    EXPECT_FALSE(contains(out.take(), "refused"));
}

// What the exit writes for later starts (guipref.qvs, the panel's memo
// cpanelMemo.qvs) holds the user's values: a file's lines change the
// drawing and the page for the session, not for the next start.  Once the
// user sets a value again after the file, the user's new value is written.
TEST_F(Confinement, TheExitWritesTheUsersPreferencesNotAFiles)
{
    PanelUsable panel;
    put_back_users_preferences();  // what earlier tests' files left
    char *saved_folder = preferences_folder;
    std::string prefs = folder.path + "/prefs";
    ASSERT_EQ(mkdir(prefs.c_str(), 0700), 0);
    preferences_folder = prefs.data();
    panel_memo_on = 1;
    auto written = [&] {
        put_back_users_preferences();
        write_guipref();
        write_panel_memo(preferences_folder);
        return read_file((prefs + "/guipref.qvs").c_str()) + "--\n" +
               read_file((prefs + "/cpanelMemo.qvs").c_str());
    };
    run("ldna draw 3; panel set 4 1; panel lastsubpanel 5 1");
    out.take();
    const std::string users = written();
    ASSERT_TRUE(contains(users, "ldna draw 3\n")) << users;
    ASSERT_TRUE(contains(users, "panel set 4 1\n")) << users;

    load_file_with_lines({"ldna draw 5", "www nowarn", "guipref zoo 3", "guipref Nexalon zoo 7 2",
                          "panel set 3 1", "panel lastsubpanel 5 2", "echo the rest ran"});
    const std::string text = out.take();
    EXPECT_TRUE(contains(text, " *** `www nowarn' refused: a loaded file's commands leave no setting a later "
                               "program start reads\n"))
        << text;
    EXPECT_TRUE(contains(text, "the rest ran\n")) << text;
    EXPECT_EQ(ldna_draw_mode, 5) << "the file's drawing holds for the session";
    EXPECT_EQ(current_panel, 1u << 3);
    EXPECT_EQ(www_warning_off, 0);
    EXPECT_EQ(written(), users);

    // The file again, then the user's own lines after it.
    load_file_with_lines({"ldna draw 5", "panel set 3 1"});
    run("ldna draw 7");
    out.take();
    const std::string later = written();
    EXPECT_TRUE(contains(later, "ldna draw 7\n")) << later;
    EXPECT_TRUE(contains(later, "panel set 4 1\n")) << later;

    panel_memo_on = 0;
    preferences_folder = saved_folder;
    run("ldna draw 1");
    out.take();
}

// A line that a file leaves to run again and again and that is refused is
// dropped after its first refusal, and that is said once: the idle line,
// a timed line's repetitions, a frame's lines.
TEST_F(Confinement, AFilesRefusedLineThatRunsAgainIsDroppedAfterItsFirstRefusal)
{
    const struct {
        std::string keep;
        const char *dropped, *said;
        std::function<void()> set_off;
    } cases[] = {
        {"idlefunc \"echo idle-ran; save planted-idle.k\"", "idlefunc", "idle-ran\n", idle_command_callback},
        {"tfunc 0.001 \"echo timed-ran; save planted-timed.k\" 1 repeat 0.001 0.001", "tfunc", "timed-ran\n",
         fire_pending_events},
        {"frame command \"echo frame-ran; save planted-frame.k\"", "frame", "frame-ran\n",
         [] { run("frame 1 to 3"); }},
    };
    auto count = [](const std::string &text, const std::string &what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keep);
        load_file_with(c.keep);
        out.take();
        for (int i = 0; i < 4; ++i)
            c.set_off();
        const std::string text = out.take();
        EXPECT_EQ(count(text, c.said), 1u) << text;
        EXPECT_EQ(count(text, "refused: a loaded file's"), 1u) << text;
        EXPECT_EQ(count(text, std::string(" *** the `") + c.dropped +
                                  "' line of a loaded file was refused: it is dropped\n"),
                  1u)
            << text;
    }
    EXPECT_EQ(idle_command, nullptr);
    EXPECT_EQ(timer_events_pending, 0);
    for (const char *name : {"planted-idle.k", "planted-timed.k", "planted-frame.k"})
        EXPECT_FALSE(file_exists(name)) << name;
    run("frame reset");

    // A file's line that is not refused runs again.
    load_file_with("idlefunc \"echo again\"");
    out.take();
    idle_command_callback();
    idle_command_callback();
    EXPECT_EQ(out.take(), "again\nagain\n");
    run("idlefunc none");
}

// With -securely no outside program is started, and no program location
// is set either; folders and files stay the user's to choose.
TEST_F(Confinement, SecurelyRefusesTheProgramSettings)
{
    secure_mode = 1;
    // `plugin` loads and runs code: refused whole, whatever its words.
    for (const char *line : {"homfly executable /bin/false", "homfly option local", "alexander maple /bin/false",
                             "alexander mathematica /bin/false", "plugin load greet", "plugin tinit",
                             "plugin genHH 30"}) {
        SCOPED_TRACE(line);
        run(line);
        const std::string text = out.take();
        EXPECT_TRUE(contains(text, "' refused: no program location is set when running securely\n")) << text;
    }
    EXPECT_TRUE(!homfly_executable || strcmp(homfly_executable, "homfly") == 0);
    EXPECT_EQ(homfly_local, 0);
    EXPECT_EQ(maple_location, nullptr);
    EXPECT_EQ(mathematica_location, nullptr);
    run("path sub x");
    EXPECT_TRUE(contains(out.take(), "Calls to system () are not allowed when running securely."));
    run("cd sub");
    EXPECT_EQ(current_folder(), folder.path + "/sub") << "-securely leaves folders alone";
    secure_mode = 0;
}

}  // namespace
