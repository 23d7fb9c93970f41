/*
 * Checks the paged sample store and the value chain built on it, each test editing a fresh
 * StoreFixture directly through SlotRecs and SamplePages. The one-sample routines pin down the
 * page layout, the clamping and the error codes. The bulk routines are then compared with them
 * value for value and error for error. Pads, missing pages and indices before 0 or past DataCnt
 * come up again and again, since those are where a page walk could differ from a single read.
 */
#include "engine/QNBanks.h"

#include <gtest/gtest.h>

#include <random>

#include "support/ScriptedUi.h"
#include "support/Store.h"

namespace qn {
namespace {

using test::StoreFixture;

// Index 16384 of slot 1 lands at offset 0 of page 4, and index 16383 at the end of page 1. So each
// row of 16384 positions holds one page per slot in turn, and row 1 of slot 1 is page 1*3+1.
TEST(SampleStore, PageRuleInterleavesSlots) {
  StoreFixture store;
  SlotRecs[1].DataCnt = 20000;
  SetRawSample(16384, 111, 1);
  SetRawSample(16383, 222, 1);
  EXPECT_EQ(SamplePages[4][0], 111);
  EXPECT_EQ(SamplePages[1][16383], 222);
  EXPECT_EQ(GetRawSample(16384, 1), 111);

  // A pad of 5000 makes index 5000 the first stored sample, at offset 0 of slot 2's first page;
  // indices below it read 0.
  SlotRecs[2].CorrSmpDelay = 5000;
  SlotRecs[2].DataCnt = 6000;
  SetRawSample(5000, 333, 2);
  EXPECT_EQ(SamplePages[2][0], 333);
  EXPECT_EQ(GetRawSample(4999, 2), 0) << "the pad reads 0";
  EXPECT_EQ(GetRawSample(5000, 2), 333);
}

// Page 2399, which is row 799 of slot 2, ends at position kSlotCapacity-1, so a write at
// kSlotCapacity must leave its last word alone.
TEST(SampleStore, WritesOutsideTheCapacityAreDropped) {
  StoreFixture store;
  SlotRecs[2].DataCnt = kSlotCapacity;
  SamplePages[2399][16383] = 7;
  SetRawSample(kSlotCapacity, 9, 2);
  SetRawSample(kSlotCapacity - 1, 5, 2);
  EXPECT_EQ(SamplePages[2399][16383], 5);
  SetRawSample(-1, 9, 2);  // nothing happens
}

struct ChainCase {
  const char* name;
  int32_t index;
  double expected;
  int32_t err;
};

// Values are raw*gain + offset - yOffset: raw 10 gives 10*2+5-1 = 24. Index DataCnt reads raw 0,
// giving 4 without error, while other indices outside 0..DataCnt are clamped to the nearer end
// with err -2.
TEST(SampleStore, ValueChainAtTheEnds) {
  StoreFixture store;
  StoreFixture::Fill(0, {10, 20, 30, 40}, 1000, 2.0, 5.0);
  SlotRecs[0].yOffset = 1.0;
  const ChainCase cases[] = {
      {"first", 0, 24.0, 0},
      {"last", 3, 84.0, 0},
      {"DataCnt reads raw 0", 4, 4.0, 0},
      {"below 0 reads index 0", -5, 24.0, -2},
      {"beyond reads DataCnt", 14, 4.0, -2},
  };
  for (const auto& c : cases) {
    int32_t err = 99;
    EXPECT_DOUBLE_EQ(RawValue(c.index, 0, err), c.expected) << c.name;
    EXPECT_EQ(err, c.err) << c.name;
  }
}

// Derivation 1 gives the difference to the previous raw: 19-13 = 6 at index 2, and 0 at index 0,
// whose predecessor reads as index 0.
TEST(SampleStore, DifferenceModeAndPolynomial) {
  StoreFixture store;
  StoreFixture::Fill(0, {10, 13, 19}, 1000, 1.0, 0.0);
  FDRType& r = SlotRecs[0];
  r.Derivation = 1;
  int32_t err = 0;
  EXPECT_EQ(SampleValue(0, 0, err), 0.0);
  EXPECT_EQ(err, -2) << "index -1 reads as index 0";
  EXPECT_EQ(SampleValue(2, 0, err), 6.0);
  EXPECT_EQ(err, 0);

  r.Derivation = 0;
  r.bApplyPolynom = 1;
  EXPECT_EQ(SampleValue(1, 0, err), 13.0) << "identity polynomial";
  EXPECT_FALSE(PolynomActive(0));
  EXPECT_EQ(r.bSet, 0);

  // Poly_B -1 makes the polynomial active, and the single raw 1 makes its denominator vanish, so
  // the value passes unchanged with err -1.
  StoreFixture::Fill(0, {1});
  r.Poly_B = -1.0;
  EXPECT_TRUE(PolynomActive(0));
  EXPECT_EQ(r.bSet, 1);
  EXPECT_EQ(SampleValue(0, 0, err), 1.0);
  EXPECT_EQ(err, -1) << "vanishing denominator";
}

uint16_t* FailingAllocator() { return nullptr; }

// With every page missing, the memory message shows once, writes are dropped, and reads give 0
// with err -1, both singly and in bulk.
TEST(SampleStore, MissingPagesAreNeverTouched) {
  test::ScriptedUi ui;
  FreeSamplePages();
  InitGlobals();
  SlotPresent = {true, true, true};
  SetPageAllocator(FailingAllocator);
  AllocSamplePages();
  SetPageAllocator(nullptr);
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{"Insuff Memory"}) << "shown once";
  SlotRecs[0].DataCnt = 10;
  SetRawSample(3, 7, 0);
  int32_t err = 0;
  EXPECT_EQ(RawValue(3, 0, err), 0.0);
  EXPECT_EQ(err, -1);
  EXPECT_EQ(GetRawSample(3, 0), 0);
  double v[4];
  int32_t e[4];
  SampleValues(0, 2, 4, v, e);
  EXPECT_EQ(e[0], -1);
  FreeSamplePages();
}

// The bulk walk must give what SampleValue gives, value and error, everywhere.
TEST(SampleStore, BulkWalkEqualsSampleValue) {
  // Rounds cycle slot, pad, gain, baseline, difference mode and polynomial. Each walk starts 5 to
  // 104 indices before 0 and ends 50 past DataCnt, so both clamped ends are compared.
  StoreFixture store;
  std::mt19937 rng(5);
  for (int round = 0; round < 24; ++round) {
    const int slot = round % 3;
    FDRType& r = SlotRecs[slot];
    const int32_t pad = (round % 4 == 0) ? 0 : static_cast<int32_t>(rng() % 20000);
    std::vector<uint16_t> raw(rng() % 40000 + 1);
    for (auto& x : raw) x = static_cast<uint16_t>(rng());
    StoreFixture::Fill(slot, raw, 1000, (round % 5) * 0.37 - 0.5, 3.25, pad);
    r.yOffset = (round % 3) * 1.5;
    r.Derivation = (round / 2) % 2;
    r.bApplyPolynom = (round / 4) % 2;
    r.Poly_A = 0.5;
    r.Poly_B = (round % 6 == 0) ? 0.0 : 1e-3;
    r.Poly_E = 1e-4;
    const int32_t first = -5 - static_cast<int32_t>(rng() % 100);
    const int32_t count = r.DataCnt - first + 50;
    std::vector<double> bulk(count);
    std::vector<int32_t> bulkErr(count);
    SampleValues(slot, first, count, bulk.data(), bulkErr.data());
    for (int32_t k = 0; k < count; ++k) {
      int32_t err = 0;
      const double v = SampleValue(first + k, slot, err);
      ASSERT_EQ(bulk[k], v) << "round " << round << " index " << first + k;
      ASSERT_EQ(bulkErr[k], err) << "round " << round << " index " << first + k;
    }
  }
}

// A value by raw must be the value of a stored sample holding that raw, for
// every raw and every calibration; difference mode has no such value.
TEST(SampleStore, ValuesOfRawsEqualStoredSamples) {
  // Every raw is stored once behind a pad of 7, so index 7+k must show what ShownValuesOfRaws
  // gives for raw k.
  StoreFixture store;
  std::vector<uint16_t> raw(65536);
  for (size_t k = 0; k < raw.size(); ++k) raw[k] = static_cast<uint16_t>(k);
  struct Case {
    double gain, offset, yOffset;
    uint8_t polynom;
    double polyB, polyE;
  };
  const Case cases[] = {
      {0.01, -300, 0, 0, 0, 0},
      {-0.37, 3.25, 1.5, 0, 0, 0},
      {0.1, -4, 0, 1, 1e-3, 1e-4},
      {1, -1000, 0, 1, 1e-3, 0},  // raw 0 makes the denominator vanish: the value passes unchanged
  };
  for (const Case& c : cases) {
    StoreFixture::Fill(1, raw, 1000, c.gain, c.offset, 7);
    FDRType& r = SlotRecs[1];
    r.yOffset = c.yOffset;
    r.bApplyPolynom = c.polynom;
    r.Poly_A = 0.5;
    r.Poly_B = c.polyB;
    r.Poly_E = c.polyE;
    std::vector<double> byRaw(raw.size());
    ASSERT_TRUE(ShownValuesOfRaws(1, raw.data(), int32_t(raw.size()), byRaw.data()));
    for (int32_t k = 0; k < int32_t(raw.size()); ++k) {
      int32_t err = 0;
      ASSERT_EQ(byRaw[k], SampleValue(7 + k, 1, err)) << c.gain << " raw " << k;
    }
  }
  // In difference mode a value depends on the previous sample, so the call refuses and leaves the
  // output as it was.
  SlotRecs[1].Derivation = 1;
  std::vector<double> untouched(4, 9.0);
  EXPECT_FALSE(ShownValuesOfRaws(1, raw.data(), 4, untouched.data()));
  EXPECT_EQ(untouched, std::vector<double>(4, 9.0));
}

// With a pad of 100 and 40000 samples, the runs over 0..50000 must start at 100, follow on without
// gaps, and cover exactly 40000 samples.
TEST(SampleStore, StoredRunsCoverExactlyTheStoredSamples) {
  StoreFixture store;
  std::vector<uint16_t> raw(40000);
  for (size_t k = 0; k < raw.size(); ++k) raw[k] = static_cast<uint16_t>(k);
  StoreFixture::Fill(1, raw, 1000, 1.0, 0.0, 100);
  int64_t visited = 0;
  int32_t next = 100;
  ForEachStoredRun(1, 0, 50000, [&](int32_t i, const uint16_t* p, int32_t n) {
    EXPECT_EQ(i, next);
    for (int32_t k = 0; k < n; ++k) ASSERT_EQ(p[k], GetRawSample(i + k, 1));
    next = i + n;
    visited += n;
  });
  EXPECT_EQ(visited, 40000);
}

}  // namespace
}  // namespace qn
