// Braid words: the `braid` command, the preprocessing and parsing of a
// word into its flat word, and the TeX macro of a word (conventions in
// braids.h).
//
// The parser is a shift-reduce parser over an explicit stack of grammar
// symbols, deciding each step from the symbols on top and the lookahead
// token as the LALR(1) tables of the grammar would ('*' and '^' left
// associative, '^' binding tighter); the stack holds one entry per state
// such a parser keeps, so nesting overflows it at the same depth.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "construct/braids.h"
#include "edit/editing_commands.h"
#include "edit/motions.h"
#include "edit/edit.h"
#include "model/files.h"
#include "model/link.h"
#include "model/load.h"
#include "model/snapshot.h"
#include "model/upcalls.h"

// Outlives the command that sets it: a later braid line without a style option builds in the same
// style. braid_closing is kept in the same way.
char braid_style = 'l';
int braid_closing = 0;
int braid_requested_strings = -1;
// Set to 1 by build_from_flat_word once the strings stand. The parser returns 0 even when the
// builder refuses the word, so make_braid answers with this value instead.
int braid_result = 0;

static bool is_letter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

static bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// ---------------------------------------------------------------------------
// Preprocessing
// ---------------------------------------------------------------------------

std::string preprocess_braid_word(char *word)
{
    // Rewrites the caller's buffer in place, so make_braid later hands write_braid_tex a word
    // whose @ has become ^, the one power sign that routine knows.
    for (char *p = word; *p; ++p) {
        if (*p == '@')
            *p = '^';
        else if (*p == '[')
            *p = '(';
        else if (*p == ']')
            *p = ')';
    }
    std::string out;
    // A star goes between two adjacent factors, since the grammar has no product without one:
    // ab^2c becomes a*b^2*c. A digit gets no star in front, because it may continue an exponent,
    // as the 2 of b^12 does.
    for (const char *p = word; *p; ++p) {
        out += *p;
        char a = p[0], b = p[1];
        if (b && a != '(' && a != '^' && a != '*' && b != '^' && b != '*' && (b == '(' || is_letter(b)))
            out += '*';
    }
    return out;
}

// Generator k crosses strings k and k + 1, counting from 1, so the highest letter decides: in aC
// the C is generator 3 and asks for 4 strings. Case makes no difference, and a word with no
// letters gives 0.
int braid_strings_needed(const char *flat_word)
{
    int needed = 0;
    for (const char *p = flat_word; *p; ++p) {
        int k = 0;
        if (*p >= 'a' && *p <= 'z')
            k = *p - 'a' + 1;
        else if (*p >= 'A' && *p <= 'Z')
            k = *p - 'A' + 1;
        if (k)
            needed = std::max(needed, k + 1);
    }
    return needed;
}

// ---------------------------------------------------------------------------
// Lexer
// ---------------------------------------------------------------------------

enum BraidToken { BT_GEN, BT_DIGIT, BT_STAR, BT_CARET, BT_LPAREN, BT_RPAREN, BT_END, BT_OTHER };

struct BraidLexer {
    const char *p;
    bool exponent;  // after '^': digits are exponent digits
};

// The exponent flag lives between calls because a digit has two meanings: a generator at the start
// of a factor, a part of the power after ^. A token other than a digit or ^ clears it, a skipped
// space does not, so a^1 2 is read as the power 12.
static BraidToken braid_lex(BraidLexer &lex, char *value)
{
    while (*lex.p == ' ')
        ++lex.p;
    char c = *lex.p;
    *value = c;
    if (c == '\0') {
        lex.exponent = false;
        return BT_END;
    }
    ++lex.p;
    // Outside an exponent any digit passes as a generator here, so a*3 parses;
    // build_from_flat_word then accepts only 0, a step in which no strings cross.
    if (is_digit(c))
        return lex.exponent ? BT_DIGIT : BT_GEN;
    if (is_letter(c)) {
        lex.exponent = false;
        return BT_GEN;
    }
    if (c == '^') {
        lex.exponent = true;
        return BT_CARET;
    }
    lex.exponent = false;
    if (c == '*')
        return BT_STAR;
    if (c == '(')
        return BT_LPAREN;
    if (c == ')')
        return BT_RPAREN;
    return BT_OTHER;
}

// ---------------------------------------------------------------------------
// Parser
// ---------------------------------------------------------------------------

enum BraidSymbol { BS_GEN, BS_DIGIT, BS_STAR, BS_CARET, BS_LPAREN, BS_RPAREN, BS_WORD, BS_NUMBER };

