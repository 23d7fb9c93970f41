#pragma once
// The preview of a section buffer laid over the active pane, which the pane
// and its cursors draw and the section commands switch on and off.

#include "engine/QNglobal.h"
#include "platform/Canvas.h"

namespace qn {

// The inverting pen of the preview: the marked-section colour brought to
// middle tones, so that both the pen and its inverse stand out from white:
// the preview shows on the white pane and where it lies on the curve.
TColor SectionPreviewColour();
// Buffer b's preview in the active pane's canvas at f4 .. f5, with the
// pane's subsidiary lines drawn once more, as every preview is drawn.
void DrawSectionPreview(Canvas& canvas, const SectionBufRec& b, double f4, double f5);

}  // namespace qn
