#pragma once
// The main window's procedures by name ("frmMain.mnuFileOpen_Click").  Each
// subsystem registers the commands it builds here when the program starts;
// the shell's tools, menus and keys run them by the same names.  So a
// subsystem hands its commands over without knowing the shell.
#include <functional>
#include <string>

namespace support {

using Procedure = std::function<void()>;

// Adds or replaces a procedure and returns the one it replaced (empty when
// none).  An empty procedure takes the name out.
Procedure register_procedure(const std::string& name, Procedure procedure);
// True when a procedure of that name is registered.
bool has_procedure(const std::string& name);
// Runs the procedure of that name; false when there is none.  Failures pass
// to the caller.
bool run_procedure(const std::string& name);

}  // namespace support
