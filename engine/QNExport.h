#pragma once
// Channel exports: the stored samples of a time range as text (time and
// value per line) or as binary channel files with the 720-byte header the
// binary loader reads. Every file is written beside its target and renamed
// over it when complete; a failure is shown naming the file and the reason.

#include <cstdint>
#include <string>
#include <vector>

namespace qn {

// Stored sample indices whose times lie in start..end (ms from the recording
// start, both ends included): first..last, empty when last < first.
void StoredIndexRange(int32_t slot, double start, double end, int32_t& first, int32_t& last);

// Whether start..end holds a stored sample of slot. An export of a section
// that holds none is refused with NoStoredSampleText of its file.
bool HoldsStoredSample(int32_t slot, double start, double end);
std::string NoStoredSampleText(const std::string& fileName);

// One file of an export and the slot whose samples go into it.
struct ExportTarget {
  int32_t slot;
  std::string file;
};

// Whether every target has something to write, checked before any file is
// touched: false, after the box for the first that has not, when its slot
// stores no sample in start..end (NoStoredSampleText: the file would be
// replaced by nothing) or, binary, when the slot's calibration could not
// stand in a header (kRangeTooLarge: the loader could not read it back).
bool TargetsExportable(const std::vector<ExportTarget>& targets, bool binary, double start, double end);

// The name with its extension replaced by MsFractionStr(slot) (".000" ..
// ".002"), or with it appended when the name has none.
std::string SlotFileName(const std::string& name, int32_t slot);

// The ten header lines of a binary export of slot whose first written sample
// is index first, padded to 720 bytes.
std::string BinaryExportHeader(int32_t slot, int32_t first);

// One line per stored sample of slot in start..end: its time in ms from the
// recording start, then its shown value; with allInOneFile one value column
// per present slot, at the same time (empty where that slot stores none).
// Columns are separated by OutDlmt. True when the file was written; what
// TargetsExportable refuses writes nothing.
bool ExportTextFile(int32_t slot, const std::string& fileName, bool allInOneFile, double start, double end);

// The header and the raw samples of slot in start..end. An export of every
// stored sample clears the slot's modified flag. True when written; what
// TargetsExportable refuses writes nothing.
bool ExportBinarySlot(const std::string& fileName, int32_t slot, double start, double end);

// ExportBinarySlot for every present slot into SlotFileName(fileName, slot).
// True when every file was written; stops at the first failure. Writes
// nothing when TargetsExportable refuses one of them.
bool ExportBinaryAll(const std::string& fileName, double start, double end);

}  // namespace qn
