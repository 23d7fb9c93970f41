// The chart-style and subsidiary-line rules without a dialog.

#include "graph/core/StyleCommands.h"

#include <gtest/gtest.h>

#include "engine/QNglobal.h"
#include "support/ScriptedUi.h"

namespace qn {
namespace {

using test::ScriptedUi;

// Each case builds its own Fresh, so InitGlobals resets the slot records and globals an earlier
// case wrote, and the ScriptedUi records the UI calls a store makes.
struct Fresh {
  ScriptedUi ui;
  Fresh() { InitGlobals(); }
};

TEST(ChartStyle, FillsFromGrReprAndStoresItBack) {
  // From the table, a positive GrRepr reads as scale 0 and a negative one as scale 1, with style
  // one less than its magnitude: -3 gives scale 1, style 2. Both 7 and 0 read as -1, -1 and must
  // still store back unchanged.
  const struct {
    int grRepr;
    int scale, style;
  } cases[] = {{1, 0, 0}, {2, 0, 1}, {4, 0, 3}, {-3, 1, 2}, {-1, 1, 0}, {7, -1, -1}, {0, -1, -1}};
  for (const auto& c : cases) {
    Fresh f;
    SlotRecs[1].GrRepr = c.grRepr;
    const ChartStyleFields fields = ChartStyleFromSlot(1);
    EXPECT_EQ(fields.scale, c.scale) << c.grRepr;
    EXPECT_EQ(fields.style, c.style) << c.grRepr;
    ASSERT_TRUE(StoreChartStyle(fields, 1)) << c.grRepr;
    EXPECT_EQ(SlotRecs[1].GrRepr, c.grRepr) << "OK without changes";
  }
  Fresh f;
  SlotRecs[0].GrRepr = 7;
  ChartStyleFields fields = ChartStyleFromSlot(0);
  fields.scale = 1;
  ASSERT_TRUE(StoreChartStyle(fields, 0));
  EXPECT_EQ(SlotRecs[0].GrRepr, 7) << "a scale alone keeps an unknown style";
  // With scale 1 and style 1 the stored code is -(1 + 1) = -2, by the same sign and magnitude rule
  // as the table.
  fields.style = 1;
  ASSERT_TRUE(StoreChartStyle(fields, 0));
  EXPECT_EQ(SlotRecs[0].GrRepr, -2);
}

TEST(ChartStyle, ABadFieldChangesNothing) {
  for (const char* bad : {"x", "", "256", "-1", "1.5"}) {
    // Each bad text is tried in length and then in position, with the other field holding a good
    // "12". This checks that a failure in either field leaves the whole slot and the globals
    // untouched, though five other fields were changed.
    for (bool inLength : {true, false}) {
      Fresh f;
      SlotRecs[0].GrRepr = 1;
      SlotRecs[0].Caption = "old";
      SlotRecs[0].LenF8F9 = 3;
      SlotRecs[0].PosF8F9 = 4;
      CaptionPosition = 1;
      TimeDisplayMode = 0;
      ChartStyleFields fields = ChartStyleFromSlot(0);
      fields.scale = 1;
      fields.style = 2;
      fields.captionPos = 2;
      fields.caption = "new";
      fields.displayTimeDate = false;
      (inLength ? fields.length : fields.position) = bad;
      (inLength ? fields.position : fields.length) = "12";
      EXPECT_FALSE(StoreChartStyle(fields, 0)) << bad;
      EXPECT_EQ(SlotRecs[0].GrRepr, 1) << bad;
      EXPECT_EQ(SlotRecs[0].Caption, "old") << bad;
      EXPECT_EQ(SlotRecs[0].LenF8F9, 3) << bad;
      EXPECT_EQ(SlotRecs[0].PosF8F9, 4) << bad;
      EXPECT_EQ(CaptionPosition, 1) << bad;
      EXPECT_EQ(TimeDisplayMode, 0) << bad;
      // A refusal makes exactly one UI call, however many fields differ.
      EXPECT_EQ(f.ui.Calls().size(), 1u) << bad;
    }
  }
}

TEST(ChartStyle, StoresEveryField) {
  Fresh f;
  ChartStyleFields fields = ChartStyleFromSlot(2);
  fields.scale = 0;
  fields.style = 3;
  fields.captionPos = 0;
  fields.caption = "a\tb\r\nc" + std::string(300, 'z');
  fields.length = "12";
  fields.position = " 9";
  fields.displayTimeDate = false;
  // Style 3 at scale 0 stores 4. TAB, CR and LF are dropped before the cut to 255 characters. The
  // text " 9" reads as 9 despite its space, and displayTimeDate false sets TimeDisplayMode to 1.
  ASSERT_TRUE(StoreChartStyle(fields, 2));
  EXPECT_EQ(SlotRecs[2].GrRepr, 4);
  EXPECT_EQ(CaptionPosition, 0);
  EXPECT_EQ(SlotRecs[2].Caption, ("abc" + std::string(300, 'z')).substr(0, 255));
  EXPECT_EQ(SlotRecs[2].LenF8F9, 12);
  EXPECT_EQ(SlotRecs[2].PosF8F9, 9);
  EXPECT_EQ(TimeDisplayMode, 1);
  // The dialog caption counts channels from 1, so slot 2 is Channel 3.
  EXPECT_EQ(ChannelDialogCaption(2), "Channel 3 (" + SlotRecs[2].Caption + ")");
}

TEST(ChartStyle, CaptionIsCutBetweenCharacters) {
  // A byte cut kept the lead byte of a letter, and every export wrote it on.
  std::string e2 = "\xC3\xA9", letters;
  for (int k = 0; k < 150; ++k) letters += e2;
  const struct {
    const char* name;
    std::string text, want;
  } cases[] = {
      {"150 two-byte letters keep 127", letters, letters.substr(0, 254)},
      {"a letter that just fits", std::string(253, 'a') + e2 + "b", std::string(253, 'a') + e2},
      {"a TAB before the limit counts for nothing", "\t" + std::string(254, 'a') + e2, std::string(254, 'a')},
  };
  // Traced: 300 bytes of two-byte letters would be split at byte 255, so 127 letters (254 bytes)
  // stay. In the second case 253 + 2 = 255 fits exactly and the b is dropped. In the third the TAB
  // goes first, so 254 + 2 = 256 and the letter is dropped whole.
  for (const auto& c : cases) EXPECT_EQ(CleanCaption(c.text), c.want) << c.name;
}

TEST(SubsidLines, TickedRowsStoredAllOrNothing) {
  Fresh f;
  auto& lines = SubsidiaryLines[0];
  // Rows 1..9 get Level k. Only row 3 is Enabled 1.0 and the rest are 0.5, so the fields show
  // which Enabled values count as ticked.
  for (int k = 1; k <= 9; ++k) lines[k] = {double(k), k == 3 ? 1.0 : 0.5};
  SubsidLineFields fields = SubsidLinesFromSlot(0, ',');
  EXPECT_TRUE(fields.on[3]);
  EXPECT_FALSE(fields.on[4]) << "only Enabled exactly 1.0 ticks a row";
  EXPECT_EQ(fields.level[2], "2");

  fields.on[5] = true;
  fields.level[5] = "2,5";
  fields.on[7] = true;
  fields.level[7] = "2.5";
  // The separator is ',', so "2,5" reads and "2.5" fails at row 7. Row 5, read earlier, must still
  // hold its old values, because the store is all or nothing.
  EXPECT_FALSE(StoreSubsidLines(fields, 0, ','));
  EXPECT_EQ(f.ui.Calls().back().kind, "convert");
  EXPECT_EQ(lines[5].Enabled, 0.5) << "nothing stored before the bad row";
  EXPECT_EQ(lines[5].Level, 5.0);

  fields.level[7] = "-1,25";
  fields.level[8] = "not read: unticked";
  // The text of unticked row 8 is not parsed and its level is kept. Row 4 is written as Enabled
  // 0.0, and row 0 becomes 1.0 while any row is ticked.
  ASSERT_TRUE(StoreSubsidLines(fields, 0, ','));
  EXPECT_EQ(lines[5].Level, 2.5);
  EXPECT_EQ(lines[7].Level, -1.25);
  EXPECT_EQ(lines[8].Level, 8.0);
  EXPECT_EQ(lines[4].Enabled, 0.0);
  EXPECT_EQ(lines[0].Enabled, 1.0);

  fields.on = {};
  ASSERT_TRUE(StoreSubsidLines(fields, 0, ','));
  // With no row ticked, row 0 drops to 0.0 as well.
  EXPECT_EQ(lines[0].Enabled, 0.0);
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(lines[k].Enabled, 0.0);
  EXPECT_EQ(lines[5].Level, 2.5) << "levels kept";
}

}  // namespace
}  // namespace qn
