// Drawing one noisy trace into a 1600 x 1000 plot bitmap, from 1e4 to 1e7
// points, in "All data" mode (never thinned) and in "Auto" mode. The raster
// target reduces the polyline to what each pixel column shows, so the time
// grows with the points walked, not with segments drawn.
#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "common/parallel_parts.h"
#include "common/ui/wx_draw_target.h"
#include "tests/viewer/plot/one_plot.h"
#include "viewer/data/data_store.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/plot/plot_axes.h"
#include "viewer/plot/plot_draw.h"
#include "viewer/plot/plot_records.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/plot_zoom.h"
#include "viewer/plot/trace_draw.h"
#include "viewer/plot/trace_list.h"

namespace {

using namespace qv;
using namespace qv::viewer;

struct TraceData {
  std::vector<double> x, y;
};

const TraceData& Data(int n) {
  static TraceData data;
  if (static_cast<int>(data.x.size()) != n) {
    data.x.resize(n);
    data.y.resize(n);
    unsigned seed = 1;
    for (int i = 0; i < n; ++i) {
      seed = seed * 1664525u + 1013904223u;
      data.x[i] = static_cast<double>(i) / n;
      data.y[i] = std::sin(12.0 * data.x[i]) + 0.3 * ((seed >> 8) / 16777216.0 - 0.5);
    }
  }
  return data;
}

void SetUpPlot(int plotMode) {
  InitPlotDefaults();
  qvtest::SetUpOnePlot(1600, 1000, -1.5, 1.5);
  Plots().gGraphInfo.plotMode = plotMode;
}

WxTargetOptions BitmapOptions() {
  WxTargetOptions options;
  options.kind = DeviceKind::Bitmap;
  return options;
}

// The plot bitmap a trace is drawn into, through the target the viewer's
// screen draws with, and the plot set up on it.
struct PlotCanvas {
  explicit PlotCanvas(int plotMode) { SetUpPlot(plotMode); }
  wxBitmap bitmap{1600, 1000, 24};
  wxMemoryDC dc{bitmap};
  WxDrawTarget target{dc, BitmapOptions()};
  ScopedViewerState fresh;
  const ScopedDrawTarget drawing{target};
};

void DrawTrace(benchmark::State& state, int plotMode, int n) {
  const TraceData& data = Data(n);
  PlotCanvas canvas(plotMode);
  WxDrawTarget& target = canvas.target;
  TraceStyle style;
  InitTraceStyle(&style);
  long long drawn = 0;
  for (auto _ : state) {
    target.Clear({0, 0, 0});
    DrawTraceLine(data.x.data(), data.y.data(), n, style);
    drawn = LastTracePointsDrawn();
  }
  state.counters["points_after_thinning"] = static_cast<double>(drawn);
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(n));
}

void BM_TraceAllData(benchmark::State& state) { DrawTrace(state, -1, static_cast<int>(state.range(0))); }
void BM_TraceAuto(benchmark::State& state) { DrawTrace(state, 0, static_cast<int>(state.range(0))); }

