/*
 * Holds the installed host as a plain pointer, without owning it.
 */
#include "support/gui/main_window_host.h"

namespace support {

namespace {
MainWindowHost* the_host = nullptr;
}  // namespace

MainWindowHost* main_window_host() { return the_host; }

void set_main_window_host(MainWindowHost* host) { the_host = host; }

}  // namespace support
