/*
 * Writes the stored samples of a time range out of the slots, either as text lines of time and
 * value or as binary files holding a padded header and then the raw 16-bit samples. Each export
 * first checks its targets with TargetsExportable and turns the ms range into stored indices with
 * StoredIndexRange. It then streams through an ExportFile, which buffers the output and keeps the
 * first error; Finish then either commits the replacement or shows the I/O error box. On
 * little-endian machines the binary path hands the stored pages straight to gathered writes
 * instead of copying them.
 */
#include "engine/QNExport.h"

#include <sys/uio.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <span>
#include <vector>

#include "engine/QNBanks.h"
#include "engine/QNFLoad.h"
#include "engine/QNSlot.h"
#include "engine/QNTimes.h"
#include "engine/QNTools.h"
#include "engine/QNanaLib.h"
#include "engine/QNglobal.h"
#include "platform/FileReplacement.h"
#include "platform/NumText.h"
#include "platform/SystemError.h"
#include "platform/Ui.h"

namespace qn {
namespace {

// MaybeFlush writes the buffer out once it holds at least this many bytes, so memory stays near 1
// MiB whatever the range length.
constexpr size_t kFlushBytes = size_t{1} << 20;
// Gathered pieces are written once their pending bytes reach this size, which keeps the iovec list
// bounded.
constexpr size_t kGatherBytes = size_t{4} << 20;

// Header lines are single lines: CR and LF go, and the text is cut between
// two characters.
std::string HeaderLine(const std::string& text, size_t maxBytes) {
  std::string out;
  for (char c : text)
    if (c != '\r' && c != '\n') out += c;
  return CutUtf8(out, maxBytes);
}

// Shortest text that reads back as the same double, never in the locale.
std::string ExactReal(double x) {
  // to_chars with no format gives the shortest round-trip form, and 32 bytes hold any double's
  // text.
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, x);
  return std::string(buf, r.ptr);
}

void AppendInt(std::string& out, int64_t n) {
  // 24 bytes hold the 20 characters of the most negative int64 with its sign.
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, r.ptr);
}

int64_t WholeTime(double t) {
  // NaN is the only value unequal to itself, so a NaN time prints as 0. The clamp keeps the cast
  // inside int64: for example, 1.0e19 prints as 9000000000000000000.
  if (!(t == t)) return 0;
  return static_cast<int64_t>(std::clamp(t, -9.0e18, 9.0e18));
}

// A whole file through the replacement, buffered; the first error is kept
// and shown once.
class ExportFile {
 public:
  // The replacement refuses what may not be replaced and keeps the mode of
  // the file it replaces.
  explicit ExportFile(const std::string& name) : name_(name), err_(file_.Open(name, NewFileMode())) {
    // Reserved so that filling up to the flush threshold never reallocates.
    buf_.reserve(kFlushBytes + 4096);
  }

  std::string& Buffer() { return buf_; }
  void MaybeFlush() {
    if (buf_.size() >= kFlushBytes) Flush();
  }
  void Flush() {
    // After the first error, later bytes are dropped but the buffer is still cleared, so it cannot
    // grow without bound.
    if (!err_ && !buf_.empty()) err_ = file_.Write(buf_);
    buf_.clear();
  }
  // Bytes that stay where they are until written.
  void Write(std::span<const iovec> pieces) {
    // Buffered text goes first so the file keeps the order of the calls.
    Flush();
    if (!err_) err_ = file_.Write(pieces);
  }
  bool Ok() const { return err_ == 0; }

  // True when the file took the target's place; otherwise the error box.
  bool Finish() {
    Flush();
    // Commit runs only when no earlier error was kept; the box below is the single place the error
    // is shown.
    if (!err_) err_ = file_.Commit();
    if (err_) ui().IoError(name_, ErrnoText(err_));
    return err_ == 0;
  }

 private:
  std::string name_;
  FileReplacement file_;
  std::string buf_;
  int err_ = 0;
};

// The general texts of the values of one slot whose shown value depends on
// the raw sample alone, made once per raw value met.
class ValueTexts {
 public:
  // One entry per possible uint16 raw value; known_ marks the entries already formatted.
  explicit ValueTexts(int32_t slot) : slot_(slot), texts_(65536), known_(65536, 0) {}
  void Append(std::string& out, int32_t index, uint16_t raw) {
    Text& t = texts_[raw];
    if (!known_[raw]) {
      int32_t err = 0;
      const std::string s = FloatToStr(SampleValue(index, slot_, err));
      // Text longer than the 31 stored characters is cut to 31.
      t.len = static_cast<uint8_t>(std::min(s.size(), sizeof t.chars));
      std::memcpy(t.chars, s.data(), t.len);
      known_[raw] = 1;
    }
    out.append(t.chars, t.len);
  }

 private:
  struct Text {
    char chars[31];
    uint8_t len = 0;
  };
  int32_t slot_;
  std::vector<Text> texts_;
  std::vector<uint8_t> known_;
};

void AppendValue(std::string& out, int32_t slot, int32_t index) {
  int32_t err = 0;
  out += FloatToStr(SampleValue(index, slot, err));
}

