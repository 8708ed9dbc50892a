// Specialist modelling tools: the tangle tool, the Celtic designer, the
// four-dimensional knots and the DNA models.
//
// What exists so far is the state that the link model resets and keeps
// with its snapshots.
#pragma once

// The spin plane of the four-dimensional spinning has been placed.
extern int spin_plane_positioned;
// The DNA-looping loop type, saved with every snapshot.
extern int dna_loop_type;
