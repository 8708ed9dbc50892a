// Aliases: command words of the user's own.
//
// *alias NAME LINE* stores LINE under NAME (braces in LINE become double
// quotes).  A command line whose command word is exactly NAME then runs
// LINE with every "$d" (d a decimal digit) replaced by argument d of the
// typed line, counted from 0 ($0 is the first word after NAME); an
// argument not given expands to nothing.  Alias lines may run other
// aliases, to a depth of ALIAS_DEPTH_MAX; a deeper chain (an alias that
// runs itself, say) is refused, and so is every further alias until the
// outermost one has returned.  An alias keeps the origin of the line that
// defined it (common/line_runner.h): one defined by a loaded file runs
// confined, whoever types it, and such a file may neither define an alias
// that a command word reaches (a file's `save` alias would make the user's
// `save mywork.k` do the file's bidding) nor redefine one of the user's.
#include "command/aliases.h"

#include <cctype>
#include <cstring>
#include <ctime>
#include <map>
#include <string>

#include "command/command_table.h"

NameValueList alias_list = {nullptr, nullptr};

static int alias_depth = 0;
static bool alias_chain_refused = false;
static bool qfix_noted = false;
static std::map<std::string, LineOrigin> alias_origins;

// One alias line running: counts the depth and runs with the alias's
// origin, and puts both back however the line ends (also when an exit hook
// that unwinds, common/process.h, ends it).
struct AliasRun {
    LineOriginScope origin;
    explicit AliasRun(LineOrigin alias_origin) : origin(alias_origin) { ++alias_depth; }
    ~AliasRun()
    {
        if (--alias_depth == 0)
            alias_chain_refused = false;
    }
    AliasRun(const AliasRun &) = delete;
    AliasRun &operator=(const AliasRun &) = delete;
};

LineOrigin alias_origin(const char *name)
{
    auto it = alias_origins.find(name);
    return it == alias_origins.end() ? LINE_FROM_USER : it->second;
}

// A confined line may not take a command word or the user's own alias.
static bool alias_shadowing_refused(const char *name)
{
    if (!line_confined())
        return false;
    std::string what = std::string("alias ") + name;
    if (const CommandEntry *e = find_command(name)) {
        snprintf(format_buffer, sizeof format_buffer,
                 "!`%s' refused: a loaded file's alias may not hide the command `%s'", what.c_str(), e->name);
        ++confinement_refusals;
        complain(format_buffer);
        return true;
    }
    if (nv_find(alias_list, name) && alias_origin(name) == LINE_FROM_USER) {
        snprintf(format_buffer, sizeof format_buffer, "!`%s' refused: a loaded file may not redefine the user's alias",
                 what.c_str());
        ++confinement_refusals;
        complain(format_buffer);
        return true;
    }
    return false;
}

void alias_define(const char *name, const char *line)
{
    if (!name[0]) {
        complain("!an alias needs a name");
        return;
    }
    if (alias_shadowing_refused(name))
        return;
    nv_remove(alias_list, name);
    if (!nv_append(alias_list, name, line)) {
        complain("!can't get memory for the alias");
        return;
    }
    for (char *p = alias_list.tail->value; *p; ++p)
        if (*p == '{' || *p == '}')
            *p = '"';
    alias_origins[name] = current_line_origin;
}

void remove_temporary_aliases()
{
    for (NameValueEntry *e = alias_list.head; e;) {
        if (e->name[0] == '~') {
            std::string name = e->name;
            nv_remove(alias_list, name.c_str());
            e = alias_list.head;
        } else
            e = e->next;
    }
}

// Builds the expanded line; 0 after a complaint.
static int alias_substitute(const char *stored, const CommandArgs &args, std::string &line)
{
    line.clear();
    for (const char *p = stored; *p; ++p) {
        if (*p != '$') {
            line += *p;
        } else if (isdigit((unsigned char)p[1])) {
            int d = p[1] - '0';
            if (d < args.nargs)
                line += args.words[d + 1];
            ++p;
        } else {
            complain("!digit expected following $");
            return 0;
        }
        if (line.size() > (size_t)ALIAS_LINE_MAX) {
            snprintf(format_buffer, sizeof format_buffer, "!alias `%s' expands to more than %d characters, not run",
                     args.words[0], ALIAS_LINE_MAX);
            complain(format_buffer);
            return 0;
        }
    }
    return 1;
}

int alias_expand(const NameValueEntry &alias, const CommandArgs &args)
{
    if (alias_chain_refused)
        return 1;
    if (alias_depth >= ALIAS_DEPTH_MAX) {
        alias_chain_refused = true;
        snprintf(format_buffer, sizeof format_buffer,
                 "!aliases run aliases more than %d deep (at `%s'), not running the rest", ALIAS_DEPTH_MAX,
                 args.words[0]);
        complain(format_buffer);
        return 1;
    }
    std::string line;
    if (!alias_substitute(alias.value, args, line))
        return 1;
    AliasRun run(alias_origin(alias.name));
    execute_command_line(line.data());
    return 1;
}

int run_alias_if_defined(CommandArgs &args)
{
    const NameValueEntry *alias = nv_find(alias_list, args.words[0]);
    return alias ? alias_expand(*alias, args) : 0;
}

// `alias` lists; `alias PREFIX` lists the aliases it abbreviates (`alias
// qfix` is no longer needed); `alias NAME LINE` defines.
int alias_action(CommandArgs &args)
{
    int n = args.nargs;
    if (n == 0)
        nv_print(alias_list, nullptr);
    else if (n == 1) {
        if (strcmp(args.words[1], "qfix") == 0) {
            if (!qfix_noted)
                complain("command `alias qfix' no longer needed");
            qfix_noted = true;
        } else
            nv_print(alias_list, args.words[1]);
    } else if (n == 2)
        alias_define(args.words[1], args.words[2]);
    return 1;
}

void macro_command() {}

int macro_action(CommandArgs &)
{
    macro_command();
    return 1;
}

// The moment the program's age is counted from (1992-05-29 20:25:11 UTC).
constexpr time_t BIRTH_SECONDS = 707171111;

void age_command()
{
    char duration[64];
    format_duration(duration, (double)(time(nullptr) - BIRTH_SECONDS));
    print_message_s("I am %s old!\n", duration);
}

int age_action(CommandArgs &)
{
    age_command();
    return 1;
}
