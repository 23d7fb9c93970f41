#include "engine/QNTextLoad.h"

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/QNBanks.h"
#include "engine/QNFLoad.h"
#include "engine/QNFileIO.h"
#include "engine/QNTools.h"
#include "platform/FileNames.h"
#include "platform/NumText.h"
#include "platform/Numeric.h"
#include "platform/Ui.h"

namespace qn {

using namespace fload;

namespace {

// A text file read through a byte buffer: line by line, or in blocks of whole
// lines for the bulk passes. LF ends a line and one CR before it is dropped;
// a line longer than kMaxLine is cut there.
class TextReader {
 public:
  // sizeHint: the file's size, so that a small file gets a small buffer.
  TextReader(int fd, int64_t sizeHint) : fd_(fd), buf_(InitialSize(sizeHint)) {}
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // False at the end of the file (or on a read error, see failed()).
  bool NextLine(std::string_view& line) {
    if (!SkipCutLine()) return false;
    for (;;) {
      const char* b = buf_.data() + pos_;
      const size_t avail = end_ - pos_;
      if (const void* nl = avail ? std::memchr(b, '\n', avail) : nullptr) {
        size_t n = static_cast<size_t>(static_cast<const char*>(nl) - b);
        pos_ += n + 1;
        if (n > 0 && b[n - 1] == '\r') --n;
        line = std::string_view(b, n);
        return true;
      }
      if (eof_ || avail >= kMaxLine) {
        if (avail == 0) return false;
        pos_ = end_;
        skipping_ = !eof_;
        size_t n = avail;
        if (b[n - 1] == '\r') --n;
        line = std::string_view(b, n);
        return true;
      }
      Fill();
    }
  }

  // Whole lines from here on, as raw bytes, valid until the next call; the
  // last one may lack its LF only at the end of the file (or when it was
  // cut). False when nothing is left.
  bool NextBlock(std::string_view& block) {
    if (!SkipCutLine()) return false;
    while (!eof_ && end_ - pos_ < kBlock) Fill();
    const char* b = buf_.data() + pos_;
    const size_t avail = end_ - pos_;
    if (avail == 0) return false;
    const void* last = memrchr(b, '\n', avail);
    if (!last && !eof_) {
      // One line fills the whole buffer.
      std::string_view line;
      if (!NextLine(line)) return false;
      block = line;
      return true;
    }
    const size_t n = last ? static_cast<size_t>(static_cast<const char*>(last) - b) + 1 : avail;
    block = std::string_view(b, n);
    pos_ += n;
    return true;
  }

  // No byte left to read.
  bool AtEnd() {
    for (;;) {
      if (!SkipCutLine()) return true;
      if (pos_ < end_) return false;
      if (eof_) return true;
      Fill();
    }
  }

  bool Rewind() {
    pos_ = end_ = 0;
    eof_ = skipping_ = false;
    return ::lseek(fd_, 0, SEEK_SET) == 0;
  }

  int failed() const { return error_; }

 private:
  static constexpr size_t kBlock = 8u << 20;
  static constexpr size_t kMaxLine = 16u << 20;

  static size_t InitialSize(int64_t sizeHint) {
    if (sizeHint < 0 || static_cast<uint64_t>(sizeHint) >= kBlock) return kBlock;
    return std::max<size_t>(static_cast<size_t>(sizeHint) + 1, 4096);
  }

  // Drops the rest of a line that was cut; false when the file ended first.
  bool SkipCutLine() {
    while (skipping_) {
      const size_t avail = end_ - pos_;
      if (const void* nl = avail ? std::memchr(buf_.data() + pos_, '\n', avail) : nullptr) {
        pos_ = static_cast<size_t>(static_cast<const char*>(nl) - buf_.data()) + 1;
        skipping_ = false;
      } else {
        pos_ = end_;
        if (eof_) return false;
        Fill();
      }
    }
    return true;
  }

  // Keeps the unread bytes, makes room and reads once more.
  void Fill() {
    if (pos_ > 0) {
      std::memmove(buf_.data(), buf_.data() + pos_, end_ - pos_);
      end_ -= pos_;
      pos_ = 0;
    }
    if (end_ == buf_.size()) buf_.resize(buf_.size() * 2);
    const ssize_t r = ::read(fd_, buf_.data() + end_, buf_.size() - end_);
    if (r < 0 && errno == EINTR) return;
    if (r < 0) error_ = errno;
    if (r <= 0)
      eof_ = true;
    else
      end_ += static_cast<size_t>(r);
  }

