// Ranges of raw samples read and written a page run at a time give what the
// one-sample routines give, at the pad, the end of the samples, the end of
// the store and on a page that is missing.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "engine/QNBanks.h"
#include "engine/QNglobal.h"
#include "support/Store.h"

namespace qn {
namespace {

using test::StoreFixture;

struct RangeCase {
  const char* name;
  int32_t pad, stored;
  int64_t first, n;
};

const RangeCase kCases[] = {
    {"across a page boundary", 0, 40000, 16000, 1000},
    {"from the pad into the samples", 5000, 20000, 4000, 3000},
    {"before index 0", 0, 100, -50, 120},
    {"past the last sample", 0, 20000, 19990, 40},
    {"to the end of the store", 0, 100, kSlotCapacity - 10, 30},
};

TEST(StoreRanges, ReadAndWriteAsSampleBySample) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    StoreFixture store;
    for (int slot = 0; slot < kSlotCount; ++slot) {
      std::vector<uint16_t> raw(static_cast<size_t>(c.stored));
      for (size_t k = 0; k < raw.size(); ++k) raw[k] = static_cast<uint16_t>(k * 7 + 3);
      StoreFixture::Fill(slot, raw, 1000, 1.0, 0.0, c.pad);
      // A missing page in the middle of the slot's second page row.
      delete[] SamplePages[kSlotCount + slot];
      SamplePages[kSlotCount + slot] = nullptr;

      std::vector<uint16_t> got(static_cast<size_t>(c.n));
      GetRawSamples(slot, c.first, c.n, got.data());
      for (int64_t k = 0; k < c.n; ++k)
        ASSERT_EQ(got[k], GetRawSample(static_cast<int32_t>(c.first + k), slot)) << slot << " " << k;

      // Writes: what SetRawSample one by one leaves in and around the range.
      SlotRecs[slot].DataCnt = kSlotCapacity;  // every stored position readable
      const int64_t lo = c.first - 10, hi = c.first + c.n + 10;
      auto window = [&] {
        std::vector<uint16_t> w;
        for (int64_t i = lo; i < hi; ++i)
          w.push_back(i >= INT32_MIN && i <= INT32_MAX ? GetRawSample(static_cast<int32_t>(i), slot) : 0);
        return w;
      };
      const std::vector<uint16_t> before = window();
      std::vector<uint16_t> in(static_cast<size_t>(c.n));
      for (int64_t k = 0; k < c.n; ++k) in[k] = static_cast<uint16_t>(60000 - k);
      for (int64_t k = 0; k < c.n; ++k) SetRawSample(static_cast<int32_t>(c.first + k), in[k], slot);
      const std::vector<uint16_t> want = window();
      for (int64_t i = lo; i < hi; ++i) SetRawSample(static_cast<int32_t>(i), before[i - lo], slot);
      ASSERT_EQ(window(), before);
      SetRawSamples(slot, c.first, c.n, in.data());
      EXPECT_EQ(window(), want);
    }
  }
}

}  // namespace
}  // namespace qn
