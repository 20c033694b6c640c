#pragma once
namespace editing {
// Registers the main-window procedures of the pick commands that arm the
// drawing's clicks from a tool of their own ("miGougeAvoidance"), and of
// the pocketing commands that start or end the clicks (Verify/Accept
// Pocket, Rough Cut Pocket).
void install_pick_commands();
}  // namespace editing
