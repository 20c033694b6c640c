#pragma once
// Single keys that start the most used commands without the menus.  The
// main window's and the drawing picture's key-press events hand their
// character codes here (letters as typed, Ctrl with a letter as its control
// character: Ctrl+L 12, Ctrl+M 13, Ctrl+R 18; Tab 9, Enter 13, Esc 27).
#include <cstdint>
#include <functional>
#include <string>

namespace frmMain {

// Runs a main-window procedure by its name; the shell passes its
// dispatcher.  The keys reach Esc handling and the View zooms through it.
using ProcedureRunner = std::function<void(const std::string&)>;

// The one interpreter of the command keys.  Nothing runs while an edit
// field of a tool window owns the keyboard (KeyboardCaptured).  Upper and
// lower case letters act alike; keys without a command do nothing.
// Failures pass to the caller.
void KeyPress(int16_t& KeyAscii, const ProcedureRunner& run);
// The main window's own key press: KeyPress, its failures reported.
void Form_KeyPress(int16_t& KeyAscii, const ProcedureRunner& run);
// A key press on the drawing picture.  Enter (and Ctrl+M) is a click at the
// cursor position there, which the drawing's mouse input makes, never the
// Make CNC File key; every other key goes to KeyPress, failures reported.
void picDrawing_KeyPress(int16_t& KeyAscii, const ProcedureRunner& run);

// Key codes of the keys released on the drawing picture.
constexpr int16_t kKeyInsert = 45, kKeyDelete = 46, kKeyF1 = 112, kKeyF3 = 114, kKeyF12 = 123;
// A key released on the drawing picture: Insert (without Shift, Ctrl or
// Alt) is a right click at the cursor position, Delete deletes, F3 and F12
// go to the main window's key release (repeat), F1 opens the help; other
// keys do nothing.
// form_key_up is the main window's own key release.
void picDrawing_KeyUp(int16_t& KeyCode, int16_t& Shift, const ProcedureRunner& run,
                      const std::function<void(int16_t KeyCode, int16_t Shift)>& form_key_up);

}  // namespace frmMain
