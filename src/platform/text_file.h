#pragma once
// Text files of the program.  The program holds its text as UTF-8; its
// files are Windows-1252 inside (the recent-file list UTF-8, see
// Encoding), with CR LF line ends.  Conversion happens here, at the file
// boundary, and nowhere else.
//
// Failures throw std::system_error carrying errno, whose what() reads
// "<file name>: <system error text>".
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/plain_file.h"

namespace platform {

// Windows-1252 bytes to UTF-8.  The five unassigned bytes (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the control characters of the same number.
std::string from_cp1252(std::string_view bytes);
// UTF-8 to Windows-1252; a character that Windows-1252 cannot hold, and
// every byte of a malformed sequence, becomes "?".
std::string to_cp1252(std::string_view utf8);

// What the bytes of a text file are: Windows-1252, the program's own
// files, converted at the boundary; or UTF-8, for files that must keep any
// text (paths of the file system), taken and written as they are.
enum class Encoding { Windows1252, Utf8 };

// The lines of a text file, converted to UTF-8 and without their line ends
// (CR LF, LF or a lone CR).  A last line without a line end still counts;
// a file ending in a line end has no empty line after it.  The file is read
// as read_bytes reads it (plain_file.h: the name resolved, only a plain
// file within the limit).  With Encoding::Utf8 the lines are the file's
// bytes unchanged.
std::vector<std::string> read_lines(const std::string& path, const ReadLimit& limit,
                                    Encoding encoding = Encoding::Windows1252);

// The lines of a text's bytes as read_lines takes them, still in the file's
// code page: without their line ends (CR LF, LF or a lone CR), a last line
// without a line end counted, none after a final line end.
std::vector<std::string_view> split_lines(std::string_view bytes);
// The same one line at a time: the line starting at pos, and pos moved to
// the next one; false when there is none.
bool next_line(std::string_view bytes, size_t& pos, std::string_view& line);

// Collects the text of a file and writes it in one go.  A failed save never
// costs the old file: commit() writes a temporary file in the same folder
// and renames it over the target only when everything was written.
class TextWriter {
 public:
  explicit TextWriter(Encoding encoding = Encoding::Windows1252) : encoding_(encoding) {}
  // Text without a line end.
  void write(std::string_view utf8);
  // Text and CR LF.
  void write_line(std::string_view utf8 = {});
  // The file's bytes so far.
  const std::string& bytes() const { return bytes_; }
  // Writes the file atomically (see write_file_atomic, replace_together.h).
  void commit(const std::string& path) const;

 private:
  Encoding encoding_;
  std::string bytes_;
};

// Writes all bytes to an open file; answers 0 or the errno of the failure.
int write_all(int fd, std::string_view bytes);

// Appends UTF-8 text (converted, line ends as given) at the end of a file,
// creating it when missing.
void append_text(const std::string& path, std::string_view utf8);

}  // namespace platform
