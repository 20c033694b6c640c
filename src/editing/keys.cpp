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
#include "editing/state.h"
#include "support/errors.h"

namespace frmMain {
namespace {

// A command key that waits for a pick: the pending action, and the code the
// repeat keys run again (the copy key keeps the last one).  The draw mode
// stays, so it takes over again after the pick.
void arm(int32_t code, bool repeatable = true) {
  editing::AppState().pendingaction(code);
  if (repeatable) editing::main_fields().LastCommand = static_cast<int16_t>(code);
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
    switch (key) {
      case 9: arm(editing::paEntityInfo); break;
      case 12: mnuCAMMakeCNCLatheFile_Click(); break;
      case 13: mnuCAMMakeCNCFile_Click(); break;
      case 18: full_redraw(); break;
      case 27: run("frmMain.Handle_esc"); break;
      case 'A': draw_mode(editing::dmArc3P, false); break;
      case 'B': arm(editing::paBreakSegment); break;
      case 'C': arm(editing::paCopy, false); break;
      case 'D': arm(editing::paReverseArc); break;
      case 'E': collect_Set_New_pos(); break;
      case 'F': arm(editing::paFlipArc); break;
      case 'G': {
        auto& s = document::view_settings();
        s.visualgridf = static_cast<int16_t>(1 - s.visualgridf);
        s.cursorgridf = static_cast<int16_t>(1 - s.cursorgridf);
        UpdateGridButtons();
        full_redraw();
        break;
      }
      case 'I': run("frmMain.mnuViewZoomIn_Click"); break;
      case 'J': arm(editing::paJoinEndpoints); break;
      case 'L': draw_mode(editing::dmLine, true); break;
      case 'M': arm(editing::paMoveProfile); break;
      case 'O': run("frmMain.mnuViewZoomOut_Click"); break;
      case 'P':
        if (clipboard().PasteAvailable != 0) {
          const auto& m = display::markers();
          Paste_segment(m.markerx, m.markery);
        }
        break;
      case 'R': draw_mode(editing::dmRectangle, true); break;
      case 'S': scaledrawing(); break;
      case 'T': arm(editing::paTrimEntity); break;
      case 'V': arm(editing::paMoveEndpoint); break;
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
