#include "editing/edit_commands.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "display/draw.h"
#include "display/redraw.h"
#include "display/state.h"
#include "document/clipboard.h"
#include "document/undo.h"
#include "editing/origin_scale.h"
#include "editing/pending.h"
#include "editing/pick_commands.h"
#include "editing/selection.h"
#include "editing/state.h"
#include "model/attributes.h"
#include "model/records.h"
#include "model/tables.h"
#include "support/errors.h"
#include "support/ui.h"

namespace editing {
namespace {

// A drawing entity counts as selected when its attribute is exactly this
// (selected, pen 8).
constexpr int16_t kSelectedPen8 = model::kSelectedMark + model::kDrawPen;

// What a command that waits for clicks sets; nullopt leaves the value as
// it is.
struct Arming {
  const char* procedure;
  std::optional<int32_t> pendingaction;
  std::optional<int32_t> DrawMode;
  std::optional<int16_t> LastCommand;
  bool guarded = false;     // nothing happens unless the edit target holds items
  bool passes_on = false;   // errors go to the caller (the tool dispatcher reports them)
  bool erases_marker = false;
};

// The Draw menu's drawing modes; the pick commands arm from their rows
// (pick_commands.cpp).
const Arming kArming[] = {
    // Line also takes away a second-click cross still shown.
    {"frmMain.mnuDrawLine_Click", std::nullopt, dmLine, std::nullopt, false, false, true},
    {"frmMain.mnuDrawRect_Click", std::nullopt, dmRectangle, std::nullopt},
    {"frmMain.mnuDrawArc3P_Click", std::nullopt, dmArc3P, std::nullopt},
    {"frmMain.mnuDrawArcC2P_Click", std::nullopt, dmArcC2P, std::nullopt},
    {"frmMain.mnuDrawCircle3P_Click", std::nullopt, dmCircle3P, std::nullopt},
    {"frmMain.mnuDrawCircleC1P_Click", std::nullopt, dmCircleC1P, std::nullopt},
};

// How a pick command's row arms it.
Arming arming_of(const PickCommand& c) {
  std::optional<int16_t> last;
  if (c.records_last) last = static_cast<int16_t>(c.code);
  return {c.procedure, c.code, c.draw_mode, last, c.guarded, c.passes_on};
}

void arm(const Arming& a) {
  try {
    if (a.guarded && !edit_target_has_items()) return;
    if (a.erases_marker) Tesk37_A::erase_marker();
    // The pending action first: a drawing mode set after it clears it.
    if (a.pendingaction) AppState().pendingaction(*a.pendingaction);
    if (a.DrawMode) AppState().DrawMode(*a.DrawMode);
    if (a.LastCommand) main_fields().LastCommand = *a.LastCommand;
  } catch (...) {
    if (a.passes_on) HuntERR31::PassOn(a.procedure);
    HuntERR31::Report(a.procedure);
  }
}

// Runs body under the command's own error handler (report and stop).
template <typename Body>
void reported(const char* procedure, Body body) {
  try {
    body();
  } catch (...) {
    HuntERR31::Report(procedure);
  }
}

// Deletes the selected entities (paths false) or the selected path
// elements (paths true): the steps of Delete.
void delete_selected(bool paths) {
  auto& t = model::tables();
  auto& state = AppState();
  // Every entity is recorded before the first is removed: undo puts them
  // back in the order they had.
  if (!paths && Utilities::CountSelectedEntities() >= 1) {
    bool first = true;
    for (int i = t.segcount; i >= 1; --i) {
      if (t.sgattr[i] != kSelectedPen8) continue;
      Utilities::RecordSegmentUndo(i, "D", first);
      first = false;
    }
    // The tool states every record leaves, set once.
    if (!first) undo_tools_updated();
  }
  // The rows go in one pass over the table, which leaves the rows that
  // stay in their order, as removing them one at a time would.
  bool deleted = false;
  if (!paths) {
    std::vector<bool> doomed(static_cast<size_t>(t.segcount) + 1, false);
    for (int i = 1; i <= t.segcount; ++i) doomed[static_cast<size_t>(i)] = t.sgattr[i] == kSelectedPen8;
    deleted = Tesk37_A::delete_segs(doomed) > 0;
  } else {
    // Recorded from the highest row down, each with the row it has until
    // the pass: undo re-inserts them in the reverse order, lowest first, so
    // each recorded row number is right again when its row goes back.
    std::vector<bool> doomed(static_cast<size_t>(t.pathcount) + 1, false);
    bool first = true;
    for (int i = t.pathcount; i >= 1; --i) {
      if (!model::path_selected(t.psattr[i])) continue;
      Utilities::RecordPathUndo(i, "D", first);
      first = false;
      doomed[static_cast<size_t>(i)] = true;
    }
    deleted = Tesk37_A::delete_path_segs(doomed) > 0;
  }
  if (!deleted) {
    // Nothing is redrawn: each row is drawn again as it loses its mark.
    Tesk37_A::unselect_all();
    state.pendingaction(paDelete);
  } else {
    if (!paths) {
      Utilities::undo_history().undoavailable = -1;
      undo_tools_updated();
      t.drawingsaved = 0;
    }
    // The redraw draws every row that is left, unselected, once: drawing
    // each row as it loses its mark as well would draw the drawing twice
    // more (the rows deleted still stand on the screen until the redraw).
    clear_selection();
    frmMain::redrawscreen(nullptr, true, true, true);
  }
  state.UpdatePropertyWindow();
}

// While tool paths are edited, makes the edit target the drawing for the
// life of the object.
class DrawingAsEditTarget {
 public:
  DrawingAsEditTarget() : kept_(main_fields().EditPaths) { main_fields().EditPaths = 0; }
  ~DrawingAsEditTarget() { main_fields().EditPaths = kept_; }
  DrawingAsEditTarget(const DrawingAsEditTarget&) = delete;
  DrawingAsEditTarget& operator=(const DrawingAsEditTarget&) = delete;