BENCHMARK(BM_TraceAllData)->Arg(10000)->Arg(100000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TraceAuto)->Arg(10000)->Arg(100000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

constexpr int kGoalPoints = 10000000;

// The whole draw of 1e7 points, at most 1.5 times the threaded scan.
void BM_TraceDrawProject(benchmark::State& state) {
  DrawTrace(state, -1, kGoalPoints);
  state.counters["limit_ratio"] = 1.5;
  // The reduction's threads for 1e7 points.
  state.counters["threads_used"] = std::clamp(kGoalPoints >> 20, 1, qv::MaxParallelParts());
}

// Threads of the references: as many as the project's reduction takes for
// 1e7 points (a thread for every million points, up to the parts the
// machine runs at once).
int ScanThreads() { return qv::MaxParallelParts(); }

// Each pixel column's first, lowest, highest and last value of the points
// [begin, end).
struct Column {
  int column;
  double first, low, high, last;
};

using Pair = double __attribute__((vector_size(16)));

inline Pair LoadPair(const double* p) {
  Pair q;
  std::memcpy(&q, p, sizeof q);
  return q;
}

void AddPoint(std::vector<Column>* columns, int column, double v) {
  if (!columns->empty() && columns->back().column == column) {
    Column& c = columns->back();
    c.low = v < c.low ? v : c.low;
    c.high = v > c.high ? v : c.high;
    c.last = v;
  } else {
    columns->push_back({column, v, v, v, v});
  }
}

// The scan as a careful programmer vectorises it: the points go in blocks
// of 256; a block whose X rises and whose first and last point fall into
// one column gives that column its least and greatest Y in vector
// registers (two pairs of lanes), with the X steps checked alongside; any
// other block (a column edge inside it, X falling) goes point by point.
void ScanColumns(const TraceData& data, int begin, int end, double scale, std::vector<Column>* columns) {
  constexpr int kBlock = 256;
  const double* x = data.x.data();
  const double* y = data.y.data();
  const double x0 = data.x.front();
  auto columnOf = [&](int i) { return static_cast<int>((x[i] - x0) * scale); };
  int i = begin;
  while (i < end) {
    const int t = std::min(end, i + kBlock);
    const int c = columnOf(i);
    if (t - i == kBlock && i > 0 && columnOf(t - 1) == c) {
      Pair lo[2] = {Pair{y[i], y[i]}, Pair{y[i], y[i]}};
      Pair hi[2] = {lo[0], lo[0]};
      Pair step[2] = {Pair{1, 1}, Pair{1, 1}};
      for (int k = i; k < t; k += 4) {
        for (int h = 0; h < 2; ++h) {
          const Pair v = LoadPair(y + k + 2 * h);
          const Pair d = LoadPair(x + k + 2 * h) - LoadPair(x + k + 2 * h - 1);
          step[h] = d < step[h] ? d : step[h];
          lo[h] = v < lo[h] ? v : lo[h];
          hi[h] = v > hi[h] ? v : hi[h];
        }
      }
      const Pair l = lo[0] < lo[1] ? lo[0] : lo[1];
      const Pair g = hi[0] > hi[1] ? hi[0] : hi[1];
      const Pair s = step[0] < step[1] ? step[0] : step[1];
      if (s[0] >= 0 && s[1] >= 0) {
        AddPoint(columns, c, y[i]);
        Column& col = columns->back();
        col.low = std::min({col.low, l[0], l[1]});
        col.high = std::max({col.high, g[0], g[1]});
        col.last = y[t - 1];
        i = t;
        continue;
      }
    }
    for (; i < t; ++i) AddPoint(columns, columnOf(i), y[i]);
  }
}

// Runs part(k) for k < ScanThreads(), each on a thread of its own, as a
// program that splits a loop over threads does.
template <typename Part>
void OnThreads(Part part) {
  std::vector<std::thread> threads;
  for (int k = 1; k < ScanThreads(); ++k) threads.emplace_back(part, k);
  part(0);
  for (std::thread& t : threads) t.join();
}

// The same work as the project's draw, done as a careful programmer would:
// the same target cleared, the scan split over the threads by points (the
// columns of neighbouring parts joined where a column spans the split), and
// each pixel column's first, lowest, highest and last value stroked as one
// polyline (a point that repeats the one before left out) with the same
// one-pixel pen, without antialiasing, clipped to the same plot, on the same
// kind of bitmap through the same toolkit.
void BM_ThreadedColumnScan(benchmark::State& state) {
  const TraceData& data = Data(kGoalPoints);
  PlotCanvas canvas(-1);
  WxDrawTarget& target = canvas.target;
  // The plot's corners in pixels: the world 0..1 by 1.5..-1.5.
  const DevicePoint topLeft = WorldToDevice(0.0, 1.5), bottomRight = WorldToDevice(1.0, -1.5);
  const int width = bottomRight.x - topLeft.x;
  const double scale = width / (data.x.back() - data.x.front());
  const double yScale = (bottomRight.y - topLeft.y) / -3.0;
  auto pixelY = [&](double v) { return topLeft.y + static_cast<int>(std::lround((v - 1.5) * yScale)); };
  const int threads = ScanThreads();
  std::vector<std::vector<Column>> parts(threads);
  std::vector<Column> columns;
  std::vector<DevicePoint> line;
  for (auto& part : parts) part.reserve(2048);
  columns.reserve(2048);
  line.reserve(4 * 2048);
  PenSpec pen;
  pen.width = 1;
  pen.colour = {255, 0, 0};
  auto bound = [&](int k) { return static_cast<int>(static_cast<long long>(kGoalPoints) * k / threads); };
  double strokeSeconds = 0;
  for (auto _ : state) {
    target.Clear({0, 0, 0});
    OnThreads([&](int k) {
      parts[k].clear();
      ScanColumns(data, bound(k), bound(k + 1), scale, &parts[k]);
    });
    columns.clear();
    for (const auto& part : parts) {
      for (const Column& c : part) {
        if (!columns.empty() && columns.back().column == c.column) {
          Column& joined = columns.back();
          joined.low = std::min(joined.low, c.low);
          joined.high = std::max(joined.high, c.high);
          joined.last = c.last;
        } else {
          columns.push_back(c);
        }
      }
    }
    line.clear();
    for (const Column& c : columns) {
      const int px = topLeft.x + c.column;
      for (double v : {c.first, c.low, c.high, c.last}) {
        const DevicePoint p{px, pixelY(v)};
        if (line.empty() || !(line.back() == p)) line.push_back(p);
      }
    }
    const auto stroke = std::chrono::steady_clock::now();
    target.SetPen(pen);
    target.SetAntialias(false);
    target.SetClip({topLeft.x, topLeft.y, bottomRight.x + 1, bottomRight.y + 1});
    target.DrawPolyline(line);
    target.ResetClip();
    strokeSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - stroke).count();
  }
  // What the stroke alone took, for comparison.
  state.counters["stroke_ms"] = 1e3 * strokeSeconds / std::max<double>(1, static_cast<double>(state.iterations()));
  state.counters["line_points"] = static_cast<double>(line.size());
  // Every pixel column and the one the last point starts.
  if (static_cast<int>(columns.size()) != width + 1) state.SkipWithError("the scan did not give every column");
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(kGoalPoints));
  state.counters["threads_used"] = threads;
}

