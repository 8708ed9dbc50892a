// Start-up, command-line options and exit.
//
// Options are read once, left to right; each word is matched by
// abbreviation.  Options with arguments are tried first, when enough words
// follow (-Tile needs three, -par and -sizescreen two, -font, -fpath,
// -folder and -start one); otherwise every flag option that the word
// abbreviates takes effect, so "-s" alone sets every flag beginning "-s".
// Words that match nothing are ignored.
#include "command/startup.h"

#include <GL/glut.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "command/keyboard.h"
#include "command/resources.h"
#include "command/timers.h"
#include "common/random.h"
#include "edit/edit.h"
#include "export/export.h"
#include "extras/extras.h"
#include "model/byte_order.h"
#include "common/process.h"
#include "model/files.h"
#include "model/link.h"
#include "panel/panel.h"
#include "lattice/lattice.h"
#include "physics/data_file.h"
#include "physics/dt_codes.h"
#include "physics/energy.h"
#include "physics/integrators.h"
#include "render/gl_state.h"
#include "render/render.h"
#include "tools/tools.h"

// Turns a process launch into a running program and later ends it in order. quorvane_main installs
// the signal handling and calls quorvane_start, which sets defaults, lets the command line
// override them, opens the view window when graphics are on, finds the home and runs the scripts.
// Control then passes to the GLUT main loop or to the standard-input loop, and finishes in
// exit_program_with_status. The steps talk through globals: options mostly just set flags or
// display_mode bits that later steps read, so each default must come before the options and each
// use after them.
int pixel_shift_red = 24, pixel_shift_green = 16, pixel_shift_blue = 8, pixel_shift_alpha = 0;

int cel_mode = 0;
// Only a request: the file is opened as the last step of quorvane_start, so messages printed
// earlier in start-up are not in the log.
int log_requested = 0;
int keepdir_flag = 0;
char panel_font_name[32] = "";
char *panel_font_path = nullptr;
double panel_scale = 1.0;
char *start_folder = nullptr;
char *start_command = nullptr;

// The GLUT window mode wanted. -stencil, -accum and -stereo add bits while the options are read;
// the last two are taken out again before the window is made if the display cannot give them.
unsigned display_mode = GLUT_DOUBLE | GLUT_DEPTH;
char *initial_folder = nullptr;
// Judged by choose_working_folder from the folder alone: 1 unless the program began in "/", which
// is taken as a start from a desktop icon.
int started_from_command_line = 0;
int started_in_install_folder = 0;
int main_loop_started = 0;
// Remembers that -silent was given, separately from sv::silent, which a script may change.
int silent_option = 0;
double start_time = 0;
int32_t startup_background = 0;

static const char *const PROGRAM_NAME = "Quorvane";
static const int RETURN_FOLDER_MAX = 444;
// The folder start-up was run in, to return to after the desktop rule.
static char return_folder[RETURN_FOLDER_MAX + 1] = "";

// ---------------------------------------------------------------------------
// Environment and host
// ---------------------------------------------------------------------------

static void copy_name_part(char *out, const char *name)
{
    // Keeps the text before the first dot, so "node7.lab.org" gives "node7". At most 19 characters
    // are copied, so `out` needs room for 20 bytes with the closing zero.
    size_t n = strcspn(name, ".");
    if (n > 19)
        n = 19;
    memcpy(out, name, n);
    out[n] = 0;
}

static void read_environment()
{
    // Must run before print_version_line, which prints this name.
    platform_name = running_on_intel() ? "Linuxi" : "Linux";
    // An empty HOME names no folder.
    const char *home = getenv("HOME");
    // With no usable HOME, home_dir is given a null, which choose_working_folder tests for before
    // it builds the Desktop path.
    replace_string(&home_dir, home && *home ? home : nullptr);
    if (running_on_intel()) {
        // The shifts place each colour in a 32-bit word so that the bytes in memory run red,
        // green, blue, alpha. For bytes 11 22 33 44 (hex) a little-endian machine needs the word
        // 0x44332211, hence red at 0 and alpha at 24; the defaults, red at 24 and alpha at 0, give
        // 0x11223344 for big-endian machines.
        pixel_shift_red = 0;
        pixel_shift_green = 8;
        pixel_shift_blue = 16;
        pixel_shift_alpha = 24;
    }
    // gethostname need not end a name that it cuts short. The buffer starts zeroed and the call is
    // told one byte less, so the last byte stays zero and the text is ended in every case.
    char name[256] = "";
    if (gethostname(name, sizeof name - 1) == 0)
        copy_name_part(host_name, name);
    char domain[256] = "";
    if (getdomainname(domain, sizeof domain - 1) == 0)
        snprintf(domain_name, sizeof domain_name, "%s", domain);
}

