// The function language and surfaces.
//
// Before every ring of a tube path the tube emitters call
// tube_radius_hook, which sets `tube_radius` by the wave formula of the
// `vc` settings or, after `surface radfunction`, by running a small stack
// program: its words push values (numbers, constants, the angle `HVB`
// along the tube, settings) and work on the top of a stack of 16, and the
// radius is the bottom value.  The program is checked while it is
// compiled: a word that lacks its operands or finds the stack full fails
// and discards the whole program.  `surface colour` gives single beads
// their own tube colour while a program is in use.
#pragma once

#include "common/common.h"

constexpr int FUNCTION_STACK_SIZE = 16;

struct FunctionNode {
    // The value the operation works with: a program variable, or null for
    // the node's own constant.
    const double *operand;
    double constant;
    void (*operation)(const double *operand);
};

struct FunctionStack {
    double values[FUNCTION_STACK_SIZE];
    int top;  // -1 when empty
};
extern FunctionStack function_stack;

// 0 the wave formula, 1 the function program.
extern int tube_radius_mode;

// Sets `tube_radius` for the ring about to be built.
void tube_radius_hook();

// Discards the program and compiles the words in order, stopping at the
// first that fails; a program that remains is used for the tube radius.
// Redisplays the view.
void surface_radfunction(const char *const *words, int count);
// Compiles one word onto the program; false (the program discarded) after
// the complaint.
bool compile_function_word(const char *word);
// The number of compiled nodes.
int function_program_size();

// Makes the bead colours when absent; with clear every bead becomes
// uncoloured.
void surface_colours_prepare(bool clear);
// Bead N's tube colour, for N in 0 ... (the capacity the colours were
// made with) - 1; other N are skipped.
void surface_set_bead_colour(int bead, double r, double g, double b);
// With free non-zero the colours are dropped and the wave formula used
// again; with 0 every bead becomes uncoloured.
void reset_bead_colours(int free);
// The wave formula again, and no program.
void reset_surface();

// glColorMask with each value's low byte as a GL boolean.
void cmask_command(int r, int g, int b, int a);

int surface_action(CommandArgs &args);
int cmask_action(CommandArgs &args);
