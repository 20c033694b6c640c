/*
 * Carries a click on the drawing into the command that is waiting for it. hand_off_click passes
 * the click to do_pending, which looks up the row of the current pending code and runs its step;
 * the step reads the click through cx() and cy() and keeps what a later click needs in
 * pick_fields(). A step that wants another click leaves the next step's code negated, and
 * hand_off_click makes it positive after the redraw. Edits of existing rows are recorded before
 * and after the change, so the order of record, change and record matters throughout.
 */
#include "editing/pending.h"

#include <cmath>
#include <vector>

#include "display/add_seg.h"
#include "display/draw.h"
#include "display/redraw.h"
#include "display/state.h"
#include "display/targets.h"
#include "document/clipboard.h"
#include "document/undo.h"
#include "document/view_settings.h"
#include "editing/arc_preview.h"
#include "editing/draw_modes.h"
#include "editing/edits.h"
#include "editing/entity_info.h"
#include "editing/input_dialogs.h"
#include "editing/move.h"
#include "editing/pick_commands.h"
#include "editing/pick_steps.h"
#include "editing/selection.h"
#include "editing/state.h"
#include "editing/status_bar.h"
#include "model/attributes.h"
#include "model/geometry.h"
#include "model/records.h"
#include "model/tables.h"
#include "support/errors.h"
#include "support/helpers.h"
#include "support/module_data.h"
#include "support/number_field.h"
#include "support/shell_hooks.h"
#include "support/ui.h"
#include "toolpath/machine_cycles.h"
#include "toolpath/path_edits.h"
#include "toolpath/path_groups.h"
#include "toolpath/path_queries.h"
#include "toolpath/placement.h"
#include "toolpath/pocketing_services.h"

namespace editing {

// One shared instance: what one click stores here is still there at the next, and nothing in this
// function resets it when another command starts. A step must therefore set the fields it relies
// on or follow a step that did.
PickFields& pick_fields() {
  static PickFields* p = support::module_instance<PickFields>();
  return *p;
}

void undo_tools_updated() {
  support::shell().set_tool_enabled("miUndo", true);
  support::shell().set_tool_enabled("miRedo", false);
}

// A code without a row counts as not staying, so hand_off_click clears it after its click.
bool pending_stays(int32_t code) {
  const PickCommand* command = pick_command(code);
  return command && command->stays;
}

}  // namespace editing

namespace Tesk37_A {

// The old marker is copied before it is overwritten; in the other order both markers would end up
// on the cursor.
void remember_click() {
  auto& m = display::markers();
  const auto& f = editing::main_fields();
  m.prevmarkerx = m.markerx;
  m.prevmarkery = m.markery;
  m.markerx = f.cursorx;
  m.markery = f.cursory;
}

}  // namespace Tesk37_A

