#include "platform/replace_together.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/listing.h"
#include "platform/program_folder.h"
#include "platform/text_file.h"

namespace fs = std::filesystem;

namespace platform {

// A new file is written complete under a name of our own beside its target,
// flushed to disk, and only then renamed over the target, so that the
// target holds the old file or the new one whole.
//
// Files that belong together (a drawing and its path file) need more: a
// crash or a failure between their renames would pair the new drawing with
// the old paths.  Their replacement keeps a journal beside the first file,
// and the old files under names of ours until every new one is in place:
//
//   1. every new file is written beside its target;
//   2. the journal is written: each target by its bare name (they are in
//      one folder) with either the size and checksum of the new file that
//      takes its place and whether an old file is there, or that the
//      target goes; the new files and the journal are flushed, then the
//      folder.  From here the replacement counts;
//   3. each old file is kept under our name: a second link to it (moved
//      there on a file system without links);
//   4. the new files are renamed over their targets, the targets that go
//      are removed, in order; the folder is flushed;
//   5. the kept old files go, the journal last.
//
// A failure in 3 or 4 undoes the replacement: the new files not yet in
// place are removed first (from then on it cannot be finished, so a stop
// during the undo is undone again), then each kept old file takes its place
// again and a file that did not exist before goes; the folder is flushed
// and nothing of the replacement is left.  The caller is told that the
// files are as they were.
//
// Whoever next opens or saves those files (recover_files_together, and the
// FilesTogether of the next save) and finds a journal finishes the
// replacement when every new file can be found, in its target's place or
// beside it, by its size and checksum (not by inode: inode numbers change
// when a folder is copied or restored), doing 3 to 5 for what is left;
// otherwise (the stop came before step 2 reached the disk, or an undo had
// begun) it undoes it.  Every old file is kept before the first target
// changes and stays until every target holds its new file, so a target
// holding its new file while its old one is not kept was never replaced
// (the two hold the same bytes).  A replacement that can be neither
// finished nor undone (a file that cannot be changed) is left as it
// stands, journal and kept files included, so that a later attempt can
// still do it, and told: the files are then read as they stand.  So after a
// crash anywhere the files are found all old or all new, with nothing of
// ours beside them, and after a failure told to the caller all old.
//
// The folder is a user's, received from anyone, and may hold anything
// under our names.  A journal is acted on only when it is a plain file of
// at most kJournalLimit bytes (read no further) naming, in order and by
// bare name, exactly the files being opened or saved, and writing at least
// one of them; any other (a link, a folder, a path, another file, one that
// would remove every file) is set aside: renamed, never removed, and told.
// Every name is reached through the folder opened once and never through a
// link (*at() calls on its descriptor, O_NOFOLLOW, lstat), and only plain
// files are taken for new or kept files.  Files named through links are
// replaced where the links lead (the links stay) only where the caller
// asks for it and every link leads into one folder; otherwise each link is
// replaced as the link it is.  Files the caller names in two folders are
// replaced with their old files kept until every new one is in place, but
// without a journal, which acts in its own folder only: a crash between
// their renames may leave them mixed.
//
// Journals of the first version (new files known by inode alone, no kept
// old files) are still finished when their new files are found by inode;
// otherwise they are set aside and told, since a copy of the folder may
// have mixed the files.
//
// Our names are ".~FM", 16 hex digits of a hash of the target's name and
// ".new", ".old" or ".jnl": 24 bytes, so they fit beside any name the file
// system allows.  Whatever stands under one of our names and is not a
// journal to act on is removed, or set aside when it cannot be (a folder),
// so that nothing there can stop a save.

namespace {

[[noreturn]] void fail(int err, const std::string& path) {
  throw std::system_error(err, std::generic_category(), path);
}

FileCallHook& file_call_hook() {
  static FileCallHook hook;
  return hook;
}

// Asks the test hook about a call: 0 to go on, or the errno it fails with.
int ask_hook(FileCall call, const std::string& path, const std::string& to = {}) {
  const FileCallHook& hook = file_call_hook();
  return hook ? hook({call, path, to}) : 0;
}

fs::path folder_of(const fs::path& target) {
  const fs::path folder = target.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

// One of our names beside a file of this name (see above).
std::string own_name(const std::string& name, const char* suffix) {
  uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
  char hex[17];
  for (int i = 15; i >= 0; --i, h >>= 4) hex[i] = "0123456789abcdef"[h & 15];
  hex[16] = '\0';
  return std::string(".~FM") + hex + suffix;
}

std::string hex16(uint64_t v) {
  char hex[16];
  for (int i = 15; i >= 0; --i, v >>= 4) hex[i] = "0123456789abcdef"[v & 15];
  return std::string(hex, 16);
}

std::string system_text(int err) { return std::generic_category().message(err); }

// The permissions a new file for the target takes: the target's own, or
// the default ones.
mode_t mode_for(const fs::path& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A folder opened once, whose names are reached through *at() calls: never
// through a link, and in this folder even should its path change
// meanwhile.  Each call that changes it passes the test hook first and
// answers 0 or an errno.
class Folder {
 public:
  explicit Folder(fs::path path) : path_(std::move(path)) {
    fd_ = ::open(path_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) error_ = errno;
  }
  ~Folder() {
    if (fd_ >= 0) ::close(fd_);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  int error() const { return error_; }
  int fd() const { return fd_; }
  const fs::path& path() const { return path_; }
  // A name in it, whole, for messages and the test hook.
  std::string full(const std::string& name) const { return (path_ / name).string(); }

  // The entry itself (a link is not followed); false when there is none.
  bool lstat(const std::string& name, struct stat& st) const {
    return ::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  }
  bool has(const std::string& name) const {
    struct stat st {};
    return lstat(name, st);
  }
  bool is_plain_file(const std::string& name) const {
    struct stat st {};
    return lstat(name, st) && S_ISREG(st.st_mode);
  }

  int rename(const std::string& from, const std::string& to) const {
    if (const int err = ask_hook(FileCall::Rename, full(from), full(to))) return err;
    return ::renameat(fd_, from.c_str(), fd_, to.c_str()) == 0 ? 0 : errno;
  }
  // A second name for a file (a link itself, never what it points to).
  int link(const std::string& from, const std::string& to) const {
    if (const int err = ask_hook(FileCall::Link, full(from), full(to))) return err;
    return ::linkat(fd_, from.c_str(), fd_, to.c_str(), 0) == 0 ? 0 : errno;
  }
  // A name that is already gone counts as removed; a folder is not removed.
  int remove(const std::string& name) const {
    if (const int err = ask_hook(FileCall::Remove, full(name))) return err;
    return ::unlinkat(fd_, name.c_str(), 0) == 0 || errno == ENOENT ? 0 : errno;
  }
  // Flushes the folder's names to disk.  Some file systems refuse to flush
  // a folder, and a folder may be writable but not readable: only a failing
  // disk counts as a failure.
  int sync() const {
    if (const int err = ask_hook(FileCall::SyncFolder, path_.string())) return err;
    const int dir = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return 0;
    const int err = ::fsync(dir) == 0 ? 0 : errno;
    ::close(dir);
    return err == EIO ? EIO : 0;
  }
  // Renames name out of the way without replacing anything there: to
  // name + ".set-aside", or with a number when that is taken.  0 with the
  // new name in moved_to, or errno.
  int set_aside(const std::string& name, std::string& moved_to) const {
    for (int k = 1; k <= 99; ++k) {
      moved_to = name + ".set-aside" + (k > 1 ? "-" + std::to_string(k) : std::string());
      if (const int err = ask_hook(FileCall::Rename, full(name), full(moved_to))) return err;
      if (::renameat2(fd_, name.c_str(), fd_, moved_to.c_str(), RENAME_NOREPLACE) == 0) return 0;
      int err = errno;
      if (err == EINVAL || err == ENOSYS) {  // a file system that cannot be asked not to replace
        if (has(moved_to)) continue;
        err = ::renameat(fd_, name.c_str(), fd_, moved_to.c_str()) == 0 ? 0 : errno;
        if (!err) return 0;
      }
      if (err != EEXIST && err != ENOTEMPTY) return err;
    }
    return EEXIST;
  }

 private:
  fs::path path_;
  int fd_ = -1;
  int error_ = 0;
};

// The file system calls of a replacement, each 0 or its errno.

// Creates a file of ours in the folder with exactly these bytes (any
// earlier one of that name replaced) and starts writing them to disk; its
// descriptor to fd.  On failure nothing of it is left.
int start_new(const Folder& folder, const std::string& name, std::string_view bytes, mode_t mode, int& fd) {
  if (const int err = ask_hook(FileCall::Write, folder.full(name))) return err;
  ::unlinkat(folder.fd(), name.c_str(), 0);
  fd = ::openat(folder.fd(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  int err = write_all(fd, bytes);
  if (!err && ::fchmod(fd, mode) != 0) err = errno;
  if (err) {
    ::close(fd);
    ::unlinkat(folder.fd(), name.c_str(), 0);
    fd = -1;
    return err;
  }
  // The disk may start now: several files' flushes then overlap.
  ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  return 0;
}

// Flushes a file start_new began to disk (when sync) and closes it.  On
// failure it is removed.
int finish_new(const Folder& folder, const std::string& name, int fd, bool sync) {
  int err = sync ? ask_hook(FileCall::Sync, folder.full(name)) : 0;
  if (!err && sync && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  if (err) ::unlinkat(folder.fd(), name.c_str(), 0);
  return err;
}

int write_new(const Folder& folder, const std::string& name, std::string_view bytes, mode_t mode, bool sync) {
  int fd = -1;
  if (const int err = start_new(folder, name, bytes, mode, fd)) return err;
  return finish_new(folder, name, fd, sync);
}

// --- Knowing a new file again -------------------------------------------------

// A checksum of a file's bytes (64 bits, four lanes of 8-byte words), by
// which a new file is known again wherever it is found.  Fed in pieces of
// any size; the result is that of the bytes in a row.
class Checksum {
 public:
  void add(const char* p, size_t n) {
    total_ += n;
    if (held_ > 0) {
      const size_t take = std::min(n, kStripe - held_);
      std::memcpy(hold_ + held_, p, take);
      held_ += take, p += take, n -= take;
      if (held_ < kStripe) return;
      stripe(hold_);
      held_ = 0;
    }
    for (; n >= kStripe; p += kStripe, n -= kStripe) stripe(p);
    std::memcpy(hold_, p, n);
    held_ = n;
  }
  uint64_t value() const {
    uint64_t h = std::rotl(v_[0], 1) + std::rotl(v_[1], 7) + std::rotl(v_[2], 12) + std::rotl(v_[3], 18);
    for (uint64_t v : v_) h = (h ^ round(0, v)) * kP1 + kP4;
    h += total_;
    size_t i = 0;
    for (; i + 8 <= held_; i += 8) h = std::rotl(h ^ round(0, word(hold_ + i)), 27) * kP1 + kP4;
    for (; i < held_; ++i) h = std::rotl(h ^ (static_cast<unsigned char>(hold_[i]) * kP5), 11) * kP1;
    h ^= h >> 33;
    h *= kP2;
    h ^= h >> 29;
    h *= kP3;
    return h ^ (h >> 32);
  }

 private:
  static constexpr size_t kStripe = 32;
  static constexpr uint64_t kP1 = 0x9E3779B185EBCA87ull, kP2 = 0xC2B2AE3D27D4EB4Full, kP3 = 0x165667B19E3779F9ull,
                            kP4 = 0x85EBCA77C2B2AE63ull, kP5 = 0x27D4EB2F165667C5ull;
  // 8 bytes as a little-endian number, the same on every machine.
  static uint64_t word(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    return w;
  }
  static uint64_t round(uint64_t acc, uint64_t w) { return std::rotl(acc + w * kP2, 31) * kP1; }
  void stripe(const char* p) {
    for (int k = 0; k < 4; ++k) v_[k] = round(v_[k], word(p + 8 * k));
  }
  uint64_t v_[4] = {kP1 + kP2, kP2, 0, 0 - kP1};
  char hold_[kStripe] = {};
  size_t held_ = 0;
  uint64_t total_ = 0;
};

uint64_t checksum_of(std::string_view bytes) {
  Checksum c;
  c.add(bytes.data(), bytes.size());
  return c.value();
}

// Whether `name` in the folder is a plain file (never a link) of exactly
// `size` bytes with this checksum.
bool holds(const Folder& folder, const std::string& name, uint64_t size, uint64_t sum) {
  struct stat st {};
  if (!folder.lstat(name, st) || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) != size) return false;
  const int fd = ::openat(folder.fd(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  constexpr size_t kBlock = 1 << 16;
  const std::unique_ptr<char[]> block(ok ? new char[kBlock] : nullptr);
  Checksum c;
  uint64_t total = 0;
  while (ok) {
    const ssize_t n = ::read(fd, block.get(), kBlock);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    total += static_cast<uint64_t>(n);
    if (total > size) ok = false;
    else c.add(block.get(), static_cast<size_t>(n));
  }
  ::close(fd);
  return ok && total == size && c.value() == sum;
}

// --- Files replaced together ----------------------------------------------------

// One file of a replacement, by its bare name in its folder.
struct Member {
  const Folder* folder = nullptr;
  std::string name;      // the target
  std::string new_name;  // ours: its new file
  std::string old_name;  // ours: its old file, kept until every new file is in place
  // What the replacement does with it.
  bool goes = false;     // removed, not written
  uint64_t size = 0;     // of the new file
  uint64_t sum = 0;      // its checksum
  uint64_t ino = 0;      // its inode, in journals of the first version
  bool had_old = false;  // an old file was there to be replaced or removed
  // Where it stands.
  bool placed = false;   // the new file is in the target's place (one that goes: the target is gone)
  bool waiting = false;  // the new file is beside it, under new_name
  bool kept = false;     // the old file is kept under old_name
  bool moved = false;    // moved there, not linked: the target is gone meanwhile
  // A target found holding its new file while its old one is not kept was
  // never replaced (see above); not so for journals of the first version,
  // which kept nothing.
  bool sure_old = true;

  std::string target() const { return folder->full(name); }
};

// The files as a save resolves them: the folders they lie in, opened, and
// each file's bare name there.
struct Files {
  std::vector<std::unique_ptr<Folder>> folders;  // [0] the first file's
  std::vector<Member> members;
  int error = 0;      // the errno of a folder that cannot be opened ...
  size_t failed = 0;  // ... for this file
};

// The files a replacement of `paths` replaces.  Files replaced together
// are followed through links only where the caller found that they lead to
// files that belong together as the names do (a drawing kept elsewhere and
// linked to as a pair), and even then only where every link leads into the
// folder of the others.  Otherwise each is replaced as the link it is, so
// the file it points to (another drawing's path file, a file of the user's
// in a folder handed over) is never written or removed.
std::vector<fs::path> targets_of(const std::vector<std::string>& paths, Links links) {
  std::vector<fs::path> targets;
  if (links == Links::Follow) {
    for (const std::string& p : paths) targets.push_back(link_target(p));
    std::error_code ec;
    const bool one_folder = std::all_of(targets.begin(), targets.end(), [&](const fs::path& t) {
      return fs::equivalent(folder_of(t), folder_of(targets.front()), ec);
    });
    if (one_folder) return targets;
    targets.clear();
  }
  for (const std::string& p : paths) targets.emplace_back(resolve_path(p));
  return targets;
}

Files files_of(const std::vector<std::string>& paths, Links links) {
  Files out;
  std::vector<std::pair<dev_t, ino_t>> ids;
  const std::vector<fs::path> targets = targets_of(paths, links);
  for (size_t i = 0; i < paths.size(); ++i) {
    const fs::path& target = targets[i];
    Member& m = out.members.emplace_back();
    m.name = target.filename().string();
    m.new_name = own_name(m.name, ".new");
    m.old_name = own_name(m.name, ".old");
    auto folder = std::make_unique<Folder>(folder_of(target));
    struct stat st {};
    int err = folder->error();
    if (!err && ::fstat(folder->fd(), &st) != 0) err = errno;
    if (!err && (m.name.empty() || m.name == "." || m.name == "..")) err = EISDIR;
    if (err) {
      out.error = err, out.failed = i;
      return out;
    }
    // Two ways of naming one folder are one folder.
    const auto id = std::make_pair(st.st_dev, st.st_ino);
    const auto known = std::find(ids.begin(), ids.end(), id);
    if (known == ids.end()) {
      ids.push_back(id);
      out.folders.push_back(std::move(folder));
      m.folder = out.folders.back().get();
    } else {
      m.folder = out.folders[static_cast<size_t>(known - ids.begin())].get();
    }
  }
  return out;
}

std::vector<const Folder*> folders_of(const std::vector<Member>& ms) {
  std::vector<const Folder*> folders;
  for (const Member& m : ms)
    if (std::find(folders.begin(), folders.end(), m.folder) == folders.end()) folders.push_back(m.folder);
  return folders;
}

std::string names_of(const std::vector<Member>& ms) {
  std::vector<std::string> names;
  for (const Member& m : ms) names.push_back(m.name);
  return listed(names);
}

// Where a step failed: the errno, and the file with what is wrong.
struct Failure {
  int err = 0;
  std::string text;       // "<file>: <reason>"
  bool flushing = false;  // the folder's flush after every target changed
  explicit operator bool() const { return err != 0; }
};

Failure failure(int err, const std::string& file) { return {err, file + ": " + system_text(err), false}; }

// The errors of a link that say the file system makes no second name for
// this file; anything else is a failure.
bool no_links(int err) { return err == EPERM || err == EOPNOTSUPP || err == EMLINK || err == ENOSYS || err == EXDEV; }

// Steps 3 and 4 for what is not yet done (see above).
Failure finish(std::vector<Member>& ms) {
  for (Member& m : ms) {
    if (m.placed || m.kept) continue;
    const Folder& f = *m.folder;
    struct stat st {};
    if (!f.lstat(m.name, st)) continue;
    if (S_ISDIR(st.st_mode)) return failure(EISDIR, m.target());
    if (f.has(m.old_name))
      if (const int err = f.remove(m.old_name)) return failure(err, f.full(m.old_name));
    int err = f.link(m.name, m.old_name);
    if (no_links(err)) {
      err = f.rename(m.name, m.old_name);
      m.moved = err == 0;
    }
    if (err) return failure(err, m.target());
    m.kept = true;
    if (m.moved && m.goes) m.placed = true;
  }
  for (Member& m : ms) {
    if (m.placed) continue;
    const int err = m.goes ? m.folder->remove(m.name) : m.folder->rename(m.new_name, m.name);
    if (err) return failure(err, m.target());
    m.placed = true;
    m.waiting = false;
  }
  for (const Folder* f : folders_of(ms))
    if (const int err = f->sync()) {
      Failure stop = failure(err, f->path().string());
      stop.flushing = true;
      return stop;
    }
  return {};
}

// Undoes a replacement (see above).  Stops at a step that fails, and at a
// target that holds its new file while its old one is not kept.
Failure undo(std::vector<Member>& ms) {
  for (Member& m : ms) {
    if (!m.waiting) continue;
    if (const int err = m.folder->remove(m.new_name)) return failure(err, m.folder->full(m.new_name));
    m.waiting = false;
  }
  for (auto m = ms.rbegin(); m != ms.rend(); ++m) {
    if (m->kept) {
      if (const int err = m->folder->rename(m->old_name, m->name)) return failure(err, m->target());
      m->kept = false;
      m->placed = false;
    } else if (m->placed && !m->goes && !m->had_old) {
      if (const int err = m->folder->remove(m->name)) return failure(err, m->target());
      m->placed = false;
    } else if (m->placed && m->had_old && (m->goes || !m->sure_old)) {
      return {ENOENT, m->target() + ": its old file was not kept", false};
    }
  }
  for (const Folder* f : folders_of(ms))
    if (const int err = f->sync()) return failure(err, f->path().string());
  return {};
}

// Step 5, or the end of an undo: what is left of ours goes, the journal
// last.  A failure here changes nothing that counts; the next open or save
// removes what is left.
void clean_up(const std::vector<Member>& ms, const Folder* journal_folder, const std::string& journal) {
  for (const Member& m : ms)
    if (m.folder->has(m.new_name)) m.folder->remove(m.new_name);
  for (const Member& m : ms)
    if (m.folder->has(m.old_name)) m.folder->remove(m.old_name);
  if (journal_folder) journal_folder->remove(journal);
}

// Our files still beside the targets, for a message: "a, b and c in
// <folder>", or their whole names when the targets lie in two folders.
std::string own_files_left(const std::vector<Member>& ms, const Folder& journal_folder, const std::string& journal) {
  const bool one_folder = folders_of(ms).size() == 1;
  std::vector<std::string> left;
  if (!journal.empty() && journal_folder.has(journal)) left.push_back(journal);
  for (const Member& m : ms)
    for (const std::string* name : {&m.new_name, &m.old_name})
      if (m.folder->has(*name)) left.push_back(one_folder ? *name : m.folder->full(*name));
  return listed(left) + (one_folder ? " in " + journal_folder.path().string() : std::string());
}

// What to do with a replacement stuck half-way, after saying why.
std::string stuck_advice(const std::vector<Member>& ms, const Folder& f, const std::string& journal) {
  return names_of(ms) + " are left as they stand, which may be part from that save and part from before it.\n\n" +
         "The hidden files " + own_files_left(ms, f, journal) +
         " hold what is needed to finish or undo it: keep them, and once the files can be changed again "
         "(a locked or read-only file, the folder's permissions, a full disk), open " +
         ms.front().name + " again to have the save finished or undone.";
}

// What a recovery has to tell, in sentences.
struct Notes {
  std::string text;
  void add(const std::string& sentence) {
    if (!text.empty()) text += "\n\n";
    text += sentence;
  }
};

// --- The journal --------------------------------------------------------------

constexpr std::string_view kJournalHead = "Ferrowen files replaced together ";
constexpr int kJournalVersion = 2;
constexpr size_t kJournalLimit = 8192;

// "new <size> <checksum> <old> <length> <name>" or "gone <old> <length>
// <name>" a line, <old> 1 when an old file is there; the first version
// wrote "new <inode> <length> <name>" and "gone 0 <length> <name>" (the
// length keeps any byte a name may hold).
std::string journal_text(const std::vector<Member>& ms) {
  std::string text = std::string(kJournalHead) + std::to_string(kJournalVersion) + "\n";
  for (const Member& m : ms) {
    text += m.goes ? "gone " : "new " + std::to_string(m.size) + " " + hex16(m.sum) + " ";
    text += m.had_old ? "1 " : "0 ";
    text += std::to_string(m.name.size()) + " " + m.name + "\n";
  }
  text += "end\n";
  return text;
}

// What a journal is found to be.
enum class Found {
  Whole,     // to be acted on
  CutShort,  // the beginning of one that is whole: a stop while it was written, before it counted
  Invalid,   // anything else: set aside
};

// Reads a journal's text in order, telling a text that ends too soon from
// one that is wrong.
class Cursor {
 public:
  enum class Wrong { Form, OtherFile };
  explicit Cursor(std::string_view text) : rest_(text) {}
  bool ok() const { return state_ == 0; }
  bool ended() const { return state_ == 1; }
  Wrong wrong() const { return wrong_; }
  bool at_end() const { return ok() && rest_.empty(); }

  // Exactly these bytes.
  bool literal(std::string_view s, Wrong why = Wrong::Form) {
    if (!ok()) return false;
    const size_t n = std::min(s.size(), rest_.size());
    if (rest_.substr(0, n) != s.substr(0, n)) return bad(why);
    if (n < s.size()) return end();
    rest_.remove_prefix(n);
    return true;
  }
  // A whole number in decimal digits, then `stop`.
  bool number(uint64_t& v, char stop) {
    if (!ok()) return false;
    size_t k = 0;
    while (k < rest_.size() && k <= 20 && rest_[k] >= '0' && rest_[k] <= '9') ++k;
    if (k > 20) return bad(Wrong::Form);
    if (k == rest_.size()) return end();
    if (k == 0 || rest_[k] != stop) return bad(Wrong::Form);
    if (std::from_chars(rest_.data(), rest_.data() + k, v).ec != std::errc()) return bad(Wrong::Form);
    rest_.remove_prefix(k + 1);
    return true;
  }
  // 16 hex digits, then `stop`.
  bool hex(uint64_t& v, char stop) {
    if (!ok()) return false;
    v = 0;
    for (size_t k = 0; k < 17; ++k) {
      if (k == rest_.size()) return end();
      const char c = rest_[k];
      if (k == 16) {
        if (c != stop) return bad(Wrong::Form);
        break;
      }
      const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (digit < 0) return bad(Wrong::Form);
      v = v << 4 | static_cast<uint64_t>(digit);
    }
    rest_.remove_prefix(17);
    return true;
  }
  // "new " (1) or "gone " (2); 0 when neither.
  int keyword() {
    if (!ok()) return 0;
    const std::pair<std::string_view, int> words[] = {{"new ", 1}, {"gone ", 2}};
    for (const auto& [word, kind] : words) {
      if (rest_.starts_with(word)) {
        rest_.remove_prefix(word.size());
        return kind;
      }
      if (word.starts_with(rest_)) return end(), 0;
    }
    return bad(Wrong::Form), 0;
  }
  bool bad(Wrong why) {
    if (ok()) state_ = 2, wrong_ = why;
    return false;
  }

 private:
  bool end() {
    if (ok()) state_ = 1;
    return false;
  }
  std::string_view rest_;
  int state_ = 0;  // 0 reading, 1 the text ended, 2 wrong
  Wrong wrong_ = Wrong::Form;
};

struct JournalRead {
  Found found = Found::Invalid;
  int version = 0;
  std::string why;  // for Invalid: completes "because it ..."
};

// Takes a journal's text for the members, in order, filling in what it
// says of each.
JournalRead parse_journal(std::string_view text, std::vector<Member>& ms) {
  Cursor c(text);
  uint64_t version = 0;
  c.literal(kJournalHead);
  c.number(version, '\n');
  if (c.ok() && version != 1 && version != 2) c.bad(Cursor::Wrong::Form);
  for (Member& m : ms) {
    const int kind = c.keyword();
    m.goes = kind == 2;
    if (version == 2) {
      uint64_t old = 0;
      if (kind == 1) c.number(m.size, ' '), c.hex(m.sum, ' ');
      c.number(old, ' ');
      if (c.ok() && old > 1) c.bad(Cursor::Wrong::Form);
      m.had_old = old == 1;
    } else if (kind == 1) {
      c.number(m.ino, ' ');
    } else {
      c.literal("0 ");
    }
    uint64_t length = 0;
    c.number(length, ' ');
    if (c.ok() && length != m.name.size()) c.bad(Cursor::Wrong::OtherFile);
    c.literal(m.name, Cursor::Wrong::OtherFile);
    c.literal("\n");
  }
  c.literal("end\n");
  if (c.ok() && !c.at_end()) c.bad(Cursor::Wrong::Form);
  JournalRead r;
  r.version = static_cast<int>(version);
  if (c.ended()) r.found = Found::CutShort;
  else if (!c.ok() && c.wrong() == Cursor::Wrong::OtherFile) r.why = "names a file other than " + names_of(ms);
  else if (!c.ok()) r.why = "is not a record of such a save";
  else if (std::all_of(ms.begin(), ms.end(), [](const Member& m) { return m.goes; }))
    r.why = "would remove " + names_of(ms);
  else r.found = Found::Whole;
  return r;
}

// Reads the journal found under `journal` (its entry as lstat gave it).
JournalRead read_journal(const Folder& f, const std::string& journal, struct stat st, std::vector<Member>& ms) {
  const auto invalid = [](std::string why) { return JournalRead{Found::Invalid, 0, std::move(why)}; };
  if (S_ISLNK(st.st_mode)) return invalid("is a link");
  if (S_ISDIR(st.st_mode)) return invalid("is a folder");
  if (!S_ISREG(st.st_mode)) return invalid("is not a plain file");
  if (static_cast<uint64_t>(st.st_size) > kJournalLimit) return invalid("is larger than any such record");
  const int fd = ::openat(f.fd(), journal.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return invalid(errno == ELOOP ? "is a link" : "cannot be read (" + system_text(errno) + ")");
  char text[kJournalLimit + 1];
  size_t size = 0;
  int err = ::fstat(fd, &st) == 0 ? 0 : errno;
  const bool plain = err || S_ISREG(st.st_mode);
  while (!err && plain && size < sizeof text) {
    const ssize_t n = ::read(fd, text + size, sizeof text - size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    if (n <= 0) break;
    size += static_cast<size_t>(n);
  }
  ::close(fd);
  if (!plain) return invalid("is not a plain file");
  if (err) return invalid("cannot be read (" + system_text(err) + ")");
  if (size > kJournalLimit) return invalid("is larger than any such record");
  return parse_journal(std::string_view(text, size), ms);
}

// Where each member stands, as the files in the folder show it.
void find_places(std::vector<Member>& ms, int version) {
  for (Member& m : ms) {
    const Folder& f = *m.folder;
    struct stat st {};
    const bool there = f.lstat(m.name, st);
    if (m.goes) {
      m.placed = !there;
      if (version == 1) m.had_old = true;  // not told; taken as there
    } else if (version == 1) {
      struct stat sn {};
      m.placed = there && S_ISREG(st.st_mode) && st.st_ino == m.ino;
      m.waiting = !m.placed && f.lstat(m.new_name, sn) && S_ISREG(sn.st_mode) && sn.st_ino == m.ino;
      m.had_old = there;
    } else {
      m.placed = there && S_ISREG(st.st_mode) && holds(f, m.name, m.size, m.sum);
      m.waiting = !m.placed && holds(f, m.new_name, m.size, m.sum);
    }
    m.sure_old = version != 1;
    m.kept = version != 1 && f.is_plain_file(m.old_name);
  }
}

// Our names beside the files, left by a replacement that is over or never
// counted: removed, or set aside when that cannot be (a folder).
void clear_own_names(const std::vector<Member>& ms, Notes& notes) {
  for (const Member& m : ms)
    for (const std::string* name : {&m.new_name, &m.old_name}) {
      const Folder& f = *m.folder;
      struct stat st {};
      if (!f.lstat(*name, st)) continue;
      if (!S_ISDIR(st.st_mode)) {
        if (const int err = f.remove(*name))
          notes.add("The hidden file " + f.full(*name) + ", left by an earlier save of " + m.target() +
                    ", could not be removed (" + system_text(err) + "); delete it once it can be.");
        continue;
      }
      std::string moved;
      if (const int err = f.set_aside(*name, moved))
        notes.add("A folder " + f.full(*name) + " stands under a name this program keeps for saving " + m.target() +
                  ", and it could not be renamed (" + system_text(err) + "): move or delete it, or " + m.name +
                  " cannot be saved.");
      else
        notes.add("A folder " + f.full(*name) + " stood under a name this program keeps for saving " + m.target() +
                  "; it was renamed " + moved + " in the same folder, and no other file was changed; you may delete it.");
    }
}

// What settling the journal of some files found.
struct Settled {
  std::string notice;  // for the user; empty when nothing to tell
  Failure stuck;       // set: a replacement left as it stands
};

// Settles what a stopped replacement of these members (all in folder f)
// left: its journal, new and kept files (see above).
Settled recover_in(const Folder& f, std::vector<Member> ms) {
  Settled out;
  Notes notes;
  const std::string journal = own_name(ms.front().name, ".jnl");
  const std::string first = ms.front().target();
  bool drop_journal = false;
  struct stat st {};
  if (f.lstat(journal, st)) {
    const JournalRead r = read_journal(f, journal, st, ms);
    std::string why = r.why;
    if (r.found == Found::CutShort) {
      drop_journal = true;
    } else if (r.found == Found::Whole) {
      find_places(ms, r.version);
      const bool can_finish =
          std::all_of(ms.begin(), ms.end(), [](const Member& m) { return m.goes || m.placed || m.waiting; });
      if (r.version == 1 && !can_finish) {
        why = "was written by an earlier version, and the new files it names cannot be found by their inode numbers, "
              "which change when a folder is copied: check that " + names_of(ms) + " are from the same save";
      } else {
        Failure stopped = can_finish ? finish(ms) : Failure{};
        // A folder flush that failed once every target changed: nothing to
        // undo, the flush is tried again next time.
        if (stopped.flushing) {
          out.stuck = stopped;
        } else if (!can_finish || stopped) {
          if (Failure u = undo(ms)) out.stuck = stopped ? stopped : u;
          else if (stopped)
            notes.add("A save of " + first + " was stopped before it was finished, and it could not be finished now (" +
                      stopped.text + "), so it was undone: " + names_of(ms) + " are as they were before that save.");
        }
        if (out.stuck)
          notes.add("A save of " + first +
                    " was stopped before it was finished, and it can be neither finished nor undone now (" +
                    out.stuck.text + "). " + stuck_advice(ms, f, journal));
        else drop_journal = true;
      }
    }
    if (r.found == Found::Invalid || !why.empty()) {
      std::string moved;
      const std::string start = "The hidden file " + f.full(journal) + " was not used to finish a save of " + first +
                                ", because it " + why + ". ";
      if (const int err = f.set_aside(journal, moved))
        notes.add(start + "It could not be renamed (" + system_text(err) +
                  ") and stays as it is; nothing it names was touched. Move or delete it yourself.");
      else
        notes.add(start + "It was renamed " + moved +
                  " in the same folder, and nothing it names was touched; you may delete it.");
    }
  }
  if (!out.stuck) {
    clear_own_names(ms, notes);
    if (drop_journal) f.remove(journal);
  }
  out.notice = notes.text;
  return out;
}

// One file of a replacement as the caller gave it: its new bytes (none to
// remove it), read where the caller holds them.
struct Replacement {
  const std::string* path;
  std::optional<std::string_view> bytes;
};

void replace_one(const Replacement& f, bool sync) {
  const fs::path target = link_target(*f.path);
  const Folder folder(folder_of(target));
  if (folder.error()) fail(folder.error(), *f.path);
  const std::string name = target.filename().string();
  if (!f.bytes) {
    if (const int err = folder.remove(name)) fail(err, *f.path);
  } else {
    const std::string temp = own_name(name, ".new");
    if (const int err = write_new(folder, temp, *f.bytes, mode_for(target), sync)) fail(err, *f.path);
    if (const int err = folder.rename(temp, name)) {
      ::unlinkat(folder.fd(), temp.c_str(), 0);
      fail(err, *f.path);
    }
  }
  if (sync)
    if (const int err = folder.sync()) fail(err, *f.path);
}

}  // namespace

fs::path link_target(const std::string& path) {
  fs::path target = resolve_path(path);
  std::error_code ec;
  if (fs::is_symlink(target, ec)) {
    const fs::path real = fs::canonical(target, ec);
    if (!ec) target = real;
  }
  return target;
}

void set_file_call_hook(FileCallHook hook) { file_call_hook() = std::move(hook); }

struct FilesTogether::State {
  std::vector<std::string> paths;  // as the caller named them (for messages)
  std::vector<std::unique_ptr<Folder>> folders;
  std::vector<Member> members;
  bool journaled = false;          // all in one folder, which keeps the journal
  std::string journal;             // its name there
  std::vector<int> fds;            // of the new files being written, -1 once closed
  std::vector<bool> decided;       // written or to be removed
  int journal_fd = -1;
  bool journal_begun = false;
  bool counts = false;             // step 2 done: the replacement counts
  std::string notice;

  // A replacement that does not count leaves nothing behind.
  void drop_new_files() {
    for (int& fd : fds)
      if (fd >= 0) ::close(std::exchange(fd, -1));
    if (journal_fd >= 0) ::close(std::exchange(journal_fd, -1));
    for (size_t i = 0; i < members.size(); ++i)
      if (decided[i] && !members[i].goes) ::unlinkat(members[i].folder->fd(), members[i].new_name.c_str(), 0);
    if (journal_begun) ::unlinkat(folders.front()->fd(), journal.c_str(), 0);
  }
};

FilesTogether::FilesTogether(const std::vector<std::string>& paths, Links links) : s_(std::make_unique<State>()) {
  if (paths.empty()) throw std::invalid_argument("FilesTogether: no files");
  State& s = *s_;
  s.paths = paths;
  Files files = files_of(paths, links);
  if (files.error) fail(files.error, paths[files.failed]);
  s.folders = std::move(files.folders);
  s.members = std::move(files.members);
  s.journaled = s.folders.size() == 1;
  if (s.journaled) {
    s.journal = own_name(s.members.front().name, ".jnl");
    const Settled settled = recover_in(*s.folders.front(), s.members);
    if (settled.stuck)
      throw ReplacementError(settled.stuck.err,
                             settled.notice + "\n\n" + s.members.front().target() + " was not saved.");
    s.notice = settled.notice;
  } else {
    Notes notes;
    clear_own_names(s.members, notes);
    s.notice = notes.text;
  }
  // A folder where a file should go or be removed would stop the renames
  // half-way: refused before anything is written.
  for (size_t i = 0; i < paths.size(); ++i) {
    struct stat st {};
    if (s.members[i].folder->lstat(s.members[i].name, st) && S_ISDIR(st.st_mode)) fail(EISDIR, paths[i]);
  }
  s.fds.assign(paths.size(), -1);
  s.decided.assign(paths.size(), false);
}

FilesTogether::~FilesTogether() {
  if (s_ && !s_->counts) s_->drop_new_files();
}

const std::string& FilesTogether::notice() const { return s_->notice; }

// 1.  Each file's writing to disk starts at once; it is waited for only in
// commit, so that the disk writes while the caller makes the next file.
void FilesTogether::write(size_t i, std::string_view bytes) {
  State& s = *s_;
  if (s.decided.at(i)) throw std::logic_error("FilesTogether: a file given twice");
  Member& m = s.members[i];
  s.decided[i] = true;
  m.size = bytes.size();
  m.sum = checksum_of(bytes);
  if (const int err = start_new(*m.folder, m.new_name, bytes, mode_for(m.target()), s.fds[i])) fail(err, s.paths[i]);
  m.waiting = true;
}

void FilesTogether::remove(size_t i) {
  State& s = *s_;
  if (s.decided.at(i)) throw std::logic_error("FilesTogether: a file given twice");
  s.decided[i] = true;
  s.members[i].goes = true;
}

void FilesTogether::commit() {
  State& s = *s_;
  for (bool d : s.decided)
    if (!d) throw std::logic_error("FilesTogether: a file neither written nor removed");
  const std::string& first = s.paths.front();
  for (Member& m : s.members) m.had_old = m.folder->has(m.name);
  // 2.
  int err = 0;
  if (s.journaled) {
    const std::string text = journal_text(s.members);
    if (text.size() > kJournalLimit) throw std::length_error("FilesTogether: too many files for one journal");
    const mode_t mask = ::umask(0);
    ::umask(mask);
    s.journal_begun = true;
    err = start_new(*s.folders.front(), s.journal, text, 0666 & ~mask, s.journal_fd);
  }
  const std::string* failed = &first;
  for (size_t i = 0; !err && i < s.members.size(); ++i) {
    const Member& m = s.members[i];
    if (m.goes) continue;
    err = finish_new(*m.folder, m.new_name, std::exchange(s.fds[i], -1), true);
    if (err) failed = &s.paths[i];
  }
  if (!err && s.journaled) err = finish_new(*s.folders.front(), s.journal, std::exchange(s.journal_fd, -1), true);
  for (size_t k = 0; !err && k < s.folders.size(); ++k) err = s.folders[k]->sync();
  if (err) {
    s.drop_new_files();
    fail(err, *failed);
  }
  s.counts = true;
  // 3 and 4; a failure undoes them.
  const Folder* journal_folder = s.journaled ? s.folders.front().get() : nullptr;
  const std::string saving = "The save of " + s.members.front().target();
  if (const Failure stopped = finish(s.members)) {
    if (const Failure u = undo(s.members))
      throw ReplacementError(stopped.err, saving + " could not be finished (" + stopped.text + ") nor undone (" +
                                              u.text + "). " + stuck_advice(s.members, *s.folders.front(), s.journal));
    clean_up(s.members, journal_folder, s.journal);
    throw ReplacementError(stopped.err, saving + " could not be finished (" + stopped.text + "), so it was undone: " +
                                            names_of(s.members) +
                                            " are as they were before it, and nothing of the save is left.");
  }
  // 5.  The removals need no flush: should a power cut bring the journal
  // back, it finds its work done.
  clean_up(s.members, journal_folder, s.journal);
}

std::string replace_files_together(const std::vector<FileReplacement>& files, Links links) {
  if (files.size() == 1) {
    const FileReplacement& f = files.front();
    replace_one({&f.path, f.bytes ? std::optional<std::string_view>(*f.bytes) : std::nullopt}, true);
    return {};
  }
  if (files.empty()) return {};
  std::vector<std::string> paths;
  for (const FileReplacement& f : files) paths.push_back(f.path);
  FilesTogether together(paths, links);
  for (size_t i = 0; i < files.size(); ++i) {
    if (files[i].bytes) together.write(i, *files[i].bytes);
    else together.remove(i);
  }
  together.commit();
  return together.notice();
}

std::string recover_files_together(const std::vector<std::string>& paths, Links links) {
  if (paths.empty()) return {};
  const Files files = files_of(paths, links);
  // Files in two folders keep no journal (see above).
  if (files.error || files.folders.size() != 1) return {};
  return recover_in(*files.folders.front(), files.members).notice;
}

void write_file_atomic(const std::string& path, std::string_view bytes) { replace_one({&path, bytes}, true); }

void replace_file(const std::string& path, std::string_view bytes) { replace_one({&path, bytes}, false); }

}  // namespace platform
