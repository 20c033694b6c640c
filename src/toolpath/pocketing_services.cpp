/*
 * Keeps one replaceable pointer that pocketing() reads afresh on each call.
 */
#include "toolpath/pocketing_services.h"

namespace toolpath {

namespace {
PocketingServices& defaults() {
  static PocketingServices none;
  return none;
}
// Not owned: install nullptr before destroying the object it points to.
PocketingServices* installed = nullptr;
}  // namespace

PocketingServices& pocketing() { return installed ? *installed : defaults(); }

void set_pocketing(PocketingServices* services) { installed = services; }

}  // namespace toolpath
