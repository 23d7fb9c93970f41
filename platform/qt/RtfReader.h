#pragma once
// A small reader for the rich text of our help pages: groups, paragraphs,
// line breaks, tabs, bold, italic, underline, font size, colours from the
// colour table, \'hh and \uN characters. Font tables, pictures and other
// destinations are skipped, as are control words it does not know.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QTextDocument;

namespace qn {

struct RtfToken {
  enum Kind { GroupStart, GroupEnd, Word, Symbol, Hex, Text };
  Kind kind = Text;
  std::string text;       // Word: the name; Symbol: the character; Text: the bytes
  bool hasParam = false;  // Word only
  int32_t param = 0;      // Word: the parameter; Hex: the byte
};

// Splits RTF into tokens. Line ends between tokens are dropped, a truncated
// \'h is dropped, \binN data is skipped, parameters saturate.
std::vector<RtfToken> TokenizeRtf(std::string_view rtf);

// Groups nested deeper than this share the formatting of the deepest one.
constexpr int kRtfMaxDepth = 64;

// Fills doc with the rendered page. A text that does not start with "{\rtf"
// is shown as plain text.
void ReadRtf(std::string_view rtf, QTextDocument& doc);

}  // namespace qn
