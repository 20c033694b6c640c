#pragma once
// Number boxes of dialogs whose values go into CNC programs
// (support/number_field.h): a text that is no number is refused and the
// box keeps the focus, its text selected, so that the user mends it there.
#include <optional>
#include <string>

#include "support/number_field.h"

class QLineEdit;

namespace QB {

// The box's number (support::program_number); refused: nothing, and the
// box has the focus with its whole text selected.
std::optional<float> ProgramNumber(QLineEdit* box, const std::string& field, const std::string& title,
                                   support::NumberNeed need = support::NumberNeed::Any,
                                   support::NumberRange range = support::NumberRange::Single);

}  // namespace QB
