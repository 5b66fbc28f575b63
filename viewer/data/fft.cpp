#include "viewer/data/fft.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "viewer/data/viewer_memory.h"

// The loops below are built twice, for processors with AVX2 and FMA and for
// any other, and the loader picks the one the processor runs. It picks while
// it loads the program, before the thread checker's run time is up, and the
// checker's instrumented picker crashes then: that build has the plain one.
#if defined(__SANITIZE_THREAD__)
#define QV_AVX2_AND_PLAIN
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QV_AVX2_AND_PLAIN
#endif
#endif
#ifndef QV_AVX2_AND_PLAIN
#define QV_AVX2_AND_PLAIN __attribute__((target_clones("arch=x86-64-v3", "default")))
#endif

namespace qv::viewer {

namespace {

// How the transform runs: the points are loaded in bit-reversed order, and
// the first two radix-2 stages (or the first one, when log2 n is odd), which
// need no twiddles, are done while loading. Radix-4 stages follow, each the
// work of two radix-2 stages for three complex multiplications per four
// points. Real and imaginary parts stay in separate arrays, so that the
// compiler vectorises the butterflies without shuffles.
//
// The stages run depth first: a span is done as its four quarters, then the
// stage that joins them, so that every stage up to a span of kCacheBlock
// points runs while its block is in cache.
constexpr long kCacheBlock = 1L << 13;

// e^(-2 pi j e / N) for 0 <= e <= N/4 from two short tables, a coarse one
// of steps of F and a fine one of single steps: one complex multiplication
// per value, a few ulps from the exact value. Direct sines and cosines for
// every twiddle cost more than the transform, and a rotation recurrence
// drifts by millions of ulps over a long transform.
class QuarterTurn {
 public:
  // False when a table cannot be allocated.
  bool Make(long N) {
    Release();
    long quarter = N / 4;
    shift_ = 0;
    while ((1L << (2 * shift_)) < quarter) ++shift_;
    const long fine = 1L << shift_;
    const long coarse = quarter / fine + 1;
    table_ = MemAllocDoubles(static_cast<std::size_t>(2 * (fine + coarse)));
    if (!table_) return false;
    fineRe_ = table_;
    fineIm_ = fineRe_ + fine;
    coarseRe_ = fineIm_ + fine;
    coarseIm_ = coarseRe_ + coarse;
    for (long f = 0; f < fine; ++f) Root(f, N, fineRe_[f], fineIm_[f]);
    for (long c = 0; c < coarse; ++c) Root(c * fine, N, coarseRe_[c], coarseIm_[c]);
    mask_ = fine - 1;
    return true;
  }
  void Release() {
    MemFree(table_);
    table_ = nullptr;
  }
  ~QuarterTurn() { Release(); }

  void At(long e, double& re, double& im) const {
    const double cr = coarseRe_[e >> shift_], ci = coarseIm_[e >> shift_];
    const double fr = fineRe_[e & mask_], fi = fineIm_[e & mask_];
    re = cr * fr - ci * fi;
    im = cr * fi + ci * fr;
  }
  // The coarse value of row c and the fine table: value c * F + f is
  // Coarse(c) * Fine(f).
  long Step() const { return mask_ + 1; }
  const double* FineRe() const { return fineRe_; }
  const double* FineIm() const { return fineIm_; }
  double CoarseRe(long c) const { return coarseRe_[c]; }
  double CoarseIm(long c) const { return coarseIm_[c]; }

 private:
  // Angles past an eighth of a turn are taken from the other side, so that
  // the quarter turn itself comes out exact (0, -1), not 6e-17.
  static void Root(long e, long N, double& re, double& im) {
    const long quarter = N / 4;
    const bool folded = 2 * e > quarter;
    const double a =
        2.0 * std::numbers::pi * static_cast<double>(folded ? quarter - e : e) / static_cast<double>(N);
    const double c = std::cos(a), s = std::sin(a);
    re = folded ? s : c;
    im = -(folded ? c : s);
  }

