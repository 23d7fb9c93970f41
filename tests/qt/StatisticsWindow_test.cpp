// The statistics window over the working section: what it shows, its
// buttons and its export into the statistics file.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPushButton>
#include <string>
#include <vector>

#include "SectionWindowHarness.h"
#include "engine/QNBanks.h"
#include "engine/QNChDat.h"
#include "engine/QNanaLib.h"
#include "graph/fmStatistics.h"
#include "platform/Regional.h"

namespace qn {
namespace {

std::vector<uint16_t> Wavy(int n) {
  std::vector<uint16_t> raw(n);
  for (int k = 0; k < n; ++k) raw[k] = static_cast<uint16_t>(100 + (k * 37) % 50 + k / 10);
  return raw;
}

size_t CountOf(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

QPushButton* Button(QWidget* w, const char* name) {
  auto* b = w->findChild<QPushButton*>(name);
  EXPECT_NE(b, nullptr) << name;
  return b;
}

class StatisticsWindow : public test::SectionWindowTest {
 protected:
  void SetUp() override {
    SectionWindowTest::SetUp();
    OpenWith(Wavy(600), 105.0, 4000.0);
  }
};

// Every expected figure comes straight from the engine before the window opens, so the window must
// report exactly the same values. The median range starts at TimeToIndexCeil(105.0) and ends at
// TimeToIndex(4000.0).
TEST_F(StatisticsWindow, ShowsTheSectionStatisticsAndMedianOnce) {
  SectionStatistics expected;
  ComputeStatistics(0, 105.0, 4000.0, expected);
  double sum = 0.0;
  const double median = RangeStatistics(0, TimeToIndexCeil(0, 105.0), TimeToIndex(0, 4000.0), sum);
  // Cleared here so that the BinSize check inside the window can only pass if opening the window
  // wrote the histogram settings.
  HistogramRecs[0] = {};

  RunItem("mniStatistics", [&](QWidget* w) {
    EXPECT_EQ(w->objectName(), "TfrmStatistics");
    EXPECT_EQ(w->windowTitle(), "Statistics");
    EXPECT_EQ(frmStatistics, w);
    const SectionStatistics& got = StatisticsResults;
    // Each field is compared with EXPECT_EQ, not with a tolerance. Any change in how the window
    // computes its figures shows up here.
    for (auto [a, b] : {std::pair{got.Min, expected.Min},
                        {got.Max, expected.Max},
                        {got.Mean, expected.Mean},
                        {got.StdDev, expected.StdDev},
                        {got.A, expected.A},
                        {got.B, expected.B},
                        {got.CC, expected.CC},
                        {got.dy, expected.dy},
                        {got.dx, expected.dx},
                        {got.Gradient, expected.Gradient},
                        {got.Increase, expected.Increase},
                        {got.Base, expected.Base},
                        {got.IntegralToBase, expected.IntegralToBase},
                        {got.IntegralToZero, expected.IntegralToZero},
                        {got.Sum, expected.Sum},
                        {got.AbsSum, expected.AbsSum}})
      EXPECT_EQ(a, b);
    EXPECT_EQ(StatisticsMedian, median);
    EXPECT_GT(HistogramRecs[0].BinSize, 0.0) << "the median leaves its histogram settings in the slot";

    // Size and buttons follow the line height.
    auto* dlg = static_cast<TfrmStatistics*>(w);
    // All geometry is derived from the line height. For example, l = 16 gives a height of 17*16+20
    // = 292 and a button row at y = 14*16+20 = 244.
    const int l = dlg->LineHeight();
    ASSERT_GT(l, 0);
    // 340 wide unless the figures need more.
    EXPECT_GE(w->width(), 340);
    EXPECT_EQ(w->height(), 17 * l + 20);
    EXPECT_EQ(Button(w, "btnOK")->geometry(), QRect(10, 14 * l + 20, 80, 20));
    // Export and Help are anchored to the right edge, each 80 wide. That leaves 20 pixels between
    // them and 20 pixels to the window edge.
    EXPECT_EQ(Button(w, "btnExport")->geometry(), QRect(w->width() - 100, 14 * l + 20, 80, 20));
    EXPECT_EQ(Button(w, "btnHelp")->geometry(), QRect(w->width() - 200, 14 * l + 20, 80, 20));
    EXPECT_EQ(Button(w, "btnOK")->text(), "OK");

    // Text on the first line, none on the empty fifth.
    const QImage shot = w->grab().toImage();
    // The background colour is taken 5 pixels in from the top-right corner, where no text is
    // drawn.
    const QColor back = shot.pixelColor(w->width() - 5, 5);
    // Scans one text line, l pixels high, between columns 20 and 199 for any pixel that differs
    // from the background.
    auto inked = [&](int top) {
      for (int y = top; y < top + l; ++y)
        for (int x = 20; x < 200; ++x)
          if (shot.pixelColor(x, y) != back) return true;
      return false;
    };
    EXPECT_TRUE(inked(20));
    EXPECT_FALSE(inked(20 + 4 * l));

    // Help shows its page and comes back to the same figures, even after
    // the samples changed.
    const double mean = got.Mean;
    // Samples 10 to 399 are overwritten before Help. The mean must still equal the value captured
    // before, so returning from Help does not recompute the figures.
    for (int i = 10; i < 400; ++i) SetRawSample(i, 60000, 0);
    Button(w, "btnHelp")->click();
    EXPECT_EQ(ui.Calls().back().kind, "help");
    EXPECT_EQ(ui.Calls().back().text, "mniStatistic.rtf");
    EXPECT_EQ(StatisticsResults.Mean, mean);
    EXPECT_TRUE(w->isVisible());
    Button(w, "btnOK")->click();
    EXPECT_FALSE(w->isVisible());
  });
  // Once the window is closed, the global frmStatistics pointer is null again.
  EXPECT_EQ(frmStatistics, nullptr);
}

TEST_F(StatisticsWindow, ExportClosesAndTheNextOneAppendsWithoutHeader) {
  const std::string file = dir.File("out.sta");
  // The offered name differs from the answered one. The prompt must show the offered name, and the
  // answer must become the new StatFileName.
  StatFileName = dir.File("offered.sta");
  ui.AnswerText(file);
  RunItem("mniStatistics", [&](QWidget* w) { Button(w, "btnExport")->click(); });
  ASSERT_EQ(ui.Calls().size(), 1u);
  EXPECT_EQ(ui.Calls()[0].text, "Confirm| Export statistics to...|" + dir.File("offered.sta"));
  EXPECT_EQ(StatFileName, file);
  const std::string first = dir.Read("out.sta");
  // The header is recognised by its "Time(F4)" column, which must appear only once.
  EXPECT_EQ(CountOf(first, "Time(F4)"), 1u);

  ui.AnswerText(file);
  RunItem("mniStatistics", [&](QWidget* w) { Button(w, "btnExport")->click(); });
  const std::string both = dir.Read("out.sta");
  // The second export keeps the first file content as an unchanged prefix, so it appends rather
  // than rewrites.
  ASSERT_EQ(both.substr(0, first.size()), first);
  const std::string added = both.substr(first.size());
  // A record starts with its line break instead of ending with one. Exactly one CRLF in the added
  // text therefore means one record and no header.
  EXPECT_EQ(added.substr(0, 2), "\r\n");
  EXPECT_EQ(CountOf(added, "\r\n"), 1u) << "one record, no second header";
  EXPECT_EQ(CountOf(both, "Time(F4)"), 1u);
}

// Cancelling the name prompt keeps the window open, keeps the old StatFileName and creates no
// file.
TEST_F(StatisticsWindow, CancelledNameKeepsTheWindowAndAnUnopenableFileClosesIt) {
  StatFileName = dir.File("kept.sta");
  ui.AnswerCancel();
  RunItem("mniStatistics", [&](QWidget* w) {
    Button(w, "btnExport")->click();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(StatFileName, dir.File("kept.sta"));
    Button(w, "btnOK")->click();
  });
  EXPECT_FALSE(std::filesystem::exists(dir.File("kept.sta")));

  // A folder cannot be opened as the file: its message, then the window closes.
  ui.Clear();
  // The answer is the temporary folder itself, which cannot be opened as a file. The test expects
  // exactly one message carrying the cancel text.
  ui.AnswerText(dir.path().string());
  RunItem("mniStatistics", [&](QWidget* w) { Button(w, "btnExport")->click(); });
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_NE(ui.Messages()[0].find(" Invalid name or number. Output canceled."), std::string::npos);
}

}  // namespace
}  // namespace qn
