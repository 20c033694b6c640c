#include "editing/keys.h"

#include "cnc/make_cnc.h"
#include "display/draw.h"
#include "display/redraw.h"
#include "display/state.h"
#include "document/clipboard.h"
#include "document/view_settings.h"
#include "editing/grid_buttons.h"
#include "editing/mouse_input.h"
#include "editing/origin_scale.h"
#include "editing/pick_commands.h"
#include "editing/state.h"
#include "support/errors.h"

namespace frmMain {
namespace {

// A command key that waits for a pick (the key of its row in the
// pick-command table): the pending action, and the code the repeat keys run
// again when the row records it (the copy key keeps the last one).  The draw
// mode stays, so it takes over again after the pick.
void arm(const editing::PickCommand& command) {
  editing::AppState().pendingaction(command.code);
  if (command.records_last) editing::main_fields().LastCommand = static_cast<int16_t>(command.code);
}

// A drawing mode from the keyboard also takes away a second-click cross.
void draw_mode(int32_t mode, bool erase_second_click) {
  editing::AppState().DrawMode(mode);
  if (erase_second_click) Tesk37_A::erase_marker();
}

void full_redraw() { redrawscreen(nullptr, true, true, true); }

}  // namespace

void KeyPress(int16_t& KeyAscii, const ProcedureRunner& run) {
  try {
    if (editing::main_fields().KeyboardCaptured != 0) return;
    int key = KeyAscii;
    if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
    if (const editing::PickCommand* command = editing::pick_command_of_key(key)) {
      arm(*command);
      return;
    }
    switch (key) {
      case 12: mnuCAMMakeCNCLatheFile_Click(); break;
      case 13: mnuCAMMakeCNCFile_Click(); break;
      case 18: full_redraw(); break;
      case 27: run("frmMain.Handle_esc"); break;
      case 'A': draw_mode(editing::dmArc3P, false); break;
      case 'E': collect_Set_New_pos(); break;
      case 'G': {
        auto& s = document::view_settings();
        s.visualgridf = static_cast<int16_t>(1 - s.visualgridf);
        s.cursorgridf = static_cast<int16_t>(1 - s.cursorgridf);
        UpdateGridButtons();
        full_redraw();
        break;
      }
      case 'I': run("frmMain.mnuViewZoomIn_Click"); break;
      case 'L': draw_mode(editing::dmLine, true); break;
      case 'O': run("frmMain.mnuViewZoomOut_Click"); break;
      case 'P':
        if (clipboard().PasteAvailable != 0) {
          const auto& m = display::markers();
          Paste_segment(m.markerx, m.markery);
        }
        break;
      case 'R': draw_mode(editing::dmRectangle, true); break;
      case 'S': scaledrawing(); break;
      default: break;
    }
  } catch (...) {
    HuntERR31::PassOn("frmMain.KeyPress(KeyAscii)", {KeyAscii});
  }
}

void Form_KeyPress(int16_t& KeyAscii, const ProcedureRunner& run) {
  try {
    KeyPress(KeyAscii, run);
  } catch (...) {
    HuntERR31::Report("frmMain.Form_KeyPress(KeyAscii)", {KeyAscii});
  }
}

void picDrawing_KeyPress(int16_t& KeyAscii, const ProcedureRunner& run) {
  if (KeyAscii == 13) {
    synthetic_click(editing::mbLeft);
    return;
  }
  try {
    KeyPress(KeyAscii, run);
  } catch (...) {
    HuntERR31::Report("frmMain.picDrawing_KeyPress(KeyAscii)", {KeyAscii});
  }
}

void picDrawing_KeyUp(int16_t& KeyCode, int16_t& Shift, const ProcedureRunner& run,
                      const std::function<void(int16_t KeyCode, int16_t Shift)>& form_key_up) {
  switch (KeyCode) {
    case kKeyInsert:
      if (Shift == 0) synthetic_click(editing::mbRight);
      break;
    case kKeyDelete: run("frmMain.mnuEditDelete_Click"); break;
    case kKeyF12:
    case kKeyF3: form_key_up(KeyCode, Shift); break;
    case kKeyF1: run("frmMain.mnuHelpContents_Click"); break;
    default: break;
  }
}

}  // namespace frmMain
