#pragma once
// Batch line insertion: the one way engraved text enters the drawing.  It
// appends and draws rows and records their undo step, so it lives with the
// other appends that draw (display/add_seg.h), below the text tool.
#include <optional>
#include <vector>

#include "model/line_coordinates.h"

namespace frmMain {
// Appends every line, in order, as a line entity of attribute 8 (pen 8, not
// selected) after the existing entities, draws each on the screen and
// records the whole batch as one undoable action ("miUndo" enabled, "miRedo"
// disabled).  Nothing (nullopt or an empty list) adds and records nothing.
// When the drawing cannot hold every line the user is told ("Drawing
// Full") and nothing is added or recorded.
void BatchAddLines(std::optional<std::vector<clsLineCoordinates>> Lines);
}  // namespace frmMain
