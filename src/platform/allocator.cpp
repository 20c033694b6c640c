#include "platform/allocator.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <thread>

namespace platform {
namespace {

// Blocks above this still get a mapping of their own: no array of a
// drawing within the row limit comes near it.
constexpr size_t kLargestHeapBlock = size_t{64} << 20;

// Touches every page of the block from the program and then from the
// system (a read of /dev/zero into it): on virtual machines that keep the
// page tables of the two apart, each pays its own first touch of a page,
// and a file read into memory the program touched first pays the system's
// at every page.
void touch_and_free(char* block, size_t size) {
  const long page = sysconf(_SC_PAGESIZE);
  const size_t step = page > 0 ? static_cast<size_t>(page) : 4096;
  for (size_t at = 0; at < size; at += step) static_cast<volatile char*>(block)[at] = 0;
  const int zero = ::open("/dev/zero", O_RDONLY | O_CLOEXEC);
  if (zero >= 0) {
    for (size_t at = 0; at < size;) {
      const ssize_t n = ::read(zero, block + at, size - at);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      at += static_cast<size_t>(n);
    }
    ::close(zero);
  }
  // Freed into the heap it came from, where the trim threshold keeps it.
  std::free(block);
}

}  // namespace

void tune_allocator() {
  static bool tuned = false;
  if (tuned) return;
  tuned = true;
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargestHeapBlock));
  // What the heap keeps at its top when it gives memory back, and how much
  // free memory there must be before it does.
  mallopt(M_TOP_PAD, static_cast<int>(kReservedHeap));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kReservedHeap));
  auto* block = static_cast<char*>(std::malloc(kReservedHeap));
  if (!block) return;
  // The pages are touched beside the start-up's own work (the splash
  // window's wait alone is longer than this takes anywhere); the program
  // uses the block only once it is freed.
  try {
    std::thread(touch_and_free, block, kReservedHeap).detach();
  } catch (const std::system_error&) {
    touch_and_free(block, kReservedHeap);
  }
}

}  // namespace platform