// What the memory gives at best: the trace's doubles copied on the same
// threads into memory touched before the clock.
void BM_CopyTraceBytes(benchmark::State& state) {
  const TraceData& data = Data(kGoalPoints);
  std::vector<double> x(kGoalPoints), y(kGoalPoints);
  const int threads = ScanThreads();
  auto bound = [&](int k) { return static_cast<std::size_t>(kGoalPoints) * k / threads; };
  for (auto _ : state) {
    OnThreads([&](int k) {
      const std::size_t b = bound(k), n = bound(k + 1) - b;
      std::memcpy(x.data() + b, data.x.data() + b, n * sizeof(double));
      std::memcpy(y.data() + b, data.y.data() + b, n * sizeof(double));
    });
    benchmark::DoNotOptimize(x.data());
    benchmark::DoNotOptimize(y.data());
  }
  state.counters["threads_used"] = threads;
}

BENCHMARK(BM_TraceDrawProject)
    ->Name("Goal/TraceDraw1e7/project")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ThreadedColumnScan)->Name("Goal/TraceDraw1e7/reference")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyTraceBytes)->Name("Goal/TraceDraw1e7/floor")->Unit(benchmark::kMillisecond)->UseRealTime();

// The viewer's screen redrawn after a zoom or a resize, with traces of 2e6
// points each held in the data store as a loaded file's are: the whole page
// (grid, ticks, labels, legend and traces) rendered into a bitmap. A zoom
// goes alternately to the middle fifth of the time and back to all data; a
// resize alternately to 1600 x 1000 and 1200 x 800 pixels. The goals are
// fixed times a user does not notice as a wait.
constexpr int kRedrawPoints = 2000000;

