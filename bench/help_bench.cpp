// Loading a help page into the viewer's text control: one long paragraph of
// alternating bold and plain runs, the worst shape for a rich-text reader.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTextDocument>
#include <QTextEdit>
#include <string>

#include "platform/qt/RtfReader.h"

namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "help_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

// Runs of about 9 bytes each, "\b word\b0 word " repeated up to the size.
std::string AlternatingRuns(size_t bytes) {
  std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\fs20 ";
  for (int k = 0; rtf.size() < bytes; ++k) rtf += (k % 2 == 0) ? "\\b w\\b0 x " : "\\b y\\b0 z ";
  rtf += "\\par }";
  return rtf;
}

void BM_LoadAlternatingRuns(benchmark::State& state) {
  App();
  const std::string page = AlternatingRuns(static_cast<size_t>(state.range(0)));
  QTextEdit edit;
  edit.resize(450, 680);
  for (auto _ : state) {
    qn::ReadRtf(page, *edit.document());
    // What the viewer shows has to be laid out.
    benchmark::DoNotOptimize(edit.document()->size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
}
BENCHMARK(BM_LoadAlternatingRuns)->Arg(72 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
