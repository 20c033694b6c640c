#pragma once
// Numbers typed into the fields of dialogs whose values go into CNC
// programs: positions, depths, feeds, speeds, cycle values, tool sizes.
//
// The text is read leniently, as every number box reads it: blanks are
// skipped and the number the text starts with counts ("1.5 in" reads 1.5).
// A text that does not start with a number is not read as 0, which would
// reach the program as a depth, a feed or a height nobody asked for: it is
// refused, with a message naming the field, and nothing is stored.
#include <optional>
#include <string>
#include <string_view>

namespace support {

// The number the text starts with, as a single; nothing when the text does
// not start with a number or the number is beyond a single.  Says nothing:
// for fields read while the user is still typing.
std::optional<float> typed_number(std::string_view text);

// The message a refused field gets: names the field and shows the text.
std::string refused_number_message(std::string_view field, std::string_view text);

// typed_number, or, for a text it cannot read, a message box titled `title`
// naming `field` (refused_number_message) and nothing.
std::optional<float> program_number(std::string_view text, std::string_view field, const std::string& title);

}  // namespace support
