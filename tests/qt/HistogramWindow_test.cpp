// The histogram window: its classes, bars, axes, read-out, refusals and
// the export into the histogram file.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "SectionWindowHarness.h"
#include "engine/QNanaLib.h"
#include "graph/ChanImageWidget.h"
#include "graph/fmHistogram.h"
#include "platform/Regional.h"

namespace qn {
namespace {

// Bar colour, put into GraphColours[gcActiveCurve] by SetUp; bar pixels are compared against it
// and empty space against clWhite.
constexpr TColor kBars = 0x0000C0;

// Values 1, 2, 2 over and over: class 2 holds twice as many as class 1.
std::vector<uint16_t> OneTwoTwo() {
  // 600 samples. Every index with k % 3 == 0 (0, 3, ..., 597) gets 1, so there are 200 ones and
  // 400 twos. With MinBin 0 and BinSize 1, class 1 counts 200 and class 2 counts 400.
  std::vector<uint16_t> raw(600);
  for (size_t k = 0; k < raw.size(); ++k) raw[k] = k % 3 == 0 ? 1 : 2;
  return raw;
}

class HistogramWindow : public test::SectionWindowTest {
 protected:
  void SetUp() override {
    SectionWindowTest::SetUp();
    OpenWith(OneTwoTwo(), 0.0, 5990.0);
    GraphColours[gcActiveCurve] = kBars;
    // Stored class settings the window starts from; its edits show them as "0" and "1".
    HistogramRecs[0].MinBin = 0.0;
    HistogramRecs[0].BinSize = 1.0;
    // Created and shown only after the settings are set, so its edits show them.
    dlg = new TfrmHistogram(Form());
    dlg->show();
  }
  void TearDown() override {
    // Deleted here, before the base TearDown tears down Form(), which was given to it as parent.
    // DecimalSeparator goes back to '.' because the menu test sets it to ','.
    delete dlg;
    DecimalSeparator = '.';
    SectionWindowTest::TearDown();
  }

