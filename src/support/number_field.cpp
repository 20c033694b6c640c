#include "support/number_field.h"

#include <cmath>
#include <limits>

#include "support/ui.h"
#include "support/vb.h"

namespace support {

std::optional<float> typed_number(std::string_view text) {
  const auto v = vb::LeadingNumber(text);
  if (!v || !(std::fabs(*v) <= std::numeric_limits<float>::max())) return std::nullopt;
  return static_cast<float>(*v);
}

std::string refused_number_message(std::string_view field, std::string_view text) {
  const std::string shown = "\"" + std::string(text) + "\"";
  if (vb::LeadingNumber(text)) return std::string(field) + " is too large: " + shown + " was not stored.";
  return std::string(field) + " must be a number: " + shown + " was not stored.";
}

std::optional<float> program_number(std::string_view text, std::string_view field, const std::string& title) {
  if (const auto v = typed_number(text)) return v;
  msg_box(refused_number_message(field, text), MsgButtons::OK, MsgIcon::Exclamation, title);
  return std::nullopt;
}

}  // namespace support
