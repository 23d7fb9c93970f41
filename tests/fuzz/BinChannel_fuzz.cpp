// The binary channel file: its optional header, then the samples.
// Input: one byte for the slot's capacity, one for the slot and its leading
// pad, then the file's bytes. Beyond not crashing: the header's texts keep
// their limits, and the loader stores exactly the samples the file holds, as
// far as the slot takes them, in the file's byte order.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/QNBanks.h"
#include "engine/QNFLoad.h"
#include "engine/QNglobal.h"

namespace {

qn::fuzz::QuietUi quietUi;

bool NoTrailingBlank(const std::string& s) { return s.size() <= 1 || s.back() != ' '; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qn::SetUi(&quietUi);
  qn::InitGlobals();
  qn::SlotPresent = {true, true, true};
  qn::AllocSamplePages();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qn;
  if (size < 2) return 0;
  const int32_t capacity = data[0] & 0x80 ? kSlotCapacity : 1024 + (data[0] & 0x7F) * 16;
  const int32_t slot = data[1] % kSlotCount;
  const int32_t pad = data[1];
  const std::string_view file(reinterpret_cast<const char*>(data + 2), size - 2);
  const std::string name = fuzz::WriteScratch("chan.bin", data + 2, size - 2);

  InitGlobals();
  SlotPresent = {true, true, true};
  SlotCapacity = capacity;
  quietUi.Clear();
  FDRType& rec = SlotRecs[slot];
  rec.NameIn = name;
  rec.ToCreate = kToCreateBinary;
  rec.SampRate = 1000;
  rec.StartTime = 3.1e10;
  rec.CoeffA = 1;
  rec.CorrSmpDelay = pad;

  const size_t lineEnd = std::min(file.find_first_of("\r\n"), file.size());
  const bool marker = file.substr(0, lineEnd).find(kHeaderMarker) != std::string_view::npos;

  if (!ReadBinHeader(name, slot) && marker) {
    QN_FUZZ_CHECK(rec.Caption.size() <= 255 && NoTrailingBlank(rec.Caption), "caption [%s]",
                  rec.Caption.c_str());
    for (const std::string* c : {&BinComment1[slot], &BinComment2[slot]})
      QN_FUZZ_CHECK(!c->empty() && c->size() <= 720 && NoTrailingBlank(*c), "comment [%s]", c->c_str());
  }
  // As Start does before loading; a header's calibration that was taken
  // always gives a usable scaling.
  SetScalingFromRange(slot);

  const double start = rec.StartTime, rate = rec.SampRate;
  QN_FUZZ_CHECK(!LoadBinChannel(name, slot, rec), "the load of an existing file failed");
  const int64_t first = marker ? kHeaderSize : 0;
  const int64_t count = std::max<int64_t>((static_cast<int64_t>(file.size()) - first) / 2, 0);
  const int64_t loaded = std::min<int64_t>(count, std::max<int64_t>(capacity - 1024, 0));
  const int64_t stored = static_cast<int64_t>(rec.DataCnt) - rec.CorrSmpDelay;
  QN_FUZZ_CHECK(rec.CorrSmpDelay == pad && stored == loaded, "stored %lld of %lld samples, %lld expected",
                static_cast<long long>(stored), static_cast<long long>(count),
                static_cast<long long>(loaded));
  QN_FUZZ_CHECK(stored <= SlotCapacity, "stored %lld beyond the capacity", static_cast<long long>(stored));
  QN_FUZZ_CHECK(quietUi.Shown(" Cannot load entire bin. file. ") == (loaded < count),
                "the message about a cut file does not match");
  QN_FUZZ_CHECK(rec.EndTime == start + static_cast<double>(count) * rate, "end time %g", rec.EndTime);
  for (int64_t k = 0; k < loaded; ++k) {
    const auto lo = static_cast<uint8_t>(file[first + 2 * k]),
               hi = static_cast<uint8_t>(file[first + 2 * k + 1]);
    const uint16_t want = static_cast<uint16_t>(lo | hi << 8);
    const uint16_t got = GetRawSample(static_cast<int32_t>(pad + k), slot);
    QN_FUZZ_CHECK(got == want, "sample %lld is %u, the file has %u", static_cast<long long>(k), got, want);
  }
  return 0;
}
