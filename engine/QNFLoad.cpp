/*
 * Loads binary channel files into the slots and prepares the slots around them. ReadBinHeader
 * takes the caption, calibration, start time, interval and two comments from the marked text
 * header, and refuses a calibration that HeaderScalingUsable rejects. LoadBinChannel then copies
 * little-endian 16-bit samples into the sample store, or fills a new slot with the raw value that
 * shows zero. PrepareChannels reads the headers asked for. AlignStartTimes then turns each start
 * time into a sample delay from the earliest start, and ComputeLeadSkips splits that delay against
 * OnsetOffset. The remaining functions count the present slots and derive statistics and result
 * file names from a channel file name.
 */
#include "engine/QNFLoad.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <string_view>

#include "engine/QNBanks.h"
#include "engine/QNFileIO.h"
#include "engine/QNTimes.h"
#include "engine/QNTools.h"
#include "engine/QNanaLib.h"
#include "platform/FileNames.h"
#include "platform/FileRead.h"
#include "platform/NumText.h"
#include "platform/Numeric.h"
#include "platform/SystemError.h"
#include "platform/Ui.h"

namespace qn {

using namespace fload;

namespace {

// Splits the header block into lines as the text reader would see them.
class HeaderLines {
 public:
  // Only views the block, so the caller's buffer must outlive every line returned.
  HeaderLines(const char* data, size_t size) : rest_(data, size) {}
  // An empty line once the block is used up.
  std::string_view Next() {
    const size_t nl = rest_.find('\n');
    std::string_view line = rest_.substr(0, nl);
    // Without a newline the whole rest becomes the last line, so a block with fewer lines yields
    // empty lines instead of failing.
    rest_.remove_prefix(nl == std::string_view::npos ? rest_.size() : nl + 1);
    // Strips the CR of a CRLF line end.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  }

 private:
  std::string_view rest_;
};

// Next blank- or TAB-separated word of a line.
std::string_view NextWord(std::string_view& line) {
  size_t b = 0;
  while (b < line.size() && (line[b] == ' ' || line[b] == '\t')) ++b;
  size_t e = b;
  while (e < line.size() && line[e] != ' ' && line[e] != '\t') ++e;
  std::string_view word = line.substr(b, e - b);
  // Drops the word and the blanks before it, so repeated calls walk along the line; past its end
  // an empty word comes back.
  line.remove_prefix(e);
  return word;
}

std::string CleanComment(std::string_view line) {
  std::string s(line);
  TrimTrailingBlanks(s);
  // A comment line of only blanks becomes a single blank rather than an empty string.
  return s.empty() ? std::string(" ") : s;
}

// The empty channel of a slot to create: as long as slot 0, every sample at
// the raw value that shows 0.
bool CreateEmptyChannel(const std::string& name, int32_t slot, FDRType& rec) {
  const std::string refusal = " Error. Cannot create " + BaseName(name);
  // A new channel takes its length from slot 0, so it is refused for slot 0 itself and until slot
  // 0 has loaded.
  if (slot == 0 || !Slot0Loaded()) {
    ui().ShowMessage(refusal);
    return true;
  }
  // Only probes whether the name could be created: O_EXCL also fails on an existing file, and the
  // empty file is removed at once, so nothing stays on disk.
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    ui().ShowMessage(refusal);
    return true;
  }
  ::close(fd);
  ::unlink(name.c_str());