// ---------------------------------------------------------------------------
// Command-line options
// ---------------------------------------------------------------------------

static void print_arguments(char **argv)
{
    // Relies on the null that ends argv, so no count is needed; word 0 is the program's own name.
    for (int k = 0; argv[k]; ++k)
        printf("%d: %s\n", k, argv[k]);
    fflush(stdout);
}

// The flag options, in the order they are tested.
struct FlagOption {
    const char *name;
    // Gets the word as typed, perhaps abbreviated, and the whole argument list. Most entries need
    // neither; -singlebuffer quotes the word and -args prints the list.
    void (*apply)(const char *word, char **argv);
};

// Every entry is tested against a word, with no stop at the first match, so "-no" applies
// -nopanel, -nomonitor, -nographics and -noroot together. A new name therefore also joins the
// abbreviations it shares with older ones.
static const FlagOption flag_options[] = {
    {"-stencil", [](const char *, char **) { display_mode |= GLUT_STENCIL; }},
    {"-accum",
     [](const char *, char **) {
         display_mode |= GLUT_ACCUM;
         printf("enabling accumulation buffer\n");
         fflush(stdout);
     }},
    {"-ortho",
     [](const char *, char **) {
         // A narrow view angle from far away makes the perspective almost vanish, which imitates a
         // parallel projection. The two values belong together: the small angle alone would show
         // only a small part of the scene. gl_state_init takes both up when the window opens.
         sv::fov = 5;
         sv::v_dist = 102.2;
     }},
    {"-keepdir", [](const char *, char **) { keepdir_flag = 1; }},
    {"-echo", [](const char *, char **) { echo_input = 1; }},
    {"-paneltoback", [](const char *, char **) { panel_to_back = 1; }},
    {"-nopanel", [](const char *, char **) { panel_enabled = 0; }},
    {"-vjmode", [](const char *, char **) { vjmode = 1; }},
    {"-nomonitor", [](const char *, char **) { command_window_enabled = 0; }},
    {"-exhibit",
     [](const char *, char **) {
         // Besides these two switches, exhibit_mode itself keeps quorvane_start from opening the
         // other windows and menus, and makes choose_working_folder skip the move to the Desktop.
         panel_enabled = 0;
         command_window_enabled = 0;
         exhibit_mode = 1;
     }},
    {"-shm", [](const char *, char **) { shm_enabled = 1; }},
    {"-cel", [](const char *, char **) { cel_mode = 1; }},
    {"-args", [](const char *, char **argv) { print_arguments(argv); }},
    {"-securely", [](const char *, char **) { secure_mode = 1; }},
    {"-silent",
     [](const char *, char **) {
         sv::silent = 1;
         // run_startup_scripts(true) needs this second flag to put -silent back after each script.
         silent_option = 1;
     }},
    {"-supersilent", [](const char *, char **) { supersilent = 1; }},
    {"-Dnop", [](const char *, char **) { dnop_flag = 1; }},
    {"-nographics", [](const char *, char **) { graphics_enabled = 0; }},
    {"-dographics", [](const char *, char **) { graphics_enabled = 1; }},
    {"-duc", [](const char *, char **) { sv::duc = 1; }},
    {"-graphmode", [](const char *, char **) { sv::HVA = 1; }},
    {"-molmode", [](const char *, char **) { sv::HVA = 1; }},
    {"-debug", [](const char *, char **) { sv::Debug = 1; }},
    {"-stdin", [](const char *, char **) { stdin_mode = 1; }},
    {"-singlebuffer",
     [](const char *word, char **) {
         fprintf(stderr,
                 "\n\n  *** Command line option `%s' is no longer supported, use `sbuff' command instead.\n\n", word);
     }},
    {"-sstereo",
     [](const char *, char **) {
         sstereo_on = 1;
         txt_subwindows = 1;
     }},
    {"-stereo",
     [](const char *, char **) {
         // Set together with the GLUT_STEREO bit; drop_stereo_if_impossible clears both, so the
         // two must stay in step.
         hardware_stereo_on = 1;
         display_mode |= GLUT_STEREO;
     }},
    {"-root", [](const char *, char **) { root_mode = 1; }},
    {"-noroot", [](const char *, char **) { root_mode = 0; }},
    {"-log", [](const char *, char **) { log_requested = 1; }},
};