struct BraidEntry {
    BraidSymbol symbol;
    std::string text;    // GEN: its character; WORD: its flat word
    long long number;    // DIGIT, NUMBER
};

// An exponent saturates here; any larger power is as impossible to build.
constexpr long long BRAID_EXPONENT_CAP = 1000000000LL;

// An overrun is only recorded in too_long and parsing carries on, so a syntax error further along
// is still what gets reported.
struct BraidParse {
    std::vector<BraidEntry> stack;
    // A flat word longer than the bead storage could never be built (every
    // step adds a bead to every string), so the expansion stops there.
    size_t flat_limit;
    bool too_long;
};

static void braid_parse_error(const char *text)
{
    snprintf(message_buffer, sizeof message_buffer, " *** Braid error: %s\n", text);
    print_message(message_buffer);
}

// Rule 1: the braid of the flat word.
static void build_from_flat_word(const BraidParse &parse, const std::string &flat)
{
    if (parse.too_long) {
        complain_d("!braid word expands to more than %d steps", (int)parse.flat_limit);
        return;
    }
    for (char c : flat)
        if (!is_letter(c) && c != '0') {
            complain("!Syntax error in braid word.");
            return;
        }
    int strings = std::max(braid_strings_needed(flat.c_str()), braid_requested_strings);
    if (!build_braid_strings(strings, (int)flat.size(), flat.c_str()))
        return;
    braid_result = 1;
    snprintf(message_buffer, sizeof message_buffer, "%d string braid with %d generators (%d beads)\n", strings,
             (int)flat.size(), bead_count);
    print_message(message_buffer);
    print_message(flat.c_str());
    print_message("\n");
}

// One reduction when the top of the stack and the lookahead call for one;
// false when none applies.
static bool braid_reduce(BraidParse &parse, BraidToken lookahead)
{
    // Entries below the top are read without a size check. braid_can_shift guarantees them, as it
    // admits a digit only after ^ or a number, and ) only over a word with ( under it.
    std::vector<BraidEntry> &s = parse.stack;
    size_t n = s.size();
    if (n == 0)
        return false;
    BraidEntry &top = s[n - 1];
    switch (top.symbol) {
    case BS_GEN:  // word -> GEN
        top.symbol = BS_WORD;
        return true;
    case BS_DIGIT:  // number -> DIGIT, number -> number DIGIT
        if (s[n - 2].symbol == BS_NUMBER) {
            // Digits fold in from the left, so 1 then 2 gives 1 * 10 + 2 = 12. Capping at each
            // digit keeps the product far inside long long, however long the exponent is.
            s[n - 2].number = std::min(s[n - 2].number * 10 + top.number, BRAID_EXPONENT_CAP);
            s.pop_back();
        } else {
            top.symbol = BS_NUMBER;
        }
        return true;
    case BS_NUMBER: {  // word -> word '^' number
        // With another digit coming the power is incomplete: reducing now would turn b^12 into b^1
        // followed by a stray 2.
        if (lookahead == BT_DIGIT)
            return false;
        long long times = top.number;
        BraidEntry &w = s[n - 3];
        if (times <= 0) {
            w.text.clear();
        } else if (w.text.size() > parse.flat_limit / (size_t)times) {
            // Dividing the limit tests size * times > limit without a product that could overflow:
            // at a limit of 1000, (ab)^501 compares 2 with 1000 / 501 = 1 and is refused, while
            // (ab)^500 compares 2 with 2 and fits.
            parse.too_long = true;
            w.text.clear();
        } else {
            std::string once = w.text;
            w.text.reserve(once.size() * (size_t)times);
            for (long long k = 1; k < times; ++k)
                w.text += once;
        }
        s.resize(n - 2);
        return true;
    }
    case BS_RPAREN:  // word -> '(' word ')'
        s[n - 3] = std::move(s[n - 2]);
        s.resize(n - 2);
        return true;
    case BS_WORD:  // word -> word '*' word
        // A following ^ belongs to the right factor alone, so the product waits: a*b^2 first makes
        // bb and then abb. Any other lookahead joins at once, which groups products from the left.
        if (n >= 3 && s[n - 2].symbol == BS_STAR && lookahead != BT_CARET) {
            BraidEntry &a = s[n - 3];
            if (a.text.size() + top.text.size() > parse.flat_limit) {
                parse.too_long = true;
                a.text.clear();
            } else {
                a.text += top.text;
            }
            s.resize(n - 2);
            return true;
        }
        return false;
    default:
        return false;
    }
}

