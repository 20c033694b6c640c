/*
 * Drives a property grid: a list of named objects, the rows of the chosen one, a scroll bar, a
 * description and one edit field that lies over the selected row. Choosing an entry leads through
 * cboObject_Click to ShowObject, which has the object call back into AddProperty and AddCategory
 * to fill the rows. State is stored first and then announced to the attached view, if there is
 * one, through notify. objects_ and the combo's entries run in parallel, so an index has to mean
 * the same object in both. Code that scrolls, hides or reselects rows must also place or hide the
 * edit field again.
 */
#include "editing/prop_list.h"

#include <algorithm>

#include "display/blink.h"
#include "display/targets.h"
#include "document/view_settings.h"
#include "model/tables.h"
#include "support/errors.h"
#include "support/helpers.h"
#include "support/vb.h"

namespace {

// The entity number a combo entry's name carries from its 7th character on
// ("Entity 12-Line" gives 12); -1 when it does not fit.
int16_t entity_of_entry(const std::string& name) {
  // For "Entity 12-Line" the text from index 6 is " 12-Line". A shorter name passes an empty view
  // instead, since substr throws when its start lies past the end. The number is 16-bit; a
  // conversion that throws gives -1, which cboObject_Click takes as nothing to blink.
  try {
    return vb::CInt(vb::Val(name.size() > 6 ? std::string_view(name).substr(6) : std::string_view()));
  } catch (...) {
    return -1;
  }
}

}  // namespace

PropList::PropList(PropListCanvas& canvas) : canvas_(canvas) {
  items_.on_refresh([this] { NeedRefresh(); });
  items_.canvas(&canvas_);
  blink_entity = [](int32_t n) {
    if (n < 1 || n > model::tables().segcount) return;
    Utilities::DrawSegmentBlink(n, display::ScreenProxy(), static_cast<float>(document::view_settings().selectcolor));
  };
}

void PropList::notify(void (PropListView::*what)()) {
  if (view_) (view_->*what)();
}

void PropList::Clear() {
  combo_ = {.entries = {}, .index = -1, .generation = combo_.generation + 1};
  notify(&PropListView::combo_changed);
  objects_.clear();
  hide_edit_field();
  items_.Deselect();
  items_.Clear();
  items_.Scroll(0);
  UpdateScrollBar();
  UpdateDescription();
}

void PropList::SelectEntity(int32_t n) {
  try {
    for (int i = 0; i < static_cast<int>(combo_.entries.size()); ++i) {
      if (Utilities::ParseNumber(combo_.entries[static_cast<size_t>(i)]) != n) continue;
      // Choosing a new entry runs the full click, with Change and a possible blink; the entry
      // already chosen only has its rows built again.
      if (combo_.index != i)
        cboObject_Click(i);
      else
        ShowObject(i);
    }
  } catch (...) {
    // A name that leads nowhere is no reason to bother the user.
  }
}

void PropList::AddObject(const std::string& name, std::shared_ptr<IObjectWithProperties> object) {
  std::vector<NamedObject> one;
  one.emplace_back(name, std::move(object));
  AddObjects(std::move(one));
}

void PropList::AddObjects(std::vector<NamedObject> objects) {
  if (objects.empty()) return;
  // Raised while the batch is added, so that the first object, shown by cboObject_Click(0), does
  // not blink. The destructor lowers it again even when a call below throws.
  struct Adding {
    bool& flag;
    explicit Adding(bool& f) : flag(f) { flag = true; }
    ~Adding() { flag = false; }
  } adding(adding_);
  // With room reserved in both vectors before the loop, the push_backs need no reallocation and
  // the two lists grow in step.
  objects_.reserve(objects_.size() + objects.size());
  combo_.entries.reserve(combo_.entries.size() + objects.size());
  for (auto& [name, object] : objects) {
    objects_.push_back(std::move(object));
    combo_.entries.push_back(std::move(name));
  }
  notify(&PropListView::combo_changed);
  if (combo_.index < 0) cboObject_Click(0);
}

std::shared_ptr<CPropListItem> PropList::new_row() {
  auto row = std::make_shared<CPropListItem>();
  row->targetPicBox(&canvas_);
  row->AutoSize(true);
  row->Width(canvas_.inner_width());
  return row;
}

void PropList::AddProperty(std::shared_ptr<IObjectWithProperties> Owner, const std::string& Name, const PropValue& Value,
                           const std::string& Description, const std::string& Category) {
  auto row = new_row();
  row->Owner = std::move(Owner);
  row->QuickSet(Name, Value, Description, Category);
  items_.Add(row);
  row->Parent = &items_;
  UpdateScrollBar();
}

std::string PropList::LineSegmentDescription() const {
  return combo_.index >= 0 ? combo_.entries[static_cast<size_t>(combo_.index)] : std::string();
}

