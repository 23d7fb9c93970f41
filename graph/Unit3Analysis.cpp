// The Analysis menu of the graph window: parameters, search, analysis of the
// working section, comment and level line; and Count Events.

#include <QAction>
#include <QCheckBox>

#include "engine/QNChDat.h"
#include "engine/QNanaLib.h"
#include "engine/QNglobal.h"
#include "engine/QNtemp.h"
#include "graph/DialogRunner.h"
#include "graph/Unit3.h"
#include "graph/core/ChanImage.h"
#include "graph/core/CursorLines.h"
#include "graph/core/Unit3Core.h"
#include "graph/core/ViewModel.h"
#include "graph/fmCntEvts.h"
#include "graph/fmTempParm.h"
#include "platform/NumText.h"
#include "platform/Ui.h"

namespace qn {
namespace {

// Shows the hourglass and puts the cursor saved in SavedCursor back on every
// exit, errors included.
class SearchCursor {
 public:
  SearchCursor() : saved_(ui().CurrentCursor()) {
    SavedCursor = saved_;
    ui().SetCursor(crHourGlass);
  }
  ~SearchCursor() { ui().SetCursor(saved_); }
  SearchCursor(const SearchCursor&) = delete;
  SearchCursor& operator=(const SearchCursor&) = delete;

 private:
  int saved_;
};

bool AnalysisSlotValid() { return AnalysisSlot >= 0 && AnalysisSlot < kSlotCount; }

// The next event from F5 on, stored with a new level. A search that found
// nothing stores nothing: the old section would count as an event again.
void SearchAndStore(int32_t slot) {
  FindNextTempEvent(slot, TempEventFound, TempViewMoved, TempParms);
  if (TempEventFound) TempAnalyseSlot(slot, true);
}

}  // namespace

void TForm3::mniParametersClick() {
  // "Visualize results" may change in the dialog: the level line and marks
  // come off as drawn and go on again as the dialog leaves it.
  DrawTempResults();
  if (AnalysisType == 3) {
    RunDialog(this, frmTempParm);
  }
  DrawTempResults();
  // Drawn whatever the answer; a second drawing over the same cursors removes it.
  if (TempParms.DrawAsymptote && AnalysisSlotValid()) {
    if (TChanImage* image = ChanImages[AnalysisSlot]) {
      int32_t err = 0;
      const double y = SampleValue(TimeToIndex(AnalysisSlot, ViewTimes[vtF4]), AnalysisSlot, err);
      DrawAsymptoteLine(AnalysisSlot, PenMode::Xor, image->canvas, ViewTimes[vtF4], ViewTimes[vtF5], y,
                        TempParms.AsySlope);
      image->canvas.pen.mode = PenMode::Copy;
      image->Repaint();
    }
  }
}

void TForm3::mniSearchNextClick() {
  SearchCursor cursor;
  TempParms.ShowResults = true;
  SaveViewTimes();
  if (ActiveSlot == AnalysisSlot) SearchAndStore(AnalysisSlot);
  RedrawFlags = rdPageScale;
  UpdateGraphWindow(RedrawFlags);
}

void TForm3::mniWriteResultsClick() {
  SaveViewTimes();
  SearchCursor cursor;
  if (ActiveSlot != AnalysisSlot) return;
  TempParms.ShowResults = true;
  SearchAndStore(ActiveSlot);
  // No second save of the view times here: the redraw moves the total
  // window's marks from the times saved above.
  RedrawFlags = rdPageScale;
  UpdateGraphWindow(RedrawFlags);
}

void TForm3::mniAnalyzeClick() {
  // Off as drawn under the old state, on as the new one shows them: the
  // level line comes with an event stored only now, and marks never drawn
  // are not "erased" into view.
  DrawTempResults();
  TempParms.ShowResults = true;
  TempAnalyseSlot(AnalysisSlot, false);
  DrawTempResults();
}

void TForm3::mniCommentClick() { CommentText = ui().InputBox(" Input comment", " Enter a comment ", ""); }

void TForm3::mniShiftIntUpClick() { ShiftAnalysisLine(1); }
void TForm3::mniShiftIntDownClick() { ShiftAnalysisLine(-1); }

void TForm3::mniAutoAnaClick() {}
void TForm3::mniFindBoutsClick() {}
void TForm3::mniFillSpeedClick() {}

void TForm3::mniAnalysisHelpClick() { ui().ShowHelpPage("mniAnaTemp.rtf"); }

void TForm3::mniCountEventsClick() {
  if (!frmCntEvts) return;
  if (RunKeptDialog(*frmCntEvts, this) != mrOk) return;
  const int32_t n = CountEvents(frmCntEvts->ResultFile, frmCntEvts->CbxStoreRes->isChecked(), ActiveSlot,
                                ViewTimes[vtF4], ViewTimes[vtF5], frmCntEvts->Threshold);
  // A failed events file has had its error box; no count then.
  if (n >= 0) ui().ShowMessage(" Nr of events between F4 and F5 : " + IntToStr(n));
}

}  // namespace qn
