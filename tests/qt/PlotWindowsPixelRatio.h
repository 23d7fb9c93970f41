#pragma once
// The histogram and the channel-against-channel plot on a scaled screen
// (QN_TEST_SCREEN set by the test file before the application starts): their
// images and axes hold the screen's own pixels, lines keep their logical
// widths, labels are whole and stand inside the image.

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <string>
#include <vector>

#include "SectionWindowHarness.h"
#include "graph/ChanImageWidget.h"
#include "graph/core/PlotCommands.h"
#include "graph/core/ProcessCommands.h"
#include "graph/fmHistogram.h"
#include "graph/fmPlotChnl.h"
#include "platform/Numeric.h"
#include "platform/qt/QtCanvas.h"
#include "support/WindowFit.h"

namespace qn {
namespace {

constexpr TColor kBars = 0x0000C0;

// Draws through the program's font engine and records what is written on
// one canvas.
class RecordedText : public TextRenderer {
 public:
  struct Item {
    int x, y, width, height;
    std::string text;
  };
  explicit RecordedText(const Canvas* on) : on_(on), next_(CurrentTextRenderer()) { SetTextRenderer(this); }
  ~RecordedText() override { SetTextRenderer(next_); }
  void Draw(Canvas& c, int x, int y, const std::string& text) override {
    if (&c == on_) items.push_back({x, y, next_->Width(c, text), next_->Height(c), text});
    next_->Draw(c, x, y, text);
  }
  int Width(const Canvas& c, const std::string& text) override { return next_->Width(c, text); }
  int Height(const Canvas& c) override { return next_->Height(c); }
  std::vector<Item> items;

 private:
  const Canvas* on_;
  TextRenderer* next_;
};

// Blocks of 2 x 2 pixels at even places in r that are not of one colour: an
// image drawn at one logical pixel and doubled has none.
int MixedBlocks(const QImage& image, const QRect& r) {
  int n = 0;
  for (int y = r.top() & ~1; y + 1 <= r.bottom() && y + 1 < image.height(); y += 2)
    for (int x = r.left() & ~1; x + 1 <= r.right() && x + 1 < image.width(); x += 2) {
      const QRgb p = image.pixel(x, y);
      n += image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p || image.pixel(x + 1, y + 1) != p;
    }
  return n;
}

// The runs of pixels that are not white along one row of a canvas: {start, length}.
std::vector<std::pair<int, int>> InkRuns(const Canvas& c, int y, int from, int to, TColor ground) {
  std::vector<std::pair<int, int>> runs;
  for (int x = from; x < to; ++x) {
    if (c.GetPixel(x, y) == ground) continue;
    if (!runs.empty() && runs.back().first + runs.back().second == x)
      ++runs.back().second;
    else
      runs.push_back({x, 1});
  }
  return runs;
}

class PlotWindowsPixelRatio : public test::SectionWindowTest {
 protected:
  void SetUp() override {
    SectionWindowTest::SetUp();
    std::vector<uint16_t> a(600), b(600);
    for (int i = 0; i < 600; ++i) {
      a[i] = uint16_t(i % 3 == 0 ? 1 : 2 + (i * 7) % 40);
      b[i] = uint16_t(20 + (i * 11) % 50);
    }
    OpenWith(a, 0.0, 5990.0);
    test::StoreFixture::Fill(1, b, 10);
    SlotPresent[1] = true;
    SlotRecs[0].Caption = "Stomach temperature A";
    SlotRecs[1].Caption = "Stomach temperature B";
    GraphColours[gcActiveCurve] = kBars;
    HistogramRecs[0].MinBin = 0.0;
    HistogramRecs[0].BinSize = 1.0;
    BiChannelColours = {};
    CircleBox = kStartCircleBox;
    RingWidth = kStartRingWidth;
    ratio = Form()->devicePixelRatioF();
  }
  int Device(int logical) const { return Round(logical * ratio); }

