#pragma once
#include <QString>

class QLockFile;

namespace shell {
// Runs the program: start-up, the event loop, shutdown.  Returns the exit code.
int run(int argc, char** argv);
// Puts every subsystem's commands and services in place (procedures of the
// tools, hooks, dialogs); the program does it once before its main window.
void install_commands();
// The lock file that keeps a second copy of the program from running (in
// the per-user runtime folder).
QString instance_lock_path();
// Takes the lock; when another running copy holds it, tells the user (the
// "User Error" box) and returns true.
bool refuse_second_instance(QLockFile& lock);
}  // namespace shell
