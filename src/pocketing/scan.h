#pragma once
// Scan roughing: horizontal scan lines one step-over apart across the
// auxiliary contours of one Rough Cut Pocket, each stretch inside the
// pocket contour and outside every island contour becoming one straight
// cut.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pocketing/clearance.h"
#include "pocketing/contours.h"
#include "pocketing/piece_index.h"
#include "pocketing/pocket_state.h"

namespace pocketing {

// The step-over of the roughing: toolspacingdistance when cutwidthtype is
// 2 and it is above 0, otherwise toolspacing percent of the selected tool's
// diameter.
float step_over();
// True when the step-over is above 0; else the user is told (title
// `title`) that the roughing would never advance.
bool step_over_set(const std::string& title);

// The stretches [x0, x1] of the horizontal line at y that lie in the
// region the tool centre may reach, in ascending X, their ends
// single-precision values inside the stretch; shorter ones than
// `min_length` are left out.  With the verified outlines given (a
// clearance with outlines) the region is theirs: inside a pocket outline,
// outside every island outline, the clearance from both, held at y itself.
// Without them it is the contours': inside a pocket contour, outside every
// island contour.  Inside and outside are told a hair above y (y rounded
// to 6 places plus 0.000073, further on when that passes through a
// vertex), so that a vertex never loses a crossing.  With `touch_once` a
// line touching an arc of a contour adds one crossing; a contour it leaves
// with an odd count loses that crossing again.  Empty when no test
// position is clear of the vertices.
Stretches scan_stretches(const std::vector<ContourPieces>& contours, const Clearance& clearance, double y,
                         double min_length, bool touch_once = false);
// The same with the contours' index (PieceIndex(contours)) given.
Stretches scan_stretches(const std::vector<ContourPieces>& contours, const PieceIndex& index,
                         const Clearance& clearance, double y, double min_length, bool touch_once = false);

// The scan lines of one roughing in the frame of the scan: lines along X
// from half a step-over above the lowest point of the contours up to the
// top of the pocket contour, one step-over apart; a vertical scan gets its
// lines on the contours with X and Y exchanged.  Lines are added where a
// part of the region lies out of the reach of these: between turning
// levels of the contours (a part wholly between two lines), at the ends of
// long walls running along the lines, and where lines a quarter step-over
// apart find some of the region out of reach (a sliver along the lines).
// Only lines with stretches are kept, lowest first.
struct ScanLine {
  float pos = 0;  // Y of the line (X for a vertical scan)
  Stretches stretches;
};
// A step-over as the pocketing parameters take it: a percentage of the
// tool's diameter or a distance, and the step-over that gives.
struct StepOverSetting {
  bool percent = false;
  float value = 0;  // the percentage or the distance
  float step = 0;
};
struct ScanLines {
  double bottom = 0;  // the lowest point's Y in the scan's frame
  std::vector<ScanLine> lines;
  // With no line: whether the tool has room in the pocket all the same (a
  // line between two turning levels of the contours finds a cut there),
  // and a step-over, set as the parameters set it now, whose first line
  // finds a cut.
  bool room = false;
  std::optional<StepOverSetting> reaching;
};
// False after "No pocketing segments available!" when there is no pocket
// contour.  Shows the busy pointer and the collecting status meanwhile.
bool collect_scan_lines(const AuxOutlines& outlines, bool vertical, ScanLines& out);

// Why the scan roughing of `outlines` (vertical or horizontal lines) found
// no cut, for the user: the pocket too small for the tool
// (too_small_for_tool), or, where the tool has room all the same, scan
// lines that all pass it, with what lays a line inside it: the other scan
// style when its lines find a cut, and the step-over whose first line
// does.  The lines are laid again to tell.
std::string no_cut_on_any_line(const AuxOutlines& outlines, bool vertical);

// The start of a scan roughing (horizontal, vertical or lathe style): the
// tool in use, a new path group made the drawing's new group, and the scan
// lines.  attr is the attribute of the group's segments.  Nothing when any
// of them is missing (the user was told).
struct ScanRoughing {
  int32_t attr = 0;
  ScanLines scan;
};
std::optional<ScanRoughing> start_scan_roughing(const AuxOutlines& outlines, bool vertical);

}  // namespace pocketing

namespace Tesk37_A {

// Roughs the region of `outlines` at depth Z with Feed in horizontal cuts,
// one new path group recorded as one undo action; the scan lines run from
// half a step-over above the region's lowest point upward, the cuts of each
// in the direction the cutting mode gives (1 conventional: +X; 2 climb: -X;
// 3 bidirectional: +X on the first line with cuts, then alternating).
// Returns -1 after "No pocketing segments available!" when there is no
// pocket contour, else 0.
int16_t rough_pocket_horizontal(const pocketing::AuxOutlines& outlines, float Z, float Feed);

// The same with vertical scan lines, from the leftmost point to the right,
// cuts along Y (1 conventional: -Y; 2 climb: +Y; 3 bidirectional: -Y on the
// first line, then alternating; any other mode: -Y).  A line touching an
// arc of a contour adds one crossing there, which the odd count drops.
int16_t rough_pocket_vertical(const pocketing::AuxOutlines& outlines, float Z, float Feed);

}  // namespace Tesk37_A
