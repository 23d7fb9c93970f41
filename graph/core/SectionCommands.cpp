/*
 * Keeps the section buffers: each stores an F4..F5 time span together with the slot it came from,
 * and one of them can be laid over the active slot from F4 on. Storing fills a buffer's times and
 * slot, while the store dialog's OK sets its Stored flag separately. Selecting a stored buffer
 * sets OverwriteBufIndex and its Selected flag, which DrawOverwritePreview then reads to draw the
 * XOR preview. ClearOverwriteSelection or FixSection ends the selection. PlanSectionCopy gives the
 * preview and the copy the same source and target indices, so FixSection writes exactly where the
 * preview was shown.
 */
#include "graph/core/SectionCommands.h"

#include <vector>

#include "engine/QNBanks.h"
#include "engine/QNSlot.h"
#include "engine/QNanaLib.h"
#include "graph/core/ChanImage.h"
#include "graph/core/QNGrWnd.h"
#include "graph/core/Unit3Core.h"
#include "platform/Ui.h"

namespace qn {

bool MergeFlag = false;

const char* const kInvalidChoice = "Invalid choice";

namespace {

bool ActiveSlotValid() { return ValidSlot(ActiveSlot); }

// Used only to tell whether a preview may be on the pane, which decides if clearing the selection
// needs a redraw.
bool AnySelected() {
  for (const SectionBufRec& b : SectionBuffers)
    if (b.Selected) return true;
  return false;
}

}  // namespace

void StoreSectionInBuffer(int32_t i) {
  // An index outside 0..kSectionBufferCount-1 is ignored. Storing times does not set Stored; only
  // MarkStoredBuffers does.
  if (i < 0 || i >= kSectionBufferCount) return;
  SectionBufRec& b = SectionBuffers[i];
  b.Start = ViewTimes[vtF4];
  b.Stop = ViewTimes[vtF5];
  b.Slot = ActiveSlot;
}

void MarkStoredBuffers(const std::array<bool, kSectionBufferCount>& ticked) {
  for (int i = 0; i < kSectionBufferCount; ++i) SectionBuffers[i].Stored = ticked[i];
}

bool SelectOverwriteBuffer(int32_t k) {
  // The reset comes before the check, so a refused k still leaves no buffer selected and the index
  // at -1. Any k outside 0..9, including -1, or one naming an unstored buffer, shows the message.
  OverwriteBufIndex = -1;
  for (SectionBufRec& b : SectionBuffers) b.Selected = false;
  if (k < 0 || k >= kSectionBufferCount || !SectionBuffers[k].Stored) {
    ui().ShowMessage(kInvalidChoice);
    return false;
  }
  SectionBuffers[k].Selected = true;
  OverwriteBufIndex = k;
  return true;
}

void DrawOverwritePreview() {
  // Needs a valid active slot, an index in range and a pane image; otherwise nothing is drawn. The
  // XOR pen means a second identical call restores the pane.
  if (!ActiveSlotValid() || OverwriteBufIndex < 0 || OverwriteBufIndex >= kSectionBufferCount) return;
  TChanImage* image = ChanImages[ActiveSlot];
  if (!image) return;
  DrawSectionPreview(image->canvas, SectionBuffers[OverwriteBufIndex], ViewTimes[vtF4], ViewTimes[vtF5]);
  image->Repaint();
}

void ClearOverwriteSelection() {
  // Taken before the flags are cleared, because clearing erases the evidence. The redraw repaints
  // the pane instead of XOR-drawing the preview once more.
  const bool previewed = AnySelected() && OverwriteBufIndex >= 0;
  for (SectionBufRec& b : SectionBuffers) b.Selected = false;
  OverwriteBufIndex = -1;
  if (previewed && ActiveSlotValid() && ChanImages[ActiveSlot]) {
    RedrawFlags = rdActivePaneCursors;
    UpdateGraphWindow(RedrawFlags);
  }
}

SectionCopyPlan PlanSectionCopy(const SectionBufRec& b, double f4) {
  // The preview draws the buffer from the sample at or before its start,
  // placed at the index at or before F4, both in the buffer slot's interval;
  // the copy lands exactly where it was shown.
  SectionCopyPlan plan;
  // The default plan has last -1 < first 0, so FixSection copies nothing for an invalid slot or a
  // sampling rate of zero or below.
  if (!ValidSlot(b.Slot) || SlotRecs[b.Slot].SampRate <= 0) return plan;
  TimeRangeToIndices(plan.first, plan.last, false, b.Start, b.Stop, b.Slot);
  plan.target = TimeToIndex(b.Slot, f4);
  return plan;
}

void FixSection(int32_t k, bool merge) {
  if (k < 0 || k >= kSectionBufferCount || !ActiveSlotValid()) return;
  // Copied by value, so clearing the Selected flags next does not touch the record read here.
  const SectionBufRec b = SectionBuffers[k];
  for (SectionBufRec& s : SectionBuffers) s.Selected = false;
  // Set even when the plan turns out empty and nothing is written.
  ChannelModified[ActiveSlot] = true;
  const SectionCopyPlan plan = PlanSectionCopy(b, ViewTimes[vtF4]);
  if (plan.last >= plan.first) {
    // A buffer laid over its own slot would otherwise read samples it has
    // just written.
    const int64_t n = int64_t(plan.last) - plan.first + 1;
    std::vector<uint16_t> raw(static_cast<size_t>(n));
    // Values are needed only for the merge comparison, so without merge this vector stays empty.
    std::vector<double> value(merge ? static_cast<size_t>(n) : 0);
    for (int64_t p = 0; p < n; ++p) {
      const int32_t src = static_cast<int32_t>(plan.first + p);
      raw[p] = GetRawSample(src, b.Slot);
      if (merge) {
        int32_t err = 0;
        // The error code is discarded, and whatever value SampleValue returns is compared.
        value[p] = SampleValue(src, b.Slot, err);
      }
    }
    for (int64_t p = 0; p < n; ++p) {
      const int64_t j64 = int64_t(plan.target) + p;
      // Stops instead of wrapping to negative indices once the target passes INT32_MAX.
      if (j64 > INT32_MAX) break;
      const int32_t j = static_cast<int32_t>(j64);
      if (merge) {
        int32_t err = 0;
        // Written only when strictly greater: a buffer value of 5.0 over 4.0 is written, but over
        // 5.0 it is kept. A NaN on either side compares false and is skipped.
        if (!(value[p] > SampleValue(j, ActiveSlot, err))) continue;
      }
      SetRawSample(j, raw[p], ActiveSlot);
    }
  }
  // Without a pane image the slot is still modified but nothing is redrawn.
  if (ChanImages[ActiveSlot]) {
    RedrawFlags = rdActivePaneCursors;
    UpdateGraphWindow(RedrawFlags);
  }
}

}  // namespace qn
