#pragma once
// Loading channel files into the sample store: the binary file with its
// optional 720-byte text header, the text file of one value per line (the
// steps both share are in QNFileIO), the alignment of the slots on their
// start times and the result-file names derived from the first channel file.
// Start runs these in its own order.

#include <array>
#include <cstdint>
#include <string>

#include "engine/QNFileIO.h"    // the sniffer and the file's marks, shared with the text files
#include "engine/QNTextLoad.h"  // the text files, loaded by Start with the others
#include "engine/QNglobal.h"

namespace qn {

class ProgressSink;

// Whether a header's offset, gain and quadratic coefficient give a finite
// value for every raw sample and a full-scale range whose scaling is usable:
// what the header reader takes and a header writer may write.
bool HeaderScalingUsable(double offset, double gain, double quadratic);

// Reads the header of a binary slot (ToCreate 2) whose first line holds the
// marker into the slot and derives its full-scale range; other files are left
// alone. True when the header could not be read (a number line that is no
// number, a start line that is no valid date, a read error): the I/O error
// box has been shown, and the fields read before it keep their new values.
// True too, after kRangeTooLarge and with the slot's calibration unchanged,
// for a scaling HeaderScalingUsable refuses.
bool ReadBinHeader(const std::string& name, int32_t slot);

// Min, Max, LowRng and HighRng of the slot from raw 0 and raw 65535.
void InitFullScale(int32_t slot);

// Number of slots whose file exists or that are to be created; their flags True.
int32_t CountChannelFiles(std::array<bool, kSlotCount>& present);

// Loads a binary channel file (or creates the empty channel of a slot to
// create) into the slot. True = failure after its own message; an absent
// slot is no failure.
bool LoadBinChannel(const std::string& name, int32_t slot, FDRType& rec);

// Counts the usable slots into count and present and, when there are any,
// puts the earliest start into StartDate.
void CountAndEarliestStart(int32_t& count, std::array<bool, kSlotCount>& present);

// Reads the binary headers asked for, checks the intervals and start times and
// gives every slot its leading pad. error is True when a check or the user
// stopped it, after its message.
void PrepareChannels(bool& error);
void AlignStartTimes(std::array<FDRType, kSlotCount>& slots, bool& error);
void ComputeLeadSkips(std::array<int32_t, kSlotCount>& fileSkip);

// Largest DataCnt * SampRate (ms) of the present slots; 0 when none.
double MaxChannelDuration(const std::array<FDRType, kSlotCount>& slots);

// Statistics, histogram and tag file names from the first slot whose file
// exists; error stays True (and the names unchanged) when there is none.
void MakeStatFileNames(bool& error);
// Export and frequency file names from a channel file name.
void MakeResultFileNames(const std::string& name, bool& error);

}  // namespace qn
