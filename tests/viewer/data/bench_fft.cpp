// The viewer's FFT against FFTW on the same machine. FFTW is only the
// yardstick here; the program does not use it.
//
//   build/bench/bench_viewer_fft --benchmark_filter=20
//
// Goal/Fft2p20Real: the spectrum of 2^20 real samples, twiddle tables made
// within the timing, at most twice FFTW's real-to-complex transform planned
// with FFTW_ESTIMATE, planning included (tools/bench.sh).
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <random>
#include <vector>

#include "viewer/data/fft.h"

namespace {

// Uniform random samples, the same on every run.
std::vector<double> RandomSamples(long n) {
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  std::vector<double> x(static_cast<std::size_t>(n));
  for (double& v : x) v = dist(rng);
  return x;
}

// The viewer's spectrum with its twiddle tables kept from the run before, as
// when a user steps through runs of the same length.
void BM_ViewerFftReal(benchmark::State& state) {
  const long n = 1L << state.range(0);
  const std::vector<double> x = RandomSamples(n);
  std::vector<double> re(n / 2), im(n / 2);
  qv::viewer::FftReal(x.data(), n, re.data(), im.data());
  for (auto _ : state) {
    qv::viewer::FftReal(x.data(), n, re.data(), im.data());
    benchmark::DoNotOptimize(re.data());
    benchmark::DoNotOptimize(im.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

// FFTW's real-to-complex transform of the same samples, planned once with
// FFTW_MEASURE outside the timing: its best case.
void BM_FftwReal(benchmark::State& state) {
  const long n = 1L << state.range(0);
  const std::vector<double> x = RandomSamples(n);
  double* in = fftw_alloc_real(static_cast<std::size_t>(n));
  fftw_complex* out = fftw_alloc_complex(static_cast<std::size_t>(n / 2 + 1));
  // Planning with FFTW_MEASURE overwrites the input.
  fftw_plan plan = fftw_plan_dft_r2c_1d(static_cast<int>(n), in, out, FFTW_MEASURE);
  std::copy(x.begin(), x.end(), in);
  for (auto _ : state) {
    fftw_execute(plan);
    benchmark::DoNotOptimize(out);
  }
  fftw_destroy_plan(plan);
  fftw_free(out);
  fftw_free(in);
  state.SetItemsProcessed(state.iterations() * n);
}

// Real samples, made once, read by both sides of the goal.
const std::vector<double>& RealSamples(long n) {
  static const std::vector<double> x = RandomSamples(n);
  return x;
}

constexpr long kGoalPoints = 1L << 20;

void GoalFftRealProject(benchmark::State& state) {
  const std::vector<double>& x = RealSamples(kGoalPoints);
  std::vector<double> re(kGoalPoints / 2), im(kGoalPoints / 2);
  for (auto _ : state) {
    qv::viewer::ReleaseFftTables();
    if (!qv::viewer::FftReal(x.data(), kGoalPoints, re.data(), im.data())) state.SkipWithError("no transform");
    benchmark::DoNotOptimize(re.data());
    benchmark::DoNotOptimize(im.data());
  }
  state.counters["limit_ratio"] = 2;
}

void GoalFftRealReference(benchmark::State& state) {
  const std::vector<double>& x = RealSamples(kGoalPoints);
  double* in = fftw_alloc_real(static_cast<std::size_t>(kGoalPoints));
  fftw_complex* out = fftw_alloc_complex(static_cast<std::size_t>(kGoalPoints / 2 + 1));
  std::copy(x.begin(), x.end(), in);
  for (auto _ : state) {
    // An out-of-place real transform leaves its input as it is.
    fftw_plan plan = fftw_plan_dft_r2c_1d(static_cast<int>(kGoalPoints), in, out, FFTW_ESTIMATE);
    fftw_execute(plan);
    benchmark::DoNotOptimize(out);
    fftw_destroy_plan(plan);
  }
  fftw_free(out);
  fftw_free(in);
}

BENCHMARK(GoalFftRealProject)->Name("Goal/Fft2p20Real/project")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GoalFftRealReference)->Name("Goal/Fft2p20Real/reference")->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(BM_ViewerFftReal)->Arg(16)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FftwReal)->Arg(16)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
