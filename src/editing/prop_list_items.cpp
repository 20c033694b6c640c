/*
 * Keeps the rows of a two-column grid, lays out and paints the visible ones, and tracks which row
 * is selected and scrolled to. A paint refreshes the visibility flags, then gives each shown row
 * its style, top and width; setting the width draws the row and settles its height, which places
 * the next one. The selected position and the top index outlive the rows, so a rebuild can restore
 * both. An accepted edit runs from the row to its owner, then through the collection to the
 * rebuild callback.
 */
#include "editing/prop_list_items.h"

#include <algorithm>

#include "support/errors.h"
#include "support/vb.h"

std::string prop_value_text(const PropValue& value) {
  if (const auto* s = std::get_if<std::string>(&value)) return *s;
  if (const auto* f = std::get_if<float>(&value)) return vb::CStr(*f);
  if (const auto* b = std::get_if<bool>(&value)) return *b ? "True" : "False";
  return "";
}

// ---- one row ------------------------------------------------------------------

void CPropListItem::Validate(bool& Cancel, PropValue& Value) {
  if (!Owner) return;
  Owner->PropertyChange(name_, Value, Cancel);
  if (Cancel) return;
  value_ = Value;
  // Comes last because the rebuild may drop this row from the collection; no member is touched
  // after it.
  if (CPropListItems* parent = Parent) parent->Refresh();
}

bool CPropListItem::HitTest(float /*X*/, float Y) const {
  // Half-open, so a point on the border of two rows hits only the lower one: with heights of 225,
  // Y = 225 belongs to the second row.
  return visible_ && static_cast<float>(top_) <= Y && Y < static_cast<float>(top_ + height_);
}

bool CPropListItem::HitTestField(float X, float Y) const {
  if (!enabled_ || !HitTest(X, Y)) return false;
  return is_category_ ? X < static_cast<float>(indent_) : X > static_cast<float>(divider_);
}

void CPropListItem::Selected(bool on) {
  if (on == selected_) return;
  selected_ = on;
  DrawRow();
}

void CPropListItem::Name(const std::string& name) {
  name_ = name;
  DrawRow();
}

void CPropListItem::Value(const PropValue& value) {
  value_ = value;
  DrawRow();
}

// Sets four fields with a single redraw at the end.
void CPropListItem::QuickSet(const std::string& name, const PropValue& value, const std::string& description,
                             const std::string& category) {
  name_ = name;
  value_ = value;
  description_ = description;
  category_ = category;
  DrawRow();
}

void CPropListItem::Width(int32_t w) {
  width_ = w;
  divider_ = vb::CLng(w / 2.0);
  DrawRow();
}

void CPropListItem::ListStyle(const std::string& view) {
  // Paint calls this for each row it lays out; without the early return the indent would be added
  // to the divider again each time.
  if (view == list_style_) return;
  list_style_ = view;
  if (view == kCategorized) {
    indent_ = target_ ? vb::CLng(2.0 * target_->text_width("E", false)) : 0;
    divider_ += indent_;
  } else {
    indent_ = 0;
  }
}

void CPropListItem::DrawRow() {
  // Rows scrolled off above have a negative top: they are not drawn and keep the height they had.
  if (top_ < 0 || !target_) return;
  PropListCanvas& c = *target_;
  const int32_t px_y = c.twips_per_pixel_y();
  if (auto_size_) height_ = c.text_height(name_, false) + px_y + 15;
  if (!visible_) {
    height_ = 0;
    return;
  }
  const bool expander = is_category_ && categorized();
  DrawCells(selected_ ? back_selected_ : back_);
  c.print(indent_ + 15, top_ + px_y, name_, selected_ ? fore_selected_ : fore_, expander);
  if (expander) {
    const int32_t h = height_, i = indent_;
    // With indent and height 240 the box spans 30 to 210 and the strokes 45 to 195. The horizontal
    // stroke alone is a minus (expanded); the vertical one makes it a plus. A value that is not a
    // bool counts as collapsed.
    c.box(i / 8, top_ + h / 8, 7 * i / 8, top_ + 7 * h / 8, fore_, back_);
    c.line(3 * i / 16, top_ + h / 2, 13 * i / 16, top_ + h / 2, fore_);
    const bool expanded = std::holds_alternative<bool>(value_) && std::get<bool>(value_);
    if (!expanded) c.line(i / 2, top_ + 3 * h / 16, i / 2, top_ + 13 * h / 16, fore_);
  } else {
    c.print(divider_ + 30, top_ + px_y, prop_value_text(value_), enabled_ ? fore_ : disabled_, false);
  }
}

