// Plug-in libraries: command plug-ins in a table of slots, the update
// library that the relaxation step calls while `extforce` is on, and the
// generator library of generalized hedgehog knots.
//
// A library is code that runs with the user's rights, so it is only ever
// loaded by absolute path from the program folders (the "x" search list,
// relative folders such as the current one skipped), only when it is a
// regular file owned by the user or root and writable by nobody else,
// reached through folders and links nobody else could change, and loaded
// through the descriptor of the file that was checked; never in secure mode or for a loaded file's line (the command table's
// reach refuses `plugin` there; the relaxation step asks again before it
// opens the update library).  Symbols are bound at once (RTLD_NOW), so a
// library with unresolved symbols fails to load instead of failing later.
#include "extras/extras.h"

#include <climits>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "common/common.h"
#include "common/random.h"
#include "common/settings_vars.h"
#include "common/switches.h"
#include "model/files.h"
#include "model/link.h"
#include "model/primitives.h"

namespace {

struct PluginSlot {
    bool used = false;
    std::string name;
    std::string file;
    void *handle = nullptr;
    void *init = nullptr;
    void *callback = nullptr;
    std::string function;  // the callback's name
};

std::vector<PluginSlot> plugin_table;

// The name the plug-in registers during its init; cleared before each init.
std::string callback_name;
bool callback_named = false;

// The record the update library gets (its layout is the interface).
struct PluginExchange {
    int32_t reserved;
    int32_t count;
    double *coordinates;
};

using ExchangeFunction = void (*)(PluginExchange *);
using GenerateFunction = unsigned char (*)(int, double *, double (*)());

struct UpdateLibrary {
    void *handle = nullptr;
    ExchangeFunction update = nullptr, copy = nullptr, paste = nullptr;
    bool open = false;
    bool failure_said = false;  // a failed open during relaxation is said once
};
UpdateLibrary update_library;
PluginExchange exchange_record = {0, 0, nullptr};

struct GeneratorLibrary {
    void *handle = nullptr;
    GenerateFunction genHH = nullptr;
    bool loaded = false;
    bool used_once = false;
};
GeneratorLibrary generator_library;

int remembered_component_beads = 0;

// ---------------------------------------------------------------------------
// A crash inside a plug-in call ends the program with a line that names
// the plug-in and the function, then the signal's own ending.
// ---------------------------------------------------------------------------

char crash_line[256];
const int crash_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

extern "C" void plugin_crashed(int sig)
{
    ssize_t ignored = write(2, crash_line, strlen(crash_line));
    (void)ignored;
    signal(sig, SIG_DFL);
    raise(sig);
}

// Guards the calls into a library while it lives.
struct CrashGuard {
    struct sigaction before[sizeof crash_signals / sizeof crash_signals[0]];
    CrashGuard(const std::string &plugin, const char *function)
    {
        snprintf(crash_line, sizeof crash_line, "plugin `%s' crashed in %s()\n", plugin.c_str(), function);
        struct sigaction on = {};
        on.sa_handler = plugin_crashed;
        sigemptyset(&on.sa_mask);
        for (size_t i = 0; i < sizeof crash_signals / sizeof crash_signals[0]; ++i)
            sigaction(crash_signals[i], &on, &before[i]);
    }
    ~CrashGuard()
    {
        for (size_t i = 0; i < sizeof crash_signals / sizeof crash_signals[0]; ++i)
            sigaction(crash_signals[i], &before[i], nullptr);
    }
    CrashGuard(const CrashGuard &) = delete;
    CrashGuard &operator=(const CrashGuard &) = delete;
};

// ---------------------------------------------------------------------------
// Finding a library
// ---------------------------------------------------------------------------

// Whether a user other than this one (and root) could change the entry:
// its owner, and for a folder (loose: with the sticky bit, as /tmp, nobody
// else can rename or remove what is ours in it) who may write into it.
bool owned_by_another(const struct stat &st)
{
    return st.st_uid != getuid() && st.st_uid != 0;
}

bool writable_by_others(const struct stat &st, bool loose)
{
    if (loose && (st.st_mode & S_ISVTX))
        return false;
    return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

std::string parent_of(const std::string &path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

enum class PathCheck { TRUSTED, MISSING, REFUSED };

// Walks the absolute path one entry at a time without following anything
// unseen: every folder on the way must be the user's or root's and, but
// for a sticky one, writable by nobody else; every link must be the user's
// or root's (what it names is walked in turn); the library's own folder
// must be writable by nobody else; and the last entry must be a regular
// file of the user or root that nobody else may write.  resolved is the
// path with every link resolved and st the file's status.
PathCheck check_library_path(const std::string &path, std::string &resolved, struct stat &st, std::string &why)
{
    std::vector<std::string> todo;  // the entries still to walk, last first
    auto push_entries = [&todo](const std::string &text) {
        std::vector<std::string> entries;
        size_t start = 0;
        while (start <= text.size()) {
            size_t slash = text.find('/', start);
            if (slash == std::string::npos)
                slash = text.size();
            std::string entry = text.substr(start, slash - start);
            if (!entry.empty() && entry != ".")
                entries.push_back(entry);
            start = slash + 1;
        }
        todo.insert(todo.end(), entries.rbegin(), entries.rend());
    };
    push_entries(path);
    std::string at;  // the resolved folder walked so far ("" is the root)
    int links = 0;
    struct stat root;
    if (lstat("/", &root) != 0)
        return PathCheck::MISSING;
    if (owned_by_another(root) || writable_by_others(root, true)) {
        why = "the folder `/' could be changed by another user";
        return PathCheck::REFUSED;
    }
    bool last_is_file = false;
    while (!todo.empty()) {
        std::string entry = todo.back();
        todo.pop_back();
        if (last_is_file)
            return PathCheck::MISSING;  // a file is no folder to walk on
        if (entry == "..") {
            at = at.empty() ? "" : parent_of(at);
            if (at == "/")
                at = "";
            continue;
        }
        std::string next = at + "/" + entry;
        struct stat here;
        if (lstat(next.c_str(), &here) != 0)
            return PathCheck::MISSING;
        if (S_ISLNK(here.st_mode)) {
            if (owned_by_another(here)) {
                why = "the link `" + next + "' is owned by another user";
                return PathCheck::REFUSED;
            }
            if (++links > 40) {
                why = "it is behind too many links";
                return PathCheck::REFUSED;
            }
            char target[PATH_MAX];
            ssize_t n = readlink(next.c_str(), target, sizeof target);
            if (n < 0 || (size_t)n >= sizeof target)
                return PathCheck::MISSING;
            std::string text(target, (size_t)n);
            if (!text.empty() && text[0] == '/')
                at = "";
            push_entries(text);
            continue;
        }
        if (S_ISDIR(here.st_mode)) {
            if (owned_by_another(here)) {
                why = "the folder `" + next + "' is owned by another user";
                return PathCheck::REFUSED;
            }
            if (writable_by_others(here, true)) {
                why = "the folder `" + next + "' is writable by group or others";
                return PathCheck::REFUSED;
            }
        } else {
            last_is_file = true;
            st = here;
        }
        at = next;
    }
    resolved = at.empty() ? "/" : at;
    if (!last_is_file && lstat(resolved.c_str(), &st) != 0)
        return PathCheck::MISSING;
    if (!S_ISREG(st.st_mode)) {
        why = "it is not a regular file";
        return PathCheck::REFUSED;
    }
    if (owned_by_another(st)) {
        why = "it is owned by another user";
        return PathCheck::REFUSED;
    }
    if (writable_by_others(st, false)) {
        why = "it is writable by group or others";
        return PathCheck::REFUSED;
    }
    // Anyone who may add or rename entries in the library's own folder
    // could put another file in its place, sticky bit or not.
    std::string folder = parent_of(resolved);
    struct stat fst;
    if (lstat(folder.c_str(), &fst) != 0)
        return PathCheck::MISSING;
    if (writable_by_others(fst, false)) {
        why = "the folder `" + folder + "' is writable by group or others";
        return PathCheck::REFUSED;
    }
    return PathCheck::TRUSTED;
}

// The opener of the search: only absolute paths, only files that nobody
// but the user (or root) could have put there or changed, reached through
// folders and links nobody else could have changed either.  The file is
// opened without blocking (a FIFO is refused before it is opened) and
// must be the entry that was checked.  Complains about a file it refuses
// (unless the search is quiet) and goes on with the search.
FILE *open_trusted_library(const char *path, const char *, void *data)
{
    if (path[0] != '/')
        return nullptr;
    std::string resolved, why;
    struct stat st;
    PathCheck check = check_library_path(path, resolved, st, why);
    if (check == PathCheck::MISSING)
        return nullptr;
    int fd = -1;
    if (check == PathCheck::TRUSTED) {
        fd = open(resolved.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        struct stat opened;
        if (fd < 0)
            return nullptr;
        if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != st.st_dev ||
            opened.st_ino != st.st_ino) {
            close(fd);
            fd = -1;
            why = "it changed while it was checked";
        }
    }
    if (fd < 0) {
        if (!*(bool *)data) {
            std::string text = std::string("!library `") + path + "' refused: " + why;
            complain(text.c_str());
        }
        return nullptr;
    }
    return fdopen(fd, "r");
}

}  // namespace

TrustedLibrary find_trusted_library(const std::string &file, bool quiet)
{
    TrustedLibrary found;
    if (file.find('/') != std::string::npos) {
        if (!quiet)
            complain_s("!plugin names hold no `/': `%s' refused", file.c_str());
        return found;
    }
    bool silent = quiet;
    FILE *stream = nullptr;
    report_found_path = 1;
    if (quiet)
        missing_file_quiet = 0;
    if (!open_file_searched_with(file.c_str(), "x", open_trusted_library, &silent, &stream)) {
        report_found_path = 0;
        return found;
    }
    found.path = message_buffer;
    found.stream = stream;
    return found;
}

// The loader identifies a library it has loaded by the name it was opened
// with, so each load goes through a descriptor number no earlier load used:
// a later load through a reused "/proc/self/fd/N" would be handed the
// library loaded before (one still resident after its close).
static int next_library_descriptor = 100;

void *load_trusted_library(TrustedLibrary &library, const char *complaint, bool quiet)
{
    if (!library.stream)
        return nullptr;
    void *handle = nullptr;
    std::string reason;
    int fd = fcntl(fileno(library.stream), F_DUPFD_CLOEXEC, next_library_descriptor);
    if (fd < 0) {
        reason = "no descriptor left to load it through";
    } else {
        next_library_descriptor = fd + 1;
        // The loader opens the very file that was checked, wherever its
        // name points by now.
        std::string through = "/proc/self/fd/" + std::to_string(fd);
        handle = dlopen(through.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char *said = dlerror();
            reason = said ? said : "";
        }
        close(fd);
    }
    fclose(library.stream);
    library.stream = nullptr;
    if (!handle && !quiet) {
        std::string text = std::string(complaint) + library.path + "'" + (reason.empty() ? "" : ": " + reason);
        complain(text.c_str());
    }
    return handle;
}

namespace {

// Loading code is refused in secure mode and for a loaded file's lines.
bool loading_refused()
{
    return confinement_refuses(REACH_SETS_PROGRAM, "plugin") != 0;
}

// ---------------------------------------------------------------------------
// What command plug-ins may call
// ---------------------------------------------------------------------------

void plugin_set_callback_name(const char *name)
{
    callback_name = name ? name : "";
    callback_named = name != nullptr;
    print_message_s("plugin callback is `%s'\n", callback_name.c_str());
}

int plugin_rand_integer(int a, int b) { return rand_integer(a, b); }
double plugin_rand_uniform() { return rand_uniform(); }
void plugin_random_unit_vector(double v[3]) { random_unit_vector((Vector *)v); }
void plugin_zero_vector(double v[3]) { v[0] = v[1] = v[2] = 0; }
void plugin_mult_vector(double dst[3], double src[3], double s)
{
    for (int i = 0; i < 3; ++i)
        dst[i] = s * src[i];
}
void plugin_add_vector(double dst[3], double a[3], double b[3])
{
    for (int i = 0; i < 3; ++i)
        dst[i] = a[i] + b[i];
}

double *start_component(int n)
{
    if (n < 1 || !check_room_for_construction(n, 1, 1))
        return nullptr;
    delete_all_components();
    remembered_component_beads = n;
    return &bead_positions[0].x;
}

bool finish_component()
{
    if (remembered_component_beads < 1)
        return false;
    append_component(remembered_component_beads, 1);
    remembered_component_beads = 0;
    return true;
}

int send_command(const char *line)
{
    return line ? execute_command_text(line) : 1;
}

struct OfferedFunction {
    const char *name;
    void *function;
};

const OfferedFunction offered_functions[] = {
    {"rand_integer", (void *)plugin_rand_integer},
    {"rand_uniform", (void *)plugin_rand_uniform},
    {"random_unit_vector", (void *)plugin_random_unit_vector},
    {"zero_vector", (void *)plugin_zero_vector},
    {"mult_vector", (void *)plugin_mult_vector},
    {"add_vector", (void *)plugin_add_vector},
    {"start_component", (void *)start_component},
    {"finish_component", (void *)finish_component},
    {"send_command", (void *)send_command},
};

void *plugin_find_function(const char *name)
{
    for (const OfferedFunction &f : offered_functions)
        if (name && strcmp(name, f.name) == 0)
            return f.function;
    complain_s("!can't find function `%s'", name ? name : "");
    return nullptr;
}

using InitFunction = void (*)(int, const char *, void (*)(const char *), void *(*)(const char *));
using CallbackFunction = void (*)(const char *);

// ---------------------------------------------------------------------------
// Command plug-ins
// ---------------------------------------------------------------------------

void allocate_slots(int n)
{
    plugin_table.assign(n, PluginSlot());
    print_message_d("space for %d plugins allocated\n", n);
}

PluginSlot *slot_named(const char *name)
{
    for (PluginSlot &s : plugin_table)
        if (s.used && s.name == name)
            return &s;
    return nullptr;
}

void free_slot(PluginSlot &slot)
{
    if (slot.handle)
        dlclose(slot.handle);
    slot = PluginSlot();
}

void close_slot(PluginSlot &slot)
{
    if (slot.init)
        print_message_s("closing old `%s' plugin\n", slot.name.c_str());
    free_slot(slot);
}

}  // namespace

bool plugin_load(const char *name)
{
    if (plugin_table.empty()) {
        complain("!no available plugins");
        return false;
    }
    if (PluginSlot *old = slot_named(name))
        close_slot(*old);
    PluginSlot *slot = nullptr;
    for (PluginSlot &s : plugin_table)
        if (!s.used) {
            slot = &s;
            break;
        }
    if (!slot) {
        complain("!no available plugins");
        return false;
    }
    slot->used = true;
    slot->name = name;
    slot->file = std::string("lib") + name + ".so";
    print_message_s("looking for `%s'\n", slot->file.c_str());
    TrustedLibrary library = find_trusted_library(slot->file, false);
    const std::string path = library.path;
    if (path.empty()) {
        free_slot(*slot);
        return false;
    }
    slot->handle = load_trusted_library(library, "!can't load library from `", false);
    if (!slot->handle) {
        free_slot(*slot);
        return false;
    }
    slot->init = dlsym(slot->handle, "init");
    if (!slot->init) {
        complain("!can't find init() function!");
        free_slot(*slot);
        return false;
    }
    print_message_s("loaded plugin from `%s'\n", path.c_str());
    callback_name.clear();
    callback_named = false;
    {
        CrashGuard guard(slot->name, "init");
        ((InitFunction)slot->init)(0, "hello from Quorvane", plugin_set_callback_name, plugin_find_function);
    }
    slot->callback = callback_named && !callback_name.empty() ? dlsym(slot->handle, callback_name.c_str()) : nullptr;
    if (!slot->callback) {
        complain("!can't find plugin callback function!");
        print_message_s("closing old `%s' plugin\n", slot->name.c_str());
        free_slot(*slot);
        return false;
    }
    slot->function = callback_name;
    return true;
}

static void plugin_call(const char *name, const char *argument)
{
    PluginSlot *slot = slot_named(name);
    if (!slot) {
        complain_s("!no plugin with name `%s'", name);
        return;
    }
    CrashGuard guard(slot->name, slot->function.c_str());
    ((CallbackFunction)slot->callback)(argument);
}

// ---------------------------------------------------------------------------
// The update library
// ---------------------------------------------------------------------------

static const char UPDATE_FILE[] = "libupdate.so";

static void forget_update_library()
{
    if (update_library.handle)
        dlclose(update_library.handle);
    bool said = update_library.failure_said;
    update_library = UpdateLibrary();
    update_library.failure_said = said;
}

// Opens the update library; quiet leaves every complaint out.
static bool open_update_library(bool quiet)
{
    if (update_library.open) {
        if (!quiet)
            complain("!plugin already opened");
        return true;
    }
    TrustedLibrary library = find_trusted_library(UPDATE_FILE, quiet);
    const std::string path = library.path;
    if (path.empty())
        return false;
    update_library.handle = load_trusted_library(library, "!can't open plugin `", quiet);
    if (!update_library.handle)
        return false;
    if (!quiet)
        print_message_s("Opened library `%s'\n", path.c_str());
    struct {
        const char *name;
        ExchangeFunction *slot;
        const char *complaint;
    } entries[] = {{"update", &update_library.update, "!can't find update() function"},
                   {"copy", &update_library.copy, "!can't find copy() function"},
                   {"paste", &update_library.paste, "!can't find paste() function"}};
    for (auto &e : entries) {
        *e.slot = (ExchangeFunction)dlsym(update_library.handle, e.name);
        if (!*e.slot) {
            if (!quiet)
                complain(e.complaint);
            forget_update_library();
            return false;
        }
    }
    print_message("Found update(), copy(), and paste() functions!\n");
    update_library.open = true;
    update_library.failure_said = false;
    return true;
}

bool open_update_plugin()
{
    return open_update_library(false);
}

static void call_update_library(ExchangeFunction f, const char *name)
{
    CrashGuard guard(UPDATE_FILE, name);
    f(&exchange_record);
}

void update_plugin_step()
{
    if (!update_library.open) {
        // A failure is said on the first step only; the next steps try again quietly.
        if (secure_mode || line_confined()) {
            if (!update_library.failure_said)
                loading_refused();
            update_library.failure_said = true;
            return;
        }
        bool quiet = update_library.failure_said;
        if (!open_update_library(quiet)) {
            update_library.failure_said = true;
            return;
        }
    }
    exchange_record.count = bead_count;
    exchange_record.coordinates = &bead_positions[0].x;
    call_update_library(update_library.update, "update");
}

static bool update_library_missing()
{
    if (update_library.open)
        return false;
    complain("!no plugin defined!");
    return true;
}

void plugin_copy()
{
    if (update_library_missing())
        return;
    exchange_record.coordinates = &bead_positions[0].x;
    exchange_record.count = 0;
    call_update_library(update_library.copy, "copy");
    int n = exchange_record.count;
    if (n < 0 || n > bead_capacity) {
        complain_d("!the plugin's bead count %d does not fit the bead arrays; the link is unchanged", n);
        return;
    }
    bead_count = n;
    if (n == 0) {
        component_count = 0;
    } else {
        component_table[0].first = 0;
        component_table[0].last = n - 1;
        component_count = 1;
        relink_component(0);
    }
    refresh_link_counts();
    sv::dirty = 1;
}

void plugin_paste()
{
    if (update_library_missing())
        return;
    exchange_record.count = bead_count;
    exchange_record.coordinates = &bead_positions[0].x;
    call_update_library(update_library.paste, "paste");
}

void plugin_call_update()
{
    if (update_library_missing())
        return;
    call_update_library(update_library.update, "update");
}

static void plugin_close_update()
{
    if (!update_library.open) {
        complain("!not loaded");
        return;
    }
    forget_update_library();
}

// ---------------------------------------------------------------------------
// The generator library
// ---------------------------------------------------------------------------

static void load_generator()
{
    TrustedLibrary library = find_trusted_library("libgenHH.so", false);
    const std::string path = library.path;
    if (path.empty())
        return;
    if (generator_library.loaded || generator_library.handle) {
        dlclose(generator_library.handle);
        generator_library.handle = nullptr;
        generator_library.genHH = nullptr;
        generator_library.loaded = false;
        print_message("closing old plugin\n");
    }
    void *handle = load_trusted_library(library, "!can't open plugin `", false);
    if (!handle)
        return;
    GenerateFunction f = (GenerateFunction)dlsym(handle, "genHH");
    if (!f) {
        complain("!can't find genHH() function!");
        dlclose(handle);
        return;
    }
    print_message_s("loaded plugin from `%s'\n", path.c_str());
    generator_library.handle = handle;
    generator_library.genHH = f;
    generator_library.loaded = true;
}

void plugin_genHH(const char *word, int n)
{
    bool load = strcmp(word, "load") == 0;
    if (!generator_library.used_once && !load)
        load_generator();
    generator_library.used_once = true;
    if (load) {
        load_generator();
        return;
    }
    if (!generator_library.genHH) {
        complain("!plugin not loaded");
        return;
    }
    if (n < 3) {
        complain_d("!a hedgehog knot needs at least 3 edges, not %d", n);
        return;
    }
    // The generator writes into an array of its own; the link is replaced
    // only when it succeeds and the room check has passed.
    if (!check_room_for_construction(n, 1, 1))
        return;
    std::vector<double> points(3 * (size_t)n);
    unsigned char ok;
    {
        CrashGuard guard("libgenHH.so", "genHH");
        ok = generator_library.genHH(n, points.data(), plugin_rand_uniform);
    }
    if (!ok)
        return;
    delete_all_components();
    memcpy(&bead_positions[0].x, points.data(), points.size() * sizeof(double));
    append_component(n, 1);
    sv::dirty = 1;
    print_message_d("generalized hedgehog knot created with %d edges\n", n);
}

// ---------------------------------------------------------------------------
// The `plugin` command
// ---------------------------------------------------------------------------

int plugin_action(CommandArgs &args)
{
    if (args.nargs >= 1 && match_prefix(args.words[1], "alloc") && !args_real_from(args, 1))
        return 1;
    if (plugin_table.size() < 10)
        allocate_slots(10);
    const char *w1 = args.words[1], *w2 = args.words[2], *w3 = args.words[3];
    int n = args.nargs;
    if (n < 1) {
        complain("!usage: plugin load|alloc|unload|close|call|tinit|tcopy|tpaste|tupdate|tclose|genHH ...");
        return 1;
    }
    if (match_prefix(w1, "load")) {
        if (n < 2)
            complain("!usage: plugin load NAME");
        else if (!loading_refused())
            plugin_load(w2);
    } else if (match_prefix(w1, "alloc")) {
        int count = n >= 2 ? args.ints[1] : 0;
        if (count <= (int)plugin_table.size())
            ;
        else if (count <= 108)
            allocate_slots(count);
        else
            complain_d("!absurd value of `%d' plugins requested (maximum is 108), ignoring you...", count);
    } else if (match_prefix(w1, "unload") || match_prefix(w1, "close")) {
        PluginSlot *slot = n >= 2 ? slot_named(w2) : nullptr;
        if (!slot)
            complain_s("!no `%s' plugin opened", n >= 2 ? w2 : "");
        else
            close_slot(*slot);
    } else if (match_prefix(w1, "call")) {
        plugin_call(n >= 2 ? w2 : "", n >= 3 ? w3 : "");
    } else if (match_prefix(w1, "tinit")) {
        if (!loading_refused())
            open_update_plugin();
    } else if (match_prefix(w1, "tcopy")) {
        plugin_copy();
    } else if (match_prefix(w1, "tpaste")) {
        plugin_paste();
    } else if (match_prefix(w1, "tupdate")) {
        plugin_call_update();
    } else if (match_prefix(w1, "tclose")) {
        plugin_close_update();
    } else if (match_prefix_ci(w1, "genHH")) {
        if (!loading_refused())
            plugin_genHH(n >= 2 ? w2 : "", n >= 2 ? args.ints[1] : 0);
    } else {
        complain_s("!unknown option `%s'", w1);
    }
    return 1;
}
