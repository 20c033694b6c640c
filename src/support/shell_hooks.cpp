/*
 * Hands out the installed hooks, or else one default object, fetched on first use and kept from
 * then on.
 */
#include "support/shell_hooks.h"

#include "support/module_data.h"

namespace support {
namespace {
ShellHooks* installed = nullptr;
}

ShellHooks& shell() {
  if (installed) return *installed;
  static ShellHooks* d = module_instance<ShellHooks>();
  return *d;
}

void set_shell(ShellHooks* hooks) { installed = hooks; }

}  // namespace support
