// NEWS direction strings: one letter per unit edge (N +y, E +x, W -x,
// S -y, U +z, D -z), and the canonical form of a conformation, the least
// string in byte order (D < E < N < S < U < W) over the 24 rotations of
// the lattice, every cyclic shift, both directions of travel and, when
// asked, the mirror image.
#include "lattice/lattice.h"

#include <cstdlib>
#include <cstring>

int news_tracing = 0;

static char *news_current = nullptr;
static char *news_best = nullptr;

void get_news_string(char *text, const LatticeKnot *knot)
{
    if (!knot)
        return;
    if (knot->component_count >= 2) {
        strcpy(text, "unknown");
        return;
    }
    int n = 0;
    if (const LatticeComponent *c = knot->first_component) {
        const LatticeEdge *e = c->first_edge;
        for (int i = 0; i < c->edge_count; i++, e = e->next)
            text[n++] = direction_name[e->direction][0];
    }
    text[n] = 0;
}

static bool is_news_letter(char c)
{
    return c == 'D' || c == 'E' || c == 'N' || c == 'S' || c == 'U' || c == 'W';
}

void filter_news_letters(char *text)
{
    char *out = text;
    for (char *p = text; *p; p++)
        if (is_news_letter(*p))
            *out++ = *p;
    *out = 0;
}

// A letter map, applied to every letter of the current buffer.
static void map_letters(char *s, const char *from, const char *to)
{
    for (; *s; s++) {
        const char *at = strchr(from, *s);
        if (at)
            *s = to[at - from];
    }
}

static void quarter_turn(char *s, char axis)
{
    switch (axis) {
    case 'x': map_letters(s, "NUSD", "USDN"); break;
    case 'y': map_letters(s, "EDWU", "DWUE"); break;
    default: map_letters(s, "NWSE", "WSEN"); break;
    }
}

static void invert_letters(char *s)
{
    map_letters(s, "NSEWUD", "SNWEDU");
}

static void reverse_news_string()
{
    size_t n = strlen(news_current);
    for (size_t i = 0; i < n / 2; i++) {
        char t = news_current[i];
        news_current[i] = news_current[n - 1 - i];
        news_current[n - 1 - i] = t;
    }
    invert_letters(news_current);
}

static void shifts_of_current()
{
    size_t n = strlen(news_current);
    for (size_t i = 0; i < n; i++) {
        if (strcmp(news_best, news_current) >= 0)
            strcpy(news_best, news_current);
        char first = news_current[0];
        memmove(news_current, news_current + 1, n - 1);
        news_current[n - 1] = first;
    }
}

static void least_news_shift()
{
    if (news_tracing)
        print_message_s("---- %s\n", news_current);
    shifts_of_current();
    reverse_news_string();
    if (news_tracing)
        print_message_s("---- %s\n", news_current);
    shifts_of_current();
    reverse_news_string();
    if (news_tracing)
        print_message_s("---- %s\n", news_current);
}

// Every one of the 24 rotations of the cube, returning to the start.
static const char NEWS_ROTATION_WALK[] = "xxxxzyyyyzxxxxzyyyyxzzzzxxzzzzxz";

void canonical_news_string(char *text, bool achiral)
{
    if (!news_current) {
        news_current = (char *)calloc(NEWS_BUFFER_SIZE, 1);
        news_best = (char *)calloc(NEWS_BUFFER_SIZE, 1);
    }
    filter_news_letters(text);
    if (strlen(text) >= (size_t)NEWS_BUFFER_SIZE) {
        complain_d("!NEWS string too long (at most %d letters)", NEWS_BUFFER_SIZE - 1);
        return;
    }
    strcpy(news_current, text);
    strcpy(news_best, text);
    for (int pass = 0; pass < (achiral ? 2 : 1); pass++) {
        for (const char *w = NEWS_ROTATION_WALK; *w; w++) {
            quarter_turn(news_current, *w);
            least_news_shift();
        }
        if (achiral)
            invert_letters(news_current);
    }
    if (strcmp(news_current, text) == 0)
        strcpy(text, news_best);
    else
        complain("!Not back to original conformation!");
}
