#include "graph/core/TempParmCore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/QNanaLib.h"
#include "engine/QNglobal.h"
#include "support/ScriptedUi.h"
#include "support/Store.h"

namespace qn {
namespace {

TEST(TempParmText, GeneralFormWithSevenSignificantDigits) {
  struct Case {
    double x;
    char sep;
    const char* text;
  } cases[] = {
      {0.95, ',', "0,95"},
      {0.3, '.', "0.3"},
      {1.0 / 3.0, '.', "0.3333333"},
      {-2.0 / 3.0, '.', "-0.6666667"},
      {0.0, '.', "0"},
      {1234567.4, '.', "1234567"},
      {12345678.0, '.', "1.234568E7"},
      {0.0000012345678, '.', "1.234568E-6"},
      {0.00012, '.', "0.00012"},
  };
  for (const Case& c : cases) EXPECT_EQ(GeneralStr7(c.x, c.sep), c.text) << c.x;
}

TEST(TempParmText, FieldsReadBackInOrderAndStopAtTheFirstBadOne) {
  test::ScriptedUi ui;
  TTempParms p;
  p.AsyMin = 7;
  p.Gradient = 0.25;
  TempParmFields f = TempParmsToFields(p, "res.txt", ',');
  EXPECT_EQ(f.DropGradient, "0,25");
  EXPECT_EQ(f.AsyPoints, "7");
  EXPECT_EQ(f.Level, "0,95");
  EXPECT_EQ(f.ResFile, "res.txt");

  TTempParms back;
  back.AsyMin = 0;
  back.Gradient = 9;
  ASSERT_TRUE(ReadTempParmNumbers(f, back, ',', 1000));
  EXPECT_EQ(back.AsyMin, 7);
  EXPECT_DOUBLE_EQ(back.Gradient, 0.25);
  EXPECT_DOUBLE_EQ(back.Level, 0.95);
  EXPECT_EQ(ui.Count("convert"), 0u);

  // The slope is read second: the length before it is kept, the gradient after it is not.
  f = TempParmsToFields(p, "", ',');
  f.AsyPoints = std::string("12");
  f.AsySlope = std::string("0.5x");
  f.DropGradient = std::string("3");
  EXPECT_FALSE(ReadTempParmNumbers(f, back, ',', 1000));
  EXPECT_EQ(back.AsyMin, 12);
  EXPECT_DOUBLE_EQ(back.Gradient, 0.25);
  ASSERT_EQ(ui.Count("convert"), 1u);
  EXPECT_EQ(ui.Calls().back().text, "'0.5x' is not a valid floating point value");

  // A window size is an integer.
  f.AsySlope = std::string("0");
  f.WinSize = std::string("4,5");
  EXPECT_FALSE(ReadTempParmNumbers(f, back, ',', 1000));
  EXPECT_EQ(ui.Calls().back().text, "'4,5' is not a valid integer value");
  EXPECT_DOUBLE_EQ(back.Gradient, 3.0);
}

// A number outside its sound range keeps the dialog open with its message,
// and nothing of what was read is stored.
TEST(TempParmText, NumbersOutsideTheirRangeAreRefusedNamingTheField) {
  test::ScriptedUi ui;
  struct Case {
    std::string TempParmFields::*field;
    const char* text;
    int32_t sampRate;
    const char* message;
  };
  const Case cases[] = {
      {&TempParmFields::AsyPoints, "0", 1000, " Asy Length must be at least 1 min."},
      {&TempParmFields::AsyPoints, "-2", 1000, " Asy Length must be at least 1 min."},
      {&TempParmFields::AsyPoints, "1", 200000, " Asy Length too short for this channel."},
      {&TempParmFields::DropGradient, "0", 1000, " Drop gradient must be greater than 0."},
      {&TempParmFields::Level, "0", 1000, " Level must be greater than 0 and at most 1."},
      {&TempParmFields::Level, "-0,5", 1000, " Level must be greater than 0 and at most 1."},
      {&TempParmFields::Level, "95", 1000, " Level must be greater than 0 and at most 1."},
      {&TempParmFields::WinSize, "0", 1000, " Window size must be at least 1 min."},
      {&TempParmFields::WinSize, "-100", 1000, " Window size must be at least 1 min."},
  };
  const TTempParms stored;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TTempParms typed;
    typed.AsyMin = 3;
    typed.SEDrop = 0.5;
    TempParmFields f = TempParmsToFields(typed, "", ',');
    f.*c.field = c.text;
    TTempParms back = stored;
    ui.Clear();
    EXPECT_FALSE(ReadTempParmNumbers(f, back, ',', c.sampRate));
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(back.AsyMin, stored.AsyMin);
    EXPECT_EQ(back.SEDrop, stored.SEDrop);
    EXPECT_EQ(back.Level, stored.Level);
    EXPECT_EQ(back.WndPnts, stored.WndPnts);
  }
  // The edges of the ranges are taken.
  TTempParms edges;
  edges.AsyMin = 1;
  edges.Level = 1;
  edges.WndPnts = 1;
  TTempParms back;
  ui.Clear();
  EXPECT_TRUE(ReadTempParmNumbers(TempParmsToFields(edges, "", ','), back, ',', 1000));
  EXPECT_TRUE(ui.Calls().empty());
  EXPECT_EQ(back.AsyMin, 1);
  EXPECT_EQ(back.Level, 1);
  EXPECT_EQ(back.WndPnts, 1);
}

TEST(TempParmText, EndMethodEnablesItsFields) {
  const TempParmEnabling level = EnablingForDetEnd(0);
  EXPECT_FALSE(level.DrawAsymptote || level.AsySlope || level.AsyPoints || level.Tolerance);
  EXPECT_TRUE(level.Level);
  const TempParmEnabling asymptote = EnablingForDetEnd(1);
  EXPECT_FALSE(asymptote.Level);
  EXPECT_TRUE(asymptote.DrawAsymptote && asymptote.AsySlope && asymptote.AsyPoints);
  for (int m : {2, 3}) {
    const TempParmEnabling e = EnablingForDetEnd(m);
    EXPECT_TRUE(e.DrawAsymptote && e.AsySlope && e.AsyPoints && e.Level) << m;
  }
}

// 38 until sample 99, down by 1 a sample to 28 at 109, back up by 1/64 a
// sample to 38 at 749, flat after; 1000 samples at 1 s.
std::vector<uint16_t> DropEvent() {
  std::vector<uint16_t> raw(1000);
  for (int k = 0; k < 1000; ++k) {
    double v = 38.0;
    if (k >= 100 && k <= 109) v = 38.0 - (k - 99);
    if (k > 109 && k < 749) v = 28.0 + (k - 109) / 64.0;
    raw[k] = static_cast<uint16_t>(v * 64);
  }
  return raw;
}

class Proposal : public ::testing::Test {
 protected:
  void SetUp() override {
    test::StoreFixture::Fill(0, DropEvent(), 1000, 1.0 / 64);
    AnalysisSlot = 0;
    TotalDuration = 1000000.0;
  }
  void Cursors(double f4, double f5) {
    ViewTimes[vtF4] = f4;
    ViewTimes[vtF5] = f5;
  }
  test::StoreFixture store;
  test::ScriptedUi ui;
};

TEST_F(Proposal, TakesTheParametersFromTheEnclosedEvent) {
  Cursors(99000, 717000);
  TTempParms p;
  p.DetEndMethod = 0;
  p.EventHandle = 2;
  ASSERT_TRUE(ProposeTempParms(p));
  EXPECT_EQ(ui.Calls().size(), 0u);
  EXPECT_DOUBLE_EQ(p.Gradient, 1.2);  // 1.2 * 10 degrees over 10 s
  EXPECT_DOUBLE_EQ(p.SEDrop, 0.9 * 1.2);
  EXPECT_EQ(p.AsyMin, 3);  // 152 samples after the minimum make 2 whole minutes, plus 1
  EXPECT_EQ(p.AsyPoints, 180);
  EXPECT_EQ(p.WndPnts, 20);  // twice 618 s
  // The mean of samples 717..897: 32 rising ones, then 149 at 38.
  const double mean = (28.0 * 32 + (32 * 623.5) / 64 + 38.0 * 149) / 181;
  EXPECT_NEAR(p.Level, (mean - 28) / 10, 1e-12);
  EXPECT_GT(p.AsySlope, 0.0);
  EXPECT_EQ(p.DetEndMethod, 3);
  EXPECT_EQ(p.EventHandle, 2);
}

TEST_F(Proposal, RefusesWithoutADropAfterF4) {
  for (auto [f4, f5] :
       {std::pair{109000.0, 717000.0}, std::pair{200000.0, 300000.0}, std::pair{700000.0, 900000.0}}) {
    Cursors(f4, f5);
    TTempParms p;
    const TTempParms before = p;
    ui.Clear();
    EXPECT_FALSE(ProposeTempParms(p)) << f4;
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0], " Proposal impossible.\nSet F4, F5 around a typical temp. event.");
    EXPECT_EQ(p.Gradient, before.Gradient);
    EXPECT_EQ(p.AsyMin, before.AsyMin);
    EXPECT_EQ(p.Level, before.Level);
  }
}

