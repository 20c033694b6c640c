#pragma once
// The three small number dialogs of the editing commands, as the core calls
// them: "Change Radius" (a new arc or fillet radius, the smallest possible
// one shown beside it), "Position Cursor" (an exact X and Y for the cursor)
// and a one-number dialog with the choice to act on the selected entities
// only (Scale Drawing).  The Qt layer installs the real windows; tests
// install a ScriptedInputDialogs that answers from queues and records what
// each dialog was opened with.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace editing {

// The public fields of the position dialog.  X and Y hold the position
// last shown or typed; UseExactPosition (-1) is set by its OK and cleared
// by the next mouse-button release on the drawing, and while it is set the
// object-snap search offers (X, Y).
struct PositionCursorFields {
  float X = 0, Y = 0;
  int16_t UseExactPosition = 0;
};
PositionCursorFields& position_cursor();

class InputDialogs {
 public:
  virtual ~InputDialogs() = default;
  // "Change Radius": shows Radius and, when MinRadius > 0, the minimum
  // (otherwise the minimum box keeps what it showed).  Radius returns the
  // dialog's working radius, also after Cancel (leaving the radius box has
  // already read it).  True when accepted.
  virtual bool EditRadius(float& Radius, float MinRadius) = 0;
  // "Position Cursor": shows X and Y; returns the dialog's X and Y, also
  // after Cancel (leaving a box or "Use Marker Pos" has already set them).
  // True when OK was pressed.
  virtual bool PositionCursor(float& X, float& Y) = 0;
  // One number under Caption.  SelectionEnabled false: the "selected only"
  // box is unticked and disabled.  Value returns the working value (only OK
  // reads the box), SelectedOnly the check box (-1 ticked, 0 not), both
  // also after Cancel.  True when OK was pressed.
  virtual bool InputReal(const std::string& Caption, float& Value, int16_t& SelectedOnly,
                         bool SelectionEnabled) = 0;
};

// The installed dialogs (a ScriptedInputDialogs with empty queues until one
// is set).
InputDialogs& input_dialogs();
// Installs dialogs; nullptr restores the default.  The caller keeps ownership.
void set_input_dialogs(InputDialogs* dialogs);

// Test double.  An empty queue answers Cancel and hands the shown values back.
class ScriptedInputDialogs : public InputDialogs {
 public:
  struct RadiusAnswer { bool accepted = true; float radius = 0; };
  struct PositionAnswer { bool accepted = true; float x = 0, y = 0; };
  struct RealAnswer { bool accepted = true; float value = 0; int16_t selected_only = 0; };
  std::deque<RadiusAnswer> radius_answers;
  std::deque<PositionAnswer> position_answers;
  std::deque<RealAnswer> real_answers;

  // What each dialog showed when it opened.
  struct RadiusShown { float radius, min_radius; };
  struct PositionShown { float x, y; };
  struct RealShown { std::string caption; float value; int16_t selected_only; bool selection_enabled; };
  std::vector<RadiusShown> radius_shown;
  std::vector<PositionShown> position_shown;
  std::vector<RealShown> real_shown;

  bool EditRadius(float& Radius, float MinRadius) override;
  bool PositionCursor(float& X, float& Y) override;
  bool InputReal(const std::string& Caption, float& Value, int16_t& SelectedOnly,
                 bool SelectionEnabled) override;
};

// The calls of the editing commands, with the rules that are not the
// window's own:
// Change Radius.  A minimum that is not already at 6 decimals is raised by
// 0.000005 in the caller's variable (so the shown minimum is never below
// the true one); Radius returns the dialog's radius.
bool ask_radius(float& Radius, float& MinRadius);
// Position Cursor.  The public X and Y start as the given X and Y and are
// handed back; OK sets UseExactPosition.
bool ask_exact_position(float& X, float& Y);
// One number; the "selected only" choice is offered only when a drawing
// entity is selected (otherwise it comes back 0).
bool ask_real(const std::string& Caption, float& Value, int16_t& SelectedOnly);

}  // namespace editing
