#pragma once
// The extremum search done the plain way, one FindNextExtremum call after
// another with every cycle area computed on its own, and the differences
// taken in a walk at the end: the reference a faster search must match
// field for field.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/QNExtrema.h"
#include "engine/QNTools.h"
#include "engine/QNanaLib.h"
#include "engine/QNglobal.h"

namespace qn::test {

inline std::vector<ExtremaNode> PlainExtrema(int32_t slot, int32_t first, int32_t last, double threshold) {
  std::vector<ExtremaNode> list;
  first = std::max(first, SlotRecs[slot].CorrSmpDelay);
  last = std::min(last, SlotRecs[slot].DataCnt - 1);
  if (first >= last) return list;
  int32_t err = 0;
  auto value = [&](int64_t k) {
    k = std::clamp<int64_t>(k, 0, SlotRecs[slot].DataCnt - 1);
    return SampleValue(static_cast<int32_t>(k), slot, err);
  };
  int32_t i = first;
  const double w = value(first);
  int32_t s = value(first) < value(int64_t(first) + 2) ? 1 : -1;
  int32_t retry = 0;
  // A state (i, s, retry) met twice would repeat for ever.
  std::vector<int64_t> seen;
  for (;;) {
    const int64_t state = int64_t(i) * 4 + (s > 0 ? 2 : 0) + (retry != 0 ? 1 : 0);
    if (!seen.empty() && seen.back() / 4 != i) seen.clear();
    if (std::find(seen.begin(), seen.end(), state) != seen.end()) break;
    seen.push_back(state);
    const int32_t r = FindNextExtremum(slot, i, last, retry, s, 1, threshold);
    if (r == kExtremumRangeEnd) break;
    if (r == kExtremumWrongDirection) {
      retry = 1;
      s = -s;
      continue;
    }
    if (i >= last) break;
    retry = 0;
    const double v = value(i);
    if (!list.empty() && list.back().Kind == s && list.back().Index == i) break;
    ExtremaNode node;
    node.Kind = s;
    node.Index = i;
    node.Value = v;
    if (!list.empty() && list.back().Kind == s && s * v > s * list.back().Value)
      list.back() = node;
    else
      list.push_back(node);
    s = -s;
    const size_t n = list.size();
    if (n >= 3 && list[n - 1].Kind == -1 && list[n - 3].Kind == -1) {
      const int32_t a = list[n - 3].Index, b = list[n - 1].Index;
      list[n - 2].CycleArea = ComputeCycleArea(slot, a, b);
      const double t = IndexToTime(slot, b - a);
      if (t > 0) list[n - 2].Frequency = 1 / (t / 1000);
    }
    if (i >= last) break;
  }
  double previous = w;
  for (size_t k = 0; k < list.size(); ++k) {
    list[k].Diff = list[k].Value - previous;
    previous = list[k].Value;
    list[k].Next = k + 1 < list.size() ? static_cast<int32_t>(k + 1) : -1;
  }
  return list;
}

}  // namespace qn::test
