// The setup file. Input: the file, and after a NUL byte, NUL-separated texts
// that the user gives through the dialogs (a channel file name, a caption, the
// events file name, an export file name). Beyond not crashing: whatever the
// settings are, the file written from them reads back without a box and
// writes the same bytes again.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/QNInitial.h"
#include "engine/QNglobal.h"

namespace {

qn::fuzz::QuietUi quietUi;

std::string WriteFresh(const std::string& name) {
  const std::string path = (qn::fuzz::ScratchDir() / name).string();
  std::remove(path.c_str());
  QN_FUZZ_CHECK(qn::WriteSetupFile(path), "writing %s failed: %s", name.c_str(),
                quietUi.messages.empty() ? "no message" : quietUi.messages.back().c_str());
  return qn::fuzz::ReadScratch(path);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qn::SetUi(&quietUi);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qn;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t fileEnd = std::min(input.find('\0'), size);
  const std::string in = fuzz::WriteScratch("in.set", data, fileEnd);
  InitGlobals();
  SetDefaultSettings(fuzz::ScratchDir().string());
  ReadSetupFile(in);
  std::string_view typed = input.substr(fileEnd);
  for (std::string* field : {&SlotRecs[0].NameIn, &SlotRecs[1].Caption, &StatFileName, &NameOutFile[2]}) {
    if (typed.empty()) break;
    typed.remove_prefix(1);
    const size_t end = std::min(typed.find('\0'), typed.size());
    // No path is longer than the system's limit; the writer refuses such names.
    *field = std::string(typed.substr(0, std::min<size_t>(end, 4095)));
    typed.remove_prefix(end);
  }
  quietUi.Clear();

  const std::string first = WriteFresh("first.set");
  const std::string firstPath = (fuzz::ScratchDir() / "first.set").string();
  QN_FUZZ_CHECK(ReadSetupFile(firstPath), "the written file does not read");
  QN_FUZZ_CHECK(quietUi.messages.empty(), "reading the written file said: %s", quietUi.messages[0].c_str());
  const std::string second = WriteFresh("second.set");
  if (first != second) {
    size_t at = 0;
    while (at < first.size() && at < second.size() && first[at] == second[at]) ++at;
    const size_t line = at > 0 ? first.rfind('\n', at - 1) + 1 : 0;
    QN_FUZZ_CHECK(first == second, "the files differ from byte %zu on, in the line\n  %s\nagainst\n  %s", at,
                  first.substr(line, first.find('\n', at) - line).c_str(),
                  second.substr(line, second.find('\n', at) - line).c_str());
  }
  return 0;
}
