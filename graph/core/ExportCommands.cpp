/*
 * Turns the export dialogs' choices into written files. Range picks either the whole recording or
 * the working section F4..F5. ExportTargets and TargetSlots pair each file with the slot it takes
 * its samples from. HoldsSamples checks that there is something to write, MayOverwrite asks about
 * each existing file, and then the text or binary writer runs. Remember stores the choices before
 * any check, so a request that fails later is still remembered. The channel item that means
 * separate files is 2 in the text dialog and 1 in the binary dialog.
 */
#include "graph/core/ExportCommands.h"

#include "engine/QNExport.h"
#include "engine/QNSlot.h"
#include "engine/QNglobal.h"
#include "platform/FileNames.h"
#include "platform/NumText.h"
#include "platform/Ui.h"

namespace qn {

int32_t ExportSectionChoice = 1;
int32_t ExportChannelChoice = 0;

const char* const kOverwriteQuestion = " already exists. Overwrite ? ";

namespace {

// A negative request means the active slot: -1 with ActiveSlot 2 gives 2. A nonnegative value
// passes unchecked, so callers test it with ValidSlot.
int32_t SlotOf(int32_t requested) { return requested >= 0 ? requested : ActiveSlot; }

void Remember(const ExportRequest& r) {
  ExportSectionChoice = r.section;
  ExportChannelChoice = r.channel;
}

// Item 1 spans 0..TotalDuration; any other item, 0 included, takes the working cursors F4..F5 as
// they stand at the call.
void Range(const ExportRequest& r, double& start, double& end) {
  if (r.section == 1) {
    start = 0.0;
    end = TotalDuration;
  } else {
    start = ViewTimes[vtF4];
    end = ViewTimes[vtF5];
  }
}

// One SlotFileName per present slot, in slot order; empty when no slot is present.
std::vector<std::string> SeparateFiles(const std::string& name) {
  std::vector<std::string> files;
  for (int32_t s = 0; s < kSlotCount; ++s)
    if (SlotPresent[s]) files.push_back(SlotFileName(name, s));
  return files;
}

// The slot each file of ExportTargets takes its samples from.
std::vector<int32_t> TargetSlots(const ExportRequest& r, bool binary) {
  // Must agree with ExportTargets: both build their lists from the same SlotPresent scan in slot
  // order.
  const bool separate = binary ? r.channel == 1 : r.channel == 2;
  if (!separate) return {SlotOf(r.slot)};
  std::vector<int32_t> slots;
  for (int32_t s = 0; s < kSlotCount; ++s)
    if (SlotPresent[s]) slots.push_back(s);
  return slots;
}

// Said before the overwrite question: there is nothing to replace a file
// with.
bool HoldsSamples(const ExportRequest& r, bool binary, double start, double end) {
  const std::vector<std::string> files = ExportTargets(r, binary);
  const std::vector<int32_t> slots = TargetSlots(r, binary);
  std::vector<ExportTarget> targets;
  // Files and slots come from the same scan, so index i of one matches index i of the other; the
  // loop stops at the shorter list.
  for (size_t i = 0; i < files.size() && i < slots.size(); ++i) targets.push_back({slots[i], files[i]});
  return TargetsExportable(targets, binary, start, end);
}

// No existing file is replaced without the user's OK.
bool MayOverwrite(const std::vector<std::string>& files) {
  // A missing file asks nothing. The first answer other than OK stops the loop, so later files are
  // not asked about.
  for (const std::string& f : files)
    if (FileExists(f) && ui().MessageDlg(f + kOverwriteQuestion, DlgType::Confirmation, mbOKCancel) != mrOk)
      return false;
  return true;
}

// Two presses of Enter must not replace the recording or the analysis
// results, whatever links or relative names reach them.
bool Reserved(const std::string& name) {
  for (int32_t s = 0; s < kSlotCount; ++s)
    if ((SlotPresent[s] && SameFile(SlotRecs[s].NameIn, name)) || SameFile(NameOutFile[s], name)) return true;
  return false;
}

// A name is refused if it or any of its separate-file names is reserved, so switching to separate
// files later cannot reach a loaded or result file.
bool FreeForExport(const std::string& name) {
  if (Reserved(name)) return false;
  for (const std::string& f : SeparateFiles(name))
    if (Reserved(f)) return false;
  return true;
}

}  // namespace

std::string ProposedExportName(int32_t slot, bool binary) {
  slot = SlotOf(slot);
  // Falls back to the first present slot with a name when the requested slot is invalid or its
  // name is empty.
  std::string channel = ValidSlot(slot) ? SlotRecs[slot].NameIn : std::string();
  for (int32_t s = 0; s < kSlotCount && channel.empty(); ++s)
    if (SlotPresent[s]) channel = SlotRecs[s].NameIn;
  if (channel.empty()) return {};
  // The channel name minus its FileExt part, plus "_exp". For a stem "rec_exp", the candidates run
  // "rec_exp.bin", "rec_exp2.bin", "rec_exp3.bin" and so on.
  const std::string stem = channel.substr(0, channel.size() - FileExt(channel).size()) + "_exp";
  const std::string ext = binary ? ".bin" : ".txt";
  // Each reserved file blocks at most one number.
  for (int32_t n = 1;; ++n) {
    const std::string name = stem + (n == 1 ? std::string() : IntToStr(n)) + ext;
    if (FreeForExport(name)) return name;
  }
}

// Item 0, the active channel, stays 0; any other remembered item becomes 1, the binary dialog's
// separate-files item.
int32_t BinaryChannelItem(int32_t remembered) { return remembered == 0 ? 0 : 1; }

std::vector<std::string> ExportTargets(const ExportRequest& r, bool binary) {
  const bool separate = binary ? r.channel == 1 : r.channel == 2;
  if (separate) return SeparateFiles(r.fileName);
  return {r.fileName};
}

bool ExportTextCommand(const ExportRequest& r) {
  Remember(r);
  double start = 0.0, end = 0.0;
  Range(r, start, end);
  // The single slot is checked only when one slot is written; separate files cover every present
  // slot.
  if (r.channel != 2 && !ValidSlot(SlotOf(r.slot))) return false;
  // Sample check comes before the overwrite question, so no one is asked to replace a file that
  // would then not be written.
  if (!HoldsSamples(r, false, start, end) || !MayOverwrite(ExportTargets(r, false))) return false;
  if (r.channel == 2) {
    for (int32_t s = 0; s < kSlotCount; ++s)
      if (SlotPresent[s] && !ExportTextFile(s, SlotFileName(r.fileName, s), false, start, end)) return false;
    return true;
  }
  // Items 0 and 1 both write the one slot; they differ only in the flag passed.
  return ExportTextFile(SlotOf(r.slot), r.fileName, r.channel == 1, start, end);
}

bool ExportBinaryCommand(const ExportRequest& r) {
  Remember(r);
  double start = 0.0, end = 0.0;
  Range(r, start, end);
  if (r.channel != 1 && !ValidSlot(SlotOf(r.slot))) return false;
  if (!HoldsSamples(r, true, start, end) || !MayOverwrite(ExportTargets(r, true))) return false;
  if (r.channel == 1) return ExportBinaryAll(r.fileName, start, end);
  const int32_t slot = SlotOf(r.slot);
  // The request's comments are stored in the slot before the write and stay there afterwards.
  BinComment1[slot] = r.comment1;
  BinComment2[slot] = r.comment2;
  return ExportBinarySlot(r.fileName, slot, start, end);
}

void SameCommentCommand(const std::string& comment1, const std::string& comment2) {
  for (int32_t s = 0; s < kSlotCount; ++s) {
    if (!SlotPresent[s]) continue;
    BinComment1[s] = comment1;
    BinComment2[s] = comment2;
  }
}

void AcceptCommentCommand(const std::string& comment1, const std::string& comment2, int32_t slot) {
  slot = SlotOf(slot);
  // An invalid or empty slot is ignored without a message.
  if (!ValidSlot(slot) || !SlotPresent[slot]) return;
  BinComment1[slot] = comment1;
  BinComment2[slot] = comment2;
}

}  // namespace qn
