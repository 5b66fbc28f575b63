// The viewer's FFT against FFTW on the same machine. FFTW is only the
// yardstick here; the program does not use it.
//
//   build/bench/bench_viewer_fft --benchmark_filter=20
//
// Goal/Fft2p20Real: one spectrum of 2^20 real samples, the twiddle tables
// kept, at most 1.2 times FFTW's real-to-complex transform planned once with
// FFTW_MEASURE; Goal/Fft2p20RealEstimate: the same against a plan made once
// with FFTW_ESTIMATE (tools/bench.sh).
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "viewer/data/fft.h"

namespace {

// Uniform random samples, the same on every run, made once for each length
// and read by both sides.
const std::vector<double>& RandomSamples(long n) {
  static std::map<long, std::vector<double>> made;
  std::vector<double>& x = made[n];
  if (x.empty()) {
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    x.resize(static_cast<std::size_t>(n));
    for (double& v : x) v = dist(rng);
  }
  return x;
}

// The viewer's spectrum as a user stepping through runs of one length sees
// it: the twiddle tables made once before the clock, as FFTW's plan is, and
// every buffer touched before it.
void ViewerFftReal(benchmark::State& state, long n) {
  const std::vector<double>& x = RandomSamples(n);
  std::vector<double> re(n / 2), im(n / 2);
  if (!qv::viewer::FftReal(x.data(), n, re.data(), im.data())) state.SkipWithError("no transform");
  for (auto _ : state) {
    qv::viewer::FftReal(x.data(), n, re.data(), im.data());
    benchmark::DoNotOptimize(re.data());
    benchmark::DoNotOptimize(im.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

// FFTW's out-of-place real-to-complex transform of the same samples, as a
// program using FFTW runs it: planned once before the clock (FFTW_MEASURE
// times candidate plans, FFTW_ESTIMATE picks one by rule), both buffers
// touched before the clock, only the execution timed. An out-of-place real
// transform leaves its input as it is.
void FftwReal(benchmark::State& state, long n, unsigned flags) {
  const std::vector<double>& x = RandomSamples(n);
  double* in = fftw_alloc_real(static_cast<std::size_t>(n));
  fftw_complex* out = fftw_alloc_complex(static_cast<std::size_t>(n / 2 + 1));
  // Planning with FFTW_MEASURE overwrites both buffers.
  fftw_plan plan = fftw_plan_dft_r2c_1d(static_cast<int>(n), in, out, flags);
  std::copy(x.begin(), x.end(), in);
  std::fill_n(&out[0][0], 2 * (n / 2 + 1), 0.0);
  fftw_execute(plan);
  for (auto _ : state) {
    fftw_execute(plan);
    benchmark::DoNotOptimize(out);
  }
  fftw_destroy_plan(plan);
  fftw_free(out);
  fftw_free(in);
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["threads_used"] = 1;  // a plan of FFTW's own threads is not made
}

void BM_ViewerFftReal(benchmark::State& state) { ViewerFftReal(state, 1L << state.range(0)); }
void BM_FftwReal(benchmark::State& state) { FftwReal(state, 1L << state.range(0), FFTW_MEASURE); }

constexpr long kGoalPoints = 1L << 20;

void GoalFftProject(benchmark::State& state) {
  ViewerFftReal(state, kGoalPoints);
  state.counters["limit_ratio"] = 1.2;
  state.counters["threads_used"] = 1;
}
void GoalFftMeasureReference(benchmark::State& state) { FftwReal(state, kGoalPoints, FFTW_MEASURE); }
void GoalFftEstimateReference(benchmark::State& state) { FftwReal(state, kGoalPoints, FFTW_ESTIMATE); }

BENCHMARK(GoalFftProject)->Name("Goal/Fft2p20Real/project")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GoalFftMeasureReference)->Name("Goal/Fft2p20Real/reference")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GoalFftProject)->Name("Goal/Fft2p20RealEstimate/project")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GoalFftEstimateReference)
    ->Name("Goal/Fft2p20RealEstimate/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_ViewerFftReal)->Arg(16)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FftwReal)->Arg(16)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