TEST_F(Proposal, WarnsAboutAShortRecoveryAndKeepsAtLeastOneMinute) {
  Cursors(99000, 140000);  // 31 samples after the minimum
  TTempParms p;
  ASSERT_TRUE(ProposeTempParms(p));
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0],
            " Very few data points per event.\n Maybe it is necessary to increase the amount\n"
            "of data points by \"Process/Double points\"");
  EXPECT_EQ(p.AsyMin, 1);
  EXPECT_EQ(p.AsyPoints, 60);
}

// A proposal the dialog would refuse at OK, or the search at once, is no
// proposal: a window of no minutes is one minute, and a recovery after F5
// below the minimum gives no level.
TEST_F(Proposal, StaysInsideTheSoundRanges) {
  Cursors(99000, 110000);  // 22 s: twice that is less than a minute
  TTempParms p;
  ASSERT_TRUE(ProposeTempParms(p));
  EXPECT_EQ(p.WndPnts, 1);
  EXPECT_EQ(TempParmsRefusal(p, 1000), "");

  Cursors(99000, 105000);  // F5 on the fall: what follows lies below 32
  TTempParms q;
  const TTempParms before = q;
  ui.Clear();
  EXPECT_FALSE(ProposeTempParms(q));
  EXPECT_EQ(ui.Messages().back(), kProposalImpossible);
  EXPECT_EQ(q.Gradient, before.Gradient);
  EXPECT_EQ(q.Level, before.Level);
  EXPECT_EQ(q.WndPnts, before.WndPnts);
}

