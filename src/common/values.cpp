// Argument values and keyword matching.
//
// parse_value gives every argument word an integer, a real and a
// ValueKind, so that handlers never parse numbers themselves.  It knows
// plain integers, reals, fractions a/b, boolean words and the backslash
// words: \E (timer clock), \t and \T (rates), \c (link counts), \p
// (settings values) and \r (random values).
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "common/values.h"

#include "common/clocks.h"
#include "common/messages.h"
#include "common/random.h"
#include "common/settings.h"

double rate_clock_last = 0.0;
int value_words_refused = 0;
ValueSources value_sources = {nullptr, nullptr, nullptr};

static int link_bead_count()
{
    return value_sources.bead_count ? value_sources.bead_count() : 0;
}

static int link_component_count()
{
    return value_sources.component_count ? value_sources.component_count() : 0;
}

int match_prefix(const char *word, const char *name)
{
    if (!word || !name || !*word)
        return 0;
    size_t n = strlen(word);
    if (n > strlen(name))
        return 0;
    return strncmp(word, name, n) == 0;
}

int match_prefix_ci(const char *word, const char *name)
{
    if (!word || !name || !*word)
        return 0;
    size_t n = strlen(word);
    if (n > strlen(name))
        return 0;
    return strncasecmp(word, name, n) == 0;
}

int match_prefix_ci_min(const char *word, const char *name, int min)
{
    return (int)strlen(word ? word : "") >= min && match_prefix_ci(word, name);
}

int parse_hex_or_decimal(const char *text)
{
    const char *x = strchr(text, 'x');
    if (x)
        return (int)strtol(x + 1, nullptr, 16);
    return atoi(text);
}

void rate_times_elapsed(const char *text, double *real_out)
{
    double x = 0.0;
    sscanf(text, "%lf", &x);
    double now = elapsed_seconds();
    *real_out = (now - rate_clock_last) * x;
    rate_clock_last = now;
}

int random_integer_spec(const char *text)
{
    int lo = 0, hi = 0;
    if (text[0] == '[')
        sscanf(text, "[%d/%d]", &lo, &hi);
    else if (text[0] == '+' && text[1] == '-') {
        int n = 0;
        sscanf(text + 2, "%d", &n);
        lo = -n;
        hi = n;
    } else
        sscanf(text, "%d", &hi);
    if (lo > hi) {
        int t = lo;
        lo = hi;
        hi = t;
    }
    int v = rand_integer(lo, hi + 1);
    if (sv::Debug) {
        snprintf(message_buffer, sizeof message_buffer, "random integer in range [%d, %d] is %d\n", lo, hi, v);
        print_message(message_buffer);
    }
    return v;
}

int random_real_spec(const char *text, double *real_out)
{
    double lo = 0, hi = 0, mean = 0, sigma = 0;
    bool gaussian = false, negate = false, ok;
    if (text[0] == '+' && text[1] == '-') {
        ok = sscanf(text + 2, "%lf", &hi) == 1;
        lo = -hi;
    } else if (text[0] == '[')
        ok = sscanf(text, "[%lf/%lf]", &lo, &hi) == 2;
    else if (text[0] == 'm') {
        gaussian = true;
        ok = sscanf(text, "m%lfs%lf", &mean, &sigma) == 2;
    } else if (text[0] == '{') {
        ok = sscanf(text, "{%lf/%lf}", &lo, &hi) == 2;
        negate = rand_uniform() < 0.5;  // the sign is drawn before the value
    } else
        ok = sscanf(text, "%lf", &hi) == 1;
    if (!ok) {
        complain("!badly formed random number specification");
        ++value_words_refused;
        return 0;
    }
    double v = gaussian ? rand_normal(mean, sigma) : rand_real(lo, hi);
    if (negate)
        v = -v;
    if (sv::Debug) {
        if (gaussian)
            snprintf(message_buffer, sizeof message_buffer, "random gaussian with mean = %f, sigma = %f is %f\n", mean,
                     sigma, v);
        else
            snprintf(message_buffer, sizeof message_buffer, "random real in range [%f, %f] is %f\n", lo, hi, v);
        print_message(message_buffer);
    }
    *real_out = v;
    return 1;
}

