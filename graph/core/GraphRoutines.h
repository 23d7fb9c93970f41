#pragma once
// The routine table of the graph window: what the redraw dispatcher and the
// drawing routines that run others call, so that the window and the tests
// can put their own in.

#include <array>
#include <cstdint>

#include "engine/QNglobal.h"
#include "graph/core/ChanImage.h"

namespace qn {

using SubsidiaryTable = std::array<std::array<SubsidiaryLine, 10>, kSlotCount>;

// The routines the dispatcher and the whole-window redraw run. This class
// itself is the program's set; the window derives from it for what needs
// its controls, and tests plug in doubles that record the calls.
class GraphRoutines {
 public:
  virtual ~GraphRoutines() = default;

  virtual void DrawTotalWindow();
  virtual void DrawTotalWindowMarks();
  virtual void DrawChannel(int32_t slot);
  virtual void DrawAllChannels(bool withScales);
  virtual void MoveTotalBorderMarks();
  virtual void DrawAllCursors();
  virtual void MoveCursorMarks(int32_t mode);
  virtual void MoveTotalCursorMarks();
  virtual void DrawCursors(int32_t slot);
  virtual void MoveAllCursorLines(int32_t mode);
  virtual void ShowCursorValues();
  virtual void DrawTimeAxis(int32_t mode, TChanImage* image, double tStart, double tEnd, double fraction);
  virtual void DrawYScale(int32_t slot);
  virtual void DrawSlotGrid(int32_t slot, TChanImage* image);
  virtual void DrawSubsidiaryLines(int32_t slot, const SubsidiaryTable& lines);
  // The running-mean marks of a pane, redrawn with it.
  virtual void DrawRunningMean(TChanImage& image, int32_t slot, int32_t n, double sectionStart,
                               double sectionEnd, double viewStart, double viewEnd, TColor colour);
  // The Hint button, shown while there is a hint.
  virtual void ShowHintButton(bool visible);
  // The crosslines move to the new active pane when they are on.
  virtual void CrosslinesFollowActiveSlot();
};

// The installed routines; the program's set when none is installed.
GraphRoutines& Routines();
// nullptr puts the program's set back.
void SetRoutines(GraphRoutines* routines);

}  // namespace qn
