#include "editing/origin_scale.h"

#include <string>
#include <utility>

#include "display/redraw.h"
#include "document/drawing_file.h"
#include "document/units.h"
#include "editing/input_dialogs.h"
#include "editing/pending.h"
#include "editing/state.h"
#include "editing/status_bar.h"
#include "model/tables.h"
#include "support/errors.h"
#include "support/module_data.h"
#include "support/number_field.h"
#include "support/ui.h"
#include "support/vb.h"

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
      // All or nothing: a factor that would carry one entity outside the
      // range a drawing holds scales none.
      if (const int row = Tesk37_A::first_row_scaled_outside(factor, selected_only); row > 0) {
        support::msg_box(
            support::beyond_drawing_message("Scaling by " + vb::CStr(factor), "entity " + std::to_string(row)),
            support::MsgButtons::OK, support::MsgIcon::Exclamation, "Scale Drawing");
        return;
      }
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
    const float was_x = p.ScratchX, was_y = p.ScratchY;
    const editing::PositionCursorFields typed_before = editing::position_cursor();
    if (!new_X && !new_Y) {
      editing::ask_exact_position(p.ScratchX, p.ScratchY);
    } else {
      p.ScratchX = new_X.value_or(f.cursorx);
      p.ScratchY = new_Y.value_or(f.cursory);
    }
    // The next click lands at the typed point and places or moves geometry
    // there: a point a drawing does not hold is refused, and the cursor, the
    // position typed last and the snap to it stay as they were.
    for (const auto& [value, field] : {std::pair{p.ScratchX, "X-axis position"}, {p.ScratchY, "Y-axis position"}}) {
      if (support::drawing_holds(value)) continue;
      // Shown as the shortest text that reads back as it ("-1000000.1"),
      // never rounded into the range ("-1000000").
      support::msg_box(std::string(field) + " is " + support::outside_drawing_range() + ": \"" +
                           document::record_number(value) + "\" was not stored.",
                       support::MsgButtons::OK, support::MsgIcon::Exclamation, "Position Cursor");
      p.ScratchX = was_x, p.ScratchY = was_y;
      editing::position_cursor() = typed_before;
      return;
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
