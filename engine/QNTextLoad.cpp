#include "engine/QNTextLoad.h"

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/QNBanks.h"
#include "engine/QNFileIO.h"
#include "engine/QNTools.h"
#include "platform/FileNames.h"
#include "platform/FileRead.h"
#include "platform/NumText.h"
#include "platform/Numeric.h"
#include "platform/SystemError.h"
#include "platform/Ui.h"

namespace qn {

using namespace fload;

namespace {

// A line longer than this is cut there; the rest of it, up to its LF, is
// dropped.
constexpr size_t kMaxLine = 16u << 20;

// The bytes of a line that count, given the n bytes before its LF: the cut
// at kMaxLine, then one CR at the end dropped.
inline size_t LineLength(const char* s, size_t n) {
  if (n > kMaxLine) n = kMaxLine;
  if (n > 0 && s[n - 1] == '\r') --n;
  return n;
}

// The header lines, read one by one from the top through a small buffer that
// grows only for a long line.
class LineReader {
 public:
  // The first line begins at start.
  LineReader(int fd, int64_t start) : fd_(fd), buf_(new char[kInitial]), cap_(kInitial), start_(start) {
    Rewind();
  }
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // False at the end of the file (or on a read error, see readErrno()).
  bool NextLine(std::string_view& line) {
    if (!SkipCutLine()) return false;
    for (;;) {
      const char* b = buf_.get() + pos_;
      const size_t avail = end_ - pos_;
      if (const void* nl = avail ? std::memchr(b, '\n', avail) : nullptr) {
        const size_t n = static_cast<size_t>(static_cast<const char*>(nl) - b);
        pos_ += n + 1;
        line = std::string_view(b, LineLength(b, n));
        return true;
      }
      if (eof_ || avail >= kMaxLine) {
        if (avail == 0) return false;
        pos_ = end_;
        skipping_ = !eof_;
        line = std::string_view(b, LineLength(b, avail));
        return true;
      }
      Fill();
    }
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

  // Where the next line begins in the file.
  int64_t Offset() {
    SkipCutLine();
    return read_ - static_cast<int64_t>(end_ - pos_);
  }

  void Rewind() {
    pos_ = end_ = 0;
    read_ = start_;
    eof_ = skipping_ = false;
  }

  // errno of a failed read, else 0.
  int readErrno() const { return error_; }

 private:
  static constexpr size_t kInitial = 64u << 10;

  // Drops the rest of a line that was cut; false when the file ended first.
  bool SkipCutLine() {
    while (skipping_) {
      const size_t avail = end_ - pos_;
      if (const void* nl = avail ? std::memchr(buf_.get() + pos_, '\n', avail) : nullptr) {
        pos_ = static_cast<size_t>(static_cast<const char*>(nl) - buf_.get()) + 1;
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
      std::memmove(buf_.get(), buf_.get() + pos_, end_ - pos_);
      end_ -= pos_;
      pos_ = 0;
    }
    if (end_ == cap_ && cap_ < kMaxLine) {
      const size_t cap = std::min(cap_ * 2, kMaxLine);
      std::unique_ptr<char[]> grown(new char[cap]);
      std::memcpy(grown.get(), buf_.get(), end_);
      buf_ = std::move(grown);
      cap_ = cap;
    }
    const ssize_t r = ::pread(fd_, buf_.get() + end_, cap_ - end_, static_cast<off_t>(read_));
    if (r < 0 && errno == EINTR) return;
    if (r < 0) error_ = errno;
    if (r <= 0) {
      eof_ = true;
    } else {
      end_ += static_cast<size_t>(r);
      read_ += r;
    }
  }

  int fd_;
  std::unique_ptr<char[]> buf_;
  size_t cap_;
  int64_t start_;
  size_t pos_ = 0;
  size_t end_ = 0;
  int64_t read_ = 0;  // file offset of end_
  bool eof_ = false;
  bool skipping_ = false;
  int error_ = 0;
};

// Where the first line of the file begins: after a byte-order mark, which
// spreadsheets write before the first line of a "CSV UTF-8" file. Only the
// file's first bytes can carry it.
int64_t FirstLineOffset(int fd) {
  char lead[kUtf8Bom.size()];
  const int64_t n = ReadFully(fd, lead, sizeof lead, 0);
  return n == static_cast<int64_t>(sizeof lead) && std::string_view(lead, sizeof lead) == kUtf8Bom
             ? static_cast<int64_t>(sizeof lead)
             : 0;
}

// Reads one piece of the bulk of the file: the lines that begin in the bytes
// [a, b). A piece does not know where the previous one's last line ends, so
// its first line begins after the first LF at or after a - 1; its own last
// line is read on beyond b up to its LF (or its cut).
class PieceReader {
 public:
  // Calls f.Line(line) for every non-empty line of the piece, in order, or
  // f.Value(v) for a line that is only the number v when f.plain (the
  // column reader would take it so); first: a is where the bulk begins.
  // last: the file ends before b. Gives errno of a failed read, else 0.
  template <typename F>
  int Read(int fd, int64_t a, int64_t b, bool first, bool& last, F&& f) {
    const int64_t from = first ? a : a - 1;
    const size_t own = static_cast<size_t>(b - from);
    // Some bytes beyond the piece usually hold the rest of its last line.
    const size_t want = own + std::min<size_t>(4096, static_cast<size_t>(b - a));
    Reserve(want, 0);
    const int64_t got = ReadFully(fd, buf_.get(), want, from);
    if (got < 0) return errno;
    size_t len = static_cast<size_t>(got);
    bool eof = len < want;
    last = eof && len <= own;
    const size_t ownEnd = std::min(own, len);
    size_t p = 0;
    if (!first) {
      const void* nl = ownEnd ? std::memchr(buf_.get(), '\n', ownEnd) : nullptr;
      if (!nl) return 0;
      p = static_cast<size_t>(static_cast<const char*>(nl) - buf_.get()) + 1;
    }
    while (p < ownEnd) {
      const char* s = buf_.get() + p;
      if (f.plain) {
        const char* q = s;
        const char* const end = buf_.get() + len;
        double v;
        if (ParseShortDecimalAt(q, end, v) && q < end) {
          const size_t ends = *q == '\n' ? 1 : *q == '\r' && q + 1 < end && q[1] == '\n' ? 2 : 0;
          if (ends) {
            p = static_cast<size_t>(q - buf_.get()) + ends;
            f.Value(v);
            continue;
          }
        }
      }
      const void* nl = std::memchr(s, '\n', len - p);
      size_t n;
      if (nl) {
        n = static_cast<size_t>(static_cast<const char*>(nl) - s);
        p += n + 1;
      } else if (eof || len - p >= kMaxLine) {
        n = len - p;
        p = len;
      } else {
        const size_t grown = std::min(std::max(2 * len, len + 4096), p + kMaxLine);
        Reserve(grown, len);
        const int64_t more = ReadFully(fd, buf_.get() + len, grown - len, from + static_cast<int64_t>(len));
        if (more < 0) return errno;
        eof = static_cast<size_t>(more) < grown - len;
        len += static_cast<size_t>(more);
        continue;
      }
      n = LineLength(s, n);
      if (n > 0) f.Line(std::string_view(s, n));
    }
    return 0;
  }

 private:
  // Room for n bytes, keeping the first keep.
  void Reserve(size_t n, size_t keep) {
    if (n <= cap_) return;
    std::unique_ptr<char[]> grown(new char[n]);
    if (keep) std::memcpy(grown.get(), buf_.get(), keep);
    buf_ = std::move(grown);
    cap_ = n;
  }

  std::unique_ptr<char[]> buf_;
  size_t cap_ = 0;
};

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

// What the column reader made of the lines of one piece: the range of their
// values and whether one lacked the column; when loading, the raw samples of
// the lines that give one and how many of them come before the first line
// lacking the column.
struct Piece {
  static constexpr size_t kNone = ~size_t{0};
  double lo = 1e33, hi = -1e33;
  bool fewer = false;
  std::vector<uint16_t> raws;
  size_t fewerAt = kNone;
  bool last = false;  // nothing of the file lies beyond this piece
  int error = 0;      // errno of a failed read; the piece then counts as last

  // The pool's bookkeeping: the piece this one holds or waits for.
  int64_t turn = 0;
  bool ready = false;
};

// How the bulk of a file, from start to its end, is cut into pieces, on how
// many threads they are parsed and how many finished ones may wait to be
// merged.
struct PiecePlan {
  int fd;
  int64_t start;
  int64_t size;
  int32_t threads;
  int64_t ahead;
  bool loading;
};

int gParseThreads = 0;
int64_t gPieceBytes = 0;

PiecePlan PlanPieces(const File& f, int64_t start, bool loading) {
  // Below this a thread costs more than it saves.
  constexpr int64_t kMinPart = 256 << 10;
  constexpr int64_t kPiece = 256 << 10;
  const int64_t bytes = std::max<int64_t>(f.size() - start, 0);
  int64_t threads = gParseThreads;
  if (threads <= 0) {
    const int64_t cores = std::clamp<int64_t>(std::thread::hardware_concurrency(), 1, 8);
    threads = std::clamp<int64_t>(bytes / kMinPart, 1, cores);
  }
  int64_t size = gPieceBytes > 0 ? std::min(gPieceBytes, bytes + 1) : 0;
  if (size <= 0) size = threads > 1 ? kPiece : std::clamp<int64_t>(bytes + 1, 4096, kPiece);
  // A thread the machine holds back stops the merge at its piece; the others
  // go on while there is room. The range pass keeps nothing but the range, so
  // room for the whole file costs little; the loading pass keeps its samples.
  const int64_t ahead =
      loading ? 4 * threads
              : std::clamp<int64_t>(bytes / size + 2, 2 * threads, std::max<int64_t>(4096, 2 * threads));
  return {f.fd(), start, size, static_cast<int32_t>(threads), ahead, loading};
}

// Parses piece number index of the plan into piece.
template <typename Lines>
void ParsePiece(const PiecePlan& plan, PieceReader& reader, int64_t index, Piece& piece, const Lines& lines) {
  piece.lo = 1e33;
  piece.hi = -1e33;
  piece.fewer = false;
  piece.raws.clear();
  piece.fewerAt = Piece::kNone;
  piece.last = false;
  piece.error = 0;
  try {
    // A non-empty line takes two bytes with its LF, the last one perhaps one.
    if (plan.loading) piece.raws.reserve(static_cast<size_t>(plan.size / 2 + 2));
    const int64_t a = plan.start + index * plan.size;
    struct Bound {
      const Lines& lines;
      Piece& piece;
      bool plain;
      void Value(double v) { lines.Value(piece, v); }
      void Line(std::string_view text) { lines.Line(piece, text); }
    } bound{lines, piece, lines.plain};
    piece.error = reader.Read(plan.fd, a, a + plan.size, index == 0, piece.last, bound);
  } catch (const std::bad_alloc&) {
    piece.error = ENOMEM;
  }
  if (piece.error) piece.last = true;
}

// The buffers of the pieces, kept from one file to the next: fresh memory for
// every file would cost its page faults again.
struct PieceStore {
  std::vector<Piece> ring;
  std::vector<PieceReader> readers;
};
PieceStore gStore;
std::mutex gStoreInUse;

// Parses the pieces of a plan side by side, each thread taking the next
// piece as it gets free, and hands them to merge one by one in file order on
// the calling thread, so that questions and messages come as one reading
// from the top would meet them. A ring of finished pieces bounds how far the
// threads may run ahead.
template <typename Lines>
class PiecePool {
 public:
  PiecePool(const PiecePlan& plan, const Lines& lines, PieceStore& store)
      : plan_(plan),
        lines_(lines),
        store_(store),
        count_(plan.ahead),
        free_(new std::condition_variable[count_]) {
    if (store_.ring.size() < static_cast<size_t>(count_)) store_.ring.resize(static_cast<size_t>(count_));
    if (store_.readers.size() < static_cast<size_t>(plan.threads))
      store_.readers.resize(static_cast<size_t>(plan.threads));
    for (int64_t k = 0; k < count_; ++k) {
      store_.ring[static_cast<size_t>(k)].turn = k;
      store_.ring[static_cast<size_t>(k)].ready = false;
    }
  }
  PiecePool(const PiecePool&) = delete;
  PiecePool& operator=(const PiecePool&) = delete;
  ~PiecePool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    for (int64_t k = 0; k < count_; ++k) free_[k].notify_all();
    for (auto& w : workers_) w.join();
  }

  // Starts the threads; false when not even one could be started.
  bool Start() {
    try {
      for (int32_t k = 0; k < plan_.threads; ++k)
        workers_.emplace_back([this, k] { Work(store_.readers[static_cast<size_t>(k)]); });
    } catch (const std::system_error&) {
    }
    return !workers_.empty();
  }

  // merge(piece) false stops; gives the errno of the first failed piece met.
  template <typename Merge>
  int Run(Merge&& merge) {
    for (int64_t i = 0;; ++i) {
      Piece& piece = store_.ring[static_cast<size_t>(i % count_)];
      {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [&] { return piece.ready && piece.turn == i; });
      }
      if (piece.error) return piece.error;
      if (!merge(static_cast<const Piece&>(piece)) || piece.last) return 0;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        piece.ready = false;
        piece.turn = i + count_;
      }
      free_[i % count_].notify_all();
    }
  }