// Only the name cell takes the fill, so the selection colour never reaches the expander or value
// columns.
void CPropListItem::DrawCells(int32_t fill) {
  PropListCanvas& c = *target_;
  const int32_t bottom = top_ + height_;
  c.box(0, top_, indent_, bottom, back_, back_);
  c.box(indent_, top_, divider_, bottom, grid_, fill);
  c.box(divider_, top_, width_, bottom, grid_, back_);
}

// ---- the collection ---------------------------------------------------------------

void CPropListItems::Clear() {
  rows_.clear();
  keyed_.clear();
  selected_.reset();
  Paint();
}

// In the Categorized view property rows keep the flag they have, which is how a collapsed
// category's rows stay hidden. The Alphabetic view shows them all, and returning to Categorized
// does not hide them again.
void CPropListItems::update_visibility() {
  const bool categorized = view_in_force() == kCategorized;
  for (const Row& row : rows_) {
    if (row->IsCategory())
      row->Visible(categorized);
    else if (!categorized)
      row->Visible(true);
  }
}

void CPropListItems::Paint(std::optional<std::string> view) {
  if (view) view_ = *view;
  update_visibility();
  int32_t y = 0, k = 0;
  for (const Row& row : rows_) {
    if (!row->Visible()) continue;
    ++k;
    if (k == 1 && canvas_) canvas_->clear();
    // With top index 3 and rows 225 high, visible rows 1 and 2 are parked at -1000, row 3 goes to
    // 0 and row 4 to 225. Top indexes 0 and 1 give the same layout.
    if (k < top_index_) {
      row->Top(-1000);
      continue;
    }
    row->ListStyle(view_in_force());
    row->Top(y);
    // Must follow Top and precede Height: it draws the row at its new top, and drawing computes an
    // automatic height.
    row->Width(width_);
    y += row->Height();
  }
}

void CPropListItems::SelectedItem(const Row& row) {
  selected_.reset();
  // -2 remains when the row is null or not in the collection.
  selected_index_ = -2;
  for (size_t i = 0; i < rows_.size(); ++i) {
    const bool match = row && rows_[i] == row;
    rows_[i]->Selected(match);
    if (match) {
      selected_ = row;
      selected_index_ = static_cast<int32_t>(i) + 1;
    }
  }
  if (selected_index_ > 0) bring_into_view(selected_index_);
  Paint();
}

CPropListItems::Row CPropListItems::HitTest(float X, float Y) const {
  for (const Row& row : rows_)
    if (row->HitTest(X, Y)) return row;
  return nullptr;
}

CPropListItems::Row CPropListItems::HitTestField(float X, float Y) const {
  for (const Row& row : rows_)
    if (row->HitTestField(X, Y)) return row;
  return nullptr;
}

// A duplicate key raises error 457 before anything is stored. The returned reference points into
// the vector, so a later Add or Remove can invalidate it.
const CPropListItems::Row& CPropListItems::Add(Row row, const std::string& sKey) {
  if (!sKey.empty()) {
    for (const auto& k : keyed_)
      if (k.first == sKey) support::vb_raise(457, "CPropListItems");
    keyed_.emplace_back(sKey, row);
  }
  rows_.push_back(std::move(row));
  // The row that takes the place of the one selected before a rebuild.
  if (!selected_ && selected_index_ == Count()) {
    selected_ = rows_.back();
    selected_->Selected(true);
  }
  return rows_.back();
}

const CPropListItems::Row& CPropListItems::Item(int32_t position) const {
  if (position < 1 || position > Count()) support::vb_raise(support::vberr::SubscriptOutOfRange, "CPropListItems");
  return rows_[static_cast<size_t>(position) - 1];
}

const CPropListItems::Row& CPropListItems::Item(const std::string& key) const {
  for (const auto& k : keyed_)
    if (k.first == key) return k.second;
  support::vb_raise(support::vberr::InvalidProcedureCall, "CPropListItems");
}

int32_t CPropListItems::VisibleCount() {
  if (rows_.empty()) return 0;
  update_visibility();
  return static_cast<int32_t>(std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return r->Visible(); }));
}

