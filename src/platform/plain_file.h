#pragma once
// Reading a file that a user picked or was handed (a drawing, a DXF, a
// setup, a layout, a font, ...) or that stands in the program folder,
// where anyone may have put anything under its name: a pipe, a device, a
// folder, a socket, a link to one of them, a file of any size.
//
// Every reader opens such a file here, and only here: it is opened without
// blocking on what is not a plain file (O_NONBLOCK, O_NOCTTY), the opened
// descriptor is looked at (never the name before opening it, which may be
// changed in between), and anything but a plain file is refused unread.
// Each reader says how much of its kind of file it takes; a larger file is
// refused, and so is one that grows past that while it is read, so a link
// to a file without end never fills the memory.  A failure to get memory
// for the bytes is a refusal too, never an end of the program.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace platform {

// What a reader takes: at most `bytes` bytes of a file it calls `kind`
// ("a drawing file"), the name a refusal gives it.
struct ReadLimit {
  uint64_t bytes;
  const char* kind;
};

// A failure with files told in a whole message for the user (what()),
// with the errno of what failed in code().
class FileError : public std::system_error {
 public:
  FileError(int err, std::string message);
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// A file refused unread: it is not a plain file (code() EISDIR for a
// folder, EINVAL for a pipe, a device or a socket), it is larger than its
// reader takes (EFBIG), or there was no memory for it (ENOMEM).  what()
// names the file, such as
// "/home/x/PLATE.CDM is a pipe, not a drawing file: it was not read."
// A file that cannot be opened at all (missing, no permission) is a plain
// std::system_error, as every failure of the system is.
class FileRefused : public FileError {
 public:
  using FileError::FileError;
};

// A plain file open for reading; closed with this object.
class PlainFile {
 public:
  PlainFile() = default;
  PlainFile(PlainFile&& other) noexcept;
  PlainFile& operator=(PlainFile&& other) noexcept;
  PlainFile(const PlainFile&) = delete;
  PlainFile& operator=(const PlainFile&) = delete;
  ~PlainFile();

  int fd() const { return fd_; }
  // Its size when it was opened (within the limit).
  uint64_t size() const { return size_; }
  // Reads on from where the last read ended, as ::read does, but never past
  // the limit: once the file gives more than that, the read fails with
  // errno EFBIG.
  ptrdiff_t read(char* into, size_t room);
  // The first bytes of the file (fewer when it is shorter), wherever the
  // reads stand.
  std::string head(size_t n) const;

 private:
  friend PlainFile open_plain_file(const std::string& path, const ReadLimit& limit);
  int fd_ = -1;
  uint64_t size_ = 0;
  uint64_t limit_ = 0;
  uint64_t taken_ = 0;
};

// Opens a file for reading (the name resolved first: platform::resolve_path)
// when it is a plain file within the limit; throws FileRefused otherwise,
// and std::system_error when it cannot be opened.
PlainFile open_plain_file(const std::string& path, const ReadLimit& limit);

// The bytes of a file, held as read (no text conversion).
class FileBytes {
 public:
  FileBytes() = default;
  std::string_view view() const { return {data_.get(), size_}; }
  operator std::string_view() const { return view(); }
  bool empty() const { return size_ == 0; }

 private:
  friend FileBytes read_bytes(const std::string& path, const ReadLimit& limit);
  std::unique_ptr<char[]> data_;
  size_t size_ = 0;
};
// A plain file's bytes, read in one go into storage of the file's size
// (grown should it grow meanwhile, up to the limit); throws as
// open_plain_file does, and FileRefused when the file grows past the limit
// or there is no memory for it.
FileBytes read_bytes(const std::string& path, const ReadLimit& limit);

}  // namespace platform