 private:
  void Work(PieceReader& reader) {
    for (;;) {
      const int64_t i = next_.fetch_add(1);
      Piece& piece = store_.ring[static_cast<size_t>(i % count_)];
      {
        std::unique_lock<std::mutex> lock(mutex_);
        free_[i % count_].wait(lock, [&] { return stop_ || piece.turn == i; });
        if (stop_) return;
      }
      ParsePiece(plan_, reader, i, piece, lines_);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        piece.ready = true;
      }
      ready_.notify_one();
    }
  }

  const PiecePlan plan_;
  const Lines lines_;
  PieceStore& store_;
  const int64_t count_;  // pieces of the ring in use
  std::vector<std::thread> workers_;
  std::atomic<int64_t> next_{0};
  std::mutex mutex_;
  // One for each piece of the ring: a piece got free wakes only its threads.
  std::unique_ptr<std::condition_variable[]> free_;
  std::condition_variable ready_;
  bool stop_ = false;
};

// Parses every piece of the plan with lines and merges them in
// file order: see PiecePool. Gives the errno of a failed read, else 0.
template <typename Lines, typename Merge>
int ParsePieces(const PiecePlan& plan, const Lines& lines, Merge&& merge) {
  std::unique_lock<std::mutex> own(gStoreInUse, std::try_to_lock);
  PieceStore local;
  PieceStore& store = own.owns_lock() ? gStore : local;
  if (plan.threads > 1) {
    PiecePool<Lines> pool(plan, lines, store);
    if (pool.Start()) return pool.Run(merge);
  }
  if (store.ring.empty()) store.ring.resize(1);
  if (store.readers.empty()) store.readers.resize(1);
  PieceReader& reader = store.readers[0];
  Piece& piece = store.ring[0];
  for (int64_t i = 0;; ++i) {
    ParsePiece(plan, reader, i, piece, lines);
    if (piece.error) return piece.error;
    if (!merge(static_cast<const Piece&>(piece)) || piece.last) return 0;
  }
}

