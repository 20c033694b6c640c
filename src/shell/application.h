#pragma once

namespace shell {
// Runs the program: start-up, the event loop, shutdown.  Returns the exit code.
int run(int argc, char** argv);
}  // namespace shell
