#pragma once
// A fresh recording state with an allocated sample store, released at the
// end of the test.

#include <cstdint>
#include <vector>

#include "engine/QNBanks.h"
#include "engine/QNglobal.h"

namespace qn::test {

class StoreFixture {
 public:
  StoreFixture() {
    FreeSamplePages();
    InitGlobals();
    SlotPresent = {true, true, true};
    AllocSamplePages();
  }
  ~StoreFixture() { FreeSamplePages(); }
  StoreFixture(const StoreFixture&) = delete;
  StoreFixture& operator=(const StoreFixture&) = delete;

  // Fills a slot with raw samples behind a leading pad, with a linear calibration.
  static void Fill(int slot, const std::vector<uint16_t>& raw, int32_t sampRate = 1000, double gain = 1.0,
                   double offset = 0.0, int32_t pad = 0) {
    FDRType& r = SlotRecs[slot];
    r.SampRate = sampRate;
    r.CoeffA = gain;
    r.CoeffB = offset;
    r.CorrSmpDelay = pad;
    r.DataCnt = pad + static_cast<int32_t>(raw.size());
    for (size_t k = 0; k < raw.size(); ++k) SetRawSample(pad + static_cast<int32_t>(k), raw[k], slot);
  }
};

}  // namespace qn::test
