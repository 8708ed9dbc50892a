// The constructor programs: small command-line programs that the main
// program's `construct` runner starts through a pipe and whose standard
// output it executes as a script (protocol.h has the protocol).  Each
// program is its own executable, built from its folder and the shared
// protocol unit, into the home's platform folder
// (share/quorvane/resource/PLATFORM) where the runner looks for it.  The
// programs use only the C and C++ libraries, the maths library and (the
// knot-distance program) zlib; they include nothing of the main program,
// and the main program includes only handshake.h of this folder.
//
// Files
//   handshake.h      the handshake base and version of every constructor
//   protocol.h       launch words, header, directives, reply lines, the
//                    error-script hook and the exit on a fatal error
//   nexalon/         QV-cons-Nexalon, the tangle-equation solver:
//                    tangle_arithmetic.h (continued fractions, closure
//                    checks, calculator strings), solver.h (the families of
//                    solutions), solutions.h (records and the reply),
//                    nexalon.h (launch words, flags, statuses)
//   knot_distance/   QV-cons-KnotDistance, neighbours and graph scenes of
//                    rational knots: rational_table.h (the table of 1504
//                    slots and the names), knot_distance.h (launch words,
//                    the knot-distance file, the neighbour list, shortest
//                    paths), graph_scene.cpp (the scenes)
//   carc/            QV-cons-carc, the entangling constructor: carc.h
//                    (launch words, the crossing file, passages, arcs),
//                    searches.cpp, texture.cpp, carc_main.cpp (the reply)
//   celtic_grid/     QV-cons-CelticGrid, the Celtic designer's box, star
//                    and picture grids written as a CELT "Mesh" section
//   lsys/            QV-cons-lsys, L-system curves written as native knot
//                    files
//   spin4d/          QV-cons-spin4d, spun surfaces written as spin-segment
//                    files
//   arrow/           QV-cons-arrow, tubes and arrows read from OBJ and
//                    written as EOBJ entity files
//   alexander/, homfly/  QV-alex and homfly, the helpers that `alexander`
//                    and `homfly` run for the polynomials
//
// Statuses: Nexalon 0 with a solution, 1022 with the no-solution script,
// 1 after an error; KnotDistance 0 with a neighbour list, 102 after a
// scene, 1022 after an error; carc 0, 1022 after an error and after the
// button panel; CelticGrid 0 with a grid, 1022 after an error.
#pragma once
