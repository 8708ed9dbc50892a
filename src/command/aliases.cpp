// Aliases: command words of the user's own.
//
// *alias NAME LINE* stores LINE under NAME (braces in LINE become double
// quotes).  A command line whose command word is exactly NAME then runs
// LINE with every "$d" (d a decimal digit) replaced by argument d of the
// typed line, counted from 0 ($0 is the first word after NAME); an
// argument not given expands to nothing.  Alias lines may run other
// aliases, to a depth of ALIAS_DEPTH_MAX; a deeper chain (an alias that
// runs itself, say) is refused, and so is every further alias until the
// outermost one has returned.  An alias defined while secure mode is on (a
// COMM section of a loaded file, say) always runs in secure mode, so that
// such a file cannot leave behind a command word that starts a program.
#include "command/aliases.h"

#include <cctype>
#include <cstring>
#include <ctime>
#include <set>
#include <string>

NameValueList alias_list = {nullptr, nullptr};

static int alias_depth = 0;
static bool alias_chain_refused = false;
static bool qfix_noted = false;
static std::set<std::string> secure_aliases;

// One alias line running: counts the depth and forces secure mode for an
// alias defined securely, and puts both back however the line ends (also
// when an exit hook that unwinds, common/process.h, ends it).
struct AliasRun {
    int was_secure;
    explicit AliasRun(bool secure) : was_secure(secure_mode)
    {
        if (secure)
            secure_mode = 1;
        ++alias_depth;
    }
    ~AliasRun()
    {
        secure_mode = was_secure;
        if (--alias_depth == 0)
            alias_chain_refused = false;
    }
    AliasRun(const AliasRun &) = delete;
    AliasRun &operator=(const AliasRun &) = delete;
};

void alias_define(const char *name, const char *line)
{
    if (!name[0]) {
        complain("!an alias needs a name");
        return;
    }
    nv_remove(alias_list, name);
    if (!nv_append(alias_list, name, line)) {
        complain("!can't get memory for the alias");
        return;
    }
    for (char *p = alias_list.tail->value; *p; ++p)
        if (*p == '{' || *p == '}')
            *p = '"';
    if (secure_mode)
        secure_aliases.insert(name);
    else
        secure_aliases.erase(name);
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
    AliasRun run(secure_aliases.count(alias.name) != 0);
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
