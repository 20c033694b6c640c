/*
 * Reads a box through support::program_number() and, when no value comes back, puts the user back
 * into the box ready to overtype.
 */
#include "support/gui/number_field.h"

#include <QLineEdit>

#include "support/number_field.h"

namespace QB {

std::optional<float> ProgramNumber(QLineEdit* box, const std::string& field, const std::string& title,
                                   support::NumberNeed need, support::NumberRange range) {
  const auto v = support::program_number(box->text().toStdString(), field, title, need, {}, range);
  if (!v) {
    box->setFocus();
    box->selectAll();
  }
  return v;
}

}  // namespace QB
