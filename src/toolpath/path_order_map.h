#pragma once
// The path order map ("Path Segments"): reorders the tool path, whose row
// order is the order of the CNC program.  A segment moves one place up or
// down inside its path group; a whole group moves before the group above it
// or after the group below it.  All moves act on a working copy of the path
// table and the group names; Apply writes the copy back, leaving the map
// discards it.  Nothing here records undo, touches the saved flag or
// redraws.
#include <cstdint>
#include <string>
#include <vector>

namespace toolpath {

class PathOrderMap {
 public:
  // Makes the working copy, fills the list and selects its first row.
  PathOrderMap();

  // The list: a header "Path Group #<n>:  <name>" before each run of a
  // group (none for group 0 rows at the start), then one row per element
  // ("   Line Segment <row>", ...).
  const std::vector<std::string>& List() const { return list_; }
  int Selected() const { return selected_; }
  // Selects a list row (-1 or beyond the list: no selection).
  void Select(int index);

  // What the detail labels show for the selected row.
  struct Details {
    std::string path_or_seg, name, start, end, center, depth, feed;
    bool operator==(const Details&) const = default;
  };
  Details SelectedDetails() const;

  // Promote and Demote the selected row; a refusal is told in a message
  // box and changes nothing.  Nothing happens with no row selected.
  void Promote();
  void Demote();

  // Writes every field of rows 1..pathcount and the group names from 1 up
  // back into the path table.
  void ApplyWorkingCopy() const;

  // The working rows (1..pathcount) and group names, for inspection.
  struct Row {
    int16_t type = 0;
    int32_t attr = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0, xc = 0, yc = 0, z = 0, feed = 0;
    int16_t visible = 0;
    bool operator==(const Row&) const = default;
  };
  const std::vector<Row>& Rows() const { return rows_; }
  const std::vector<std::string>& Names() const { return names_; }

 private:
  struct Entry {
    bool header;
    int number;  // the group of a header, the working row of a segment
  };
  void LoadWorkingCopy();
  // Rebuilds the list; sel_index becomes the index of the header whose text
  // up to its ":" is select_text, when there is one.
  void FillList(const std::string& select_text, int& sel_index);
  int NextGroupAfter(int index, int group) const;
  int PrevGroupBefore(int index, int group) const;
  void SwapRows(int a, int b);
  void SwapGroups(int group_a, int group_b);
  int GroupOf(int row) const;
  std::string& NameSlot(int group);
  // The text FillList looks for to find the selected row again.
  std::string SelectionKey() const;
  void Rebuild(int new_selection);

  std::vector<Row> rows_;  // rows 0..pathcount; row 0 unused
  std::vector<std::string> names_;
  std::vector<std::string> list_;
  std::vector<Entry> entries_;
  int selected_ = -1;
};

}  // namespace toolpath
