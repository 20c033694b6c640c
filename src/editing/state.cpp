/*
 * Keeps the one editing state behind the drawing's clicks: pending action, draw mode, snap kinds
 * and the list of selected entities. Setting a pending action restores the snap kinds, erases the
 * snap marker, rebuilds the status bar and then tells the listeners; choosing a drawing mode goes
 * through the same path to cancel it. The selection is an ordered list with an index from number
 * to place, and changes to it only raise a refresh flag until UpdatePropertyWindow passes the list
 * to the shell.
 */
#include "editing/state.h"

#include <algorithm>
#include <map>

#include "display/state.h"
#include "display/targets.h"
#include "document/view_settings.h"
#include "editing/pick_commands.h"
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
  // Drawing a marker a second time removes it, so the old point must be drawn while it is still
  // held, before the assignment drops it.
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
  // Tokens count up from 1 and are not reused, so removing an old token cannot drop a newer
  // listener.
  pending_listeners()[++next] = std::move(listener);
  return next;
}

void remove_pending_action_listener(int token) { pending_listeners().erase(token); }

void CState::pendingaction(int32_t code) {
  RevertOSnapFeatures();
  FeaturePoint(nullptr);
  const int32_t previous = pendingaction_;
  // Stored before update_status_bar, which reads the code back through AppState() to choose the
  // prompt.
  pendingaction_ = code;
  display::main_fields().PlacingText = code == paPlaceText;
  Tesk37_A::update_status_bar();
  // The loop runs over a copy of the map, so a listener may add or remove listeners while being
  // called; one removed during the round is still called in it.
  for (auto& [token, listener] : std::map(pending_listeners())) listener(previous, code);
}

void CState::DrawMode(int32_t mode) {
  DrawMode_ = mode;
  // dmSelect and dmNone keep the pending action, so a pick command can set its code first and then
  // switch to dmSelect.
  if (mode != dmNone && mode != dmSelect) pendingaction(paNone);
  Tesk37_A::update_draw_mode_tools(mode);
}

void CState::UpdateOSnapFeature(int16_t Toggle, int32_t Index) {
  auto& s = document::view_settings();
  if (Index < 0 || Index >= static_cast<int32_t>(s.osnapfeatures.size()))
    support::vb_raise(support::vberr::SubscriptOutOfRange);
  if (Toggle != 0) {
    s.osnapfeatures[Index] = s.osnapfeatures[Index] != 0 ? 0 : -1;
    s.osnapactive[Index] = s.osnapfeatures[Index];
  } else {
    // Only the active flag is raised; the configured kind stays as it was, which is what lets
    // RevertOSnapFeatures take this back.
    s.osnapactive[Index] = -1;
  }
}

void CState::RevertOSnapFeatures() {
  auto& s = document::view_settings();
  if (s.osnapenabled != 0)
    s.osnapactive = s.osnapfeatures;
  else
    s.osnapactive.fill(0);
}

namespace {
// Entity numbers (and a margin) are held by number; anything else, which no
// command passes, in a map.
constexpr int32_t kDirectPositions = 1 << 20;
}  // namespace

int32_t CState::position(int32_t n) const {
  if (n >= 0 && n < kDirectPositions)
    return static_cast<size_t>(n) < positions_.size() ? positions_[static_cast<size_t>(n)] : -1;
  const auto it = other_positions_.find(n);
  return it == other_positions_.end() ? -1 : it->second;
}

void CState::set_position(int32_t n, int32_t index) const {
  if (n >= 0 && n < kDirectPositions) {
    if (static_cast<size_t>(n) >= positions_.size()) {
      // A number beyond the table already reads as -1, so clearing it needs no growth.
      if (index < 0) return;
      // Doubling keeps selecting upward through the numbers cheap: with 100 places, number 100
      // grows the table to 200, not 101.
      positions_.resize(std::max<size_t>(static_cast<size_t>(n) + 1, positions_.size() * 2), -1);
    }
    positions_[static_cast<size_t>(n)] = index;
  } else if (index < 0) {
    other_positions_.erase(n);
  } else {
    other_positions_[n] = index;
  }
}

void CState::close_gaps() const {
  if (gaps_ == 0) return;
  size_t kept = 0;
  for (size_t i = 0; i < Selected_.size(); ++i) {
    const int32_t n = Selected_[i];
    // An entry counts only if its number points back at it. Select 5 and 7, unselect 5, select it
    // again: the list is 5, 7, 5 with 5 at place 2, so the first entry is dropped and 7, 5 remain.
    // The live entry of a number is its last one, so moving it down cannot revive an earlier one.
    if (position(n) != static_cast<int32_t>(i)) continue;
    Selected_[kept] = n;
    set_position(n, static_cast<int32_t>(kept));
    ++kept;
  }
  Selected_.resize(kept);
  gaps_ = 0;
}

const std::vector<int32_t>& CState::Selected() const {
  close_gaps();
  return Selected_;
}

void CState::UnselectAll() {
  // Only the numbers listed are cleared, so this costs the selection's size.
  for (size_t i = 0; i < Selected_.size(); ++i)
    if (position(Selected_[i]) == static_cast<int32_t>(i)) set_position(Selected_[i], -1);
  Selected_.clear();
  gaps_ = 0;
  refresh_ = -1;
}

void CState::SelectAll() {
  UnselectAll();
  const int32_t count = model::tables().segcount;
  Selected_.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int32_t n = 1; n <= count; ++n) {
    set_position(n, static_cast<int32_t>(Selected_.size()));
    Selected_.push_back(n);
  }
  refresh_ = -1;
}

void CState::SelectEntity(int32_t n) {
  // A number already selected keeps its place in the order; only the refresh is asked for again.
  if (position(n) < 0) {
    set_position(n, static_cast<int32_t>(Selected_.size()));
    Selected_.push_back(n);
  }
  refresh_ = -1;
}

void CState::UnselectEntity(int32_t n) {
  if (position(n) >= 0) {
    set_position(n, -1);
    ++gaps_;
    // The size includes the gaps: in a list of 5 the third unselect closes them (3 > 2). Waiting
    // this long spreads the cost of a pass over many unselects.
    if (gaps_ > static_cast<int32_t>(Selected_.size()) / 2) close_gaps();
  }
  refresh_ = -1;
}

// The argument is ignored; any call, also with 0, asks for a refresh.
void CState::SetUpdatePropertyFlag(int16_t) { refresh_ = -1; }

std::vector<int> CState::ListedEntities() const {
  const auto& t = model::tables();
  std::vector<int> listed;
  for (int32_t n : Selected()) {
    // Entities deleted or unselected since are left out, but stay selected.
    if (n >= 1 && n <= t.segcount && t.sgattr[n] > 30000) listed.push_back(n);
  }
  return listed;
}

void CState::UpdatePropertyWindow() {
  if (refresh_ == 0) return;
  // Cleared before the shell is called, so a refresh requested during that call stays pending
  // instead of being lost.
  refresh_ = 0;
  support::shell().show_properties(ListedEntities());
}

std::string repeat_procedure(int16_t code) {
  const PickCommand* command = pick_command(code);
  return command && command->repeats ? command->procedure : "";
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
        // The order is free of conflict because dmSelect is not a drawing mode; a drawing mode set
        // here would cancel the action again.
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

// Reads the attributes, not AppState's list, so an entity selected with another pen, such as
// 30003, is not counted.
int16_t CountSelectedEntities() {
  const auto& t = model::tables();
  int16_t n = 0;
  for (int i = 1; i <= t.segcount; ++i)
    if (t.sgattr[i] == 30008) ++n;
  return n;
}

}  // namespace Utilities
