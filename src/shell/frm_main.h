#pragma once
// The main window's procedures of the application shell: start-up, the
// dispatch of tool clicks, closing and exit, and the keys the main window
// handles itself.  They act on shell::main_window().
#include <cstdint>
#include <functional>
#include <string>

namespace frmMain {

// --- Start-up -----------------------------------------------------------
// The state set-up: number formats, tables, folders, the defaults file with
// its setup and post-processor, the configuration file, a new drawing, and
// the drawing named on the command line.  Returns false when start-up must
// stop (the setup file named by the defaults file is missing; the user was
// told).
bool Main(const std::string& command_line);
// The load sequence: Main, then the layout "Layout.tb3" and the grid, snap
// and edit-target switches read back from their tools, then a full view.
// Returns false when start-up must stop.
bool Form_Load(const std::string& command_line);
// The creation sequence after the single-instance check: the load
// sequence (with the recent-file list), the caption, the terms of use,
// undo and draw mode, the splash, the window shown maximised.  Returns
// false when start-up must stop (the terms were not accepted).
bool Form_Initialize(const std::string& command_line);
// The caption: "Ferrowen 2013 - Version " and the version numbers.
std::string Caption();

// Loads a toolbar layout file (an empty name asks for one) and attaches the
// tool windows to their bands; "Layout could not be loaded" when it fails.
void LoadLayout(const std::string& file_name);

// --- Dispatch -----------------------------------------------------------------
// A click on the tool of that name.
void abMain_ToolClick(const std::string& tool);
// True when a click on the tool does something in this build (the tool is
// enabled only then).
bool tool_has_handler(const std::string& tool);
// Runs a main-window procedure by its name ("frmMain.mnuEditFlipArc_Click");
// false when it is not built.
bool run_procedure(const std::string& name);
// Adds or replaces a procedure and returns the one it replaced (empty when
// none).  Tests put recorders in place this way; the shell's own procedures
// are listed in dispatch.cpp, the subsystems register theirs through
// support::register_procedure.
std::function<void()> register_procedure(const std::string& name, std::function<void()> procedure);
// The procedure a click on the tool runs ("" for a name not in the table).
std::string procedure_of_tool(const std::string& tool);

// --- Closing and keys ------------------------------------------------------------
// True when the current drawing may be left; asks "Drawing not saved! Save
// now?" (Yes, No, Cancel) when it changed.  Yes saves first and answers
// whether the drawing is now saved.  frmunloading: the caller closes the
// main window.  A failure is reported and keeps the drawing (false).
bool safe_EXIT(bool frmunloading);
// File > New: the same question, then a new empty drawing and a full view.
void smart_New();
// The main window's close request: Cancel set when the close must not
// happen (the drawing changed and the user kept it); otherwise
// display::main_fields().Unloading becomes -1.
void Form_QueryUnload(int16_t& Cancel, int UnloadMode);
// Closes the main window.
void file_EXIT();
// Key release on the main window (VB key codes; Shift the modifier bits).
void Form_KeyUp(int16_t KeyCode, int16_t Shift);
// Esc: cancels a pending action.
void Handle_esc();

}  // namespace frmMain
