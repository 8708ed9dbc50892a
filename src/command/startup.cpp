// Start-up, command-line options and exit.
//
// Options are read once, left to right; each word is matched by
// abbreviation, options with arguments first (when enough words follow),
// then every flag option that the word abbreviates takes effect.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "command/command.h"
#include "command/resources.h"
#include "model/files.h"
#include "model/link.h"
#include "model/random.h"

int graphics_enabled = 1;
int program_running = 0;
int stdin_mode = 0;
int secure_mode = 0;
int echo_input = 0;
int supersilent = 0;
int dnop_flag = 0;
int exhibit_mode = 0;
int shm_enabled = 0;

// Switches of the options that later subsystems read.
int cel_mode = 0;
int log_requested = 0;
int root_mode = 0;
int panel_enabled = 1;
int command_window_enabled = 1;
int vjmode = 0;
int sstereo_on = 0;
int hardware_stereo_on = 0;
int keepdir_flag = 0;
int screen_width_override = 0;
int screen_height_override = 0;
int sizescreen_request[2] = {0, 0};
char panel_font_name[32] = "";
char *panel_font_path = nullptr;
double panel_scale = 1.0;
char *start_folder = nullptr;
char *start_command = nullptr;
struct TileLayout {
    int on, columns, rows, tile;
} tile_layout = {0, 0, 0, 0};

// Display-mode bits the options ask for (stencil, accumulation, stereo).
int display_mode_stencil = 0;
int display_mode_accum = 0;
int display_mode_stereo = 0;

static void option_args(char **argv, int i)
{
    for (int k = 0; argv[k]; ++k)
        printf("%d: %s\n", k, argv[k]);
    (void)i;
}

// The flag options, in the order they are tested.
struct FlagOption {
    const char *name;
    void (*apply)(const char *word, char **argv, int i);
};

static const FlagOption flag_options[] = {
    {"-stencil", [](const char *, char **, int) { display_mode_stencil = 1; }},
    {"-accum",
     [](const char *, char **, int) {
         display_mode_accum = 1;
         printf("enabling accumulation buffer\n");
     }},
    {"-ortho",
     [](const char *, char **, int) {
         sv::fov = 5;
         sv::v_dist = 102.2;
     }},
    {"-keepdir", [](const char *, char **, int) { keepdir_flag = 1; }},
    {"-echo", [](const char *, char **, int) { echo_input = 1; }},
    {"-paneltoback", [](const char *, char **, int) {}},
    {"-nopanel", [](const char *, char **, int) { panel_enabled = 0; }},
    {"-vjmode", [](const char *, char **, int) { vjmode = 1; }},
    {"-nomonitor", [](const char *, char **, int) { command_window_enabled = 0; }},
    {"-exhibit",
     [](const char *, char **, int) {
         panel_enabled = 0;
         command_window_enabled = 0;
         exhibit_mode = 1;
     }},
    {"-shm", [](const char *, char **, int) { shm_enabled = 1; }},
    {"-cel", [](const char *, char **, int) { cel_mode = 1; }},
    {"-args", [](const char *, char **argv, int i) { option_args(argv, i); }},
    {"-securely", [](const char *, char **, int) { secure_mode = 1; }},
    {"-silent", [](const char *, char **, int) { sv::silent = 1; }},
    {"-supersilent", [](const char *, char **, int) { supersilent = 1; }},
    {"-Dnop", [](const char *, char **, int) { dnop_flag = 1; }},
    {"-nographics", [](const char *, char **, int) { graphics_enabled = 0; }},
    {"-dographics", [](const char *, char **, int) { graphics_enabled = 1; }},
    {"-duc", [](const char *, char **, int) { sv::duc = 1; }},
    {"-graphmode", [](const char *, char **, int) { sv::HVA = 1; }},
    {"-molmode", [](const char *, char **, int) { sv::HVA = 1; }},
    {"-debug", [](const char *, char **, int) { sv::Debug = 1; }},
    {"-stdin", [](const char *, char **, int) { stdin_mode = 1; }},
    {"-singlebuffer",
     [](const char *word, char **, int) {
         fprintf(stderr,
                 "\n\n  *** Command line option `%s' is no longer supported, use `sbuff' command instead.\n\n", word);
     }},
    {"-sstereo", [](const char *, char **, int) { sstereo_on = 1; }},
    {"-stereo",
     [](const char *, char **, int) {
         hardware_stereo_on = 1;
         display_mode_stereo = 1;
     }},
    {"-root", [](const char *, char **, int) { root_mode = 1; }},
    {"-noroot", [](const char *, char **, int) { root_mode = 0; }},
    {"-log", [](const char *, char **, int) { log_requested = 1; }},
};