// The raw samples of values read from the file. The offset is taken off
// before dividing: the lowest value of an automatic range, and a line without
// value, then give exactly 0, however large the values are; a reciprocal and
// an addend of the same size would leave their rounding error in the raw.
struct Conversion {
  double gain, offset, usrA, usrB;

  uint16_t Raw(double v) const { return Scaled((v - offset) / gain); }
  uint16_t Scaled(double u) const { return RoundToRaw(u * usrA + usrB); }
};

// What the range pass takes from a line.
struct RangeLines {
  int32_t column;
  char delimiter;
  bool plain;

  void Value(Piece& piece, double v) const {
    if (v < piece.lo) piece.lo = v;
    if (v > piece.hi) piece.hi = v;
  }
  void Line(Piece& piece, std::string_view line) const {
    double v = 0.0;
    const int32_t code = ReadColumnReal(line, column, v, delimiter);
    if (code == 0)
      Value(piece, v);
    else if (code == 2)
      piece.fewer = true;
  }
};

// What the loading pass takes from a line.
struct LoadLines {
  int32_t column;
  char delimiter;
  bool plain;
  bool ignoreEmpty;
  uint16_t emptyRaw;  // of a line without value
  Conversion conv;

  void Value(Piece& piece, double v) const { piece.raws.push_back(conv.Raw(v)); }
  void Line(Piece& piece, std::string_view line) const {
    double v = 0.0;
    const int32_t code = ReadColumnReal(line, column, v, delimiter);
    if (code == 0) {
      Value(piece, v);
    } else if (code == 1) {
      if (!ignoreEmpty) piece.raws.push_back(emptyRaw);
    } else if (piece.fewerAt == Piece::kNone) {
      piece.fewerAt = piece.raws.size();
    }
  }
};

}  // namespace

