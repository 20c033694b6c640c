#pragma once
// What a folder handed to a user (or an archive unpacked into one) may hold
// under the name of a file the program reads: a pipe that never gets a
// writer, a link to a device without end, a folder, a socket.  Tests put
// one in a file's place and see the reader refuse it at once.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct NotPlain {
  const char* what;  // for the trace
  const char* is;    // what the refusal says stands there
  void (*put)(const std::string& path);
};

inline void put_pipe(const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path; }
inline void put_link_to_zero(const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }
inline void put_folder(const std::string& path) { std::filesystem::create_directories(path + "/inside"); }
// Bound where its name is short enough for a socket's address, then moved
// into place.
inline void put_socket(const std::string& path) {
  const std::string bound =
      (std::filesystem::temp_directory_path() / ("fm" + std::to_string(::getpid()) + ".sock")).string();
  ::unlink(bound.c_str());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, bound.c_str(), sizeof addr.sun_path - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0) << std::strerror(errno);
  ::close(fd);
  std::filesystem::rename(bound, path);
}

// Each in turn: removed first, so the same name serves them all.
inline const std::vector<NotPlain>& not_plain_files() {
  static const std::vector<NotPlain> kinds = {
      {"a pipe", "a pipe", put_pipe},
      {"a link to /dev/zero", "a device", put_link_to_zero},
      {"a folder", "a folder", put_folder},
      {"a socket", "a socket", put_socket},
  };
  return kinds;
}
inline void put_not_plain(const NotPlain& kind, const std::string& path) {
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  kind.put(path);
}

}  // namespace testing_support
