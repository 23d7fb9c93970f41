#pragma once
// The section buffers: storing the working section, choosing a buffer to lay
// over the active slot with its preview, and the copy itself.

#include <array>
#include <cstdint>

#include "engine/QNglobal.h"
#include "graph/core/SectionPreview.h"
#include "platform/Canvas.h"

namespace qn {

constexpr int kSectionBufferCount = 10;

// Buffer i remembers F4 .. F5 of the active slot.
void StoreSectionInBuffer(int32_t i);
// OK of the store dialog: each buffer is stored exactly when its box is ticked.
void MarkStoredBuffers(const std::array<bool, kSectionBufferCount>& ticked);

// Selects buffer k (−1: none) for the overwrite, clearing every other
// selection. False after "Invalid choice" when k names no buffer.
bool SelectOverwriteBuffer(int32_t k);
// Draws (or, drawn twice, removes) the preview of the selected buffer at F4
// of the active pane.
void DrawOverwritePreview();

// No buffer selected and the active pane redrawn with its cursors when a
// preview was on it.
void ClearOverwriteSelection();

// Where a buffer lands: its first and last source index and the first index
// of the active slot written; the same indices the preview is drawn from.
struct SectionCopyPlan {
  int32_t first = 0, last = -1, target = 0;
};
SectionCopyPlan PlanSectionCopy(const SectionBufRec& buffer, double f4);

// Lays buffer k over the active slot from F4 on (with merge only where the
// buffer's value is greater), reading the buffer's samples as they were
// before the copy; marks the slot modified and redraws its pane with its
// cursors. The selection is cleared first.
void FixSection(int32_t k, bool merge);

// The overwrite window's "Merge", kept between windows.
extern bool MergeFlag;

extern const char* const kInvalidChoice;

}  // namespace qn
