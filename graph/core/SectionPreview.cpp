#include "graph/core/SectionPreview.h"

#include "graph/core/QNGrWnd.h"

namespace qn {

TColor SectionPreviewColour() {
  // Each channel into 32 .. 159: the pen and its inverse both keep a third
  // of the way from white at least.
  const TColor c = GraphColours[gcMarkedSection];
  TColor out = 0;
  for (int shift = 0; shift < 24; shift += 8) out |= (32 + ((c >> shift) & 0xFF) / 2) << shift;
  return out;
}

void DrawSectionPreview(Canvas& canvas, const SectionBufRec& b, double f4, double f5) {
  DrawSectionCurve(SectionPreviewColour(), true, b.Slot, canvas, PenMode::Xor, ActiveSlot, b.Start, b.Stop,
                   f4, f5, ViewTimes[vtF1], ViewTimes[vtF2]);
}

}  // namespace qn
