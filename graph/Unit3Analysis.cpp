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

void TForm3::ConnectAnalysisMenu() {
  auto bind = [this](const char* name, void (TForm3::*handler)()) {
    if (QAction* a = MenuItem(name))
      connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
  };
  bind("mniParameters", &TForm3::mniParametersClick);
  bind("mniSearchnext", &TForm3::mniSearchNextClick);
  bind("mniWriteResults", &TForm3::mniWriteResultsClick);
  bind("mniAnalyze", &TForm3::mniAnalyzeClick);
  bind("mniAutoAna", &TForm3::mniAutoAnaClick);
  bind("mniFindBouts", &TForm3::mniFindBoutsClick);
  bind("mniComment", &TForm3::mniCommentClick);
  bind("mniFillSpeed", &TForm3::mniFillSpeedClick);
  bind("mniShiftIntUp", &TForm3::mniShiftIntUpClick);
  bind("mniShiftIntDown", &TForm3::mniShiftIntDownClick);
  bind("mniAnalysisHelp", &TForm3::mniAnalysisHelpClick);
  bind("mniCountEvents", &TForm3::mniCountEventsClick);
}

void TForm3::mniParametersClick() {
  if (AnalysisType == 3) {
    RunDialog(this, frmTempParm);
  }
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
  SaveViewTimes();
  RedrawFlags = rdPageScale;
  UpdateGraphWindow(RedrawFlags);
}

void TForm3::mniAnalyzeClick() {
  TempParms.ShowResults = true;
  // The inverting pen takes the old marks off before the new ones go on.
  DrawAnalysisMarks(AnalysisSlot);
  TempAnalyseSlot(AnalysisSlot, false);
  DrawAnalysisMarks(AnalysisSlot);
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
