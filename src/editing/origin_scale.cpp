#include "editing/origin_scale.h"

#include "display/redraw.h"
#include "document/units.h"
#include "editing/input_dialogs.h"
#include "editing/pending.h"
#include "editing/state.h"
#include "editing/status_bar.h"
#include "model/tables.h"
#include "support/errors.h"
#include "support/module_data.h"
#include "support/ui.h"

namespace editing {

PointerHooks& pointer_hooks() {
  static PointerHooks* p = support::module_instance<PointerHooks>();
  return *p;
}

}  // namespace editing

namespace frmMain {

void SetOrigin() {
  try {
    editing::AppState().pendingaction(editing::paSetOrigin);
    editing::main_fields().LastCommand = editing::paSetOrigin;
    editing::AppState().DrawMode(editing::dmNone);
  } catch (...) {
    HuntERR31::Report("frmMain.SetOrigin");
  }
}

void measure_distance() {
  try {
    editing::AppState().pendingaction(editing::paMeasure);
    editing::main_fields().LastCommand = editing::paMeasure;
  } catch (...) {
    // Starting a measurement has nothing worth reporting.
  }
}

void scaledrawing() {
  try {
    editing::main_fields().LastCommand = editing::paScaleDrawing;
    float factor = 1.0f;
    int16_t selected_only = 0;
    const bool accepted = editing::ask_real("Scale Drawing Multiplier", factor, selected_only);
    if (accepted && factor <= 0) {
      support::msg_box("The scale factor must be greater than 0: a factor of 0 or below would collapse or "
                       "mirror the drawing.",
                       support::MsgButtons::OK, support::MsgIcon::Exclamation, "Scale Drawing");
      return;
    }
    if (factor > 0 && factor != 1.0f) {
      Tesk37_A::scale_entities(factor, selected_only);
      model::tables().drawingsaved = 0;
      editing::undo_tools_updated();
      redrawscreen();
    }
  } catch (...) {
    HuntERR31::PassOn("frmMain.scaledrawing");
  }
}

void collect_Set_New_pos(std::optional<float> new_X, std::optional<float> new_Y) {
  try {
    auto& f = editing::main_fields();
    auto& p = editing::pick_fields();
    f.LastCommand = editing::paEnterPosition;
    if (!new_X && !new_Y) {
      editing::ask_exact_position(p.ScratchX, p.ScratchY);
    } else {
      p.ScratchX = new_X.value_or(f.cursorx);
      p.ScratchY = new_Y.value_or(f.cursory);
    }
    f.cursorx = p.ScratchX;
    f.cursory = p.ScratchY;
    if (editing::pointer_hooks().msetpos) editing::pointer_hooks().msetpos(f.cursorx, f.cursory);
    Tesk37_A::show_xyz();
    p.KeyboardPositioned = -1;
  } catch (...) {
    HuntERR31::Report("frmMain.collect_Set_New_pos(new_X,new_Y)");
  }
}

}  // namespace frmMain
