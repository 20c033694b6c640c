#pragma once
// The rows of the property list and their collection: what each row shows
// and how it paints itself into the list area, which row is selected, which
// row is the first one shown, and which row lies under a point.
//
// All lengths are twips (1/1440 inch); the canvas says how many twips make a
// pixel.  Rows are laid out top to bottom in the order they were added; no
// view sorts them.
//
// The top index (the first row shown) counts visible rows only: row k of
// the visible rows is laid out when k >= the top index.  Selecting a row
// brings the top index to it by its number among the visible rows, the
// scroll bar's positions are the same numbers, and Scroll takes one, so the
// three agree also when hidden rows (the category row of the Alphabetic
// view) lie before the view.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editing/property_object.h"

// The list area rows paint into.  Colours are RGB values (red + 256 * green
// + 65536 * blue) or system colours (the index with the highest bit set),
// which the canvas resolves.
class PropListCanvas {
 public:
  virtual ~PropListCanvas() = default;
  virtual int32_t twips_per_pixel_x() const { return 15; }
  virtual int32_t twips_per_pixel_y() const { return 15; }
  // The list area's inner size.
  virtual int32_t inner_width() const = 0;
  virtual int32_t inner_height() const = 0;
  virtual int32_t text_width(const std::string& text, bool bold) const = 0;
  virtual int32_t text_height(const std::string& text, bool bold) const = 0;
  virtual void clear() = 0;
  // The box with these opposite corners, outlined and filled.
  virtual void box(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t outline, int32_t fill) = 0;
  virtual void line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour) = 0;
  // Text with its top-left corner at (x, y).
  virtual void print(int32_t x, int32_t y, const std::string& text, int32_t colour, bool bold) = 0;
};

// A system colour by its index (0 scroll bar, 2 active caption, 5 window
// background, 8 window text, 9 caption text, 19 inactive caption text).
constexpr int32_t system_colour(int index) { return static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(index)); }
constexpr bool is_system_colour(int32_t colour) { return (static_cast<uint32_t>(colour) & 0x80000000u) != 0; }
constexpr int system_colour_index(int32_t colour) { return static_cast<int>(static_cast<uint32_t>(colour) & 0xFFu); }

inline const std::string kAlphabetic = "Alphabetic";
inline const std::string kCategorized = "Categorized";

class CPropListItems;

class CPropListItem {
 public:
  // The collection (not set on category rows) and the object the row
  // belongs to (not set on category rows).
  CPropListItems* Parent = nullptr;
  std::shared_ptr<IObjectWithProperties> Owner;

  // Hands Value to the owner; when the owner leaves Cancel false the row
  // keeps Value as the owner left it and the rows are built again from the
  // object (the row itself is then no longer in the collection: the caller
  // holds it).
  void Validate(bool& Cancel, PropValue& Value);

  void targetPicBox(PropListCanvas* canvas) { target_ = canvas; }
  PropListCanvas* targetPicBox() const { return target_; }
  // Visible and Top <= Y < Top + Height (X is not looked at).
  bool HitTest(float X, float Y) const;
  // Enabled, hit, and on a category row left of the indent (the expander),
  // on a property row right of the divider (the value).
  bool HitTestField(float X, float Y) const;

  bool Selected() const { return selected_; }
  void Selected(bool on);  // repaints when it changes
  const std::string& Name() const { return name_; }
  void Name(const std::string& name);
  const PropValue& Value() const { return value_; }
  void Value(const PropValue& value);
  void QuickSet(const std::string& name, const PropValue& value, const std::string& description,
                const std::string& category);
  bool AutoSize() const { return auto_size_; }
  void AutoSize(bool on) { auto_size_ = on; }
  void Paint() { DrawRow(); }

  int32_t ForeColor() const { return fore_; }
  void ForeColor(int32_t c) { fore_ = c; }
  int32_t BackColor() const { return back_; }
  void BackColor(int32_t c) { back_ = c; }
  int32_t ForeColorSelected() const { return fore_selected_; }
  void ForeColorSelected(int32_t c) { fore_selected_ = c; }
  int32_t BackColorSelected() const { return back_selected_; }
  void BackColorSelected(int32_t c) { back_selected_ = c; }
  int32_t Height() const { return height_; }
  void Height(int32_t h) { height_ = h; }
  int32_t Width() const { return width_; }
  void Width(int32_t w);  // the divider goes to the middle; repaints
  int32_t Top() const { return top_; }
  void Top(int32_t t) { top_ = t; }

  const std::string& Category() const { return category_; }
  void Category(const std::string& c) { category_ = c; }
  const std::string& Description() const { return description_; }
  void Description(const std::string& d) { description_ = d; }
  bool IsCategory() const { return is_category_; }
  void IsCategory(bool on) { is_category_ = on; }
  bool Enabled() const { return enabled_; }
  void Enabled(bool on) { enabled_ = on; }
  bool Visible() const { return visible_; }
  void Visible(bool on) { visible_ = on; }
  const std::string& ListStyle() const { return list_style_; }
  void ListStyle(const std::string& view);

