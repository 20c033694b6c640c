#pragma once
// Reading and writing the attribute codes of the two tables.
//
// A path element's psattr is  group * 100 + tool index (0..99), plus 30000
// while the element is selected.  It is held in 32 bits; new group numbers
// stop at kMaxPathGroup so that an unselected code stays at or below 29999
// and can never be mistaken for a selected one.
//
// A drawing entity's sgattr carries the pen in its last two digits and its
// state in the whole value: below 100 plain, 30000..30100 selected,
// above 30100 a selected verified boundary, 29100 + pen a verified boundary
// that is not selected.
#include <cstdint>

namespace model {

constexpr int32_t kSelectedMark = 30000;
// Highest group number a placement may take (see Utilities::NextPathNumber).
constexpr int kMaxPathGroup = 299;

// ---- path elements (psattr) ----

// A value above 30000 reads as selected.
constexpr bool path_selected(int32_t psattr) { return psattr > kSelectedMark; }
// The code without the selection mark.
constexpr int32_t path_plain_code(int32_t psattr) { return path_selected(psattr) ? psattr - kSelectedMark : psattr; }
// The group: the plain code divided by 100, remainder dropped.
constexpr int32_t path_group(int32_t psattr) { return path_plain_code(psattr) / 100; }
// The tool index (slot of the tool table): psattr Mod 100.
constexpr int32_t path_tool(int32_t psattr) { return psattr % 100; }
// The tool number the user and the CNC program see.
constexpr int32_t path_tool_number(int32_t psattr) { return path_tool(psattr) + 1; }
// The unselected code of a group and tool index.
constexpr int32_t make_path_attr(int32_t group, int32_t tool) { return group * 100 + tool; }
constexpr int32_t select_path_attr(int32_t psattr) { return path_plain_code(psattr) + kSelectedMark; }
constexpr int32_t unselect_path_attr(int32_t psattr) { return path_plain_code(psattr); }

// ---- drawing entities (sgattr) ----

constexpr int16_t kDrawPen = 8;          // pen of entities made by the drawing commands
constexpr int16_t kPocketOutlinePen = 10;
constexpr int16_t kPocketIslandPen = 12;
constexpr int16_t kVerifiedSelected = 30108;  // the only verified code chaining and pocketing take
constexpr int16_t kVerified = 29108;          // the only unselected verified code that is drawn

enum class SegState { Plain, Selected, VerifiedSelected, Verified, Unknown };

// The pen: sgattr Mod 100.
constexpr int16_t seg_pen(int32_t sgattr) { return static_cast<int16_t>(sgattr % 100); }

constexpr SegState seg_state(int32_t sgattr) {
  if (sgattr < 100) return SegState::Plain;
  if (sgattr >= 30000 && sgattr <= 30100) return SegState::Selected;
  if (sgattr > 30100) return SegState::VerifiedSelected;
  if (sgattr >= 29100 && sgattr <= 29199) return SegState::Verified;
  return SegState::Unknown;
}
constexpr bool seg_selected(int32_t sgattr) { return sgattr > kSelectedMark; }

// True when drawing the entity must report "Bad Entity Attribute error in
// DrawSegment": an unknown state, or a verified unselected code other than 29108.
constexpr bool seg_attr_bad(int32_t sgattr) {
  SegState s = seg_state(sgattr);
  return s == SegState::Unknown || (s == SegState::Verified && sgattr != kVerified);
}

// Selecting keeps only the pen: pen + 30000; unselecting leaves the pen.
constexpr int16_t select_seg_attr(int32_t sgattr) { return static_cast<int16_t>(seg_pen(sgattr) + kSelectedMark); }
constexpr int16_t unselect_seg_attr(int32_t sgattr) { return seg_pen(sgattr); }

}  // namespace model