void SetTextParseThreads(int32_t count, int64_t pieceBytes) {
  gParseThreads = std::max<int32_t>(count, 0);
  gPieceBytes = std::max<int64_t>(pieceBytes, 0);
}

void SetScalingFromRange(int32_t slot) { ScaleFromRange(SlotRecs[slot]); }

namespace {

// The question on a line that lacks the column: asked once in a load, by
// the pass that meets such a line first.
class ColumnQuestion {
 public:
  bool pending() const { return pending_; }
  // False when the user stops the load. text: the pass's own wording.
  bool Continue(const char* text) {
    pending_ = false;
    return ui().MessageDlg(text, DlgType::Warning, mbYesNo) == mrYes;
  }

 private:
  bool pending_ = true;
};

// What both passes read a slot's file with.
struct TextSource {
  const File& file;
  LineReader& reader;

  void SkipHeader(int32_t lines) const {
    std::string_view line;
    for (int32_t k = 0; k < lines && reader.NextLine(line); ++k) {
    }
  }
};

// The range pass: the slot scaled from the range of its file's values.
// True = failure or stopped, after its message.
bool ScaleFromValues(const TextSource& src, int32_t slot, FDRType& rec, ColumnQuestion& question) {
  const std::string& name = rec.NameIn;
  src.SkipHeader(rec.HeaderText);
  if (src.reader.AtEnd()) {
    if (src.reader.readErrno())
      ui().IoError(name, ErrnoText(src.reader.readErrno()));
    else
      ui().ShowMessage("Header set too large");
    return true;
  }
  const RangeLines range{rec.ColumnValue, rec.InDelimiter,
                         ColumnIsWholeLine(rec.ColumnValue, rec.InDelimiter)};
  double lo = 1e33, hi = -1e33;
  bool stop = false;
  const int failed =
      ParsePieces(PlanPieces(src.file, src.reader.Offset(), false), range, [&](const Piece& piece) {
        if (piece.fewer && question.pending() &&
            !question.Continue(" Probably wrong column, header,.. . Continue anyway?")) {
          stop = true;
          return false;
        }
        if (piece.lo < lo) lo = piece.lo;
        if (piece.hi > hi) hi = piece.hi;
        return true;
      });
  if (stop) return true;
  if (failed) {
    ui().IoError(name, ErrnoText(failed));
    return true;
  }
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
  src.reader.Rewind();
  return false;
}

// How the loading pass ended.
struct Stored {
  int error = 0;         // errno of a failed read
  bool stopped = false;  // by the user, at the column question
  bool cut = false;      // the slot is full or a page is missing
  int64_t count = 0;
};

// The loading pass: the file's values stored into the slot, from the
// reader's position on.
Stored StoreValues(const TextSource& src, int32_t slot, const FDRType& rec, ColumnQuestion& question,
                   ProgressSink* progress) {
  const Conversion conv{rec.CoeffA, rec.CoeffB, rec.UsrCoeffA, rec.UsrCoeffB};
  const bool plain = ColumnIsWholeLine(rec.ColumnValue, rec.InDelimiter);
  const uint16_t emptyRaw = conv.Raw(rec.LowRng);
  const LoadLines load{rec.ColumnValue, rec.InDelimiter, plain, rec.IgnoreEmpLine, emptyRaw, conv};
  SampleWriter writer(slot, progress);
  Stored out;
  out.error = ParsePieces(PlanPieces(src.file, src.reader.Offset(), true), load, [&](const Piece& piece) {
    const uint16_t* raws = piece.raws.data();
    size_t n = piece.raws.size();
    if (piece.fewerAt != Piece::kNone && question.pending()) {
      // The question comes after the samples before the line, unless they
      // filled the slot.
      if (!writer.Put(raws, piece.fewerAt)) {
        out.cut = true;
        return false;
      }
      raws += piece.fewerAt;
      n -= piece.fewerAt;
      // "Propably" is kept on purpose: users know the question by it.
      if (!writer.full() && !question.Continue(" Propably wrong column, header,.. . Continue anyway?")) {
        out.stopped = true;
        return false;
      }
    }
    if (!writer.Put(raws, n)) {
      out.cut = true;
      return false;
    }
    return true;
  });
  out.count = writer.stored();
  return out;
}

}  // namespace

