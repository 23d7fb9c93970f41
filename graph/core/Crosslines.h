#pragma once
// The crosslines that follow the mouse over the active pane: a vertical and
// a horizontal not-XOR line through the pointer across the whole image.

#include "graph/core/ChanImage.h"

namespace qn {

// Erases the lines last drawn at LastCrossX / LastCrossY, draws them at x, y
// and remembers where, in the colour the canvas pen last had.
void MoveCrosslines(TChanImage& image, int x, int y);

}  // namespace qn