static void set_parameter_option(const char *name, const char *value_word)
{
    // The parser is given a copy in a local buffer, so argv's own text is untouched and the
    // message below can quote the value as typed. A value longer than the buffer is cut.
    char value[WORD_SLOT];
    snprintf(value, sizeof value, "%s", value_word);
    int32_t iv = 0;
    double rv = 0;
    // The value is read both as an integer and as a real, and both are handed to set_parameter
    // along with the name.
    parse_setting_value(value, &iv, &rv);
    if (!set_parameter(name, iv, rv))
        return;
    // Tested after the setting has been made, so the message follows the value of verbose that is
    // now in force.
    if (sv::verbose) {
        snprintf(message_buffer, sizeof message_buffer, "\nSetting %s to %s\n", name, value_word);
        print_message(message_buffer);
    }
}

void read_command_line_options(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const char *w = argv[i];
        // The number of words left after this one: with argc 4 and i 1 it is 2. Each option below
        // checks it before reading its arguments, so argv is not read past its end.
        int after = argc - 1 - i;
        // With fewer than three words left the test fails, and the word goes on to the tests
        // below. The words after it are then looked at as options in their own right.
        if (after >= 3 && match_prefix(w, "-Tile")) {
            tile_layout = {1, atoi(argv[i + 1]), atoi(argv[i + 2]), abs(atoi(argv[i + 3]))};
            root_mode = 1;
            i += 3;
            continue;
        }
        // The same letters can mean different options by what follows: "-p a b" is -par, but "-p"
        // with a single word after it falls through to the flag -paneltoback.
        if (after >= 2 && match_prefix(w, "-par")) {
            set_parameter_option(argv[i + 1], argv[i + 2]);
            i += 2;
            continue;
        }
        // Comes before -start, so "-s" with two or more words after it is -sizescreen, and with
        // just one word after it is -start.
        if (after >= 2 && match_prefix(w, "-sizescreen")) {
            set_screen_size_request(atoi(argv[i + 1]), atoi(argv[i + 2]));
            i += 2;
            continue;
        }
        if (after >= 1) {
            // The order settles shared abbreviations: "-f" and "-fo" mean -font, "-fp" is enough
            // for -fpath, and -folder needs at least "-fol".
            if (match_prefix(w, "-font")) {
                // The pre-increment takes the argument and moves i onto it, so the loop's own step
                // goes on to the word after. A name longer than 31 characters is cut.
                snprintf(panel_font_name, sizeof panel_font_name, "%s", argv[++i]);
                continue;
            }
            if (match_prefix(w, "-fpath")) {
                replace_string(&panel_font_path, argv[++i]);
                continue;
            }
            if (match_prefix(w, "-folder")) {
                replace_string(&start_folder, argv[++i]);
                continue;
            }
            // With a word after it, "-st" is taken here and never reaches -stencil, -stdin or
            // -stereo; those need a longer spelling such as "-ste".
            if (match_prefix(w, "-start")) {
                replace_string(&start_command, argv[++i]);
                continue;
            }
        }
        // Reached only by words that no option with arguments has taken.
        for (const FlagOption &o : flag_options)
            if (match_prefix(w, o.name))
                o.apply(w, argv);
    }
}

// ---------------------------------------------------------------------------
// Working folder (starts with graphics)
// ---------------------------------------------------------------------------

static std::string current_folder()
{
    char folder[PATH_MAX];
    // An empty text stands for a folder that cannot be named, for instance one that was deleted.
    // chdir refuses an empty path, so handing the result to change_folder then moves nowhere.
    return getcwd(folder, sizeof folder) ? folder : "";
}

