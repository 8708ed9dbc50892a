// Conway notation into tangle-calculator strings, the table of basic
// polyhedra, and the `conway` command (the language in conway.h).
//
// The parser is a shift-reduce parser over an explicit stack of grammar
// symbols that decides each step from the symbols on top and the
// lookahead by the grammar's precedences, as its LALR(1) tables would; the
// stack holds one entry per state such a parser keeps, so nesting
// overflows it at the same depth.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "construct/braids.h"
#include "construct/construct.h"
#include "construct/conway.h"

// All zero until init_basic_polyhedra has filled it; code that reads the table must call that
// first, as basic_polyhedron_by_letter and conway_to_tangle_string do.
BasicPolyhedron basic_polyhedra[BASIC_POLYHEDRON_COUNT];

int init_basic_polyhedra()
{
    // Each (vertices, stars) pair and each letter occurs once. Both lookups rely on this:
    // conway_to_tangle_string searches by the pair, basic_polyhedron_by_letter by the letter. The
    // entry with letter ' ' stands for a notation without a polyhedron, and its letter is not
    // written out.
    static const struct {
        int vertices, stars;
        char letter;
    } entries[BASIC_POLYHEDRON_COUNT] = {{1, 1, ' '}, {3, 1, 'S'},  {6, 1, 'a'},  {6, 2, 'b'},
                                         {6, 3, 'c'}, {8, 1, 'f'},  {9, 1, 'g'},  {10, 1, 'h'},
                                         {10, 2, 'j'}, {10, 3, 'k'}, {11, 1, 'm'}};
    static bool filled = false;
    if (!filled) {
        for (int k = 0; k < BASIC_POLYHEDRON_COUNT; ++k) {
            BasicPolyhedron &p = basic_polyhedra[k];
            p.vertices = entries[k].vertices;
            p.stars = entries[k].stars;
            p.letter = entries[k].letter;
            // The precision cuts "***" to the number of stars, so {10, 2, 'j'} is named "10**". An
            // entry with more than three stars would need a longer literal.
            snprintf(p.name, sizeof p.name, "%d%.*s", p.vertices, p.stars, "***");
        }
        filled = true;
    }
    return BASIC_POLYHEDRON_COUNT;
}

// Returns the vertex count, or 0 with name untouched when no entry has the letter. name may be
// null; otherwise it needs room for the longest table name, since the copy is unbounded.
int basic_polyhedron_by_letter(char *name, char letter)
{
    init_basic_polyhedra();
    for (const BasicPolyhedron &p : basic_polyhedra)
        if (p.letter == letter) {
            if (name)
                strcpy(name, p.name);
            return p.vertices;
        }
    return 0;
}

// Every failure of a notation is a complaint, so that a script sees it.
static void conway_message(const char *text)
{
    // text must not point into message_buffer, which is being written here.
    snprintf(message_buffer, sizeof message_buffer, "!conway: %s", text);
    complain(message_buffer);
}

// ---------------------------------------------------------------------------
// Lexer
// ---------------------------------------------------------------------------

enum ConwayToken { CT_ATOM, CT_END, CT_LPAREN, CT_RPAREN, CT_BINARY, CT_POSTFIX, CT_OTHER };

// Reads one token and moves *p past it; value receives its character, which later serves as
// operator or operand. At the terminator *p stays put, so further calls keep giving CT_END. Only
// blanks are skipped, so a tab is CT_OTHER and ends in a parse error.
static ConwayToken conway_lex(const char **p, char *value)
{
    while (**p == ' ')
        ++*p;
    char c = **p;
    *value = c;
    if (c == '\0')
        return CT_END;
    ++*p;
    if ((c >= 'A' && c <= 'L') || (c >= '0' && c <= '9') || c == 'i')
        return CT_ATOM;
    switch (c) {
    case '(': return CT_LPAREN;
    case ')': return CT_RPAREN;
    case '.': case ',': case '*': return CT_BINARY;
    case '+': case '-': return CT_POSTFIX;
    default: return CT_OTHER;  // '#' among them: a token no rule uses
    }
}

