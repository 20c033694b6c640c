/*
 * Turns typed text into a single fit for a CNC program, or into the message that says why it was
 * refused. program_number reads with typed_number and checks with meets; on a refusal,
 * refused_number_message finds the reason again from the same text, need and range. The tests in
 * both places must therefore agree, or a refused text is given the wrong reason.
 */
#include "support/number_field.h"

#include <cmath>
#include <limits>

#include "support/ui.h"
#include "support/vb.h"

namespace support {

bool meets(float v, NumberNeed need) {
  switch (need) {
    case NumberNeed::NotZero: return v != 0;
    case NumberNeed::AboveZero: return v > 0;
    case NumberNeed::NotNegative: return v >= 0;
    case NumberNeed::Any: break;
  }
  return true;
}

std::string outside_drawing_range() {
  const std::string limit = std::to_string(static_cast<long>(kDrawingLimit));
  return "outside the range a drawing holds (-" + limit + " to " + limit + ")";
}

std::string beyond_drawing_message(std::string_view doing, std::string_view what) {
  return std::string(doing) + " would put " + std::string(what) + " " + outside_drawing_range() +
         ": nothing was changed.";
}

std::optional<float> typed_number(std::string_view text, NumberRange range) {
  const auto v = vb::LeadingNumber(text);
  if (!v) return std::nullopt;
  // Checked on the double, before the cast: 1e39 is beyond the largest single, about 3.4e38, and
  // converting it would be undefined.
  const bool held = range == NumberRange::Drawing ? drawing_holds(*v)
                                                  : std::fabs(*v) <= std::numeric_limits<float>::max();
  if (!held) return std::nullopt;
  return static_cast<float>(*v);
}

namespace {

const char* need_phrase(NumberNeed need) {
  switch (need) {
    case NumberNeed::NotZero: return " must not be 0";
    case NumberNeed::AboveZero: return " must be above 0";
    case NumberNeed::NotNegative: return " must not be negative";
    case NumberNeed::Any: break;
  }
  return "";
}

}  // namespace

std::string refused_number_message(std::string_view field, std::string_view text, NumberNeed need,
                                   std::string_view why, NumberRange range) {
  const std::string shown = "\"" + std::string(text) + "\"";
  const auto leading = vb::LeadingNumber(text);
  // Comes first so that the casts below only see numbers that fit a single.
  if (leading && !typed_number(text, range)) {
    const std::string beyond = range == NumberRange::Drawing ? " is " + outside_drawing_range() : " is too large";
    return std::string(field) + beyond + ": " + shown + " was not stored.";
  }
  // The double is not 0 but its single is, as with 1e-50. Under AboveZero this gives "too small"
  // instead of "must be above 0", which would puzzle a user who typed a positive number. Under
  // NotNegative a 0 passes, so this branch is not taken.
  if (leading && *leading != 0 && static_cast<float>(*leading) == 0 && !meets(0, need))
    return std::string(field) + " is too small: " + shown + " was not stored.";
  if (leading && !meets(static_cast<float>(*leading), need)) {
    const std::string reason = why.empty() ? "" : std::string(why) + ".  ";
    return std::string(field) + need_phrase(need) + ": " + reason + shown + " was not stored.";
  }
  // No number, or a number followed by what a field read as a whole refuses.
  return std::string(field) + " must be a number: " + shown + " was not stored.";
}

std::optional<float> program_number(std::string_view text, std::string_view field, const std::string& title,
                                    NumberNeed need, std::string_view why, NumberRange range) {
  if (const auto v = typed_number(text, range); v && meets(*v, need)) return v;
  msg_box(refused_number_message(field, text, need, why, range), MsgButtons::OK, MsgIcon::Exclamation, title);
  return std::nullopt;
}

}  // namespace support
