#pragma once
// A canvas that records what the property list paints, with fixed text
// metrics (every row 225 twips high: 195 of text, one pixel and 15), and an
// object with rows of its own whose answers to an edit are scripted.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editing/prop_list.h"
#include "editing/prop_list_items.h"
#include "editing/property_object.h"

namespace prop_list_test {

constexpr int32_t kRow = 225;

struct Op {
  std::string kind;  // "clear", "box", "line", "print"
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int32_t colour = 0, fill = 0;
  std::string text;
  bool bold = false;
};

class RecordingCanvas : public PropListCanvas {
 public:
  int32_t width = 3000;
  int32_t height = 5 * kRow;  // five rows fit
  std::vector<Op> ops;

  int32_t inner_width() const override { return width; }
  int32_t inner_height() const override { return height; }
  // "E" is 90 wide: the Categorized indent is 180.
  int32_t text_width(const std::string& text, bool) const override { return 90 * static_cast<int32_t>(text.size()); }
  int32_t text_height(const std::string&, bool) const override { return 195; }
  void clear() override { ops.push_back(Op{"clear", 0, 0, 0, 0, 0, 0, "", false}); }
  void box(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t outline, int32_t fill) override {
    ops.push_back(Op{"box", x0, y0, x1, y1, outline, fill, "", false});
  }
  void line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour) override {
    ops.push_back(Op{"line", x0, y0, x1, y1, colour, 0, "", false});
  }
  void print(int32_t x, int32_t y, const std::string& text, int32_t colour, bool bold) override {
    ops.push_back({"print", x, y, 0, 0, colour, 0, text, bold});
  }
  // The last print of text.
  const Op* printed(const std::string& text) const {
    for (auto it = ops.rbegin(); it != ops.rend(); ++it)
      if (it->kind == "print" && it->text == text) return &*it;
    return nullptr;
  }
};

// An object whose rows are given; an edit stores "<name>=<text>" and is
// refused when refuse is set, else the row lists replace_with (when not
// empty) or the text.
class Rows : public IObjectWithProperties {
 public:
  struct Row {
    std::string name, value, category = "Misc";
  };
  std::vector<Row> rows;
  bool with_category = false;
  bool refuse = false;
  std::string replace_with;
  int enumerations = 0;
  std::vector<std::string> changes;

  explicit Rows(std::vector<Row> r = {}, bool category = false) : rows(std::move(r)), with_category(category) {}
  static std::shared_ptr<Rows> numbered(int n, bool category = false) {
    std::vector<Row> r;
    for (int i = 1; i <= n; ++i) r.push_back({"P" + std::to_string(i), "v" + std::to_string(i), "Geometry"});
    return std::make_shared<Rows>(r, category);
  }

  void EnumerateProperties(PropList& list) override {
    ++enumerations;
    if (with_category) list.AddCategory(shared_from_this(), "Geometry", true, "the category");
    for (const auto& r : rows) list.AddProperty(shared_from_this(), r.name, r.value, "about " + r.name, r.category);
  }
  void PropertyChange(const std::string& name, PropValue& value, bool& cancel) override {
    changes.push_back(name + "=" + prop_value_text(value));
    if (refuse) {
      cancel = true;
      return;
    }
    if (!replace_with.empty()) value = replace_with;
    for (auto& r : rows)
      if (r.name == name) r.value = prop_value_text(value);
  }
};

}  // namespace prop_list_test
