#pragma once
// The graph window on a screen scaled by QT_SCALE_FACTOR (set by the test
// file before the application starts): every image holds the screen's own
// pixels, the mouse lands on them, and a drag leaves what a full redraw
// draws. The same cases as at scale 1, read through the ratio.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <cmath>

#include "graph/core/Layout.h"
#include "platform/Numeric.h"
#include "platform/qt/QtCanvas.h"
#include "qt/GraphInputHarness.h"

namespace qn {
namespace {

class GraphPixelRatio : public test::GraphInputTest {
 protected:
  // The screen pixel of a logical position, as the platform reports a
  // position there (the screen pixel over the ratio).
  int Logical(int screenPixel) const { return static_cast<int>(std::floor(screenPixel / PixelRatio)); }
};

TEST_F(GraphPixelRatio, ImagesHoldTheScreensPixelsAndShowThemOneToOne) {
  Open();
  const double ratio = window->devicePixelRatioF();
  ASSERT_EQ(ratio, kExpectedRatio) << "the test's scale factor reached the window";
  EXPECT_EQ(PixelRatio, ratio);
  for (const char* name : {"image0", "image1", "imageSc0", "imgTime", "TotalimgTimeScale", "TotalImage"}) {
    ChanImageWidget* w = Image(name);
    ASSERT_NE(w, nullptr) << name;
    const Canvas& c = w->image.canvas;
    EXPECT_EQ(c.pixelRatio, ratio) << name;
    EXPECT_LE(std::abs(c.Width() - w->width() * ratio), 1.0) << name;
    EXPECT_LE(std::abs(c.Height() - w->height() * ratio), 1.0) << name;
  }
  EXPECT_EQ(Image("image1")->image.Width(), PaneRects[1].Right - PaneRects[1].Left);

  // What the widget paints is the buffer, pixel for pixel.
  ChanImageWidget* pane = Image("image1");
  QImage shot(pane->size() * ratio, QImage::Format_RGB32);
  shot.setDevicePixelRatio(ratio);
  shot.fill(Qt::green);
  pane->render(&shot);
  const QImage buffer = CanvasImage(static_cast<const Canvas&>(pane->image.canvas));
  int differ = 0;
  for (int y = 0; y < std::min(shot.height(), buffer.height()); ++y)
    for (int x = 0; x < std::min(shot.width(), buffer.width()); ++x)
      if (shot.pixel(x, y) != buffer.pixel(x, y)) ++differ;
  EXPECT_EQ(differ, 0);

  // Text at the point size the desktop asks for: the scale's font is ratio
  // times as many pixels high as a logical canvas's.
  Canvas logical(10, 10);
  const double high = Image("imageSc1")->image.canvas.TextHeight();
  EXPECT_NEAR(high / logical.TextHeight(), ratio, 0.25);
}

TEST_F(GraphPixelRatio, ADragGrabsTheLineUnderThePointerAndLeavesNoGhost) {
  Open();
  const int w = Image("image1")->image.Width();
  auto column = [w](double t) { return Round((t - 10000.0) * w / 10240.0); };
  // 20 screen pixels right of F4's column: inside the grab radius.
  Drag("image1", Logical(column(12000.0) + 20), 100, Logical(column(13000.0)), 100);
  EXPECT_EQ(ViewTimes[vtF4], 13000.0) << "F4 lands on the released column";
  ExpectSameAsFullRedraw("dragging F4");

  // Beyond the radius (a thirtieth of the pane) nothing is grabbed.
  SetView();
  Drag("image1", Logical(column(12000.0) + w / 30 + 10), 100, Logical(column(14000.0)), 100);
  EXPECT_EQ(ViewTimes[vtF4], 12000.0);
  ExpectSameAsFullRedraw("a drag beside F4");
}

// Moving the window to a screen of another ratio: as if it had come from a
// screen of ratio 1, the screen's change puts every image into the pixels of
// this one and draws it afresh.
TEST_F(GraphPixelRatio, AChangeOfScreenPutsTheImagesIntoTheNewScreensPixels) {
  Open();
  ApplyPixelRatio(1.0);
  for (ChanImageWidget* w : window->findChildren<ChanImageWidget*>())
    w->SetPixels(w->width(), w->height(), 1.0);
  QEvent change(QEvent::ScreenChangeInternal);
  QCoreApplication::sendEvent(window.data(), &change);
  EXPECT_EQ(PixelRatio, kExpectedRatio);
  for (const char* name : {"image0", "image1", "imageSc1", "imgTime", "TotalimgTimeScale", "TotalImage"}) {
    const Canvas& c = Image(name)->image.canvas;
    EXPECT_EQ(c.pixelRatio, kExpectedRatio) << name;
    EXPECT_LE(std::abs(c.Width() - Image(name)->width() * kExpectedRatio), 1.0) << name;
  }
  EXPECT_EQ(Image("image1")->image.Width(), PaneRects[1].Right - PaneRects[1].Left);
  ExpectSameAsFullRedraw("the change of screen");
}

TEST_F(GraphPixelRatio, TheLowestScaleLabelLeavesTheBottomBorderWhole) {
  Open();
  // The shown range -5 .. 175: its first tick, 0, lies a few pixels above the bottom.
  SlotRecs[1].Min = 5.0;
  SlotRecs[1].Max = 165.0;
  DrawYScale(1);
  const Canvas& c = Image("imageSc1")->image.canvas;
  for (int x = 0; x < c.Width(); ++x) ASSERT_EQ(c.GetPixel(x, c.Height() - 1), clBlack) << x;
}

}  // namespace
}  // namespace qn
