// Formatted text as printf writes it in the C locale (number_format.h).
//
// A conversion is read as printf reads it: %[flags][width][.precision]
// [length]conversion.  The digits are printf's: the exact decimal value of
// the double, rounded to nearest, ties to even.  %f with up to nine places
// (what the exports write) gets them from integer arithmetic here
// (fixed_digits); every other number from std::to_chars, which gives
// exactly those digits for f, e and g at any precision.  The sign, the
// letters' case and the padding are put around them as printf puts them.
#include "common/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <sys/types.h>
#include <vector>

namespace {

// Room for one converted number: %f of the largest double needs 309
// digits before the point; longer results go through snprintf.
constexpr size_t NUMFMT_NUMBER_ROOM = 400;
// The text fprintf builds on the stack before it writes; longer texts get
// a buffer of their own.
constexpr size_t NUMFMT_LINE_ROOM = 1024;

// Where the text goes: at most size - 1 bytes are kept, every byte is
// counted.
struct TextSink {
    char *out;
    size_t size;
    size_t length = 0;

    void put(const char *text, size_t n)
    {
        if (length + 1 < size) {
            size_t room = size - 1 - length;
            memcpy(out + length, text, std::min(n, room));
        }
        length += n;
    }
    // Where the next n bytes go when all of them fit, else null.
    char *room(size_t n) { return length + n < size ? out + length : nullptr; }
    void fill(char c, size_t n)
    {
        if (length + 1 < size) {
            size_t room = size - 1 - length;
            memset(out + length, c, std::min(n, room));
        }
        length += n;
    }
};

struct Conversion {
    bool left = false, plus = false, space = false, alternate = false, zero = false;
    int width = 0;
    int precision = -1;   // -1: none given
    char length[3] = {};  // hh h l ll j z t L, or empty
    char kind = 0;
};

// The sign, then the body, padded to the width as printf pads: spaces on
// the left, or on the right with '-', or zeros between the sign and the
// body with '0' (numbers only).
void put_padded(TextSink &sink, const Conversion &c, const char *sign, const char *body, size_t n, bool zero_allowed)
{
    size_t sign_length = sign[0] ? 1 : 0;
    size_t total = sign_length + n;
    size_t pad = c.width > 0 && (size_t)c.width > total ? (size_t)c.width - total : 0;
    if (c.left) {
        sink.put(sign, sign_length);
        sink.put(body, n);
        if (pad)
            sink.fill(' ', pad);
    } else if (c.zero && zero_allowed) {
        sink.put(sign, sign_length);
        sink.fill('0', pad);
        sink.put(body, n);
    } else {
        if (pad)
            sink.fill(' ', pad);
        if (sign_length)
            sink.put(sign, sign_length);
        sink.put(body, n);
    }
}

// One conversion through snprintf, for what is not made here.
template <typename T> bool put_by_snprintf(TextSink &sink, const Conversion &c, T value)
{
    char spec[48];
    int n = snprintf(spec, sizeof spec, "%%%s%s%s%s%s", c.left ? "-" : "", c.plus ? "+" : "", c.space ? " " : "",
                     c.alternate ? "#" : "", c.zero ? "0" : "");
    if (c.width > 0)
        n += snprintf(spec + n, sizeof spec - (size_t)n, "%d", c.width);
    if (c.precision >= 0)
        n += snprintf(spec + n, sizeof spec - (size_t)n, ".%d", c.precision);
    snprintf(spec + n, sizeof spec - (size_t)n, "%s%c", c.length, c.kind);
    char small[NUMFMT_NUMBER_ROOM];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    int length = snprintf(small, sizeof small, spec, value);
    if (length < 0)
        return false;
    if ((size_t)length < sizeof small) {
        sink.put(small, (size_t)length);
        return true;
    }
    std::vector<char> big((size_t)length + 1);
    snprintf(big.data(), big.size(), spec, value);
#pragma GCC diagnostic pop
    sink.put(big.data(), (size_t)length);
    return true;
}


template <typename T> bool put_integer(TextSink &sink, const Conversion &c, T value)
{
    if (c.alternate || c.precision >= 0)
        return put_by_snprintf(sink, c, value);
    int base = c.kind == 'x' || c.kind == 'X' ? 16 : c.kind == 'o' ? 8 : 10;
    char digits[80];
    const char *sign = "";
    std::to_chars_result r;
    if constexpr (std::is_signed_v<T>) {
        // The magnitude as unsigned, so the most negative value has one.
        using U = std::make_unsigned_t<T>;
        U magnitude = value < 0 ? (U)(U(0) - (U)value) : (U)value;
        r = std::to_chars(digits, digits + sizeof digits, magnitude, base);
        sign = value < 0 ? "-" : c.plus ? "+" : c.space ? " " : "";
    } else {
        r = std::to_chars(digits, digits + sizeof digits, value, base);
    }
    if (c.kind == 'X')
        for (char *p = digits; p < r.ptr; ++p)
            *p = (char)toupper((unsigned char)*p);
    put_padded(sink, c, sign, digits, (size_t)(r.ptr - digits), true);
    return true;
}

// %.Nf of a finite non-negative double for N up to FIXED_DIGITS_MAX, by
// exact integer arithmetic: the double is m 2^e, and m 10^N 2^e rounded
// to an integer (to nearest, ties to even) gives every digit, as the C
// library rounds the exact value.  Returns the length written (at most
// FIXED_DIGITS_ROOM bytes), or 0 when the digits pass 64 bits (to_chars
// takes the number then).
constexpr int FIXED_DIGITS_MAX = 9;
constexpr size_t FIXED_DIGITS_ROOM = 32;

// The last count decimal digits of v, written backwards from end (in 32
// bits when v fits, where dividing by 100 is cheaper).
template <typename T> inline void put_digit_pairs(char *end, T v, int count)
{
    static const char pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                "8081828384858687888990919293949596979899";
    for (; count >= 2; count -= 2) {
        unsigned two = (unsigned)(v % 100);
        v /= 100;
        end -= 2;
        end[0] = pairs[2 * two];
        end[1] = pairs[2 * two + 1];
    }
    if (count == 1)
        end[-1] = (char)('0' + v % 10);
}

size_t fixed_digits(double value, int precision, char *out)
{
    static const uint64_t powers[20] = {1ull,
                                        10ull,
                                        100ull,
                                        1000ull,
                                        10000ull,
                                        100000ull,
                                        1000000ull,
                                        10000000ull,
                                        100000000ull,
                                        1000000000ull,
                                        10000000000ull,
                                        100000000000ull,
                                        1000000000000ull,
                                        10000000000000ull,
                                        100000000000000ull,
                                        1000000000000000ull,
                                        10000000000000000ull,
                                        100000000000000000ull,
                                        1000000000000000000ull,
                                        10000000000000000000ull};
    uint64_t digits;
    // Mostly the product in doubles says it: it is within 2^-9 of the
    // exact one below 2^44, so unless it lies that near a half its nearest
    // integer is the exact product's.
    static const double scales[FIXED_DIGITS_MAX + 1] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    double t = value * scales[precision];
    // (Signed conversions: one instruction each, and t fits.)
    double below = t < 0x1p44 ? (double)(int64_t)t : 0;
    if (t < 0x1p44 && fabs(t - below - 0.5) > 0x1p-7) {
        digits = (uint64_t)(int64_t)(t + 0.5);
    } else {
        // Else exactly: the significand and exponent from the bits (IEEE
        // double), m 10^N shifted by the exponent in 128 bits.
        uint64_t bits;
        memcpy(&bits, &value, sizeof bits);
        int field = (int)(bits >> 52) & 0x7FF;
        uint64_t m = bits & ((1ull << 52) - 1);
        int e = field ? field - 1075 : -1074;
        if (field)
            m |= 1ull << 52;
        unsigned __int128 n = (unsigned __int128)m * powers[precision], q;
        if (m == 0) {
            q = 0;
        } else if (e >= 0) {
            if (e > 11)
                return 0;
            q = n << e;
        } else if (-e >= 100) {
            q = 0;  // n < 2^83: below half a unit of the last digit
        } else {
            int shift = -e;
            q = n >> shift;
            unsigned __int128 rest = n - (q << shift), half = (unsigned __int128)1 << (shift - 1);
            if (rest > half || (rest == half && (q & 1)))
                ++q;
        }
        if (q >> 64 != 0)
            return 0;
        digits = (uint64_t)q;
    }
    // The whole part and the fraction apart (two short chains of
    // divisions instead of one long one), each two digits at a time; the
    // usual six places by a constant.
    uint64_t whole = precision == 6 ? digits / 1000000 : digits / powers[precision];
    uint64_t fraction = digits - whole * powers[precision];
    int whole_count = 1;
    while (whole_count < 20 && whole >= powers[whole_count])
        ++whole_count;
    size_t length = (size_t)whole_count + (precision > 0 ? 1 + (size_t)precision : 0);
    if (whole >> 32)
        put_digit_pairs(out + whole_count, whole, whole_count);
    else
        put_digit_pairs(out + whole_count, (uint32_t)whole, whole_count);
    if (precision > 0) {
        out[whole_count] = '.';
        put_digit_pairs(out + length, (uint32_t)fraction, precision);  // below 10^9
    }
    return length;
}

bool put_real(TextSink &sink, const Conversion &c, double value)
{
    if (c.alternate)
        return put_by_snprintf(sink, c, value);
    char lower = (char)(c.kind | 0x20);
    std::chars_format format = lower == 'f'   ? std::chars_format::fixed
                               : lower == 'e' ? std::chars_format::scientific
                                              : std::chars_format::general;
    int precision = c.precision >= 0 ? c.precision : 6;
    const char *sign = std::signbit(value) ? "-" : c.plus ? "+" : c.space ? " " : "";
    char body[NUMFMT_NUMBER_ROOM];
    double magnitude = std::fabs(value);
    if (lower == 'f' && precision <= FIXED_DIGITS_MAX && std::isfinite(value)) {
        // Without a width, straight into the text when it has room.
        char *at = c.width == 0 ? sink.room(FIXED_DIGITS_ROOM + 1) : nullptr;
        if (at) {
            char *digits = at + (*sign ? 1 : 0);
            size_t n = fixed_digits(magnitude, precision, digits);
            if (n > 0) {
                if (*sign)
                    *at = *sign;
                sink.length += (size_t)(digits - at) + n;
                return true;
            }
        }
        size_t n = fixed_digits(magnitude, precision, body);
        if (n > 0) {
            put_padded(sink, c, sign, body, n, true);
            return true;
        }
    }
    std::to_chars_result r = std::to_chars(body, body + sizeof body, magnitude, format, precision);
    if (r.ec != std::errc())
        return put_by_snprintf(sink, c, value);
    if (c.kind != lower)
        for (char *p = body; p < r.ptr; ++p)
            *p = (char)toupper((unsigned char)*p);
    // printf pads infinities and NaNs with spaces even under '0'.
    put_padded(sink, c, sign, body, (size_t)(r.ptr - body), std::isfinite(value));
    return true;
}

// Reads one conversion after its '%'; false for a conversion printf does
// not know.
bool read_conversion(const char *&p, Conversion &c, va_list &args)
{
    for (;; ++p) {
        if (*p == '-')
            c.left = true;
        else if (*p == '+')
            c.plus = true;
        else if (*p == ' ')
            c.space = true;
        else if (*p == '#')
            c.alternate = true;
        else if (*p == '0')
            c.zero = true;
        else
            break;
    }
    if (*p == '*') {
        int w = va_arg(args, int);
        ++p;
        if (w < 0) {
            c.left = true;
            w = w == INT32_MIN ? INT32_MAX : -w;
        }
        c.width = w;
    } else {
        while (*p >= '0' && *p <= '9')
            c.width = std::min(c.width * 10 + (*p++ - '0'), 1 << 24);
    }
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            int q = va_arg(args, int);
            ++p;
            c.precision = q < 0 ? -1 : q;
        } else {
            c.precision = 0;
            while (*p >= '0' && *p <= '9')
                c.precision = std::min(c.precision * 10 + (*p++ - '0'), 1 << 24);
        }
    }
    auto is_length = [](char k) { return k == 'h' || k == 'l' || k == 'j' || k == 'z' || k == 't' || k == 'L'; };
    int n = 0;
    while (n < 2 && is_length(*p)) {
        if (n == 1 && !((c.length[0] == 'h' && *p == 'h') || (c.length[0] == 'l' && *p == 'l')))
            break;
        c.length[n++] = *p++;
    }
    c.kind = *p;
    switch (c.kind) {
    case 'd': case 'i': case 'u': case 'x': case 'X': case 'o': case 'f': case 'F': case 'e': case 'E':
    case 'g': case 'G': case 'a': case 'A': case 'c': case 's': case 'p': case '%':
        ++p;
        return true;
    }
    return false;
}