  double ratio = 1.0;
};

TEST_F(PlotWindowsPixelRatio, TheHistogramIsDrawnInTheScreensPixels) {
  ASSERT_EQ(ratio, kExpectedRatio) << "the test's scale factor reached the window";
  TfrmHistogram dlg(Form());
  dlg.show();
  const Canvas& bars = dlg.imgHistogram->image.canvas;
  EXPECT_EQ(bars.pixelRatio, ratio);
  EXPECT_EQ(bars.Width(), Device(72 + 473) - Device(72));
  EXPECT_EQ(bars.Height(), Device(8 + 321) - Device(8));
  EXPECT_EQ(dlg.FormCanvas().Width(), Device(dlg.width()));
  EXPECT_EQ(dlg.FormCanvas().Height(), Device(dlg.height()));

  dlg.edtMinBin->setText("0");
  dlg.edtBinSize->setText("1");
  dlg.btnDrawClick();
  ASSERT_TRUE(dlg.btnExport->isVisible());
  // Each class's bar at its column of the wider image, one logical pixel wide.
  const int line = Round(ratio);
  const auto runs = InkRuns(bars, bars.Height() - 2, 0, bars.Width() - line, clWhite);
  ASSERT_FALSE(runs.empty());
  for (const auto& [x, n] : runs) {
    EXPECT_EQ(n, line) << "bar at " << x;
    EXPECT_EQ(bars.GetPixel(x, bars.Height() - 2), kBars) << x;
  }
  EXPECT_EQ(runs[0].first, Round(1 * bars.Width() / 255.0)) << "class 1";

  // The value axis: ticks one logical pixel wide, Scaled(4) long, under the image.
  const Canvas& form = dlg.FormCanvas();
  const int bottom = Device(8 + 321);
  const auto ticks = InkRuns(form, bottom + 1, Device(72), Device(72 + 473), dlg.FormColour());
  ASSERT_GE(ticks.size(), 5u);
  for (const auto& [x, n] : ticks) {
    EXPECT_EQ(n, line) << "tick at " << x;
    EXPECT_NE(form.GetPixel(x, bottom + form.Scaled(4) - 1), dlg.FormColour()) << x;
  }

  // What the window shows is its surface pixel for pixel: at 2 no doubled
  // logical pixels, so text edges and the bars' places are the screen's own.
  const QImage shot = dlg.grab().toImage();
  EXPECT_EQ(shot.width(), form.Width());
  EXPECT_EQ(shot.height(), form.Height());
  const QRect yLabels(Device(72 + 473) + 4, Device(8), Device(60), Device(321));
  const QImage surface = CanvasImage(form);
  int differ = 0;
  for (int y = yLabels.top(); y <= yLabels.bottom(); ++y)
    for (int x = yLabels.left(); x <= yLabels.right(); ++x) differ += shot.pixel(x, y) != surface.pixel(x, y);
  EXPECT_EQ(differ, 0);
  if (ratio == 2.0) {
    EXPECT_GT(MixedBlocks(shot, yLabels), 20) << "the labels are doubled logical pixels";
    EXPECT_GT(MixedBlocks(shot, QRect(Device(72), Device(8), Device(473), Device(321))), 20) << "bars";
  }

  // The read-out in the screen's pixels: its texts in the strip under the labels.
  {
    RecordedText text(&form);
    QMouseEvent move(QEvent::MouseMove, QPointF(200, 100), dlg.imgHistogram->mapToGlobal(QPointF(200, 100)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(dlg.imgHistogram, &move);
    ASSERT_EQ(text.items.size(), 4u);
    EXPECT_EQ(text.items[0].text, "y-data");
    EXPECT_EQ(text.items[0].x, Device(72));
    EXPECT_EQ(text.items[0].y, Device(8 + 321 + 22));
    EXPECT_EQ(text.items[2].x, Device(72 + 150));
    EXPECT_GT(text.items[2].x, text.items[1].x + text.items[1].width) << "the numbers run into Amount";
  }
  dlg.done(mrCancel);
}

TEST_F(PlotWindowsPixelRatio, ThePlotIsDrawnInTheScreensPixelsWithItsNamesWhole) {
  ASSERT_EQ(ratio, kExpectedRatio);
  PreparePlotColourRule();
  ASSERT_TRUE(PlotChnlChnlSlots(true, "1", "2"));
  TfrmPlotChnl1againstChnl2 dlg(Form());
  dlg.show();
  const Canvas& image = dlg.imgPlotChnlChnl->image.canvas;
  EXPECT_EQ(dlg.imgPlotChnlChnl->geometry(), QRect(0, 0, 437, 408));
  EXPECT_EQ(image.pixelRatio, ratio);
  ASSERT_EQ(image.Width(), Device(437));
  ASSERT_EQ(image.Height(), Device(408));
  Canvas expected(Device(437), Device(408));
  expected.pixelRatio = ratio;
  DrawPlotCloud(expected, 0, 1, PlotRangesNow(0, 1));
  DrawEllipseAid(expected);
  EXPECT_TRUE(image.Buffer() == expected.Buffer());

  // Both names whole, so that names differing at their end read apart, and
  // nothing else of the window cut or covered.
  dlg.grab();
  EXPECT_EQ(dlg.findChild<QLabel*>("lblChannel1")->text(), "Stomach temperature A");
  EXPECT_EQ(dlg.findChild<QLabel*>("lblChannel2")->text(), "Stomach temperature B");
  EXPECT_EQ(test::Joined(test::WindowFindings(&dlg)), "");

  // Every axis label inside the image's extent along its axis.
  {
    RecordedText text(&dlg.FormCanvas());
    const QImage shot = dlg.grab().toImage();
    EXPECT_EQ(shot.width(), Device(dlg.width()));
    ASSERT_GE(text.items.size(), 6u);
    int beside = 0;
    for (const auto& i : text.items) {
      if (i.y >= image.Height()) {  // under the image
        EXPECT_GE(i.x, 0) << i.text;
        EXPECT_LE(i.x + i.width, image.Width()) << i.text;
        continue;
      }
      ++beside;
      EXPECT_GE(i.x, image.Width()) << i.text;
      EXPECT_GE(i.y, 0) << i.text;
      EXPECT_LE(i.y + i.height, image.Height()) << i.text;
    }
    EXPECT_GE(beside, 3);
    if (ratio == 2.0) {
      EXPECT_GT(MixedBlocks(shot, QRect(0, 0, Device(437), Device(408))), 20) << "the cloud";
    }
  }
  dlg.done(mrCancel);
}

}  // namespace
}  // namespace qn
