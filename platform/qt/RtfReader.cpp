#include "platform/qt/RtfReader.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <utility>

namespace qn {
namespace {

bool Letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool Digit(char c) { return c >= '0' && c <= '9'; }

// -1 marks a character that is not a hex digit, which ends a \' escape.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Control words longer than this are no word we know; the rest is dropped.
constexpr std::size_t kMaxWordLength = 32;

// One token of the scan; views point into the page. Text comes in pieces
// split at line ends.
struct RtfPiece {
  RtfToken::Kind kind = RtfToken::Text;
  std::string_view text;
  bool hasParam = false;
  int32_t param = 0;
};

// Hands each token to sink in order, without building a list.
template <class Sink>
void ScanRtf(std::string_view s, Sink&& sink) {
  const std::size_t n = s.size();
  std::size_t i = 0;
  while (i < n) {
    const char c = s[i];
    if (c == '{' || c == '}') {
      sink(RtfPiece{c == '{' ? RtfToken::GroupStart : RtfToken::GroupEnd, {}, false, 0});
      ++i;
    } else if (c == '\r' || c == '\n') {
      ++i;
    } else if (c != '\\') {
      const std::size_t start = i;
      while (i < n && s[i] != '{' && s[i] != '}' && s[i] != '\\' && s[i] != '\r' && s[i] != '\n') ++i;
      sink(RtfPiece{RtfToken::Text, s.substr(start, i - start), false, 0});
    } else if (++i >= n) {
      break;
    } else if (Letter(s[i])) {
      const std::size_t start = i;
      while (i < n && Letter(s[i])) ++i;
      // A longer word is consumed in full but cut to the cap, and then it matches none of the
      // words Builder knows.
      RtfPiece word{RtfToken::Word, s.substr(start, std::min(i - start, kMaxWordLength)), false, 0};
      // A minus counts only when a digit follows it; otherwise it stays behind and is scanned as
      // text.
      const bool negative = i < n && s[i] == '-' && i + 1 < n && Digit(s[i + 1]);
      if (negative) ++i;
      if (i < n && Digit(s[i])) {
        int64_t v = 0;
        constexpr int64_t kCap = int64_t{std::numeric_limits<int32_t>::max()} + 1;
        for (; i < n && Digit(s[i]); ++i) v = std::min(kCap, v * 10 + (s[i] - '0'));
        if (negative) v = -v;
        word.hasParam = true;
        word.param = static_cast<int32_t>(
            std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
      }
      // One space after a word is its delimiter and is not text.
      if (i < n && s[i] == ' ') ++i;
      if (word.text == "bin" && word.hasParam) {
        // Raw bytes follow; they may hold braces and backslashes.
        if (word.param > 0) i += std::min<std::size_t>(static_cast<std::size_t>(word.param), n - i);
        continue;
      }
      sink(word);
    } else if (s[i] == '\'') {
      ++i;
      int value = 0;
      int digits = 0;
      // At most two hex digits are read; an escape with fewer emits nothing, though any digit it
      // read is consumed.
      while (digits < 2 && i < n && HexValue(s[i]) >= 0) {
        value = value * 16 + HexValue(s[i]);
        ++digits;
        ++i;
      }
      if (digits == 2) sink(RtfPiece{RtfToken::Hex, {}, false, value});
    } else {
      // Any other character after a backslash, line ends included, is a one-character symbol.
      sink(RtfPiece{RtfToken::Symbol, s.substr(i, 1), false, 0});
      ++i;
    }
  }
}

}  // namespace

// Neighbouring text pieces are merged, so the list never holds two Text tokens in a row and has no
// line ends in its text.
std::vector<RtfToken> TokenizeRtf(std::string_view s) {
  std::vector<RtfToken> out;
  ScanRtf(s, [&out](const RtfPiece& p) {
    if (p.kind == RtfToken::Text && !out.empty() && out.back().kind == RtfToken::Text)
      out.back().text.append(p.text);
    else
      out.push_back({p.kind, std::string(p.text), p.hasParam, p.param});
  });
  return out;
}

namespace {

// Windows-1252 for the bytes 0x80..0x9F; the rest is Latin-1.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Bytes below 0x80 and from 0xA0 up become the code point of the same number.
QChar FromAnsi(unsigned char b) { return b >= 0x80 && b < 0xA0 ? QChar(kCp1252High[b - 0x80]) : QChar(b); }

// Sizes are in half points, the unit of \fs: 24 is 12 points and 288 is 144.
constexpr int kDefaultHalfPoints = 24;
constexpr int kMaxHalfPoints = 288;
// Colour table entries beyond this count are dropped.
constexpr std::size_t kMaxColours = 4096;

// Where a group's text goes: into the document, nowhere, or into the colour table.
enum class Dest { Text, Skip, Colours };

struct Look {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int halfPoints = kDefaultHalfPoints;
  int colour = 0;
  bool operator==(const Look&) const = default;
};

// Each group starts as a copy of its parent's state, so closing it restores the look, destination
// and uc that were in force before it.
struct State {
  Look look;
  Dest dest = Dest::Text;
  int uc = 1;
};

// Groups opened by these words hold no body text, so their contents are dropped.
bool SkippedDestination(std::string_view w) {
  static const char* const kNames[] = {"fonttbl",
                                       "pict",
                                       "stylesheet",
                                       "info",
                                       "object",
                                       "header",
                                       "headerl",
                                       "headerr",
                                       "headerf",
                                       "footer",
                                       "footerl",
                                       "footerr",
                                       "footerf",
                                       "filetbl",
                                       "listtable",
                                       "listoverridetable",
                                       "revtbl",
                                       "rsidtbl",
                                       "xmlnstbl",
                                       "themedata",
                                       "colorschememapping",
                                       "datastore",
                                       "latentstyles",
                                       "fldinst",
                                       "generator",
                                       "footnote",
                                       "nonshppict",
                                       "shp"};
  for (const char* name : kNames)
    if (w == name) return true;
  return false;
}

class Builder {
 public:
  // The bottom state is never popped, so Top() always has a state to return.
  explicit Builder(QTextDocument& doc) : cursor_(&doc) { stack_.push_back({}); }

