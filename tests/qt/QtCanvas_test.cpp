// The canvas seen through QImage: rows at the canvas's stride, text kept
// within the visible pixels.

#include "platform/qt/QtCanvas.h"

#include <gtest/gtest.h>

#include <QImage>

#include "support/CanvasRows.h"
#include "support/QtApp.h"

namespace qn {
namespace {

// A pane of 1024 pixels has padded rows: the wrap reads them at the stride,
// and text over the right edge gives the pixels it gives on a canvas one
// pixel wider, which has no padding, and leaves the padding alone.
TEST(CanvasImage, PaddedRowsAreWrappedAtTheStride) {
  test::EnsureQApp();
  constexpr int kW = 1024, kH = 40;
  Canvas padded(kW, kH), plain(kW + 1, kH);
  ASSERT_GT(padded.Stride(), kW);
  for (Canvas* c : {&padded, &plain}) {
    c->font.color = clBlue;
    c->brush.color = clYellow;
    c->TextOut(960, 5, "Stomach temperature");
    c->SetPixel(kW - 1, kH - 1, clRed);
    c->SetPixel(3, 20, clGreen);
  }
  EXPECT_NE(padded.Buffer(), Canvas(kW, kH).Buffer()) << "drew nothing";
  EXPECT_EQ(test::FirstDifferentRow(padded, plain, kW), -1);
  EXPECT_TRUE(test::PaddingUntouched(padded));

  const QImage image = CanvasImage(static_cast<const Canvas&>(padded));
  ASSERT_EQ(image.width(), kW);
  ASSERT_EQ(image.height(), kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      ASSERT_EQ(PixelToColor(image.pixel(x, y)), padded.GetPixel(x, y)) << x << "," << y;
}

}  // namespace
}  // namespace qn
