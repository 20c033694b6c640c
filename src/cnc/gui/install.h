#pragma once
// Connects CNC output to the rest of the program: the post-processor file is
// read after every setup read, the make commands show their programs in the
// program window, and the CNC commands join the main window's procedures.
// Called once at start-up, before the main window is made.
namespace cnc {
void install_hooks();
}  // namespace cnc
