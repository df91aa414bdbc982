// What the user is told when a database file cannot be attached. Texts are
// UTF-8.
#pragma once

#include <exception>
#include <string>

#include "db/fb.h"

// The two database files, as the notices name them.
enum class DatabaseFile { Memo, Catch };

// The notice shown at start when a database file cannot be attached at all:
// which file and what is wrong with it - missing, no Firebird 3 engine
// installed to open it, a folder, empty, no permission to read and write it
// (naming its owner), cannot be written (the engine attaches only with write
// access), in use by another copy of the program, not a database, made by
// another Firebird version (naming the on-disk structure found), damaged -
// and on a second line, after a CR, the directory it was looked for in (for
// the engine, where the engine was looked for). `path` is the name the
// connection attached by, `e` what the attach threw.
std::string DatabaseFileNotice(DatabaseFile file, const std::string& path, const std::exception& e);

// The first line of that notice alone: it heads the engine's own text in
// every later failure to attach the file.
std::string DatabaseFileHeadline(DatabaseFile file, const std::string& path, const std::exception& e);

// The notice shown at start when a table the start reads is found damaged:
// the file named as damaged, and its directory on a second line.
std::string DatabaseFileDamagedNotice(DatabaseFile file, const std::string& path);

// The line above the engine's text of a failure on an attached file: what
// could not be read or written, and why where the engine says so (damaged,
// disk full); a write refused because the file was found damaged says so
// and where the repair is described.
std::string DatabaseFileFailure(DatabaseFile file, const tolvane::db::Error& e,
                                tolvane::db::Connection::Failure what);
