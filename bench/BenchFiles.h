#pragma once
// Where the benchmarks find the inputs of the reference script of the shared
// bench folder: QN_BENCH_DIR, else /tmp/quarnel-bench.

#include <cstdlib>
#include <string>

namespace qn::bench {

inline std::string BenchFile(const char* name) {
  const char* dir = std::getenv("QN_BENCH_DIR");
  return std::string(dir && *dir ? dir : "/tmp/quarnel-bench") + "/" + name;
}

}  // namespace qn::bench
