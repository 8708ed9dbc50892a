// What the lattice engine calls on the command floor, through a table that
// start-up fills completely (command/connect.cpp): the on/off word reader
// that `bfacf` options share with the rest of the language.
#pragma once

struct LatticeUpcalls {
    // Sets the flag from the word (on, off, toggle, a number) when n >= 2,
    // then prints "%s is on" or "off"; 0 for a word it does not know.
    int (*parse_on_off_int)(int *flag, const char *word, int value, int n, const char *name);
};

extern LatticeUpcalls lattice_upcalls;
