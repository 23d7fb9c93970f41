// The histogram window's Draw without the window: what is refused, what is
// stored, what is told.

#include "graph/core/HistogramCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/QNanaLib.h"
#include "engine/QNglobal.h"
#include "support/ScriptedUi.h"
#include "support/Store.h"

namespace qn {
namespace {

using test::ScriptedUi;
using test::StoreFixture;

constexpr int32_t kWidth = 473;

// Ten minutes of 38.0 and 38.5 at 1 s, the working section over all of it.
struct HistogramRun {
  StoreFixture store;
  ScriptedUi ui;
  // Every sample has a raw value that is a multiple of three in index: 200 of the 600 read 38.0
  // and 400 read 38.5, at gain 0.1 and one sample per 1000 time units.
  HistogramRun() {
    std::vector<uint16_t> raw(600);
    for (size_t k = 0; k < raw.size(); ++k) raw[k] = k % 3 == 0 ? 380 : 385;
    StoreFixture::Fill(0, raw, 1000, 0.1);
    ViewTimes[vtF4] = 0.0;
    ViewTimes[vtF5] = 599000.0;
    // A bin size of 1.0 and counts of 7 act as markers: a refused call must leave both untouched.
    HistogramRecs[0].BinSize = 1.0;
    HistogramCounts[0].fill(7);
  }
};

TEST(HistogramCommands, CountsTheWorkingSectionIntoItsClasses) {
  HistogramRun t;
  // Classes start at 37.5 in steps of 0.5, so 38.0 falls in class 1 and 38.5 in class 2.
  EXPECT_TRUE(CountHistogramClasses(0, "37.5", "0.5", kWidth));
  EXPECT_TRUE(t.ui.Calls().empty());
  EXPECT_EQ(HistogramRecs[0].MinBin, 37.5);
  EXPECT_EQ(HistogramRecs[0].BinSize, 0.5);
  EXPECT_EQ(HistogramCounts[0][1], 200);
  EXPECT_EQ(HistogramCounts[0][2], 400);
  // 200 samples of 38.0 and 400 of 38.5 give 38.0 + 0.5 × 400/600.
  EXPECT_NEAR(HistogramRecs[0].Mean, 38.0 + 0.5 * 2 / 3, 1e-9);
}

TEST(HistogramCommands, RefusesWhatNoAxisCanShowAndStoresNothing) {
  struct Case {
    const char* minBin;
    const char* size;
  };
  // clang-format off
  const Case refused[] = {
      {"0", "0"}, {"0", "-1"}, {"0", "1e-320"}, {"0", "1e-308"}, {"0", "1e308"}, {"1e308", "1e306"},
  };
  // clang-format on
  for (const Case& k : refused) {
    SCOPED_TRACE(std::string(k.minBin) + " " + k.size);
    HistogramRun t;
    EXPECT_FALSE(CountHistogramClasses(0, k.minBin, k.size, kWidth));
    EXPECT_EQ(t.ui.Messages(), std::vector<std::string>{" Illegal bin size"});
    EXPECT_EQ(HistogramRecs[0].BinSize, 1.0);
    EXPECT_EQ(HistogramRecs[0].MinBin, 0.0);
    EXPECT_EQ(HistogramCounts[0][0], 7);
  }
}

TEST(HistogramCommands, ANumberThatIsNoNumberIsToldAndABinSizeReadBeforeItStays) {
  {
    HistogramRun t;
    EXPECT_FALSE(CountHistogramClasses(0, "0", "x", kWidth));
    ASSERT_EQ(t.ui.Calls().size(), 1u);
    EXPECT_EQ(t.ui.Calls()[0].text, "'x' is not a valid floating point value");
    EXPECT_EQ(HistogramRecs[0].BinSize, 1.0);
  }
  {
    HistogramRun t;
    EXPECT_FALSE(CountHistogramClasses(0, "y", "2", kWidth));
    ASSERT_EQ(t.ui.Calls().size(), 1u);
    EXPECT_EQ(t.ui.Calls()[0].text, "'y' is not a valid floating point value");
    // The size "2" is read and stored before the minimum bin fails, while the minimum bin and the
    // counts keep their old values.
    EXPECT_EQ(HistogramRecs[0].BinSize, 2.0);
    EXPECT_EQ(HistogramRecs[0].MinBin, 0.0);
    EXPECT_EQ(HistogramCounts[0][0], 7);
  }
}

TEST(HistogramCommands, AMeanOutsideTheClassesIsToldAndTheCountingStands) {
  HistogramRun t;
  // Every sample lies below 40, so no class gets a count and the mean falls outside the table, yet
  // the call still returns true.
  EXPECT_TRUE(CountHistogramClasses(0, "40", "1", kWidth));
  EXPECT_EQ(t.ui.Messages(),
            std::vector<std::string>{" Insufficient choice of BinSize or MinBin.  Mean  outside of "
                                     "table. Propably wrong median!"});
  EXPECT_EQ(HistogramCounts[0], (std::array<int32_t, 256>{}));
  EXPECT_EQ(HistogramRecs[0].MinBin, 40.0);
}

}  // namespace
}  // namespace qn
