#pragma once
// Connects the editing commands to the rest of the program: the Edit and
// Draw menu commands, the grid dialog, the cursor commands and the mirror,
// rotate, bolt-circle and clean-up windows join the main
// window's procedures, the number dialogs stand behind the editing
// commands, the vertex drag stands behind the drawing's mouse handlers, the
// grid switch tools follow every setup read, and the document's reactions
// to a drawing it empties or replaces are connected.  Called once
// at start-up, before the main window is made.
namespace editing {
void install_commands();
}  // namespace editing