int random_log_spec(const char *text, double *real_out)
{
    if (text[0] != '[') {
        complain("!error setting parameter");
        ++value_words_refused;
        return 0;
    }
    double a = 0, b = 0;
    sscanf(text, "[%lf/%lf]", &a, &b);
    if (!(a > 0 && b > 0)) {
        complain("!values must be positive");
        ++value_words_refused;
        return 0;
    }
    double v = exp(rand_real(log(a), log(b)));
    if (sv::Debug) {
        snprintf(message_buffer, sizeof message_buffer, "random real in range [%f, %f] is %f\n", a, b, v);
        print_message(message_buffer);
    }
    *real_out = v;
    return 1;
}

int named_constant_value(const char *name)
{
    if (strcmp(name, "nb") == 0)
        return link_bead_count();
    if (strcmp(name, "nbm1") == 0)
        return link_bead_count() - 1;
    if (strcmp(name, "nc") == 0)
        return link_component_count();
    if (strcmp(name, "ncm1") == 0)
        return link_component_count() - 1;
    complain_s("!Unknown constant `%s'.", name);
    ++value_words_refused;
    return 0;
}

// The characters of a plain number: digits, '+', '-' and a lower-case 'e'.
static bool numeric_char(char c)
{
    return isdigit((unsigned char)c) || c == '+' || c == '-' || c == 'e';
}

// A boolean word: (keyword, longest accepted abbreviation, value), in the
// order tested.
struct BooleanWord {
    const char *keyword;
    int value;
};
static const BooleanWord boolean_words[] = {
    {"on", 1}, {"true", 1}, {"yes", 1}, {"off", 0}, {"false", 0}, {"no", 0},
};

static uint8_t parse_backslash_word(char *word, int32_t *int_out, double *real_out)
{
    switch (word[1]) {
    case 'E':
        if (value_sources.write_elapsed)
            value_sources.write_elapsed(word);
        return KIND_NOT_NUMBER;
    case 'T':
    case 't': {
        double v;
        rate_times_elapsed(word + 2, &v);
        if (word[1] == 'T')
            v *= sv::par0;
        *real_out = v;
        *int_out = round_to_int(v);
        return KIND_REAL;
    }
    case 'c':
        *int_out = named_constant_value(word + 2);
        *real_out = *int_out;
        return KIND_INTEGER;
    case 'p': {
        double v = 0.0;
        query_parameter(word + 2, &v);
        *real_out = v;
        *int_out = round_to_int(v);
        return *int_out == v ? KIND_INTEGER : KIND_REAL;
    }
    case 'r':
        switch (word[2]) {
        case 'b':
            *int_out = rand_integer(0, link_bead_count());
            *real_out = *int_out;
            return KIND_INTEGER;
        case 'c':
            *int_out = rand_integer(0, link_component_count());
            *real_out = *int_out;
            return KIND_INTEGER;
        case 'i':
            *int_out = random_integer_spec(word + 3);
            *real_out = *int_out;
            return KIND_INTEGER;
        case 'l': {
            double v = *real_out;
            random_log_spec(word + 3, &v);
            *real_out = v;
            *int_out = round_to_int(v);
            return KIND_REAL;
        }
        case 'r': {
            double v;
            if (!random_real_spec(word + 3, &v))
                return KIND_BAD_RANDOM;
            *real_out = v;
            *int_out = round_to_int(v);
            return KIND_REAL;
        }
        default:
            return KIND_NOT_NUMBER;
        }
    default:
        return KIND_NOT_NUMBER;
    }
}

// Whether the word is written as a number with an exponent: an optional
// sign, a digit (or a point and a digit), then only digits, signs, points
// and at least one 'e' or 'E'.
static bool has_exponent_form(const char *word)
{
    const char *p = word;
    if (*p == '+' || *p == '-')
        ++p;
    if (!(isdigit((unsigned char)p[0]) || (p[0] == '.' && isdigit((unsigned char)p[1]))))
        return false;
    bool mark = false;
    for (; *p; ++p) {
        if (*p == 'e' || *p == 'E')
            mark = true;
        else if (!isdigit((unsigned char)*p) && *p != '+' && *p != '-' && *p != '.')
            return false;
    }
    return mark;
}

