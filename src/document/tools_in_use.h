#pragma once
// Tools that placed paths in the open drawing (model::paths_placed_with)
// keep the size their paths were placed for unless the user says
// otherwise: the path file stores only a path's tool number, so a size
// changed afterwards would reach the program's tool list while the paths
// still cut for the old one.  What the setup reading needs of that rule.
#include <string>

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

}  // namespace document
