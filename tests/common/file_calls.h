#pragma once
// The calls the file writers make on the file system, watched, failed or
// stopped by a kill (platform::set_file_call_hook), for tests of what a
// failing disk or a crash leaves behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <vector>

#include "platform/replace_together.h"

namespace testing_support {

// The calls work makes, in order.
inline std::vector<platform::FileCallSeen> file_calls_of(const std::function<void()>& work) {
  std::vector<platform::FileCallSeen> calls;
  platform::set_file_call_hook([&](const platform::FileCallSeen& c) {
    calls.push_back(c);
    return 0;
  });
  work();
  platform::set_file_call_hook({});
  return calls;
}

// While it lives, call number `at` (0 the first) fails with `err`.
class FailingFileCall {
 public:
  FailingFileCall(size_t at, int err) {
    platform::set_file_call_hook([this, at, err](const platform::FileCallSeen&) { return calls_++ == at ? err : 0; });
  }
  ~FailingFileCall() { platform::set_file_call_hook({}); }
  FailingFileCall(const FailingFileCall&) = delete;
  FailingFileCall& operator=(const FailingFileCall&) = delete;

 private:
  size_t calls_ = 0;
};

// Runs work in a child process that is killed (SIGKILL, as a crash or the
// task manager would end it) just before its call number `at`; true when
// it was killed there, false when work ended before making that call.
inline bool killed_before_file_call(size_t at, const std::function<void()>& work) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) {
    ADD_FAILURE() << "fork failed";
    return false;
  }
  if (child == 0) {
    size_t calls = 0;
    platform::set_file_call_hook([&](const platform::FileCallSeen&) {
      if (calls++ == at) ::kill(::getpid(), SIGKILL);
      return 0;
    });
    try {
      work();
    } catch (...) {
    }
    ::_exit(0);  // nothing of the test's own ending (its folder's removal)
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace testing_support
