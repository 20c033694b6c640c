#pragma once
// The nine drawings most recently opened or saved, shown as numbered
// entries of the File menu ("miRecentFile1" to "miRecentFile9") and kept
// between runs in "CNC/Brolt.MRU" of the program folder: one full path a
// line, most recent first, no quotation marks, in UTF-8 (a list written
// in Windows-1252 is read too).
#include <array>
#include <string>

namespace frmMain {

// Slots 1 to 9 (index 0 to 8); "" for an empty slot.
std::array<std::string, 9>& RecentFiles();

// Reads the list file at start-up: each line whose file exists takes the
// next slot (a path may hold commas and blanks, at its ends too); then the
// menu is rebuilt.
// A missing or unreadable file leaves the slots and the menu as they are.
void load_MRU_list();
// An opened or saved drawing goes to slot 1 when its file exists; the menu
// is rebuilt in any case.
void add_MRU_file(const std::string& path);
// Removes later copies of a path and shows the slots as menu entries.
void refresh_MRU_menu();
// Writes the slots whose files still exist (at unload), replacing the file
// only once the new one is complete; a list that cannot be written is
// reported and the one saved before stays.
void save_MRU_list();
// File > n: asks the save question of a changed drawing first, as File >
// Open does, then opens slot n (1 to 9); an empty slot does nothing.  A
// drawing no longer there is named as gone ("... cannot be opened: no such
// file.") and its entry leaves the list.
void open_recent_file(int n);

}  // namespace frmMain