namespace editing::steps {

using editing::AppState;
using editing::pick_fields;

float cx() { return editing::main_fields().cursorx; }
float cy() { return editing::main_fields().cursory; }
bool edit_paths() { return editing::main_fields().EditPaths != 0; }
display::PictureBoxProxy& screen() { return display::ScreenProxy(); }

void mark_changed() { model::tables().drawingsaved = 0; }

// A "D" record of drawing row n that opens an undo action.
void start_change(int n) {
  // Call this before the row is touched, since the "D" record holds its old state. The true opens
  // the undo action; end_change passes false and so adds its "A" record to the same action, and
  // one undo takes back both.
  Utilities::RecordSegmentUndo(n, "D", true);
  editing::undo_tools_updated();
}
// The "A" record that closes the change of row n.
void end_change(int n) {
  Utilities::RecordSegmentUndo(n, "A", false);
  editing::undo_tools_updated();
}
// A drawing row appended by a click: its "A" record opens an undo action.
void record_new_row(int n) {
  // Row n must already be in the table. There is no "D" record, because the row did not exist
  // before the click.
  Utilities::undo_history().undoavailable = 1;
  mark_changed();
  Utilities::RecordSegmentUndo(n, "A", true);
  editing::undo_tools_updated();
}

// The item picked for delete, trim, select and the like: the nearest path
// element while the tool path is edited, else the nearest entity.
int16_t picked_item() {
  // The result indexes the path table or the drawing table depending on EditPaths, so a kept index
  // means something only while that mode is unchanged. Callers treat 0 or less as nothing found.
  return edit_paths() ? Tesk37_B::nearest_path_seg_grp(cx(), cy(), 0) : Tesk37_B::nearest_seg(cx(), cy());
}
// The nearest end point of the edit target.
void picked_end(float& x, float& y) {
  if (edit_paths())
    Tesk37_B::nearest_path_endpoint(cx(), cy(), x, y);
  else
    Tesk37_B::nearest_seg_endpoint(cx(), cy(), x, y);
}

// An arc stored with its start on its end is a full circle, whatever its type.
bool is_circle(int n) {
  // The exact comparison of floats works because a circle's two ends are written from one value,
  // as change_radius does: centre (10, 5) with radius 4 stores (6, 5) as both start and end.
  const auto& t = model::tables();
  return t.sgtype[n] == model::SEG_CIRCLE || (t.x0[n] == t.x1[n] && t.y0[n] == t.y1[n]);
}

void delete_item() {
  auto& t = model::tables();
  if (edit_paths()) {
    const int16_t n = Tesk37_B::nearest_path_seg_grp(cx(), cy(), 0);
    if (n > 0) {
      // Recorded before the deletion, while element n still is the one that was picked.
      Utilities::RecordPathUndo(n, "D", true);
      Tesk37_A::delete_path_seg(n);
    }
    return;
  }
  const int16_t n = Tesk37_B::nearest_seg(cx(), cy());
  // The "D" record must come first, because after delete_seg row n is the entity that followed. No
  // "A" record closes it, as nothing remains of the deleted row.
  if (n > 0) start_change(n);
  Tesk37_A::delete_seg(n);
  Utilities::undo_history().undoavailable = -1;
  t.drawingsaved = 0;
  Tesk37_A::unselect_all();
}

// Flip (the arc bulges to the other side of its chord) or reverse (the
// complementary arc of the same circle).
void turn_arc(bool flip) {
  auto& t = model::tables();
  auto& p = pick_fields();
  const int16_t n = Tesk37_B::nearest_arc(cx(), cy());
  if (n <= 0) return;
  start_change(n);
  // Swaps the two arc directions: 5 - 2 = 3 and 5 - 3 = 2. With the centre kept, this alone gives
  // the complementary arc of the same circle.
  t.sgtype[n] = 5 - t.sgtype[n];
  if (flip) {
    // A flip also moves the centre across the chord. With ends (0, 0) and (2, 0), the centre (1,
    // 1) becomes (1, -1); together with the swapped direction, the arc keeps its size and bulges
    // to the other side.
    p.PickX0 = t.x0[n], p.PickY0 = t.y0[n], p.PickX1 = t.x1[n], p.PickY1 = t.y1[n];
    p.ArcCenterX = t.xc[n], p.ArcCenterY = t.yc[n];
    Tesk37_B::mirror_point_mid(p.PickX0, p.PickY0, p.PickX1, p.PickY1, p.ArcCenterX, p.ArcCenterY);
    t.xc[n] = p.ArcCenterX, t.yc[n] = p.ArcCenterY;
  }
  mark_changed();
  end_change(n);
}

void change_radius() {
  auto& t = model::tables();
  auto& p = pick_fields();
  const int16_t n = Tesk37_B::nearest_arc_or_circle(cx(), cy());
  if (n <= 0) return;
  // Opened before the dialog, so every way out below must reach end_change, Cancel and a refused
  // radius included.
  start_change(n);
  p.PickX0 = t.x0[n], p.PickY0 = t.y0[n], p.PickX1 = t.x1[n], p.PickY1 = t.y1[n];
  p.ArcCenterX = t.xc[n], p.ArcCenterY = t.yc[n];
  float r, sa, ea;
  Tesk37_B::arc_from_center(p.PickX0, p.PickY0, p.PickX1, p.PickY1, p.ArcCenterX, p.ArcCenterY, r, sa, ea);
  // The dialog gets the present radius in ArcRadius and overwrites it there; r keeps the old value
  // so that an unchanged answer can be told apart.
  p.ArcRadius = r;
  // Half the distance between the ends is the smallest radius that can reach both: ends (0, 0) and
  // (6, 8) are 10 apart, which gives 5. A circle stored with start on end gives 0.
  p.MinRadius = std::sqrt((p.PickX1 - p.PickX0) * (p.PickX1 - p.PickX0) + (p.PickY1 - p.PickY0) * (p.PickY1 - p.PickY0)) / 2;
  // A radius that would carry the entity outside the range a drawing holds
  // changes it no more than Cancel does.
  const auto inside = [n](float x, float y) {
    if (support::drawing_holds(x) && support::drawing_holds(y)) return true;
    support::msg_box(support::beyond_drawing_message("This radius", "entity " + std::to_string(n)),
                     support::MsgButtons::OK, support::MsgIcon::Exclamation, "Change Radius");
    return false;
  };
  // Cancel changes nothing, and neither does the radius the arc already has.
  if (editing::ask_radius(p.ArcRadius, p.MinRadius) && p.ArcRadius != r) {
    if (is_circle(n)) {
      if (inside(t.xc[n] - p.ArcRadius, t.yc[n])) {
        // Both ends go to the point left of the centre, so the entity still passes is_circle
        // afterwards. The centre stays where it is.
        t.x0[n] = t.x1[n] = t.xc[n] - p.ArcRadius;
        t.y0[n] = t.y1[n] = t.yc[n];
        mark_changed();
      }
    } else {
      float ax, ay, bx, by;
      if (Tesk37_B::arc_centers_2p_radius(p.PickX0, p.PickY0, p.PickX1, p.PickY1, p.ArcRadius, ax, ay, bx, by)) {
        // Two circles of the new radius pass through both ends, and the centre nearer to the old
        // one keeps the arc on its side. Ends (0, 0) and (24, 0) with centre (12, 5) and new
        // radius 15 give (12, 9) and (12, -9), at distances 4 and 14, so (12, 9) is taken. On a
        // tie the first wins.
        const bool first = Tesk37_B::dist(ax, ay, p.ArcCenterX, p.ArcCenterY) <=
                           Tesk37_B::dist(bx, by, p.ArcCenterX, p.ArcCenterY);
        if (inside(first ? ax : bx, first ? ay : by)) {
          t.xc[n] = first ? ax : bx;
          t.yc[n] = first ? ay : by;
          mark_changed();
        }
      } else {
        int answer = 0;
        Tesk37_A::ask_user("Radius too small!", 1, answer);
      }
    }
  }
  end_change(n);
}

// A move that would carry something outside the range a drawing holds is
// refused whole, with a message titled `title`; true when it may go on.
bool move_stays_inside(float dx, float dy, bool selected_only, const char* doing, const char* title) {
  // selected_only must match the move that follows, since it decides which rows are tested: true
  // for move_selected, false for move_all from row 1.
  const std::string out = editing::moved_outside(dx, dy, selected_only);
  if (out.empty()) return true;
  support::msg_box(support::beyond_drawing_message(doing, out), support::MsgButtons::OK,
                   support::MsgIcon::Exclamation, title);
  return false;
}

void move_profile() {
  auto& m = display::markers();
  auto& p = pick_fields();
  // The offset runs from the marker to the click: marker (10, 10) and click (15, 8) give (5, -2).
  const float dx = cx() - m.markerx, dy = cy() - m.markery;
  const bool selected = Utilities::CountSelectedEntities() > 0;
  // Refused: the marker, the drawing and the paths stay as they were.
  if (!move_stays_inside(dx, dy, selected, "Moving", "Move Profile")) return;
  Tesk37_A::erase_marker();
  Tesk37_G::DrawPointMarker(m.markerx, m.markery);
  // The offset goes through the shared fields because move_all takes its arguments by non-const
  // reference, to which the const dx and dy cannot bind.
  p.MoveDX = dx;
  p.MoveDY = dy;
  if (selected)
    Tesk37_B::move_selected(p.MoveDX, p.MoveDY);
  else
    Tesk37_B::move_all(p.MoveDX, p.MoveDY, 1);
  // The marker follows to the click, so that a further move is measured from the new place and not
  // from the old one.
  Tesk37_A::remember_click();
  Tesk37_G::DrawPointMarker(m.markerx, m.markery);
  mark_changed();
}

void break_entity() {
  auto& p = pick_fields();
  const int16_t n = Tesk37_B::nearest_seg(cx(), cy());
  // dist_point_seg also writes the break point into ScratchX and ScratchY; it is used only when
  // the call returns 0.
  if (n > 0 && Tesk37_B::dist_point_seg(n, cx(), cy(), p.ScratchX, p.ScratchY) == 0) {
    p.Result = Tesk37_A::break_seg(n, p.ScratchX, p.ScratchY);
    if (p.Result < 0) {
      // A failed break ends the command at once, even if its row says that it stays active.
      AppState().pendingaction(0);
      support::ui().beep();
    }
  }
  Tesk37_A::unselect_all();
}

void trim_first() {
  auto& p = pick_fields();
  // The first pick is the item to be cut, the second the one that cuts it. Its click point is kept
  // too, because trim_second hands it to the trim together with both items. With nothing found no
  // next step is asked for.
  p.PickedSeg = picked_item();
  if (p.PickedSeg > 0) {
    p.TrimPickX = cx(), p.TrimPickY = cy();
    AppState().pendingaction(-editing::paTrimWith);
  }
}

void trim_second() {
  auto& p = pick_fields();
  p.TrimmerSeg = picked_item();
  // An item cannot trim itself, so picking the same one twice beeps like a miss and leaves the
  // geometry alone.
  if (p.TrimmerSeg > 0 && p.PickedSeg > 0 && p.TrimmerSeg != p.PickedSeg) {
    p.Result = edit_paths() ? Tesk37_B::trim_path_seg(p.PickedSeg, p.TrimmerSeg, p.TrimPickX, p.TrimPickY)
                            : Tesk37_B::trim_seg(p.PickedSeg, p.TrimmerSeg, p.TrimPickX, p.TrimPickY);
  } else {
    support::ui().beep();
  }
}

bool join_points_differ() {
  // Guards the join against an element of zero length. The comparison is exact: ends that differ
  // in the last digit still get joined.
  const auto& p = pick_fields();
  return p.PickX0 != p.PickX1 || p.PickY0 != p.PickY1;
}

// The joining element goes into the path right before row n, in the group
// and with the tool of the element it precedes.
void insert_join(int n, int16_t type, float xc, float yc) {
  auto& t = model::tables();
  const auto& p = pick_fields();
  if (!Tesk37_A::insert_path_seg(n, type, p.PickX0, p.PickY0, p.PickX1, p.PickY1, xc, yc, t.psz[n], t.psfeed[n],
                                 t.psattr[n]))
    return;
  // After the insertion the element that was row n is row n + 1, so the attribute is copied back
  // from there: inserting at 4 makes the old element 4 number 5. This comes before the "A" record,
  // which must see the finished element.
  t.psattr[n] = t.psattr[n + 1];
  Utilities::RecordPathUndo(n, "A", true);
}

// Appends a joining entity through `add` and records it when it was added.
template <class Add>
void add_join_entity(Add add) {
  // The row count tells whether `add` succeeded. A new row is the last one, so the grown count is
  // also its index; without growth no undo action is opened.
  const int before = model::tables().segcount;
  add();
  if (model::tables().segcount > before) record_new_row(model::tables().segcount);
}

void join_second() {
  auto& p = pick_fields();
  picked_end(p.PickX1, p.PickY1);
  if (edit_paths()) {
    // The joining line goes before the path element nearest to the second click, so the order of
    // the two clicks decides its place in the path.
    const int16_t n = Tesk37_B::nearest_path_seg_grp(cx(), cy(), 0);
    if (join_points_differ() && n > 0) insert_join(n, model::PATH_LINE, 0, 0);
  } else if (join_points_differ()) {
    add_join_entity([&] {
      frmMain::AddSegLine(model::SEG_LINE, model::kDrawPen, p.PickY0, p.PickX0, p.PickY1, p.PickX1, screen());
    });
  }
}

void join_arc_third() {
  auto& p = pick_fields();
  auto& m = display::markers();
  if (!join_points_differ()) return;
  // draw_arc3p is handed just the third point, so the two ends must be in the marker and the
  // second click before the call. The arc's type and centre are read from the pick fields
  // afterwards.
  m.markerx = p.PickX0, m.markery = p.PickY0;
  m.secondclickx = p.PickX1, m.secondclicky = p.PickY1;
  frmMain::draw_arc3p(cx(), cy(), p.ArcValid);
  if (p.ArcValid == 0 || (p.ArcType != 2 && p.ArcType != 3)) return;
  if (edit_paths()) {
    float ex, ey;
    Tesk37_B::nearest_path_endpoint(cx(), cy(), ex, ey);
    // The element is looked up at the path end nearest to the click, not at the click itself,
    // because the third point lies on the new arc and can be well away from the path.
    const int16_t n = Tesk37_B::nearest_path_seg_grp(ex, ey, 0);
    if (n > 0) insert_join(n, p.ArcType, p.ArcCenterX, p.ArcCenterY);
  } else {
    add_join_entity([&] {
      frmMain::AddSeg(p.ArcType, model::kDrawPen, p.PickX0, p.PickY0, p.PickX1, p.PickY1, p.ArcCenterX,
                      p.ArcCenterY, screen());
    });
  }
}

void select_item(bool select) {
  auto& t = model::tables();
  const int16_t n = picked_item();
  if (n <= 0) return;
  if (edit_paths()) {
    // The mark is a number added to the attribute, and the tests on both sides keep it from being
    // added or taken off twice when the same element is clicked again.
    if (select && t.psattr[n] < model::kSelectedMark) t.psattr[n] += model::kSelectedMark;
    if (!select && t.psattr[n] > model::kSelectedMark) t.psattr[n] -= model::kSelectedMark;
    frmMain::drawtoolpath(n, screen());
  } else {
    editing::mark_entity(n, select);
  }
}

void select_contiguous(int32_t code) {
  support::ui().set_busy_pointer(2);
  const int16_t n = picked_item();
  if (n > 0) {
    if (edit_paths()) {
      Utilities::SelectConnectedPaths(static_cast<int16_t>(code), n);
    } else {
      // One more than the row count, because rows are numbered from 1 and the row number is used
      // as the index.
      std::vector<bool> tagged(static_cast<size_t>(model::tables().segcount) + 1, false);
      const std::string branch = frmMain::SelectContiguous(code == editing::paSelectContiguous, n, tagged);
      if (!branch.empty())
        support::msg_box("Branching detected. Select the correct branch at the following points: \r\n" + branch,
                         support::MsgButtons::OK, support::MsgIcon::Information, "");
    }
  }
  // Reached also when nothing was picked, so that the busy pointer does not stay on; an early
  // return above would leave it.
  support::ui().set_busy_pointer(0);
}

void set_origin() {
  auto& p = pick_fields();
  // The clicked point is carried to (0, 0): a click at (30, -12) shifts everything by (-30, 12).
  p.MoveDX = -cx();
  p.MoveDY = -cy();
  // On the origin already: nothing to move, nothing to undo.
  if (p.MoveDX == 0 && p.MoveDY == 0) return;
  if (!move_stays_inside(p.MoveDX, p.MoveDY, false, "Setting the origin there", "Set Origin")) return;
  Tesk37_B::move_all(p.MoveDX, p.MoveDY, 1);
  mark_changed();
}

void fillet_second() {
  auto& p = pick_fields();
  const int16_t l2 = Tesk37_B::nearest_line(cx(), cy());
  // The dialog gets ArcRadius as it stands, a field shared with Change Radius. Cancel, or a radius
  // of 0 or less, adds no fillet.
  if (editing::ask_radius(p.ArcRadius, p.MinRadius) && p.ArcRadius > 0)
    Utilities::AddFillet(p.PickedSeg, l2, p.ArcRadius);
}

void path_start() {
  auto& p = pick_fields();
  // The start is the entity end nearest to the click, not the click; path_direction relies on this
  // when it looks for entities ending exactly there.
  Tesk37_B::nearest_seg_endpoint(cx(), cy(), p.PickX0, p.PickY0);
  AppState().pendingaction(-editing::paPathDirection);
}

void path_direction() {
  auto& p = pick_fields();
  // A probe a tenth of the way towards the click picks, of the entities
  // meeting at the start point, the one that leaves it towards the click.
  // Only those: on an outline of entities shorter than a tenth of that
  // way the probe lies nearer to one further on, which does not start
  // there, and the path placed from it ran round the wrong side.
  p.ScratchX = (9 * p.PickX0 + cx()) / 10;
  p.ScratchY = (9 * p.PickY0 + cy()) / 10;
  // With the start at (0, 0) and a click at (50, 20) the probe is (5, 2). A result of 0 means that
  // no entity ends at the start, and the nearest one to the probe is taken instead.
  p.PathStartSeg = Tesk37_B::nearest_seg_ending_at(p.ScratchX, p.ScratchY, p.PickX0, p.PickY0);
  if (p.PathStartSeg == 0) p.PathStartSeg = Tesk37_B::nearest_seg(p.ScratchX, p.ScratchY);
  // The same call fills in the direction point that path_finish needs, so a result other than 0
  // stops the placement here with a beep.
  if (p.PathStartSeg > 0 && Tesk37_B::dist_point_seg(p.PathStartSeg, cx(), cy(), p.PathDirX, p.PathDirY) == 0) {
    AppState().pendingaction(-editing::paPathFinishRef);
  } else {
    support::ui().beep();
  }
}

void path_finish() {
  const auto& p = pick_fields();
  switch (frmMain::place_profile_passes(p.PathStartSeg, p.PickX0, p.PickY0, p.PathDirX, p.PathDirY,
                                        editing::main_fields().PlacingFinishPath,
                                        toolpath::click_in_current_view(cx(), cy()))) {
    case toolpath::PlacementEnd::Done: AppState().pendingaction(editing::paNone); break;
    // Asks for the same code that path_direction leaves, so the next click supplies the side with
    // the start and direction still in the pick fields.
    case toolpath::PlacementEnd::SideWanted: AppState().pendingaction(-editing::paPathFinishRef); break;
    // The code is left as it was; hand_off_click then clears it unless its row says that it stays.
    case toolpath::PlacementEnd::Refused: break;
  }
  // Tool paths are switched on so that new passes are not hidden, and the menu check is brought in
  // line before the redraw.
  document::view_settings().showtoolpaths = 1;
  frmMain::Update_menu_checks();
  frmMain::redrawscreen();
}

void remove_vertex() {
  auto& t = model::tables();
  auto& p = pick_fields();
  if (edit_paths()) {
    Utilities::RemovePathVertex(cx(), cy());
    return;
  }
  Tesk37_B::nearest_seg_endpoint(cx(), cy(), p.PickX0, p.PickY0);
  // Only the two lines that end at the vertex are merged; an arc or a line
  // passing through the point is never touched.
  std::vector<int> lines;
  // Stops at the second match. The rows come in ascending order, which the index arithmetic after
  // the deletion depends on.
  for (int i = 1; i <= t.segcount && lines.size() < 2; ++i) {
    if (t.sgtype[i] != model::SEG_LINE) continue;
    if (Tesk37_B::points_coincide(t.x0[i], t.y0[i], p.PickX0, p.PickY0) ||
        Tesk37_B::points_coincide(t.x1[i], t.y1[i], p.PickX0, p.PickY0))
      lines.push_back(i);
  }
  if (lines.size() < 2 || Utilities::CountLineEndsAtPoint(p.PickX0, p.PickY0) < 2) {
    support::msg_box("There must be at least 2 line segments joined at the selected point.",
                     support::MsgButtons::OK, support::MsgIcon::Exclamation, "Remove Vertex");
    return;
  }
  const int n = lines[0];
  const int m = lines[1] - 1;  // after n is deleted
  start_change(n);
  const bool n_starts = Tesk37_B::points_coincide(t.x0[n], t.y0[n], p.PickX0, p.PickY0);
  // The far end of the first line must be read now, because delete_seg removes its row.
  const float fx = n_starts ? t.x1[n] : t.x0[n], fy = n_starts ? t.y1[n] : t.y0[n];
  Tesk37_A::delete_seg(n);
  // Passing false keeps this in the action opened for n, so one undo brings back both lines.
  Utilities::RecordSegmentUndo(m, "D", false);
  // The end at the vertex takes the first line's far end: (0, 0)-(5, 0) and (5, 0)-(9, 0) with
  // vertex (5, 0) become (0, 0)-(9, 0). Testing both ends keeps this right whichever way the lines
  // were drawn.
  if (Tesk37_B::points_coincide(t.x0[m], t.y0[m], p.PickX0, p.PickY0))
    t.x0[m] = fx, t.y0[m] = fy;
  else
    t.x1[m] = fx, t.y1[m] = fy;
  end_change(m);
}

void gouge_group() {
  if (model::tables().pathcount <= 0) return;
  int16_t n = Tesk37_B::nearest_path_seg_grp(cx(), cy(), 0);
  // The check gets the group's first element, so a click anywhere along the group will do.
  toolpath::pocketing().gouge_check(Utilities::FirstSegmentOfPath(n), "Path");
  frmMain::redrawscreen();
}

void reverse_path() {
  const int16_t n = Tesk37_B::nearest_path_seg_grp(cx(), cy(), 0);
  if (n > 0) Utilities::ReversePathSegment(n);
  frmMain::redrawscreen();
}

void entity_info() {
  const int16_t n = Tesk37_B::nearest_seg(cx(), cy());
  if (n > 0) {
    // A hit ends the command before the information is shown; a miss leaves the code to
    // hand_off_click.
    AppState().pendingaction(0);
    Tesk37_A::show_entity_info(n);
  }
}

void copy_entity() {
  const auto& m = display::markers();
  frmMain::Copy_segment(m.markerx, m.markery, Tesk37_B::nearest_seg(cx(), cy()));
}

void join_first_end() {
  auto& p = pick_fields();
  const int32_t code = AppState().pendingaction();
  picked_end(p.PickX0, p.PickY0);
  // Serves each command whose second step has the next higher code: 20 would leave -21.
  // Renumbering one of these codes without its successor would send the second click to the wrong
  // step.
  AppState().pendingaction(-(code + 1));
}

void join_arc_second_end() {
  auto& p = pick_fields();
  picked_end(p.PickX1, p.PickY1);
  AppState().pendingaction(-editing::paJoinArcThird);
}

void place_cycle() {
  const auto& m = display::markers();
  MachineCycles::place_cycle_at_click(editing::main_fields().CycleIndex, m.markerx, m.markery, cx(), cy());
}

void rough_cut_pick() { toolpath::pocketing().rough_cut_pocket(Tesk37_B::nearest_marked_seg(cx(), cy())); }

void fillet_first_line() {
  auto& p = pick_fields();
  // Fillets are made on drawing lines, so while the tool path is edited the click is ignored and
  // no second step is asked for.
  if (edit_paths()) return;
  p.PickedSeg = Tesk37_B::nearest_line(cx(), cy());
  if (p.PickedSeg > 0) AppState().pendingaction(-editing::paFilletSecond);
}

void fillet_second_line() {
  if (!edit_paths()) fillet_second();
}

}  // namespace editing::steps