 private:
  int16_t kept_;
};

}  // namespace

bool edit_target_has_items() {
  const auto& t = model::tables();
  return main_fields().EditPaths == 0 ? t.segcount >= 1 : t.pathcount >= 1;
}

const std::vector<MenuCommand>& edit_menu_commands() {
  static const std::vector<MenuCommand> commands = [] {
    std::vector<MenuCommand> v;
    for (const PickCommand& c : pick_commands())
      if (c.start == Start::Table) v.push_back({c.procedure, [&c] { arm(arming_of(c)); }});
    for (const Arming& a : kArming) v.push_back({a.procedure, [&a] { arm(a); }});
    v.push_back({"frmMain.mnuEditDelete_Click", frmMain::mnuEditDelete_Click});
    v.push_back({"frmMain.mnuEditCut_Click", frmMain::mnuEditCut_Click});
    v.push_back({"frmMain.mnuEditCopy_Click", frmMain::mnuEditCopy_Click});
    v.push_back({"frmMain.mnuEditPaste_Click", frmMain::mnuEditPaste_Click});
    v.push_back({"frmMain.mnuEditEnterPos_Click", frmMain::mnuEditEnterPos_Click});
    v.push_back({"frmMain.mnuEditScaleDraw_Click", frmMain::mnuEditScaleDraw_Click});
    v.push_back({"frmMain.mnuDrawSelectAll_Click", frmMain::mnuDrawSelectAll_Click});
    v.push_back({"frmMain.mnuDrawUnselectAll_Click", frmMain::mnuDrawUnselectAll_Click});
    return v;
  }();
  return commands;
}

bool run_edit_command(const std::string& procedure) {
  for (const auto& c : edit_menu_commands())
    if (c.procedure == procedure) {
      c.run();
      return true;
    }
  return false;
}

}  // namespace editing

namespace frmMain {

void mnuEditDelete_Click() {
  editing::reported("frmMain.mnuEditDelete_Click",
                    [] { editing::delete_selected(editing::main_fields().EditPaths != 0); });
}

void mnuEditCut_Click() {
  editing::reported("frmMain.mnuEditCut_Click", [] {
    if (Utilities::CountSelectedEntities() > 0) {
      const auto& m = display::markers();
      Copy_segment(m.markerx, m.markery, 0);
      editing::DrawingAsEditTarget drawing;
      editing::delete_selected(false);
    } else {
      support::msg_box("No line segments are currently selected.", support::MsgButtons::OK,
                       support::MsgIcon::Exclamation, "Cut");
    }
  });
}

void mnuEditCopy_Click() {
  editing::reported("frmMain.mnuEditCopy_Click", [] {
    if (Utilities::CountSelectedEntities() < 1) {
      editing::AppState().pendingaction(editing::paCopy);
    } else {
      const auto& m = display::markers();
      Copy_segment(m.markerx, m.markery, 0);
    }
  });
}

void mnuEditPaste_Click() {
  editing::reported("frmMain.mnuEditPaste_Click", [] {
    if (clipboard().PasteAvailable == 0) return;
    const auto& m = display::markers();
    Paste_segment(m.markerx, m.markery);
  });
}

void mnuEditEnterPos_Click() {
  editing::reported("frmMain.mnuEditEnterPos_Click", [] { collect_Set_New_pos(); });
}

void mnuEditScaleDraw_Click() {
  editing::reported("frmMain.mnuEditScaleDraw_Click", [] { scaledrawing(); });
}

void mnuDrawSelectAll_Click() {
  editing::reported("frmMain.mnuDrawSelectAll_Click", [] {
    auto& state = editing::AppState();
    Tesk37_B::select_all();
    state.UpdatePropertyWindow();
    redrawscreen(nullptr, true, true, true);
    if (state.DrawMode() != editing::dmSelect) {
      state.pendingaction(editing::paNone);
      state.DrawMode(editing::dmSelect);
    }
  });
}

void mnuDrawUnselectAll_Click() {
  editing::reported("frmMain.mnuDrawUnselectAll_Click", [] {
    auto& state = editing::AppState();
    Tesk37_A::unselect_all();
    state.UpdatePropertyWindow();
    if (state.DrawMode() != editing::dmSelect) {
      state.pendingaction(editing::paNone);
      state.DrawMode(editing::dmNone);
    }
  });
}

}  // namespace frmMain
