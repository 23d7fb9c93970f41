// The Analysis menu of the graph window: parameters, search, analysis of the
// working section, comment and level line; and Count Events.

#include <QCheckBox>

#include "graph/DialogRunner.h"
#include "graph/Unit3.h"
#include "graph/core/AnalysisCommands.h"
#include "graph/fmCntEvts.h"
#include "graph/fmTempParm.h"
#include "platform/Ui.h"

namespace qn {

void TForm3::mniParametersClick() {
  ParametersCommand([this] { RunDialog(this, frmTempParm); });
}

void TForm3::mniSearchNextClick() { SearchNextCommand(); }
void TForm3::mniWriteResultsClick() { WriteResultsCommand(); }
void TForm3::mniAnalyzeClick() { AnalyseCommand(); }
void TForm3::mniCommentClick() { CommentCommand(); }

void TForm3::mniShiftIntUpClick() { ShiftLineCommand(1); }
void TForm3::mniShiftIntDownClick() { ShiftLineCommand(-1); }

void TForm3::mniAutoAnaClick() {}
void TForm3::mniFindBoutsClick() {}
void TForm3::mniFillSpeedClick() {}

void TForm3::mniAnalysisHelpClick() { AnalysisHelpCommand(); }

void TForm3::mniCountEventsClick() {
  if (!frmCntEvts) return;
  if (RunKeptDialog(*frmCntEvts, this) != mrOk) return;
  CountEventsCommand({frmCntEvts->ResultFile, frmCntEvts->CbxStoreRes->isChecked(), frmCntEvts->Threshold});
}

}  // namespace qn