// A heading's bool value says whether it is expanded. Its own category is left empty, so that
// ToggleCategory does not hide the heading along with its rows.
void PropList::AddCategory(std::shared_ptr<IObjectWithProperties> /*Owner*/, const std::string& Name, bool Value,
                           const std::string& Description) {
  auto row = new_row();
  row->QuickSet(Name, Value, Description, "");
  row->IsCategory(true);
  items_.Add(row);
  UpdateScrollBar();
}

void PropList::ShowObjectCombo(bool on) {
  show_combo_ = on;
  notify(&PropListView::switches_changed);
}

void PropList::ShowTabs(bool on) {
  show_tabs_ = on;
  notify(&PropListView::switches_changed);
}

void PropList::ShowDescription(bool on) {
  show_description_ = on;
  notify(&PropListView::switches_changed);
}

// Rebuilds the current object's rows but, unlike ShowObject, does not itself reset the scroll
// position or drop a selection that still has a row.
void PropList::NeedRefresh() {
  items_.Clear();
  if (current_) current_->EnumerateProperties(*this);
  // A rebuild that has no row at the selected position any more.
  if (!items_.SelectedItem()) items_.Deselect();
  items_.Paint();
  UpdateScrollBar();
}

void PropList::RenameObject(int index, const std::string& name) {
  if (index < 0 || index >= static_cast<int>(combo_.entries.size())) return;
  combo_.entries[static_cast<size_t>(index)] = name;
  // A window showing the entries takes them all again.
  ++combo_.generation;
  notify(&PropListView::combo_changed);
}

void PropList::ShowObject(int index) {
  if (index < 0 || index >= static_cast<int>(objects_.size())) return;
  current_ = objects_[static_cast<size_t>(index)];
  // Another object: nothing of the last one stays selected or open.
  hide_edit_field();
  items_.Deselect();
  items_.Clear();
  items_.Scroll(0);
  current_->EnumerateProperties(*this);
  items_.Paint();
  UpdateScrollBar();
  UpdateDescription();
}

void PropList::cboObject_Click(int index) {
  try {
    if (index < 0 || index >= static_cast<int>(combo_.entries.size())) return;
    combo_.index = index;
    notify(&PropListView::combo_changed);
    const std::string text = combo_.entries[static_cast<size_t>(index)];
    const int16_t n = entity_of_entry(text);
    ShowObject(index);
    if (Change) Change(text);
    // After entity 12, choosing 12 again does not blink, 13 does, and so does 12 after that. A
    // name that gives -1 is remembered too, so the same entity blinks again after it.
    if (n >= 0 && n != last_blinked_ && !adding_ && blink_entity) blink_entity(n);
    last_blinked_ = n;
  } catch (...) {
    HuntERR31::Report("PropList.cboObject_Click");
  }
}

void PropList::TabStrip_Click(int tab) {
  tab_ = tab == 1 ? 1 : 0;
  items_.Paint(tab_caption());
  UpdateScrollBar();
  if (field_.visible) ShowEditField(items_.SelectedItem());
}

void PropList::tabBox_MouseUp(float x, float y) {
  try {
    const CPropListItems::Row row = items_.HitTest(x, y);
    items_.SelectedItem(row);
    if (row && row->IsCategory()) {
      const bool expanded = std::holds_alternative<bool>(row->Value()) && std::get<bool>(row->Value());
      // ToggleCategory reads the state from the row, so the value is flipped first. A row holding
      // no bool counts as collapsed and expands.
      row->Value(!expanded);
      ToggleCategory(row);
    }
    ShowEditField(items_.SelectedItem());
    UpdateScrollBar();
    UpdateDescription();
  } catch (...) {
    HuntERR31::Report("PropList.tabBox_MouseUp(Button,Shift,X,Y)");
  }
}

void PropList::tabBox_KeyDown(int key) {
  try {
    switch (key) {
      case 37:
      case 38: items_.SelectPrev(); break;
      case 39:
      case 40: items_.SelectNext(); break;
      case 36: items_.SelectFirst(); break;
      case 35: items_.SelectLast(); break;
      default: break;
    }
    ShowEditField(items_.SelectedItem());
    UpdateScrollBar();
    UpdateDescription();
  } catch (...) {
    HuntERR31::Report("PropList.tabBox_KeyDown(KeyCode,Shift)");
  }
}

void PropList::VScroll_Change(int32_t value) {
  scroll_.value = value;
  notify(&PropListView::scroll_bar_changed);
  items_.Scroll(value);
  // The selected row may have moved with the scroll; its field follows, or is hidden when the
  // row's Top is negative.
  ShowEditField(items_.SelectedItem());
}