  // Fills the three edits as the user would and presses Draw. A blank cut asks for the best fit,
  // the highest count.
  void Draw(const char* minBin, const char* binSize, const char* cut) {
    dlg->edtMinBin->setText(minBin);
    dlg->edtBinSize->setText(binSize);
    dlg->edtCut->setText(cut);
    dlg->btnDraw->click();
  }
  const Canvas& Bars() const { return dlg->imgHistogram->image.canvas; }
  // Any pixel of the form's own surface in the rectangle that is not its colour.
  bool Inked(int left, int top, int right, int bottom) const {
    // Scans the half-open rectangle [left,right) x [top,bottom) of the form's own canvas, not
    // imgHistogram's, so the axes and read-out drawn beside the image are seen.
    const Canvas& c = dlg->FormCanvas();
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if (c.GetPixel(x, y) != dlg->FormColour()) return true;
    return false;
  }
  // The strip under the class axis band, which ends at 349. It spans the same x range as
  // imgHistogram, 72 to 72 + 473.
  bool ReadoutInked() const { return Inked(72, 351, 545, 366); }
  void MoveMouse(int x, int y) {
    // A move with no button pressed: the local position is in imgHistogram's coordinates and the
    // global one is mapped from it. It is sent straight to the widget, so no event loop has to
    // run.
    QMouseEvent move(QEvent::MouseMove, QPointF(x, y), dlg->imgHistogram->mapToGlobal(QPointF(x, y)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(dlg->imgHistogram, &move);
  }

  TfrmHistogram* dlg = nullptr;
};

// Eight significant digits, switching to exponent form once the integer part needs more.
// 12345678.9 keeps 8 digits and rounds to 12345679, while 123456789 has 9 and becomes 1.2345679E8.
// The second argument is the decimal separator.
TEST(General8, SignificantDigitsAndExponentForm) {
  struct Case {
    double v;
    const char* text;
  } cases[] = {{1234.56789, "1234.5679"},
               {0.000123456789, "0.00012345679"},
               {12345678.9, "12345679"},
               {123456789.0, "1.2345679E8"},
               {0.0000012345, "1.2345E-6"},
               {-2.5, "-2.5"},
               {0.0, "0"}};
  for (const Case& c : cases) EXPECT_EQ(General8(c.v, '.'), c.text) << c.v;
  EXPECT_EQ(General8(1.25, ','), "1,25");
}

TEST_F(HistogramWindow, ControlsAndTheirStartValues) {
  EXPECT_EQ(dlg->objectName(), "TfrmHistogram");
  EXPECT_EQ(dlg->windowTitle(), "Histogram");
  // At least the designed width: wider where the font needs room for the class edits.
  EXPECT_GE(dlg->width(), 638);
  EXPECT_EQ(dlg->height(), 528);
  EXPECT_EQ(dlg->imgHistogram->geometry(), QRect(72, 8, 473, 321));
  EXPECT_EQ(dlg->btnDraw->text(), "Draw ");
  EXPECT_TRUE(dlg->btnDraw->isDefault());
  EXPECT_EQ(dlg->btnExport->toolTip(), "Export hist. into file");
  EXPECT_EQ(dlg->btnCancel->toolTip(), "Leave");
  EXPECT_EQ(dlg->edtCut->toolTip(), "Blank for best fit");
  // Export is offered only after a drawing.
  EXPECT_FALSE(dlg->btnExport->isVisible());
  EXPECT_EQ(dlg->edtMinBin->text(), "0");
  EXPECT_EQ(dlg->edtBinSize->text(), "1");

  // Nothing is read out before the first drawing.
  MoveMouse(100, 100);
  EXPECT_FALSE(ReadoutInked());
  dlg->btnHelp->click();
  EXPECT_EQ(ui.Calls().back().text, "dlgHisto.rtf");
  dlg->btnCancel->click();
  // Cancel ends the window with result 2; a successful export gives 1.
  EXPECT_EQ(dlg->result(), 2);
}

TEST_F(HistogramWindow, DrawCountsTheSectionAndStandsTheHighestBarToTheTop) {
  histGramRec expected;
  expected.MinBin = 0.0;
  expected.BinSize = 1.0;
  HistCounts counts{};
  double sum = 0.0;
  // The expected counts, mean, deviation and median come from HistogramOfRange with the same class
  // settings; the window must store exactly these.
  HistogramOfRange(0, 0, 599, sum, expected, counts);
  ASSERT_EQ(counts[1], 200);
  ASSERT_EQ(counts[2], 400);

  Draw("0", "1", "");
  // No message, because with classes from 0 the mean (200*1 + 400*2) / 600 = 1.67 lies inside the
  // table.
  EXPECT_TRUE(ui.Calls().empty());
  EXPECT_EQ(HistogramCounts[0], counts);
  EXPECT_EQ(HistogramRecs[0].Mean, expected.Mean);
  EXPECT_EQ(HistogramRecs[0].StdDev, expected.StdDev);
  EXPECT_EQ(HistogramRecs[0].Median, expected.Median);
  // With a blank cut the level is the highest count, 400 from class 2.
  EXPECT_EQ(dlg->CutLevel(), 400.0);
  EXPECT_TRUE(dlg->btnExport->isVisible());

  // Class k stands at column Round(k * 473 / 255): class 1 at 2, class 2 at 4.
  EXPECT_EQ(Bars().GetPixel(4, 1), kBars);
  EXPECT_EQ(Bars().GetPixel(4, 320), kBars);
  // Class 2 at 400 fills rows 1 to 320. Class 1 at 200 is half of that, so it starts at row 162 of
  // the 321-row image and row 161 above it stays white.
  EXPECT_EQ(Bars().GetPixel(2, 162), kBars) << "half the highest count reaches half way";
  EXPECT_EQ(Bars().GetPixel(2, 161), clWhite);
  // Column 19 is class 10 (10 * 473 / 255 = 18.5, which rounds to 19), and no sample falls in it;
  // column 0 is class 0, which is also empty.
  EXPECT_EQ(Bars().GetPixel(19, 300), clWhite) << "an empty class";
  EXPECT_EQ(Bars().GetPixel(0, 100), clWhite);

  // Both axes, and the read-out once drawn.
  EXPECT_TRUE(Inked(545, 8, 638, 329));
  EXPECT_TRUE(Inked(72, 329, 638, 349));
  EXPECT_FALSE(ReadoutInked());
  MoveMouse(200, 100);
  EXPECT_TRUE(ReadoutInked());

  // Half the highest count as the cut: both bars reach the top.
  Draw("0", "1", "200");
  EXPECT_EQ(dlg->CutLevel(), 200.0);
  EXPECT_EQ(Bars().GetPixel(2, 1), kBars);
  EXPECT_EQ(Bars().GetPixel(4, 1), kBars);

  // A cut that is no number is emptied and the best fit is drawn.
  Draw("0", "1", "lots");
  // The bad text is removed without a message box, and the level falls back to the best fit of
  // 400.
  EXPECT_EQ(dlg->edtCut->text(), "");
  EXPECT_EQ(dlg->CutLevel(), 400.0);
  EXPECT_EQ(Bars().GetPixel(2, 161), clWhite);
  EXPECT_TRUE(ui.Calls().empty());
}

TEST_F(HistogramWindow, RefusesABinSizeOfNothingAndReportsBadNumbers) {
  HistogramRecs[0].BinSize = 1.0;
  // Counts filled with 7, so a refused drawing can be told apart from one that counted again.
  HistogramCounts[0].fill(7);
  // Also classes whose value axis no number holds: so fine that a pixel
  // spans no value, so wide or so far out that the axis ends beyond every
  // number. The minimum is not stored either.
  struct Case {
    const char* minBin;
    const char* size;
  } const refused[] = {{"0", "0"},      {"0", "-1"},    {"0", "1e-320"},
                       {"0", "1e-308"}, {"0", "1e308"}, {"1e308", "1e306"}};
  for (const Case& k : refused) {
    SCOPED_TRACE(std::string(k.minBin) + " " + k.size);
    ui.Clear();
    Draw(k.minBin, k.size, "");
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{" Illegal bin size"});
    EXPECT_EQ(HistogramRecs[0].BinSize, 1.0);
    EXPECT_EQ(HistogramRecs[0].MinBin, 0.0);
    EXPECT_EQ(HistogramCounts[0][0], 7);
    EXPECT_FALSE(dlg->btnExport->isVisible());
    EXPECT_TRUE(dlg->isVisible()) << "the window stays for another bin size";
  }
  // The finest widths the axis still shows are drawn.
  ui.Clear();
  Draw("0", "1e-300", "");
  // 1e-300 is accepted. With classes this fine, the mean of 1.67 lies far above the table's end,
  // so the single message is the mean warning.
  EXPECT_EQ(ui.Count("message"), 1u) << "only the mean outside the table";
  EXPECT_EQ(HistogramRecs[0].BinSize, 1e-300);
  EXPECT_TRUE(dlg->btnExport->isVisible());
  HistogramRecs[0].BinSize = 1.0;
  HistogramCounts[0].fill(7);
  // A fresh window over the reset settings for the bad-number checks that follow.
  delete dlg;
  dlg = new TfrmHistogram(Form());
  dlg->show();

  ui.Clear();
  Draw("0", "x", "");
  ASSERT_EQ(ui.Calls().size(), 1u);
  // The parse error quotes the edit's text.
  EXPECT_EQ(ui.Calls()[0].text, "'x' is not a valid floating point value");
  // A bin size read before a bad minimum stays stored.
  ui.Clear();
  Draw("y", "2", "");
  ASSERT_EQ(ui.Calls().size(), 1u);
  EXPECT_EQ(ui.Calls()[0].text, "'y' is not a valid floating point value");
  EXPECT_EQ(HistogramRecs[0].BinSize, 2.0);
  EXPECT_EQ(HistogramRecs[0].MinBin, 0.0);
  EXPECT_EQ(HistogramCounts[0][0], 7);
}

TEST_F(HistogramWindow, MeanOutsideTheTableIsToldAndDrawingGoesOn) {
  // From 10 upward, no sample (all are 1 or 2) falls into a class. So every count is 0, the cut
  // level is 0 and only the mean warning shows; the window still draws and offers export.
  Draw("10", "1", "");
  EXPECT_EQ(ui.Messages(),
            std::vector<std::string>{" Insufficient choice of BinSize or MinBin.  Mean  outside of "
                                     "table. Propably wrong median!"});
  EXPECT_EQ(HistogramCounts[0], HistCounts{});
  EXPECT_EQ(dlg->CutLevel(), 0.0);
  EXPECT_TRUE(dlg->btnExport->isVisible());
  MoveMouse(10, 10);  // a count range of nothing reads 0
  EXPECT_TRUE(ReadoutInked());
}

TEST_F(HistogramWindow, ExportToNewAndExistingFiles) {
  struct Case {
    const char* what;
    bool exists;
    // Answer 0 is never asked for, since the file is new; 1 appends after the old text, 7
    // overwrites, and 2 cancels and keeps the window open.
    int answer;  // to the Append / Overwrite question
    bool closes;
    bool keepsOld;
  } cases[] = {{"new file", false, 0, true, false},
               {"append", true, 1, true, true},
               {"overwrite", true, 7, true, false},
               {"cancel", true, 2, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    delete dlg;
    ui.Clear();
    // Set before the window is built, so its file edit offers this name.
    HistogramRecs[0].FileName = dir.File("offered.txt");
    dlg = new TfrmHistogram(Form());
    dlg->show();
    EXPECT_EQ(dlg->edtHistFile->text().toStdString(), dir.File("offered.txt"));
    const std::string name = std::string(c.what) + ".txt";
    // The old content "old\r\n" lets the check below tell an append (the file still starts with
    // it) from an overwrite.
    if (c.exists) dir.Write(name, "old\r\n");
    Draw("0", "1", "");
    dlg->edtHistFile->setText(QString::fromStdString(dir.File(name)));
    // Queues the answer to the Append / Overwrite / Cancel box shown for an existing file.
    if (c.exists) ui.Answer(c.answer);
    dlg->btnExport->click();
    // The confirmation dialog asks, not the append/overwrite question.
    EXPECT_EQ(ui.Count("append"), 0u);
    EXPECT_EQ(ui.Count("mess"), c.exists ? 1u : 0u);
    if (c.exists) {
      EXPECT_EQ(ui.Calls().back().text, "The file where to export the histogram already exist. \n");
      EXPECT_EQ(ui.messButtons, (std::vector<std::string>{"Append", "Overwrite", "Cancel"}));
    }
    EXPECT_EQ(dlg->isVisible(), !c.closes);
    const std::string text = dir.Read(name);
    EXPECT_EQ(text.rfind("old\r\n", 0) == 0, c.keepsOld);
    // Every export writes a " Begin: " line; only a cancel leaves it out.
    EXPECT_EQ(text.find(" Begin: ") != std::string::npos, c.answer != 2);
    if (c.closes) {
      EXPECT_EQ(dlg->result(), 1);
      // A successful export stores the chosen name for the next opening.
      EXPECT_EQ(HistogramRecs[0].FileName, dir.File(name));
    }
  }
}

TEST_F(HistogramWindow, AFailedExportKeepsTheWindow) {
  Draw("0", "1", "");
  // The temporary folder itself as the file name cannot be opened as a file, so the export reports
  // one io error and the window stays.
  dlg->edtHistFile->setText(QString::fromStdString(dir.path().string()));
  dlg->btnExport->click();
  EXPECT_EQ(ui.Count("io"), 1u);
  EXPECT_TRUE(dlg->isVisible());
}

TEST_F(HistogramWindow, TheMenuItemOpensItWithTheSettingsLeftBefore) {
  delete dlg;
  dlg = nullptr;
  // With ',' the edits are read with a comma and later shown with one.
  DecimalSeparator = ',';
  RunItem("mniHistogram", [&](QWidget* w) {
    auto* h = qobject_cast<TfrmHistogram*>(w);
    ASSERT_NE(h, nullptr);
    // The global frmHistogram points at the window while it is up, and is nullptr again after it
    // closes.
    EXPECT_EQ(frmHistogram, h);
    h->edtMinBin->setText("0,5");
    h->edtBinSize->setText("0,25");
    h->btnDraw->click();
    EXPECT_EQ(HistogramRecs[0].MinBin, 0.5);
    EXPECT_EQ(HistogramRecs[0].BinSize, 0.25);
    h->btnCancel->click();
  });
  EXPECT_EQ(frmHistogram, nullptr);
  // A second opening: the edits show the stored 0.5 and 0.25 with the comma, and Escape closes the
  // window.
  RunItem("mniHistogram", [&](QWidget* w) {
    auto* h = static_cast<TfrmHistogram*>(w);
    EXPECT_EQ(h->edtMinBin->text(), "0,5");
    EXPECT_EQ(h->edtBinSize->text(), "0,25");
    QTest::keyClick(h, Qt::Key_Escape);
  });
}

}  // namespace
}  // namespace qn
