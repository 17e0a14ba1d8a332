// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The counters scripts/bench.sh reads from a benchmark row: p50_ms, p99_ms
// and max_ms over every iteration's time, and target_ms, the most the 99th
// percentile may take (0: a figure for reference only).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace karuvel::bench {

inline void ReportIterationTimes(benchmark::State& st, std::vector<double> seconds,
                                 double targetMs) {
  if (seconds.empty()) return;
  std::sort(seconds.begin(), seconds.end());
  // Nearest rank: the smallest time that at least p of the iterations reach.
  auto percentile = [&seconds](double p) {
    const size_t rank = size_t(std::ceil(p * double(seconds.size())));
    return seconds[std::clamp<size_t>(rank, 1, seconds.size()) - 1] * 1e3;
  };
  st.counters["p50_ms"] = percentile(0.50);
  st.counters["p99_ms"] = percentile(0.99);
  st.counters["max_ms"] = seconds.back() * 1e3;
  st.counters["target_ms"] = targetMs;
}

}  // namespace karuvel::bench