// True only when the row took the text. False with an empty refusal_ means that no row was
// selected or the error was already reported; otherwise refusal_ holds the message.
bool PropList::txtField_Commit(const std::string& text) {
  // The row leaves the collection when an accepted edit rebuilds the rows.
  const CPropListItems::Row row = items_.SelectedItem();
  refusal_.clear();
  if (!row) return false;
  bool cancel = false;
  try {
    PropValue value = text;
    row->Validate(cancel, value);
  } catch (...) {
    HuntERR31::Report("PropList.txtField_Validate(Cancel)");
    return false;  // told by the report
  }
  if (cancel) {
    // A refusal with no word but a beep leaves the user guessing.
    const auto owner = row->Owner;
    refusal_ = owner ? owner->RefusalReason() : std::string();
    if (refusal_.empty()) refusal_ = row->Name() + ": \"" + text + "\" was not stored.";
    // The field shows what the object holds again, not the text it refused
    // (which the message quotes): a value on show is a value stored.
    field_.text = prop_value_text(row->Value());
    // The count goes up when the text is set from the object. list_area_resized leaves it alone,
    // so a view can tell a moved field from one whose text is to be replaced.
    ++field_.text_set;
    notify(&PropListView::edit_field_changed);
    return false;
  }
  hide_edit_field();
  return true;
}

void PropList::tabBox_Paint() { items_.Paint(tab_caption()); }

void PropList::list_area_resized(int32_t inner_width) {
  items_.Width(inner_width);
  items_.Paint();
  UpdateScrollBar();
  // The open field follows its row's new value column, keeping what was typed.
  const CPropListItems::Row& row = items_.SelectedItem();
  if (field_.visible && row && row->Top() >= 0) {
    place_edit_field(*row);
    notify(&PropListView::edit_field_changed);
  }
}

void PropList::UpdateScrollBar() {
  if (items_.Count() == 0) {
    scroll_.enabled = false;
    notify(&PropListView::scroll_bar_changed);
    return;
  }
  const int32_t fit = items_.TargetHeightInItems();
  scroll_.min = 1;
  // The last top row that still fills the list: 30 visible rows with room for 12 give 19, showing
  // rows 19 to 30. With 12 rows the result is 1 and the bar stays enabled; with 5 it is -6 and
  // everything fits.
  scroll_.max = items_.VisibleCount() - fit + 1;
  if (scroll_.max < 1) {
    scroll_.enabled = false;
    notify(&PropListView::scroll_bar_changed);
    // Everything fits: nothing may stay scrolled out of reach.
    if (items_.TopIndex() > 1) {
      items_.Scroll(1);
      ShowEditField(items_.SelectedItem());
    }
    return;
  }
  scroll_.enabled = true;
  // The bar shows the first row shown, which the selection has moved.
  const int32_t top = std::max(items_.TopIndex(), 1);
  // A list that shrank may be scrolled too far: top 25 with a maximum of 19 gives 19, and because
  // that differs from top the rows are scrolled, even when the bar already reads 19.
  const int32_t value = std::min(top, scroll_.max);
  if (value != scroll_.value || value != top)
    VScroll_Change(value);
  else
    notify(&PropListView::scroll_bar_changed);
}

void PropList::UpdateDescription() {
  const CPropListItems::Row& row = items_.SelectedItem();
  desc_name_ = row ? row->Name() : std::string();
  desc_text_ = row ? row->Description() : std::string();
  notify(&PropListView::description_changed);
}

void PropList::ShowEditField(const CPropListItems::Row& row) {
  if (!row || row->IsCategory() || !row->Enabled() || !row->Visible() || row->Top() < 0) {
    hide_edit_field();
    return;
  }
  place_edit_field(*row);
  field_.text = prop_value_text(row->Value());
  ++field_.text_set;
  field_.visible = true;
  notify(&PropListView::edit_field_changed);
  if (RequestCapture) RequestCapture();
}

// The field covers the right half of the row, inset by whole pixels. With 15 twips per pixel, a
// row 3000 wide and 300 high gives left 1530, width 1455 (ending at 2985, one pixel inside the
// row) and height 270.
void PropList::place_edit_field(const CPropListItem& row) {
  const int32_t px = canvas_.twips_per_pixel_x(), py = canvas_.twips_per_pixel_y();
  const double half = row.Width() / 2.0;
  field_.left = vb::CLng(half + 2.0 * px);
  field_.top = row.Top() + py;
  field_.width = vb::CLng(half - 3.0 * px);
  field_.height = row.Height() - 2 * py;
}

void PropList::hide_edit_field() {
  if (!field_.visible) return;
  field_.visible = false;
  notify(&PropListView::edit_field_changed);
  if (ReleaseCapture) ReleaseCapture();
}

// Shows or hides the rows filed under the heading, on the categorized tab only. If the selected
// row is among them, the heading is passed to ShowEditField, which opens no field for a category
// and so closes the open one.
void PropList::ToggleCategory(const CPropListItems::Row& category) {
  if (tab_caption() != kCategorized) return;
  const bool expanded = std::holds_alternative<bool>(category->Value()) && std::get<bool>(category->Value());
  for (const CPropListItems::Row& row : items_) {
    if (row->Category() != category->Name()) continue;
    row->Visible(expanded);
    if (row == items_.SelectedItem()) ShowEditField(category);
  }
  UpdateScrollBar();
  items_.Paint(tab_caption());
}
