#include "editing/status_bar.h"

#include <cmath>

#include "document/file_state.h"
#include "document/machining.h"
#include "document/number_formats.h"
#include "document/view_settings.h"
#include "editing/state.h"
#include "model/tables.h"
#include "support/shell_hooks.h"
#include "support/vb.h"

namespace Tesk37_A {

std::string pending_prompt() {
  const int32_t code = editing::AppState().pendingaction();
  switch (code) {
    case 1: return "Click near item to delete.";
    case 2: return "Click near arc to flip.";
    case 4: return "Click near arc to change radius.";
    case 6: return "Click near item to display data.";
    case 7:
      return Utilities::CountSelectedEntities() > 0
                 ? "Click at new position to move.  Only selected drawing segments will be moved."
                 : "Click at new position to move.  All drawing and path segments will be moved.";
    case 8: return "Click on segment to copy.";
    case 9: return "Click on segment to break";
    case 10: return "Click near end point to move, then drag the endpoint.";
    case 11: return "Click at new position.";
    case 12: return "Click at new start position.";
    case 14: return "Click near arc to reverse.";
    case 16: return "Click on end point to trim.";
    case 17: return "Click on trimming entity.";
    case 18: return "Click on 1st end-point to join.";
    case 19: return "Click on 2nd end-point to join.";
    case 20: return "Click near start point.";
    case 21: return "Click to indicate direction.";
    case 22: return "Click to indicate finish reference.";
    case 24: return "Click on entity or drag to select.  Hold <Shift> for exclusive mode.";
    case 25: return "Click on entity or drag to unselect.";
    case 26: return "Click to select entity for pocket.";
    case 27: return "Click to select entity for island.";
    case 28: return "Select zoom window with mouse.";
    case 29: return "Click spot to Pan to with mouse.";
    case 30: return "Click spot to place text.";
    case 31: return "Click on entity to select contiguous entities";
    case 32: return "Click on entity to unselect contiguous entities.";
    case 33: return "Click spot to place machine cycle.";
    case 34: return "Click near vertex to remove.";
    case 35: return "Click on new origin.";
    case 36: return "Click on start-point and drag to end-point.  ";
    case 39: return "Click near starting Path Segment.  ";
    case 41: return "Click near the desired Path Group.  ";
    case 42: return "Click near Path Segment to reverse.  ";
    case 43: return "Click on 1st end-point to join.";
    case 44: return "Click on 2nd end-point to join.";
    case 45: return "Click on 3rd point of the joining arc.";
    case 46: return "Click near first line to fillet.";
    case 47: return "Click near second line to fillet.";
    default: return "Pending Function #" + vb::StrD(code);
  }
}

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
  const char* pressed = nullptr;
  switch (mode) {
    case editing::dmSelect: {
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

namespace frmMain {

void Update_menu_checks() {
  const auto& s = document::view_settings();
  auto& shell = support::shell();
  shell.set_tool_checked("miShowPartTemplate", s.parttemplate == 1);
  shell.set_tool_checked("miShowEndMarkers", s.endmarkers == 1);
  shell.set_tool_checked("miShowToolPaths", s.showtoolpaths == 1);
  shell.set_tool_checked("miToolRadiusOutline", s.tooloutline == 1);
}

}  // namespace frmMain
