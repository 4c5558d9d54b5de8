// Memory whose pages are taken at once: they are there before anything is written into them.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/system/memory.h"

namespace cv {
namespace {

// How many of the whole pages of the block are in memory.
size_t PagesThere(const char* block, size_t bytes, size_t& pages) {
  const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  const char* first = reinterpret_cast<const char*>((reinterpret_cast<uintptr_t>(block) + page - 1) & ~(page - 1));
  pages = (bytes - static_cast<size_t>(first - block)) / page;
  std::vector<unsigned char> there(pages);
  if (::mincore(const_cast<char*>(first), pages * page, there.data()) != 0) return 0;
  size_t count = 0;
  for (unsigned char t : there) count += t & 1;
  return count;
}

TEST(PlatformMemory, PagesTakenAtOnceAreThereBeforeTheyAreWritten) {
  constexpr size_t Bytes = 8 << 20;
  auto block = std::make_unique_for_overwrite<char[]>(Bytes);
  size_t pages = 0;
  const size_t before = PagesThere(block.get(), Bytes, pages);
  ASSERT_GT(pages, 0u);
  ASSERT_LT(before, pages / 2) << "the allocator wrote the block";
  if (!TakePagesAtOnce(block.get(), Bytes)) GTEST_SKIP() << "the system cannot take pages at once";
  const size_t after = PagesThere(block.get(), Bytes, pages);
  EXPECT_EQ(after, pages);
}

}  // namespace
}  // namespace cv
