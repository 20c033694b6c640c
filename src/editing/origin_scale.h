#pragma once
// Four commands that place or move things relative to the drawing: set a
// new origin by a click, measure a distance, scale the drawing by a typed
// factor, and put the cursor at a typed position.
#include <functional>
#include <optional>

namespace editing {
// What the cursor commands ask of the drawing picture: move the mouse
// pointer onto a drawing point (and make the mouse handlers see no movement
// there).  The picture installs it; until then nothing moves.
struct PointerHooks {
  std::function<void(float x, float y)> msetpos;
};
PointerHooks& pointer_hooks();
}  // namespace editing

namespace frmMain {

// The next click becomes the drawing's origin: everything, paths included,
// moves by minus the clicked point (pending action 35).
void SetOrigin();
// Starts a distance measurement (pending action 36), which the mouse
// handlers carry out; the draw mode stays.
void measure_distance();
// Asks for a factor ("Scale Drawing Multiplier") and, when the user may,
// whether only the selected entities are scaled; a factor above 0 and not 1
// multiplies every coordinate of those entities about (0, 0), one undo
// action, and redraws.  Tool paths are never scaled.  A factor of 0 or below
// is refused with a message, since it would collapse or mirror the drawing;
// so is, whole, a factor that would put an entity outside the range a
// drawing holds.
void scaledrawing();
// Puts the cursor at an exact position: without arguments the position
// dialog asks for it (starting from the position typed last; its result is
// used also after Cancel); with only one argument the other coordinate stays
// the cursor's.  The status bar shows it, the pointer moves there, and the
// next click on the drawing lands there (KeyboardPositioned).
void collect_Set_New_pos(std::optional<float> new_X = std::nullopt, std::optional<float> new_Y = std::nullopt);

}  // namespace frmMain
