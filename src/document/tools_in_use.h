#pragma once
// Tools that placed paths in the open drawing (model::paths_placed_with)
// keep the size their paths were placed for unless the user says
// otherwise: the path file stores only a path's tool number, so a size
// changed afterwards would reach the program's tool list while the paths
// still cut for the old one.  What the setup reading and Undo and Redo
// need of that rule.
#include <string>
#include <vector>

#include "model/tables.h"

namespace document {

// A tool's diameter in the drawing's units as the tool chest shows it (the
// dialogs' length pattern).
std::string diameter_text(float diameter);

// Before a setup's tool chest replaces the one in use: when it would give
// a tool that placed paths another diameter, as the chest shows it, or
// leave its slot without a name, asks (title "Tool Chest") whether to load
// the setup all the same, naming each such tool.  `factor` takes the
// loaded chest's radii into the drawing's units.  True when nothing such
// would change or the user said OK.
bool may_replace_tools_in_use(const model::ToolTable& loaded, float factor, const std::string& setup_name);

// Whether the tool in slot has the radius (drawing units) as the chest
// shows it: named, and its diameter shown as that radius's.
bool tool_has_size(int slot, float radius);

// The paths an Undo or Redo step brings back with a tool that no longer
// has the size they were recorded with (clsSegment::ToolRadius), one entry
// per tool.
struct ReturningPaths {
  int slot = 0;
  std::vector<float> radii;  // the sizes they were placed for, each once (as shown)
  int paths = 0;             // their path groups
  int staying = 0;           // path groups the drawing keeps that call the tool at the size it has
};

// Before such a step changes the tables: a path is cut only with the size
// it was placed for, so the tools go back to those sizes or the paths stay
// out.  When each tool is wanted at one size and no path the drawing keeps
// calls it, the user is asked (title `command`, "Undo" or "Redo"), and OK
// gives the tools those sizes (a tool deleted meanwhile comes back under
// its default name) and marks the setup changed; otherwise the user is
// told that nothing is done, since a tool has one size in a CNC program.
// True when the step may go on.
bool may_bring_back(const std::vector<ReturningPaths>& returning, const std::string& command);

}  // namespace document
