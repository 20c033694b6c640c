#pragma once
// Joins the shell's own windows and commands to the main window's
// procedures: the title block, layouts and the customise dialog, the
// recent-file entries, help, about.  Called by the main window before it
// enables its tools; the first call does the work.
namespace shell {
void install_shell_windows();
}  // namespace shell
