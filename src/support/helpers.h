#pragma once
// Small helpers many modules call: file names, rounding, the division
// guard, the lenient number parser and the message-box routine of the
// drawing modules.  None keeps state between calls.
#include <string>

namespace Tesk37_X {
// x rounded to n decimals: Int(x * 10^n + 0.5) / 10^n in double, as a single.
float RoundTo(float x, int n);
// x, or 0.000001 when x is exactly 0 (before a division).
float NonZero(float x);
// The file name of name (blanks trimmed) with its extension settled: a
// forced extension (".CNC") replaces everything from the first "."; a
// default one ("CDM") is added only when the name has no ".".  dir receives
// name's folder part, and keeps its value when name has none.  Folder
// separators are "\" and "/"; a drive prefix "C:" also ends a folder part.
std::string QualifyFileName(std::string& dir, const std::string& name, const std::string& ext);
// Splits a full name into its folder (ending in its separator, "\" or "/",
// or a drive prefix "C:") and file name; a bare name gives an empty folder.
void SplitPath(const std::string& full_name, std::string& dir, std::string& file_name);
}  // namespace Tesk37_X

namespace Utilities {
// Lenient text-to-number parser of the dialogs: digits and the first "."
// count, a "-" before any non-zero digit makes the result negative, every
// other character is skipped ("1,234.5" is 1234.5, "1e3" is 13).
double ParseNumber(const std::string& s);
}  // namespace Utilities

namespace Tesk37_A {
// Message box; kind 1 OK, 2 OK/Cancel, 3 Yes/No/Cancel; answer 1..3 in button order.
void ask_user(const std::string& text, int kind, int& answer);
// Reports a negative result code; nothing for 0 or more.
void show_error_code(int code);
}  // namespace Tesk37_A

namespace MWin32API {
// True when name is not empty and names an existing file (not a folder);
// the name is resolved as platform::resolve_path does.
bool FileExists(const std::string& name);
// Mode 2 the busy pointer, 0 the arrow.
void SetBusyPointer(int mode);
}  // namespace MWin32API

namespace Win32API {
// Creates a new empty file with a unique name (prefix, six characters,
// ".tmp") in dir (the temporary folder when empty) and returns its full
// name; "" when it cannot be created.
std::string GetTempFileName(const std::string& dir, const std::string& prefix);
}  // namespace Win32API
