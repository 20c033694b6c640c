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
// The folder of the shipped defaults (read-only), with a trailing "/".
std::string data_dir();
// Copies every file below `from` that is missing below `to` (folders
// included), never replacing a file that is there.  program_dir() seeds
// itself from data_dir() this way.
void seed_folder(const std::string& from, const std::string& to);
// Resolves a file name from a stored file: "\" separators become "/", and a
// part of the name that does not exist as written is matched
// case-insensitively (ASCII letters) within its folder.  When nothing
// matches, the name with "/" separators is returned.
std::string resolve_path(const std::string& name);

}  // namespace platform
