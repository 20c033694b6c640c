/*
 * Repaints the screen picture either in one call, redrawscreen, or in stages, where each timer
 * tick runs the step named by TaskQueueState. Both ways clear the picture and set the world
 * window, then draw the stock outline and grid, the segments, the tool paths and finally the
 * markers. Events are processed after each drawn row, so handlers can run in the middle of a
 * redraw; the loops therefore check for unloading, and the stages check whether the state was
 * changed. For a print target redrawscreen draws nothing itself and passes on a bitmap of the
 * picture as it stands.
 */
#include "display/redraw.h"

#include "display/blink.h"
#include "display/draw.h"
#include "display/state.h"
#include "document/title_block.h"
#include "document/view_settings.h"
#include "model/tables.h"
#include "support/errors.h"
#include "support/helpers.h"
#include "support/shell_hooks.h"
#include "support/ui.h"

using display::DrawingTarget;
using display::PictureBoxProxy;

namespace {
constexpr int kPointerDefault = 0;
constexpr int kPointerHourglass = 11;
constexpr int kPointerPan = 99;

float sgn(int v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

void pump() { support::ui().process_events(); }
bool unloading() { return display::main_fields().Unloading != 0; }

// Clears the screen and applies the view's world window to it: the start
// of every full redraw.
void apply_view(DrawingTarget& target) {
  ++display::main_fields().screen_redraws;
  const auto& s = document::view_settings();
  // viewsize is half the window's extent before the aspect factor: centre 10, size 4 and aspectx
  // 1.5 give 4 to 16.
  float left = s.viewcenterx - s.viewsize * s.aspectx;
  float right = s.viewcenterx + s.viewsize * s.aspectx;
  float bottom = s.viewcentery - s.viewsize * s.aspecty;
  float top = s.viewcentery + s.viewsize * s.aspecty;
  display::cancel_blink();  // the picture starts afresh: a blink still running would draw over it
  target.Cls();
  QB::SetWorldWindow(left, bottom, right, top, target);
}

// The stock outline, filled in the stock colour.
void part_template(PictureBoxProxy& target) {
  const auto& s = document::title_block();
  const auto& vs = document::view_settings();
  if (vs.parttemplate == 0) return;
  int32_t c = display::QBColor(vs.stockcolor);
  if (s.roundstock != 0) {
    int style = target.FillStyle();
    int32_t fill = target.FillColor();
    target.SetFillStyle(0);
    target.SetFillColor(c);
    target.TraceCircle(0, 0, s.partdimx / 2, c);
    target.SetFillStyle(style);
    target.SetFillColor(fill);
  } else {
    // The sign of the origin setting picks the side: with partdimx 100, 1 puts the stock from x =
    // 0 to 100, 0 from -50 to 50, and -1 from -100 to 0.
    float ox = sgn(s.xorigin) * s.partdimx / 2;
    float oy = sgn(s.yorigin) * s.partdimy / 2;
    target.TraceLine(ox - s.partdimx / 2, oy + s.partdimy / 2, ox + s.partdimx / 2, oy - s.partdimy / 2, c, 2);
  }
}

void template_and_grid(PictureBoxProxy& target) {
  part_template(target);
  if (document::view_settings().visualgridf != 0) frmMain::DisplayGrid(target);
}

void markers_title_status() {
  const auto& m = display::markers();
  Tesk37_G::DrawPointMarker(m.markerx, m.markery);
  Tesk37_G::DrawOriginMarker(document::view_settings().drawcolor);
  support::shell().update_title();
  support::shell().update_status_bar();
  // Commands that move, turn, scale or take back entities end in a redraw:
  // windows showing their values follow them from here.
  support::shell().drawing_redrawn();
}

// Puts the picture back into its idle state: shown, taking input, default pointer.
void restore_picture(bool keep_pan_pointer) {
  auto& pic = display::screen_picture();
  pic.SetUpdatesEnabled(true);
  pic.Refresh();
  pic.SetEnabled(true);
  if (!keep_pan_pointer || pic.MousePointer() != kPointerPan) pic.SetMousePointer(kPointerDefault);
}

// A stage hands on to the next one, unless a new staged redraw was asked
// for while it ran (its events may do that): then the sequence starts again.
void advance(int32_t from, int32_t to) {
  // If a handler sets TQ_PREPARE while the segments are drawn, the state no longer equals from and
  // is left alone, so the next tick starts over.
  auto& state = display::main_fields().TaskQueueState;
  if (state == from) state = to;
}

// A failed stage ends the staged redraw instead of running again every tick.
void abandon_stages(const char* stage) {
  HuntERR31::Report(stage);
  // The timer is not touched here; its next tick finds TQ_IDLE and stops it.
  display::main_fields().TaskQueueState = display::TQ_IDLE;
  restore_picture(false);
}
}  // namespace

void QB::SetWorldWindow(float x1, float y1, float x2, float y2, DrawingTarget& target) {
  // Each setter runs on its own and its exception is swallowed, so one refused value does not keep
  // the others from being applied.
  auto step = [](auto&& f) {
    try {
      f();
    } catch (...) {
    }
  };
  step([&] { target.SetScaleMode(display::kScaleUser); });
  step([&] { target.SetScaleLeft(x1); });
  step([&] { target.SetScaleWidth(x2 - x1); });
  step([&] { target.SetScaleTop(y2); });
  // The height is negative because Y grows upwards: y from 0 to 10 gives top 10 and height -10.
  step([&] { target.SetScaleHeight(-(y2 - y1)); });
}

// The two unnamed flags have no effect: grid and stock outline follow the view settings. Any
// target that is not the screen must be a PrintPreviewProxy, since it is cast without a check.
void frmMain::redrawscreen(DrawingTarget* target, bool, bool, bool DisableEvents) {
  try {
    if (target && !target->is_screen()) {
      PrintPreviewScreenShotWorkAround(static_cast<display::PrintPreviewProxy&>(*target));
      return;
    }
    PictureBoxProxy& screen = display::ScreenProxy();
    auto& pic = screen.picture();
    try {
      if (pic.MousePointer() != kPointerPan) pic.SetMousePointer(kPointerHourglass);
      pic.SetEnabled(!DisableEvents);
      pic.SetUpdatesEnabled(false);
      apply_view(screen);
      pump();
      if (unloading()) return;
      template_and_grid(screen);

      auto& f = display::main_fields();
      const auto& t = model::tables();
      const auto& s = document::view_settings();
      int16_t saved_flag = f.DrawingPathsFlag;
      if (t.segcount > 0) {
        f.DrawingPathsFlag = 0;
        // The count is read once, so rows that a handler adds during the loop are not drawn by it.
        for (int row = 1, n = t.segcount; row <= n; ++row) {
          DrawSegment(row, screen);
          pump();
          if (unloading()) return;
        }
      }
      if (t.pathcount > 0 && s.showtoolpaths != 0) {
        f.DrawingPathsFlag = -1;
        for (int row = 1, n = t.pathcount; row <= n; ++row) {
          drawtoolpath(row, screen);
          pump();
          if (unloading()) {
            f.DrawingPathsFlag = saved_flag;
            return;
          }
        }
      }
      f.DrawingPathsFlag = saved_flag;
      markers_title_status();
    } catch (...) {
      // Never leave the picture hidden and deaf after a failed redraw.
      restore_picture(true);
      throw;
    }
    pic.SetUpdatesEnabled(true);
    pic.Refresh();
    if (pic.MousePointer() != kPointerPan) pic.SetMousePointer(kPointerDefault);
    // With DisableEvents the picture is normally still disabled here, so the timer is switched on
    // and tmrEventEnable_Timer enables it one interval later; an enabled picture switches the
    // timer off.
    display::set_event_enable_timer(!pic.Enabled());
  } catch (...) {
    HuntERR31::PassOn("frmMain.redrawscreen(target,ShowGrid,FillPartTemplate,DisableEvents)",
                      {target ? HuntERR31::ParamValue::Object("PrintPreviewProxy")
                              : HuntERR31::ParamValue::Object("Nothing"),
                       true, true, DisableEvents});
  }
}

// ---------------------------------------------------------------------------
// Staged redraw

int32_t frmMain::TaskQueueState() { return display::main_fields().TaskQueueState; }

// Starting the timer is part of setting the state: without ticks no stage would run.
void frmMain::SetTaskQueueState(int32_t state) {
  display::main_fields().TaskQueueState = state;
  display::set_task_queue_timer(true);
}

void frmMain::RedrawScreen_Init() {
  try {
    PictureBoxProxy& screen = display::ScreenProxy();
    auto& pic = screen.picture();
    pic.SetMousePointer(kPointerHourglass);
    // Updates stay off until RedrawScreen_Final, and input until the timer started there fires; a
    // failed stage restores both at once.
    pic.SetEnabled(false);
    pic.SetUpdatesEnabled(false);
    apply_view(screen);
    template_and_grid(screen);
    pic.Refresh();
    advance(display::TQ_PREPARE, display::TQ_SEGMENTS);
  } catch (...) {
    abandon_stages("frmMain.RedrawScreen_Init");
  }
}

void frmMain::RedrawScreen_Segments() {
  try {
    PictureBoxProxy& screen = display::ScreenProxy();
    for (int row = 1, n = model::tables().segcount; row <= n; ++row) {
      DrawSegment(row, screen);
      pump();
      if (unloading()) return;
    }
    advance(display::TQ_SEGMENTS, display::TQ_PATHS);
  } catch (...) {
    abandon_stages("frmMain.RedrawScreen_Segments");
  }
}

void frmMain::RedrawScreen_Paths() {
  auto& f = display::main_fields();
  try {
    PictureBoxProxy& screen = display::ScreenProxy();
    if (model::tables().pathcount > 0 && document::view_settings().showtoolpaths != 0) {
      // Set for the path loop and cleared after it, in the catch block as well, so a failure does
      // not leave later drawing marked as paths.
      f.DrawingPathsFlag = -1;
      for (int row = 1, n = model::tables().pathcount; row <= n; ++row) {
        drawtoolpath(row, screen);
        pump();
        if (unloading()) return;
      }
      f.DrawingPathsFlag = 0;
    }
    // Reached also when there are no paths or they are hidden; otherwise the sequence would stay
    // in this stage.
    advance(display::TQ_PATHS, display::TQ_FINISH);
  } catch (...) {
    f.DrawingPathsFlag = 0;
    abandon_stages("frmMain.RedrawScreen_Paths");
  }
}

void frmMain::RedrawScreen_Final() {
  try {
    auto& pic = display::screen_picture();
    markers_title_status();
    pic.SetUpdatesEnabled(true);
    pic.Refresh();
    pic.SetMousePointer(kPointerDefault);
    display::set_event_enable_timer(!pic.Enabled());
    advance(display::TQ_FINISH, display::TQ_IDLE);
  } catch (...) {
    abandon_stages("frmMain.RedrawScreen_Final");
  }
}

void frmMain::tmrTaskQueue_Timer() {
  // A stage lets events run; a tick arriving meanwhile must not start the
  // same stage again inside the running one.
  static bool running = false;
  if (running) return;
  // The destructor clears the flag even when a stage throws; left set, it would block every later
  // tick.
  struct Running {
    Running() { running = true; }
    ~Running() { running = false; }
  } guard;
  try {
    // One stage per tick: an undisturbed redraw takes four ticks, and a fifth finds TQ_IDLE and
    // stops the timer.
    switch (display::main_fields().TaskQueueState) {
      case display::TQ_IDLE: display::set_task_queue_timer(false); break;
      case display::TQ_PREPARE: RedrawScreen_Init(); break;
      case display::TQ_SEGMENTS: RedrawScreen_Segments(); break;
      case display::TQ_PATHS: RedrawScreen_Paths(); break;
      case display::TQ_FINISH: RedrawScreen_Final(); break;
      default: break;
    }
  } catch (...) {
    HuntERR31::Report("frmMain.tmrTaskQueue_Timer");
  }
}

void frmMain::tmrEventEnable_Timer() {
  try {
    // Switched off first, so the timer acts once per redraw and a failure below is not repeated at
    // each interval.
    display::set_event_enable_timer(false);
    display::screen_picture().SetEnabled(true);
  } catch (...) {
    HuntERR31::Report("frmMain.tmrEventEnable_Timer");
  }
}

void frmMain::PrintPreviewScreenShotWorkAround(display::PrintPreviewProxy& target) {
  try {
    auto& f = display::main_fields();
    auto& pic = display::screen_picture();
    // The name is stored before the file is written, so PrintDrawing can delete the file even if
    // saving or previewing raises an error.
    f.ScreenshotFile = Win32API::GetTempFileName("", "TMP");
    pump();
    pic.Refresh();
    pump();
    if (!pic.SaveImage(f.ScreenshotFile))
      support::vb_raise(support::vberr::PathFileAccessError, "frmMain", "Cannot save the picture to " + f.ScreenshotFile);
    pump();
    target.PreviewBMP(f.ScreenshotFile);
    pump();
  } catch (...) {
    HuntERR31::PassOn("frmMain.PrintPreviewScreenShotWorkAround(target)",
                      {HuntERR31::ParamValue::Object("PrintPreviewProxy")});
  }
}
