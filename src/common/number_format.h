// Formatted text as the C library's printf writes it in the C locale, made
// many times faster for the conversions the text exports use by the
// shortest exact conversions of std::to_chars: the same bytes, whatever
// the program's locale.
//
// Conversions made here: d i u x X o (with the length modifiers hh h l ll
// j z t), f F e E g G (double), s, c and %, with the flags - + space and 0,
// widths and precisions (also given as *).  Anything else (the # flag,
// long double, a A p, a precision on an integer, wide characters, or a
// number longer than the conversion buffer) is handed to snprintf one
// conversion at a time, so every format the exports use gives printf's
// text; %n is refused (-1).
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>

// As vsnprintf: writes at most size bytes with the closing zero, returns
// the length of the whole text (or -1 for a format printf refuses).
int numfmt_vsnprintf(char *out, size_t size, const char *format, va_list args);
int numfmt_snprintf(char *out, size_t size, const char *format, ...) __attribute__((format(printf, 3, 4)));
// As fprintf: the text in one write; returns its length, or -1 when the
// write failed (the stream's error flag is then set, as fprintf sets it).
int numfmt_fprintf(FILE *stream, const char *format, ...) __attribute__((format(printf, 2, 3)));

// The room numfmt_put_f needs: "%f" of any double.
constexpr size_t NUMFMT_PUT_F_ROOM = 400;
// Writes value as "%f" writes it (no closing zero) and returns the length;
// for the exports that write many numbers by one fixed conversion.
size_t numfmt_put_f(char *out, double value);
