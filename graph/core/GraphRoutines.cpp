/*
 * Each virtual of GraphRoutines forwards to the free function of the same name in qn. That gives
 * the program's default set, held in a static object. Routines returns the installed object when
 * there is one, otherwise that default. SetRoutines lets the window or a test swap in a subclass.
 */
#include "graph/core/GraphRoutines.h"

#include "engine/QNProcess.h"
#include "graph/core/ChannelDraw.h"
#include "graph/core/CursorLines.h"

namespace qn {

namespace {
GraphRoutines programRoutines;
// Not owned: whoever installs it keeps it alive until SetRoutines(nullptr) or another object
// replaces it.
GraphRoutines* installed = nullptr;

}  // namespace

void GraphRoutines::DrawTotalWindow() { qn::DrawTotalWindow(); }
void GraphRoutines::DrawTotalWindowMarks() { qn::DrawTotalWindowMarks(); }
void GraphRoutines::DrawChannel(int32_t slot) { qn::DrawChannel(slot); }
void GraphRoutines::DrawAllChannels(bool withScales) { qn::DrawAllChannels(withScales); }
void GraphRoutines::MoveTotalBorderMarks() { qn::MoveTotalBorderMarks(); }
void GraphRoutines::DrawAllCursors() { qn::DrawAllCursors(); }
void GraphRoutines::MoveCursorMarks(int32_t mode) { qn::MoveCursorMarks(mode); }
void GraphRoutines::MoveTotalCursorMarks() { qn::MoveTotalCursorMarks(); }
void GraphRoutines::DrawCursors(int32_t slot) { qn::DrawCursors(slot); }
void GraphRoutines::MoveAllCursorLines(int32_t mode) { qn::MoveAllCursorLines(mode); }
void GraphRoutines::ShowCursorValues() { qn::ShowCursorValues(); }
void GraphRoutines::DrawTimeAxis(int32_t mode, TChanImage* image, double tStart, double tEnd,
                                 double fraction) {
  qn::DrawTimeAxis(mode, image, tStart, tEnd, fraction);
}
void GraphRoutines::DrawYScale(int32_t slot) { qn::DrawYScale(slot); }
void GraphRoutines::DrawSlotGrid(int32_t slot, TChanImage* image) { qn::DrawSlotGrid(slot, image); }
void GraphRoutines::DrawSubsidiaryLines(int32_t slot, const SubsidiaryTable& lines) {
  qn::DrawSubsidiaryLines(slot, lines);
}
// The marks come with the running-mean overlay command.
void GraphRoutines::DrawRunningMean(TChanImage& image, int32_t slot, int32_t n, double sectionStart,
                                    double sectionEnd, double viewStart, double viewEnd, TColor colour) {
  // Only the image's canvas reaches the drawing function.
  qn::DrawRunningMean(image.canvas, slot, n, sectionStart, sectionEnd, viewStart, viewEnd, colour);
}
// No-ops by default; only an override that owns the button or crosslines does anything.
void GraphRoutines::ShowHintButton(bool) {}
void GraphRoutines::CrosslinesFollowActiveSlot() {}

// Every call goes through this lookup, so an install takes effect at the next call.
GraphRoutines& Routines() { return installed ? *installed : programRoutines; }
void SetRoutines(GraphRoutines* routines) { installed = routines; }

}  // namespace qn