// A word with an exponent is read whole: a whole number without a point is
// an integer (the integer saturated at the ends of its range, the real as
// written), any other value a real.  One that does not read whole as a
// finite number is refused with a complaint and leaves both outputs, so
// that no reader takes the digits before its exponent.
static uint8_t parse_exponent_word(const char *word, int32_t *int_out, double *real_out)
{
    char *end = nullptr;
    const double v = strtod(word, &end);
    if (end == word || *end != '\0' || !std::isfinite(v)) {
        complain_s("!`%s' is not a number", word);
        ++value_words_refused;
        return KIND_NOT_NUMBER;
    }
    *real_out = v;
    *int_out = round_to_int(v);
    return !strchr(word, '.') && v == std::trunc(v) ? KIND_INTEGER : KIND_REAL;
}

uint8_t parse_value(char *word, int32_t *int_out, double *real_out)
{
    size_t n = strlen(word);
    if (n == 0) {
        *real_out = *int_out;
        return KIND_INTEGER;
    }
    if (has_exponent_form(word))
        return parse_exponent_word(word, int_out, real_out);

    // Scan over the numeric alphabet.
    bool has_dot = false, fraction = false, whole = true;
    for (size_t i = 0; i < n; ++i) {
        char c = word[i];
        if (c == '.') {
            if (has_dot) {
                fraction = false;
                whole = false;
                break;
            }
            has_dot = true;
            continue;
        }
        if (!numeric_char(c)) {
            if (c == '/')
                fraction = true;
            whole = false;
            break;
        }
    }

    if (whole) {
        if (has_dot) {
            *real_out = strtod(word, nullptr);
            *int_out = round_to_int(*real_out);
            return KIND_REAL;
        }
        // The integer keeps its low 32 bits, as it always has; the real
        // value is the number as written, so that a reader that needs the
        // integer range can tell a number beyond it.
        char *end = nullptr;
        errno = 0;
        long long v = strtoll(word, &end, 10);
        if (end != word) {
            *int_out = (int32_t)v;
            *real_out = errno == ERANGE ? strtod(word, nullptr) : (double)v;
        } else
            *real_out = *int_out;
        return KIND_INTEGER;
    }

    for (const BooleanWord &b : boolean_words) {
        if (n <= strlen(b.keyword) && strncmp(word, b.keyword, n) == 0) {
            *int_out = b.value;
            *real_out = b.value;
            return KIND_INTEGER;
        }
    }

    if (fraction) {
        int a, b;
        if (sscanf(word, "%d/%d", &a, &b) == 2 && b != 0) {
            *real_out = (double)a / b;
            *int_out = round_to_int(*real_out);
            return KIND_REAL;
        }
        return KIND_NOT_NUMBER;
    }

    if (word[0] == '\\')
        return parse_backslash_word(word, int_out, real_out);
    return KIND_NOT_NUMBER;
}

uint8_t parse_setting_value(char *word, int32_t *int_out, double *real_out)
{
    const uint8_t kind = parse_value(word, int_out, real_out);
    if (kind == KIND_NOT_NUMBER) {
        char *end = nullptr;
        const double v = strtod(word, &end);
        if (end != word && *end == '\0' && !std::isfinite(v))
            *real_out = v;
    }
    return kind;
}

bool arg_real(const CommandArgs &args, int i, double *out)
{
    const bool present = i >= 0 && i < args.nargs;
    if (present && is_number_kind(args.kinds[i]) && std::isfinite(args.reals[i])) {
        *out = args.reals[i];
        return true;
    }
    complain_s("!`%s' is not a number", present ? args.words[i + 1] : "");
    return false;
}

bool args_real_from(const CommandArgs &args, int first)
{
    double v;
    for (int i = first; i < args.nargs; ++i)
        if (!arg_real(args, i, &v))
            return false;
    return true;
}

bool arg_int(const CommandArgs &args, int i, int lo, int hi, int *out)
{
    const bool present = i >= 0 && i < args.nargs;
    if (present && is_number_kind(args.kinds[i])) {
        const double v = std::round(args.reals[i]);
        if (v >= lo && v <= hi) {
            *out = (int)v;
            return true;
        }
    }
    if (!present || !is_number_kind(args.kinds[i])) {
        complain_s("!`%s' is not a number", present ? args.words[i + 1] : "");
        return false;
    }
    snprintf(message_buffer, sizeof message_buffer, "!`%s' is not a number from %d to %d", args.words[i + 1], lo, hi);
    complain(message_buffer);
    return false;
}