namespace frmMain {

using editing::steps::cx;
using editing::steps::cy;

void do_pending() {
  try {
    // A step that throws is reported here and goes no further, so hand_off_click still settles the
    // code and redraws.
    const editing::PickCommand* command = editing::pick_command(editing::AppState().pendingaction());
    if (command && command->on_click) command->on_click();
  } catch (...) {
    HuntERR31::Report("frmMain.do_pending");
  }
}

void hand_off_click(display::DrawingTarget& target) {
  auto& state = editing::AppState();
  const auto& m = display::markers();
  int32_t code = state.pendingaction();
  if (code == editing::paNone) {
    // With no command waiting, a click exactly on the marker would draw something without length,
    // so it is dropped.
    if (cx() == m.markerx && cy() == m.markery) return;
    draw_Action(target);
    Tesk37_A::update_status_bar();
    return;
  }
  if (code == editing::paMoveEndpoint) {
    state.pendingaction(0);
    redrawscreen();
    return;
  }
  do_pending();
  // Read again, because the step may have changed it: negative asks for another click, and zero or
  // positive means that the step wants none.
  code = state.pendingaction();
  if (code >= 0 && !editing::pending_stays(code)) state.pendingaction(0);
  redrawscreen();
  // Made positive after the redraw, so the screen is redrawn while the code is still negative. A
  // step that left -21 makes the next click run the step of 21.
  if (code < 0) state.pendingaction(-code);
}

void GougeAvoidanceTool() {
  try {
    if (model::tables().pathcount <= 0) return;
    // The number the next group would get: 2 means that there is one group and no pick is needed,
    // while 4 means three groups and a click has to choose.
    const int16_t n = Utilities::NextPathNumber();
    if (n == 2) {
      toolpath::pocketing().gouge_check(1, "Path");
      redrawscreen();
    } else if (n > 2) {
      editing::AppState().pendingaction(editing::paGougeGroup);
      editing::AppState().DrawMode(editing::dmNone);
    }
  } catch (...) {
    HuntERR31::Report("frmMain.abMain_ToolClick(tool)", {"miGougeAvoidance"});
  }
}

}  // namespace frmMain
