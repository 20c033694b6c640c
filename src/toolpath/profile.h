#pragma once
// Profile paths: a chain of drawn lines and arcs turned into one tool path
// offset by the tool radius to one side, with its corners joined, inserted
// as one new path group where the insert mode says, recorded for undo, and
// given a lead-in and lead-out; and the deeper passes copied from it.
#include <cstdint>
#include <vector>

#include "toolpath/leads.h"
#include "toolpath/profile_clearance.h"

namespace toolpath {

// The click that shows the side a profile path runs on, with the scale the
// drawing was shown at when it was made: a click less than five pixels of
// the screen from the picked entity lies on it, whatever the zoom or the
// stock.  The editing layer makes it from the cursor (click_in_current_view).
struct SideClick {
  float x = 0, y = 0;                  // drawing units
  double pixelsx = 0, pixelsy = 0;     // screen pixels per drawing unit, across and up
};

// What one pass of a profile was placed round: the drawing rows it was
// offset from (the start entity and every entity the contour took, also an
// arc too small for an offset of its own) and the distance it runs from
// them (0 when it lies on them).
struct ProfiledChain {
  std::vector<int> entities;
  float offset = 0;
  bool nothing_fits = false;  // gouge avoidance left nothing of the pass
  // The entities in the order and direction the contour took them, the
  // side of the path (+1 right of that way, -1 left, 0 on them), whether
  // the contour came back to its start (contour_closed) and whether the
  // pass still runs round it unbroken (closed: its leads meet at one point).
  std::vector<ContourLeg> legs;
  int side = 0;
  bool contour_closed = false;
  bool closed = false;
  // Whether the pass is to get leads (a finish path on a side, leads
  // switched on, the pass whole), and where the contour ends on the
  // drawing (an open pass's lead-out takes its side there).
  bool leads_due = false;
  float endx = 0, endy = 0;
  // What fitting did to the leads the placement added itself.
  LeadsFitted fitted;
};

// The click at (x, y) on the drawing as the screen shows it now: the
// picture's pixels per drawing unit at the zoom in force.
SideClick click_in_current_view(float x, float y);

}  // namespace toolpath

namespace Tesk37_A {

// Places one pass of a profile path.
//   StartSeg          drawing row of the start entity
//   StartX, StartY    start point, an end point of that entity
//   DirX, DirY        direction point: for a full circle the point the path
//                     runs towards; otherwise only compared with the start
//   Z, Feed           depth and feed of every element
//   FinishPath        0: only the start entity gets an element; otherwise the
//                     contour is followed and leads are added
//   ChainVerified     follow only selected verified boundaries (30108), side
//                     from the inside of the outline, no new group, no leads
//   ChainSelected     follow only selected pen-8 entities (30008), no offset,
//                     no new group
//   Offset            offset distance; 0 means the radius of the tool in use
//   Click             the click that shows the side: less than five screen
//                     pixels from the start entity the path lies on the
//                     entities; off it, on the side of the entity it lies
//                     on (toolpath::click_decides_side); in line with it,
//                     nothing is placed.  Chained selected entities
//                     (ChainSelected) do not look at it.
//   AtEnd             append the path to the table whatever the insert mode
//   Chain             when given, filled with the entities the pass was
//                     placed round and its offset
//   ClearFolds        with gougeavoidance on, a closed contour's path too
//                     keeps only what keeps clear of its entities on its
//                     side (toolpath::keep_clear_of_contour), before its
//                     leads: its folds and any loop on the other side go
//   LeadsLater        the pass gets no leads here: the caller adds them
//                     (toolpath::add_leads) once the pass is as it stays
// Start and direction points that coincide on a line, and a start
// entity that is neither a line nor an arc, give a beep and no path.  The
// contour ends at a free end, at a circle or rectangle, and at an entity it
// already took; leads treat it as closed only when it came back to its start.
// Where corner offsets part, a connecting arc about the corner joins them, a
// line when their ends do not lie on one circle about it (after an arc left
// out because its offset radius was 0 or less).  With gougeavoidance on, a
// path on one side of an open contour keeps only the stretches that keep
// clear of its entities on that side (toolpath::keep_clear_of_contour),
// before its leads are added; so does a closed contour's with ClearFolds.
// A closed contour's path that then no longer runs round unbroken gets the
// leads of an open one.  Leads are fitted to the contour (toolpath::fit_leads)
// and what that did is reported in Chain->fitted.
// Without a tool in use the user is told and nothing changes.  The first
// element placed starts one undo action that holds the whole pass.
// True when the pass ran to its end (the command that asked for it is
// over, even when the pass had no element); false when it was refused
// (a beep, a message, no tool, no group number left).
bool place_profile_path(int16_t StartSeg, float StartX, float StartY, float DirX, float DirY, float Z, float Feed,
                        int16_t FinishPath, int16_t ChainVerified, int16_t ChainSelected, float Offset,
                        const toolpath::SideClick& Click, bool AtEnd = false,
                        toolpath::ProfiledChain* Chain = nullptr, bool ClearFolds = false,
                        bool LeadsLater = false);

// One deeper pass: copies the path placed last (toolpath::last_placed_path)
// with depth Z and feed Feed, inserts the copies right after it and records
// them as one undo action; the copies keep its attributes and become the
// path placed last, so the next call copies them.  Group is not used.
// Adds nothing when the current group (newpathgroup) has no rows, that is
// when the command placed nothing.
void repeat_last_path_group(int Group, float Z, float Feed);

}  // namespace Tesk37_A

namespace toolpath {

// Whether Click shows a side for a path placed on drawing row StartSeg
// from its end point (StartX, StartY): on the entity it does (the path
// runs on it), and off it, on either side of a line's direction or of an
// arc's circle.  A click off the entity that lies in line with it (on a
// line's extension beyond an end, or on an arc's circle beyond its ends)
// does not: the user is told and false comes back.
bool click_decides_side(int16_t StartSeg, float StartX, float StartY, const SideClick& Click);

// Rows first..last; empty when last < first.
struct RowRange {
  int first = 0;
  int last = -1;
  int count() const { return last - first + 1; }
};

// Path rows first..last of `rows` as elements, in row order.
std::vector<OffsetElement> path_elements(const RowRange& rows);

// Adds the lead-in and lead-out (Utilities::AddLeadInOut) to the pass in
// `rows`, placed round `chain`, at depth Z and feed Feed: the leads of a
// closed pass meet in the middle of its first line, an open pass's take
// their sides at its ends.  True when both went in; the pass then runs
// from its lead-in in row rows.first to its lead-out, the last row of the
// pass (one row more where a closed pass's first line was split).
bool add_leads(const ProfiledChain& chain, const RowRange& rows, float Z, float Feed);

// The path placed last.  Every placing command takes a new group number
// (newpathgroup) for what it places, so that path is the run of rows ending
// at the last row of group newpathgroup whose rows share its attribute and
// depth (a batch placed together, or the latest deeper pass), wherever the
// insert mode put it.  Empty when the group has no rows.
RowRange last_placed_path();

}  // namespace toolpath