// Binding strength of an operator, all left-associative.
static int conway_precedence(char op)
{
    switch (op) {
    case '.': return 1;
    case ',': return 2;
    default: return 3;  // '*', '+', '-'
    }
}

// ---------------------------------------------------------------------------
// Parser
// ---------------------------------------------------------------------------

enum ConwaySymbol { CS_EXPR, CS_ATOM, CS_LPAREN, CS_RPAREN, CS_BINARY, CS_POSTFIX };

struct ConwayEntry {
    ConwaySymbol symbol;
    char op;            // ATOM: its character; BINARY, POSTFIX: the operator
    std::string text;   // EXPR: its calculator string
};

// At least one character must stand before the "r#".
static bool ends_with_ramification(const std::string &a)
{
    return a.size() >= 3 && a.compare(a.size() - 2, 2, "r#") == 0;
}

// Does at most one reduction and says whether it did; conway_parse repeats it until false. The
// entries below the top are indexed without checks because conway_can_shift lets ')' in only above
// '(' and an expression, and a postfix sign only above an expression.
static bool conway_reduce(std::vector<ConwayEntry> &s, ConwayToken lookahead, char lookahead_op)
{
    size_t n = s.size();
    if (n == 0)
        return false;
    ConwayEntry &top = s[n - 1];
    switch (top.symbol) {
    case CS_ATOM:
        top.symbol = CS_EXPR;
        top.text.assign(1, top.op);
        return true;
    case CS_RPAREN:
        // The 'n' marks a closed bracket and hides a final "r#" from ends_with_ramification, so an
        // outer comma starts a new list. "2,3,4" gives "2r3r#4r#", but "(2,3),4" gives
        // "2r3r#nr4r#", from which conway_parse then strips the 'n'.
        s[n - 2].text += 'n';
        // The expression takes the place of '(' before the two entries above are dropped.
        s[n - 3] = std::move(s[n - 2]);
        s.resize(n - 2);
        return true;
    case CS_POSTFIX:
        s[n - 2].text += top.op;
        s.pop_back();
        return true;
    case CS_EXPR: {
        if (n < 3 || s[n - 2].symbol != CS_BINARY)
            return false;
        char op = s[n - 2].op;
        bool is_operator = lookahead == CT_BINARY || lookahead == CT_POSTFIX;
        // Only a strictly stronger operator waits, so equal ones group to the left. In "2,3+" the
        // '+' binds to the 3 and gives "2r3+r#"; in "2*3+" the product is reduced first and gives
        // "23*+".
        if (is_operator && conway_precedence(lookahead_op) > conway_precedence(op))
            return false;
        std::string &a = s[n - 3].text;
        const std::string &b = top.text;
        // The output is postfix: "2*3*4" becomes "23*4*". A '.' writes no operator and just leaves
        // both operands in order.
        if (op == '*') {
            a += b;
            a += '*';
        } else if (op == ',') {
            if (!ends_with_ramification(a))
                a += 'r';
            a += b;
            a += "r#";
        } else {
            a += b;
        }
        s.resize(n - 2);
        return true;
    }
    default:
        return false;
    }
}

// Called once no reduction applies, so the top is an expression, '(' or a binary operator, or the
// stack is empty. Refusing a token here is the parser's only syntax check: "()" fails because '('
// needs an operand, and a stray ')' because no '(' lies beneath the expression.
static bool conway_can_shift(const std::vector<ConwayEntry> &s, ConwayToken token)
{
    ConwaySymbol top = s.empty() ? CS_BINARY : s.back().symbol;  // an empty stack expects an operand
    switch (top) {
    case CS_BINARY:
    case CS_LPAREN:
        return token == CT_ATOM || token == CT_LPAREN;
    case CS_EXPR:
        if (token == CT_BINARY || token == CT_POSTFIX)
            return true;
        return token == CT_RPAREN && s.size() >= 2 && s[s.size() - 2].symbol == CS_LPAREN;
    default:
        return false;
    }
}

