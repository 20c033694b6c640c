/*
 * Turns the editing state, view settings and table counts into the texts and tool states the shell
 * shows. update_status_bar is the main path: it picks the prompt, recomputes the zoom factor,
 * sends the statistics and ends with the coordinates. The title and the draw-mode tools are
 * refreshed by separate calls.
 */
#include "editing/status_bar.h"

#include <cmath>

#include "document/file_state.h"
#include "document/machining.h"
#include "document/number_formats.h"
#include "document/view_settings.h"
#include "editing/pick_commands.h"
#include "editing/state.h"
#include "model/tables.h"
#include "support/shell_hooks.h"
#include "support/vb.h"

namespace Tesk37_A {

std::string pending_prompt() {
  const int32_t code = editing::AppState().pendingaction();
  if (const editing::PickCommand* command = editing::pick_command(code)) {
    // A prompt made at run time takes precedence over the fixed text.
    if (command->prompt_of) return command->prompt_of();
    if (command->prompt) return command->prompt;
  }
  return "Pending Function #" + vb::StrD(code);
}

// Rounds to the nearest whole ratio: 2.6 shows " 3", and 0.4 becomes 2.5, then 3. The factor must
// be above 0, which update_status_bar ensures by making both view sizes positive first.
std::string zoom_text(float zoomfactor) {
  if (zoomfactor >= 1) return vb::StrD(vb::Int(zoomfactor + 0.5));
  // 1 / zoomfactor is a single division (0.4 gives exactly 2.5, so "1 / 3").
  const float inverse = 1.0f / zoomfactor;
  return "1 /" + vb::StrD(vb::Int(inverse + 0.5));
}

void update_status_bar() {
  auto& shell = support::shell();
  auto& s = document::view_settings();
  const auto& t = model::tables();
  shell.set_prompt("");
  std::string prompt;
  if (editing::AppState().pendingaction() >= 1) prompt = pending_prompt();
  // The replacement is written back to the view settings, so later readers see it too. With both
  // sizes at 1.3 the factor is 1; a full size of 1.3 and a view of 5.2 show "1 / 4".
  if (s.fullviewsize <= 0) s.fullviewsize = 1.3f;
  if (s.viewsize <= 0) s.viewsize = 1.3f;
  s.zoomfactor = s.fullviewsize / s.viewsize;
  shell.set_statistics(std::to_string(t.segcount), std::to_string(t.pathcount), zoom_text(s.zoomfactor));
  shell.set_prompt(prompt);
  show_xyz();
}

void update_title() {
  const std::string& file = document::file_state().currentfile;
  support::shell().set_status_panel(1, "Drawing:" + (file.empty() ? std::string("<Untitled>") : vb::UCase(file)));
}

void show_xyz() {
  auto& f = editing::main_fields();
  const auto& s = document::number_formats();
  const auto& mach = document::machining();
  // The depth is also stored in the shared fields, always as zero or below: a finaldepth of 0.5 or
  // -0.5 gives -0.5.
  f.cursorz = -std::fabs(mach.finaldepth);
  auto& shell = support::shell();
  shell.set_status_panel(3, "X: " + vb::Format(f.cursorx, s.coordformat));
  shell.set_status_panel(4, "Y: " + vb::Format(f.cursory, s.coordformat));
  shell.set_status_panel(5, "Z: " + vb::Format(f.cursorz, s.coordformat));
}

void update_draw_mode_tools(int32_t mode) {
  auto& shell = support::shell();
  for (const char* tool : {"miArc3P", "miArcC+2P", "miCircle3P", "miCircleC+1P", "miLine", "miRectangle", "miSelect",
                           "miUnselect", "miPan"})
    shell.set_tool_checked(tool, false);
  // Stays null for dmNone and unlisted modes, which leaves all the tools released.
  const char* pressed = nullptr;
  switch (mode) {
    case editing::dmSelect: {
      // The tool depends on the pending action, so that must be set before the draw mode for
      // miUnselect to be pressed.
      const int32_t pa = editing::AppState().pendingaction();
      pressed = (pa == editing::paUnselect || pa == editing::paUnselectContiguous) ? "miUnselect" : "miSelect";
      break;
    }
    case editing::dmLine: pressed = "miLine"; break;
    case editing::dmArc3P: pressed = "miArc3P"; break;
    case editing::dmArcC2P: pressed = "miArcC+2P"; break;
    case editing::dmCircle3P: pressed = "miCircle3P"; break;
    case editing::dmRectangle: pressed = "miRectangle"; break;
    case editing::dmCircleC1P: pressed = "miCircleC+1P"; break;
    default: break;
  }
  if (pressed) shell.set_tool_checked(pressed, true);
}

}  // namespace Tesk37_A
