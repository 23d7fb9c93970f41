// Coding and deciphering a 256 MB file in place against `cp` of the same file
// (GNU cp started through std::system, timed here, start-up included). Every
// timed step starts with the written data at rest on the disk (sync, not
// timed), as a file that is coded or deciphered usually is; replacing a file
// whose pages are still on their way to the disk waits for them.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "coder/core/CodedFile.h"
#include "coder/core/FileWalk.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kFileSize = std::size_t{256} << 20;

// The plain file, made once per program run, and removed at exit.
struct Fixture {
  fs::path folder;
  std::string plain, copy;
  Fixture() {
    std::random_device rd;
    folder = fs::temp_directory_path() / ("qn-coder-bench-" + std::to_string(rd()));
    fs::create_directory(folder);
    plain = (folder / "plain.bin").string();
    copy = (folder / "copy.bin").string();
    std::mt19937_64 gen(42);
    std::vector<std::uint64_t> block(1 << 17);
    std::ofstream out(plain, std::ios::binary);
    for (std::size_t done = 0; done < kFileSize; done += block.size() * 8) {
      for (auto& w : block) w = gen();
      out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * 8));
    }
    out.close();
    qn::coder::PrepareRun("Albatross");
  }
  ~Fixture() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
};

Fixture& Files() {
  static Fixture f;
  return f;
}

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

double TimeCp() {
  Fixture& f = Files();
  ::sync();
  const std::string command = "cp '" + f.plain + "' '" + f.copy + "'";
  const auto t = Clock::now();
  if (std::system(command.c_str()) != 0) throw std::runtime_error("cp failed");
  const double s = Seconds(t);
  fs::remove(f.copy);
  return s;
}

double TimeCode() {
  ::sync();
  const auto t = Clock::now();
  qn::coder::CodeFile(Files().plain);
  return Seconds(t);
}

double TimeCipher() {
  ::sync();
  const auto t = Clock::now();
  qn::coder::CipherFile(Files().plain);
  return Seconds(t);
}

void ReportMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["maxrss_kB"] = static_cast<double>(usage.ru_maxrss);
}

void BM_Cp(benchmark::State& state) {
  Files();
  for (auto _ : state) state.SetIterationTime(TimeCp());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}

void BM_Code(benchmark::State& state) {
  Files();
  for (auto _ : state) {
    state.SetIterationTime(TimeCode());
    TimeCipher();  // back to plain for the next round
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
  ReportMemory(state);
}

void BM_Cipher(benchmark::State& state) {
  Files();
  for (auto _ : state) {
    TimeCode();
    state.SetIterationTime(TimeCipher());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
  ReportMemory(state);
}

// All three in each round, so the ratios compare like with like.
void BM_RatiosToCp(benchmark::State& state) {
  Files();
  double cp = 0, code = 0, cipher = 0;
  for (auto _ : state) {
    const double a = TimeCp(), b = TimeCode(), c = TimeCipher();
    cp += a;
    code += b;
    cipher += c;
    state.SetIterationTime(a + b + c);
  }
  state.counters["code_vs_cp"] = code / cp;
  state.counters["cipher_vs_cp"] = cipher / cp;
  ReportMemory(state);
}

BENCHMARK(BM_Cp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Code)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Cipher)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RatiosToCp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
