/*
 * Reorders a private copy of the path table and writes it back on request. The list and its
 * parallel entries_ are derived from the working rows; a move looks up the selected entry, checks
 * its neighbours, swaps rows and then derives the list afresh. Names stay with their group
 * numbers, so a move touches rows only. Rows are written back by index, so the table should keep
 * its rows between the load and the apply.
 */
#include "toolpath/path_order_map.h"

#include <algorithm>

#include "model/attributes.h"
#include "model/tables.h"
#include "support/helpers.h"
#include "support/ui.h"
#include "support/vb.h"

namespace toolpath {

namespace {

std::string segment_caption(int16_t type) {
  if (type == 1) return "   Line Segment ";
  if (type == 2) return "   CW Arc Segment ";
  if (type == 3) return "   CCW Arc Segment ";
  if (model::path_is_cycle(type)) return "   Machine Cylcle ";
  return "   Segment ";
}

std::string header_key(int group) { return "Path Group #" + std::to_string(group) + ":"; }

// A value as the detail labels show it: rounded to 4 decimals, shortest text.
std::string shown(float v) { return vb::CStr(Tesk37_X::RoundTo(v, 4)); }
std::string point(float x, float y) { return "(" + shown(x) + ", " + shown(y) + ")"; }

// Returns void so that a caller can tell the user and leave in one return statement, before any
// row has moved.
void refuse(const char* text) { support::msg_box(text, support::MsgButtons::OK, support::MsgIcon::Exclamation); }

}  // namespace

PathOrderMap::PathOrderMap() {
  // The rows and names must be loaded first, because the list is built from them. The empty select
  // text matches no header, so the -1 passed below stays unused.
  LoadWorkingCopy();
  int none = -1;
  FillList("", none);
  selected_ = list_.empty() ? -1 : 0;
}

void PathOrderMap::LoadWorkingCopy() {
  const auto& t = model::tables();
  rows_.assign(t.pathcount + 1, Row{});
  for (int i = 1; i <= t.pathcount; ++i)
    rows_[i] = {t.pstype[i], t.psattr[i], t.psx0[i], t.psy0[i], t.psx1[i], t.psy1[i],
                t.psxc[i],   t.psyc[i],   t.psz[i],  t.psfeed[i], t.psvisible[i]};
  names_ = t.psgroupname;
  // Every group present gets a name slot, so an unnamed group can be named.
  int highest = 0;
  for (int i = 1; i <= t.pathcount; ++i) highest = std::max<int>(highest, GroupOf(i));
  // With 7 as the highest group, names_ grows to 8 slots, so the bounds-checked at() in NameSlot
  // holds for every row's group. A longer name table is not cut.
  if (static_cast<int>(names_.size()) <= highest) names_.resize(highest + 1);
}

void PathOrderMap::ApplyWorkingCopy() const {
  auto& t = model::tables();
  // Bounded by both counts, so neither the table nor the copy is indexed past its end if their
  // sizes differ.
  for (int i = 1; i <= t.pathcount && i < static_cast<int>(rows_.size()); ++i) {
    const Row& r = rows_[i];
    t.pstype[i] = r.type, t.psattr[i] = r.attr;
    t.psx0[i] = r.x0, t.psy0[i] = r.y0, t.psx1[i] = r.x1, t.psy1[i] = r.y1;
    t.psxc[i] = r.xc, t.psyc[i] = r.yc, t.psz[i] = r.z, t.psfeed[i] = r.feed, t.psvisible[i] = r.visible;
  }
  if (t.psgroupname.size() < names_.size()) t.psgroupname.resize(names_.size());
  for (size_t g = 1; g < names_.size(); ++g) t.psgroupname[g] = names_[g];
}

int PathOrderMap::GroupOf(int row) const { return model::path_group(rows_[row].attr); }

std::string& PathOrderMap::NameSlot(int group) { return names_.at(group); }

void PathOrderMap::FillList(const std::string& select_text, int& sel_index) {
  list_.clear();
  entries_.clear();
  // Starting at 0 is what leaves group 0 rows at the top without a header. A group split into
  // separate runs gets a header before each run.
  int previous = 0;
  for (int i = 1; i < static_cast<int>(rows_.size()); ++i) {
    const int g = GroupOf(i);
    if (g != previous) {
      std::string& name = NameSlot(g);
      // name refers to the slot itself, so the default is stored in the working names and reaches
      // the table on apply.
      if (name.empty()) name = "Group " + std::to_string(g);
      if (!select_text.empty() && select_text == header_key(g)) sel_index = static_cast<int>(list_.size());
      list_.push_back(header_key(g) + "  " + name);
      entries_.push_back({true, g});
      previous = g;
    }
    list_.push_back(segment_caption(rows_[i].type) + std::to_string(i));
    entries_.push_back({false, i});
  }
}

void PathOrderMap::Select(int index) {
  selected_ = index >= 0 && index < static_cast<int>(list_.size()) ? index : -1;
}

PathOrderMap::Details PathOrderMap::SelectedDetails() const {
  if (selected_ < 0) return {};
  const Entry& e = entries_[selected_];
  if (e.header)
    return {"Path Group", names_.at(e.number), "(0, 0)", "(0, 0)", "(0, 0)", "0", "0"};
  const Row& r = rows_[e.number];
  const std::string& text = list_[selected_];
  return {"Path Segment", text.substr(text.find_first_not_of(' ')), point(r.x0, r.y0), point(r.x1, r.y1),
          point(r.xc, r.yc), shown(r.z), shown(r.feed)};
}

// Looks at headers only and steps over group 0 and further runs of the same group; -1 means no
// group follows.
int PathOrderMap::NextGroupAfter(int index, int group) const {
  for (int k = index + 1; k < static_cast<int>(entries_.size()); ++k)
    if (entries_[k].header && entries_[k].number > 0 && entries_[k].number != group) return entries_[k].number;
  return -1;
}

int PathOrderMap::PrevGroupBefore(int index, int group) const {
  for (int k = index - 1; k >= 0; --k)
    if (entries_[k].header && entries_[k].number > 0 && entries_[k].number != group) return entries_[k].number;
  return -1;
}

void PathOrderMap::SwapRows(int a, int b) { std::swap(rows_[a], rows_[b]); }

// Exchanges two groups by moving the later one's first run in front of the earlier one. With group
// 4 in rows 1-2 and group 7 in rows 3-5, a = 1, b = 3 and n = 2: rows 3-5 move to 1-3, j ends at
// 6, and the two saved rows go to 4-5.
void PathOrderMap::SwapGroups(int group_a, int group_b) {
  const int n_rows = static_cast<int>(rows_.size());
  auto first_of = [&](int g) {
    for (int i = 1; i < n_rows; ++i)
      if (GroupOf(i) == g) return i;
    return 0;
  };
  int a = first_of(group_a), b = first_of(group_b);
  if (a == 0 || b == 0 || a == b) return;
  // Sorting by row lets Promote and Demote pass the two groups in the same way.
  if (b < a) std::swap(a, b);
  // The later group's run comes first, then everything between the two
  // first rows, in its old order.
  const int n = b - a;
  // Copied out first because the loop below overwrites the rows from a onwards.
  const std::vector<Row> saved(rows_.begin() + a, rows_.begin() + b);
  // Read before the loop, since a run longer than n also overwrites row b.
  const int g = GroupOf(b);
  int j = b;
  while (j < n_rows && GroupOf(j) == g) {
    rows_[j - n] = rows_[j];
    ++j;
  }
  std::copy(saved.begin(), saved.end(), rows_.begin() + (j - n));
}

// A header's key stops at the colon, leaving out the name, to equal header_key. A segment's key is
// its whole caption, which matches no header.
std::string PathOrderMap::SelectionKey() const {
  const std::string& text = list_[selected_];
  if (!entries_[selected_].header) return text;
  return text.substr(0, text.find(':') + 1);
}

void PathOrderMap::Rebuild(int new_selection) {
  int sel = new_selection;
  // The key is copied from the old list before FillList clears it. For a segment sel keeps the
  // position passed in; for a header FillList replaces it, as the new place depends on the lengths
  // of the groups moved.
  FillList(SelectionKey(), sel);
  Select(sel);
}

void PathOrderMap::Demote() {
  if (selected_ < 0) return;
  const int last = static_cast<int>(list_.size()) - 1;
  // Past this check entries_[selected_ + 1] exists, and if it is a segment it is row r + 1, so the
  // reads below stay in range.
  if (selected_ == last) return refuse("You cannot demote the last segment.");
  const Entry e = entries_[selected_];
  int new_selection = selected_;
  if (!e.header) {
    const int r = e.number;
    if (entries_[selected_ + 1].header) return refuse("You cannot demote the last segment of a Path Group.");
    if (GroupOf(r) != GroupOf(r + 1))
      return refuse("You cannot demote the this segment because the next segment is in a different Path Group.");
    SwapRows(r, r + 1);
    new_selection = selected_ + 1;
  } else {
    const int g = e.number;
    const int h = NextGroupAfter(selected_, g);
    if (h <= 0 || g <= 0) return refuse("You cannot demote the last Path Group.");
    SwapGroups(g, h);
  }
  Rebuild(new_selection);
}

void PathOrderMap::Promote() {
  if (selected_ < 0) return;
  // Mirrors Demote: past this check the entry above exists, and if it is a segment it is row r -
  // 1.
  if (selected_ == 0) return refuse("You cannot promote the first segment.");
  const Entry e = entries_[selected_];
  int new_selection = selected_;
  if (!e.header) {
    const int r = e.number;
    if (entries_[selected_ - 1].header) return refuse("You cannot promote the first segment of a Path Group.");
    if (GroupOf(r) != GroupOf(r - 1))
      return refuse("You cannot promote the this segment because the next segment is in a different Path Group.");
    SwapRows(r, r - 1);
    new_selection = selected_ - 1;
  } else {
    const int g = e.number;
    const int h = PrevGroupBefore(selected_, g);
    if (h <= 0 || g <= 0) return refuse("You cannot promote the first Path Group.");
    SwapGroups(g, h);
  }
  Rebuild(new_selection);
}

}  // namespace toolpath
