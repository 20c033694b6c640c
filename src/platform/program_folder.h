#pragma once
// The program folder: where setups, "tesk.def", "tesk.cfg", "Errors.txt",
// layouts and the drawing folder ("CNC" below it) live.  It is
// $FERROWEN_HOME when set, else $XDG_DATA_HOME/ferrowen (default
// ~/.local/share/ferrowen); on first use it is seeded from the installed
// data folder without overwriting anything the user has.
#include <string>

namespace platform {

// The program folder, with a trailing "/".
std::string program_dir();
// The drawing folder: program_dir() + "CNC/".
std::string drawing_dir();
// The folder of the shipped defaults (read-only).
std::string data_dir();
// Resolves a file name from a stored file: "\" separators become "/", and a
// name that does not exist as written is matched case-insensitively within
// its folder.  Returns the name unchanged when nothing matches.
std::string resolve_path(const std::string& name);

}  // namespace platform
