// Finding the resource folder, building the search lists, the `path`
// command, the preferences folder, the preference and start-up scripts,
// the folder-script reader, the versions file and the GUI preferences.
#include "command/resources.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "command/startup.h"
#include "construct/construct.h"
#include "edit/edit.h"
#include "model/files.h"
#include "panel/panel.h"
#include "render/windows.h"
#include "tools/tools.h"

// Locates the resource folder, fills the search lists from it, and then runs the scripts that
// adapt the program to its user. find_resource_dir comes first, because setup_search_path builds
// its folders from resource_dir and resource_subdir. run_preference_scripts sets
// preferences_folder, on which the user's start-up script and write_guipref depend; while it is
// null both are left out. The last part keeps preferences set by the user apart from those set by
// loaded files, so that a file's choices can be undone before the preferences are written.
char *institution_name = nullptr;
// Allocated by escape_path with malloc, hence released with free before a new value is stored.
char *preferences_folder_escaped = nullptr;
// Switched on by open_preferences_folder when Debug is on; nothing here switches it off again, so
// later preference steps go on tracing.
int prefs_trace = 0;
// Set by the line `guipref WWW`; write_guipref writes that line back only while this is 1.
int www_warning_off = 0;

// The oldest distribution version this program works with.
static const int OLDEST_DISTRIBUTION = 17;
// Longest part of QUORVANE_INSTITUTION that is kept, in bytes.
static const int INSTITUTION_NAME_MAX = 102;
// The same name is looked for in three places: the resource subfolder, the preferences folder and
// the current folder.
static const char *const STARTUP_SCRIPT = "quorvanerc.qvs";

// stat follows symbolic links, so a link to a folder counts as a folder; a path that cannot be
// examined counts as none.
static bool folder_exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// ---------------------------------------------------------------------------
// Versions file and folder scripts
// ---------------------------------------------------------------------------

int check_versions_file(FILE *stream)
{
    int version, needed_build;
    // The file holds two integers: the distribution's version and the lowest program build it
    // works with. The result is 0 for a fit and 1 for a misfit, the reverse of most routines here.
    if (fscanf(stream, "%d %d", &version, &needed_build) != 2) {
        print_message("\n **** Badly formed versions file!\n");
        return 1;
    }
    // Stored before the checks, so it is set even when the distribution is then refused.
    distribution_version = version;
    // The distribution must be new enough for the program, and then the program for the
    // distribution. A file with `17 500` passes for build 500 or later; `16 500` fails whatever
    // the build.
    if (version >= OLDEST_DISTRIBUTION) {
        if (needed_build <= QUORVANE_BUILD)
            return 0;
        print_message("\n **** Your Quorvane executable is out of date,\n");
        snprintf(message_buffer, sizeof message_buffer,
                 " **** your version is build #%d, the distribution needs at least build #%d.\n", QUORVANE_BUILD,
                 needed_build);
        print_message(message_buffer);
        return 1;
    }
    print_message("\n **** Your Quorvane distribution is out of date, \n");
    snprintf(message_buffer, sizeof message_buffer, " **** your version is %d, Quorvane needs %d.\n", version,
             OLDEST_DISTRIBUTION);
    print_message(message_buffer);
    snprintf(message_buffer, sizeof message_buffer,
             "\n      Found Quorvane home at `%s',\n      perhaps this is not the correct location?\n",
             resource_dir ? resource_dir : "");
    print_message(message_buffer);
    print_message("      Try setting/unsetting the QUORVANE_HOME environment variable,\n"
                  "      or set it to the correct location.\n");
    print_message("      If you haven't updated your installation for a while, try\n");
    print_message("      downloading a new version from the download site.\n");
    return 1;
}

