#pragma once
// Exact number and text helpers.  Every file writer, dialog and the CNC
// writer formats numbers through these, so that the text they produce is
// the same, digit for digit, wherever it is written.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vb {

// Format(value, pattern) with "#", "0", "." and literal text ("##0.00000",
// "####", "###.####" ...): the integer part is never cut, "#" digits are
// optional ("###" of 0 is ""), halves round away from zero on the decimal
// value.  A float is first turned into its shortest text (CStr) and that
// text is rounded; a value that rounds to zero is written without a minus.
// A pattern's decimal point is always written ("###.####" of 45 is "45.").
// Literal text may be quoted ("..") or escaped (\x).  Sections separated by
// ";" apply to positive, negative and zero values ("###.####;;0" writes 0
// as "0"); an empty or missing section falls back to the first.  An empty
// pattern gives the shortest text.
std::string Format(float value, std::string_view pattern);
// The same for a double (its shortest text of at most 15 significant digits).
std::string FormatD(double value, std::string_view pattern);

// Format appending to a text: the writers build a whole file in one buffer.
void AppendFormat(std::string& out, float value, std::string_view pattern);

// Shortest text of a single: at most 7 significant digits, no leading blank,
// exponent form for extremes (as the classic CStr of a single).
std::string CStr(float value);
// CStr appending to a text; true when the text appended reads back as
// exactly the same single.
bool AppendCStr(std::string& out, float value);
// CStr written at out, which has room for kCStrRoom characters; the end of
// the text returned, reads_back set as AppendCStr answers.
inline constexpr int kCStrRoom = 24;
char* WriteCStr(char* out, float value, bool& reads_back);
// The drawing and path files' form of a single: CStr's text when it reads
// back as exactly the same single, else the shortest text that does, as
// to_chars writes it with a capital E ("1.2345678E-05").  Written at out,
// which has room for kCStrRoom characters; the end returned.
char* WriteSingleExact(char* out, float value);
// Shortest text of a double: at most 15 significant digits.
std::string CStrD(double value);
// Str$: the shortest text with one leading blank when not negative
// (" 1.5", " 0.5", "-0.25").
std::string Str(float value);
std::string StrD(double value);

// Val: the leading number of a text (blanks skipped, stops at the first
// character that cannot continue it); 0 when there is none.
double Val(std::string_view text);
// The number Val reads, or nothing when the text does not start with one
// (after blanks and a sign, a digit or a point and a digit).
std::optional<double> LeadingNumber(std::string_view text);
// IsNumeric / CDbl: whether the whole text reads as one number (blanks
// around it, an optional sign, digits with at most one decimal point, an
// optional exponent), and that number; CDbl of any other text throws
// support::VbError 13 "Type mismatch".
bool IsNumeric(std::string_view text);
double CDbl(std::string_view text);

// CInt/CLng: round half to even; a result out of range throws
// std::overflow_error("Overflow").  Int: floor.
int16_t CInt(double value);
int32_t CLng(double value);
double Int(double value);
// Integer division "\" and Mod, both truncating (Mod has the dividend's
// sign); a zero divisor throws std::domain_error("Division by zero").
int32_t IntDiv(int32_t a, int32_t b);
int32_t Mod(int32_t a, int32_t b);

// Text helpers with the classic semantics.
std::string Trim(std::string_view s);
std::string UCase(std::string_view s);
std::string LCase(std::string_view s);

// Dates as "MM-DD-YYYY", "HH:mm:ss" and "MM/dd/yy HH:mm:ss" from the
// program's clock (support/clock.h).
std::string DateText();
std::string TimeText();
std::string DateTimeText();

}  // namespace vb
