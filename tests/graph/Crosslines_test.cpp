// The crosslines: each move erases the last pair exactly.

#include "graph/core/Crosslines.h"

#include <gtest/gtest.h>

#include <random>

namespace qn {
namespace {

TChanImage Pane() {
  TChanImage image;
  image.canvas.Resize(120, 80);
  image.WhiteWithBorder();
  std::mt19937 rng(3);
  for (int k = 0; k < 500; ++k)
    image.canvas.SetPixel(rng() % 120, rng() % 80, static_cast<TColor>(rng() & 0xFFFFFF));
  image.canvas.pen.color = 0x3080F0;
  return image;
}

TEST(Crosslines, EveryMoveLeavesOnlyTheNewPair) {
  TChanImage image = Pane();
  // A redraw leaves the last position at 0, 0: the first move toggles the
  // left and top border lines as well.
  MoveCrosslines(image, 30, 20);
  MoveCrosslines(image, 0, 0);
  TChanImage fresh = Pane();
  EXPECT_EQ(image.canvas.Buffer(), fresh.canvas.Buffer()) << "back at 0, 0 the border is restored";

  // After a run of moves: the border lines toggled by the first one and the
  // last pair, nothing of the pairs between.
  TChanImage moved = Pane();
  for (auto [x, y] : {std::pair{10, 70}, {119, 1}, {50, 40}, {60, 60}}) MoveCrosslines(moved, x, y);
  EXPECT_EQ(moved.LastCrossX, 60);
  EXPECT_EQ(moved.LastCrossY, 60);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 120; ++x) {
      const int toggles = (x == 0) + (y == 0) + (x == 60) + (y == 60);
      EXPECT_EQ(moved.canvas.GetPixel(x, y) != fresh.canvas.GetPixel(x, y), toggles % 2 == 1)
          << x << "," << y;
    }
}

}  // namespace
}  // namespace qn
