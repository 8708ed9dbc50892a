// A guard on the file system for the fuzz targets: while it is armed, every
// call of this program that would create, change or remove a file outside
// the allowed folders fails with EACCES, as if the folder were read-only.
// Reading stays free, so the program still finds its home and its scripts.
//
// The guard sits between the program and the C library: the programs that
// use it are linked with -Wl,--wrap for each routine below (see
// FILE_GUARD_WRAPPED in tests/fuzz/CMakeLists.txt), so every call of the
// program's own code, and of the fuzzing engine, goes through a __wrap_
// routine here.  Unarmed, the routines only pass the call on.
//
//   fopen   (a mode with w, a or +)     open   (O_WRONLY, O_RDWR, O_CREAT,
//   rename  (both names)                        O_TRUNC or O_APPEND)
//   unlink, unlinkat, mkdir, rmdir, mkdtemp
//
// It also keeps the streams that fopen opened while armed, until fclose
// (also wrapped) closes them.
//
// Names are made absolute against the current folder (or the folder of the
// descriptor of unlinkat) and cleaned of "." and ".." before the test; the
// program makes no symbolic links, so this needs no look-up.
#pragma once

#include <string>

// Allows writes inside the folder (resolved to its real path); several may
// be allowed.
void file_guard_allow(const std::string &folder);
void file_guard_arm(bool armed);
// How many calls were refused since the process started.
long file_guard_refusals();
// Closes every stream opened by fopen while the guard was armed and not
// closed since, as the end of the process would: for a harness that goes
// on after catching the program's exit.
void file_guard_close_streams();