void remember_start_folder()
{
    // Must run before start_glut, whose last step, choose_working_folder, returns to the folder
    // saved here.
    snprintf(return_folder, sizeof return_folder, "%s", current_folder().c_str());
}

static void change_folder(const char *folder)
{
    // A folder that is missing or closed to the user is no error: the program stays where it is.
    // The result goes into a variable because some compilers warn when it is dropped, even through
    // a cast to void.
    int failed = chdir(folder);
    (void)failed;
}

// The folders a program is installed in, where the user's files do not
// belong: "/", the executable's folder and the system program folders.
static bool is_install_folder(const std::string &folder)
{
    // Whole paths are compared, so a folder inside one of these, such as /usr/bin/data, does not
    // count.
    return folder == "/" || folder == executable_folder() || folder == "/usr/bin" || folder == "/usr/local/bin";
}

void choose_working_folder()
{
    // Read before any move, since both initial_folder and the guess about how the program was
    // started depend on it.
    std::string initial = current_folder();
    replace_string(&initial_folder, initial.c_str());
    started_from_command_line = initial != "/";

    std::string target;
    if (exhibit_mode) {
        if (sv::Debug)
            printf(" *** Not changing directory to installation folder.");
        // Exhibit mode stays put: the move below goes to the folder the program is already in.
        target = initial;
    } else
        target = home_dir ? std::string(home_dir) + "/Desktop" : "../../../";
    change_folder(target.c_str());
    if (sv::Debug)
        printf("after chdir (%s), cwd is %s\n", target.c_str(), current_folder().c_str());

    // A start in /home/ann/data goes to the Desktop and straight back, so it ends where it began.
    // A start in "/" stays on the Desktop unless -keepdir sends it back.
    if (started_from_command_line) {
        if (sv::Debug) {
            fprintf(stderr, "Quorvane started from command line so ");
            fprintf(stderr, "changing working directory back to initial directory `%s'\n", return_folder);
        }
        change_folder(return_folder);
    } else {
        if (sv::Debug)
            printf("Quorvane started by clicking on an icon of some kind\n");
        if (keepdir_flag) {
            if (sv::Debug)
                printf("changing working directory back to initial directory `%s'\n", return_folder);
            change_folder(return_folder);
        }
    }
    // Comes last so that -folder wins over the rules above. A relative name is taken from the
    // folder they settled on.
    if (start_folder) {
        if (sv::Debug)
            printf("attempting to chdir to start in folder %s\n", start_folder);
        change_folder(start_folder);
    }
    // Judged on the final folder, after -folder has had its say, not on the one the program was
    // started in.
    started_in_install_folder = is_install_folder(current_folder());
    fflush(stdout);
}

// ---------------------------------------------------------------------------
// Screen size, redraw check, secure mode
// ---------------------------------------------------------------------------

void set_screen_size_request(int w, int h)
{
    // The request is kept as given, zeros included, while a zero leaves the matching override
    // alone: "0 600" changes the height only.
    sizescreen_request[0] = w;
    sizescreen_request[1] = h;
    if (w)
        screen_width_override = w;
    if (h)
        screen_height_override = h;
}

// `screensize W H`
int screensize_action(CommandArgs &args)
{
    if (args.nargs != 2)
        complain("!requires two parameters");
    else
        set_screen_size_request(args.ints[0], args.ints[1]);
    return 1;
}

void check_if_redraw_needed()
{
    // Needed only while lines come from a script or from standard input; without graphics there is
    // no view to redraw.
    if (!graphics_enabled || !(reading_script || stdin_mode))
        return;
    if (sv::Debug >= 11)
        print_message("check_if_redraw_needed is checking for dirt ... ");
    // check_for_dirt brings sv::dirty up to date, so it has to run before the test below.
    check_for_dirt();
    if (sv::dirty) {
        if (sv::Debug >= 11)
            print_message("Found some.\n");
        redisplay_view();
    }
}

// ---------------------------------------------------------------------------
// Exit
// ---------------------------------------------------------------------------