// Returns 1 once the file has been opened and read, even when one of its lines ended the reading
// early, and 0 when the folder is null or the file cannot be opened. Callers use the 0 to report
// or create a missing script.
int read_script_from_folder(const char *folder, const char *name)
{
    if (!folder)
        return 0;
    std::string path = std::string(folder) + "/" + name;
    if (sv::Debug)
        printf("Looking for `%s' ... ", path.c_str());
    FILE *f = open_regular_file(path.c_str(), "r");
    if (!f) {
        if (sv::Debug)
            printf("not found.");
        return 0;
    }
    if (sv::Debug)
        printf("found.Reading file `%s' from directory `%s'.\n", name, folder);
    // Both flags are switched back after the loop, so the loop must be left by break and not by
    // return.
    command_timing_enabled = 0;
    reading_script = 1;
    char line[SCRIPT_LINE_BUFFER];
    LineRead got;
    // An overlong line is complained about and skipped, and the lines after it still run. A line
    // for which execute_command_line returns 0 ends the script.
    while ((got = read_bounded_line(f, line, SCRIPT_LINE_BUFFER - 1)) != LineRead::End) {
        if (got == LineRead::TooLong)
            complain_script_line_too_long(name);
        else if (!execute_command_line(line))
            break;
    }
    fclose(f);
    reading_script = 0;
    command_timing_enabled = 1;
    return 1;
}

// ---------------------------------------------------------------------------
// Finding the resource folder
// ---------------------------------------------------------------------------

int try_resource_dir(const char *folder)
{
    // find_resource_dir passes an empty text for a place that is not known, such as an unset
    // environment variable; it counts as not found.
    if (!folder || !*folder)
        return 0;
    if (sv::Debug) {
        print_message("\nTrying to find Quorvane home at >");
        print_message(folder);
        print_message("<\nby looking for >");
    }
    char probe[PATH_MAX + 64];
    char build[16];
    // The build number is part of the file name: build 500 looks for
    // `resource/QVversions-500.txt`, so a folder that has the file of another build alone is not
    // recognised.
    snprintf(build, sizeof build, "-%d", QUORVANE_BUILD);
    // For the current folder the probe is the bare relative path, without a leading `./`.
    if (strcmp(folder, ".") == 0)
        snprintf(probe, sizeof probe, "resource%cQVversions%s.txt", '/', build);
    else
        snprintf(probe, sizeof probe, "%s%cresource%cQVversions%s.txt", folder, '/', '/', build);
    if (sv::Debug) {
        print_message(probe);
        print_message("<   ");
    }
    FILE *f = fopen(probe, "r");
    if (!f) {
        if (sv::Debug)
            print_message("Not there.\n");
        return 0;
    }
    if (sv::Debug)
        print_message("Got it!\n");
    // Stored before the version check, because the complaint about an old distribution prints
    // resource_dir.
    replace_string(&resource_dir, folder);
    std::string sub = std::string(folder) + "/resource";
    replace_string(&resource_subdir, sub.c_str());
    // A folder that has the file but fails the check ends the program; the remaining candidates
    // are not tried in its place.
    int unfit = check_versions_file(f);
    fclose(f);
    if (unfit)
        exit_program_with_status(1);
    return 1;
}

// The folder without "..", or "" when it does not exist.
static std::string existing_folder(const std::string &path)
{
    // realpath needs an existing path and also resolves symbolic links, so the folder that is
    // returned may have a different name from the one given.
    char real[PATH_MAX];
    if (!realpath(path.c_str(), real) || !folder_exists(real))
        return "";
    return real;
}

