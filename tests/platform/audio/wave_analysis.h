#pragma once
// Reads back a square wave from raw samples: where it sounds, at which pitch, and where
// the pitch changes.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace gooibak::testing {

struct SoundingRun {
  long start = 0;  // first sounding sample
  long end = 0;    // first silent sample after it
};

// The stretches of samples that are not silent.
inline std::vector<SoundingRun> soundingRuns(const std::vector<std::int16_t>& samples) {
  std::vector<SoundingRun> runs;
  for (long i = 0; i < static_cast<long>(samples.size()); ++i) {
    if (samples[i] == 0) continue;
    if (runs.empty() || runs.back().end != i) runs.push_back({i, i});
    runs.back().end = i + 1;
  }
  return runs;
}

// The run's start and every sample at which the wave changes sign: a tone starts on an edge.
inline std::vector<long> edgesIn(const std::vector<std::int16_t>& samples, const SoundingRun& run) {
  std::vector<long> edges{run.start};
  for (long i = run.start + 1; i < run.end; ++i) {
    if ((samples[i] > 0) != (samples[i - 1] > 0)) edges.push_back(i);
  }
  return edges;
}

struct PitchSegment {
  double hertz = 0.0;  // measured
  double start = 0.0;  // sample at which it took over (the run's start for the first)
};

// Splits a run into the pitches expected in it, in order: each half period goes to the
// expected pitch nearest to it, the pitch of each part is measured over its inner half
// periods, and each change is placed inside the half period that holds it, from the phase
// the wave keeps across the change.
inline std::vector<PitchSegment> pitchSegments(const std::vector<long>& edges, const std::vector<double>& expected,
                                               int sampleRate) {
  const double halfRate = sampleRate / 2.0;
  std::vector<std::vector<long>> parts(expected.size());  // half periods as their first edges
  std::size_t part = 0;
  for (std::size_t j = 0; j + 1 < edges.size(); ++j) {
    const double h = static_cast<double>(edges[j + 1] - edges[j]);
    auto distance = [&](std::size_t k) { return std::abs(std::log(h * expected[k] / halfRate)); };
    while (part + 1 < expected.size() && distance(part + 1) < distance(part)) ++part;
    parts[part].push_back(static_cast<long>(j));
  }
  std::vector<PitchSegment> segments;
  for (const auto& halves : parts) {
    PitchSegment s;
    if (halves.size() >= 3) {
      // Leave out the outer half periods: one of them may hold a change.
      const long first = edges[halves[1]];
      const long last = edges[halves[halves.size() - 1]];
      s.hertz = halfRate * static_cast<double>(halves.size() - 2) / static_cast<double>(last - first);
    }
    segments.push_back(s);
  }
  segments[0].start = static_cast<double>(edges.front());
  for (std::size_t k = 1; k < parts.size(); ++k) {
    const double f1 = segments[k - 1].hertz;
    const double f2 = segments[k].hertz;
    segments[k].start = -1.0;  // not found
    if (parts[k - 1].empty() || parts[k].empty() || f1 == f2) continue;
    // The change lies in the half period next to the boundary that is furthest from both
    // pitches: (c - a) f1 + (b - c) f2 = rate / 2 over that half period [a, b].
    auto mixedness = [&](long j) {
      const double h = static_cast<double>(edges[j + 1] - edges[j]);
      return std::min(std::abs(h - halfRate / f1), std::abs(h - halfRate / f2));
    };
    const long before = parts[k - 1].back();
    const long after = parts[k].front();
    const long j = mixedness(before) > mixedness(after) ? before : after;
    const double a = static_cast<double>(edges[j]);
    const double b = static_cast<double>(edges[j + 1]);
    segments[k].start = (halfRate + a * f1 - b * f2) / (f1 - f2);
  }
  return segments;
}

}  // namespace gooibak::testing
