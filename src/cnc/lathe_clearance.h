#pragma once
// Where the tool of a lathe program is clear of the stock.  The stock is
// the bar from the axis out to its radius, partdimy (the drawing's Y is the
// radius, its X runs along the axis); seen in the drawing's plane the tool
// is a disc of its radius about the path.  Wherever the program moves the
// tool at rapid over the stock, its edge stays the retract off the stock's
// outside.

namespace cnc {

// The retract of the tool in chest slot `slot`: half the step-over, as the
// lathe-style roughing retracts half a step-over off the cut it has made
// (the step-over worked out as the roughing does, with this tool's radius);
// the roughing clearance when no step-over is set.
float lathe_retract(int slot);

// The radius of the tool's centre from which its disc is clear of the
// stock: the stock's radius plus the tool's radius.
float lathe_free_level(int slot);

// The radius of the tool's centre at which it moves at rapid over the
// stock: the free level plus the retract.
float lathe_clear_level(int slot);

}  // namespace cnc