bool Stored(int32_t slot, int64_t index) {
  const StoredSpan s = StoredRange(slot);
  return index >= s.first && index <= s.last;
}

// The single-slot text: the bulk walk over the stored runs.
void WriteSingleColumn(ExportFile& file, int32_t slot, int32_t first, int32_t last) {
  std::string& out = file.Buffer();
  const char dlmt = OutDlmt;
  // Slots with derivation 0 use the per-raw-value text cache. Other slots are read in chunks of
  // 4096 computed values.
  if (SlotRecs[slot].Derivation == 0) {
    ValueTexts texts(slot);
    // The run walk takes an end one past the last index, which is why last + 1 is passed.
    ForEachStoredRun(slot, first, last + 1, [&](int32_t i0, const uint16_t* raw, int32_t n) {
      // The error is checked per sample here, but only once per chunk in the derived path.
      for (int32_t k = 0; k < n && file.Ok(); ++k) {
        AppendInt(out, WholeTime(IndexToTime(slot, i0 + k)));
        out += dlmt;
        texts.Append(out, i0 + k, raw[k]);
        out += "\r\n";
        file.MaybeFlush();
      }
    });
    return;
  }
  constexpr int32_t kChunk = 4096;
  std::vector<double> values(kChunk);
  for (int32_t i = first; i <= last && file.Ok(); i += kChunk) {
    const int32_t n = std::min<int32_t>(kChunk, last - i + 1);
    SampleValues(slot, i, n, values.data());
    for (int32_t k = 0; k < n; ++k) {
      AppendInt(out, WholeTime(IndexToTime(slot, i + k)));
      out += dlmt;
      out += FloatToStr(values[k]);
      out += "\r\n";
    }
    file.MaybeFlush();
  }
}

// Rows at the samples of slot; every present slot gives the value it stores
// at that time.
void WriteAllColumns(ExportFile& file, int32_t slot, int32_t first, int32_t last) {
  std::string& out = file.Buffer();
  const int64_t rate = SlotRecs[slot].SampRate;
  for (int32_t i = first; i <= last && file.Ok(); ++i) {
    AppendInt(out, WholeTime(IndexToTime(slot, i)));
    // Times are compared as index times rate. For example, i = 10 at rate 4 gives 40, and a slot
    // of rate 8 supplies its index 40 / 8 = 5 (the division truncates).
    const int64_t viewTime = int64_t{i} * rate;
    for (int32_t s = 0; s < kSlotCount; ++s) {
      if (!SlotPresent[s]) continue;
      out += OutDlmt;
      const int64_t other = SlotRecs[s].SampRate;
      // The delimiter is still written, so a slot without a rate or without that sample leaves an
      // empty field and every row keeps the same number of columns.
      if (other <= 0) continue;
      const int64_t j = viewTime / other;
      if (Stored(s, j)) AppendValue(out, s, static_cast<int32_t>(j));
    }
    out += "\r\n";
    file.MaybeFlush();
  }
}

void AppendRaw(std::string& out, const uint16_t* raw, int32_t n) {
  // Little-endian memory already has the file's byte order; otherwise each sample is written low
  // byte first.
  if constexpr (std::endian::native == std::endian::little) {
    out.append(reinterpret_cast<const char*>(raw), static_cast<size_t>(n) * 2);
  } else {
    for (int32_t k = 0; k < n; ++k) {
      out += static_cast<char>(raw[k] & 0xFF);
      out += static_cast<char>(raw[k] >> 8);
    }
  }
}

}  // namespace

void StoredIndexRange(int32_t slot, double start, double end, int32_t& first, int32_t& last) {
  // Every early return leaves the empty range 0..-1.
  first = 0;
  last = -1;
  if (!ValidSlot(slot)) return;
  const FDRType& r = SlotRecs[slot];
  // A NaN start or end fails start <= end, so it also gives the empty range.
  if (r.SampRate <= 0 || !(start <= end)) return;
  // Starts before zero are clamped to time 0.
  first = WalkStart(slot, TimeToIndex(slot, std::max(start, 0.0)));
  last = WalkEnd(slot, TimeToIndex(slot, end));
  // An end before zero leaves the range empty, whatever index WalkEnd gave.
  if (end < 0.0) last = -1;
}

bool HoldsStoredSample(int32_t slot, double start, double end) {
  int32_t first = 0, last = -1;
  StoredIndexRange(slot, start, end, first, last);
  return first <= last;
}

std::string NoStoredSampleText(const std::string& fileName) {
  return " " + fileName + " : the section holds no stored sample. Nothing exported.";
}

bool TargetsExportable(const std::vector<ExportTarget>& targets, bool binary, double start, double end) {
  for (const ExportTarget& t : targets) {
    // An invalid slot is refused without a message.
    if (!ValidSlot(t.slot)) return false;
    if (!HoldsStoredSample(t.slot, start, end)) {
      ui().ShowMessage(NoStoredSampleText(t.file));
      return false;
    }
    const FDRType& r = SlotRecs[t.slot];
    // Only binary exports need a calibration the header can hold.
    if (binary && !HeaderScalingUsable(r.CoeffB, r.CoeffA, r.CoeffC)) {
      ui().ShowMessage(kRangeTooLarge);
      return false;
    }
  }
  return true;
}

