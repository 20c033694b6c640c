#include "platform/plain_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

#include "platform/program_folder.h"

namespace platform {
namespace {

// "300 bytes", "64 KB", "32 MB".
std::string size_text(uint64_t n) {
  constexpr uint64_t kKB = 1024, kMB = kKB * kKB;
  if (n >= kMB) return std::to_string((n + kMB / 2) / kMB) + " MB";
  if (n >= 10 * kKB) return std::to_string((n + kKB / 2) / kKB) + " KB";
  return std::to_string(n) + " bytes";
}

// What stands under a name in place of a plain file, for the refusal.
const char* what_it_is(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "a special file";
}

[[noreturn]] void refuse_kind(const std::string& path, mode_t mode, const ReadLimit& limit) {
  throw FileRefused(S_ISDIR(mode) ? EISDIR : EINVAL,
                    path + " is " + what_it_is(mode) + ", not " + limit.kind + ": it was not read.");
}

[[noreturn]] void refuse_size(const std::string& path, const ReadLimit& limit) {
  throw FileRefused(EFBIG, path + " is larger than " + limit.kind + " can be (at most " + size_text(limit.bytes) +
                               "): it was not read.");
}

[[noreturn]] void refuse_memory(const std::string& path, uint64_t size) {
  throw FileRefused(ENOMEM, "There is not enough memory to read " + path + " (" + size_text(size) +
                                "): it was not read.");
}

}  // namespace

FileError::FileError(int err, std::string message)
    : std::system_error(err, std::generic_category()), message_(std::move(message)) {}

PlainFile::PlainFile(PlainFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_), limit_(other.limit_), taken_(other.taken_) {}

PlainFile& PlainFile::operator=(PlainFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    size_ = other.size_;
    limit_ = other.limit_;
    taken_ = other.taken_;
  }
  return *this;
}

PlainFile::~PlainFile() {
  if (fd_ >= 0) ::close(fd_);
}

ptrdiff_t PlainFile::read(char* into, size_t room) {
  // One byte more than the limit is asked for, to tell a file that ends at
  // the limit from one that goes on.
  const size_t ask = static_cast<size_t>(std::min<uint64_t>(room, limit_ + 1 - taken_));
  ssize_t n;
  do n = ::read(fd_, into, ask);
  while (n < 0 && errno == EINTR);
  if (n > 0) {
    taken_ += static_cast<uint64_t>(n);
    if (taken_ > limit_) {
      errno = EFBIG;
      return -1;
    }
  }
  return n;
}

std::string PlainFile::head(size_t n) const {
  std::string bytes(n, '\0');
  size_t got = 0;
  while (got < n) {
    const ssize_t k = ::pread(fd_, bytes.data() + got, n - got, static_cast<off_t>(got));
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) break;
    got += static_cast<size_t>(k);
  }
  bytes.resize(got);
  return bytes;
}

PlainFile open_plain_file(const std::string& path, const ReadLimit& limit) {
  const std::string name = resolve_path(path);
  // Without O_NONBLOCK, opening a pipe waits for a writer, for ever; with
  // it, opening a device does not wait for the device either.
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0) {
    const int err = errno;
    // A socket, or a device without its hardware, cannot be opened at all:
    // the name is looked at only to say so.
    if (err != ENOENT && ::stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) refuse_kind(path, st.st_mode, limit);
    throw std::system_error(err, std::generic_category(), path);
  }
  PlainFile file;
  file.fd_ = fd;
  file.limit_ = limit.bytes;
  if (::fstat(fd, &st) != 0) throw std::system_error(errno, std::generic_category(), path);
  if (!S_ISREG(st.st_mode)) refuse_kind(path, st.st_mode, limit);
  if (static_cast<uint64_t>(st.st_size) > limit.bytes) refuse_size(path, limit);
  file.size_ = static_cast<uint64_t>(st.st_size);
  // A plain file's reads never wait; the flag is put back as reads expect it.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return file;
}

FileBytes read_bytes(const std::string& path, const ReadLimit& limit) {
  PlainFile file = open_plain_file(path, limit);
  // Storage of the size the file has now (left uninitialised: the read
  // fills it), grown should the file grow meanwhile, until its end; one
  // byte more than the limit at most, which the read never fills.
  const uint64_t most = limit.bytes + 1;
  FileBytes bytes;
  uint64_t room = std::min(file.size() + 1, most);
  bytes.data_.reset(new (std::nothrow) char[room]);
  if (!bytes.data_) refuse_memory(path, file.size());
  for (;;) {
    if (bytes.size_ == room) {
      const uint64_t larger_room = std::min(room * 2, most);
      std::unique_ptr<char[]> larger(new (std::nothrow) char[larger_room]);
      if (!larger) refuse_memory(path, larger_room);
      std::memcpy(larger.get(), bytes.data_.get(), bytes.size_);
      bytes.data_ = std::move(larger);
      room = larger_room;
    }
    const ptrdiff_t n = file.read(bytes.data_.get() + bytes.size_, room - bytes.size_);
    if (n < 0 && errno == EFBIG) refuse_size(path, limit);
    if (n < 0) throw std::system_error(errno, std::generic_category(), path);
    if (n == 0) break;
    bytes.size_ += static_cast<size_t>(n);
  }
  return bytes;
}

}  // namespace platform
