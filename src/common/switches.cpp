/*
 * Holds the start-up state as plain globals with their defaults, and answers two questions from it
 * and from the system: whether an outside program may start, and which folder the executable runs
 * from.
 */
#include "common/switches.h"

#include <climits>
#include <cstring>
#include <string>
#include <unistd.h>

#include "common/line_runner.h"
#include "common/messages.h"

int graphics_enabled = 1;
int program_running = 0;
int stdin_mode = 0;
int secure_mode = 0;
int program_exiting = 0;
int echo_input = 0;
int supersilent = 0;
int dnop_flag = 0;
int exhibit_mode = 0;
int shm_enabled = 0;

int root_mode = 0;
TileLayout tile_layout = {0, 0, 0, 0};
int panel_enabled = 1;
int command_window_enabled = 1;
int vjmode = 0;
int sstereo_on = 0;
int hardware_stereo_on = 0;
int sizescreen_request[2] = {0, 0};

const char *platform_name = "Linux";
char *home_dir = nullptr;
char *user_name = nullptr;
char host_name[20] = "";
char domain_name[20] = "";
char build_tag[8] = "";

char *resource_dir = nullptr;
char *resource_subdir = nullptr;
char *preferences_folder = nullptr;

char *prompt_text = nullptr;

int outside_programs_refused()
{
    // Tested first, so a confined line under secure mode gets the alert and leaves
    // confinement_refusals unchanged.
    if (secure_mode) {
        show_alert("Calls to system () are not allowed when running securely.", "OK", "OK");
        return 1;
    }
    if (line_confined()) {
        ++confinement_refusals;
        complain("!program start refused: a loaded file's commands start no programs");
        return 1;
    }
    return 0;
}

const char *executable_folder()
{
    static std::string folder;
    static bool known = false;
    // Marked known before the lookup, so a failure is not retried and the returned pointer stays
    // valid.
    if (!known) {
        known = true;
        char path[PATH_MAX];
        // readlink adds no terminator; the byte held back leaves room for it.
        ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
        if (n > 0) {
            path[n] = 0;
            if (char *slash = strrchr(path, '/')) {
                *slash = 0;
                // For "/prog" the cut leaves an empty path, so the root is named explicitly;
                // "/usr/bin/prog" gives "/usr/bin".
                folder = slash == path ? "/" : path;
            }
        }
    }
    return folder.c_str();
}
