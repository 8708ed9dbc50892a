// The constructor runner: `construct` starts a constructor program, reads
// its reply through a pipe and executes the reply as a script; `whereis`
// shows where a file is found on the search path.
//
// A constructor for the key K is the program "QV-cons-K" in a folder of
// the "x" search list (the current folder "." is not searched: a folder
// of constructors is added by name with *path FOLDER x*).  It is started
// by its full path, without a shell, with the arguments
//
//   TEMPBASE  PASS  WORD...
//
// where TEMPBASE is a temporary file base (files the program and its
// reply write begin with it), PASS the pass number (0, 1, ...) and WORD...
// the caller's words after the key, one argument each.  Its reply, on
// standard output, is one line per command:
//
//   % Quorvane ...        required first line
//   % run again           run the program again with the next pass
//   % no temp files       keep the files under TEMPBASE
//   % anything else       ignored
//   any other line        executed at once, while the program runs
//
// At the end every file whose name begins with TEMPBASE is removed, unless
// the reply asked to keep them or the base was fixed by *construct
// -basename BASE*.
#pragma once

#include <string>
#include <vector>

#include "command/command.h"
// Callers put the constructor's handshake base plus its protocol version
// first among their words; the constructor checks it before it answers.
#include "constructors/handshake.h"

// The longest reply line, in characters without its line end; a longer
// one is refused whole with a complaint.
constexpr int CONSTRUCTOR_LINE_MAX = 554;

// The fixed temporary base of *construct -basename*, or none.
extern char *constructor_basename;

// Runs the constructor of the key with the arguments (each passed as one
// argument), executing its reply.
void run_constructor(const char *key, const std::vector<std::string> &arguments);
// Every later construction uses the base and keeps its files.
void constructor_set_basename(const char *base);
// Where the constructor of the key is found, and the standard location
// when that differs.
void constructor_whereis(const char *key);
void whereis_command(const char *name);

// Finds the program of the key on the "x" list; 1 with the path as found
// (folder, '/', program name), else 0.  Prints nothing.
int constructor_find(const char *key, std::string &path);

int construct_action(CommandArgs &args);
int whereis_action(CommandArgs &args);