  int fd_;
  std::vector<char> buf_;
  size_t pos_ = 0;
  size_t end_ = 0;
  bool eof_ = false;
  bool skipping_ = false;
  int error_ = 0;
};

// Calls f(line) for every line of a block of whole lines (one CR before the
// LF dropped).
template <typename F>
void ForEachLine(std::string_view block, F&& f) {
  const char* p = block.data();
  const char* const end = p + block.size();
  while (p < end) {
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    const char* lineEnd = nl ? nl : end;
    size_t n = static_cast<size_t>(lineEnd - p);
    if (n > 0 && p[n - 1] == '\r') --n;
    f(std::string_view(p, n));
    p = lineEnd + 1;
  }
}

constexpr const char* kRangeMsg = " Range of values too large";

// Whether both ends of the range survive the trip to a raw sample and back:
// a span beyond the largest double gives no gain, and a gain whose 65535-fold
// overflows shows the top samples as infinite.
bool ScalingUsable(const FDRType& r) {
  const double factor = 1 / r.CoeffA, addend = -r.CoeffB / r.CoeffA;
  const double top = 65535 * r.CoeffA + r.CoeffB;
  return std::isfinite(r.CoeffA) && r.CoeffA != 0 && std::isfinite(r.CoeffB) && std::isfinite(factor) &&
         std::isfinite(addend) && std::isfinite(top);
}

// Writes a run of raw samples behind the ones stored so far, page by page.
// False when the slot is full or a page is missing while samples remain.
class SampleWriter {
 public:
  SampleWriter(int32_t slot, ProgressSink* progress)
      : slot_(slot), progress_(progress), capacity_(std::max<int32_t>(SlotCapacity, 0)) {}

  bool Put(const uint16_t* raw, size_t n) {
    while (n > 0) {
      if (stored_ >= capacity_) return false;
      if (inPage_ == 0) {
        inPage_ = capacity_ - stored_;
        page_ = StoredRun(slot_, stored_, inPage_);
        if (!page_) return false;
      }
      // Up to the end of the page, the capacity and the next progress figure.
      int64_t step = std::min<int64_t>({static_cast<int64_t>(n), inPage_, 4096 - stored_ % 4096});
      if (progress_ && stored_ % 4096 == 0) progress_->SetText(IntToStr(stored_));
      std::memcpy(page_, raw, static_cast<size_t>(step) * sizeof(uint16_t));
      page_ += step;
      inPage_ -= step;
      stored_ += step;
      raw += step;
      n -= static_cast<size_t>(step);
    }
    return true;
  }
  int64_t stored() const { return stored_; }
  bool full() const { return stored_ >= capacity_; }

 private:
  int32_t slot_;
  ProgressSink* progress_;
  int64_t capacity_;
  int64_t stored_ = 0;
  int64_t inPage_ = 0;  // positions left in the page at page_
  uint16_t* page_ = nullptr;
};

// The loading pass: turns the parsed lines, in order, into raw samples and
// stores them, asking once about lines with fewer columns.
class TextSampleSink {
 public:
  struct Conversion {
    bool ignoreEmpty;
    double factor, addend, emptyValue, usrA, usrB;

    // The raw sample of a value read from the file.
    uint16_t Raw(double v) const { return Scaled(v * factor + addend); }
    uint16_t Scaled(double u) const { return RoundToRaw(u * usrA + usrB); }
  };

  TextSampleSink(int32_t slot, ProgressSink* progress, const Conversion& c, bool askColumns)
      : writer_(slot, progress), c_(c), askColumns_(askColumns) {}

  // One non-empty line with ReadColumnReal's code and value. False when the
  // load ends here: samples remained that did not fit (cut()), or the user
  // stopped at the question (stopped()).
  bool Line(int32_t code, double v) {
    uint16_t raw;
    if (code == 0) {
      raw = c_.Raw(v);
    } else if (code == 1) {
      if (c_.ignoreEmpty) return true;
      raw = c_.Scaled(c_.emptyValue);
    } else {
      if (!askColumns_) return true;
      if (!Flush()) return false;
      if (writer_.full()) return true;
      askColumns_ = false;
      if (ui().MessageDlg(" Propably wrong column, header,.. . Continue anyway?", DlgType::Warning,
                          mbYesNo) != mrYes) {
        stopped_ = true;
        return false;
      }
      return true;
    }
    pending_[count_++] = raw;
    return count_ < kPending || Flush();
  }

  // A run of lines holding values, as raw samples (Conversion::Raw); the
  // same as one Line for each.
  bool Values(const uint16_t* raw, size_t n) {
    if (!Flush()) return false;
    if (!writer_.Put(raw, n)) cut_ = true;
    return !cut_;
  }

  // Stores what is pending; false when samples remained that did not fit.
  bool Flush() {
    const size_t n = count_;
    count_ = 0;
    if (!writer_.Put(pending_, n)) cut_ = true;
    return !cut_;
  }

  bool cut() const { return cut_; }
  bool stopped() const { return stopped_; }
  int64_t stored() const { return writer_.stored(); }