std::string SlotFileName(const std::string& name, int32_t slot) {
  const size_t slash = name.rfind('/');
  const size_t dot = name.rfind('.');
  // A dot only counts as an extension when it follows the last slash: "a/b.dat" loses ".dat",
  // while "dir.v/data" keeps its whole name.
  const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExt ? name.substr(0, dot) : name) + MsFractionStr(slot);
}

std::string BinaryExportHeader(int32_t slot, int32_t first) {
  const FDRType& r = SlotRecs[slot];
  int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
  // The header holds whole seconds.
  const double t = std::nearbyint((RecordingStart + IndexToTime(slot, first)) / 1000.0) * 1000.0;
  // The time is rounded to whole seconds, so 12345.6 ms becomes 12000.
  MsecToDateTime(t, TimeUnit, year, month, day, hour, minute, second, ms);
  std::string h;
  h += kHeaderMarker;
  h += "\r\n";
  h += HeaderLine(r.Caption, kTextFieldBytes) + "\r\n";
  h += ExactReal(r.CoeffB) + " " + ExactReal(r.CoeffA) + " " + ExactReal(r.CoeffC) + "\r\n";
  h += DateTimeStr(day, month, year, hour, minute, second, ' ') + "\r\n";
  h += IntToStr(r.SampRate) + "\r\n";
  h += "\r\n\r\n\r\n";
  h += HeaderLine(BinComment1[slot], kHeaderCommentBytes) + "\r\n";
  h += HeaderLine(BinComment2[slot], kHeaderCommentBytes) + "\r\n";
  // Pads with spaces up to kHeaderSize, or cuts a longer header down to it.
  h.resize(kHeaderSize, ' ');
  return h;
}

namespace {

// The header and the samples of what TargetsExportable took.
bool WriteBinarySlot(const std::string& fileName, int32_t slot, double start, double end) {
  int32_t first = 0, last = -1;
  StoredIndexRange(slot, start, end, first, last);
  ExportFile file(fileName);
  if (file.Ok()) {
    const std::string header = BinaryExportHeader(slot, first);
    if constexpr (std::endian::native == std::endian::little) {
      // The pages hold the file's own byte order: written from where they lie.
      std::vector<iovec> pieces{{const_cast<char*>(header.data()), header.size()}};
      size_t pending = header.size();
      ForEachStoredRun(slot, first, last + 1, [&](int32_t, const uint16_t* raw, int32_t n) {
        pieces.push_back({const_cast<uint16_t*>(raw), static_cast<size_t>(n) * 2});
        pending += pieces.back().iov_len;
        if (pending < kGatherBytes) return;
        file.Write(pieces);
        pieces.clear();
        pending = 0;
      });
      // Writes the pieces left below the gather threshold.
      file.Write(pieces);
    } else {
      // On big-endian machines the header seeds the buffer and the swapped samples follow it.
      file.Buffer() = header;
      ForEachStoredRun(slot, first, last + 1, [&](int32_t, const uint16_t* raw, int32_t n) {
        AppendRaw(file.Buffer(), raw, n);
        file.MaybeFlush();
      });
    }
  }
  // Finish runs even when the open failed, so that failure is shown too.
  if (!file.Finish()) return false;
  const StoredSpan stored = StoredRange(slot);
  // The flag is cleared only when the range covers every stored sample of the slot.
  const bool everySample = first <= stored.first && last >= stored.last;
  if (everySample) ChannelModified[slot] = false;
  return true;
}

}  // namespace

bool ExportTextFile(int32_t slot, const std::string& fileName, bool allInOneFile, double start, double end) {
  if (!TargetsExportable({{slot, fileName}}, false, start, end)) return false;
  int32_t first = 0, last = -1;
  StoredIndexRange(slot, start, end, first, last);
  ExportFile file(fileName);
  if (file.Ok()) {
    if (allInOneFile)
      WriteAllColumns(file, slot, first, last);
    else
      WriteSingleColumn(file, slot, first, last);
  }
  return file.Finish();
}

bool ExportBinarySlot(const std::string& fileName, int32_t slot, double start, double end) {
  if (!TargetsExportable({{slot, fileName}}, true, start, end)) return false;
  return WriteBinarySlot(fileName, slot, start, end);
}

bool ExportBinaryAll(const std::string& fileName, double start, double end) {
  std::vector<ExportTarget> targets;
  for (int32_t s = 0; s < kSlotCount; ++s)
    if (SlotPresent[s]) targets.push_back({s, SlotFileName(fileName, s)});
  // All targets are checked before any file is touched.
  if (!TargetsExportable(targets, true, start, end)) return false;
  for (const ExportTarget& t : targets)
    if (!WriteBinarySlot(t.file, t.slot, start, end)) return false;
  return true;
}

}  // namespace qn
