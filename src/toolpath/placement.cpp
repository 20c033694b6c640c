#include "toolpath/placement.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "document/machining.h"
#include "document/number_formats.h"
#include "document/table_checkpoint.h"
#include "document/units.h"
#include "document/view_settings.h"
#include "model/aperture.h"
#include "model/geometry.h"
#include "model/records.h"
#include "model/tables.h"
#include "model/tools.h"
#include "support/ui.h"
#include "support/vb.h"
#include "toolpath/leads.h"
#include "toolpath/pocketing_services.h"
#include "toolpath/profile.h"
#include "toolpath/profile_clearance.h"

namespace toolpath {

std::optional<std::vector<DepthLevel>> depth_levels(const char* action) {
  const auto& s = document::machining();
  const float bottom = -(std::fabs(s.finaldepth) - std::fabs(s.minimumzfinish));
  const float step = std::fabs(s.zcutperpass);
  std::vector<DepthLevel> levels;
  if (-std::fabs(s.startdepth) <= bottom) {
    levels.push_back({-std::fabs(s.finaldepth), s.finishingfeedrate});
    return levels;
  }
  float z = std::max(-(std::fabs(s.startdepth) + step), bottom);
  levels.push_back({z, s.finishingfeedrate});
  while (z > bottom) {
    const float deeper = std::max(z - step, bottom);
    // A step of 0 (or one too small to change the depth) never gets there.
    if (!(deeper < z)) {
      support::msg_box("The depth per pass is 0, so the passes would never reach the final depth. "
                       "Set a Depth Per Pass above 0 in the pocketing parameters.",
                       support::MsgButtons::OK, support::MsgIcon::Exclamation, action);
      return std::nullopt;
    }
    z = deeper;
    levels.push_back({z, s.roughingfeedrate});
  }
  if (std::fabs(s.minimumzfinish) > 0) levels.push_back({-std::fabs(s.finaldepth), s.finishingfeedrate});
  return levels;
}

}  // namespace toolpath

namespace {

// The leads of the pass in `rows` cut into it: the user may shorten both to
// the recommended length.  The change joins the pass's undo action.
void offer_shorter_leads(const toolpath::RowRange& rows) {
  float d = 0;
  if (!Utilities::LeadGougeDistance(static_cast<int16_t>(rows.first), static_cast<int16_t>(rows.last), d)) return;
  const std::string text =
      "A possible Gouge was detected betweeen the Lead In/Lead Out paths and the Finishing Path.  "
      "We recommend a Lead In/Out distance of " +
      vb::CStr(d) + ".\r\n\r\nDo you wish to continue using the recommended Lead In/Out distance ?";
  if (support::msg_box(text, support::MsgButtons::YesNo, support::MsgIcon::Question, "Gouge Detected") !=
      support::MsgResult::Yes)
    return;
  Utilities::TrimPathLine(static_cast<int16_t>(rows.first), d, 1);
  Utilities::TrimPathLine(static_cast<int16_t>(rows.last), d, 2);
}

// Whether the pass placed last, after the gouge check, keeps its offset
// from the entities of its closed contour on its own side (it has no leads
// yet): the check parts a crossing contour one crossing at a time and may
// have kept a fold, or a loop on the other side.  An open contour's pass
// was cleared when placed.
bool keeps_clear_after_check(const toolpath::ProfiledChain& chain) {
  if (!chain.closed || chain.side == 0) return true;
  const std::vector<toolpath::OffsetElement> pass = toolpath::path_elements(toolpath::last_placed_path());
  return toolpath::keeps_clear_of_contour(pass, chain.legs, chain.offset, chain.side, model::aperture(), true);
}

// One pass whose leads fitting changed: its offset and what was done.
struct FittedPass {
  float offset = 0;
  toolpath::LeadsFitted leads;
};

// What became of one lead, for the user: "shortened to 0.21213" or "left
// out".
std::string lead_fate(toolpath::LeadFit fit, float length) {
  if (fit == toolpath::LeadFit::LeftOut) return "left out";
  return "shortened to " + vb::Format(length, document::number_formats().numformat);
}

// Tells the user, once for the whole placement, which leads were shortened
// or left out so as not to cut into the part.
void tell_fitted_leads(const std::vector<FittedPass>& passes) {
  if (passes.empty()) return;
  const auto& fmt = document::number_formats().numformat;
  std::string text = "Leads that would have cut into the part were shortened to where the tool keeps clear of "
                     "the profiled segments, or left out where no part of them next to the path does (Entry/Exit "
                     "Length " +
                     vb::Format(document::machining().leadinlength, fmt) + "):";
  for (const FittedPass& p : passes) {
    text += "\r\n\r\nThe pass " + vb::Format(p.offset, fmt) + " from the segments: ";
    std::string fates;
    if (p.leads.in != toolpath::LeadFit::Whole) fates = "lead-in " + lead_fate(p.leads.in, p.leads.in_length);
    if (p.leads.out != toolpath::LeadFit::Whole) {
      if (!fates.empty()) fates += ", ";
      fates += "lead-out " + lead_fate(p.leads.out, p.leads.out_length);
    }
    text += fates + ".";
  }
  support::msg_box(text, support::MsgButtons::OK, support::MsgIcon::Information, "Place Finish Path");
}

}  // namespace

