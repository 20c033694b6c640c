#pragma once
// The internal clipboard: copies of drawing entities (never tool paths)
// with the marker point of the copy as their reference point.  A paste
// appends shifted duplicates so that the reference point lands on the
// marker point of the paste, as one undoable action.
#include <cstdint>
#include <vector>

#include "document/undo.h"

namespace frmMain {

struct Clipboard {
  // Records at positions 1 and up; position 0 is never used.
  std::vector<clsSegment> ClipboardSegments = std::vector<clsSegment>(1);
  int16_t PasteAvailable = 0;  // -1 once a copy found something
  float PasteRefX = 0, PasteRefY = 0;
};
Clipboard& clipboard();

// Copy: the selected entities (attribute exactly 30008) and, for a copy pick,
// picked_row (the entity nearest the click; 0 for Edit > Copy or Cut on the
// selection), taken from the highest row down.  When any row is taken the
// clipboard is replaced, the reference point becomes (markerx, markery) and
// Paste is enabled; otherwise nothing changes.  The caller ends the pending
// copy pick.
void Copy_segment(float markerx, float markery, int picked_row);
// Paste: appends the clipboard's entities shifted by the marker point less
// the reference point, in clipboard order, with their recorded attributes;
// one undo action.  When the drawing cannot hold them all the user is told
// ("Drawing Full") and nothing changes; so too when one would land outside
// the range a drawing holds.
void Paste_segment(float markerx, float markery);
// Empties the clipboard and disables Paste; the reference point stays.
void Clear_Paste();

}  // namespace frmMain