  void Run(std::string_view rtf) {
    // One edit block: the document is laid out once at its end, not after
    // every run, which made pages with many format changes quadratic.
    cursor_.beginEditBlock();
    ScanRtf(rtf, [this](const RtfPiece& t) { Take(t); });
    Flush();
    cursor_.endEditBlock();
  }

 private:
  State& Top() { return stack_.back(); }

  void Take(const RtfPiece& t) {
    switch (t.kind) {
      case RtfToken::GroupStart:
        // Past kRtfMaxDepth groups are only counted, not stacked, and closing braces use up that
        // count first, so changes made inside the uncounted groups stay in the deepest stacked
        // state until it closes.
        if (static_cast<int>(stack_.size()) < kRtfMaxDepth)
          stack_.push_back(Top());
        else
          ++overflow_;
        return;
      case RtfToken::GroupEnd:
        if (overflow_ > 0)
          --overflow_;
        else if (stack_.size() > 1)
          stack_.pop_back();
        // A pending fallback skip never carries across a group boundary.
        pendingSkip_ = 0;
        return;
      default: break;
    }
    // A skipped group's nested groups copy its Skip destination, so everything inside it is
    // dropped.
    if (Top().dest == Dest::Skip) return;
    if (Top().dest == Dest::Colours) return ColourToken(t);
    switch (t.kind) {
      case RtfToken::Text:
        for (char c : t.text) Char(FromAnsi(static_cast<unsigned char>(c)), true);
        break;
      case RtfToken::Hex: Char(FromAnsi(static_cast<unsigned char>(t.param)), true); break;
      case RtfToken::Symbol: Symbol(t.text[0]); break;
      case RtfToken::Word: Word(t); break;
      default: break;
    }
  }

  // In the colour table, red, green and blue words set channels clamped to 0..255, and each ';'
  // closes an entry; an entry with no channel set is stored as an invalid QColor, which later
  // means the default colour.
  void ColourToken(const RtfPiece& t) {
    if (t.kind == RtfToken::Word && t.hasParam) {
      const int v = std::clamp(t.param, 0, 255);
      if (t.text == "red") red_ = v, colourSet_ = true;
      if (t.text == "green") green_ = v, colourSet_ = true;
      if (t.text == "blue") blue_ = v, colourSet_ = true;
    } else if (t.kind == RtfToken::Text) {
      for (char c : t.text) {
        if (c != ';') continue;
        if (colours_.size() < kMaxColours)
          colours_.push_back(colourSet_ ? QColor(red_, green_, blue_) : QColor());
        // Cached formats may refer to the old table, so they are dropped each time an entry is
        // added.
        formats_.clear();
        red_ = green_ = blue_ = 0;
        colourSet_ = false;
      }
    }
  }

  void Symbol(char c) {
    switch (c) {
      case '\\':
      case '{':
      case '}': Char(QChar(c), true); break;
      case '~': Char(QChar(0x00A0), true); break;
      case '_': Char(QChar(0x2011), true); break;
      // \* marks an optional destination; the rest of its group is skipped whether or not the word
      // after it is known.
      case '*': Top().dest = Dest::Skip; break;
      case '\n':
      case '\r': Paragraph(); break;
      default: break;
    }
  }

