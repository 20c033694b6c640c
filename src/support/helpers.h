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
// The file name of name with its extension settled; dir receives name's folder part.
std::string QualifyFileName(std::string& dir, const std::string& name, const std::string& ext);
// Splits a full name into its folder (ending in the separator) and file name.
void SplitPath(const std::string& full_name, std::string& dir, std::string& file_name);
}  // namespace Tesk37_X

namespace Utilities {
// Lenient text-to-number parser of the dialogs.
double ParseNumber(const std::string& s);
}  // namespace Utilities

namespace Tesk37_A {
// Message box; kind 1 OK, 2 OK/Cancel, 3 Yes/No/Cancel; answer 1..3 in button order.
void ask_user(const std::string& text, int kind, int& answer);
// Reports a negative result code; nothing for 0 or more.
void show_error_code(int code);
}  // namespace Tesk37_A

namespace MWin32API {
// True when name is not empty and names an existing file (not a folder).
bool FileExists(const std::string& name);
// Mode 2 the busy pointer, 0 the arrow.
void SetBusyPointer(int mode);
}  // namespace MWin32API

namespace Win32API {
// Creates a new empty file with a unique name in dir (the temporary folder
// when empty) and returns its full name.
std::string GetTempFileName(const std::string& dir, const std::string& prefix);
}  // namespace Win32API