  // Width of the expander column and x of the border between the columns.
  int32_t indent() const { return indent_; }
  int32_t divider() const { return divider_; }

 private:
  void DrawRow();
  void DrawCells(int32_t fill);
  bool categorized() const { return list_style_ == kCategorized; }

  std::string name_;
  PropValue value_;
  bool auto_size_ = true;
  int32_t grid_ = system_colour(0);
  int32_t fore_ = system_colour(8);
  int32_t back_ = system_colour(5);
  int32_t fore_selected_ = system_colour(9);
  int32_t disabled_ = system_colour(19);
  int32_t back_selected_ = system_colour(2);
  PropListCanvas* target_ = nullptr;
  int32_t indent_ = 0;
  int32_t height_ = 720;
  int32_t width_ = 0;
  int32_t divider_ = 0;
  int32_t top_ = 0;
  bool selected_ = false;
  std::string category_ = "Misc";
  std::string description_;
  std::string list_style_ = kAlphabetic;
  bool is_category_ = false;
  bool enabled_ = true;
  bool visible_ = true;
};

class CPropListItems {
 public:
  using Row = std::shared_ptr<CPropListItem>;

  // Drops every row and paints the list empty.  The selected position and
  // the top index stay, and the row added again at the selected position
  // becomes the selected row: a rebuild keeps the selection on the same
  // property, never on a row that left the collection.
  void Clear();
  // Lays the rows out from the top index and paints them; a view given
  // ("Alphabetic", "Categorized") stays in force for later calls.
  void Paint(std::optional<std::string> view = std::nullopt);
  const Row& SelectedItem() const { return selected_; }
  // Selects the row (none: no selection), brings it into view, paints.
  void SelectedItem(const Row& row);
  Row HitTest(float X, float Y) const;
  Row HitTestField(float X, float Y) const;
  // The rebuild Refresh asks for: the list that owns the rows builds them
  // again from its object.
  void on_refresh(std::function<void()> rebuild) { rebuild_ = std::move(rebuild); }
  // The canvas whose inner height says how many rows fit.
  void canvas(PropListCanvas* c) { canvas_ = c; }
  int32_t Width() const { return width_; }
  void Width(int32_t w) { width_ = w; }

  const Row& Add(Row row, const std::string& sKey = "");
  // By position (1 to Count; error 9 otherwise) or key (error 5 when none).
  const Row& Item(int32_t position) const;
  const Row& Item(const std::string& key) const;
  int32_t Count() const { return static_cast<int32_t>(rows_.size()); }
  // Visible rows, after bringing the visibility up to date for the view.
  int32_t VisibleCount();
  // How many rows fit in the list area (at least 1).
  int32_t TargetHeightInItems() const;
  void Remove(int32_t position);
  void Remove(const std::string& key);
  std::vector<Row>::const_iterator begin() const { return rows_.begin(); }
  std::vector<Row>::const_iterator end() const { return rows_.end(); }

  // Moving the selection; hidden rows are skipped, but a run that ends on a
  // hidden row at the end of the collection selects it.  With no row
  // selected each of them starts at the first row; in an empty collection
  // they do nothing.
  void SelectFirst();
  void SelectNext();
  void SelectLast();
  void SelectPrev();
  // 1 to Count: the row at that position (Count + 1 is Count, 0 is 1);
  // above Count + 1 or below 0 error 5 "Invalid index"; -2 when none.
  int32_t SelectedItemIndex() const { return selected_index_; }
  void SelectedItemIndex(int32_t position);
  // No row selected (the position too).
  void Deselect();
  // Shows the rows from the visible row `position` (1 = the first) on.
  void Scroll(int32_t position);
  // Builds every row again from the object.
  void Refresh();

  // The number among the visible rows of the first row shown (0 at start:
  // the same as 1).
  int32_t TopIndex() const { return top_index_; }
  // The view in force ("" at start, which is Alphabetic).
  const std::string& View() const { return view_; }
  // The number of the row at `position` among the visible rows (0 when no
  // visible row comes before or at it).
  int32_t VisibleNumber(int32_t position);

 private:
  void update_visibility();
  void bring_into_view(int32_t position);
  int32_t SkipHidden(int32_t position, int32_t step) const;
  const std::string& view_in_force() const { return view_ == kCategorized ? kCategorized : kAlphabetic; }

  std::vector<std::pair<std::string, Row>> keyed_;  // keys of keyed rows
  std::vector<Row> rows_;
  std::function<void()> rebuild_;
  PropListCanvas* canvas_ = nullptr;
  int32_t width_ = 0;
  int32_t selected_index_ = -2;
  Row selected_;
  int32_t top_index_ = 0;
  std::string view_;
};
