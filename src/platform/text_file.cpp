#include "platform/text_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>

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

// --- Replacing files ----------------------------------------------------------
//
// A new file is written complete under a name of our own beside its target,
// flushed to disk, and only then renamed over the target, so that the
// target holds the old file or the new one whole.
//
// Files that belong together (a drawing and its path file) need one step
// more: a crash between their renames would pair the new drawing with the
// old paths.  Their replacement keeps a journal beside the first target:
//
//   1. every new file is written beside its target;
//   2. the journal is written, naming each target with the new file (by
//      its inode) that takes its place, or saying that the target goes;
//      the new files and the journal are flushed, then the folder, so that
//      their names are on the disk too.  From here the replacement counts
//      as done;
//   3. the new files are renamed over their targets, the targets that go
//      are removed, in order;
//   4. the folder is flushed and the journal removed.
//
// Whoever next opens or saves those files (recover_files_together) and
// finds a journal completes steps 3 and 4 for the entries not yet done: a
// new file still beside its target takes its place, a target to go is
// removed.  Only when a new file is neither beside its target nor in its
// place, or the journal is cut short (the stop came before step 2 reached
// the disk, so no target was touched), is the journal dropped instead.  So
// after a crash anywhere the files are all old or all new, and then
// nothing of ours is left beside them.  A journal that outlives its
// replacement (its removal lost in a power cut) finds every target holding
// the inode it names, and is only removed.
//
// Our names are ".~FM", 16 hex digits of a hash of the target's name and
// ".new" or ".jnl": 24 bytes, so they fit beside any name the file system
// allows, and a replacement stopped before step 2 leaves at most one new
// file per target, which the next replacement of that target writes over
// (and the next open removes).