// Only for tokens conway_can_shift has accepted; CT_END and CT_OTHER would otherwise turn into a
// postfix operator.
static ConwaySymbol conway_shifted_symbol(ConwayToken token)
{
    switch (token) {
    case CT_ATOM: return CS_ATOM;
    case CT_LPAREN: return CS_LPAREN;
    case CT_RPAREN: return CS_RPAREN;
    case CT_BINARY: return CS_BINARY;
    default: return CS_POSTFIX;
    }
}

// Returns 0 with the calculator string in result, or 1 after a complaint. The polyhedron's letter
// goes last, after the operands of its vertices.
int conway_parse(const char *input, char letter, std::string *result)
{
    try {
        std::vector<ConwayEntry> s;
        const char *p = input;
        char value;
        ConwayToken token = conway_lex(&p, &value);
        for (;;) {
            while (conway_reduce(s, token, value)) {
            }
            // An unclosed bracket, a dangling operator or empty input does not pass this test and
            // falls to the shift check, which refuses CT_END.
            if (token == CT_END && s.size() == 1 && s[0].symbol == CS_EXPR) {
                result->clear();
                // No operand can be lost here, since the lexer accepts no 'n' as an atom.
                for (char c : s[0].text)
                    if (c != 'n')
                        *result += c;
                if (letter != ' ')
                    *result += letter;
                return 0;
            }
            if (!conway_can_shift(s, token)) {
                conway_message("parse error");
                return 1;
            }
            // The state stack holds one more entry than the symbols.
            if ((int)s.size() + 2 >= NOTATION_PARSER_STACK_LIMIT) {
                conway_message("parser stack overflow");
                return 1;
            }
            s.push_back(ConwayEntry{conway_shifted_symbol(token), value, std::string()});
            token = conway_lex(&p, &value);
        }
    } catch (const std::bad_alloc &) {
        conway_message("Couldn't get memory during parsing");
        return 1;
    }
}

// ---------------------------------------------------------------------------
// The notation into the parser's input
// ---------------------------------------------------------------------------

// Larger leading numbers name no polyhedron anyway.
constexpr long long CONWAY_VERTEX_CAP = 1000000;

static bool starts_a_product(char c)
{
    return (c >= '0' && c <= '9') || c == '(' || (c >= 'A' && c <= 'L');
}

static bool ends_a_factor(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'L') || c == ')' || c == '+' || c == '-';
}

// The vertex tangles with their operators made explicit and the vertices
// from dots + 1 to n - 1 filled with 1.
static std::string conway_parser_input(const char *rest, int dots, int n)
{
    std::string in;
    size_t length = strlen(rest);
    if (length == 0) {
        in = "1";
    } else if (length == 1) {
        in = rest;
    } else {
        // True while the last thing written was a dot, so that a vertex left out between two dots
        // becomes 1: "2..3" and "2:3" both give "2.1.3".
        bool after_dot = false;
        // Stops one short so that rest[i + 1] is a character of the notation; the last one is
        // appended after the loop.
        for (size_t i = 0; i + 1 < length; ++i) {
            char c = rest[i];
            if (c == ':') {
                in += after_dot ? "1.1." : ".1.";
                after_dot = true;
            } else if (c == '.') {
                in += after_dot ? "1." : ".";
                after_dot = true;
            } else {
                in += c;
                after_dot = false;
                // Each digit is a tangle of its own, so "32" becomes "3*2" and "(3,2)2" becomes
                // "(3,2)*2".
                if (ends_a_factor(c) && starts_a_product(rest[i + 1]))
                    in += '*';
            }
        }
        in += rest[length - 1];
    }
    // The dots already separate dots + 1 vertices. For "2.3" on six vertices, k runs from 2 to 5
    // and adds four, giving "2.3.1.1.1.1".
    for (int k = dots + 1; k < n; ++k)
        in += ".1";
    return in;
}

