#include "display/view_commands.h"

#include <cmath>

#include "display/redraw.h"
#include "display/state.h"
#include "display/targets.h"
#include "display/view.h"
#include "display/zoom.h"
#include "document/file_state.h"
#include "document/view_settings.h"
#include "document/view_switches.h"
#include "model/tables.h"
#include "support/clock.h"
#include "support/errors.h"
#include "support/helpers.h"
#include "support/module_data.h"
#include "support/shell_hooks.h"

namespace frmMain {

namespace {
constexpr float kZoomLimit = 64;
constexpr int kPointerPan = 99;
constexpr float kWheelInterval = 0.05f;

bool placing_text() { return display::main_fields().PlacingText; }

// After a change of viewsize: the centre stays when both coordinates are 0,
// else the view is centred there.  Both redraw.
void centre_after_zoom(double cx, double cy) {
  if (cx == 0 && cy == 0) {
    Tesk37_A::set_view_center();
  } else {
    float x = static_cast<float>(cx), y = static_cast<float>(cy);
    Tesk37_A::set_view_center(&x, &y);
  }
}

// switch := 1 - switch, the tools' checks follow, and the screen is redrawn.
void toggle(int16_t& view_switch) {
  view_switch = static_cast<int16_t>(1 - view_switch);
  Update_menu_checks();
  redrawscreen(nullptr, true, true, true);
}

// Runs a menu command, reporting its failure under its name.
template <class F>
void command(const char* name, F&& f) {
  try {
    f();
  } catch (...) {
    HuntERR31::Report(name);
  }
}

struct WheelRelay {
  MouseWheelListener listener;
  float last = 0;  // time of day of the last turn passed on; 0: none yet
};
WheelRelay& wheel() {
  static WheelRelay* w = support::module_instance<WheelRelay>();
  return *w;
}
}  // namespace

void Zoom_In(double cx, double cy) {
  try {
    if (placing_text()) return;
    auto& s = document::view_settings();
    if (s.fullviewsize / s.viewsize < kZoomLimit) {
      s.viewsize = s.viewsize * 0.5f;
      centre_after_zoom(cx, cy);
    }
  } catch (...) {
    HuntERR31::Report("frmMain.Zoom_In");
  }
}

void Zoom_out(double cx, double cy) {
  try {
    if (placing_text()) return;
    auto& s = document::view_settings();
    const float doubled = s.viewsize + s.viewsize;
    // A view too large for a single cannot be drawn: refuse it, keep the view.
    if (!std::isfinite(doubled)) support::vb_raise(support::vberr::Overflow);
    s.viewsize = doubled;
    centre_after_zoom(cx, cy);
  } catch (...) {
    HuntERR31::Report("frmMain.Zoom_out");
  }
}

void mnuViewReDraw_Click() {
  command("frmMain.mnuViewReDraw_Click", [] { redrawscreen(nullptr, true, true, true); });
}

void mnuViewCenter_Click() {
  command("frmMain.mnuViewCenter_Click", [] {
    auto& m = display::markers();
    float x = m.markerx, y = m.markery;
    Tesk37_A::set_view_center(&x, &y);
  });
}

void mnuViewZoomIn_Click() {
  command("frmMain.mnuViewZoomIn_Click", [] { Zoom_In(0, 0); });
}

void mnuViewZoomOut_Click() {
  command("frmMain.mnuViewZoomOut_Click", [] { Zoom_out(0, 0); });
}

void mnuViewFullView_Click() {
  command("frmMain.mnuViewFullView_Click", [] { Tesk37_A::full_view(0); });
}

void FullViewTool() {
  const auto& t = model::tables();
  if (t.segcount > 0 || t.pathcount > 0) {
    // The view is fitted to the picture first, so that whatever changed
    // the picture's shape, the drawing comes back true (as long across as up).
    Tesk37_A::fit_view_to_picture();
    mnuViewZoomExtents();
  } else
    mnuViewFullView_Click();
}

bool show_pan_pointer() {
  const std::string icon = document::file_state().programdir + "pansmall.ico";
  auto& pic = display::screen_picture();
  if (!MWin32API::FileExists(icon) || !pic.SetMouseIcon(icon)) return false;
  pic.SetMousePointer(kPointerPan);
  return true;
}

void mnuViewShowEndMark_Click() {
  command("frmMain.mnuViewShowEndMark_Click", [] { toggle(document::view_settings().endmarkers); });
}

void mnuViewShowPartTemp_Click() {
  command("frmMain.mnuViewShowPartTemp_Click", [] { toggle(document::view_settings().parttemplate); });
}

void mnuViewShowToolPath_Click() {
  command("frmMain.mnuViewShowToolPath_Click", [] { toggle(document::view_settings().showtoolpaths); });
}

void mnuViewToolRadOutline_Click() {
  command("frmMain.mnuViewToolRadOutline_Click", [] { toggle(document::view_settings().tooloutline); });
}

void pan_view(double dx, double dy) {
  const auto& s = document::view_settings();
  float x = static_cast<float>(s.viewcenterx - dx), y = static_cast<float>(s.viewcentery - dy);
  Tesk37_A::set_view_center(&x, &y);
}

void set_MouseWheel_listener(MouseWheelListener listener) { wheel().listener = std::move(listener); }

void MouseWheel1_MouseWheel(int32_t Scroll, int16_t Button, int16_t Shift, int16_t X, int16_t Y, bool& flag) {
  try {
    if (!placing_text()) return;
    auto& w = wheel();
    const float now = support::Timer();
    // A clock that went back has passed midnight: the turn is let through.
    if (w.last <= 0 || now - w.last >= kWheelInterval || now < w.last) {
      if (w.listener) w.listener(Scroll, Button, Shift, static_cast<float>(X), static_cast<float>(Y), flag);
      w.last = now;
    }
  } catch (...) {
    HuntERR31::Report("frmMain.MouseWheel1_MouseWheel(Scroll,Button,Shift,X,Y)", {Scroll, Button, Shift, X, Y});
  }
}

}  // namespace frmMain
