#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>

#include "platform/allocator.h"

namespace {

// A block the size of a drawing's array comes from the heap, not from a
// mapping of its own that freeing it would give back, and once freed it
// stays there for the next command.
TEST(TuneAllocator, DrawingSizedBlocksComeFromTheHeapAndStayThereWhenFreed) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "AddressSanitizer serves every block from an allocator of its own";
#endif
  platform::tune_allocator();
  constexpr size_t kBlock = size_t{8} << 20;
  const size_t mappings = mallinfo2().hblks;
  void* volatile block = std::malloc(kBlock);
  ASSERT_NE(block, nullptr);
  std::memset(block, 1, kBlock);
  EXPECT_EQ(mallinfo2().hblks, mappings);
  const size_t heap = mallinfo2().arena;
  std::free(block);
  EXPECT_EQ(mallinfo2().arena, heap);
  EXPECT_GE(mallinfo2().fordblks, kBlock);
}

}  // namespace
