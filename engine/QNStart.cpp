#include "engine/QNStart.h"

#include "engine/QNExtrema.h"
#include "engine/QNFLoad.h"
#include "engine/QNInitial.h"
#include "engine/QNTextLoad.h"
#include "engine/QNTimes.h"
#include "engine/QNglobal.h"

namespace qn {
namespace {

// The milliseconds of the earliest start are left out: the recording starts
// on a whole second.
double WholeSecondStart() {
  return DateTimeToMsec(StartDate[0], StartDate[1], StartDate[2], StartDate[3], StartDate[4], StartDate[5],
                        TimeUnit) +
         OnsetOffset;
}

// The default names of the statistics and result files, from the first present slot.
void MakeDerivedNames() {
  bool error = false;
  MakeStatFileNames(error);
  for (int s = 0; s < kSlotCount; ++s) {
    if (!SlotPresent[s]) continue;
    MakeResultFileNames(SlotRecs[s].NameIn, error);
    break;
  }
}

// Three slots never reach the shared-file loader, so every slot loads on its
// own; the first that fails ends the loading.
bool LoadEverySlot(const StartDialog& dialog) {
  for (int s = 0; s < kSlotCount; ++s) {
    if (SlotPresent[s] && dialog.showSlot) dialog.showSlot(s);
    const bool failed = SlotRecs[s].ToCreate != kToCreateText
                            ? LoadBinChannel(SlotRecs[s].NameIn, s, SlotRecs[s])
                            : LoadTextChannel(s, SlotRecs[s], dialog.loadCount);
    if (failed) return false;
  }
  return true;
}

}  // namespace

bool StartRecording(const StartDialog& dialog) {
  ChannelModified = {false, false, false};
  FreeExtremumList();
  if (dialog.storeSettings && !dialog.storeSettings()) return false;
  ResetBeforeStart();

  CountAndEarliestStart(ChannelCount, SlotPresent);
  if (ChannelCount <= 0) {
    ui().MessageDlg(" Invalid filename(s)", DlgType::Error, mbOK);
    return false;
  }
  bool loadError = false;
  PrepareChannels(loadError);
  if (loadError) return false;

  RecordingStart = WholeSecondStart();
  for (int s = 0; s < kSlotCount; ++s) SetScalingFromRange(s);
  MakeDerivedNames();

  if (!LoadEverySlot(dialog)) {
    if (dialog.shake) dialog.shake();
    ui().ShowMessage(" Error. Missing data files.");
    return false;
  }
  TotalDuration = MaxChannelDuration(SlotRecs);
  if (dialog.openGraphWindow) dialog.openGraphWindow();
  return true;
}

}  // namespace qn
