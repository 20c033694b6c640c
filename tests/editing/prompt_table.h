#pragma once
// The prompt of every pending-action code, as the status bar must show it,
// written out by hand: a new pick command adds the line of its code here
// (the status-bar tests want one for every row of editing::pick_commands()
// with a prompt of its own).
#include <cstdint>

#include "editing/pick_commands.h"

namespace editing_test {

struct PromptCase {
  int32_t code;
  const char* prompt;
};

// Every code a command or a step sets, and the codes below the highest that
// have no text.  (The code after the highest, the one a new command takes,
// is next_free_code().)
inline const PromptCase kPrompts[] = {
    {1, "Click near item to delete."},
    {2, "Click near arc to flip."},
    {4, "Click near arc to change radius."},
    {6, "Click near item to display data."},
    {8, "Click on segment to copy."},
    {9, "Click on segment to break"},
    {10, "Click near end point to move, then drag the endpoint."},
    {11, "Click at new position."},
    {12, "Click at new start position."},
    {14, "Click near arc to reverse."},
    {16, "Click on end point to trim."},
    {17, "Click on trimming entity."},
    {18, "Click on 1st end-point to join."},
    {19, "Click on 2nd end-point to join."},
    {20, "Click near start point."},
    {21, "Click to indicate direction."},
    {22, "Click to indicate finish reference."},
    {24, "Click on entity or drag to select.  Hold <Shift> for exclusive mode."},
    {25, "Click on entity or drag to unselect."},
    {26, "Click to select entity for pocket."},
    {27, "Click to select entity for island."},
    {28, "Select zoom window with mouse."},
    {29, "Click spot to Pan to with mouse."},
    {30, "Click spot to place text."},
    {31, "Click on entity to select contiguous entities"},
    {32, "Click on entity to unselect contiguous entities."},
    {33, "Click spot to place machine cycle."},
    {34, "Click near vertex to remove."},
    {35, "Click on new origin."},
    {36, "Click on start-point and drag to end-point.  "},
    {39, "Click near starting Path Segment.  "},
    {41, "Click near the desired Path Group.  "},
    {42, "Click near Path Segment to reverse.  "},
    {43, "Click on 1st end-point to join."},
    {44, "Click on 2nd end-point to join."},
    {45, "Click on 3rd point of the joining arc."},
    {46, "Click near first line to fillet."},
    {47, "Click near second line to fillet."},
    {3, "Pending Function # 3"},
    {5, "Pending Function # 5"},
    {13, "Pending Function # 13"},
    {15, "Pending Function # 15"},
    {23, "Pending Function # 23"},
    {37, "Pending Function # 37"},
    {38, "Pending Function # 38"},
    {40, "Pending Function # 40"},
};

// The code after the highest row's: no command has it yet, so it shows no
// prompt of its own; the next command takes it (codes are never reused).
inline int32_t next_free_code() { return editing::pick_commands().back().code + 1; }

}  // namespace editing_test
