#pragma once
// The contract through which an object is listed in the property list: the
// list asks the object for its rows and hands every committed edit back to
// it.  An object passes itself as the owner of its rows, so it must be held
// by a std::shared_ptr while it is listed.
#include <memory>
#include <string>
#include <variant>

class PropList;

// A value as the list holds it: nothing, text, a single-precision number, or
// a truth value (a category row: expanded).
using PropValue = std::variant<std::monostate, std::string, float, bool>;

// The text a value shows: text as it is, a number in its shortest form
// ("1.5", "-0.7071"), "True" or "False", "" for nothing.
std::string prop_value_text(const PropValue& value);

class IObjectWithProperties : public std::enable_shared_from_this<IObjectWithProperties> {
 public:
  virtual ~IObjectWithProperties() = default;

  // The user committed Value (the text typed) for the row PropertyName.  The
  // object applies it and may replace Value by the form the row lists from
  // now on; Cancel := true refuses it (the edit field stays open with the
  // typed text).
  virtual void PropertyChange(const std::string& PropertyName, PropValue& Value, bool& Cancel) {
    (void)PropertyName;
    (void)Value;
    (void)Cancel;
  }
  // Adds the object's rows, in display order, with list.AddCategory and
  // list.AddProperty, each with the object itself as the owner.
  virtual void EnumerateProperties(PropList& list) { (void)list; }
  // Why the last PropertyChange was refused, as the user is to read it
  // (the row and the text named); empty when the object gives no reason.
  virtual std::string RefusalReason() const { return {}; }
};
