#pragma once
// Numbers typed into the fields of dialogs whose values go into CNC
// programs: positions, depths, feeds, speeds, cycle values, tool sizes.
//
// The text is read leniently, as every number box reads it: blanks are
// skipped and the number the text starts with counts ("1.5 in" reads 1.5).
// A text that does not start with a number is not read as 0, which would
// reach the program as a depth, a feed or a height nobody asked for: it is
// refused, with a message naming the field, and nothing is stored.
//
// Some values have no meaning at or below 0 (a diameter, a feed, a
// tolerance) or below 0 (a dwell, a clearance), and a step that must
// advance cannot be 0: a field says so with its NumberNeed, and a number
// that does not meet it is refused the same way.  Depths are negative by
// the program's convention and need nothing.
#include <optional>
#include <string>
#include <string_view>

namespace support {

enum class NumberNeed { Any, NotZero, AboveZero, NotNegative };

// The largest distance from the origin, along either axis, that a drawing
// holds: a million units (25 km in inches, a kilometre in millimetres) is
// far beyond any machine's travel, yet small enough that every product the
// commands form from such values (a mirror, a rotation, a scale, the view's
// extents, a CNC word) stays a finite single that Open reads back.  A
// coordinate, centre, depth or path value outside it is refused wherever it
// would enter the drawing: typed, read from a file or made by an edit.
inline constexpr double kDrawingLimit = 1.0e6;

// Whether v is a value a drawing holds: finite and within kDrawingLimit.
inline bool drawing_holds(double v) { return v >= -kDrawingLimit && v <= kDrawingLimit; }

// Whether v meets need.
bool meets(float v, NumberNeed need);

// The number the text starts with, as a single; nothing when the text does
// not start with a number or the number is beyond a single.  Says nothing:
// for fields read while the user is still typing.
std::optional<float> typed_number(std::string_view text);

// The message a refused field gets: names the field and shows the text.
// For a number that does not meet need, says what the field needs, then
// why (a sentence without its full stop; none when empty).  A text whose
// leading number would be taken is told it must be a number (for fields
// that read the whole text: "12abc").
std::string refused_number_message(std::string_view field, std::string_view text, NumberNeed need = NumberNeed::Any,
                                   std::string_view why = {});

// typed_number when it meets need, or, for a text it cannot take, a message
// box titled `title` naming `field` (refused_number_message) and nothing.
std::optional<float> program_number(std::string_view text, std::string_view field, const std::string& title,
                                    NumberNeed need = NumberNeed::Any, std::string_view why = {});

}  // namespace support
