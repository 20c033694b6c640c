#include "editing/state.h"

#include <algorithm>
#include <map>

#include "display/targets.h"
#include "document/settings.h"
#include "editing/status_bar.h"
#include "model/tables.h"
#include "support/errors.h"
#include "support/module_data.h"
#include "support/shell_hooks.h"

namespace editing {

CState& AppState() {
  static CState* p = support::module_instance<CState>();
  return *p;
}

MainFields& main_fields() {
  static MainFields* p = support::module_instance<MainFields>();
  return *p;
}

CState::~CState() {
  if (FeaturePoint_) FeaturePoint_->Draw(display::ScreenProxy());
}

void CState::FeaturePoint(std::shared_ptr<CFeaturePoint> point) {
  if (FeaturePoint_) FeaturePoint_->Draw(display::ScreenProxy());
  FeaturePoint_ = std::move(point);
  if (FeaturePoint_) FeaturePoint_->Draw(display::ScreenProxy());
}

namespace {
std::map<int, PendingActionListener>& pending_listeners() {
  static std::map<int, PendingActionListener> listeners;
  return listeners;
}
}  // namespace

int add_pending_action_listener(PendingActionListener listener) {
  static int next = 0;
  pending_listeners()[++next] = std::move(listener);
  return next;
}

void remove_pending_action_listener(int token) { pending_listeners().erase(token); }

void CState::pendingaction(int32_t code) {
  RevertOSnapFeatures();
  FeaturePoint(nullptr);
  const int32_t previous = pendingaction_;
  pendingaction_ = code;
  Tesk37_A::update_status_bar();
  for (auto& [token, listener] : std::map(pending_listeners())) listener(previous, code);
}

void CState::DrawMode(int32_t mode) {
  DrawMode_ = mode;
  if (mode != dmNone && mode != dmSelect) pendingaction(paNone);
  Tesk37_A::update_draw_mode_tools(mode);
}

void CState::UpdateOSnapFeature(int16_t Toggle, int32_t Index) {
  auto& s = document::settings();
  if (Index < 0 || Index >= static_cast<int32_t>(s.osnapfeatures.size()))
    support::vb_raise(support::vberr::SubscriptOutOfRange);
  if (Toggle != 0) {
    s.osnapfeatures[Index] = s.osnapfeatures[Index] != 0 ? 0 : -1;
    s.osnapactive[Index] = s.osnapfeatures[Index];
  } else {
    s.osnapactive[Index] = -1;
  }
}

void CState::RevertOSnapFeatures() {
  auto& s = document::settings();
  if (s.osnapenabled != 0)
    s.osnapactive = s.osnapfeatures;
  else
    s.osnapactive.fill(0);
}

void CState::UnselectAll() {
  Selected_.clear();
  refresh_ = -1;
}

void CState::SelectAll() {
  Selected_.clear();
  for (int32_t n = 1; n <= model::tables().segcount; ++n) Selected_.push_back(n);
  refresh_ = -1;
}

void CState::SelectEntity(int32_t n) {
  if (std::find(Selected_.begin(), Selected_.end(), n) == Selected_.end()) Selected_.push_back(n);
  refresh_ = -1;
}

void CState::UnselectEntity(int32_t n) {
  auto it = std::find(Selected_.begin(), Selected_.end(), n);
  if (it != Selected_.end()) Selected_.erase(it);
  refresh_ = -1;
}

void CState::SetUpdatePropertyFlag(int16_t) { refresh_ = -1; }

void CState::UpdatePropertyWindow() {
  if (refresh_ == 0) return;
  refresh_ = 0;
  const auto& t = model::tables();
  std::vector<int> listed;
  for (int32_t n : Selected_) {
    // Entities deleted or unselected since are left out, but stay selected.
    if (n >= 1 && n <= t.segcount && t.sgattr[n] > 30000) listed.push_back(n);
  }
  support::shell().show_properties(listed);
}

std::string repeat_procedure(int16_t code) {
  switch (code) {
    case paFlipArc: return "frmMain.mnuEditFlipArc_Click";
    case paChangeRadius: return "frmMain.mnuChangeRad_Click";
    case paEntityInfo: return "frmMain.mnuEditEntityInfo_Click";
    case paMoveProfile: return "frmMain.mnuEditMoveProf_Click";
    case paBreakSegment: return "frmMain.mnuEditBreakSeg_Click";
    case paMoveEndpoint: return "frmMain.mnuEditMoveEnd_Click";
    case paReverseArc: return "frmMain.mnuEditRevArc_Click";
    case paTrimEntity: return "frmMain.mnuEditTrimEntity_Click";
    case paJoinEndpoints: return "frmMain.mnuEditJoinEnd_Click";
    case paSelectContiguous: return "frmMain.mnuDrawSelectContiguous";
    case paRemoveVertex: return "frmMain.mnuDeleteVertex_Click";
    case paSetOrigin: return "frmMain.SetOrigin";
    case paMeasure: return "frmMain.measure_distance";
    case paScaleDrawing: return "frmMain.scaledrawing";
    case paEnterPosition: return "frmMain.collect_Set_New_pos";
    case paReversePath: return "frmMain.mnuRevPathDir_Click";
    case paJoinArc: return "frmMain.mnuEditJoinEndPtsArc";
    case paAddFillet:
    case paFilletSecond: return "frmMain.mnuAddFillet_Click";
    default: return "";
  }
}

}  // namespace editing

namespace frmMain {

void repeat_last_command(const std::function<void(const std::string&)>& run) {
  auto& f = editing::main_fields();
  switch (f.LastCommand) {
    case editing::paPlacePath:
      run(f.PlacingFinishPath != 0 ? "frmMain.mnuCAMPlaceFinishPath_Click" : "frmMain.mnuCAMPlace1PathSeg_Click");
      return;
    case editing::paPlaceCycle:
      // The same cycle is placed again at the next click.
      if (f.CycleIndex >= 0) {
        editing::AppState().pendingaction(editing::paPlaceCycle);
        editing::AppState().DrawMode(editing::dmSelect);
      }
      return;
    default: {
      std::string proc = editing::repeat_procedure(f.LastCommand);
      if (!proc.empty()) run(proc);
    }
  }
}

}  // namespace frmMain

namespace Utilities {

int16_t CountSelectedEntities() {
  const auto& t = model::tables();
  int16_t n = 0;
  for (int i = 1; i <= t.segcount; ++i)
    if (t.sgattr[i] == 30008) ++n;
  return n;
}

}  // namespace Utilities
