#pragma once
// The path segment editor ("View/Edit Path Segments") apart from its window:
// the field texts and enabled states the window shows, and the commands of
// its buttons and fields.  It shows one row of the path table, stores the
// edited values into that row, its path group or every row, inserts and
// deletes rows, walks the table and sets the current group and the insert
// mode of new paths.  Everything it changes is written into the path table
// directly; nothing is recorded for undo.
//
// A store writes only what the user changed since the row was shown:
// browsing the table leaves every row as it was, and a value the fields
// show rounded (a feed of 12.7 shows as "13") keeps its full value unless
// the user types a new one.
//
// The editor reads a row's group as psattr \ 100, keeping the selection
// mark (a selected row of group 2 reads as group 302), and its tool number
// as psattr Mod 100 + 1.
#include <cstdint>
#include <string>

namespace toolpath {

enum class EditScope { Segment, Group, All };

// The texts of the editor's fields, as shown or typed.
struct PathEditorFields {
  std::string ps;  // row number
  std::string type;  // "1 - Line", "2 - CW Arc", "3 - CCW Arc", "8 - Machine Cycle" or ""
  std::string x0, y0, x1, y1, xc, yc, incr, dwell, z, feed, tool, group, group_name;
  int visible = 0;  // 0 clear, 1 checked, 2 grayed
  bool operator==(const PathEditorFields&) const = default;
};

// The entries of the type box.
inline constexpr const char* kTypeEntries[3] = {"1 - Line", "2 - CW Arc", "3 - CCW Arc"};
inline constexpr const char* kCycleTypeText = "8 - Machine Cycle";

class PathEditor {
 public:
  // What the window enables.
  struct Enabled {
    bool type = true, coords = true, centre = false, incr = false, dwell = false, group = true, group_name = true;
    bool prev = false, next = false;
  };

  // Opening: row 1 in Path Segment scope, the current group and the insert
  // mode from the settings.
  void Open();

  PathEditorFields f;  // the window's fields; the window writes what the user types here
  const Enabled& enabled() const { return enabled_; }
  EditScope scope() const { return scope_; }
  int insert_option() const { return insert_option_; }  // 1 before, 2 after, 3 at end
  void set_insert_option(int option) { insert_option_ = option; }
  int current_segment() const { return CurrentSegment; }
  const std::string& cycle_label() const { return cycle_label_; }
  const std::string& total_label() const { return total_label_; }
  const std::string& current_group_label() const { return current_group_label_; }
  bool refreshing() const { return Refreshing; }

  // --- user actions ---
  void ChooseScope(EditScope scope);
  // An entry of the type box chosen (0..2).
  void ChooseType(int entry);
  // The user changed the row-number field's text (f.ps already holds it).
  void RowNumberChanged();
  // The visible box clicked; f.visible already holds its new state.
  void VisibleClicked();
  // A coordinate field lost the focus: it shows its value in numformat (a
  // text that is no number, or a number beyond the range a drawing holds,
  // stays as typed, for the store to refuse).
  void CoordinateLeft(std::string PathEditorFields::*field);
  void Next();
  void Prev();
  void Ins();
  void DeleteSegment();
  // Returns true when the window is to close (no row left).
  bool DeletePathGroup();
  void SetCurrentGroup();
  // After the order map closed: redraw and show the row again.
  void AfterOrderPaths();
  // Accept: true when the window is to close.
  bool Accept();
  void Apply();

  // The store of the shown fields (n below 1: the row-number field's row).
  // True when stored or nothing to store, false when refused.  A changed
  // number field whose text is no number, or whose number a path row cannot
  // hold (a coordinate, centre, cycle value, depth or feed outside the range
  // a drawing holds), refuses the whole store: the user is told which
  // field, and that field shows the row's value again.
  bool SavePathSegment(int n);

 private:
  bool RowShown() const;
  void Step(int dir);
  void ShowPathSegment();
  void ShowSegmentType();
  void ShowGroupName();
  void ShowSegmentNumber(bool blink);
  void SetScopeFields();
  void EnableSegmentFields();
  void CentreFromType();
  int CombinedVisible(int group) const;
  bool Changed(std::string PathEditorFields::*field) const { return f.*field != shown_.*field; }
  bool AnyChanged() const;
  bool NumbersReadable();
  void StoreSegment(int n, int16_t tool);
  void StoreGroup(int n, int16_t tool);
  void StoreAll(int16_t tool);

  int CurrentSegment = 0;
  int CurrentGroup = 0;
  bool Refreshing = false;
  EditScope scope_ = EditScope::Segment;
  int insert_option_ = 3;
  Enabled enabled_;
  std::string cycle_label_, total_label_, current_group_label_;
  PathEditorFields shown_;  // the fields as last shown or stored
};

}  // namespace toolpath