int32_t CPropListItems::TargetHeightInItems() const {
  if (rows_.empty()) return 1;
  // The first row with a positive height stands for all: an inner height of 2300 and rows of 225
  // give 10.
  for (const Row& row : rows_) {
    if (row->Height() <= 0) continue;
    const int32_t fit = canvas_ ? canvas_->inner_height() / row->Height() : 1;
    // A list area lower than one row still shows that row.
    return std::max(fit, 1);
  }
  return 1;
}

void CPropListItems::Remove(int32_t position) {
  // A copy, since erasing destroys the element that Item's reference points to.
  const Row row = Item(position);
  rows_.erase(rows_.begin() + (position - 1));
  std::erase_if(keyed_, [&](const auto& k) { return k.second == row; });
  if (row == selected_)
    Deselect();
  else if (selected_index_ > position)
    --selected_index_;
}

void CPropListItems::Remove(const std::string& key) {
  const Row row = Item(key);
  const auto at = std::find(rows_.begin(), rows_.end(), row);
  Remove(static_cast<int32_t>(at - rows_.begin()) + 1);
}

// Position must lie within 1 to Count, as it indexes unchecked.
int32_t CPropListItems::SkipHidden(int32_t position, int32_t step) const {
  const int32_t end = step > 0 ? Count() : 1;
  while (position != end && !rows_[static_cast<size_t>(position) - 1]->Visible()) position += step;
  return position;
}

void CPropListItems::SelectFirst() {
  if (rows_.empty()) return;
  update_visibility();
  SelectedItemIndex(SkipHidden(1, 1));
}

void CPropListItems::SelectNext() {
  if (selected_index_ < 1) return SelectFirst();
  if (selected_index_ + 1 > Count()) return;
  update_visibility();
  SelectedItemIndex(SkipHidden(selected_index_ + 1, 1));
}

void CPropListItems::SelectLast() {
  if (rows_.empty()) return;
  update_visibility();
  SelectedItemIndex(SkipHidden(Count(), -1));
}

void CPropListItems::SelectPrev() {
  if (selected_index_ < 1) return SelectFirst();
  if (selected_index_ - 1 < 1) return;
  update_visibility();
  SelectedItemIndex(SkipHidden(selected_index_ - 1, -1));
}

// Does not call Paint: rows whose flag changes redraw themselves, but a moved top index shows only
// at the next Paint. In an empty collection 0 and 1 both end in Deselect, while 2 raises.
void CPropListItems::SelectedItemIndex(int32_t position) {
  if (position == Count() + 1) position = Count();
  if (position > Count() + 1 || position < 0)
    support::vb_raise(support::vberr::InvalidProcedureCall, "CPropListItems", "Invalid index");
  if (position == 0) position = 1;
  if (rows_.empty()) return Deselect();
  selected_index_ = position;
  selected_.reset();
  for (size_t i = 0; i < rows_.size(); ++i) {
    const bool match = static_cast<int32_t>(i) + 1 == position;
    rows_[i]->Selected(match);
    if (match) selected_ = rows_[i];
  }
  bring_into_view(position);
}

void CPropListItems::Deselect() {
  selected_.reset();
  selected_index_ = -2;
  for (const Row& row : rows_) row->Selected(false);
}

int32_t CPropListItems::VisibleNumber(int32_t position) {
  update_visibility();
  int32_t n = 0;
  for (int32_t i = 1; i <= position && i <= Count(); ++i)
    if (rows_[static_cast<size_t>(i) - 1]->Visible()) ++n;
  return n;
}

void CPropListItems::bring_into_view(int32_t position) {
  const int32_t fit = TargetHeightInItems();
  const int32_t shown = VisibleCount();
  const int32_t v = std::max(VisibleNumber(position), 1);
  if (v < top_index_) {
    top_index_ = v;
  } else if (v > top_index_ + fit - 1) {
    // With 10 fitting of 30 visible and top index 1, row 15 gives 6, making it the last one shown;
    // row 25 gives 21, so the final page stays full.
    top_index_ = v > shown - fit ? shown - fit + 1 : v - fit + 1;
    if (top_index_ < 1) top_index_ = 1;
  }
}

// The position is stored unclamped and the selection does not move with it.
void CPropListItems::Scroll(int32_t position) {
  top_index_ = position;
  Paint();
}

void CPropListItems::Refresh() {
  if (rebuild_) rebuild_();
}
