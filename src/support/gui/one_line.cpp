/*
 * Gives a box a validator that rewrites its input instead of rejecting it.
 */
#include "support/gui/one_line.h"

#include <QLineEdit>
#include <QValidator>

namespace QB {

namespace {

class OneLineValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override {
    if (input.contains(u'\r') || input.contains(u'\n')) {
      // The cursor stays after what was before it.
      QString before = input.left(pos);
      QString after = input.mid(pos);
      for (QString* part : {&before, &after}) {
        // The pair goes first, or CR LF would become two blanks. "ab\r\ncd" with the cursor at 4
        // becomes "ab cd" with it at 3.
        part->replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        part->replace(u'\r', u' ');
        part->replace(u'\n', u' ');
      }
      input = before + after;
      pos = static_cast<int>(before.size());
    }
    return Acceptable;
  }
};

}  // namespace

// The box is the validator's parent and deletes it; setValidator() alone takes no ownership.
void OneLine(QLineEdit* box) { box->setValidator(new OneLineValidator(box)); }

}  // namespace QB