bool put_conversion(TextSink &sink, Conversion &c, va_list &args)
{
    const char *len = c.length;
    switch (c.kind) {
    case '%':
        sink.put("%", 1);
        return true;
    case 'd':
    case 'i':
        if (!*len)
            return put_integer(sink, c, va_arg(args, int));
        if (!strcmp(len, "hh"))
            return put_integer(sink, c, (int)(signed char)va_arg(args, int));
        if (!strcmp(len, "h"))
            return put_integer(sink, c, (int)(short)va_arg(args, int));
        if (!strcmp(len, "l"))
            return put_integer(sink, c, va_arg(args, long));
        if (!strcmp(len, "ll"))
            return put_integer(sink, c, va_arg(args, long long));
        if (!strcmp(len, "j"))
            return put_integer(sink, c, va_arg(args, intmax_t));
        if (!strcmp(len, "z"))
            return put_integer(sink, c, va_arg(args, ssize_t));
        if (!strcmp(len, "t"))
            return put_integer(sink, c, va_arg(args, ptrdiff_t));
        return false;
    case 'u':
    case 'x':
    case 'X':
    case 'o':
        if (!*len)
            return put_integer(sink, c, va_arg(args, unsigned));
        if (!strcmp(len, "hh"))
            return put_integer(sink, c, (unsigned)(unsigned char)va_arg(args, unsigned));
        if (!strcmp(len, "h"))
            return put_integer(sink, c, (unsigned)(unsigned short)va_arg(args, unsigned));
        if (!strcmp(len, "l"))
            return put_integer(sink, c, va_arg(args, unsigned long));
        if (!strcmp(len, "ll"))
            return put_integer(sink, c, va_arg(args, unsigned long long));
        if (!strcmp(len, "j"))
            return put_integer(sink, c, va_arg(args, uintmax_t));
        if (!strcmp(len, "z"))
            return put_integer(sink, c, va_arg(args, size_t));
        if (!strcmp(len, "t"))
            return put_integer(sink, c, (std::make_unsigned_t<ptrdiff_t>)va_arg(args, ptrdiff_t));
        return false;
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
        if (!strcmp(len, "L"))
            return put_by_snprintf(sink, c, va_arg(args, long double));
        return put_real(sink, c, va_arg(args, double));
    case 'a':
    case 'A':
        if (!strcmp(len, "L"))
            return put_by_snprintf(sink, c, va_arg(args, long double));
        return put_by_snprintf(sink, c, va_arg(args, double));
    case 'c':
        if (*len || c.zero)
            return put_by_snprintf(sink, c, va_arg(args, int));
        else {
            char ch = (char)va_arg(args, int);
            put_padded(sink, c, "", &ch, 1, false);
            return true;
        }
    case 's': {
        if (*len || c.zero)
            return put_by_snprintf(sink, c, va_arg(args, const char *));
        const char *s = va_arg(args, const char *);
        if (!s)
            return put_by_snprintf(sink, c, s);
        size_t n = c.precision >= 0 ? strnlen(s, (size_t)c.precision) : strlen(s);
        put_padded(sink, c, "", s, n, false);
        return true;
    }
    case 'p':
        return put_by_snprintf(sink, c, va_arg(args, void *));
    }
    return false;
}

}  // namespace

