/*
 * Tests the section buffer commands: storing the working section between F4 and F5 into a numbered
 * buffer, marking buffers as stored, choosing one to overwrite from, planning where its samples
 * land, and copying or merging them into the active slot. The fixture fills slot 0 with 30 samples
 * of 1 and slot 1 with the ramp 100..129, both with the spacing 100, so a time of 500 is sample 5.
 * A buffer must be marked Stored before it can be chosen, which the Store helper does after
 * saving.
 */
#include "graph/core/SectionCommands.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/QNBanks.h"
#include "engine/QNglobal.h"
#include "support/ScriptedUi.h"
#include "support/Store.h"

namespace qn {
namespace {

// Returns n consecutive values starting at from, e.g. Ramp(3, 100) gives 100, 101, 102.
std::vector<uint16_t> Ramp(int n, int from) {
  std::vector<uint16_t> v;
  for (int i = 0; i < n; ++i) v.push_back(static_cast<uint16_t>(from + i));
  return v;
}

// Reads every raw sample of a slot up to its DataCnt, so comparisons see the stored integers
// rather than calibrated values.
std::vector<uint16_t> Raw(int slot) {
  std::vector<uint16_t> v;
  for (int i = 0; i < SlotRecs[slot].DataCnt; ++i) v.push_back(GetRawSample(i, slot));
  return v;
}

class SectionCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    test::StoreFixture::Fill(0, std::vector<uint16_t>(30, 1), 100);
    test::StoreFixture::Fill(1, Ramp(30, 100), 100);
    ActiveSlot = 0;
    MergeFlag = false;
  }
  // Saves the start..stop section of the given slot into buffer k as if that slot were active, and
  // marks it Stored because StoreSectionInBuffer leaves that flag false. It then restores the
  // previous active slot, which is where FixSection later copies to.
  void Store(int k, int slot, double start, double stop) {
    const int32_t active = ActiveSlot;
    ActiveSlot = slot;
    ViewTimes[vtF4] = start;
    ViewTimes[vtF5] = stop;
    StoreSectionInBuffer(k);
    SectionBuffers[k].Stored = true;
    ActiveSlot = active;
  }
  test::StoreFixture store;
  test::ScriptedUi ui;
};

TEST_F(SectionCommands, TickingStoresTheWorkingSectionOfTheActiveSlotAtOnce) {
  // Storing records the working section and its slot but not the Stored flag. A second store into
  // the same buffer overwrites it, and MarkStoredBuffers sets each flag to its tick, clearing the
  // rest.
  ActiveSlot = 1;
  ViewTimes[vtF4] = 300.0;
  ViewTimes[vtF5] = 700.0;
  StoreSectionInBuffer(3);
  EXPECT_EQ(SectionBuffers[3].Start, 300.0);
  EXPECT_EQ(SectionBuffers[3].Stop, 700.0);
  EXPECT_EQ(SectionBuffers[3].Slot, 1);
  EXPECT_FALSE(SectionBuffers[3].Stored);
  ViewTimes[vtF4] = 400.0;
  StoreSectionInBuffer(3);
  EXPECT_EQ(SectionBuffers[3].Start, 400.0);
  std::array<bool, kSectionBufferCount> ticked{};
  ticked[3] = ticked[9] = true;
  MarkStoredBuffers(ticked);
  for (int i = 0; i < kSectionBufferCount; ++i) EXPECT_EQ(SectionBuffers[i].Stored, ticked[i]) << i;
}

TEST_F(SectionCommands, ChoosingNoStoredBufferIsAnInvalidChoice) {
  Store(2, 1, 500, 1400);
  SectionBuffers[5].Selected = true;
  // -1 and 10 lie outside the buffers and 4 was never stored. Each one is rejected with a single
  // message, resets OverwriteBufIndex to -1 and clears even the Selected flag set on buffer 5
  // beforehand.
  for (int k : {-1, 4, 10}) {
    ui.Clear();
    EXPECT_FALSE(SelectOverwriteBuffer(k));
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{kInvalidChoice});
    EXPECT_EQ(OverwriteBufIndex, -1);
    for (const auto& b : SectionBuffers) EXPECT_FALSE(b.Selected);
  }
  EXPECT_TRUE(SelectOverwriteBuffer(2));
  EXPECT_EQ(OverwriteBufIndex, 2);
  EXPECT_TRUE(SectionBuffers[2].Selected);
}

