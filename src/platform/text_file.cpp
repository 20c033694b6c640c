#include "platform/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>

#include "platform/program_folder.h"
#include "platform/replace_together.h"

namespace platform {
namespace {

// Code points of the bytes 0x80..0x9F; the unassigned ones stand for the
// control character of their own number.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes one UTF-8 character at s[i]; returns its length, 0 when the
// bytes there are not a well-formed character.
size_t decode_utf8(std::string_view s, size_t i, char32_t& c) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  size_t len;
  char32_t min;
  if (b0 < 0x80) {
    c = b0;
    return 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2, c = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, c = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, c = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b & 0x3F);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return len;
}

char to_cp1252_byte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (int k = 0; k < 32; ++k)
    if (kHigh[k] == c) return static_cast<char>(0x80 + k);
  return '?';
}

[[noreturn]] void fail(int err, const std::string& path) {
  throw std::system_error(err, std::generic_category(), path);
}

}  // namespace

// Writes all bytes to fd; returns 0 or the errno of the failure.
int write_all(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<size_t>(n);
  }
  return 0;
}

std::string from_cp1252(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    append_utf8(out, b >= 0x80 && b <= 0x9F ? kHigh[b - 0x80] : b);
  }
  return out;
}

std::string to_cp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    char32_t c = 0;
    const size_t len = decode_utf8(utf8, i, c);
    out += len ? to_cp1252_byte(c) : '?';
    i += len ? len : 1;
  }
  return out;
}

bool next_line(std::string_view bytes, size_t& pos, std::string_view& line) {
  if (pos >= bytes.size()) return false;
  const char* const end = bytes.data() + bytes.size();
  const char* const start = bytes.data() + pos;
  // The line ends at the first CR (alone or the first half of CR LF) or
  // LF.  Both are looked for one stretch of the text at a time: searched
  // for in the whole rest, the line end a file does not use would be
  // looked for to the file's end at every line.
  constexpr size_t kStretch = 256;
  const char* line_end = end;
  for (const char* from = start; from < end; from += kStretch) {
    const size_t n = std::min(kStretch, static_cast<size_t>(end - from));
    const auto* lf = static_cast<const char*>(std::memchr(from, '\n', n));
    const size_t before_lf = lf ? static_cast<size_t>(lf - from) : n;
    const auto* cr = static_cast<const char*>(std::memchr(from, '\r', before_lf));
    if (cr || lf) {
      line_end = cr ? cr : lf;
      break;
    }
  }
  line = std::string_view(start, static_cast<size_t>(line_end - start));
  const char* next = end;
  if (line_end != end) {
    const bool cr_lf = *line_end == '\r' && line_end + 1 < end && line_end[1] == '\n';
    next = line_end + (cr_lf ? 2 : 1);
  }
  pos = static_cast<size_t>(next - bytes.data());
  return true;
}

std::vector<std::string_view> split_lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  size_t pos = 0;
  std::string_view line;
  while (next_line(bytes, pos, line)) lines.push_back(line);
  return lines;
}

std::vector<std::string> read_lines(const std::string& path, const ReadLimit& limit, Encoding encoding) {
  const FileBytes bytes = read_bytes(path, limit);
  std::vector<std::string> lines;
  for (std::string_view line : split_lines(bytes))
    lines.push_back(encoding == Encoding::Utf8 ? std::string(line) : from_cp1252(line));
  return lines;
}

void TextWriter::write(std::string_view utf8) {
  if (encoding_ == Encoding::Utf8)
    bytes_ += utf8;
  else
    bytes_ += to_cp1252(utf8);
}

void TextWriter::write_line(std::string_view utf8) {
  write(utf8);
  bytes_ += "\r\n";
}

void TextWriter::commit(const std::string& path) const { write_file_atomic(path, bytes_); }

void append_text(const std::string& path, std::string_view utf8) {
  const std::string name = resolve_path(path);
  const int fd = ::open(name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) fail(errno, path);
  int err = write_all(fd, to_cp1252(utf8));
  if (::close(fd) != 0 && !err) err = errno;
  if (err) fail(err, path);
}

}  // namespace platform
