// The version handshake of the constructor programs.
//
// A caller that starts a constructor puts, among its first words, the
// constructor's base plus the protocol version it expects.  The program
// holds the same base and its own version and answers only when the
// number equals their sum; otherwise it reports the number minus its base
// as the caller's version.  Every constructor has a base of its own, so a
// launch line meant for one program is refused by another.
//
// This header is the one statement of the bases: the constructor programs
// and the main program's launch lines both include it.
#pragma once

constexpr int KNOT_DISTANCE_HANDSHAKE_BASE = 102300;
constexpr int CARC_HANDSHAKE_BASE = 102400;
constexpr int NEXALON_HANDSHAKE_BASE = 102500;
constexpr int CELTIC_GRID_HANDSHAKE_BASE = 102600;
constexpr int LSYS_HANDSHAKE_BASE = 102700;
constexpr int DIAGRAM_HANDSHAKE_BASE = 102800;

// The protocol versions of the programs built with this source.
constexpr int KNOT_DISTANCE_VERSION = 23;
constexpr int CARC_VERSION = 6;
constexpr int NEXALON_VERSION = 6;
constexpr int CELTIC_GRID_VERSION = 2;
constexpr int LSYS_VERSION = 3;
// What `diagram' expects of its constructor (no such program is built).
constexpr int DIAGRAM_VERSION = 1;
