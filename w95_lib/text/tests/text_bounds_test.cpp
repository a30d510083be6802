// Large and hostile numbers in numbered text tables: memory stays bounded by
// the text and by TextList::kMaxItems, whatever the numbers say. The largest
// single allocation made while a table loads is recorded by this binary's own
// operator new.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "w95_lib/text/text_list.h"
#include "w95_lib/text/text_list_writer.h"

namespace {

std::atomic<bool> gTracking{false};
std::atomic<size_t> gLargest{0};

void* Allocate(size_t size) {
  if (gTracking.load(std::memory_order_relaxed)) {
    size_t seen = gLargest.load(std::memory_order_relaxed);
    while (size > seen && !gLargest.compare_exchange_weak(seen, size)) {
    }
  }
  return std::malloc(size == 0 ? 1 : size);
}

// The largest single allocation made while `load` runs.
template <class Load>
size_t LargestAllocation(Load load) {
  gLargest = 0;
  gTracking = true;
  load();
  gTracking = false;
  return gLargest;
}

}  // namespace

void* operator new(size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
// These replace the default forms, which allocate with malloc as well; the
// compiler cannot see that the pairs match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

TEST(TextListBoundsTest, AHundredThousandLinesLoad) {
  TextListWriter writer;
  for (uint32_t n = 0; n < TextList::kMaxItems; ++n) {
    ASSERT_TRUE(writer.Item(TextList::kMaxItems - 1 - n, "item " + std::to_string(n)));
  }
  const std::string text = writer.Text();
  TextList list;
  const size_t largest = LargestAllocation([&] { ASSERT_TRUE(list.LoadText(text.c_str())); });
  EXPECT_EQ(list.Count(), TextList::kMaxItems);
  EXPECT_STREQ(list.GetItem(0), "item 99999");
  EXPECT_STREQ(list.GetItem(TextList::kMaxItems - 1), "item 0");
  // The copy of the text and the item array are the largest pieces.
  EXPECT_GT(largest, text.size());
  EXPECT_LE(largest, std::max(text.size() + 1, size_t{TextList::kMaxItems} * sizeof(const char*) * 2));
}

TEST(TextListBoundsTest, HugeLineNumbersAllocateNothingForThemselves) {
  struct Case {
    const char* name;
    const char* text;
    bool parses;
    uint32_t count;
  };
  const Case cases[] = {
      {"4,000,000,000 with a text is refused", "1 = \"a\"\r\n4000000000 = \"huge\"\r\n", false, 0},
      {"4,000,000,000 without a text is ignored", "1 = \"a\"\r\n4000000000 = huge\r\n", true, 2},
      {"the first number beyond the cap is refused", "100000 = \"x\"\r\n", false, 0},
      {"the last number below the cap loads", "99999 = \"x\"\r\n", true, TextList::kMaxItems},
      {"more digits than any integer", "99999999999999999999999 = \"x\"\r\n", false, 0},
      {"4294967295, which wraps to 0 when one is added", "4294967295 = \"x\"\r\n", false, 0},
      {"-1", "-1 = \"x\"\r\n", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextList list;
    bool parsed = false;
    const size_t largest = LargestAllocation([&] { parsed = list.LoadText(c.text); });
    EXPECT_EQ(parsed, c.parses);
    EXPECT_EQ(list.Count(), c.count);
    EXPECT_LE(largest, size_t{TextList::kMaxItems} * sizeof(const char*) * 2);
  }
}

}  // namespace