TEST_F(Proposal, CutsALevelAboveOneToOne) {
  Cursors(105000, 760000);  // F4 on the fall at 32, the recovery goes back to 38
  TTempParms p;
  ASSERT_TRUE(ProposeTempParms(p));
  EXPECT_EQ(p.Level, 1.0);
}

// A temperature channel that starts later than another has a leading pad,
// which reads raw 0 (here 0 degrees): an F4 there stands on the first
// stored sample.
TEST_F(Proposal, AnF4InTheLeadingPadStandsOnTheFirstStoredSample) {
  constexpr int32_t pad = 40;
  test::StoreFixture::Fill(0, DropEvent(), 1000, 1.0 / 64, 0.0, pad);
  TTempParms inPad, onFirst;
  Cursors(0, (pad + 717) * 1000.0);
  ASSERT_TRUE(ProposeTempParms(inPad)) << "the pad is no lower temperature at F4";
  Cursors(pad * 1000.0, (pad + 717) * 1000.0);
  ASSERT_TRUE(ProposeTempParms(onFirst));
  EXPECT_DOUBLE_EQ(inPad.Gradient, 1.2 * 10 / 109);
  EXPECT_EQ(inPad.Gradient, onFirst.Gradient);
  EXPECT_EQ(inPad.WndPnts, onFirst.WndPnts);
  EXPECT_EQ(inPad.AsyMin, onFirst.AsyMin);
  EXPECT_EQ(inPad.Level, onFirst.Level);
  EXPECT_TRUE(ui.Calls().empty());
}

}  // namespace
}  // namespace qn