namespace {

FileCallHook& file_call_hook() {
  static FileCallHook hook;
  return hook;
}

// Asks the test hook about a call: 0 to go on, or the errno it fails with.
int ask_hook(FileCall call, const std::string& path, const std::string& to = {}) {
  const FileCallHook& hook = file_call_hook();
  return hook ? hook({call, path, to}) : 0;
}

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

fs::path folder_of(const fs::path& target) {
  const fs::path folder = target.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

// One of our names beside a target (see above).
fs::path own_name(const fs::path& target, const char* suffix) {
  uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : target.filename().string()) h = (h ^ c) * 1099511628211ull;
  char hex[17];
  for (int i = 15; i >= 0; --i, h >>= 4) hex[i] = "0123456789abcdef"[h & 15];
  hex[16] = '\0';
  return folder_of(target) / (std::string(".~FM") + hex + suffix);
}

// The permissions a new file for the target takes: the target's own, or
// the default ones.
mode_t mode_for(const fs::path& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

bool inode_of(const fs::path& name, ino_t& ino) {
  struct stat st {};
  if (::lstat(name.c_str(), &st) != 0) return false;
  ino = st.st_ino;
  return true;
}

// The file system calls of a replacement, each 0 or its errno.

// Creates a file of ours with exactly these bytes (any earlier one of that
// name replaced) and starts writing them to disk; its descriptor to fd and
// its inode to ino.  On failure nothing of it is left.
int start_new(const fs::path& name, std::string_view bytes, mode_t mode, int& fd, ino_t* ino = nullptr) {
  if (const int err = ask_hook(FileCall::Write, name)) return err;
  ::unlink(name.c_str());
  fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  int err = write_all(fd, bytes);
  if (!err && ::fchmod(fd, mode) != 0) err = errno;
  struct stat st {};
  if (!err && ino) err = ::fstat(fd, &st) == 0 ? 0 : errno;
  if (!err && ino) *ino = st.st_ino;
  if (err) {
    ::close(fd);
    ::unlink(name.c_str());
    fd = -1;
    return err;
  }
  // The disk may start now: several files' flushes then overlap.
  ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  return 0;
}

// Flushes a file start_new began to disk (when sync) and closes it.  On
// failure it is removed.
int finish_new(const fs::path& name, int fd, bool sync) {
  int err = sync ? ask_hook(FileCall::Sync, name) : 0;
  if (!err && sync && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  if (err) ::unlink(name.c_str());
  return err;
}

int write_new(const fs::path& name, std::string_view bytes, mode_t mode, bool sync) {
  int fd = -1;
  if (const int err = start_new(name, bytes, mode, fd)) return err;
  return finish_new(name, fd, sync);
}

int rename_over(const fs::path& from, const fs::path& to) {
  if (const int err = ask_hook(FileCall::Rename, from, to)) return err;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// A file that is already gone counts as removed.
int remove_file(const fs::path& name) {
  if (const int err = ask_hook(FileCall::Remove, name)) return err;
  return ::unlink(name.c_str()) == 0 || errno == ENOENT ? 0 : errno;
}

// Flushes a folder's names to disk.  Some file systems refuse to flush a
// folder, and a folder may be writable but not readable: only a failing
// disk counts as a failure.
int sync_folder(const fs::path& folder) {
  if (const int err = ask_hook(FileCall::SyncFolder, folder)) return err;
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return 0;
  const int err = ::fsync(dir) == 0 ? 0 : errno;
  ::close(dir);
  return err == EIO ? EIO : 0;
}

int sync_folders(const std::vector<fs::path>& folders) {
  for (const fs::path& f : folders)
    if (const int err = sync_folder(f)) return err;
  return 0;
}

void add_folder(std::vector<fs::path>& folders, const fs::path& name) {
  const fs::path f = folder_of(name);
  if (std::find(folders.begin(), folders.end(), f) == folders.end()) folders.push_back(f);
}

// --- The journal --------------------------------------------------------------

constexpr std::string_view kJournalHead = "Ferrowen files replaced together 1\n";
constexpr std::string_view kJournalEnd = "end\n";

// One target of a replacement.
struct Entry {
  fs::path target;
  bool goes = false;    // the target is removed, not written
  fs::path temp;        // the new file beside the target
  ino_t ino = 0;        // the new file's inode
};

// "new <inode> <length> <name>" or "gone 0 <length> <name>" a line; the
// name is the target's own beside the journal, its whole path elsewhere
// (the length keeps any byte a name may hold).
std::string journal_text(const std::vector<Entry>& entries, const fs::path& journal) {
  std::string text(kJournalHead);
  for (const Entry& e : entries) {
    const std::string name =
        folder_of(e.target) == folder_of(journal) ? e.target.filename().string() : e.target.string();
    text += e.goes ? "gone 0 " : "new " + std::to_string(e.ino) + " ";
    text += std::to_string(name.size()) + " " + name + "\n";
  }
  text += kJournalEnd;
  return text;
}

// Reads a journal into entries: 0 when it is whole, -1 when it is not (a
// stop while it was being written), or the errno of a journal that cannot
// be read.
int read_journal(const fs::path& journal, std::vector<Entry>& entries) {
  std::string text;
  const int fd = ::open(journal.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  char buf[4096];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      return err;
    }
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  std::string_view rest = text;
  if (!rest.starts_with(kJournalHead)) return -1;
  rest.remove_prefix(kJournalHead.size());
  auto number = [&](uint64_t& v) {
    const auto [p, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), v);
    if (ec != std::errc() || p == rest.data() + rest.size() || *p != ' ') return false;
    rest.remove_prefix(static_cast<size_t>(p - rest.data()) + 1);
    return true;
  };
  while (rest != kJournalEnd) {
    Entry e;
    if (rest.starts_with("gone ")) {
      e.goes = true;
    } else if (!rest.starts_with("new ")) {
      return -1;
    }
    rest.remove_prefix(e.goes ? 5 : 4);
    uint64_t ino = 0, length = 0;
    if (!number(ino) || !number(length) || length == 0 || rest.size() <= length || rest[length] != '\n') return -1;
    const std::string name(rest.substr(0, length));
    rest.remove_prefix(length + 1);
    e.target = name.find('/') == std::string::npos ? folder_of(journal) / name : fs::path(name);
    e.temp = own_name(e.target, ".new");
    e.ino = static_cast<ino_t>(ino);
    entries.push_back(std::move(e));
  }
  return 0;
}

// Completes (or drops) the replacement a journal describes, then removes
// the journal; see above.  0 or the errno of the step that failed, which
// leaves the journal for the next attempt.
int settle_journal(const fs::path& journal, std::vector<Entry>& listed) {
  const int read = read_journal(journal, listed);
  if (read > 0) return read;
  bool done = read == 0;
  std::vector<bool> waiting(listed.size(), false);
  for (size_t i = 0; done && i < listed.size(); ++i) {
    const Entry& e = listed[i];
    if (e.goes) continue;
    ino_t ino = 0;
    waiting[i] = inode_of(e.temp, ino) && ino == e.ino;
    if (!waiting[i] && !(inode_of(e.target, ino) && ino == e.ino)) done = false;
  }
  if (done) {
    std::vector<fs::path> folders;
    for (size_t i = 0; i < listed.size(); ++i) {
      const Entry& e = listed[i];
      int err = 0;
      if (e.goes) err = remove_file(e.target);
      else if (waiting[i]) err = rename_over(e.temp, e.target);
      if (err) return err;
      add_folder(folders, e.target);
    }
    if (const int err = sync_folders(folders)) return err;
  }
  return remove_file(journal);
}

// Removes a new file of ours that a stopped replacement left beside the
// target.
void remove_left_new_file(const fs::path& target) {
  const fs::path temp = own_name(target, ".new");
  ino_t ino = 0;
  if (inode_of(temp, ino)) remove_file(temp);
}

// Settles what a stopped replacement of these targets left: its journal
// (beside the first) and new files.  Throws naming the first file.
void recover(const std::vector<fs::path>& targets, const std::string& first) {
  const fs::path journal = own_name(targets.front(), ".jnl");
  std::vector<Entry> listed;
  ino_t ino = 0;
  if (inode_of(journal, ino))
    if (const int err = settle_journal(journal, listed)) fail(err, first);
  for (const fs::path& t : targets) remove_left_new_file(t);
  for (const Entry& e : listed)
    if (std::find(targets.begin(), targets.end(), e.target) == targets.end()) remove_left_new_file(e.target);
}

// One file of a replacement as the caller gave it: its new bytes (none to
// remove it), read where the caller holds them.
struct Replacement {
  const std::string* path;
  std::optional<std::string_view> bytes;
};

void replace_one(const Replacement& f, bool sync) {
  const fs::path target = target_of(*f.path);
  if (!f.bytes) {
    if (const int err = remove_file(target)) fail(err, *f.path);
  } else {
    const fs::path temp = own_name(target, ".new");
    if (const int err = write_new(temp, *f.bytes, mode_for(target), sync)) fail(err, *f.path);
    if (const int err = rename_over(temp, target)) {
      ::unlink(temp.c_str());
      fail(err, *f.path);
    }
  }
  if (sync)
    if (const int err = sync_folder(folder_of(target))) fail(err, *f.path);
}

}  // namespace

void set_file_call_hook(FileCallHook hook) { file_call_hook() = std::move(hook); }

struct FilesTogether::State {
  std::vector<std::string> paths;  // as the caller named them (for messages)
  std::vector<Entry> entries;
  std::vector<int> fds;            // of the new files being written, -1 once closed
  std::vector<bool> decided;       // written or to be removed
  fs::path journal;
  int journal_fd = -1;
  bool journal_on_disk = false;    // step 2 done: the replacement counts

  // A replacement that does not count leaves nothing behind.
  void drop_new_files() {
    for (int& fd : fds)
      if (fd >= 0) ::close(std::exchange(fd, -1));
    if (journal_fd >= 0) ::close(std::exchange(journal_fd, -1));
    for (size_t i = 0; i < entries.size(); ++i)
      if (decided[i] && !entries[i].goes) ::unlink(entries[i].temp.c_str());
    ::unlink(journal.c_str());
  }
};

FilesTogether::FilesTogether(const std::vector<std::string>& paths) : s_(std::make_unique<State>()) {
  if (paths.empty()) throw std::invalid_argument("FilesTogether: no files");
  s_->paths = paths;
  std::vector<fs::path> targets;
  for (const std::string& p : paths) {
    Entry& e = s_->entries.emplace_back();
    e.target = target_of(p);
    e.temp = own_name(e.target, ".new");
    targets.push_back(e.target);
  }
  s_->fds.assign(paths.size(), -1);
  s_->decided.assign(paths.size(), false);
  s_->journal = own_name(targets.front(), ".jnl");
  recover(targets, paths.front());
  // A folder where a file should go or be removed would stop the renames
  // half-way: refused before anything is written.
  for (size_t i = 0; i < paths.size(); ++i) {
    struct stat st {};
    if (::lstat(s_->entries[i].target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) fail(EISDIR, paths[i]);
  }
}

FilesTogether::~FilesTogether() {
  if (s_ && !s_->journal_on_disk) s_->drop_new_files();
}

// 1.  Each file's writing to disk starts at once; it is waited for only in
// commit, so that the disk writes while the caller makes the next file.
void FilesTogether::write(size_t i, std::string_view bytes) {
  State& s = *s_;
  if (s.decided.at(i)) throw std::logic_error("FilesTogether: a file given twice");
  Entry& e = s.entries[i];
  s.decided[i] = true;
  if (const int err = start_new(e.temp, bytes, mode_for(e.target), s.fds[i], &e.ino)) fail(err, s.paths[i]);
}

void FilesTogether::remove(size_t i) {
  State& s = *s_;
  if (s.decided.at(i)) throw std::logic_error("FilesTogether: a file given twice");
  s.decided[i] = true;
  s.entries[i].goes = true;
}

void FilesTogether::commit() {
  State& s = *s_;
  for (bool d : s.decided)
    if (!d) throw std::logic_error("FilesTogether: a file neither written nor removed");
  const std::string& first = s.paths.front();
  // 2.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  int err = start_new(s.journal, journal_text(s.entries, s.journal), 0666 & ~mask, s.journal_fd);
  const std::string* failed = &first;
  for (size_t i = 0; !err && i < s.entries.size(); ++i) {
    if (s.entries[i].goes) continue;
    err = finish_new(s.entries[i].temp, std::exchange(s.fds[i], -1), true);
    if (err) failed = &s.paths[i];
  }
  if (!err) err = finish_new(s.journal, std::exchange(s.journal_fd, -1), true);
  std::vector<fs::path> folders;
  add_folder(folders, s.journal);
  for (const Entry& e : s.entries) add_folder(folders, e.target);
  if (!err) err = sync_folders(folders);
  if (err) {
    s.drop_new_files();
    fail(err, *failed);
  }
  s.journal_on_disk = true;
  // 3.  A failure from here leaves the journal: the next open or save of
  // these files completes what is left.
  for (size_t i = 0; i < s.entries.size(); ++i) {
    const Entry& e = s.entries[i];
    if (const int e2 = e.goes ? remove_file(e.target) : rename_over(e.temp, e.target)) fail(e2, s.paths[i]);
  }
  // 4.  The journal's removal needs no flush: should a power cut bring it
  // back, it finds its work done.
  if (const int e2 = sync_folders(folders)) fail(e2, first);
  remove_file(s.journal);
}

void replace_files_together(const std::vector<FileReplacement>& files) {
  if (files.size() == 1) {
    const FileReplacement& f = files.front();
    replace_one({&f.path, f.bytes ? std::optional<std::string_view>(*f.bytes) : std::nullopt}, true);
    return;
  }
  if (files.empty()) return;
  std::vector<std::string> paths;
  for (const FileReplacement& f : files) paths.push_back(f.path);
  FilesTogether together(paths);
  for (size_t i = 0; i < files.size(); ++i) {
    if (files[i].bytes) together.write(i, *files[i].bytes);
    else together.remove(i);
  }
  together.commit();
}

void recover_files_together(const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  std::vector<fs::path> targets;
  for (const std::string& p : paths) targets.push_back(target_of(p));
  recover(targets, paths.front());
}

void write_file_atomic(const std::string& path, std::string_view bytes) { replace_one({&path, bytes}, true); }

void replace_file(const std::string& path, std::string_view bytes) { replace_one({&path, bytes}, false); }

void append_text(const std::string& path, std::string_view utf8) {
  const std::string name = resolve_path(path);
  const int fd = ::open(name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) fail(errno, path);
  int err = write_all(fd, to_cp1252(utf8));
  if (::close(fd) != 0 && !err) err = errno;
  if (err) fail(err, path);
}

}  // namespace platform
