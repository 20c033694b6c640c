/*
 * Keeps the pocketing commands' shared state: one set of fields, and a pointer to the running
 * command's outlines that ActiveOutlines objects swap and restore, innermost first.
 */
#include "pocketing/pocket_state.h"

#include "support/module_data.h"

namespace pocketing {

namespace {
const AuxOutlines kNone;
const AuxOutlines* active = &kNone;
}  // namespace

PocketFields& fields() {
  static PocketFields* p = support::module_instance<PocketFields>();
  return *p;
}

const AuxOutlines& active_outlines() { return *active; }

// Keeps the address, not a copy: `outlines` must outlive this object.
ActiveOutlines::ActiveOutlines(const AuxOutlines& outlines) : previous_(active) { active = &outlines; }
ActiveOutlines::~ActiveOutlines() { active = previous_; }

}  // namespace pocketing
