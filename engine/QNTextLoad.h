#pragma once
// Text channel files: one value per line from one column, with automatic
// scaling from the values' range.

#include <cstdint>

#include "engine/QNglobal.h"

namespace qn {

class ProgressSink;

// Gain, offset and shown range of the slot from its LowRng/HighRng.
void SetScalingFromRange(int32_t slot);

// Loads a text channel file into the slot, with a first pass for the range
// when AutoScaling is 'Y'. progress (may be null) shows the count of stored
// values every 4096. True = failure after its own message.
bool LoadTextChannel(int32_t slot, FDRType& rec, ProgressSink* progress = nullptr);

// Threads the bulk of a text file is parsed on, in pieces of pieceBytes
// each: count > 0 takes exactly that many threads, 0 as many as the file's
// size and the machine's cores suit (the default); pieceBytes 0 chooses the
// size. Values, messages and their order do not depend on either.
void SetTextParseThreads(int32_t count, int64_t pieceBytes = 0);

// Number of present slots when all of them are text slots naming one file,
// else 0; firstSlot is the first text slot, autoScaling whether any of them
// scales automatically.
int32_t CountSharedTextFile(int32_t& firstSlot, bool& autoScaling);

}  // namespace qn
