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
//
// A field takes any single unless it says otherwise with its NumberRange:
// the values that place or change geometry (coordinates, centres, offsets,
// radii, scale factors) and every value that enters a path row (its
// points, cycle values, depth and feed) take only what a drawing holds.
#include <optional>
#include <string>
#include <string_view>

namespace support {

enum class NumberNeed { Any, NotZero, AboveZero, NotNegative };
enum class NumberRange { Single, Drawing };

// The largest distance from the origin, along either axis, that a drawing
// holds: a million units (25 km in inches, a kilometre in millimetres) is
// far beyond any machine's travel, yet small enough that every product the
// commands form from such values (a mirror, a rotation, a scale, the view's
// extents, a CNC word) stays a finite single that Open reads back.  A
// value of an entity or a path element outside it (a coordinate, a centre,
// a depth, a feed) is refused wherever it would enter the drawing: typed,
// read from a drawing or path file, or made by an edit, which is then
// refused whole; Save refuses a table that holds one rather than write a
// file Open would refuse.
inline constexpr double kDrawingLimit = 1.0e6;

// Whether v is a value a drawing holds: finite and within kDrawingLimit
// (NaN fails both comparisons).
inline bool drawing_holds(double v) { return v >= -kDrawingLimit && v <= kDrawingLimit; }

// How the messages name that range: "outside the range a drawing holds
// (-1000000 to 1000000)".
std::string outside_drawing_range();

// The message of an edit refused whole because its result would leave the
// range: "<doing> would put <what> outside the range a drawing holds
// (-1000000 to 1000000): nothing was changed."  (doing: "Mirroring", what:
// "entity 3").
std::string beyond_drawing_message(std::string_view doing, std::string_view what);

// Whether v meets need.
bool meets(float v, NumberNeed need);

// The number the text starts with, as a single; nothing when the text does
// not start with a number or the number is beyond the range (a single, or
// what a drawing holds).  Says nothing: for fields read while the user is
// still typing.
std::optional<float> typed_number(std::string_view text, NumberRange range = NumberRange::Single);

// The message a refused field gets: names the field and shows the text.
// A number beyond the range is told so (for a drawing's range, with the
// range), and so is one too small for a single to tell from 0 where the
// field needs more than 0 ("1e-50").  For a number that does not meet need, says what the field
// needs, then why (a sentence without its full stop; none when empty).  A
// text whose leading number would be taken is told it must be a number
// (for fields that read the whole text: "12abc").
std::string refused_number_message(std::string_view field, std::string_view text, NumberNeed need = NumberNeed::Any,
                                   std::string_view why = {}, NumberRange range = NumberRange::Single);

// typed_number when it meets need, or, for a text it cannot take, a message
// box titled `title` naming `field` (refused_number_message) and nothing.
std::optional<float> program_number(std::string_view text, std::string_view field, const std::string& title,
                                    NumberNeed need = NumberNeed::Any, std::string_view why = {},
                                    NumberRange range = NumberRange::Single);

}  // namespace support