TEST_F(SectionCommands, ASectionLandsAtTheIndexOfF4) {
  Store(0, 1, 500, 1400);  // indices 5 .. 14 of slot 1
  ViewTimes[vtF4] = 1000.0;
  // 500 and 1400 fall on samples 5 and 14, and F4 at 1000 puts the first copied sample at index
  // 10.
  const SectionCopyPlan plan = PlanSectionCopy(SectionBuffers[0], ViewTimes[vtF4]);
  EXPECT_EQ(plan.first, 5);
  EXPECT_EQ(plan.last, 14);
  EXPECT_EQ(plan.target, 10);
  SelectOverwriteBuffer(0);
  FixSection(0, false);
  std::vector<uint16_t> expected(30, 1);
  // Slot 1 values 105..114 replace indices 10..19 of slot 0. The copy also marks the channel
  // modified and drops the buffer's selection.
  for (int i = 0; i < 10; ++i) expected[10 + i] = static_cast<uint16_t>(105 + i);
  EXPECT_EQ(Raw(0), expected);
  EXPECT_TRUE(ChannelModified[0]);
  EXPECT_FALSE(SectionBuffers[0].Selected);
}

TEST_F(SectionCommands, RawSamplesAreCopiedWhateverTheCalibration) {
  SlotRecs[1].CoeffA = 10.0;
  // Stop at 200 takes samples 0..2, so index 3 keeps its 1. The raw values 100..102 arrive
  // unchanged although the source's CoeffA is 10.
  Store(0, 1, 0, 200);
  ViewTimes[vtF4] = 0.0;
  FixSection(0, false);
  EXPECT_EQ(GetRawSample(0, 0), 100);
  EXPECT_EQ(GetRawSample(2, 0), 102);
  EXPECT_EQ(GetRawSample(3, 0), 1);
}

TEST_F(SectionCommands, MergeReplacesOnlyWhereTheBufferIsGreater) {
  // Target 0..9 holds 103 everywhere; the buffer 100..109 is equal at 3.
  test::StoreFixture::Fill(0, std::vector<uint16_t>(10, 103), 100);
  Store(1, 1, 0, 900);
  ViewTimes[vtF4] = 0.0;
  // The buffer is equal to the target at 103 and the target is kept there, so only 104..109 from
  // index 4 on replace it.
  FixSection(1, true);
  EXPECT_EQ(Raw(0), (std::vector<uint16_t>{103, 103, 103, 103, 104, 105, 106, 107, 108, 109}));
}

TEST_F(SectionCommands, MergeComparesShownValues) {
  // Source shown values are raw * 0.5 + 60: 110 .. 114.5 for raw 100..109.
  SlotRecs[1].CoeffA = 0.5;
  SlotRecs[1].CoeffB = 60.0;
  test::StoreFixture::Fill(0, std::vector<uint16_t>(10, 112), 100);
  Store(1, 1, 0, 900);
  ViewTimes[vtF4] = 0.0;
  // Raw 104 shows as 112, equal to the target, and is kept. Raw 105 shows as 112.5 and its raw
  // value, not the shown one, is written.
  FixSection(1, true);
  EXPECT_EQ(Raw(0), (std::vector<uint16_t>{112, 112, 112, 112, 112, 105, 106, 107, 108, 109}));
}

TEST_F(SectionCommands, ABufferLaidOverItsOwnSlotCopiesWhatWasThere) {
  struct Case {
    double start, stop, f4;
  } cases[] = {{500, 1400, 800}, {800, 1700, 500}, {0, 2900, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.f4);
    test::StoreFixture::Fill(1, Ramp(30, 100), 100);
    ActiveSlot = 1;
    // The expected data is built from the untouched ramp, so an overlapping copy must read the
    // section as it was before any write. Targets past index 29 are dropped: in the last case
    // samples 0..29 shift to start at index 1, and index 0 stays 100.
    Store(4, 1, c.start, c.stop);
    ViewTimes[vtF4] = c.f4;
    const SectionCopyPlan plan = PlanSectionCopy(SectionBuffers[4], c.f4);
    auto expected = Ramp(30, 100);
    for (int p = plan.first; p <= plan.last; ++p) {
      const int j = plan.target + p - plan.first;
      if (j < 30) expected[j] = static_cast<uint16_t>(100 + p);
    }
    FixSection(4, false);
    EXPECT_EQ(Raw(1), expected);
  }
}

TEST_F(SectionCommands, OffGridTimesLandWhereThePreviewDrawsThem) {
  Store(0, 1, 550, 1460);  // drawn from sample 5
  // Times off the sample grid drop their fraction: 550, 1460 and 1090 give samples 5, 14 and 10.
  const SectionCopyPlan plan = PlanSectionCopy(SectionBuffers[0], 1090.0);
  EXPECT_EQ(plan.first, 5);
  EXPECT_EQ(plan.last, 14);
  EXPECT_EQ(plan.target, 10);
}

}  // namespace
}  // namespace qn
