#include "editing/selection.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "display/draw.h"
#include "display/targets.h"
#include "editing/state.h"
#include "model/aperture.h"
#include "model/attributes.h"
#include "model/geometry.h"
#include "model/tables.h"
#include "support/vb.h"

namespace Tesk37_B {

void select_all() {
  auto& t = model::tables();
  auto& screen = display::ScreenProxy();
  if (editing::main_fields().EditPaths == 0) {
    for (int i = 1; i <= t.segcount; ++i) {
      if (t.sgattr[i] < model::kSelectedMark) t.sgattr[i] = model::select_seg_attr(t.sgattr[i]);
      frmMain::DrawSegment(i, screen);
    }
    editing::AppState().SelectAll();
  } else {
    for (int i = 1; i <= t.pathcount; ++i) {
      if (t.psattr[i] < model::kSelectedMark) t.psattr[i] += model::kSelectedMark;
      frmMain::drawtoolpath(i, screen);
    }
  }
}

}  // namespace Tesk37_B

namespace Tesk37_A {

void unselect_all() {
  auto& t = model::tables();
  auto& screen = display::ScreenProxy();
  if (editing::main_fields().EditPaths == 0) {
    for (int i = 1; i <= t.segcount; ++i) {
      if (t.sgattr[i] >= model::kSelectedMark) t.sgattr[i] = model::unselect_seg_attr(t.sgattr[i]);
      frmMain::DrawSegment(i, screen);
    }
    auto& state = editing::AppState();
    state.UnselectAll();
    state.SetUpdatePropertyFlag();
    state.UpdatePropertyWindow();
  } else {
    for (int i = 1; i <= t.pathcount; ++i) {
      if (t.psattr[i] >= model::kSelectedMark) t.psattr[i] -= model::kSelectedMark;
      frmMain::drawtoolpath(i, screen);
    }
  }
}

}  // namespace Tesk37_A

namespace editing {

void mark_entity(int n, bool select) {
  auto& t = model::tables();
  t.sgattr[n] = select ? model::select_seg_attr(t.sgattr[n]) : model::unselect_seg_attr(t.sgattr[n]);
  frmMain::DrawSegment(n, display::ScreenProxy());
  if (select)
    AppState().SelectEntity(n);
  else
    AppState().UnselectEntity(n);
}

}  // namespace editing

namespace frmMain {

namespace {

// The drawing's end points by grid cell, so that the entities joining a
// point are found without looking at every entity.  A cell is twice the
// coincidence tolerance wide, so two coinciding points lie in the same or
// in neighbouring cells.
class EndPointIndex {
 public:
  EndPointIndex() {
    const auto& t = model::tables();
    cell_ = 2 * std::max(model::aperture(), 1e-5f);
    for (int i = 1; i <= t.segcount; ++i) {
      cells_[key(cell_of(t.x0[i]), cell_of(t.y0[i]))].push_back(i);
      cells_[key(cell_of(t.x1[i]), cell_of(t.y1[i]))].push_back(i);
    }
  }
  // The untagged entities with an end point coinciding with (x, y), each once.
  std::vector<int> joining(float x, float y, const std::vector<bool>& tagged) const {
    const auto& t = model::tables();
    std::vector<int> rows;
    const int64_t cx = cell_of(x), cy = cell_of(y);
    for (int64_t i = cx - 1; i <= cx + 1; ++i) {
      for (int64_t j = cy - 1; j <= cy + 1; ++j) {
        auto it = cells_.find(key(i, j));
        if (it == cells_.end()) continue;
        for (int r : it->second) {
          if (tagged[r] || std::find(rows.begin(), rows.end(), r) != rows.end()) continue;
          if (Tesk37_B::points_coincide(t.x0[r], t.y0[r], x, y) || Tesk37_B::points_coincide(t.x1[r], t.y1[r], x, y))
            rows.push_back(r);
        }
      }
    }
    return rows;
  }

 private:
  int64_t cell_of(float v) const { return static_cast<int64_t>(std::floor(static_cast<double>(v) / cell_)); }
  static uint64_t key(int64_t i, int64_t j) {
    return (static_cast<uint64_t>(i) * 0x9E3779B97F4A7C15ull) ^ static_cast<uint64_t>(j);
  }
  float cell_;
  std::unordered_map<uint64_t, std::vector<int>> cells_;
};

// 0 no entity, the entity when there is one, -1 (a branch) for several.
int next_of(const std::vector<int>& rows) {
  if (rows.empty()) return 0;
  return rows.size() == 1 ? rows[0] : -1;
}

}  // namespace

std::string SelectContiguous(bool SelectSegments, int Seg, std::vector<bool>& Tagged) {
  auto& t = model::tables();
  if (static_cast<int>(Tagged.size()) <= t.segcount) Tagged.resize(static_cast<size_t>(t.segcount) + 1, false);
  const EndPointIndex index;

  // One frame per entity entered: its two neighbours (0 none, -1 several)
  // found when it was entered, and how far its two sides are walked.
  struct Frame {
    int seg;
    int start_next;
    int end_next;
    int stage;
  };
  auto enter = [&](int s) {
    editing::mark_entity(s, SelectSegments);
    Tagged[s] = true;
    return Frame{s, next_of(index.joining(t.x0[s], t.y0[s], Tagged)), next_of(index.joining(t.x1[s], t.y1[s], Tagged)),
                 0};
  };
  auto point = [](float x, float y) { return "\r\n(" + vb::CStr(x) + "," + vb::CStr(y) + ")"; };

  std::string text;
  std::vector<Frame> stack{enter(Seg)};
  while (!stack.empty()) {
    Frame& f = stack.back();
    const int s = f.seg;
    if (f.stage == 0) {
      f.stage = 1;
      if (f.start_next >= 1) {
        const int next = f.start_next;
        stack.push_back(enter(next));
      } else if (f.start_next == -1) {
        text += point(t.x0[s], t.y0[s]);
      }
    } else if (f.stage == 1) {
      f.stage = 2;
      if (f.end_next >= 1) {
        const int next = f.end_next;
        stack.push_back(enter(next));
      } else if (f.end_next == -1) {
        text += point(t.x1[s], t.y1[s]);
      }
    } else {
      stack.pop_back();
    }
  }
  return text;
}

}  // namespace frmMain
