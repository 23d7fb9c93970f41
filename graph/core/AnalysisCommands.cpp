#include "graph/core/AnalysisCommands.h"

#include "engine/QNBanks.h"
#include "engine/QNChDat.h"
#include "engine/QNSlot.h"
#include "engine/QNanaLib.h"
#include "engine/QNglobal.h"
#include "engine/QNtemp.h"
#include "graph/core/ChanImage.h"
#include "graph/core/CursorLines.h"
#include "graph/core/Unit3Core.h"
#include "graph/core/ViewModel.h"
#include "platform/NumText.h"
#include "platform/Ui.h"

namespace qn {
namespace {

// The one analysis type whose parameters have a dialog: the temperature
// analysis.
constexpr int32_t kTempAnalysis = 3;

bool AnalysisSlotValid() { return ValidSlot(AnalysisSlot); }

// The next event from F5 on, stored with a new level; true when one was
// stored. A search that found nothing stores nothing: the old section would
// count as an event again.
bool SearchAndStore(int32_t slot) {
  FindNextTempEvent(slot, TempEventFound, TempViewMoved, TempParms);
  return TempEventFound && TempAnalyseSlot(slot, true);
}

void Redraw(uint32_t requests) {
  RedrawFlags = requests;
  UpdateGraphWindow(RedrawFlags);
}

}  // namespace

void ParametersCommand(const std::function<void()>& runDialog) {
  // "Visualize results" may change in the dialog: the level line and marks
  // come off as drawn and go on again as the dialog leaves it.
  DrawTempResults();
  if (AnalysisType == kTempAnalysis && runDialog) runDialog();
  DrawTempResults();
  // Drawn whatever the answer; a second drawing over the same cursors removes it.
  if (!TempParms.DrawAsymptote || !AnalysisSlotValid()) return;
  TChanImage* image = ChanImages[AnalysisSlot];
  if (!image) return;
  int32_t err = 0;
  // From the first stored sample's value where F4 lies in the leading pad,
  // from the last one's beyond the end.
  const int32_t i4 =
      WalkEnd(AnalysisSlot, WalkStart(AnalysisSlot, TimeToIndex(AnalysisSlot, ViewTimes[vtF4])));
  const double y = SampleValue(i4, AnalysisSlot, err);
  DrawAsymptoteLine(AnalysisSlot, PenMode::Xor, image->canvas, ViewTimes[vtF4], ViewTimes[vtF5], y,
                    TempParms.AsySlope);
  image->canvas.pen.mode = PenMode::Copy;
  image->Repaint();
}

void SearchNextCommand() {
  const HourGlass cursor;
  SavedCursor = cursor.Saved();
  TempParms.ShowResults = true;
  SaveViewTimes();
  if (ActiveSlot == AnalysisSlot) SearchAndStore(AnalysisSlot);
  Redraw(rdPageScale);
}

void WriteResultsCommand() {
  SaveViewTimes();
  const HourGlass cursor;
  SavedCursor = cursor.Saved();
  if (ActiveSlot != AnalysisSlot) return;
  TempParms.ShowResults = true;
  if (SearchAndStore(ActiveSlot)) WriteTempResult();
  // No second save of the view times here: the redraw moves the total
  // window's marks from the times saved above.
  Redraw(rdPageScale);
}

void AnalyseCommand() {
  // Off as drawn under the old state, on as the new one shows them: the
  // level line comes with an event stored only now, and marks never drawn
  // are not "erased" into view.
  DrawTempResults();
  TempParms.ShowResults = true;
  TempAnalyseSlot(AnalysisSlot, false);
  DrawTempResults();
}

void CommentCommand() { CommentText = ui().InputBox(" Input comment", " Enter a comment ", ""); }

void ShiftLineCommand(int32_t direction) { ShiftAnalysisLine(direction); }

void AnalysisHelpCommand() { ui().ShowHelpPage("mniAnaTemp.rtf"); }

void CountEventsCommand(const CountEventsInput& in) {
  const int32_t n =
      CountEvents(in.resultFile, in.storeResults, ActiveSlot, ViewTimes[vtF4], ViewTimes[vtF5], in.threshold);
  if (n >= 0) ui().ShowMessage(" Nr of events between F4 and F5 : " + IntToStr(n));
}

}  // namespace qn