// Whether the token may be shifted onto the stack as it stands.
static bool braid_can_shift(const std::vector<BraidEntry> &s, BraidToken token)
{
    BraidSymbol top = s.empty() ? BS_STAR : s.back().symbol;  // an empty stack expects a word
    switch (top) {
    case BS_STAR:
    case BS_LPAREN:
        return token == BT_GEN || token == BT_LPAREN;
    case BS_CARET:
    case BS_NUMBER:
        return token == BT_DIGIT;
    case BS_WORD:
        if (token == BT_STAR || token == BT_CARET)
            return true;
        // A ) needs its ( directly below the word. By now braid_reduce has folded the products
        // inside, so (a*b has come down to ( and one word.
        return token == BT_RPAREN && s.size() >= 2 && s[s.size() - 2].symbol == BS_LPAREN;
    default:
        return false;
    }
}

static BraidSymbol shifted_symbol(BraidToken token)
{
    switch (token) {
    case BT_GEN: return BS_GEN;
    case BT_DIGIT: return BS_DIGIT;
    case BT_STAR: return BS_STAR;
    case BT_CARET: return BS_CARET;
    case BT_LPAREN: return BS_LPAREN;
    default: return BS_RPAREN;
    }
}

int braid_parse(const char *input)
{
    try {
        BraidParse parse;
        parse.flat_limit = (size_t)std::max(bead_capacity, 1);
        parse.too_long = false;
        BraidLexer lex = {input, false};
        char value;
        BraidToken token = braid_lex(lex, &value);
        for (;;) {
            // Reduces as far as the lookahead allows before testing for the end or shifting; both
            // tests rely on a top that can go no further.
            while (braid_reduce(parse, token)) {
            }
            if (token == BT_END && parse.stack.size() == 1 && parse.stack[0].symbol == BS_WORD) {
                std::string flat = std::move(parse.stack[0].text);
                build_from_flat_word(parse, flat);
                return 0;
            }
            // The end token cannot be shifted, so unfinished input such as a* or (a, and an empty
            // word too, ends up here.
            if (!braid_can_shift(parse.stack, token)) {
                braid_parse_error("parse error");
                return 1;
            }
            // The state stack holds one more entry than the symbols.
            if ((int)parse.stack.size() + 2 >= NOTATION_PARSER_STACK_LIMIT) {
                braid_parse_error("parser stack overflow");
                return 1;
            }
            BraidEntry e;
            e.symbol = shifted_symbol(token);
            e.number = token == BT_DIGIT ? value - '0' : 0;
            if (token == BT_GEN)
                e.text.assign(1, value);
            parse.stack.push_back(std::move(e));
            token = braid_lex(lex, &value);
        }
    } catch (const std::bad_alloc &) {
        braid_parse_error("Couldn't get memory during parsing");
        return 1;
    }
}

// ---------------------------------------------------------------------------
// The word into a braid
// ---------------------------------------------------------------------------

int make_braid(char style, int strings, const char *tex_file, const char *tex_macro, char *word)
{
    // Cleared first, so that a word failing in the parser does not report the success of an
    // earlier braid.
    braid_result = 0;
    braid_requested_strings = strings;
    braid_style = style;
    std::string input = preprocess_braid_word(word);
    if (sv::Debug) {
        snprintf(message_buffer, sizeof message_buffer, "quality = %c, nstr = %d ", style, strings);
        print_message(message_buffer);
        if (tex_file) {
            snprintf(message_buffer, sizeof message_buffer, "TeXfile = %s, TeXmacro = %s", tex_file,
                     tex_macro ? tex_macro : "");
            print_message(message_buffer);
        }
        print_message("\nBraid word: ");
        print_message(word);
        print_message("\nPreprocessed: ");
        print_message(input.c_str());
        print_message("\n");
    }
    // The return value is not used: the TeX macro below is written whether or not the braid was
    // built.
    braid_parse(input.c_str());
    if (tex_file)
        write_braid_tex(word, tex_file, tex_macro ? tex_macro : "");
    return braid_result;
}

