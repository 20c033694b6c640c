#include "editing/selection.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "display/draw.h"
#include "display/targets.h"
#include "editing/state.h"
#include "model/chains.h"
#include "model/aperture.h"
#include "model/attributes.h"
#include "model/geometry.h"
#include "model/tables.h"
#include "support/errors.h"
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

namespace {
// The selection of the edit target cleared; each row drawn again when `draw`.
void unselect_rows(bool draw) {
  auto& t = model::tables();
  auto& screen = display::ScreenProxy();
  if (editing::main_fields().EditPaths == 0) {
    for (int i = 1; i <= t.segcount; ++i) {
      if (t.sgattr[i] >= model::kSelectedMark) t.sgattr[i] = model::unselect_seg_attr(t.sgattr[i]);
      if (draw) frmMain::DrawSegment(i, screen);
    }
    auto& state = editing::AppState();
    state.UnselectAll();
    state.SetUpdatePropertyFlag();
    state.UpdatePropertyWindow();
  } else {
    for (int i = 1; i <= t.pathcount; ++i) {
      if (t.psattr[i] >= model::kSelectedMark) t.psattr[i] -= model::kSelectedMark;
      if (draw) frmMain::drawtoolpath(i, screen);
    }
  }
}
}  // namespace

void unselect_all() { unselect_rows(true); }

}  // namespace Tesk37_A

namespace editing {

void clear_selection() { Tesk37_A::unselect_rows(false); }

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

void SelectWindow(bool SelectSegments, double x0, double y0, double x1, double y1, bool inside) {
  try {
    const auto& t = model::tables();
    const float bx0 = static_cast<float>(x0), by0 = static_cast<float>(y0);
    const float bx1 = static_cast<float>(x1), by1 = static_cast<float>(y1);
    for (int i = 1; i <= t.segcount; ++i) {
      const bool hit = inside ? Tesk37_B::seg_inside_box(i, bx0, by0, bx1, by1)
                              : Tesk37_B::seg_near_box(i, bx0, by0, bx1, by1) ||
                                    Tesk37_B::seg_crosses_box(i, bx0, by0, bx1, by1);
      if (hit) editing::mark_entity(i, SelectSegments);
    }
  } catch (...) {
    HuntERR31::PassOn("frmMain.SelectWindow(SelectSegments,x0,y0,X1,y1)", {SelectSegments, x0, y0, x1, y1});
  }
}

void SelectWindowPaths(bool SelectSegments, double x0, double y0, double x1, double y1, bool inside) {
  try {
    auto& t = model::tables();
    const float bx0 = static_cast<float>(x0), by0 = static_cast<float>(y0);
    const float bx1 = static_cast<float>(x1), by1 = static_cast<float>(y1);
    auto& screen = display::ScreenProxy();
    for (int i = 1; i <= t.pathcount; ++i) {
      const bool hit = inside ? Tesk37_B::path_inside_box(i, bx0, by0, bx1, by1)
                              : Tesk37_B::path_near_box(i, bx0, by0, bx1, by1) ||
                                    Tesk37_B::path_crosses_box(i, bx0, by0, bx1, by1);
      if (!hit) continue;
      // The code is held in 32 bits: a group of 28 or more selects without
      // wrapping round.
      if (SelectSegments && t.psattr[i] < model::kSelectedMark) t.psattr[i] += model::kSelectedMark;
      if (!SelectSegments && t.psattr[i] > model::kSelectedMark) t.psattr[i] -= model::kSelectedMark;
      frmMain::drawtoolpath(i, screen);
    }
  } catch (...) {
    HuntERR31::PassOn("frmMain.SelectWindow(SelectWindowForPaths,x0,y0,X1,y1)", {SelectSegments, x0, y0, x1, y1});
  }
}

namespace {

// 0 no entity, the entity when there is one, -1 (a branch) for several.
int next_of(const std::vector<int32_t>& rows) {
  if (rows.empty()) return 0;
  return rows.size() == 1 ? rows[0] : -1;
}

}  // namespace

std::string SelectContiguous(bool SelectSegments, int Seg, std::vector<bool>& Tagged) {
  auto& t = model::tables();
  if (static_cast<int>(Tagged.size()) <= t.segcount) Tagged.resize(static_cast<size_t>(t.segcount) + 1, false);
  // The walk asks for the neighbours of every entity it enters: from the
  // index of end points, not by looking at every entity each time.
  const model::ChainSearchScope scope;
  auto joining = [&](float x, float y) {
    return model::rows_with_end_at(x, y, [&](int32_t r) { return !Tagged[r]; });
  };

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
    return Frame{s, next_of(joining(t.x0[s], t.y0[s])), next_of(joining(t.x1[s], t.y1[s])),
                 0};
  };
  auto point = [](float x, float y) { return "\r\n(" + vb::CStr(x) + "," + vb::CStr(y) + ")"; };

  // A frame with nothing left to do after the walk it starts is dropped
  // before that walk (the end side, or the start side of an entity without
  // a neighbour at its end), so a chain is walked in a stack of a frame or
  // two however long it is; the order of the work is the same.
  std::string text;
  std::vector<Frame> stack{enter(Seg)};
  while (!stack.empty()) {
    Frame& f = stack.back();
    const int s = f.seg;
    if (f.stage == 0) {
      f.stage = 1;
      if (f.start_next >= 1) {
        const int next = f.start_next;
        if (f.end_next == 0) stack.pop_back();
        stack.push_back(enter(next));
      } else if (f.start_next == -1) {
        text += point(t.x0[s], t.y0[s]);
      }
    } else if (f.stage == 1) {
      f.stage = 2;
      if (f.end_next >= 1) {
        const int next = f.end_next;
        stack.pop_back();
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