void exit_program_with_status(int status)
{
    // Set first, so that code called by any of the steps below can tell that the program is
    // ending.
    program_exiting = 1;
    if (shm_enabled)
        shm_notify_quit(1);
    // A running capture is closed through the ordinary commands, before the other outputs are
    // shut.
    if (video_capturing) {
        execute_command_text("video close");
        execute_command_text("nap 2");
    }
    midi_close();
    close_trial_file();
    ldna_csv_close();
    sequence_close_output();
    // The record files put in place (or reported not written).
    if (data_recording)
        close_data_file();
    close_code_files(false);
    recombo_record_close();
    if (sv::verbose) {
        snprintf(message_buffer, sizeof message_buffer, "\n\nExiting %s\n\n", PROGRAM_NAME);
        print_message(message_buffer);
    }
    if (log_file) {
        fclose(log_file);
        // Cleared at once because more exit steps follow, and none of them may find a pointer to
        // the closed file.
        log_file = nullptr;
        fprintf(stderr, "\n\n *** Log file written to `QVput.log'\n\n");
    }
    // Without a demo table there is no log to close (exhibit_log would
    // only complain).
    if (exhibit_mode && demo_table)
        exhibit_log(0);
    // Must precede both writes below, which would otherwise save values that a loaded file had set
    // for the session.
    put_back_users_preferences();
    if (graphics_enabled)
        write_guipref();
    write_panel_memo(preferences_folder);
    // Last, so that the record holds every message of the exit.
    record_close();
    // Buffered output is pushed out here, so it is not lost however process_exit ends the process.
    fflush(stdout);
    process_exit(status);
}

void exit_program()
{
    exit_program_with_status(0);
}

// ---------------------------------------------------------------------------
// main
// ---------------------------------------------------------------------------

// Defaults of other subsystems, before the options are read.
static void set_subsystem_defaults()
{
    // These resets come first; the settings after them, and later the options and scripts, build
    // on what they leave.
    reset_strings();
    reset_parameters();
    reset_backdrop_colours();
    set_max_nseg(40);
    init_sketch_settings();
    reset_arrows();
    nonprop_set(1, 1, 1);
    // Verbose is off only while the force parameters are reset, which keeps that step quiet. It
    // then becomes 1 whatever it was before, so this is also where its start value is set.
    sv::verbose = 0;
    reset_force_parameters();
    sv::verbose = 1;
    txt_init_settings();
    txt_version_number = QUORVANE_VERSION;
    txt_build_number = QUORVANE_BUILD;
    txt_build_suffix = build_tag;
}

static void print_debug_start_lines()
{
    print_message(graphics_enabled ? "Running with graphics." : "Running without graphics.");
    print_message_d("Size of pointers is %d bits.\n", (int)(8 * sizeof(void *)));
}

static void print_version_line()
{
    snprintf(message_buffer, sizeof message_buffer, "%s Version %.1f (build %d%s) for %s.\n", PROGRAM_NAME,
             QUORVANE_VERSION, QUORVANE_BUILD, build_tag, platform_name);
    print_message(message_buffer);
    print_message_d("sizeof (real) is %d.\n", (int)sizeof(double));
}

static void open_log_file()
{
    // The log grows while the program runs: it is opened directly, never
    // through a link planted in its place.
    FILE *found = nullptr;
    // Mode "w" begins a new log and drops an earlier run's text. On failure log_file is left as it
    // was and start-up goes on without a log.
    if (!open_log_searched("QVput.log", "w", &found))
        return;
    log_file = found;
    char date[64];
    wall_clock_text(date);
    fprintf(log_file, "%s Output: %s\n\n", PROGRAM_NAME, date);
}

// ---------------------------------------------------------------------------
// The graphics steps
// ---------------------------------------------------------------------------

// glutInit and the working folder.  Without a display there is nothing to
// open: the program says so and ends, rather than running without windows.
static void start_glut(int *argc, char **argv)
{
    field_reset();
    const char *display = getenv("DISPLAY");
    // An empty DISPLAY counts as unset. The test comes before glutInit, which would end the
    // program with its own message.
    if (!display || !*display) {
        fprintf(stderr, " *** No display to open windows on (DISPLAY is not set); use -nographics to run "
                        "without windows.\n");
        // Leaves directly instead of through exit_program: nothing has been opened, and the exit's
        // preference files should not be written from a start that got nowhere.
        process_exit(1);
    }
    if (sv::Debug)
        printf("before glutInit (), cwd is %s\n", current_folder().c_str());
    // argc goes by address because glutInit takes the words meant for GLUT out of the list. The
    // program's own options have already been read by then.
    glut_start(argc, argv);
    if (sv::Debug)
        printf("after glutInit (), cwd is %s\n", current_folder().c_str());
    choose_working_folder();
}