namespace frmMain {

toolpath::PlacementEnd place_profile_passes(int16_t PathStartSeg, float PickX0, float PickY0, float PathDirX,
                                            float PathDirY, int16_t PlacingFinishPath,
                                            const toolpath::SideClick& Click) {
  using toolpath::PlacementEnd;
  auto& t = model::tables();
  auto& s = document::machining();
  auto& vs = document::view_settings();
  if (Tesk37_B::points_coincide(PickX0, PickY0, PathDirX, PathDirY)) {
    support::ui().beep();
    return PlacementEnd::Refused;
  }
  if (s.finishpasses < 1) {
    support::msg_box("The number of finishing passes is " + std::to_string(s.finishpasses) +
                         ", so no path would be placed.  Set the Total Number of Passes to 1 or more in "
                         "Finishing Path Options (CAM > Place Finish Path).",
                     support::MsgButtons::OK, support::MsgIcon::Exclamation, "Place Path");
    return PlacementEnd::Refused;
  }
  // The next click may show the side.
  if (!toolpath::click_decides_side(PathStartSeg, PickX0, PickY0, Click)) return PlacementEnd::SideWanted;
  const auto tool = model::current_tool("Place Path");
  if (!tool) return PlacementEnd::Refused;
  const auto levels = toolpath::depth_levels("Place Path");
  if (!levels) return PlacementEnd::Refused;
  const float radius = document::tool_radius(*tool);

  bool done = false;  // a pass ran to its end
  const auto end = [&done] { return done ? PlacementEnd::Done : PlacementEnd::Refused; };
  const document::TableCheckpoint before_placing;
  // A step cut short by a full table: the whole placement is taken back.
  auto refused = [&before_placing] {
    if (!before_placing.refused()) return false;
    before_placing.restore();
    return true;
  };
  const int count_before = t.pathcount;
  int block_first = t.pathcount + 1;  // first row of everything placed here
  // What the links between levels, passes and pieces keep clear of.
  toolpath::ProfileLinks profile;
  bool nothing_fits = false;  // gouge avoidance left a pass with nothing
  std::vector<FittedPass> fitted_passes;  // passes whose leads were shortened or left out
  for (int pass = s.finishpasses; pass >= 1; --pass) {
    float offset = radius;
    if (pass >= 2) offset = s.minimumroughingclearance + radius;
    if (pass >= 3) offset += static_cast<float>(pass - 2) * s.toolspacingdistance;

    const int before = t.pathcount;
    // With gouge avoidance, the gouge check may keep the wrong loop of a
    // closed contour's offset: that pass is then taken back and placed
    // again with its folds left out by their distance from the entities.
    std::optional<document::TableCheckpoint> before_pass;
    if (s.gougeavoidance != 0) before_pass.emplace();
    toolpath::ProfiledChain chain;
    // The pass is placed and gouge-checked without its leads, which come
    // after: a lead that crosses its pass is never taken for a loop.
    for (bool clear_folds = false;;) {
      chain = {};
      done |= Tesk37_A::place_profile_path(PathStartSeg, PickX0, PickY0, PathDirX, PathDirY, levels->front().z,
                                           levels->front().feed, PlacingFinishPath, 0, 0, offset, Click, false,
                                           &chain, clear_folds, true);
      if (refused()) return end();
      if (t.pathcount == before || s.gougeavoidance == 0) break;
      toolpath::pocketing().gouge_check(static_cast<int16_t>(toolpath::last_placed_path().first), "Path");
      if (clear_folds || keeps_clear_after_check(chain)) break;
      before_pass->restore();
      clear_folds = true;
    }
    nothing_fits |= chain.nothing_fits;
    if (t.pathcount == before) continue;  // nothing placed
    toolpath::RowRange rows = toolpath::last_placed_path();
    if (chain.leads_due && toolpath::add_leads(chain, rows, levels->front().z, levels->front().feed)) {
      rows = toolpath::last_placed_path();
      // The question about leads that reach the path comes first; what
      // the user keeps is then held clear of the part.
      if (s.gougeavoidance != 0 && levels->size() > 1 && s.leadinpath != 0) offer_shorter_leads(rows);
      const toolpath::LeadsFitted fitted = toolpath::fit_leads(rows.first, rows.last, chain.legs, radius,
                                                               chain.side, chain.contour_closed, model::aperture());
      if (fitted.changed()) fitted_passes.push_back({chain.offset, fitted});
      rows = toolpath::last_placed_path();
    }
    if (refused()) return end();
    profile.offsets.emplace_back(t.newpathgroup, chain.offset);
    if (profile.entities.empty()) profile.entities = std::move(chain.entities);
    block_first = std::min(block_first, rows.first);
    for (size_t k = 1; k < levels->size(); ++k) {
      Tesk37_A::repeat_last_path_group(t.newpathgroup, (*levels)[k].z, (*levels)[k].feed);
      if (refused()) return end();
    }
  }
  const int placed = t.pathcount - count_before;
  if (placed == 0 && nothing_fits)
    support::msg_box("The tool does not fit beside the picked segments on the side clicked: wherever its path "
                     "would run, it would cut into one of them.  No path was placed.",
                     support::MsgButtons::OK, support::MsgIcon::Exclamation, "Place Path");
  tell_fitted_leads(fitted_passes);
  if (s.connectpocketingpaths != 0 && placed > 0)
    toolpath::pocketing().LinkPathGaps(static_cast<int16_t>(block_first),
                                       static_cast<int16_t>(block_first + placed - 1), profile);
  if (refused()) return end();
  vs.showtoolpaths = 1;
  return end();
}

}  // namespace frmMain