bool LoadTextChannel(int32_t slot, FDRType& rec, ProgressSink* progress) {
  if (slot == 0) SetSlot0Loaded(false);
  if (!SlotPresent[slot]) return false;
  const std::string& name = rec.NameIn;
  File f;
  bool header = false;
  if (!OpenChannelFile(name, slot, kSniffBinary, " is prob. not a text file. Yet continue?", f, header))
    return true;
  LineReader reader(f.fd(), FirstLineOffset(f.fd()));
  const TextSource src{f, reader};
  ColumnQuestion question;
  const Calibration before = Calibration::Of(rec);
  if (rec.AutoScaling == 'Y' && ScaleFromValues(src, slot, rec, question)) return true;
  if (RefuseUnusableScaling(rec, before)) return true;

  src.SkipHeader(rec.HeaderText);
  BinComment1[slot].clear();
  BinComment2[slot].clear();
  if (progress) progress->SetText(std::string(15, ' '));
  if (reader.readErrno()) {
    ui().IoError(name, ErrnoText(reader.readErrno()));
    return true;
  }
  const Stored stored = StoreValues(src, slot, rec, question, progress);
  if (stored.error) {
    ui().IoError(name, ErrnoText(stored.error));
    return true;
  }
  if (stored.stopped) return true;
  if (stored.cut) ui().ShowMessage(" Cannot load entire text file. ");
  rec.EndTime = rec.StartTime + static_cast<double>(stored.count) * rec.SampRate;
  rec.DataCnt = static_cast<int32_t>(rec.CorrSmpDelay + stored.count);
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