// The initial GL state, once the view window is open.
static void gl_state_init()
{
    set_interaction_mode(0);
    dbuffer_command(1);
    blendfunction_off();
    zbuffer_command(1);
    clrfun_letters({.colour = true, .depth = true, .trackball = false, .end = CLEAR_LETTERS_DONE});
    // Normals are brought back to unit length after each transformation; without this a scaled
    // view would be lit too brightly or too dimly.
    glEnable(GL_NORMALIZE);
    glinfo_command(GLINFO_STRINGS);
    // The start values are kept here, with any change by -ortho or -par already in them.
    camera_memory_fov = sv::fov;
    camera_memory_distance = sv::v_dist;
    // The depth limits follow the viewing distance, 7 in front of it and 20 beyond. With -ortho's
    // 102.2 they are 95.2 and 122.2, so the scene stays between them when the eye moves far back.
    set_perspective(sv::fov, sv::v_dist - 7, sv::v_dist + 20, 1);
    set_default_lookat();
    init_materials();
    set_drawing_function("normal");
    init_lighting();
    set_background_colour(sv::background);
    glEnable(GL_CULL_FACE);
}

// -accum on a display that cannot give an accumulation buffer: said once,
// and the window opens without one instead of GLUT ending the program.
static void drop_impossible_accum()
{
    // glutGet answers for the mode last given to glutInitDisplayMode, so the caller must have set
    // the full display_mode just before this.
    if (!(display_mode & GLUT_ACCUM) || glutGet(GLUT_DISPLAY_MODE_POSSIBLE))
        return;
    complain("the display has no accumulation buffer: the view window opens without one");
    display_mode &= ~GLUT_ACCUM;
    // GLUT keeps its own copy of the mode, so clearing the bit in display_mode is not enough.
    glutInitDisplayMode(display_mode);
}

// -stereo on a display without quad-buffered stereo (GLUT would end the
// program when the window is made): said once, and a normal window.
static void drop_stereo_if_impossible()
{
    if (!(display_mode & GLUT_STEREO))
        return;
    // Asks for stereo with double buffering and depth only, leaving out -stencil and -accum, so
    // that a refusal is not blamed on stereo when one of those caused it. This trial mode stays
    // set in GLUT until open_first_window gives the real one.
    glutInitDisplayMode((display_mode & (GLUT_DOUBLE | GLUT_DEPTH)) | GLUT_STEREO);
    if (glutGet(GLUT_DISPLAY_MODE_POSSIBLE))
        return;
    complain("This display has no quad-buffered stereo: -stereo is ignored and a normal window opened");
    display_mode &= ~GLUT_STEREO;
    hardware_stereo_on = 0;
}

static void open_first_window()
{
    // Stereo is settled first because its test overwrites GLUT's mode; the accumulation test then
    // needs the final mode in place. Both must be done before open_view_window, where GLUT would
    // end the program over an impossible mode.
    drop_stereo_if_impossible();
    if (sv::Debug) {
        printf(" glutInitDisplayMode :");
        fflush(stdout);
    }
    glutInitDisplayMode(display_mode);
    drop_impossible_accum();
    if (sv::Debug) {
        printf(" open_view_window :");
        fflush(stdout);
    }
    open_view_window();
    gl_state_init();
}

// The end of start-up with graphics: the first key of the Command Window,
// then standard input (-stdin) or the GLUT main loop with the -start line
// queued.
static void run_with_graphics()
{
    keyboard_callback(1, 0, 0);
    if (stdin_mode) {
        stdin_command_loop();
        // With -stdin the GLUT loop is never entered: when the input ends the program exits from
        // here.
        program_running = 0;
        exit_program();
    }
    check_for_dirt();
    // Whatever check_for_dirt found is dropped, so the main loop starts with a clean mark.
    sv::dirty = 0;
    if (sv::Debug) {
        printf(" glutMainLoop ");
        fflush(stdout);
    }
    main_loop_started = 1;
    if (start_command) {
        // The command is wrapped as a quoted argument of tfunc, so -start foo becomes: tfunc .123
        // "foo". It is thus queued for the running loop instead of being executed here.
        std::string line = std::string("tfunc .123 \"") + start_command + "\"";
        execute_command_line(line.data());
    }
    if (cel_mode)
        run_cel_loop();
    run_main_loop();
}

