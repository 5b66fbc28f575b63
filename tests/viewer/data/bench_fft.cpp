// The viewer's FFT against FFTW on the same machine. FFTW is only the
// yardstick here; the program does not use it.
//
//   build/tests/viewer_fft_benchmark --benchmark_filter=20
#include <benchmark/benchmark.h>
#include <fftw3.h>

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

BENCHMARK(BM_ViewerFft)->Arg(16)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FftwSplit)->Arg(16)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FftwInterleaved)->Arg(16)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
