#pragma once
// Connects text engraving to the rest of the program: the glyph component's
// events go through Qt's event queue, the text tool opens from "miText"
// ("frmMain.OpenTextTool") docked in the band "barText", and the drawing
// picture's wheel (and, until the drawing's own mouse handlers raise them,
// its moves and releases) reach the text tool while text is placed.
// Called once at start-up, before the main window is made.
namespace engraving {

class frmText;

void install_hooks();
// Text tool ("miText"): shows the band "barText" with the text tool in it
// (made and loaded on first use) and gives its text box the keyboard.
void OpenTextTool();
// The text tool window of the main window (nullptr before it was opened).
frmText* text_tool_window();

}  // namespace engraving
