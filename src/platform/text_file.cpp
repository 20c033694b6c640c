#include "platform/text_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/program_folder.h"

namespace fs = std::filesystem;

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

}  // namespace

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

FileBytes read_bytes(const std::string& path) {
  const std::string name = resolve_path(path);
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail(errno, path);
  auto read_into = [&](char* at, size_t room) {
    for (;;) {
      const ssize_t n = ::read(fd, at, room);
      if (n >= 0) return static_cast<size_t>(n);
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      fail(err, path);
    }
  };
  // Storage of the size the file has now (left uninitialised: the read
  // fills it), grown should the file grow meanwhile, until its end.
  FileBytes bytes;
  struct stat st {};
  size_t room = ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
  bytes.data_.reset(new char[room + 1]);
  ++room;
  for (;;) {
    if (bytes.size_ == room) {
      std::unique_ptr<char[]> larger(new char[room * 2]);
      std::memcpy(larger.get(), bytes.data_.get(), bytes.size_);
      bytes.data_ = std::move(larger);
      room *= 2;
    }
    const size_t n = read_into(bytes.data_.get() + bytes.size_, room - bytes.size_);
    if (n == 0) break;
    bytes.size_ += n;
  }
  ::close(fd);
  return bytes;
}

bool next_line(std::string_view bytes, size_t& pos, std::string_view& line) {
  if (pos >= bytes.size()) return false;
  const char* const end = bytes.data() + bytes.size();
  const char* const start = bytes.data() + pos;
  // The next line feed, and a carriage return before it (ending the line
  // there, alone or as the first half of CR LF).
  const auto* lf = static_cast<const char*>(std::memchr(start, '\n', static_cast<size_t>(end - start)));
  const char* const stop = lf ? lf : end;
  const auto* cr = static_cast<const char*>(std::memchr(start, '\r', static_cast<size_t>(stop - start)));
  const char* const line_end = cr ? cr : stop;
  line = std::string_view(start, static_cast<size_t>(line_end - start));
  const char* next = end;
  if (cr) next = cr + 1 < end && cr[1] == '\n' ? cr + 2 : cr + 1;
  else if (lf) next = lf + 1;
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

std::vector<std::string> read_lines(const std::string& path, Encoding encoding) {
  const FileBytes bytes = read_bytes(path);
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

namespace {

// One file of a replacement while it is under way.
struct Pending {
  std::string path;         // as the caller named it (for messages)
  fs::path target;          // the file replaced (a link's own target)
  bool remove = false;      // the target is removed, not written
  std::string temp;         // the new contents, complete, beside the target
  std::string backup;       // a second name of the old file while others may still fail
  bool replaced = false;    // the target now holds the new contents (or is gone)
  bool existed = false;
};

// The file a name stands for: resolved in any letter case, and through a
// link to the file it points to (the link stays).
fs::path target_of(const std::string& path) {
  fs::path target = resolve_path(path);
  std::error_code ec;
  if (fs::is_symlink(target, ec)) {
    const fs::path real = fs::canonical(target, ec);
    if (!ec) target = real;
  }
  return target;
}

std::string beside(const fs::path& target, const char* suffix) {
  const fs::path folder = target.parent_path();
  return ((folder.empty() ? fs::path(".") : folder) / ("." + target.filename().string() + suffix)).string();
}

// Writes the bytes to a new temporary file beside the target, flushed to
// disk, with the target's permissions (or the default ones); 0 or errno.
int write_temp(Pending& p, std::string_view bytes, bool sync) {
  p.temp = beside(p.target, ".XXXXXX");
  const int fd = ::mkstemp(p.temp.data());
  if (fd < 0) {
    const int err = errno;
    p.temp.clear();
    return err;
  }
  struct stat st {};
  mode_t mode;
  if (::stat(p.target.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  int err = write_all(fd, bytes);
  if (!err && ::fchmod(fd, mode) != 0) err = errno;
  if (!err && sync && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  return err;
}

// Keeps the old file under a second name, so that it can be put back; a
// file system without hard links gets it moved aside instead.  0 or errno.
int keep_old(Pending& p) {
  std::string name = beside(p.target, ".old.XXXXXX");
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return errno;
  ::close(fd);
  ::unlink(name.c_str());
  if (::link(p.target.c_str(), name.c_str()) == 0) {
    p.backup = name;
    return 0;
  }
  if (::rename(p.target.c_str(), name.c_str()) != 0) return errno;
  p.backup = name;
  return 0;
}

void sync_folder(const fs::path& target) {
  // Best effort: some file systems refuse.
  const fs::path folder = target.parent_path();
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

// One file of a replacement as the caller gave it: its new bytes (none to
// remove it), read where the caller holds them.
struct Replacement {
  const std::string* path;
  std::optional<std::string_view> bytes;
};

void replace(const std::vector<Replacement>& files, bool sync = true) {
  std::vector<Pending> pending;
  pending.reserve(files.size());
  auto discard_temps = [&] {
    for (const Pending& p : pending)
      if (!p.temp.empty() && !p.replaced) ::unlink(p.temp.c_str());
  };
  // Every new file is complete on disk before any old one is touched.
  for (const Replacement& f : files) {
    Pending& p = pending.emplace_back();
    p.path = *f.path;
    p.target = target_of(*f.path);
    p.remove = !f.bytes.has_value();
    struct stat st {};
    p.existed = ::lstat(p.target.c_str(), &st) == 0;
    if (p.remove) continue;
    if (const int err = write_temp(p, *f.bytes, sync)) {
      discard_temps();
      fail(err, *f.path);
    }
  }
  // Then they take the old ones' places, in order.  When one cannot, those
  // already replaced get their old files back.
  for (size_t i = 0; i < pending.size(); ++i) {
    Pending& p = pending[i];
    // The last one's old file needs no keeping: nothing after it can fail.
    int err = p.existed && i + 1 < pending.size() ? keep_old(p) : 0;
    if (!err && !p.remove && ::rename(p.temp.c_str(), p.target.c_str()) != 0) err = errno;
    // A file to remove may already have been moved aside by keep_old.
    if (!err && p.remove && p.existed && ::unlink(p.target.c_str()) != 0 && errno != ENOENT) err = errno;
    if (!err) {
      p.replaced = true;
      continue;
    }
    for (size_t k = i + 1; k-- > 0;) {
      Pending& back = pending[k];
      if (!back.backup.empty()) {
        ::rename(back.backup.c_str(), back.target.c_str());
      } else if (back.replaced && !back.existed) {
        ::unlink(back.target.c_str());
      }
    }
    discard_temps();
    fail(err, p.path);
  }
  std::vector<fs::path> synced;
  for (const Pending& p : pending) {
    if (!p.backup.empty()) ::unlink(p.backup.c_str());
    // Each folder once: a drawing and its path file share theirs.
    if (!sync || std::find(synced.begin(), synced.end(), p.target.parent_path()) != synced.end()) continue;
    sync_folder(p.target);
    synced.push_back(p.target.parent_path());
  }
}

}  // namespace

void replace_files_together(const std::vector<FileReplacement>& files) {
  std::vector<Replacement> views;
  views.reserve(files.size());
  for (const FileReplacement& f : files) {
    views.push_back({&f.path, std::nullopt});
    if (f.bytes) views.back().bytes = std::string_view(*f.bytes);
  }
  replace(views);
}

void write_file_atomic(const std::string& path, std::string_view bytes) { replace({{&path, bytes}}); }

void replace_file(const std::string& path, std::string_view bytes) { replace({{&path, bytes}}, false); }

void append_text(const std::string& path, std::string_view utf8) {
  const std::string name = resolve_path(path);
  const int fd = ::open(name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) fail(errno, path);
  int err = write_all(fd, to_cp1252(utf8));
  if (::close(fd) != 0 && !err) err = errno;
  if (err) fail(err, path);
}

}  // namespace platform
