// Our RTF reader. Input: the text. Beyond not crashing: the tokens keep their
// limits, every character of the page stands for at least one byte of the
// text, and a page read into a document that held another is the same as one
// read into a fresh document.

#include <QGuiApplication>
#include <QTextDocument>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/qt/RtfReader.h"

namespace {

QGuiApplication* app = nullptr;
QTextDocument* reused = nullptr;

bool Letters(const std::string& s) {
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  app = new QGuiApplication(*argc, *argv);
  reused = new QTextDocument;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view rtf(reinterpret_cast<const char*>(data), size);

  size_t braces = 0;
  for (char c : rtf) braces += c == '{' || c == '}';
  size_t groups = 0, textBytes = 0;
  for (const qn::RtfToken& t : qn::TokenizeRtf(rtf)) {
    switch (t.kind) {
      case qn::RtfToken::GroupStart:
      case qn::RtfToken::GroupEnd: ++groups; break;
      case qn::RtfToken::Word:
        QN_FUZZ_CHECK(!t.text.empty() && t.text.size() <= 32 && Letters(t.text), "control word [%s]",
                      t.text.c_str());
        break;
      case qn::RtfToken::Hex: QN_FUZZ_CHECK(t.param >= 0 && t.param <= 255, "hex %d", t.param); break;
      case qn::RtfToken::Symbol:
        QN_FUZZ_CHECK(t.text.size() == 1 && !Letters(t.text), "symbol [%s]", t.text.c_str());
        break;
      case qn::RtfToken::Text:
        QN_FUZZ_CHECK(!t.text.empty() && t.text.find_first_of("\r\n") == std::string::npos, "text token");
        textBytes += t.text.size();
        break;
    }
  }
  QN_FUZZ_CHECK(groups <= braces && textBytes <= size, "%zu groups from %zu braces, %zu text bytes of %zu",
                groups, braces, textBytes, size);

  QTextDocument fresh;
  qn::ReadRtf(rtf, fresh);
  if (rtf.substr(0, 5) == "{\\rtf") {
    const size_t chars = static_cast<size_t>(fresh.characterCount() - 1);  // the last paragraph's end
    QN_FUZZ_CHECK(chars <= size, "%zu characters from %zu bytes", chars, size);
  }
  qn::ReadRtf(rtf, *reused);
  QN_FUZZ_CHECK(reused->toHtml() == fresh.toHtml(), "a reused document reads differently");
  return 0;
}
