#pragma once
// Reading and writing the document's small text files (setup, defaults,
// configuration) on top of the platform's text-file layer, with the checks
// that tell a damaged or foreign file from a good one.  A file that cannot
// be read or written raises the system's error for it (errors.h).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/plain_file.h"
#include "support/errors.h"

namespace document {

// The error a document file whose content is damaged or foreign raises: an
// application-range error, so the user sees its text as a plain message
// (which file, which line, what is wrong) and the file changes nothing.
inline constexpr int32_t kErrBadDocumentFile = HuntERR31::APP_ERROR_FIRST + 100;
[[noreturn]] void raise_bad_file(const std::string& description);


struct TextLines {
  std::vector<std::string> lines;  // UTF-8, without line ends
  bool ends_with_line_end = true;  // false when the last line was cut off
};

// The lines of a text file, read as platform::read_bytes reads a file (only
// a plain file, of at most the limit's bytes).  A file holding bytes that
// no text file of the program holds (NUL and other control characters but
// tab) is refused.
TextLines read_text_lines(const std::string& path, const platform::ReadLimit& limit);

// The items of a text file as the classic sequential read takes them: an
// item ends at a comma or a line end, leading blanks are skipped, trailing
// blanks dropped, and an item that starts with a double quote runs to the
// closing quote (which is removed); the rest up to the next comma is
// skipped.  Blank lines hold no item.
std::vector<std::string> read_text_items(const std::string& path, const platform::ReadLimit& limit);

// Replaces the file with these lines, each ended by CR LF, in one go (a
// failed write leaves the old file as it was).
void write_text_lines(const std::string& path, const std::vector<std::string>& lines);

}  // namespace document
