// What loading a text channel file asks of memory: a small file gets small
// buffers, whatever size a large one would get.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/QNBanks.h"
#include "engine/QNTextLoad.h"
#include "support/ScriptedUi.h"
#include "support/Store.h"
#include "support/TempDir.h"

namespace {

// Only allocations made while this is set, around the load below, are measured.
std::atomic<bool> counting{false};
std::atomic<size_t> largest{0};

// Raises largest to n if n is bigger; a failed compare_exchange_weak reloads seen, so the loop
// stops once largest is at least n.
void Note(size_t n) {
  if (!counting) return;
  size_t seen = largest;
  while (n > seen && !largest.compare_exchange_weak(seen, n)) {
  }
}

}  // namespace

// Every global new goes through Note and malloc, and a zero-byte request gets one byte so a
// non-null pointer comes back; the deletes below release with the matching free.
void* operator new(size_t n) {
  Note(n);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t n) { return operator new(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept {
  Note(n);
  return std::malloc(n ? n : 1);
}
void* operator new[](size_t n, const std::nothrow_t& tag) noexcept { return operator new(n, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace qn {
namespace {

TEST(TextChannelMemory, SmallFileTakesSmallBuffers) {
  test::StoreFixture store;
  test::ScriptedUi ui;
  test::TempDir dir;
  for (const char autoScaling : {'Y', 'N'}) {
    // A header line and four more, one of them blank, of which three are expected as samples.
    dir.Write("small.txt", "head\n1\n2,5\n\n4\r\n");
    FDRType& r = SlotRecs[0];
    r.NameIn = dir.File("small.txt");
    r.ToCreate = kToCreateText;
    r.ColumnValue = 1;
    r.InDelimiter = '\t';
    r.HeaderText = 1;
    r.AutoScaling = autoScaling;
    r.UsrCoeffA = 1;
    r.UsrCoeffB = 0;
    r.LowRng = 0;
    r.HighRng = 65535;
    SetScalingFromRange(0);
    // Reset before each scaling mode so each pass measures only its own load.
    largest = 0;
    counting = true;
    const bool failed = LoadTextChannel(0, r);
    counting = false;
    ASSERT_FALSE(failed);
    EXPECT_EQ(r.DataCnt, 3);
    // No single request may exceed 128 KiB.
    EXPECT_LE(largest.load(), size_t{128} << 10) << "automatic scaling " << autoScaling;
  }
}

}  // namespace
}  // namespace qn
