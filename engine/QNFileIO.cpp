/*
 * Holds the file steps shared by binary and text channel loading. File wraps a read-only
 * descriptor of a regular file and closes it on destruction. FirstLineHasMarker scans the first
 * line for the header marker, SniffDataFile guesses text or binary from a sample of bytes, and
 * OpenChannelFile combines the sniff, the user's confirmation and the final open. ScaleFromRange,
 * ScalingUsable and RefuseUnusableScaling map a slot's range to a linear raw scaling and refuse
 * one that does not work both ways. A file-local flag records whether slot 0 has loaded.
 */
#include "engine/QNFileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/FileNames.h"
#include "platform/FileRead.h"
#include "platform/SystemError.h"
#include "platform/Ui.h"

namespace qn {

using namespace fload;

namespace {

// Read by CreateEmptyChannel, which needs slot 0's length; the loaders clear and set it.
bool slot0Loaded = false;

}  // namespace

fload::File::~File() {
  if (fd_ >= 0) ::close(fd_);
}

bool fload::File::Open(const std::string& name) {
  fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return false;
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    // errno is set after close so that close cannot overwrite it; a failed fstat leaves st zeroed
    // and reports EINVAL.
    const int e = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd_);
    fd_ = -1;
    errno = e;
    return false;
  }
  size_ = st.st_size;
  return true;
}

bool fload::FirstLineHasMarker(int fd, bool& marker) {
  constexpr size_t kMarkerLen = sizeof(kHeaderMarker) - 1;
  constexpr size_t kChunk = 65536;
  // Leaves room at the front of the buffer for the bytes carried over from the previous chunk.
  std::vector<char> buf(kChunk + kMarkerLen);
  size_t carry = 0;
  int64_t offset = 0;
  marker = false;
  for (;;) {
    const int64_t n = ReadFully(fd, buf.data() + carry, kChunk, offset);
    if (n < 0) return false;
    offset += n;
    const char* begin = buf.data();
    const char* end = begin + carry + n;
    // The line ends at the first CR or LF; the search starts after the carried bytes, which hold
    // neither.
    const char* lineEnd = std::find_if(begin + carry, end, [](char c) { return c == '\r' || c == '\n'; });
    const std::string_view seen(begin, static_cast<size_t>(lineEnd - begin));
    if (seen.find(kHeaderMarker) != std::string_view::npos) {
      marker = true;
      return true;
    }
    // Done, without a marker, once the line has ended or the file ran out; only a read error
    // returns false.
    if (lineEnd != end || n < static_cast<int64_t>(kChunk)) return true;
    // The marker may straddle two chunks.
    carry = std::min(kMarkerLen - 1, seen.size());
    std::memmove(buf.data(), lineEnd - carry, carry);
  }
}

bool SniffDataFile(const std::string& name, bool& header, int32_t& kind) {
  header = false;
  File f;
  bool marker = false;
  if (!f.Open(name) || !FirstLineHasMarker(f.fd(), marker)) {
    ui().ShowMessage("   Can't open : " + name);
    return false;
  }
  header = marker;
  // Only the bytes after a header count toward the size.
  const int64_t size = f.size() - (header ? kHeaderSize : 0);
  kind = kSniffTooSmall;
  int64_t probe;
  // Example: a size of 10,000 probes at file offset 7000; 2000 bytes or fewer stay kSniffTooSmall.
  if (size > 50000)
    probe = 20000;
  else if (size > 8000)
    probe = 7000;
  else if (size > 2000)
    probe = 1000;
  else
    return true;
  unsigned char block[1024];
  const int64_t n = ReadFully(f.fd(), block, sizeof block, probe);
  if (n < 0) {
    ui().ShowMessage("   Can't open : " + name);
    return false;
  }
  kind = kSniffText;
  for (int64_t k = 0; k < n; ++k) {
    const unsigned char c = block[k];
    // Any byte above 128, or a control byte other than CR, LF and TAB, marks the file binary.
    if (c > 128 || (c < 32 && c != 13 && c != 10 && c != 9)) {
      kind = kSniffBinary;
      break;
    }
  }
  return true;
}

bool fload::OpenChannelFile(const std::string& name, int32_t slot, int32_t doubtfulKind, const char* question,
                            File& f, bool& header) {
  int32_t kind = kSniffTooSmall;
  if (!SniffDataFile(name, header, kind)) {
    // A file that cannot be read counts as absent from then on.
    SlotPresent[slot] = false;
    return false;
  }
  if (kind == doubtfulKind &&
      ui().MessageDlg(BaseName(name) + question, DlgType::Warning, mbOKCancel) != mrOk)
    return false;
  if (!f.Open(name)) {
    ui().IoError(name, ErrnoText(errno));
    return false;
  }
  return true;
}

void fload::ScaleFromRange(FDRType& r) {
  // A zero span would give no gain, so it is widened: 5..5 becomes 4..6, giving CoeffA 2/65535.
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

// Both ends of the range survive the trip to a raw sample and back: a span
// beyond the largest double gives no gain, and a gain whose 65535-fold
// overflows shows the top samples as infinite.
bool fload::ScalingUsable(const FDRType& r) {
  // factor and addend form the inverse map from a value back to a raw sample.
  const double factor = 1 / r.CoeffA, addend = -r.CoeffB / r.CoeffA;
  const double top = 65535 * r.CoeffA + r.CoeffB;
  return std::isfinite(r.CoeffA) && r.CoeffA != 0 && std::isfinite(r.CoeffB) && std::isfinite(factor) &&
         std::isfinite(addend) && std::isfinite(top);
}

bool fload::RefuseUnusableScaling(FDRType& r, const Calibration& before) {
  if (ScalingUsable(r)) return false;
  before.Restore(r);
  // If the earlier calibration is unusable too, the slot falls back to raw 0..65535 shown as is:
  // CoeffA 1 and CoeffB 0.
  if (!ScalingUsable(r)) {
    r.LowRng = 0;
    r.HighRng = 65535;
    ScaleFromRange(r);
  }
  ui().ShowMessage(kRangeTooLarge);
  return true;
}

void fload::SetSlot0Loaded(bool loaded) { slot0Loaded = loaded; }
bool fload::Slot0Loaded() { return slot0Loaded; }

}  // namespace qn