void quorvane_start(int argc, char **argv)
{
    connect_subsystems();
    // Comes before the options and the folder choice, which use the home folder and platform
    // values it fills in.
    read_environment();
    init_window_slots();
    panel_font_name[0] = 0;
    panel_scale = 1.0;
    set_subsystem_defaults();
    // Started under the name "graph", or an abbreviation of it, the program takes the same setting
    // as -graphmode. argv[0] is checked because a caller may pass an empty list.
    if (argv[0] && match_prefix(argv[0], "graph")) {
        sv::HVA = 1;
        set_prompt("Graph> ");
    }
    replace_string(&user_name, getenv("USER"));
    fourd_set_axis_labels("x", "y", "z", "w");
    threedoptions_defaults(0.0);

    // Everything above is a default that an option may replace; everything below may rely on the
    // options being final.
    read_command_line_options(argc, argv);
    // Follows the options because it takes the Debug value that -debug may have set.
    set_sRand(sv::Debug);
    link_storage_init();

    if (shm_enabled)
        shm_start();
    if (shm_enabled)
        print_message("child Quorvane (with graphics) reporting...\n");
    char prompt[64];
    snprintf(prompt, sizeof prompt, shm_enabled ? "%s-shm> " : "%s> ", PROGRAM_NAME);
    set_prompt(prompt);

    start_time = elapsed_seconds();
    if (sv::Debug)
        print_debug_start_lines();
    remember_start_folder();
    // Taken after the options and before any script, so it holds the background the program
    // started with even if a script changes it.
    startup_background = sv::background;
    if (sv::Debug)
        print_version_line();
    fourd_to_3d_command(FOURD_PERSPECTIVE, "persp", 1);
    if (sv::HVA && sv::verbose)
        print_message("\nEntering graph mode. \n\n");
    if (secure_mode && sv::verbose)
        print_message("Quorvane running in secure mode, system calls are disabled.\n");

    set_build_tag();
    {
        // An internal line: not echoed, as the start-up scripts are not.
        int echo = echo_input;
        echo_input = 0;
        execute_command_text("colour init");
        echo_input = echo;
    }
    replace_string(&energy_readout_format, "E = %f");
    view_rotation_init();

    if (!graphics_enabled) {
        // Without a window the colour and depth clears are switched off and the drawing function
        // is "nothing", so no GL call is made where there is no context.
        clrfun_letters({.colour = false, .depth = false, .trackball = false, .end = CLEAR_LETTERS_DONE});
        dbuffer_command(1);
        set_drawing_function("nothing");
    } else {
        // GLUT must be initialised before the display can be asked about modes or a window made.
        start_glut(&argc, argv);
        open_first_window();
    }

    // Ends the program if no home is found; the scripts below are read from it, so it has to come
    // first.
    find_resource_dir();
    psoption_defaults();
    program_running = 1;
    run_preference_scripts();
    // Saved after the preference scripts have run, so an echo setting they made is kept, while one
    // made by the start-up scripts is undone below.
    int echo = echo_input;
    // Drawing is off while the start-up scripts run, so their many settings do not each redraw the
    // view.
    sv::Drawing = 0;
    echo_input = 0;
    run_startup_scripts(true);
    sv::Drawing = 1;
    echo_input = echo;

    // Opened after the scripts, so the panel and the other windows start from the settings those
    // made. An exhibit shows the view window alone.
    if (graphics_enabled && !exhibit_mode) {
        open_other_windows();
        init_menus();
    }
    if (log_requested)
        open_log_file();
}

int quorvane_main(int argc, char **argv)
{
    // The program's own process only: the harnesses that start up the
    // same way keep their signals.
    catch_end_signals();
    quorvane_start(argc, argv);
    if (graphics_enabled) {
        run_with_graphics();
        return 0;
    }
    stdin_command_loop();
    // Cleared once no more commands are read, before the exit steps run.
    program_running = 0;
    exit_program();
}