  double* table_ = nullptr;
  double* fineRe_ = nullptr;
  double* fineIm_ = nullptr;
  double* coarseRe_ = nullptr;
  double* coarseIm_ = nullptr;
  int shift_ = 0;
  long mask_ = 0;
};

// Everything a complex transform of m points needs, kept for the next
// transform of the same size (the common case when a user steps through
// runs). The radix-4 stage of quarter span h takes its twiddles
// e^(-2 pi j k / 4h), k < h, from stageRe/stageIm at offset (h - first) / 3:
// contiguous, so the inner loops run over contiguous memory. quarter serves
// roots of 2m points, which the real transform needs after the complex one.
struct TransformTables {
  long m = 0;
  long first = 1;  // points per group after the loading stage: 1, 2 or 4
  double* stageRe = nullptr;
  double* stageIm = nullptr;
  QuarterTurn quarter;

  void Release() {
    MemFree(stageRe);
    stageRe = stageIm = nullptr;
    quarter.Release();
    m = 0;
  }
  ~TransformTables() { Release(); }
};

TransformTables gTables;

int Log2(long m) {
  int bits = 0;
  while ((1L << bits) < m) ++bits;
  return bits;
}

bool IsPowerOfTwo(long n) { return n > 0 && (n & (n - 1)) == 0; }

bool PrepareTables(long m) {
  if (gTables.m == m && gTables.stageRe) return true;
  gTables.Release();
  const int bits = Log2(m);
  const long first = bits == 0 ? 1 : (bits % 2 == 1 ? 2 : 4);
  const long staged = (m - first) / 3;
  double* table = MemAllocDoubles(static_cast<std::size_t>(2 * std::max(staged, 1L)));
  if (!table) return false;
  if (!gTables.quarter.Make(2 * m)) {
    MemFree(table);
    return false;
  }
  gTables.stageRe = table;
  gTables.stageIm = table + std::max(staged, 1L);
  // The root of e^(-2 pi j k / 4h) is e^(-2 pi j (k m / 2h) / 2m).
  for (long h = first; 4 * h <= m; h *= 4) {
    const long offset = (h - first) / 3;
    const long stride = m / (2 * h);
    for (long k = 0; k < h; ++k) gTables.quarter.At(k * stride, gTables.stageRe[offset + k], gTables.stageIm[offset + k]);
  }
  gTables.m = m;
  gTables.first = first;
  return true;
}

// The first stage on one group: the points za .. zd (za, zb for radix 2) of
// the interleaved pairs x into out[0 .. first).
inline void FirstStageGroup(const double* x, long p, long half, long quarter, long first, double* re, double* im) {
  if (first == 2) {
    const double x0r = x[2 * p], x0i = x[2 * p + 1], x1r = x[2 * (p + half)], x1i = x[2 * (p + half) + 1];
    re[0] = x0r + x1r;
    im[0] = x0i + x1i;
    re[1] = x0r - x1r;
    im[1] = x0i - x1i;
    return;
  }
  const double x0r = x[2 * p], x0i = x[2 * p + 1];
  const double x1r = x[2 * (p + half)], x1i = x[2 * (p + half) + 1];
  const double x2r = x[2 * (p + quarter)], x2i = x[2 * (p + quarter) + 1];
  const double x3r = x[2 * (p + half + quarter)], x3i = x[2 * (p + half + quarter) + 1];
  const double a0r = x0r + x1r, a0i = x0i + x1i, a1r = x0r - x1r, a1i = x0i - x1i;
  const double b0r = x2r + x3r, b0i = x2i + x3i, b1r = x2r - x3r, b1i = x2i - x3i;
  re[0] = a0r + b0r;
  im[0] = a0i + b0i;
  re[2] = a0r - b0r;
  im[2] = a0i - b0i;
  // a1 - j b1 and a1 + j b1.
  re[1] = a1r + b1i;
  im[1] = a1i - b1r;
  re[3] = a1r - b1i;
  im[3] = a1i + b1r;
}

long Reverse(long v, int bits) {
  long r = 0;
  for (int i = 0; i < bits; ++i) r |= ((v >> i) & 1) << (bits - 1 - i);
  return r;
}

// Bit reversal in tiles: a group number g of B bits is taken as its top
// kRunBits bits A, its middle bits C and its low kRowBits bits D; its points
// begin at the reversal (rev D, rev C, rev A). For one C, the groups of all
// A and D read 2^kRowBits runs of 2^kRunBits neighbouring points and write
// 2^kRunBits runs of neighbouring groups. The runs read lie a power of two
// apart and so share the few cache sets of one address, which holds far
// fewer lines than a tile reads: each run is therefore worked whole as soon
// as it arrives, into a small buffer, and the buffer is then written out in
// group order. The tiles go in the order of rev C, so that each row of runs
// read is walked forwards from tile to tile. Runs of 32 points read from 8
// rows ran faster than 16 from 16 (fewer places apart to read from) and
// than 64 from 4 (whose runs written are a single cache line).
constexpr int kRunBits = 5;
constexpr int kRowBits = 3;
constexpr long kRun = 1L << kRunBits;
constexpr long kRows = 1L << kRowBits;

// The first stage on a run of kRun neighbouring groups' points, from the
// interleaved pairs x (points p, p + half and, for radix 4, p + quarter,
// p + half + quarter): output j of the group of point p + l goes to
// out[2j * kRun + l] (real) and out[(2j + 1) * kRun + l] (imaginary), so
// that the loop runs over neighbouring values and is vectorised.
QV_AVX2_AND_PLAIN void FirstStageRun(const double* __restrict x, long half, long quarter, long first,
                                     double* __restrict out) {
  const double* __restrict x0 = x;
  const double* __restrict x1 = x + 2 * half;
  if (first == 2) {
    for (long l = 0; l < kRun; ++l) {
      const double x0r = x0[2 * l], x0i = x0[2 * l + 1], x1r = x1[2 * l], x1i = x1[2 * l + 1];
      out[l] = x0r + x1r;
      out[kRun + l] = x0i + x1i;
      out[2 * kRun + l] = x0r - x1r;
      out[3 * kRun + l] = x0i - x1i;
    }
    return;
  }
  const double* __restrict x2 = x + 2 * quarter;
  const double* __restrict x3 = x + 2 * (half + quarter);
  for (long l = 0; l < kRun; ++l) {
    const double x0r = x0[2 * l], x0i = x0[2 * l + 1], x1r = x1[2 * l], x1i = x1[2 * l + 1];
    const double x2r = x2[2 * l], x2i = x2[2 * l + 1], x3r = x3[2 * l], x3i = x3[2 * l + 1];
    const double a0r = x0r + x1r, a0i = x0i + x1i, a1r = x0r - x1r, a1i = x0i - x1i;
    const double b0r = x2r + x3r, b0i = x2i + x3i, b1r = x2r - x3r, b1i = x2i - x3i;
    out[l] = a0r + b0r;
    out[kRun + l] = a0i + b0i;
    out[4 * kRun + l] = a0r - b0r;
    out[5 * kRun + l] = a0i - b0i;
    // a1 - j b1 and a1 + j b1.
    out[2 * kRun + l] = a1r + b1i;
    out[3 * kRun + l] = a1i - b1r;
    out[6 * kRun + l] = a1r - b1i;
    out[7 * kRun + l] = a1i + b1r;
  }
}

// Loads z(j) = x(2j) + j x(2j+1), j < m, in bit-reversed order into re, im
// and does the first stage, which needs no twiddles: radix 4 when log2 m is
// even, else radix 2. The points at 4i .. 4i+3 of the bit-reversed order
// are z(a), z(a + m/2), z(a + m/4), z(a + 3m/4), with a the bit reversal of
// i over log2 m - 2 bits.
void LoadFirstStage(const double* x, long m, long first, double* re, double* im) {
  if (first == 1) {
    re[0] = x[0];
    im[0] = x[1];
    return;
  }
  const long groups = m / first;
  const long half = m / 2;
  const long quarter = m / 4;
  const int bits = Log2(groups);
  if (bits < kRunBits + kRowBits) {
    const long top = groups / 2;  // the highest bit of the counter
    long a = 0;
    for (long i = 0; i < groups; ++i) {
      FirstStageGroup(x, a, half, quarter, first, re + first * i, im + first * i);
      // The bit-reversed counter.
      long bit = top;
      while (bit > 0 && (a & bit)) {
        a ^= bit;
        bit >>= 1;
      }
      a |= bit;
    }
    return;
  }
  long reversedRun[kRun];
  for (long v = 0; v < kRun; ++v) reversedRun[v] = Reverse(v, kRunBits);
  long readRows[kRows];
  const long readRowStep = groups >> kRowBits;  // one step of rev D
  for (long d = 0; d < kRows; ++d) readRows[d] = Reverse(d, kRowBits) * readRowStep;
  const long writeRowStep = groups >> kRunBits;  // one step of A
  const int middleBits = bits - kRunBits - kRowBits;
  const long middles = 1L << middleBits;
  const long rowValues = 2 * first * kRun;
  // A tile's first-stage outputs: real and imaginary parts of up to four
  // points per group.
  alignas(64) double buffer[kRows * 2 * 4 * kRun];
  // The runs of the next tile are asked for while this one is worked: a
  // processor follows only a few forward walks of its own accord, and a tile
  // reads from many rows. They are asked into the second-level cache only,
  // as the first cannot hold a tile's runs in the few sets they share.
  auto fetch = [&](long rc, long d) {
    if (rc >= middles) return;
    const double* run = x + 2 * (readRows[d] + (rc << kRunBits));
    for (long q : {0L, half, quarter, half + quarter}) {
      if (first == 2 && q >= quarter) break;
      for (long at = 0; at < 2 * kRun; at += 8) __builtin_prefetch(run + 2 * q + at, 0, 2);
    }
  };
  for (long d = 0; d < kRows; ++d) fetch(0, d);
  for (long rc = 0; rc < middles; ++rc) {  // rc: rev C
    const long readMiddle = rc << kRunBits;
    for (long d = 0; d < kRows; ++d) {
      fetch(rc + 1, d);
      FirstStageRun(x + 2 * (readRows[d] + readMiddle), half, quarter, first, buffer + d * rowValues);
    }
    const long writeMiddle = Reverse(rc, middleBits) << kRowBits;
    for (long a = 0; a < kRun; ++a) {
      const long l = reversedRun[a];
      double* outRe = re + first * (a * writeRowStep + writeMiddle);
      double* outIm = im + first * (a * writeRowStep + writeMiddle);
      for (long d = 0; d < kRows; ++d) {
        const double* in = buffer + d * rowValues + l;
        for (long j = 0; j < first; ++j) {
          outRe[d * first + j] = in[2 * j * kRun];
          outIm[d * first + j] = in[(2 * j + 1) * kRun];
        }
      }
    }
  }
}

// One radix-4 butterfly column of quarter span h: the quarters x0 .. x3 of a
// span of 4h points become y0 .. y3, with w = e^(-2 pi j k / 4h):
//   t1 = w^2 x1, t2 = w x2, t3 = w^3 x3,
//   y0 = (x0 + t1) + (t2 + t3), y2 = (x0 + t1) - (t2 + t3),
//   y1 = (x0 - t1) - j (t2 - t3), y3 = (x0 - t1) + j (t2 - t3).
// Built twice (QV_AVX2_AND_PLAIN).
QV_AVX2_AND_PLAIN void Butterflies4(
    double* __restrict r0, double* __restrict i0, double* __restrict r1, double* __restrict i1,
    double* __restrict r2, double* __restrict i2, double* __restrict r3, double* __restrict i3,
    const double* __restrict wr, const double* __restrict wi, long h) {
  for (long k = 0; k < h; ++k) {
    const double w1r = wr[k], w1i = wi[k];
    const double w2r = w1r * w1r - w1i * w1i, w2i = 2.0 * w1r * w1i;
    const double w3r = w2r * w1r - w2i * w1i, w3i = w2r * w1i + w2i * w1r;
    const double t1r = w2r * r1[k] - w2i * i1[k], t1i = w2r * i1[k] + w2i * r1[k];
    const double t2r = w1r * r2[k] - w1i * i2[k], t2i = w1r * i2[k] + w1i * r2[k];
    const double t3r = w3r * r3[k] - w3i * i3[k], t3i = w3r * i3[k] + w3i * r3[k];
    const double a0r = r0[k] + t1r, a0i = i0[k] + t1i, a1r = r0[k] - t1r, a1i = i0[k] - t1i;
    const double b0r = t2r + t3r, b0i = t2i + t3i, b1r = t2r - t3r, b1i = t2i - t3i;
    r0[k] = a0r + b0r;
    i0[k] = a0i + b0i;
    r2[k] = a0r - b0r;
    i2[k] = a0i - b0i;
    r1[k] = a1r + b1i;
    i1[k] = a1i - b1r;
    r3[k] = a1r - b1i;
    i3[k] = a1i + b1r;
  }
}

void Stage4(double* re, double* im, long start, long length, long h) {
  const long offset = (h - gTables.first) / 3;
  const double* wr = gTables.stageRe + offset;
  const double* wi = gTables.stageIm + offset;
  for (long s = start; s < start + length; s += 4 * h) {
    Butterflies4(re + s, im + s, re + s + h, im + s + h, re + s + 2 * h, im + s + 2 * h, re + s + 3 * h,
                 im + s + 3 * h, wr, wi, h);
  }
}

// Every radix-4 stage of the points [start, start + length), whose groups
// of gTables.first points are done.
void Stages(double* re, double* im, long start, long length) {
  const long first = gTables.first;
  if (length <= first) return;
  if (length <= kCacheBlock) {
    for (long h = first; 4 * h <= length; h *= 4) Stage4(re, im, start, length, h);
    return;
  }
  const long q = length / 4;
  for (long i = 0; i < 4; ++i) Stages(re, im, start + i * q, q);
  Stage4(re, im, start, length, q);
}

// The forward transform of z(j) = x(2j) + j x(2j+1), j < m, into re, im;
// the tables are prepared for m.
void Transform(const double* x, long m, double* re, double* im) {
  LoadFirstStage(x, m, gTables.first, re, im);
  Stages(re, im, 0, m);
}

// The spectrum X of 2m real samples from the transform Z of the m complex
// points z(j) = x(2j) + j x(2j+1), in place. With E = (Z(k) + conj Z(m-k)) / 2,
// O = (Z(k) - conj Z(m-k)) / 2j and W = e^(-2 pi j k / 2m):
// X(k) = E + W O and X(m-k) = conj(E - W O), here for the count bins
// k = base .. base + count - 1 with W = (cr, ci) (fr, fi), the coarse value
// of the row times the fine table. The bins below m/2 and their partners
// above it never meet, so the loop is vectorised, the partners read
// backwards.
QV_AVX2_AND_PLAIN void SplitBins(
    double* __restrict lowRe, double* __restrict lowIm, double* __restrict highRe, double* __restrict highIm,
    const double* __restrict fr, const double* __restrict fi, double cr, double ci, long count) {
  for (long f = 0; f < count; ++f) {
    const double wr = cr * fr[f] - ci * fi[f], wi = cr * fi[f] + ci * fr[f];
    const double zr = lowRe[f], zi = lowIm[f], yr = highRe[-f], yi = highIm[-f];
    const double er = 0.5 * (zr + yr), ei = 0.5 * (zi - yi);
    const double orr = 0.5 * (zi + yi), oi = -0.5 * (zr - yr);
    const double wor = wr * orr - wi * oi, woi = wr * oi + wi * orr;
    lowRe[f] = er + wor;
    lowIm[f] = ei + woi;
    highRe[-f] = er - wor;
    highIm[-f] = woi - ei;
  }
}

// X(0) and X(m), both real, come from Z(0) and go into re[0] and im[0];
// X(m/2), where W = -j, is conj Z(m/2).
void SplitRealSpectrum(double* re, double* im, long m) {
  const double z0r = re[0], z0i = im[0];
  re[0] = z0r + z0i;
  im[0] = z0r - z0i;
  if (m < 2) return;
  const long last = m / 2;
  im[last] = -im[last];
  const QuarterTurn& w = gTables.quarter;
  const long step = w.Step();
  for (long row = 0; row * step < last; ++row) {
    const long base = row * step;
    const long from = base == 0 ? 1 : base;
    const long to = std::min(base + step, last);
    SplitBins(re + from, im + from, re + m - from, im + m - from, w.FineRe() + (from - base),
              w.FineIm() + (from - base), w.CoarseRe(row), w.CoarseIm(row), to - from);
  }
}

}  // namespace

int FftReal(const double* x, long n, double* re, double* im) {
  if (n < 2 || !IsPowerOfTwo(n)) return 0;
  const long m = n / 2;
  if (!PrepareTables(m)) return 0;
  Transform(x, m, re, im);
  SplitRealSpectrum(re, im, m);
  return 1;
}

long FftSizeForCount(long count, int maxExponent) {
  long size = 1;
  for (int i = 0; i < maxExponent && size < count; ++i) size *= 2;
  return size;
}

void ReleaseFftTables() { gTables.Release(); }

std::string MakeFftVectorName(const std::string& name) {
  if (name.size() >= 2 && name[1] == '(') {
    const char q = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (q == 'V' || q == 'I') return std::string(1, name[0]) + "FFT" + name.substr(1);
  }
  return "FFT[" + name + "]";
}

}  // namespace qv::viewer
