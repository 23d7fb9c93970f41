/*
 * Moves a pane's not-XOR crosslines: redrawing the old cross erases it, then the new one is drawn
 * and remembered.
 */
#include "graph/core/Crosslines.h"

namespace qn {
namespace {

void Cross(Canvas& c, int x, int y) {
  c.MoveTo(x, 0);
  c.LineTo(x, c.Height());
  c.MoveTo(0, y);
  c.LineTo(c.Width(), y);
}

}  // namespace

void MoveCrosslines(TChanImage& image, int x, int y) {
  Canvas& c = image.canvas;
  c.pen.mode = PenMode::NotXor;
  c.pen.style = PenStyle::Solid;
  c.pen.width = c.Scaled(1);
  Cross(c, image.LastCrossX, image.LastCrossY);
  Cross(c, x, y);
  image.LastCrossX = x;
  image.LastCrossY = y;
  image.Repaint();
}

}  // namespace qn