void Redraw(benchmark::State& state, int traces, bool resize, double limitMs) {
  ScopedViewerState fresh;
  SetDataClassCount(kViewerDataClasses);
  for (int c : {1, 0, 2, 3}) {
    if (OpenDataClassScratch(c, 0) != 1) {
      state.SkipWithError("no scratch store");
      return;
    }
  }
  InitPlotDefaults();
  qv::viewer::Data().gCurrentAnalysis = kAnalysisTransient;
  std::vector<double> values(kRedrawPoints);
  for (int i = 0; i < kRedrawPoints; ++i) values[i] = i * 1e-9;
  DataVector* time = AddDataVector(values.data(), kRedrawPoints, "TIME", kSimulationDataClass, kAnalysisTransient, 0,
                                   0, nullptr, -1, -1);
  std::vector<PlotVariableRequest> requests(traces);
  unsigned seed = 1;
  for (int k = 0; k < traces; ++k) {
    for (int i = 0; i < kRedrawPoints; ++i) {
      seed = seed * 1664525u + 1013904223u;
      values[i] = std::sin(5e5 * i * 1e-9 + k) + 0.1 * k + 0.3 * ((seed >> 8) / 16777216.0 - 0.5);
    }
    const std::string name = "V(N" + std::to_string(k) + ")";
    AddDataVector(values.data(), kRedrawPoints, name.c_str(), kSimulationDataClass, kAnalysisTransient, 0, 0, time,
                  -1, -1);
    InitPlotVariableRequest(&requests[k]);
    std::snprintf(requests[k].variableName, sizeof requests[k].variableName, "%s", name.c_str());
    requests[k].plotIndex = 0;
  }
  const int loaded = LoadPlotVariables(requests.data(), traces, kSimulationDataClass);
  for (auto& r : requests) FreePlotVariableRequest(&r);
  if (loaded != traces || PlotSetup() != 1) {
    state.SkipWithError("traces not set up");
    return;
  }
  wxBitmap bitmap(1600, 1000, 24);
  wxMemoryDC dc(bitmap);
  WxTargetOptions options;
  options.kind = DeviceKind::Bitmap;
  WxDrawTarget target(dc, options);
  DeviceRect rect{0, 0, 1600, 1000};
  RenderPlots(target, rect, kDeviceScreen);
  bool second = false;
  for (auto _ : state) {
    second = !second;
    if (resize) {
      rect = second ? DeviceRect{0, 0, 1200, 800} : DeviceRect{0, 0, 1600, 1000};
    } else if (second) {
      Plots().gGraphInfo.currentPlot = 0;
      SetAxisScaling(0, 0);
      const DevicePoint a = WorldToDevice(0.8e-3, 1.5), b = WorldToDevice(1.2e-3, -1.5);
      if (ZoomPlotsToArea(a.x, a.y, b.x, b.y) != 1) state.SkipWithError("no zoom");
    } else {
      ZoomAllPlots();
    }
    RenderPlots(target, rect, kDeviceScreen);
  }
  state.counters["reference_ms"] = limitMs;
  state.counters["threads_used"] = std::clamp(kRedrawPoints >> 20, 1, qv::MaxParallelParts());
}

void BM_Zoom2Traces(benchmark::State& state) { Redraw(state, 2, false, 30); }
void BM_Resize2Traces(benchmark::State& state) { Redraw(state, 2, true, 30); }
void BM_Zoom10Traces(benchmark::State& state) { Redraw(state, 10, false, 60); }
void BM_Resize10Traces(benchmark::State& state) { Redraw(state, 10, true, 60); }

BENCHMARK(BM_Zoom2Traces)->Name("Goal/Zoom2x2e6/project")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Resize2Traces)->Name("Goal/Resize2x2e6/project")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Zoom10Traces)->Name("Goal/Zoom10x2e6/project")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Resize10Traces)->Name("Goal/Resize10x2e6/project")->Unit(benchmark::kMillisecond)->UseRealTime();

class BenchApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv) {
  // Bitmaps and fonts need the toolkit up (under Xvfb where there is no
  // display).
  wxApp::SetInstance(new BenchApp);
  int wxArgc = 1;
  if (!wxEntryStart(wxArgc, argv)) return 1;
  if (!wxTheApp->CallOnInit()) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  wxEntryCleanup();
  return 0;
}
