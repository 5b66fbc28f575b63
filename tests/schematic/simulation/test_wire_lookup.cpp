#include "schematic/simulation/wire_lookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct LookupSpan {
  int line;
  int low;
  int high;
  int wire;
};

// Every span holding (line, p), in the order the lookup visits them: by
// first end, then by wire.
std::vector<int> SpansHolding(std::vector<LookupSpan> spans, int line, int p) {
  std::sort(spans.begin(), spans.end(),
            [](const LookupSpan& a, const LookupSpan& b) { return std::tie(a.low, a.wire) < std::tie(b.low, b.wire); });
  std::vector<int> out;
  for (const LookupSpan& s : spans)
    if (s.line == line && s.low <= p && p <= s.high) out.push_back(s.wire);
  return out;
}

// Lines crowded with spans, long ones among many short ones, so that a
// point is found both by the short walk back from it and through the tree
// (a long span far back, or more spans than the walk takes); the lines on a
// page's grid and far apart (as in a damaged file), where a line's spans
// are looked up another way. Lines below zero, and spans added along their
// line as a drawn page lists them as well as in any order.
TEST(WireLookupLines, CrowdedLinesGiveEverySpanHoldingAPointInOrder) {
  std::mt19937 rng(76);
  auto pick = [&rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
  const struct {
    int spans;
    int longPercent;
    int shortLength;
    bool alongLine;
  } cases[] = {{5, 0, 2, false},    {60, 0, 1, false},    {60, 3, 1, false}, {200, 10, 3, false},
               {300, 0, 40, false}, {120, 50, 2, false},  {90, 0, 3, true},  {200, 10, 1, true}};
  for (const int spacing : {16, 1 << 20}) {
    for (const auto& c : cases) {
      for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(std::to_string(c.spans) + " spans " + std::to_string(spacing) + " apart, round " +
                     std::to_string(round) + (c.alongLine ? ", along the line" : ""));
        std::vector<LookupSpan> spans;
        WireLookup::Lines lines;
        for (int w = 0; w < c.spans; ++w) {
          const int line = (pick(0, 2) - (c.alongLine ? 1 : 0)) * spacing;
          const int low = c.alongLine ? w * 400 / c.spans : pick(0, 400);
          const int length = pick(0, 99) < c.longPercent ? pick(50, 400) : pick(0, c.shortLength);
          spans.push_back({line, low, low + length, w});
          lines.Add(line, low, low + length, w);
        }
        lines.Build();
        for (int step = -4; step <= 6; ++step) {
          const int line = step * spacing / 2;
          for (int p = -2; p <= 820; ++p) {
            std::vector<int> got;
            lines.ForEachAt(line, p, [&got](int w) { got.push_back(w); });
            ASSERT_EQ(got, SpansHolding(spans, line, p)) << "line " << line << " point " << p;
          }
        }
      }
    }
  }
}

}  // namespace