int find_resource_dir()
{
    // Put back after the search, so that tracing further on does not depend on what happened to
    // the setting during it.
    int debug_on_entry = sv::Debug;
    const char *env_home = getenv("QUORVANE_HOME");
    if (sv::Debug) {
        print_message("Looking for Quorvane home directory.\n");
        if (env_home)
            print_message_s("QUORVANE_HOME environment variable set to `%s'.\n", env_home);
        else
            print_message("QUORVANE_HOME environment variable not set.\n");
    }

    std::string beside = executable_folder();
    // With the executable in /opt/q/bin this is /opt/q/share/quorvane. If the executable's folder
    // is not known, both candidates built from it stay empty and are passed over.
    std::string share = beside.empty() ? "" : existing_folder(beside + "/../share/quorvane");
    // The order is the priority: the environment variable, then the folders near the executable,
    // then the system folders. The first folder with a matching versions file wins.
    struct Candidate {
        std::string folder;
        const char *found;
    } candidates[] = {
        {env_home ? env_home : "", "*** found home at QUORVANE_HOME\n"},
        {beside, "*** found home in the executable's folder\n"},
        {share, "*** found home in the executable's ../share/quorvane folder\n"},
        {"/usr/local/share/quorvane", "*** found home in /usr/local/share/quorvane folder\n"},
        {"/usr/share/quorvane", "*** found home in /usr/share/quorvane folder\n"},
    };
    bool found = false;
    for (const Candidate &c : candidates)
        if (try_resource_dir(c.folder.c_str())) {
            // A placeholder that stays unless QUORVANE_INSTITUTION is set, which is looked at
            // further down.
            replace_string(&institution_name, "unknown location");
            if (sv::Debug)
                puts(c.found);
            found = true;
            break;
        }
    sv::Debug = debug_on_entry;

    if (!found) {
        complain_s("!Can't find %s home, things will not work!", "Quorvane");
        printf("You might need to specify a QUORVANE_HOME environment variable,\n"
               "or install the %s distribution if you haven't already.\n",
               "Quorvane");
        printf("Rerun %s with the -debug flag to see where %s\nlooks for its home.\n", "Quorvane", "Quorvane");
        exit_program_with_status(1);
    }
    if (sv::Debug) {
        snprintf(message_buffer, sizeof message_buffer, "Found home: >%s<\nresource directory: >%s<\n", resource_dir,
                 resource_subdir);
        print_message(message_buffer);
    }
    // Needs resource_dir and resource_subdir, which the successful try_resource_dir has just
    // stored.
    setup_search_path();
    if (const char *institution = getenv("QUORVANE_INSTITUTION")) {
        // strnlen stops at the limit, so a longer text is cut to 102 bytes and not refused.
        std::string name(institution, strnlen(institution, INSTITUTION_NAME_MAX));
        replace_string(&institution_name, name.c_str());
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Search lists
// ---------------------------------------------------------------------------

static SearchPathNode **search_list(char letter)
{
    // Gives the address of the list's head, so that the caller can put a node in front; null for
    // any letter but r, w and x.
    switch (letter) {
    case 'r':
        return &read_search_list;
    case 'w':
        return &write_search_list;
    case 'x':
        return &x_search_list;
    }
    return nullptr;
}

// Splits the text at each bar and puts the folders in front of the list in the order written,
// dropping empty pieces: `a||b` added to a list holding c gives a, b, c. New folders are therefore
// searched before the old ones. Another letter or a null text changes nothing.
void add_search_folders(const char *text, char letter)
{
    SearchPathNode **list = search_list(letter);
    if (!list || !text)
        return;
    std::string all = text;
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        // The piece after the last bar has no bar to end it, so it is taken before the loop is
        // left.
        size_t bar = all.find('|', start);
        std::string piece = all.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (!piece.empty())
            pieces.push_back(piece);
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    // Each node goes to the front, so walking backwards keeps the written order: b goes in first,
    // then a before it.
    for (auto p = pieces.rbegin(); p != pieces.rend(); ++p) {
        SearchPathNode *node = new SearchPathNode{nullptr, *list};
        replace_string(&node->folder, p->c_str());
        *list = node;
    }
}

// The per-user data folder: $XDG_DATA_HOME/quorvane, by default
// $HOME/.local/share/quorvane; "" when neither is known.
static std::string user_data_folder()
{
    // A relative XDG_DATA_HOME is ignored and the default under the home folder is used.
    const char *xdg = getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return std::string(xdg) + "/quorvane";
    if (home_dir)
        return std::string(home_dir) + "/.local/share/quorvane";
    return "";
}

// Every addition goes to the front, so the folders added last are searched first. Starting from
// empty lists, the read list becomes the working folder, the user's data folder, then basic,
// special and demos. The exec list becomes the working folder, the user's plugins, the system
// plugins, then the platform and generic folders.
void setup_search_path()
{
    // The variable replaces the three default folders completely and uses the same bars between
    // folders. Set but empty, it adds none.
    const char *env_path = getenv("QUORVANE_PATH");
    std::string path;
    if (env_path)
        path = env_path;
    else
        path = std::string(resource_dir) + "/basic|" + resource_dir + "/special|" + resource_dir + "/demos";
    if (sv::Debug) {
        print_message("Found path: >.|");
        print_message(path.c_str());
        print_message("<\n");
    }
    find_scratch_directory();
    add_search_folders(path.c_str(), 'r');
    std::string platform = std::string(resource_subdir) + "/" + platform_name + "|" + resource_subdir + "/generic";
    add_search_folders(platform.c_str(), 'x');
    // The /usr/local folder is added second and so is searched before the /usr/share one.
    for (const char *system_plugins : {"/usr/share/quorvane/plugins", "/usr/local/share/quorvane/plugins"})
        if (folder_exists(system_plugins))
            add_search_folders(system_plugins, 'x');
    std::string user_data = user_data_folder();
    if (!user_data.empty()) {
        if (folder_exists(user_data + "/plugins"))
            add_search_folders((user_data + "/plugins").c_str(), 'x');
        if (folder_exists(user_data))
            add_search_folders(user_data.c_str(), 'r');
    }
    std::string working = ".";
    // The Desktop folder takes the place of the current folder when the program was started in its
    // install folder. Without a home folder the routine stops here, and no working folder enters
    // the lists.
    if (started_in_install_folder) {
        if (!home_dir)
            return;
        working = std::string(home_dir) + "/Desktop";
    }
    add_search_folders(working.c_str(), 'w');
    add_search_folders(working.c_str(), 'r');
    add_search_folders(working.c_str(), 'x');
}

static void print_search_list(const char *label, const SearchPathNode *list)
{
    print_message(label);
    for (; list; list = list->next) {
        print_message(" ");
        print_message(list->folder);
    }
    print_message("\n");
}

void print_search_lists()
{
    print_search_list("Current exec path:", x_search_list);
    print_search_list("Current write path:", write_search_list);
    print_search_list("Current read path:", read_search_list);
}

// The letter must be r, w or x, because the result of search_list is used without a test for null;
// path_action checks it. Folders are compared as plain text, so `.` and `./` count as two.
void add_path_folder(const char *folder, char letter)
{
    // Folders of the exec list are where programs are started from.
    if (letter == 'x' && outside_programs_refused())
        return;
    for (SearchPathNode *node = *search_list(letter); node; node = node->next)
        if (strcmp(node->folder, folder) == 0) {
            print_message("Directory `");
            print_message(folder);
            print_message("' is already in the path.\n");
            return;
        }
    add_search_folders(folder, letter);
}

void add_home_read_folder(const char *name)
{
    // Unlike add_path_folder, this says nothing when the folder is already listed, so a script may
    // repeat the line.
    std::string folder = std::string(resource_dir ? resource_dir : "") + "/" + name;
    for (SearchPathNode *node = read_search_list; node; node = node->next)
        if (folder == node->folder)
            return;
    add_search_folders(folder.c_str(), 'r');
}

void set_temporary_location(const char *folder)
{
    // There is one such location at a time: a new one replaces the last, and `reset all` clears
    // it.
    replace_string(&temporary_location, folder);
    if (sv::verbose)
        print_message_s("adding location `%s' temporarily\n", folder);
}

// `path` lists; `path QVHOME NAME`, `path -temp FOLDER`, `path FOLDER`
// (the read list) and `path FOLDER r|w|x`.
int path_action(CommandArgs &args)
{
    int n = args.nargs;
    const char *w1 = args.words[1], *w2 = args.words[2];
    // The keyword forms are tested before the folder forms, so `path QVHOME r` names a folder r
    // under the resource folder. The length test has to stand before strchr, which would find the
    // terminator of `rwx` for an empty word and accept it.
    if (n == 0)
        print_search_lists();
    else if (n == 2 && match_prefix(w1, "QVHOME"))
        add_home_read_folder(w2);
    else if (n == 2 && match_prefix(w1, "-temp"))
        set_temporary_location(w2);
    else if (n == 1)
        add_path_folder(w1, 'r');
    else if (strlen(w2) != 1 || !strchr("rwx", w2[0]))
        complain("!usage: path DIRECTORY r|w|x");
    else
        add_path_folder(w1, w2[0]);
    return 1;
}

// ---------------------------------------------------------------------------
// Preferences folder and scripts
// ---------------------------------------------------------------------------

static void trace(const char *text)
{
    if (prefs_trace) {
        puts(text);
        fflush(stdout);
    }
}

int open_preferences_folder()
{
    if (sv::Debug)
        prefs_trace = 1;
    trace("open_preferences_folder ():");
    if (!home_dir) {
        snprintf(message_buffer, sizeof message_buffer, "environment variable `%s' not set", "HOME");
        trace(message_buffer);
        return 0;
    }
    std::string folder = std::string(home_dir) + "/.Quorvane";
    if (prefs_trace) {
        printf("Looking for application folder `%s'.\n", folder.c_str());
        fflush(stdout);
    }
    // This is also how the path reaches run_preference_scripts, which takes it from message_buffer
    // when the result is 1. Nothing after this point may write to the buffer on a successful
    // return.
    snprintf(message_buffer, sizeof message_buffer, "%s", folder.c_str());
    // Creating first and looking at the error afterwards needs no separate test for existence.
    // Mode 0700 gives access to the owner alone.
    int r = mkdir(folder.c_str(), 0700);
    if (r == 0) {
        trace("Folder created successfully");
        return 1;
    }
    if (r != -1) {
        if (prefs_trace)
            printf("mkdir() return unexpected value of %d\n", r);
        return 0;
    }
    // errno still belongs to mkdir here; folder_exists makes a system call of its own, so it is
    // called after errno has been compared.
    if (errno == EEXIST) {
        // Something of that name that is not a folder cannot hold the scripts.
        if (!folder_exists(folder)) {
            trace("errno not expected value");
            return 0;
        }
        trace("Folder exists");
        return 1;
    }
    trace(errno == ENOENT ? "Path not found" : "errno not expected value");
    return 0;
}

// Replaces each space, `#` and `%` by `#` and two hex digits: `/a b` becomes `/a#20b`. The mark
// itself is replaced too, as `#23`, so it cannot be confused with an escape. The caller owns the
// result and must free it.
char *escape_path(const char *path)
{
    if (!path) {
        complain("!impossible situation");
        exit_program();
    }
    size_t count = 0, n = strlen(path);
    for (const char *p = path; *p; ++p)
        if (*p == ' ' || *p == '#' || *p == '%')
            ++count;
    // An escaped character grows from one byte to three, so 3 for each on top of the length is
    // more than enough: `/a b` gets 4 + 3 + 2 = 9 bytes and uses 7 with the terminator.
    char *escaped = (char *)malloc(n + 3 * count + 2);
    char *out = escaped;
    for (const char *p = path; *p; ++p) {
        if (*p == ' ' || *p == '#' || *p == '%')
            out += sprintf(out, "#%02x", (unsigned char)*p);
        else
            *out++ = *p;
    }
    *out = 0;
    return escaped;
}

static bool readable(const std::string &path)
{
    return path_opens_for_reading(path.c_str());
}

// Queues "<&NAME" (read NAME from the preferences folder) as a timed
// command 0.02 s ahead.
static void queue_preference_script(const char *name)
{
    // For `pref.qvs` the line is `tfunc .02 <&pref.qvs`.
    std::string line = std::string("tfunc .02 <&") + name;
    execute_command_text(line.c_str());
}

void run_preference_scripts()
{
    // On failure preferences_folder keeps its value, so without an earlier success no user script
    // is read or made and write_guipref writes nothing.
    if (!open_preferences_folder()) {
        trace("Can't open preferences folder");
        return;
    }
    // Copied at once, since message_buffer is shared and the calls below may overwrite it.
    std::string folder = message_buffer;
    replace_string(&preferences_folder, folder.c_str());
    free(preferences_folder_escaped);
    preferences_folder_escaped = escape_path(preferences_folder);

    std::string pref = folder + "/pref.qvs";
    if (readable(pref)) {
        // With graphics the script is queued as a timed command; without them it is read on the
        // spot.
        if (graphics_enabled)
            queue_preference_script("pref.qvs");
        else
            read_script_file(pref.c_str());
    } else if (prefs_trace) {
        printf("Preferences file `%s' not found.\n", pref.c_str());
        fflush(stdout);
    }
    // The remaining files concern windows and the panel, and the name of the first needs the
    // screen's size.
    if (!graphics_enabled)
        return;

    char layout[128];
    // The size is part of the name, so each screen size has its own layout: a 1920 by 1080 screen
    // gives a name that ends in `_1920x1080.qvs`.
    snprintf(layout, sizeof layout, "%s_%s_%dx%d.qvs", "winlayout", build_tag, screen_width(0), screen_height(0));
    const char *memos[] = {layout, "cpanelMemo.qvs", "guipref.qvs"};
    for (const char *name : memos) {
        trace(name);
        std::string path = folder + "/" + name;
        if (readable(path)) {
            // The flag records that a panel memo exists, before the memo itself has run.
            if (strcmp(name, "cpanelMemo.qvs") == 0)
                panel_memo_on = 1;
            queue_preference_script(name);
        } else if (prefs_trace) {
            printf("Memo file `%s' not found.\n", path.c_str());
            fflush(stdout);
        }
    }
}

// Writes the user's start-up script into the preferences folder.  The file
// is made only when no file of that name exists, so an unreadable script of
// the user's is never overwritten; it is written whole or not at all (a cut
// copy could leave every later start silent).
static void write_default_user_script()
{
    std::string path = std::string(preferences_folder) + "/" + STARTUP_SCRIPT;
    struct stat st;
    // lstat does not follow links, so a link that leads nowhere also counts as a file of that
    // name. Any error other than a missing entry, such as a refused access, stops the writing too.
    if (lstat(path.c_str(), &st) == 0 || errno != ENOENT)
        return;
    char date[64];
    wall_clock_text(date);
    std::string text;
    // Each text is a printf format, so a percent sign for the script is written twice here, and a
    // text may hold at most one %s. The lines are collected in memory and handed over in one call.
    auto put = [&](const char *format, const char *value = "") {
        char line[PATH_MAX + 256];
        snprintf(line, sizeof line, format, value);
        text += line;
    };
    put("%% This is your User Quorvane Resource file `quorvanerc.qvs'\n");
    put("%% created on %s\n", date);
    put("%% and located in the folder %s\n", preferences_folder);
    put("%% Put any customizations to Quorvane defaults in here that you\n");
    put("%% want to apply to all Quorvane sessions.\n\n");
    put("%% Note that this file is not altered in any way when you upgrade\n");
    put("%% to a newer version of Quorvane.\n\n");
    // The script turns `silent` on here and off in its last line, so running it ends with `silent`
    // off.
    put("silent = t   %% keep Quorvane silent when it starts up\n\n");
    put("%% *** Everything below here only important for those who\n"
        "%%     need to calculate Alexander polynomials.\n\n");
    put("%% uncomment one of the following to specify\n"
        "%% which program to use for the `alex' command:\n");
    put("%%alex use maple\n%%alex use mathematica\n");
    put("\n%% Uncomment and edit the following lines to specify the locations\n"
        "%% of your Maple and/or Mathematica executables (if you use either):\n");
    put("%%alex maple \"put-full-path-name-of-executable-here\" %s\n", platform_name);
    put("%%alex mathematica \"put-full-path-name-of-executable-here\" %s\n", platform_name);
    put("\nsilent = f\n");
    output_write_text(path.c_str(), text, OUTPUT_FIXED_NAME);
}

void run_startup_scripts(bool at_start)
{
    // A script can change `silent`, as the default user script does in its last line, so the
    // start-up option is applied again after each of the three scripts.
    auto keep_options = [at_start] {
        if (at_start && silent_option)
            sv::silent = 1;
    };
    if (sv::Debug)
        printf("\nLooking for `quorvanerc.qvs' files...\n");
    // The scripts run from the general to the particular: the distribution's, the user's, then the
    // current folder's, so a later one can override an earlier one. A missing first script gives a
    // warning and the others are still read.
    if (!read_script_from_folder(resource_subdir, STARTUP_SCRIPT)) {
        fprintf(stderr, "\n  *** `quorvanerc.qvs' file not found!\n  *** Quorvane may not be properly installed.\n");
        fflush(stderr);
    }
    keep_options();
    // A default script made here is not run in this call; the next one finds it.
    if (preferences_folder && !read_script_from_folder(preferences_folder, STARTUP_SCRIPT))
        write_default_user_script();
    keep_options();
    // The result is ignored because a script in the current folder is optional.
    read_script_from_folder(".", STARTUP_SCRIPT);
    keep_options();
}

// ---------------------------------------------------------------------------
// GUI preferences
// ---------------------------------------------------------------------------

void set_zoo_display_preference(int bits)
{
    // Bit 0 is the first flag and bit 1 the second: 2 clears the first and sets the second, 3 sets
    // both. write_guipref puts the number together in the same way.
    zoo_display_flags[0] = bits & 1;
    zoo_display_flags[1] = (bits >> 1) & 1;
}

void set_edit_panel_preference(int show_flags, int beads_and_cyls)
{
    edit_show_flags = show_flags;
    edit_beads_and_cyls = beads_and_cyls;
}

void set_www_warning_off()
{
    www_warning_off = 1;
}

// `guipref zoo BITS`, `guipref edit SHOW BEADS`, `guipref Nexalon zoo|tube|
// 3drpath ...`, `guipref WWW`: the lines that write_guipref writes.  The
// keywords ignore case; any other word does nothing.
int guipref_action(CommandArgs &args)
{
    // The number arrays count one lower than the words: in `guipref zoo 3` the 3 is words[2] but
    // ints[1]. After `Nexalon` and its second keyword the first number is therefore at index 2.
    const char *w1 = args.words[1], *w2 = args.words[2];
    if (match_prefix_ci(w1, "zoo"))
        set_zoo_display_preference(args.ints[1]);
    else if (match_prefix_ci(w1, "edit"))
        set_edit_panel_preference(args.ints[1], args.ints[2]);
    else if (match_prefix_ci(w1, "Nexalon")) {
        if (match_prefix_ci(w2, "zoo"))
            tsolver_set_zoo_preference(args.ints[2], args.ints[3]);
        else if (match_prefix_ci(w2, "tube"))
            tsolver_set_tube_preference(args.reals[2], args.reals[3]);
        else if (match_prefix_ci(w2, "3drpath"))
            tsolver_set_3d_rpath_preference(args.ints[2]);
    } else if (match_prefix_ci(w1, "WWW"))
        set_www_warning_off();
    return 1;
}

// Every setting that write_guipref or the panel memo writes.  For each:
// the user's value, the value a loaded file's line left, and whether a
// file's line changed it last.  A setting whose value is no longer what
// the file left was changed by the user (a line, a click on the panel).
//
//   user's lines | file's lines    | user's lines ...  | exit
//   value A      | sets B: left B  | still B: file's   | writes A
//                |                 | sets C: user's    | writes C
struct KeptPreference {
    // Address of the setting itself, not of a copy, so restoring writes straight into the running
    // program.
    void *live;
    size_t size;
};
// The settings named here, then the Nexalon tool's.
static constexpr int KEPT_LISTED_PREFERENCES = 8;
// A setting added to the list below must also raise the listed count, because the tool's fields
// are stored from that index on.
static constexpr int KEPT_PREFERENCES = KEPT_LISTED_PREFERENCES + TSOLVER_PREFERENCE_FIELDS;
// The saved copies all have the size of last_subpanel, so no setting in the table may be larger
// than that.
static constexpr size_t KEPT_PREFERENCE_BYTES = sizeof last_subpanel;

static const KeptPreference *kept_preferences()
{
    static KeptPreference kept[KEPT_PREFERENCES] = {
        {&ldna_draw_mode, sizeof ldna_draw_mode},
        {zoo_display_flags, sizeof zoo_display_flags},
        {&edit_show_flags, sizeof edit_show_flags},
        {&edit_beads_and_cyls, sizeof edit_beads_and_cyls},
        {&www_warning_off, sizeof www_warning_off},
        {&current_panel, sizeof current_panel},
        {&current_subpanel, sizeof current_subpanel},
        {last_subpanel, sizeof last_subpanel},
    };
    static bool filled = false;
    // The tool's addresses are asked for at run time, so the table is completed on the first call
    // and reused afterwards.
    if (!filled) {
        filled = true;
        void *where[TSOLVER_PREFERENCE_FIELDS];
        size_t sizes[TSOLVER_PREFERENCE_FIELDS];
        tsolver_preference_fields(where, sizes);
        for (int i = 0; i < TSOLVER_PREFERENCE_FIELDS; ++i)
            kept[KEPT_LISTED_PREFERENCES + i] = {where[i], sizes[i]};
    }
    return kept;
}

// One record for each table entry, under the same index. All start with files false, so the first
// take_users_preferences copies every live value; that has to happen before a file's changes are
// noted.
static struct {
    unsigned char user[KEPT_PREFERENCE_BYTES], left[KEPT_PREFERENCE_BYTES];
    bool files;
} kept_values[KEPT_PREFERENCES];

// The values the user's lines have set since the last file's line.
static void take_users_preferences()
{
    for (int i = 0; i < KEPT_PREFERENCES; ++i) {
        const KeptPreference &k = kept_preferences()[i];
        // Say the user had 2 and a file set 5, so left is 5. While the live value is still 5 the
        // user's 2 is kept; if it is now 7 the user changed it, and 7 becomes the user's value.
        if (!kept_values[i].files || memcmp(k.live, kept_values[i].left, k.size) != 0) {
            memcpy(kept_values[i].user, k.live, k.size);
            kept_values[i].files = false;
        }
    }
}

// The values a file's lines have changed.
static void note_files_preferences()
{
    for (int i = 0; i < KEPT_PREFERENCES; ++i) {
        const KeptPreference &k = kept_preferences()[i];
        // A live value equal to the user's needs no note. If a file set 5 and a later one sets the
        // user's 2 again, left stays 5; the next take finds 2 different from 5 and records 2 as
        // the user's, which is the same result.
        if (memcmp(k.live, kept_values[i].user, k.size) != 0) {
            memcpy(kept_values[i].left, k.live, k.size);
            kept_values[i].files = true;
        }
    }
}

void kept_preferences_edge(bool begins)
{
    // The start of a file's lines saves what the user has set so far, and their end compares
    // against that. The calls must come in this order, or the user's own changes would be counted
    // as the file's.
    if (begins)
        take_users_preferences();
    else
        note_files_preferences();
}

void put_back_users_preferences()
{
    // Changes since the last edge are assigned first: to the file when line_confined() holds,
    // otherwise to the user. Copying back before this would lose a value the user set after the
    // file was loaded.
    if (line_confined())
        note_files_preferences();
    else
        take_users_preferences();
    for (int i = 0; i < KEPT_PREFERENCES; ++i)
        if (kept_values[i].files) {
            // The live value is the user's again, so the record is marked as no longer coming from
            // a file.
            memcpy(kept_preferences()[i].live, kept_values[i].user, kept_preferences()[i].size);
            kept_values[i].files = false;
        }
}

void write_guipref()
{
    // The settings are written below as they stand at this moment, so a file's values stay out
    // only if put_back_users_preferences has run before.
    if (!preferences_folder)
        return;
    std::string path = std::string(preferences_folder) + "/guipref.qvs";
    OutputFile out;
    FILE *f = output_open(out, path.c_str(), false, OUTPUT_FIXED_NAME);
    if (!f)
        return;
    ldna_write_guipref(f);
    tsolver_write_guipref(f);
    // The opposite of set_zoo_display_preference: second flag alone gives 2, both give 3.
    fprintf(f, "guipref %s %d\n", "zoo", (zoo_display_flags[0] ? 1 : 0) + (zoo_display_flags[1] ? 2 : 0));
    fprintf(f, "guipref %s %d %d\n", "edit", edit_show_flags, edit_beads_and_cyls);
    // This line carries no number, so leaving it out is the way to record that the warning is
    // still on.
    if (www_warning_off == 1)
        fprintf(f, "guipref %s\n", "WWW");
    output_close_checked(out, path.c_str());
}