// Transcribes the word with its powers and brackets, not its expansion: aB^2 gives sigma_{1}
// sigma_{2}^{-2}. Characters with no branch of their own, such as spaces and the step 0, are left
// out.
void write_braid_tex(const char *word, const char *file, const char *macro)
{
    std::string name = file;
    if (!ends_with_ci(".tex", name.c_str()))
        name += ".tex";
    OutputFile out;
    if (!open_output_searched(name.c_str(), "a", out))
        return;
    std::string tex = std::string("\\def\\") + macro + "{$ ";
    for (size_t i = 0; word[i]; ++i) {
        char c = word[i];
        if (c == '(' || c == '[') {
            tex += "(";
        } else if (c == ')' || c == ']') {
            tex += ")";
        } else if (c == '*') {
            tex += " \\relax ";
        } else if (is_letter(c)) {
            bool inverse = c >= 'A' && c <= 'Z';
            tex += "\\sigma_{" + std::to_string(inverse ? c - 'A' + 1 : c - 'a' + 1) + "}";
            // A capital is the inverse generator. With a power behind it the minus sign goes into
            // that exponent instead, so B gets ^{-1} and B^3 gets ^{-3}.
            if (inverse && word[i + 1] != '^')
                tex += "^{-1} ";
        } else if (c == '^') {
            tex += "^{";
            if (i > 0 && word[i - 1] >= 'A' && word[i - 1] <= 'Z')
                tex += "-";
            while (is_digit(word[i + 1]))
                tex += word[++i];
            tex += "}";
        }
    }
    tex += " $}\n";
    fputs(tex.c_str(), out.stream);
    if (!output_close_checked(out, name.c_str()))
        return;
    print_message_s("TeX written to file `%s'.\n", name.c_str());
}

void braid_command(int strings, const char *tex_file, const char *tex_macro, char *word)
{
    if (!make_braid(braid_style, strings, tex_file, tex_macro, word))
        return;
    if (braid_closing) {
        // The strings run down y: turned to run along x, wrapped about the
        // y axis so that each lower end meets an upper end across the gap,
        // and joined there.
        about_all_components('z', 0, 90.0);
        wrap_around_y_axis("y", 2, BRAID_CLOSING_GAP);
        join_by_words("all", "", 0, 0);
    }
    if (sv::auto_colour)
        spread_component_hues();
    else
        model_upcalls.auto_colour_components(0);
    sv::dirty = 1;
}

// `braid [-luxo|-cheapo|-super] [-closed|-open] [-strings N]
//        [-TeX FILE MACRO] WORD [WORD ...]`
int braid_action(CommandArgs &args)
{
    // Taken before the options are read, so a line refused further down has saved a point as well.
    save_undo_point();
    braid_requested_strings = -1;
    int strings = -1;
    std::string tex_file, tex_macro;
    bool tex = false;
    int i = 1;
    for (; i <= args.nargs && args.words[i][0] == '-'; ++i) {
        const char *w = args.words[i];
        if (sv::Debug) {
            print_message(w);
            print_message("\n");
        }
        // Options may be abbreviated and the first match wins, so the order of these tests
        // matters: -c means -cheapo and -cl is needed for -closed; -s means -super and -st is
        // needed for -strings.
        if (match_prefix(w, "-luxo")) {
            braid_style = 'l';
        } else if (match_prefix(w, "-cheapo")) {
            braid_style = 'c';
        } else if (match_prefix(w, "-super")) {
            braid_style = 's';
        } else if (match_prefix(w, "-closed")) {
            braid_closing = 1;
        } else if (match_prefix(w, "-open")) {
            braid_closing = 0;
        } else if (match_prefix(w, "-strings")) {
            ++i;
            // Numbers sit one element below their words: for -strings 5 as words 1 and 2, i is now
            // 2 and the 5 is in ints[1]. With no word left 0 is used, which leaves the count to
            // the generators.
            strings = i <= args.nargs ? args.ints[i - 1] : 0;
        } else if (match_prefix(w, "-TeX") || match_prefix(w, "-tex")) {
            tex = true;
            tex_file = i + 1 <= args.nargs ? args.words[i + 1] : "";
            tex_macro = i + 2 <= args.nargs ? args.words[i + 2] : "";
            // Skips file and macro; if either is missing, i passes nargs and the line ends in the
            // complaint about too few arguments.
            i += 2;
        } else {
            complain_s("!unknown option `%s', choose from: -luxo, -cheapo, -TeX texfile, -strings Nstrings", w);
            return 1;
        }
    }
    if (i > args.nargs) {
        complain("!not enough arguments");
        return 1;
    }
    std::string joined;
    for (int k = i; k <= args.nargs; ++k) {
        if (k > i)
            joined += '*';
        joined += args.words[k];
    }
    // Checked before the copy, so snprintf cannot cut the word short and build a different braid.
    if (joined.size() >= (size_t)BRAID_WORD_BUFFER) {
        complain_d("!braid word too long (at most %d characters)", BRAID_WORD_BUFFER - 1);
        return 1;
    }
    char word[BRAID_WORD_BUFFER];
    snprintf(word, sizeof word, "%s", joined.c_str());
    if (sv::Debug) {
        print_message(word);
        print_message("\n");
    }
    braid_command(strings, tex ? tex_file.c_str() : nullptr, tex_macro.c_str(), word);
    return 1;
}
