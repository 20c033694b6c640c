#pragma once
// The property list: a two-column grid of named values for one object
// chosen out of several.  Top to bottom its window shows an object combo,
// a tab strip with the views "Alphabetic" and "Categorized", the list of
// rows with a vertical scroll bar and an in-place edit field, and a
// description pane with the selected row's name and description.
//
// This class is the list's behaviour; the window (a Qt widget) shows its
// state, paints the rows through the canvas and reports the user's actions
// to the *_Click, *_Change, *_MouseUp, *_KeyDown and txtField_Commit
// members.  The object in the combo, the rows, the scroll bar, the edit
// field and the description are state here, so they can be checked without
// a window.
//
// The edit field owns the keyboard while it shows: RequestCapture when it is
// shown over a row, ReleaseCapture whenever it is hidden (an accepted edit,
// a category or disabled row chosen, another object, Clear).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editing/prop_list_items.h"
#include "editing/property_object.h"

// What the window shows besides the rows; told when it changes.
class PropListView {
 public:
  virtual ~PropListView() = default;
  virtual void combo_changed() {}
  virtual void scroll_bar_changed() {}
  virtual void edit_field_changed() {}
  virtual void description_changed() {}
  // ShowObjectCombo, ShowTabs or ShowDescription was written: show or hide
  // the control and lay the controls out again.
  virtual void switches_changed() {}
};

class PropList {
 public:
  struct Combo {
    std::vector<std::string> entries;
    int index = -1;  // the chosen entry, -1 none
    // Counts the times the entries were emptied (Clear) or one was renamed
    // (RenameObject); between two changes of it entries are only appended,
    // so a window showing them adds the new ones and keeps the rest.
    uint32_t generation = 0;
  };
  struct ScrollBar {
    bool enabled = false;
    int32_t min = 0, max = 0, value = 0;
  };
  // Placement in twips within the list area.
  struct EditField {
    bool visible = false;
    int32_t left = 0, top = 0, width = 0, height = 0;
    std::string text;
    // Counts the times text was put into the field (a move keeps what the
    // user typed).
    uint32_t text_set = 0;
  };

  explicit PropList(PropListCanvas& canvas);

  void set_view(PropListView* view) { view_ = view; }

  // Empties the combo, the objects and the rows; the selection goes and the
  // edit field hides.  The object shown stays as it was.
  void Clear();
  // Chooses the combo entry whose name carries the entity number n (its
  // rows are shown); nothing when no entry does.
  void SelectEntity(int32_t n);
  // Appends the object under name; the first object after Clear is chosen
  // and shown at once (Change is raised, nothing blinks).
  void AddObject(const std::string& name, std::shared_ptr<IObjectWithProperties> object);
  // Appends the objects under their names as AddObject does one by one, but
  // tells the view once: a selection of any size fills the list in one pass.
  using NamedObject = std::pair<std::string, std::shared_ptr<IObjectWithProperties>>;
  void AddObjects(std::vector<NamedObject> objects);
  void AddProperty(std::shared_ptr<IObjectWithProperties> Owner, const std::string& Name, const PropValue& Value,
                   const std::string& Description = "", const std::string& Category = "Misc");
  // The name of the chosen object ("" when none).
  std::string LineSegmentDescription() const;
  CPropListItems& PropListItems() { return items_; }
  // A category row (Value true: expanded).  Owner is not kept.
  void AddCategory(std::shared_ptr<IObjectWithProperties> Owner, const std::string& Name, bool Value,
                   const std::string& Description = "");
  bool ShowObjectCombo() const { return show_combo_; }
  void ShowObjectCombo(bool on);
  bool ShowTabs() const { return show_tabs_; }
  void ShowTabs(bool on);
  bool ShowDescription() const { return show_description_; }
  void ShowDescription(bool on);
  // Builds every row again from the object shown (after an accepted edit);
  // the selection stays on the same position.
  void NeedRefresh();
  // The combo entry of object index (from 0) reads name from now on; the
  // object chosen stays chosen.  Nothing for an index outside the list.
  void RenameObject(int index, const std::string& name);

  // Events.
  std::function<void(const std::string&)> Change;
  std::function<void()> RequestCapture;
  std::function<void()> ReleaseCapture;
  // Makes drawing entity n blink in the selection colour (the screen by
  // default; tests record).
  std::function<void(int32_t)> blink_entity;

  // --- what the window reports ------------------------------------------
  // The user chose combo entry index.
  void cboObject_Click(int index);
  // The user clicked tab 0 ("Alphabetic") or 1 ("Categorized").
  void TabStrip_Click(int tab);
  // A mouse button was released over the list area at (x, y) twips.
  void tabBox_MouseUp(float x, float y);
  // A key went down while the list area had the focus (key codes: 37 to 40
  // the arrows, 36 Home, 35 End; any other key too).
  void tabBox_KeyDown(int key);
  // The user moved the scroll bar.
  void VScroll_Change(int32_t value);
  // The edit field's text is committed; true when the row's object took it
  // (the field is then hidden), false when refused (the field stays, showing
  // the row's value again) or when no row is selected.
  bool txtField_Commit(const std::string& text);
  // Why the last commit was refused, for the user to read: the object's
  // reason, or the row and the text when it gives none; empty when the
  // last commit was taken or had no row.
  const std::string& refusal() const { return refusal_; }
  // The list area must be painted: the rows in the view of the tab chosen.
  void tabBox_Paint();
  // The list area was laid out with this inner width (twips).
  void list_area_resized(int32_t inner_width);

  // --- state shown by the window ------------------------------------------
  const Combo& combo() const { return combo_; }
  const ScrollBar& scroll_bar() const { return scroll_; }
  const EditField& edit_field() const { return field_; }
  const std::string& description_name() const { return desc_name_; }
  const std::string& description_text() const { return desc_text_; }
  // 0 "Alphabetic", 1 "Categorized"; the caption names the view.
  int selected_tab() const { return tab_; }
  const std::string& tab_caption() const { return tab_ == 1 ? kCategorized : kAlphabetic; }
  const std::shared_ptr<IObjectWithProperties>& current_object() const { return current_; }
  const std::vector<std::shared_ptr<IObjectWithProperties>>& objects() const { return objects_; }
  // Height of the description pane (twips).
  static constexpr int32_t kDescriptionHeight = 600;

 private:
  void ShowObject(int index);
  void UpdateScrollBar();
  void UpdateDescription();
  void ShowEditField(const CPropListItems::Row& row);
  void ToggleCategory(const CPropListItems::Row& category);
  void hide_edit_field();
  void place_edit_field(const CPropListItem& row);
  std::shared_ptr<CPropListItem> new_row();
  void notify(void (PropListView::*what)());

  PropListCanvas& canvas_;
  PropListView* view_ = nullptr;
  CPropListItems items_;
  std::vector<std::shared_ptr<IObjectWithProperties>> objects_;
  std::shared_ptr<IObjectWithProperties> current_;
  bool adding_ = false;
  bool show_combo_ = true, show_tabs_ = true, show_description_ = true;
  int16_t last_blinked_ = 0;
  Combo combo_;
  ScrollBar scroll_;
  EditField field_;
  std::string refusal_;
  std::string desc_name_, desc_text_;
  int tab_ = 0;
};
