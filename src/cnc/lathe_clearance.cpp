/*
 * Works out the tool-centre radii for rapid moves over lathe stock, from the machining settings,
 * the tool's radius and partdimy.
 */
#include "cnc/lathe_clearance.h"

#include <algorithm>

#include "document/machining.h"
#include "document/title_block.h"
#include "document/units.h"
#include "model/tables.h"

namespace cnc {

float lathe_retract(int slot) {
  const auto& s = document::machining();
  const float radius = document::tool_radius(slot);
  // A toolspacing of 50 with radius 0.25 gives a step of 0.25, so the retract is 0.125.
  const float step = s.cutwidthtype == 2 && s.toolspacingdistance > 0 ? s.toolspacingdistance
                                                                      : s.toolspacing * radius / 50;
  if (step > 0) return step * 0.5f;
  return std::max(s.minimumroughingclearance, 0.0f);
}

float lathe_free_level(int slot) {
  // A negative tool radius counts as 0.
  return document::title_block().partdimy + std::max(document::tool_radius(slot), 0.0f);
}

float lathe_clear_level(int slot) { return lathe_free_level(slot) + lathe_retract(slot); }

}  // namespace cnc