 private:
  static constexpr size_t kPending = 4096;
  SampleWriter writer_;
  Conversion c_;
  bool askColumns_;
  bool cut_ = false;
  bool stopped_ = false;
  uint16_t pending_[kPending];
  size_t count_ = 0;
};

// One part of a block as ReadColumnReal read it: the range of its values,
// where the first line lacking the column stands and, given a conversion,
// the codes of its non-empty lines with the raw samples of their values.
struct ParsedPart {
  static constexpr size_t kNone = ~size_t{0};
  std::vector<uint16_t> raws;
  std::vector<uint8_t> codes;
  double lo = 1e33, hi = -1e33;
  size_t firstFewer = kNone;

  void Parse(std::string_view text, int32_t column, char delimiter, const TextSampleSink::Conversion* conv) {
    raws.clear();
    codes.clear();
    lo = 1e33;
    hi = -1e33;
    firstFewer = kNone;
    size_t count = 0;
    if (conv) {
      // A line takes at least two bytes; a guess that avoids growing the tables.
      raws.reserve(text.size() / 4 + 16);
      codes.reserve(text.size() / 4 + 16);
    }
    ForEachLine(text, [&](std::string_view line) {
      if (line.empty()) return;
      double v = 0.0;
      const int32_t code = ReadColumnReal(line, column, v, delimiter);
      if (code == 0) {
        if (v < lo) lo = v;
        if (v > hi) hi = v;
      } else if (code == 2 && firstFewer == kNone) {
        firstFewer = count;
      }
      ++count;
      if (!conv) return;
      codes.push_back(static_cast<uint8_t>(code));
      raws.push_back(code == 0 ? conv->Raw(v) : 0);
    });
  }
};

int gParseThreads = 0;

// Splits a block of whole lines into parts of whole lines and parses them
// side by side; parts[k] takes the k-th. Line order is kept across parts.
void ParseBlock(std::string_view block, int32_t column, char delimiter,
                const TextSampleSink::Conversion* conv, std::vector<ParsedPart>& parts) {
  size_t count = 1;
  if (gParseThreads > 0) {
    count = static_cast<size_t>(gParseThreads);
  } else {
    // Below this a thread costs more than it saves.
    constexpr size_t kMinPart = 256u << 10;
    const size_t cores = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    count = std::clamp<size_t>(block.size() / kMinPart, 1, cores);
  }
  std::vector<std::string_view> pieces;
  const char* p = block.data();
  const char* const end = p + block.size();
  for (size_t k = 1; k <= count && p < end; ++k) {
    const char* stop = k == count ? end : std::max(p, block.data() + block.size() * k / count);
    if (stop < end) {
      const void* nl = std::memchr(stop, '\n', static_cast<size_t>(end - stop));
      stop = nl ? static_cast<const char*>(nl) + 1 : end;
    }
    pieces.emplace_back(p, static_cast<size_t>(stop - p));
    p = stop;
  }
  parts.resize(pieces.size());
  std::vector<std::thread> workers;
  workers.reserve(pieces.size());
  for (size_t k = 1; k < pieces.size(); ++k)
    workers.emplace_back([&, k] { parts[k].Parse(pieces[k], column, delimiter, conv); });
  if (!pieces.empty()) parts[0].Parse(pieces[0], column, delimiter, conv);
  for (auto& w : workers) w.join();
}

}  // namespace

void SetTextParseThreads(int32_t count) { gParseThreads = std::max<int32_t>(count, 0); }

void SetScalingFromRange(int32_t slot) {
  FDRType& r = SlotRecs[slot];
  if (std::fabs(r.HighRng - r.LowRng) < 1e-10) {
    r.HighRng = r.HighRng + 1;
    r.LowRng = r.LowRng - 1;
  }
  r.CoeffA = (r.HighRng - r.LowRng) / 65535;
  r.CoeffB = r.LowRng;
  r.CoeffC = 0;
  r.Min = r.LowRng;
  r.Max = r.HighRng;
  r.yOffset = 0;
}

bool LoadTextChannel(int32_t slot, FDRType& rec, ProgressSink* progress) {
  if (slot == 0) SetSlot0Loaded(false);
  if (!SlotPresent[slot]) return false;
  const std::string& name = rec.NameIn;
  bool header = false;
  int32_t kind = kSniffTooSmall;
  if (!SniffDataFile(name, header, kind)) {
    SlotPresent[slot] = false;
    return true;
  }
  if (kind == kSniffBinary && ui().MessageDlg(BaseName(name) + " is prob. not a text file. Yet continue?",
                                              DlgType::Warning, mbOKCancel) != mrOk)
    return true;

  File f;
  if (!f.Open(name)) {
    ui().IoError(name, ErrnoText(errno));
    return true;
  }
  TextReader reader(f.fd(), f.size());
  auto readFailed = [&] {
    if (!reader.failed()) return false;
    ui().IoError(name, ErrnoText(reader.failed()));
    return true;
  };
  auto skipHeader = [&] {
    std::string_view line;
    for (int32_t k = 0; k < rec.HeaderText && reader.NextLine(line); ++k) {
    }
  };
  const int32_t column = rec.ColumnValue;
  const char delimiter = rec.InDelimiter;
  bool askColumns = true;
  std::string_view block;
  std::vector<ParsedPart> parts;

  if (rec.AutoScaling == 'Y') {
    double lo = 1e33, hi = -1e33;
    skipHeader();
    if (reader.AtEnd()) {
      if (readFailed()) return true;
      ui().ShowMessage("Header set too large");
      return true;
    }
    bool stop = false;
    while (!stop && reader.NextBlock(block)) {
      ParseBlock(block, column, delimiter, nullptr, parts);
      // In line order, as one reading from the top would meet them.
      for (const ParsedPart& part : parts) {
        if (part.firstFewer != ParsedPart::kNone && askColumns) {
          askColumns = false;
          if (ui().MessageDlg(" Probably wrong column, header,.. . Continue anyway?", DlgType::Warning,
                              mbYesNo) != mrYes) {
            stop = true;
            break;
          }
        }
        if (part.lo < lo) lo = part.lo;
        if (part.hi > hi) hi = part.hi;
      }
    }
    if (stop) return true;
    if (readFailed()) return true;
    if (lo == 1e33 && hi == -1e33) {
      lo = -10;
      hi = 10;
    }
    rec.HighRng = hi;
    rec.LowRng = lo;
    if (rec.HighRng <= rec.LowRng) {
      rec.HighRng = hi + hi / 10;
      rec.LowRng = lo - lo / 10;
    }
    SetScalingFromRange(slot);
    rec.KindEqu = 'M';
    if (!reader.Rewind()) {
      ui().IoError(name, ErrnoText(errno));
      return true;
    }
  }

  if (!ScalingUsable(rec)) {
    ui().ShowMessage(kRangeMsg);
    return true;
  }
  TextSampleSink::Conversion conv{rec.IgnoreEmpLine, 0, 0, 0, rec.UsrCoeffA, rec.UsrCoeffB};
  conv.factor = 1 / rec.CoeffA;
  conv.addend = -rec.CoeffB / rec.CoeffA;
  conv.emptyValue = rec.LowRng * conv.factor + conv.addend;
  skipHeader();
  BinComment1[slot].clear();
  BinComment2[slot].clear();
  if (progress) progress->SetText(std::string(15, ' '));

  TextSampleSink sink(slot, progress, conv, askColumns);
  bool more = true;
  while (more && reader.NextBlock(block)) {
    ParseBlock(block, column, delimiter, &conv, parts);
    for (size_t p = 0; more && p < parts.size(); ++p) {
      const ParsedPart& part = parts[p];
      const size_t n = part.codes.size();
      for (size_t k = 0; more && k < n;) {
        if (part.codes[k] != 0) {
          more = sink.Line(part.codes[k], 0.0);
          ++k;
          continue;
        }
        size_t e = k + 1;
        while (e < n && part.codes[e] == 0) ++e;
        more = sink.Values(part.raws.data() + k, e - k);
        k = e;
      }
    }
  }
  if (readFailed()) return true;
  if (more) sink.Flush();
  if (sink.stopped()) return true;
  if (sink.cut()) ui().ShowMessage(" Cannot load entire text file. ");
  const int64_t stored = sink.stored();
  rec.EndTime = rec.StartTime + static_cast<double>(stored) * rec.SampRate;
  rec.DataCnt = static_cast<int32_t>(rec.CorrSmpDelay + stored);
  if (slot == 0) SetSlot0Loaded(true);
  return false;
}

int32_t CountSharedTextFile(int32_t& firstSlot, bool& autoScaling) {
  firstSlot = -1;
  autoScaling = false;
  for (int s = 0; s < kSlotCount && firstSlot < 0; ++s)
    if (SlotPresent[s] && SlotRecs[s].ToCreate == kToCreateText) firstSlot = s;
  if (firstSlot < 0) return 0;
  const std::string& name = SlotRecs[firstSlot].NameIn;
  int32_t count = 0;
  for (int s = 0; s < kSlotCount; ++s) {
    if (!SlotPresent[s]) continue;
    if (SlotRecs[s].NameIn != name || SlotRecs[s].ToCreate != kToCreateText) return 0;
    if (SlotRecs[s].AutoScaling == 'Y') autoScaling = true;
    ++count;
  }
  return count;
}

}  // namespace qn
