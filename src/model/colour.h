// Colours: the colour-specification grammar and the colour-name database.
//
// A specification is a name from "colours.txt" of the resource folder, a
// hexadecimal code (#RGB, #ARGB, #RRGGBB, #AARRGGBB, or the deprecated 0x
// form with blue first), a decimal packed number, a prefixed form (rgb:,
// rgba:, hsv:, rgbi:) or "auto".  Packed colours hold red in the lowest
// byte, then green, blue and alpha.
#pragma once

// Every output may be null; returns 1 on success, 0 after a complaint.
int parse_colour_spec(const char *spec, int *R, int *G, int *B, int *A, double *r, double *g, double *b, double *a,
                      int *packed);
void parse_colour_to_doubles(const char *spec, double rgb[3]);
void parse_colour_to_ints_and_doubles(const char *spec, int *R, int *G, int *B, double *r, double *g, double *b);
// Looks the name up in the database; "random" is replaced in the buffer
// (WORD_SLOT bytes) by the name of a random entry; "?" shows the database
// in the desktop's viewer.  Non-zero when found.
int lookup_named_colour(char *name, int *R, int *G, int *B);
bool colour_name_equal(const char *a, const char *b);
void colour_from_packed_rgb(int packed, double *r, double *g, double *b);
int hex_digit_value(int c);