// Reads the command-line options.
static void read_options(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const char *w = argv[i];
        int after = argc - 1 - i;
        if (after >= 3 && match_prefix(w, "-Tile")) {
            tile_layout = {1, atoi(argv[i + 1]), atoi(argv[i + 2]), abs(atoi(argv[i + 3]))};
            root_mode = 1;
            i += 3;
            continue;
        }
        if (after >= 2 && match_prefix(w, "-par")) {
            char value[WORD_SLOT];
            snprintf(value, sizeof value, "%s", argv[i + 2]);
            int32_t iv = 0;
            double rv = 0;
            parse_value(value, &iv, &rv);
            set_parameter(argv[i + 1], iv, rv);
            if (sv::verbose) {
                snprintf(message_buffer, sizeof message_buffer, "\nSetting %s to %s\n", argv[i + 1], argv[i + 2]);
                print_message(message_buffer);
            }
            i += 2;
            continue;
        }
        if (after >= 2 && match_prefix(w, "-sizescreen")) {
            sizescreen_request[0] = atoi(argv[i + 1]);
            sizescreen_request[1] = atoi(argv[i + 2]);
            if (sizescreen_request[0])
                screen_width_override = sizescreen_request[0];
            if (sizescreen_request[1])
                screen_height_override = sizescreen_request[1];
            i += 2;
            continue;
        }
        if (after >= 1) {
            if (match_prefix(w, "-font")) {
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
            if (match_prefix(w, "-start")) {
                replace_string(&start_command, argv[++i]);
                continue;
            }
        }
        for (const FlagOption &o : flag_options)
            if (match_prefix(w, o.name))
                o.apply(w, argv, i);
    }
}

void check_if_redraw_needed()
{
    if (!graphics_enabled || !(reading_script || stdin_mode))
        return;
}

void exit_program()
{
    if (sv::verbose) {
        snprintf(message_buffer, sizeof message_buffer, "\n\nExiting %s\n\n", "Quorvane");
        print_message(message_buffer);
    }
    if (log_file) {
        fclose(log_file);
        log_file = nullptr;
        fprintf(stderr, "\n\n *** Log file written to `QVput.log'\n\n");
    }
    fflush(stdout);
    exit(0);
}

int quorvane_main(int argc, char **argv)
{
    reset_parameters();
    read_options(argc, argv);
    set_sRand(sv::Debug);
    link_storage_init();

    char prompt[64];
    snprintf(prompt, sizeof prompt, "%s> ", "Quorvane");
    set_prompt(prompt);

    if (secure_mode && sv::verbose)
        print_message("Quorvane running in secure mode, system calls are disabled.\n");
    set_build_tag();

    if (graphics_enabled) {
        // The windows are not part of this build yet: run as a batch tool.
        fprintf(stderr, " *** graphics are not available in this build, running without graphics\n");
        graphics_enabled = 0;
    }

    find_resource_dir();
    program_running = 1;

    if (log_requested && open_file_searched("QVput.log", "w", &log_file)) {
        char date[64];
        wall_clock_text(date);
        fprintf(log_file, "%s Output: %s\n\n", "Quorvane", date);
    }
    stdin_command_loop();
    program_running = 0;
    exit_program();
}
