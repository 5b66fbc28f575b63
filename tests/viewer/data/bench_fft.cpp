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

struct Input {
  std::vector<double> re, im;
  explicit Input(long n) : re(n), im(n) {
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    for (long i = 0; i < n; ++i) {
      re[i] = dist(rng);
      im[i] = dist(rng);
    }
  }
};

// The transforms work in place; each iteration starts from the same input,
// copied outside the timed part.
void BM_ViewerFft(benchmark::State& state) {
  const long n = 1L << state.range(0);
  const Input input(n);
  std::vector<double> A(n), B(n);
  qv::viewer::FftRadix2(A.data(), B.data(), n, false);  // twiddle tables made once, as between runs
  for (auto _ : state) {
    state.PauseTiming();
    B = input.re;
    A = input.im;
    state.ResumeTiming();
    qv::viewer::FftRadix2(A.data(), B.data(), n, false);
    benchmark::DoNotOptimize(A.data());
    benchmark::DoNotOptimize(B.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

// FFTW on the same split real/imaginary arrays, in place.
void BM_FftwSplit(benchmark::State& state) {
  const long n = 1L << state.range(0);
  const Input input(n);
  std::vector<double> re(n), im(n);
  fftw_iodim dim{static_cast<int>(n), 1, 1};
  fftw_plan plan = fftw_plan_guru_split_dft(1, &dim, 0, nullptr, re.data(), im.data(), re.data(), im.data(),
                                            FFTW_MEASURE);
  for (auto _ : state) {
    state.PauseTiming();
    re = input.re;
    im = input.im;
    state.ResumeTiming();
    fftw_execute_split_dft(plan, re.data(), im.data(), re.data(), im.data());
    benchmark::DoNotOptimize(re.data());
  }
  fftw_destroy_plan(plan);
  state.SetItemsProcessed(state.iterations() * n);
}

// FFTW's usual interleaved complex layout, in place.
void BM_FftwInterleaved(benchmark::State& state) {
  const long n = 1L << state.range(0);
  const Input input(n);
  fftw_complex* data = fftw_alloc_complex(static_cast<std::size_t>(n));
  fftw_plan plan = fftw_plan_dft_1d(static_cast<int>(n), data, data, FFTW_FORWARD, FFTW_MEASURE);
  for (auto _ : state) {
    state.PauseTiming();
    for (long i = 0; i < n; ++i) {
      data[i][0] = input.re[i];
      data[i][1] = input.im[i];
    }
    state.ResumeTiming();
    fftw_execute(plan);
    benchmark::DoNotOptimize(data);
  }
  fftw_destroy_plan(plan);
  fftw_free(data);
  state.SetItemsProcessed(state.iterations() * n);
}

// Real samples, made once, read by both sides of the goal.
const std::vector<double>& RealSamples(long n) {
  static const Input input(n);
  return input.re;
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

BENCHMARK(BM_ViewerFft)->Arg(16)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FftwSplit)->Arg(16)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FftwInterleaved)->Arg(16)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