  void Word(const RtfPiece& t) {
    const std::string_view w = t.text;
    // A word with no parameter, or a nonzero one, switches a property on: \b and \b1 set bold, \b0
    // clears it.
    const bool on = !t.hasParam || t.param != 0;
    Look& look = Top().look;
    if (SkippedDestination(w)) {
      Top().dest = Dest::Skip;
    } else if (w == "colortbl") {
      Top().dest = Dest::Colours;
      colours_.clear();
      formats_.clear();
    } else if (w == "par") {
      Paragraph();
    } else if (w == "line") {
      Char(QChar(QChar::LineSeparator), false);
    } else if (w == "tab") {
      Char(QChar('\t'), false);
    } else if (w == "b") {
      look.bold = on;
    } else if (w == "i") {
      look.italic = on;
    } else if (w == "ul") {
      look.underline = on;
    } else if (w == "ulnone") {
      look.underline = false;
    } else if (w == "plain") {
      look = Look{};
    } else if (w == "fs") {
      // No parameter or one of zero or less returns to 24; others are clamped to 2..288, so \fs500
      // gives 288, which is 144 points.
      look.halfPoints =
          !t.hasParam || t.param <= 0 ? kDefaultHalfPoints : std::clamp(t.param, 2, kMaxHalfPoints);
    } else if (w == "cf") {
      // \cf indexes the colour table; 0, a negative index or no parameter mean the default colour.
      look.colour = t.hasParam ? std::max(t.param, 0) : 0;
    } else if (w == "uc") {
      Top().uc = t.hasParam ? std::clamp(t.param, 0, 8) : 1;
    } else if (w == "u" && t.hasParam) {
      // Codes above 32767 are written negative.
      const int32_t v = t.param < 0 ? t.param + 65536 : t.param;
      Char(v >= 0 && v <= 0xFFFF ? QChar(static_cast<char16_t>(v)) : QChar(QChar::ReplacementCharacter),
           false);
      // The next uc fallback characters, whether text bytes, hex escapes or escaped symbols, are
      // then dropped.
      pendingSkip_ = Top().uc;
    } else if (w == "emdash") {
      Char(QChar(0x2014), false);
    } else if (w == "endash") {
      Char(QChar(0x2013), false);
    } else if (w == "bullet") {
      Char(QChar(0x2022), false);
    } else if (w == "lquote" || w == "rquote") {
      Char(QChar(w == "lquote" ? 0x2018 : 0x2019), false);
    } else if (w == "ldblquote" || w == "rdblquote") {
      Char(QChar(w == "ldblquote" ? 0x201C : 0x201D), false);
    }
  }

  // fallback: a character that stands in for the \uN before it.
  void Char(QChar c, bool fallback) {
    if (fallback && pendingSkip_ > 0) {
      --pendingSkip_;
      return;
    }
    pendingSkip_ = 0;
    const Look& look = Top().look;
    // A change of look closes the run gathered so far, so each run is inserted with a single
    // format.
    if (!(look == runLook_) && !run_.isEmpty()) Flush();
    runLook_ = look;
    run_.append(c);
  }

  void Paragraph() {
    Flush();
    pendingSkip_ = 0;
    // The run is flushed first so that it stays in the old block before the new one starts.
    cursor_.insertBlock();
  }

  void Flush() {
    if (run_.isEmpty()) return;
    cursor_.insertText(run_, Format(runLook_));
    run_.clear();
  }

  // Pages switch between a few looks; each format is made once.
  const QTextCharFormat& Format(const Look& look) {
    // A linear search suffices because the cache holds at most kMaxFormats looks; once it is full
    // it is emptied and refilled as looks recur.
    for (const auto& [known, format] : formats_)
      if (known == look) return format;
    if (formats_.size() >= kMaxFormats) formats_.clear();
    QTextCharFormat f;
    f.setFontWeight(look.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(look.italic);
    f.setFontUnderline(look.underline);
    f.setFontPointSize(look.halfPoints / 2.0);
    // Index 0, an index past the table and an invalid entry all leave the foreground unset, so the
    // document's default colour applies.
    if (look.colour > 0 && static_cast<std::size_t>(look.colour) < colours_.size() &&
        colours_[static_cast<std::size_t>(look.colour)].isValid())
      f.setForeground(colours_[static_cast<std::size_t>(look.colour)]);
    formats_.emplace_back(look, f);
    // The reference points into formats_ and lasts only until the cache next changes; Flush uses
    // it at once.
    return formats_.back().second;
  }

  QTextCursor cursor_;
  std::vector<State> stack_;
  int overflow_ = 0;
  int pendingSkip_ = 0;
  std::vector<QColor> colours_;
  int red_ = 0, green_ = 0, blue_ = 0;
  bool colourSet_ = false;
  QString run_;
  Look runLook_;
  static constexpr std::size_t kMaxFormats = 32;
  std::vector<std::pair<Look, QTextCharFormat>> formats_;
};

}  // namespace

void ReadRtf(std::string_view rtf, QTextDocument& doc) {
  doc.clear();
  const bool undo = doc.isUndoRedoEnabled();
  // Undo is turned off during the load so that the load records no undo history, and is then set
  // back to what it was.
  doc.setUndoRedoEnabled(false);
  // Anything not starting with {\rtf, an empty input included, is shown as plain UTF-8 text.
  if (rtf.substr(0, 5) != "{\\rtf") {
    doc.setPlainText(QString::fromUtf8(rtf.data(), static_cast<qsizetype>(rtf.size())));
  } else {
    Builder(doc).Run(rtf);
  }
  doc.setUndoRedoEnabled(undo);
}

}  // namespace qn
