/*
 * Routes the editing commands' requests for a number to the installed dialogs, or to a scripted
 * set when none is installed. The ask functions prepare the arguments and call through
 * input_dialogs(), so a newly installed object serves the next request.
 */
#include "editing/input_dialogs.h"

#include <cmath>

#include "editing/state.h"
#include "support/helpers.h"
#include "support/module_data.h"

namespace editing {

PositionCursorFields& position_cursor() {
  static PositionCursorFields* p = support::module_instance<PositionCursorFields>();
  return *p;
}

namespace {
ScriptedInputDialogs& defaults() {
  static ScriptedInputDialogs none;
  return none;
}
// Not owned: an installed object must be replaced, or nullptr passed, before it is destroyed.
InputDialogs* installed = nullptr;
}  // namespace

InputDialogs& input_dialogs() { return installed ? *installed : defaults(); }

void set_input_dialogs(InputDialogs* dialogs) { installed = dialogs; }

// Records the arguments before an answer overwrites them. A queued Cancel still changes Radius.
bool ScriptedInputDialogs::EditRadius(float& Radius, float MinRadius) {
  radius_shown.push_back({Radius, MinRadius});
  if (radius_answers.empty()) return false;
  RadiusAnswer a = radius_answers.front();
  radius_answers.pop_front();
  Radius = a.radius;
  return a.accepted;
}

bool ScriptedInputDialogs::PositionCursor(float& X, float& Y) {
  position_shown.push_back({X, Y});
  if (position_answers.empty()) return false;
  PositionAnswer a = position_answers.front();
  position_answers.pop_front();
  X = a.x;
  Y = a.y;
  return a.accepted;
}

bool ScriptedInputDialogs::InputReal(const std::string& Caption, float& Value, int16_t& SelectedOnly,
                                     bool SelectionEnabled) {
  real_shown.push_back({Caption, Value, SelectedOnly, SelectionEnabled});
  if (real_answers.empty()) return false;
  RealAnswer a = real_answers.front();
  real_answers.pop_front();
  // Set even on Cancel, whereas Value changes only on acceptance.
  SelectedOnly = SelectionEnabled ? a.selected_only : int16_t{0};
  if (a.accepted) Value = a.value;
  return a.accepted;
}

bool ask_radius(float& Radius, float& MinRadius) {
  float rounded = Tesk37_X::RoundTo(MinRadius, 6);
  if (std::fabs(static_cast<float>(MinRadius - rounded)) > 0.000001f) MinRadius += 0.000005f;
  return input_dialogs().EditRadius(Radius, MinRadius);
}

bool ask_exact_position(float& X, float& Y) {
  PositionCursorFields& f = position_cursor();
  f.X = X;
  f.Y = Y;
  // The dialog writes straight into the shared fields, so Cancel can still change them; the flag
  // then keeps its earlier value.
  bool ok = input_dialogs().PositionCursor(f.X, f.Y);
  if (ok) f.UseExactPosition = -1;
  X = f.X;
  Y = f.Y;
  return ok;
}

bool ask_real(const std::string& Caption, float& Value, int16_t& SelectedOnly) {
  bool enabled = Utilities::CountSelectedEntities() >= 1;
  // Cleared beforehand, so a leftover -1 never reaches the dialog while nothing is selected.
  if (!enabled) SelectedOnly = 0;
  return input_dialogs().InputReal(Caption, Value, SelectedOnly, enabled);
}

}  // namespace editing
