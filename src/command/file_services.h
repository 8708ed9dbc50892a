// Console services that the knot sequence reader uses.  Until their
// module is built each is a weak definition here; a module that builds one
// takes its entry out of here.
#pragma once

// When the drawing shows smooth tubes, switch to the lattice style
// (cylinders and beads, a thin `cyl-rad`).
void use_lattice_draw_style();
