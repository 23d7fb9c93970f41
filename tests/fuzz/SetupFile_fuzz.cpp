// The setup file. Input: the file. Beyond not crashing: whatever a read
// leaves, the file written from it reads back without a box and writes the
// same bytes again.

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/QNInitial.h"
#include "engine/QNglobal.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

qn::fuzz::QuietUi quietUi;

std::string WriteFresh(const std::string& name) {
  const std::string path = (qn::fuzz::ScratchDir() / name).string();
  std::remove(path.c_str());
  QN_FUZZ_CHECK(qn::WriteSetupFile(path), "writing %s failed", name.c_str());
  return qn::fuzz::ReadScratch(path);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qn::SetUi(&quietUi);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qn;
  const std::string in = fuzz::WriteScratch("in.set", data, size);
  InitGlobals();
  SetDefaultSettings(fuzz::ScratchDir().string());
  ReadSetupFile(in);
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