int numfmt_vsnprintf(char *out, size_t size, const char *format, va_list args)
{
    TextSink sink{out, size};
    va_list list;
    va_copy(list, args);
    const char *p = format;
    bool ok = true;
    while (*p && ok) {
        if (*p != '%') {
            const char *next = p;
            while (*next && *next != '%')
                ++next;
            sink.put(p, (size_t)(next - p));
            p = next;
            continue;
        }
        ++p;
        Conversion c;
        if (*p == 'f') {
            // The plain %f of the exports, read at once.
            c.kind = *p++;
            ok = put_real(sink, c, va_arg(list, double));
            continue;
        }
        ok = read_conversion(p, c, list) && put_conversion(sink, c, list);
    }
    va_end(list);
    if (size > 0)
        out[std::min(sink.length, size - 1)] = 0;
    if (!ok || sink.length > (size_t)INT32_MAX)
        return -1;
    return (int)sink.length;
}

int numfmt_snprintf(char *out, size_t size, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int n = numfmt_vsnprintf(out, size, format, args);
    va_end(args);
    return n;
}

int numfmt_fprintf(FILE *stream, const char *format, ...)
{
    char line[NUMFMT_LINE_ROOM];
    va_list args;
    va_start(args, format);
    int n = numfmt_vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n < 0)
        return -1;
    const char *text = line;
    std::string longer;
    if ((size_t)n >= sizeof line) {
        longer.resize((size_t)n + 1);
        va_start(args, format);
        numfmt_vsnprintf(longer.data(), longer.size(), format, args);
        va_end(args);
        text = longer.data();
    }
    // One stream is written by one thread at a time here.
    if (fwrite_unlocked(text, 1, (size_t)n, stream) != (size_t)n)
        return -1;
    return n;
}

size_t numfmt_put_f(char *out, double value)
{
    if (std::isfinite(value)) {
        char *digits = out + (std::signbit(value) ? 1 : 0);
        size_t n = fixed_digits(std::fabs(value), 6, digits);
        if (n > 0) {
            if (digits != out)
                *out = '-';
            return (size_t)(digits - out) + n;
        }
    }
    // Large magnitudes, infinities and NaNs: the general path.
    int n = numfmt_snprintf(out, NUMFMT_PUT_F_ROOM, "%f", value);
    return n < 0 ? 0 : std::min((size_t)n, NUMFMT_PUT_F_ROOM - 1);
}