  // Example: CorrSmpDelay 100, SlotCapacity 1000 and a slot 0 holding 5000 give DataCnt 1100 and
  // 1000 stored samples; a shorter slot 0 sets the length instead.
  const int64_t most = static_cast<int64_t>(rec.CorrSmpDelay) + std::max<int32_t>(SlotCapacity, 0);
  rec.DataCnt = static_cast<int32_t>(std::min<int64_t>(SlotRecs[0].DataCnt, most));
  bool inRange = true;
  const uint16_t r = ValueToRaw(slot, 0.0, inRange);
  // As SetRawSample would place them; missing pages stay untouched.
  FillStoredRaws(slot, 0, static_cast<int64_t>(rec.DataCnt) - rec.CorrSmpDelay, r);
  // Marks the slot present and gives it an end time, as a loaded file would have.
  SlotPresent[slot] = true;
  rec.EndTime = rec.StartTime + static_cast<double>(rec.DataCnt) * rec.SampRate;
  return false;
}

}  // namespace

bool HeaderScalingUsable(double offset, double gain, double quadratic) {
  constexpr double top = 65535;
  // Bounds every value of the calibration over the raw samples.
  if (!std::isfinite(std::fabs(offset) + std::fabs(gain) * top + std::fabs(quadratic) * top * top))
    return false;
  // Start scales the slot from its full-scale range, raw 0 to raw 65535.
  FDRType range;
  range.LowRng = offset;
  range.HighRng = gain * top + quadratic * top * top + offset;
  // ScaleFromRange replaces the three coefficients with a linear map over the same span;
  // ScalingUsable then checks that this map works both ways.
  ScaleFromRange(range);
  return ScalingUsable(range);
}

bool ReadBinHeader(const std::string& name, int32_t slot) {
  FDRType& r = SlotRecs[slot];
  // Only binary slots have a header; any other slot returns false as if its header had been read.
  if (r.ToCreate != kToCreateBinary) return false;
  File f;
  bool marker = false;
  // A missing or non-regular file and a read error all end in the I/O error box; a file whose
  // first line lacks the marker is left alone.
  if (!f.Open(name) || !FirstLineHasMarker(f.fd(), marker)) {
    ui().IoError(name, ErrnoText(errno));
    return true;
  }
  if (!marker) return false;
  // Every header line ends within the first 720 bytes; what lies beyond is samples.
  char block[kHeaderSize];
  // A file shorter than the block gives fewer bytes, and the lines it lacks then read as empty.
  const int64_t n = ReadFully(f.fd(), block, kHeaderSize, 0);
  if (n < 0) {
    ui().IoError(name, ErrnoText(errno));
    return true;
  }
  HeaderLines lines(block, static_cast<size_t>(n));
  auto numberError = [&](int line) {
    ui().IoError(name, "Invalid numeric input in header line " + IntToStr(line));
    return true;
  };

  lines.Next();  // the marker line
  std::string caption = CutUtf8(lines.Next(), kTextFieldBytes);
  TrimTrailingBlanks(caption);
  r.Caption = caption;

  // Snapshot, so that a refused scaling can be put back; a coefficient that fails to parse still
  // leaves the ones before it stored.
  const Calibration before = Calibration::Of(r);
  std::string_view coeffs = lines.Next();
  // The third line holds offset, gain and quadratic coefficient in this order, with a point as the
  // decimal separator.
  for (double* target : {&r.CoeffB, &r.CoeffA, &r.CoeffC}) {
    double v = 0.0;
    if (!StrToFloat(NextWord(coeffs), v, '.')) return numberError(3);
    *target = v;
  }
  if (!HeaderScalingUsable(r.CoeffB, r.CoeffA, r.CoeffC)) {
    before.Restore(r);
    ui().ShowMessage(kRangeTooLarge);
    return true;
  }

  int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  bool invalid = false;
  const std::string_view date = lines.Next();
  ParseDateTimeStr(date, year, month, day, hour, minute, second, invalid);
  // Another date form read at these positions gives a start years away, silently.
  if (invalid || !DateTimeStrHasDigits(date)) return numberError(4);
  r.StartTime = DateTimeToMsec(year, month, day, hour, minute, second, TimeUnit);

  std::string_view interval = lines.Next();
  int32_t sampRate = 0;
  if (!StrToInt(NextWord(interval), sampRate)) return numberError(5);
  r.SampRate = sampRate;

  for (int k = 6; k <= 8; ++k) lines.Next();
  BinComment1[slot] = CleanComment(lines.Next());
  BinComment2[slot] = CleanComment(lines.Next());
  // The full-scale range follows the coefficients just read.
  InitFullScale(slot);
  return false;
}

void InitFullScale(int32_t slot) {
  FDRType& r = SlotRecs[slot];
  r.Min = CalibrateRaw(0, slot);
  r.Max = CalibrateRaw(65535, slot);
  r.LowRng = r.Min;
  r.HighRng = r.Max;
}

int32_t CountChannelFiles(std::array<bool, kSlotCount>& present) {
  int32_t count = 0;
  for (int s = 0; s < kSlotCount; ++s) {
    // A slot to create counts even though its file does not exist yet.
    present[s] = FileExists(SlotRecs[s].NameIn) || SlotRecs[s].ToCreate == kToCreateNew;
    count += present[s];
  }
  return count;
}

bool LoadBinChannel(const std::string& name, int32_t slot, FDRType& rec) {
  // Cleared first, so a failed or absent load leaves slot 0 marked unloaded; it is set again only
  // after a complete read.
  if (slot == 0) SetSlot0Loaded(false);
  // A slot to create whose file already exists is loaded like any other.
  const bool create = rec.ToCreate == kToCreateNew && !FileExists(name);
  if (!create && !SlotPresent[slot]) return false;
  // When the scaling is unusable, RefuseUnusableScaling puts back a usable one and the load stops.
  if (RefuseUnusableScaling(rec, Calibration::Of(rec))) return true;
  if (create) return CreateEmptyChannel(name, slot, rec);

  File f;
  bool header = false;
  // The user is asked only when the sniffer takes the file for text; Cancel returns true with no
  // further message.
  if (!OpenChannelFile(name, slot, kSniffText, " is prob. not a binary file. Yet continue?", f, header))
    return true;
  const int64_t first = header ? kHeaderSize : 0;
  // Example: a 2,000,721-byte file with a header holds (2,000,721 - 720) / 2 = 1,000,000 samples.
  const int64_t count = std::max<int64_t>((f.size() - first) / 2, 0);  // an odd last byte is no sample
  // The end time covers the whole file even when fewer samples are loaded.
  rec.EndTime = rec.StartTime + static_cast<double>(count) * rec.SampRate;

  // Whole blocks of 1024 samples up to one block short of the capacity.
  const int64_t limit = std::max<int64_t>(static_cast<int64_t>(SlotCapacity) - 1024, 0);
  const int64_t wanted = std::min(count, limit);
  int64_t loaded = 0;
  while (loaded < wanted) {
    int64_t n = wanted - loaded;
    // StoredRun may shorten n to a contiguous run of the store; a null run ends loading with what
    // is already in.
    uint16_t* dst = StoredRun(slot, loaded, n);
    if (!dst) break;
    // Reads at the file offset of the next sample, so each run continues where the previous one
    // ended.
    const int64_t got = ReadFully(f.fd(), dst, static_cast<size_t>(n * 2), first + loaded * 2);
    if (got < 0) {
      // After a read error DataCnt still covers the samples already stored.
      rec.DataCnt = static_cast<int32_t>(rec.CorrSmpDelay + loaded);
      ui().IoError(name, ErrnoText(errno));
      return true;
    }
    if constexpr (std::endian::native == std::endian::big)
      for (int64_t k = 0; k < got / 2; ++k) dst[k] = static_cast<uint16_t>((dst[k] >> 8) | (dst[k] << 8));
    loaded += got / 2;
    if (got < n * 2) break;  // the file shrank meanwhile
  }
  if (loaded < count) ui().ShowMessage(" Cannot load entire bin. file. ");
  // DataCnt includes the leading pad.
  rec.DataCnt = static_cast<int32_t>(rec.CorrSmpDelay + loaded);
  if (slot == 0) SetSlot0Loaded(true);
  return false;
}

void CountAndEarliestStart(int32_t& count, std::array<bool, kSlotCount>& present) {
  // Cleared before the count, since a new load begins.
  SetSlot0Loaded(false);
  count = CountChannelFiles(present);
  if (count <= 0) return;
  double earliest = 1e16;
  for (int s = 0; s < kSlotCount; ++s)
    if (present[s] && SlotRecs[s].StartTime < earliest) earliest = SlotRecs[s].StartTime;
  // StartDate receives the seven date and time parts of the earliest start.
  MsecToDateTime(earliest, TimeUnit, StartDate[0], StartDate[1], StartDate[2], StartDate[3], StartDate[4],
                 StartDate[5], StartDate[6]);
}

void PrepareChannels(bool& error) {
  error = false;
  for (int s = 0; s < kSlotCount; ++s) {
    const FDRType& r = SlotRecs[s];
    // Stops at the first header that fails, so later slots keep their old fields.
    if (FileExists(r.NameIn) && r.ReadHeader == 'Y' && ReadBinHeader(r.NameIn, s)) {
      error = true;
      return;
    }
  }
  // Without channels there is nothing to align, and error stays false.
  if (ChannelCount <= 0) return;
  AlignStartTimes(SlotRecs, error);
  // The skips depend on SmpDelay, so they are computed only after a complete alignment.
  if (!error) ComputeLeadSkips(FileSkip);
}

void AlignStartTimes(std::array<FDRType, kSlotCount>& slots, bool& error) {
  // Starts as failure so that every early return reports it; slots aligned before a failure keep
  // their new SmpDelay.
  error = true;
  double earliest = 1e17;
  for (int s = 0; s < kSlotCount; ++s)
    if (SlotPresent[s] && slots[s].StartTime < earliest) earliest = slots[s].StartTime;
  // A pad this large still leaves room for a full slot below 2^31 samples.
  const double mostDelay = 2147483647.0 - std::max<int32_t>(SlotCapacity, 0);
  for (int s = 0; s < kSlotCount; ++s) {
    if (!SlotPresent[s]) continue;
    FDRType& r = slots[s];
    r.SmpDelay = 0;
    if (r.SampRate <= 0) {
      ui().ShowMessage(" Illegal sampl. rate");
      return;
    }
    const double d = r.StartTime - earliest;
    // A No in the dialog ends the alignment as a failure.
    if (d / 1000 > 26000000 &&
        ui().MessageDlg(" Start times differs much! \r\n(May origin from info in file header)\r\nContinue? ",
                        DlgType::Confirmation, mbYesNo) != mrYes)
      return;
    // SampRate is in ms per sample: a slot starting 5000 ms after the earliest with SampRate 10
    // gets SmpDelay 500.
    const double delay = d / r.SampRate;
    // Written as a negation so that a NaN delay is refused too.
    if (!(delay <= mostDelay)) {
      ui().ShowMessage("Illegal start time");
      return;
    }
    r.SmpDelay = Round(delay);
  }
  MsecToDateTime(earliest, TimeUnit, StartDate[0], StartDate[1], StartDate[2], StartDate[3], StartDate[4],
                 StartDate[5], StartDate[6]);
  error = false;
}

void ComputeLeadSkips(std::array<int32_t, kSlotCount>& fileSkip) {
  for (int s = 0; s < kSlotCount; ++s) {
    if (!SlotPresent[s]) continue;
    FDRType& r = SlotRecs[s];
    // The onset in samples of this slot is taken from the pad first, and whatever the pad cannot
    // cover is skipped in the file.
    const int32_t skip = r.SampRate > 0 ? OnsetOffset / r.SampRate : 0;
    // Example: SmpDelay 500 and skip 200 give CorrSmpDelay 300 and no file skip; SmpDelay 100 and
    // skip 300 give no pad and skip 200 samples of the file.
    r.CorrSmpDelay = std::max(r.SmpDelay - skip, 0);
    fileSkip[s] = std::max(skip - r.SmpDelay, 0);
  }
}

double MaxChannelDuration(const std::array<FDRType, kSlotCount>& slots) {
  double most = 0;
  for (int s = 0; s < kSlotCount; ++s) {
    if (!SlotPresent[s]) continue;
    const double d = static_cast<double>(slots[s].DataCnt) * slots[s].SampRate;
    if (d > most) most = d;
  }
  return most;
}

void MakeStatFileNames(bool& error) {
  error = true;
  const std::string* name = nullptr;
  // The loop stops at the first slot whose file exists.
  for (int s = 0; s < kSlotCount && !name; ++s)
    if (FileExists(SlotRecs[s].NameIn)) name = &SlotRecs[s].NameIn;
  if (!name) return;
  error = false;
  StatFileName = ChangeFileExt(*name, ".sta");
  // All histogram records share the one .his name.
  for (auto& h : HistogramRecs) h.FileName = ChangeFileExt(*name, ".his");
  TagFileName = ChangeFileExt(*name, ".tag");
}

void MakeResultFileNames(const std::string& name, bool& error) {
  // Nothing here can fail; error is only reset.
  error = false;
  // One export name per slot, numbered from 1, so slot 0 gets the extension .ex1.
  for (int i = 0; i < kSlotCount; ++i) NameOutFile[i] = ChangeFileExt(name, ".ex" + IntToStr(i + 1));
  // Inserted before the extension of the file itself, never into a folder name.
  std::string base = BaseName(name);
  InsertBeforeExt(base, "_Frequ");
  FreqFileName = ChangeFileExt(FolderOf(name) + base, ".xls");
}

}  // namespace qn
