#include "engine/QNFLoad.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/QNBanks.h"
#include "engine/QNTimes.h"
#include "engine/QNTools.h"
#include "engine/QNanaLib.h"
#include "platform/NumText.h"
#include "platform/Numeric.h"
#include "platform/Ui.h"

namespace qn {
namespace {

// Slot 0 was loaded from its file during this Start: only then may a slot to
// create take its length from it.
bool slot0Loaded = false;

class File {
 public:
  File() = default;
  ~File() {
    if (fd_ >= 0) ::close(fd_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens a regular file for reading; errno tells why not.
  bool Open(const std::string& name) {
    fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return false;
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
      const int e = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
      ::close(fd_);
      fd_ = -1;
      errno = e;
      return false;
    }
    size_ = st.st_size;
    return true;
  }
  int fd() const { return fd_; }
  int64_t size() const { return size_; }

 private:
  int fd_ = -1;
  int64_t size_ = 0;
};

bool FileExists(const std::string& name) {
  struct stat st {};
  return !name.empty() && ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string BaseName(const std::string& name) {
  const size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The extension is everything from the last "." of the last path component.
std::string ChangeExt(const std::string& name, const std::string& ext) {
  const size_t slash = name.rfind('/');
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name + ext;
  return name.substr(0, dot) + ext;
}

// Reads n bytes at offset, fewer only at the end of the file; -1 on an error.
int64_t ReadAt(int fd, void* buf, int64_t n, int64_t offset) {
  auto* p = static_cast<char*>(buf);
  int64_t done = 0;
  while (done < n) {
    const ssize_t r = ::pread(fd, p + done, static_cast<size_t>(n - done), offset + done);
    if (r < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (r == 0) break;
    done += r;
  }
  return done;
}

// Whether the first line (the bytes before the first CR or LF) holds the marker.
bool FirstLineHasMarker(int fd, bool& marker) {
  constexpr size_t kMarkerLen = sizeof(kHeaderMarker) - 1;
  constexpr size_t kChunk = 65536;
  std::vector<char> buf(kChunk + kMarkerLen);
  size_t carry = 0;
  int64_t offset = 0;
  marker = false;
  for (;;) {
    const int64_t n = ReadAt(fd, buf.data() + carry, kChunk, offset);
    if (n < 0) return false;
    offset += n;
    const char* begin = buf.data();
    const char* end = begin + carry + n;
    const char* lineEnd = std::find_if(begin + carry, end, [](char c) { return c == '\r' || c == '\n'; });
    const std::string_view seen(begin, static_cast<size_t>(lineEnd - begin));
    if (seen.find(kHeaderMarker) != std::string_view::npos) {
      marker = true;
      return true;
    }
    if (lineEnd != end || n < static_cast<int64_t>(kChunk)) return true;
    // The marker may straddle two chunks.
    carry = std::min(kMarkerLen - 1, seen.size());
    std::memmove(buf.data(), lineEnd - carry, carry);
  }
}

std::string ErrnoText(int e) { return std::strerror(e); }

// A text file read through a byte buffer: line by line, or in blocks of whole
// lines for the bulk passes. LF ends a line and one CR before it is dropped;
// a line longer than kMaxLine is cut there.
class TextReader {
 public:
  explicit TextReader(int fd) : fd_(fd), buf_(kBlock) {}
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

// Splits the header block into lines as the text reader would see them.
class HeaderLines {
 public:
  HeaderLines(const char* data, size_t size) : rest_(data, size) {}
  // An empty line once the block is used up.
  std::string_view Next() {
    const size_t nl = rest_.find('\n');
    std::string_view line = rest_.substr(0, nl);
    rest_.remove_prefix(nl == std::string_view::npos ? rest_.size() : nl + 1);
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
  line.remove_prefix(e);
  return word;
}

std::string CleanComment(std::string_view line) {
  std::string s(line);
  TrimTrailingBlanks(s);
  return s.empty() ? std::string(" ") : s;
}

// The empty channel of a slot to create: as long as slot 0, every sample at
// the raw value that shows 0.
bool CreateEmptyChannel(const std::string& name, int32_t slot, FDRType& rec) {
  const std::string refusal = " Error. Cannot create " + BaseName(name);
  if (slot == 0 || !slot0Loaded) {
    ui().ShowMessage(refusal);
    return true;
  }
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    ui().ShowMessage(refusal);
    return true;
  }
  ::close(fd);
  ::unlink(name.c_str());

  const int64_t most = static_cast<int64_t>(rec.CorrSmpDelay) + std::max<int32_t>(SlotCapacity, 0);
  rec.DataCnt = static_cast<int32_t>(std::min<int64_t>(SlotRecs[0].DataCnt, most));
  bool inRange = true;
  const uint16_t r = ValueToRaw(slot, 0.0, inRange);
  // Page by page, as SetRawSample would place them; missing pages stay untouched.
  const int64_t stored = static_cast<int64_t>(rec.DataCnt) - rec.CorrSmpDelay;
  for (int64_t p = 0; p < stored;) {
    const int64_t page = (p / kPageSamples) * kSlotCount + slot;
    const int64_t n = std::min<int64_t>(kPageSamples - p % kPageSamples, stored - p);
    if (page >= SamplePageCount) break;
    if (uint16_t* base = SamplePages[page]) std::fill_n(base + p % kPageSamples, n, r);
    p += n;
  }
  SlotPresent[slot] = true;
  rec.EndTime = rec.StartTime + static_cast<double>(rec.DataCnt) * rec.SampRate;
  return false;
}

}  // namespace

bool SniffDataFile(const std::string& name, bool& header, int32_t& kind) {
  header = false;
  File f;
  bool marker = false;
  if (!f.Open(name) || !FirstLineHasMarker(f.fd(), marker)) {
    ui().ShowMessage("   Can't open : " + name);
    return false;
  }
  header = marker;
  const int64_t size = f.size() - (header ? kHeaderSize : 0);
  kind = kSniffTooSmall;
  int64_t probe;
  if (size > 50000)
    probe = 20000;
  else if (size > 8000)
    probe = 7000;
  else if (size > 2000)
    probe = 1000;
  else
    return true;
  unsigned char block[1024];
  const int64_t n = ReadAt(f.fd(), block, sizeof block, probe);
  if (n < 0) {
    ui().ShowMessage("   Can't open : " + name);
    return false;
  }
  kind = kSniffText;
  for (int64_t k = 0; k < n; ++k) {
    const unsigned char c = block[k];
    if (c > 128 || (c < 32 && c != 13 && c != 10 && c != 9)) {
      kind = kSniffBinary;
      break;
    }
  }
  return true;
}

bool ReadBinHeader(const std::string& name, int32_t slot) {
  FDRType& r = SlotRecs[slot];
  if (r.ToCreate != kToCreateBinary) return false;
  File f;
  bool marker = false;
  if (!f.Open(name) || !FirstLineHasMarker(f.fd(), marker)) {
    ui().IoError(name, ErrnoText(errno));
    return true;
  }
  if (!marker) return false;
  // Every header line ends within the first 720 bytes; what lies beyond is samples.
  char block[kHeaderSize];
  const int64_t n = ReadAt(f.fd(), block, kHeaderSize, 0);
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
  std::string caption(lines.Next().substr(0, 255));
  TrimTrailingBlanks(caption);
  r.Caption = caption;

  std::string_view coeffs = lines.Next();
  for (double* target : {&r.CoeffB, &r.CoeffA, &r.CoeffC}) {
    double v = 0.0;
    if (!StrToFloat(NextWord(coeffs), v, '.')) return numberError(3);
    *target = v;
  }

  int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  bool invalid = false;
  ParseDateTimeStr(lines.Next(), year, month, day, hour, minute, second, invalid);
  r.StartTime = DateTimeToMsec(year, month, day, hour, minute, second, TimeUnit);

  std::string_view interval = lines.Next();
  int32_t sampRate = 0;
  if (!StrToInt(NextWord(interval), sampRate)) return numberError(5);
  r.SampRate = sampRate;

  for (int k = 6; k <= 8; ++k) lines.Next();
  BinComment1[slot] = CleanComment(lines.Next());
  BinComment2[slot] = CleanComment(lines.Next());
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
    present[s] = FileExists(SlotRecs[s].NameIn) || SlotRecs[s].ToCreate == kToCreateNew;
    count += present[s];
  }
  return count;
}

bool LoadBinChannel(const std::string& name, int32_t slot, FDRType& rec) {
  if (slot == 0) slot0Loaded = false;
  if (rec.ToCreate == kToCreateNew && !FileExists(name)) return CreateEmptyChannel(name, slot, rec);
  if (!SlotPresent[slot]) return false;

  bool header = false;
  int32_t kind = kSniffTooSmall;
  if (!SniffDataFile(name, header, kind)) {
    SlotPresent[slot] = false;
    return true;
  }
  if (kind == kSniffText && ui().MessageDlg(BaseName(name) + " is prob. not a binary file. Yet continue?",
                                            DlgType::Warning, mbOKCancel) != mrOk)
    return true;

  File f;
  if (!f.Open(name)) {
    ui().IoError(name, ErrnoText(errno));
    return true;
  }
  const int64_t first = header ? kHeaderSize : 0;
  const int64_t count = std::max<int64_t>((f.size() - first) / 2, 0);  // an odd last byte is no sample
  rec.EndTime = rec.StartTime + static_cast<double>(count) * rec.SampRate;

  // Whole blocks of 1024 samples up to one block short of the capacity.
  const int64_t limit = std::max<int64_t>(static_cast<int64_t>(SlotCapacity) - 1024, 0);
  const int64_t wanted = std::min(count, limit);
  int64_t loaded = 0;
  while (loaded < wanted) {
    const int64_t page = (loaded / kPageSamples) * kSlotCount + slot;
    if (page >= SamplePageCount || !SamplePages[page]) break;
    const int64_t offset = loaded % kPageSamples;
    const int64_t n = std::min(kPageSamples - offset, wanted - loaded);
    uint16_t* dst = SamplePages[page] + offset;
    const int64_t got = ReadAt(f.fd(), dst, n * 2, first + loaded * 2);
    if (got < 0) {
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
  rec.DataCnt = static_cast<int32_t>(rec.CorrSmpDelay + loaded);
  if (slot == 0) slot0Loaded = true;
  return false;
}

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

namespace {

// Writes a run of raw samples behind the ones stored so far, page by page.
// False when the slot is full or a page is missing while samples remain.
class SampleWriter {
 public:
  SampleWriter(int32_t slot, ProgressSink* progress)
      : slot_(slot), progress_(progress), capacity_(std::max<int32_t>(SlotCapacity, 0)) {}

  bool Put(const uint16_t* raw, size_t n) {
    while (n > 0) {
      if (stored_ >= capacity_) return false;
      if (inPage_ == kPageSamples) {
        const int64_t index = (stored_ / kPageSamples) * kSlotCount + slot_;
        page_ = index < SamplePageCount ? SamplePages[index] : nullptr;
        if (!page_) return false;
        inPage_ = 0;
      }
      // Up to the end of the page, the capacity and the next progress figure.
      int64_t step = std::min<int64_t>(
          {static_cast<int64_t>(n), kPageSamples - inPage_, capacity_ - stored_, 4096 - stored_ % 4096});
      if (progress_ && stored_ % 4096 == 0) progress_->SetText(IntToStr(stored_));
      std::memcpy(page_ + inPage_, raw, static_cast<size_t>(step) * sizeof(uint16_t));
      inPage_ += step;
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
  int64_t inPage_ = kPageSamples;
  uint16_t* page_ = nullptr;
};

// The loading pass: turns the parsed lines, in order, into raw samples and
// stores them, asking once about lines with fewer columns.
class TextSampleSink {
 public:
  struct Conversion {
    bool ignoreEmpty;
    double factor, addend, emptyValue, usrA, usrB;
  };

  TextSampleSink(int32_t slot, ProgressSink* progress, const Conversion& c, bool askColumns)
      : writer_(slot, progress), c_(c), askColumns_(askColumns) {}

  // One non-empty line with ReadColumnReal's code and value. False when the
  // load ends here: samples remained that did not fit (cut()), or the user
  // stopped at the question (stopped()).
  bool Line(int32_t code, double v) {
    double u;
    if (code == 0) {
      u = v * c_.factor + c_.addend;
    } else if (code == 1) {
      if (c_.ignoreEmpty) return true;
      u = c_.emptyValue;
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
    u = u * c_.usrA + c_.usrB;
    pending_[count_++] = RoundToRaw(u);
    return count_ < kPending || Flush();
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

// The non-empty lines of the range pass as ReadColumnReal read them, so the
// loading pass need not read and parse the file again. Kept only up to a
// little more than a slot holds; a longer file is read again.
struct ParsedLines {
  std::vector<double> values;
  std::vector<uint8_t> codes;
  bool complete = true;
  size_t limit = 0;

  void Add(int32_t code, double v) {
    if (!complete) return;
    if (codes.size() >= limit) {
      complete = false;
      std::vector<double>().swap(values);
      std::vector<uint8_t>().swap(codes);
      return;
    }
    codes.push_back(static_cast<uint8_t>(code));
    values.push_back(v);
  }
};

}  // namespace

bool LoadTextChannel(int32_t slot, FDRType& rec, ProgressSink* progress) {
  if (slot == 0) slot0Loaded = false;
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
  TextReader reader(f.fd());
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
  ParsedLines parsed;
  bool useParsed = false;

  if (rec.AutoScaling == 'Y') {
    double lo = 1e33, hi = -1e33;
    skipHeader();
    if (reader.AtEnd()) {
      if (readFailed()) return true;
      ui().ShowMessage("Header set too large");
      return true;
    }
    // Room for every line a full slot could take, and some lines without a value.
    parsed.limit = static_cast<size_t>(std::max<int32_t>(SlotCapacity, 0)) + (size_t{1} << 20);
    // A line takes at least two bytes; a guess that avoids growing the tables.
    const size_t guess = std::min(parsed.limit, static_cast<size_t>(std::max<int64_t>(f.size(), 0)) / 4 + 16);
    parsed.values.reserve(guess);
    parsed.codes.reserve(guess);
    bool stop = false;
    while (!stop && reader.NextBlock(block)) {
      ForEachLine(block, [&](std::string_view line) {
        if (stop || line.empty()) return;
        double v = 0.0;
        const int32_t code = ReadColumnReal(line, column, v, delimiter);
        parsed.Add(code, v);
        if (code == 0) {
          if (v < lo) lo = v;
          if (v > hi) hi = v;
        } else if (code == 2 && askColumns) {
          askColumns = false;
          if (ui().MessageDlg(" Probably wrong column, header,.. . Continue anyway?", DlgType::Warning,
                              mbYesNo) != mrYes)
            stop = true;
        }
      });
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
    useParsed = parsed.complete;
    if (!useParsed && !reader.Rewind()) {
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
  if (!useParsed) skipHeader();
  BinComment1[slot].clear();
  BinComment2[slot].clear();
  if (progress) progress->SetText(std::string(15, ' '));

  TextSampleSink sink(slot, progress, conv, askColumns);
  bool more = true;
  if (useParsed) {
    for (size_t k = 0; more && k < parsed.codes.size(); ++k)
      more = sink.Line(parsed.codes[k], parsed.values[k]);
  } else {
    while (more && reader.NextBlock(block)) {
      ForEachLine(block, [&](std::string_view line) {
        if (!more || line.empty()) return;
        double v = 0.0;
        const int32_t code = ReadColumnReal(line, column, v, delimiter);
        more = sink.Line(code, v);
      });
    }
    if (readFailed()) return true;
  }
  if (more) sink.Flush();
  if (sink.stopped()) return true;
  if (sink.cut()) ui().ShowMessage(" Cannot load entire text file. ");
  const int64_t stored = sink.stored();
  rec.EndTime = rec.StartTime + static_cast<double>(stored) * rec.SampRate;
  rec.DataCnt = static_cast<int32_t>(rec.CorrSmpDelay + stored);
  if (slot == 0) slot0Loaded = true;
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

void CountAndEarliestStart(int32_t& count, std::array<bool, kSlotCount>& present) {
  slot0Loaded = false;
  count = CountChannelFiles(present);
  if (count <= 0) return;
  double earliest = 1e16;
  for (int s = 0; s < kSlotCount; ++s)
    if (present[s] && SlotRecs[s].StartTime < earliest) earliest = SlotRecs[s].StartTime;
  MsecToDateTime(earliest, TimeUnit, StartDate[0], StartDate[1], StartDate[2], StartDate[3], StartDate[4],
                 StartDate[5], StartDate[6]);
}

void PrepareChannels(bool& error) {
  error = false;
  for (int s = 0; s < kSlotCount; ++s) {
    const FDRType& r = SlotRecs[s];
    if (FileExists(r.NameIn) && r.ReadHeader == 'Y' && ReadBinHeader(r.NameIn, s)) {
      error = true;
      return;
    }
  }
  if (ChannelCount <= 0) return;
  AlignStartTimes(SlotRecs, error);
  if (!error) ComputeLeadSkips(FileSkip);
}

void AlignStartTimes(std::array<FDRType, kSlotCount>& slots, bool& error) {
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
    if (d / 1000 > 26000000 &&
        ui().MessageDlg(" Start times differs much! \r\n(May origin from info in file header)\r\nContinue? ",
                        DlgType::Confirmation, mbYesNo) != mrYes)
      return;
    const double delay = d / r.SampRate;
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
    const int32_t skip = r.SampRate > 0 ? OnsetOffset / r.SampRate : 0;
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
  for (int s = 0; s < kSlotCount && !name; ++s)
    if (FileExists(SlotRecs[s].NameIn)) name = &SlotRecs[s].NameIn;
  if (!name) return;
  error = false;
  StatFileName = ChangeExt(*name, ".sta");
  for (auto& h : HistogramRecs) h.FileName = ChangeExt(*name, ".his");
  TagFileName = ChangeExt(*name, ".tag");
}

void MakeResultFileNames(const std::string& name, bool& error) {
  error = false;
  for (int i = 0; i < kSlotCount; ++i) NameOutFile[i] = ChangeExt(name, ".ex" + IntToStr(i + 1));
  // Inserted before the extension of the file itself, never into a folder name.
  const size_t slash = name.rfind('/');
  const size_t cut = slash == std::string::npos ? 0 : slash + 1;
  std::string base = name.substr(cut);
  InsertBeforeExt(base, "_Frequ");
  FreqFileName = ChangeExt(name.substr(0, cut) + base, ".xls");
}

}  // namespace qn