// Rewrites square brackets in s itself, so s must be writable. The result comes from strdup and
// the caller frees it; null means a complaint has been made.
char *conway_to_tangle_string(char *s)
{
    init_basic_polyhedra();
    for (char *p = s; *p; ++p) {
        if (*p == '[')
            *p = '(';
        else if (*p == ']')
            *p = ')';
    }
    // The scan: 0 nothing yet, 1 in the leading digits, 2 after their
    // stars, 3 elsewhere.
    int state = 0, digits = 0, stars = 0, dots = 0;
    bool leading_dot = false;
    const char *error = nullptr;
    for (const char *p = s; *p; ++p) {
        char c = *p;
        if (c >= '0' && c <= '9') {
            // Digits count as a vertex number only at the very start; later ones are tangles.
            if (state <= 1) {
                ++digits;
                state = 1;
            } else {
                state = 3;
            }
        } else if (c == ':') {
            // A colon stands for two dots with a 1 between them, as conway_parser_input writes it
            // out.
            dots += 2;
            state = 3;
        } else if (c == '.') {
            if (state == 0)
                leading_dot = true;
            ++dots;
            state = 3;
        } else if (c == '*') {
            if (state == 0 && !error)
                error = "Invalid polyhedron specification";
            if (state != 3) {
                ++stars;
                state = 2;
            }
        } else {
            state = 3;
        }
    }
    if (error) {
        conway_message(error);
        return nullptr;
    }
    long long n;
    const char *rest = s;
    // Digits without stars are tangles, so "32" falls through to the single-vertex case. "6**2.3"
    // gives n = 6, stars = 2 and rest "2.3".
    if (digits >= 1 && stars >= 1) {
        n = 0;
        // Capping at every step keeps the product from overflowing however many digits are given.
        for (int k = 0; k < digits; ++k)
            n = std::min(n * 10 + (s[k] - '0'), CONWAY_VERTEX_CAP);
        rest = s + digits + stars;
    } else if (dots == 0) {
        n = 1;
        stars = 1;
    } else if (leading_dot) {
        // The leading dot only selects 6** and separates nothing, so it leaves both the count and
        // the text: ".2.3" goes on as "2.3" with one dot.
        n = 6;
        stars = 2;
        --dots;
        rest = s + 1;
    } else {
        n = 6;
        stars = 1;
    }
    // n vertices have at most n - 1 dots between them.
    if (dots >= n) {
        conway_message("Too many dots for indicated polyhedron type");
        return nullptr;
    }
    const BasicPolyhedron *polyhedron = nullptr;
    for (const BasicPolyhedron &p : basic_polyhedra)
        if (p.vertices == n && p.stars == stars)
            polyhedron = &p;
    if (!polyhedron) {
        conway_message("Unknown polyhedron.");
        return nullptr;
    }
    std::string result;
    try {
        std::string input = conway_parser_input(rest, dots, (int)n);
        // conway_parse has already complained when it fails.
        if (conway_parse(input.c_str(), polyhedron->letter, &result))
            return nullptr;
    } catch (const std::bad_alloc &) {
        conway_message("Couldn't get memory during parsing");
        return nullptr;
    }
    return strdup(result.c_str());
}

// ---------------------------------------------------------------------------
// The command
// ---------------------------------------------------------------------------

// `conway NOTATION`, `conway template SUFFIX`
int conway_action(CommandArgs &args)
{
    const char *word = args.words[1];
    if (match_prefix(word, "template")) {
        template_name_suffix = args.words[2];
        print_message_s("template name suffix set to `%s'\n", args.words[2]);
        return 1;
    }
    if (args.nargs < 1) {
        complain("Needs the Conway notation.");
        return 1;
    }
    // A copy, because the conversion changes brackets in place and the argument words should stay
    // as given.
    std::string notation = word;
    char *text = conway_to_tangle_string(notation.data());
    if (!text)
        return 1;
    // For `conway 32` this prints "tangle 32*", and the same string then goes to the calculator.
    std::string line = std::string("tangle ") + text + "\n";
    std::string calculator = text;
    free(text);
    print_message(line.c_str());
    tangle_calc_run_string(calculator.c_str());
    return 1;
}
