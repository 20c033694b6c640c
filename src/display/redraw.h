#pragma once
// Redrawing the picture: at once (redrawscreen) or in stages, one stage per
// tick of the task-queue timer (TaskQueueState 1 prepare, 2 entities, 3 tool
// paths, 4 finish, 0 idle).  Both clear the picture and draw, in order, the
// stock template, the grid, every entity, every visible path element, the
// marker cross and the origin marker, with window redraw off and mouse input
// on the picture blocked until 125 ms after the end.
#include <cstdint>

#include "display/drawing_target.h"
#include "display/targets.h"

namespace QB {
// Applies the world window with lower-left (x1, y1) and upper-right (x2, y2)
// to the target, Y growing upward; a step the target refuses is skipped.
void SetWorldWindow(float x1, float y1, float x2, float y2, display::DrawingTarget& target);
}  // namespace QB

namespace frmMain {
// The full redraw.  A null target is the screen; a page target gets only the
// bitmap of the screen.  The grid and template follow their view switches
// whatever ShowGrid and FillPartTemplate say.  DisableEvents blocks mouse
// input on the picture until tmrEventEnable fires.
void redrawscreen(display::DrawingTarget* target = nullptr, bool ShowGrid = true, bool FillPartTemplate = true,
                  bool DisableEvents = true);

// The staged redraw.  Setting the state switches tmrTaskQueue on.
int32_t TaskQueueState();
void SetTaskQueueState(int32_t state);
void RedrawScreen_Init();
void RedrawScreen_Segments();
void RedrawScreen_Paths();
void RedrawScreen_Final();

// Timer handlers (the window's timers call them; tests may call them directly).
void tmrTaskQueue_Timer();
void tmrEventEnable_Timer();

// Places a bitmap of the screen picture on the page.
void PrintPreviewScreenShotWorkAround(display::PrintPreviewProxy& target);
}  // namespace frmMain
