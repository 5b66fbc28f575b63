#include "viewer/data/fft.h"

#include <cctype>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <utility>
#include <vector>

#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_memory.h"

namespace qv::viewer {

namespace {

// Points per block for the first stages: the stages whose span fits a block
// run block by block while the block is in cache. The arithmetic is the same
// as stage by stage over the whole array.
constexpr long kCacheBlock = 1L << 13;

// Twiddle factors cos(2 pi j / n) and sin(2 pi j / n) for j < n/2, each
// computed directly: a rotation recurrence drifts by millions of ulps over a
// transform of 2^25 points. The blocked stages read theirs from a copy laid
// out stage by stage (stage h at offset h - 1, h entries), so that their
// inner loops run over contiguous memory. The tables are kept for the next
// transform of the same size, the common case when a user steps through
// runs.
struct TwiddleTables {
  long n = 0;
  double* cosTable = nullptr;
  double* sinTable = nullptr;
  double* stageCos = nullptr;
  double* stageSin = nullptr;

  void Release() {
    MemFree(cosTable);
    MemFree(sinTable);
    MemFree(stageCos);
    MemFree(stageSin);
    cosTable = sinTable = stageCos = stageSin = nullptr;
    n = 0;
  }
  ~TwiddleTables() { Release(); }
};

TwiddleTables gTables;

long BlockFor(long n) { return n < kCacheBlock ? n : kCacheBlock; }

bool PrepareTables(long n) {
  if (gTables.n == n && gTables.cosTable) return true;
  gTables.Release();
  const long half = n / 2 > 0 ? n / 2 : 1;
  const long staged = BlockFor(n) > 1 ? BlockFor(n) - 1 : 1;
  double* c = MemAllocDoubles(static_cast<std::size_t>(half));
  double* s = c ? MemAllocDoubles(static_cast<std::size_t>(half)) : nullptr;
  double* sc = s ? MemAllocDoubles(static_cast<std::size_t>(staged)) : nullptr;
  double* ss = sc ? MemAllocDoubles(static_cast<std::size_t>(staged)) : nullptr;
  if (!ss) {
    MemFree(c);
    MemFree(s);
    MemFree(sc);
    return false;
  }
  const long quarter = n / 4;
  for (long j = 0; j < half; ++j) {
    // Angles past a quarter turn are folded back so that cos and sin of the
    // quarter points come out exact (0 and 1, not 6e-17).
    if (quarter > 0 && j == quarter) {
      c[j] = 0.0;
      s[j] = 1.0;
    } else if (quarter > 0 && j > quarter) {
      const double a = 2.0 * std::numbers::pi * static_cast<double>(j - quarter) / static_cast<double>(n);
      c[j] = -std::sin(a);
      s[j] = std::cos(a);
    } else {
      const double a = 2.0 * std::numbers::pi * static_cast<double>(j) / static_cast<double>(n);
      c[j] = std::cos(a);
      s[j] = std::sin(a);
    }
  }
  for (long h = 1; h < BlockFor(n); h *= 2) {
    const long stride = n / (2 * h);
    for (long k = 0; k < h; ++k) {
      sc[h - 1 + k] = c[k * stride];
      ss[h - 1 + k] = s[k * stride];
    }
  }
  gTables.n = n;
  gTables.cosTable = c;
  gTables.sinTable = s;
  gTables.stageCos = sc;
  gTables.stageSin = ss;
  return true;
}

void BitReverse(double* A, double* B, long n) {
  // j walks the bit-reversed counter of i.
  long j = 0;
  for (long i = 0; i < n - 1; ++i) {
    if (i < j) {
      std::swap(A[i], A[j]);
      std::swap(B[i], B[j]);
    }
    long bit = n >> 1;
    while (bit > 0 && (j & bit)) {
      j ^= bit;
      bit >>= 1;
    }
    j |= bit;
  }
}

// One stage of butterflies of half-span h over points [first, last), with
// the twiddle of butterfly k at ct[k * stride], st[k * stride].
// re = B, im = A; sign is -1 forward (e^-j) and +1 inverse.
void Stage(double* A, double* B, long first, long last, long h, const double* ct, const double* st, long stride,
           double sign) {
  for (long s = first; s < last; s += 2 * h) {
    double* re0 = B + s;
    double* im0 = A + s;
    double* re1 = B + s + h;
    double* im1 = A + s + h;
    {
      // The factor of index 0 is 1: no multiplication.
      const double tr = re1[0];
      const double ti = im1[0];
      re1[0] = re0[0] - tr;
      im1[0] = im0[0] - ti;
      re0[0] += tr;
      im0[0] += ti;
    }
    for (long k = 1; k < h; ++k) {
      const double wr = ct[k * stride];
      const double wi = sign * st[k * stride];
      const double tr = wr * re1[k] - wi * im1[k];
      const double ti = wr * im1[k] + wi * re1[k];
      re1[k] = re0[k] - tr;
      im1[k] = im0[k] - ti;
      re0[k] += tr;
      im0[k] += ti;
    }
  }
}

// The blocked stages: contiguous twiddles, which the compiler vectorises.
void BlockStage(double* A, double* B, long first, long last, long h, double sign) {
  Stage(A, B, first, last, h, gTables.stageCos + (h - 1), gTables.stageSin + (h - 1), 1, sign);
}

bool IsPowerOfTwo(long n) { return n > 0 && (n & (n - 1)) == 0; }

}  // namespace

int FftRadix2(double* A, double* B, long n, bool inverse) {
  if (!IsPowerOfTwo(n)) return 0;
  if (!PrepareTables(n)) return 0;
  if (inverse) {
    const double dn = static_cast<double>(n);
    for (long i = 0; i < n; ++i) {
      A[i] /= dn;
      B[i] /= dn;
    }
  }
  const double sign = inverse ? 1.0 : -1.0;
  BitReverse(A, B, n);
  const long block = BlockFor(n);
  for (long first = 0; first < n; first += block) {
    for (long h = 1; h < block; h *= 2) BlockStage(A, B, first, first + block, h, sign);
  }
  for (long h = block; h < n; h *= 2) Stage(A, B, 0, n, h, gTables.cosTable, gTables.sinTable, n / (2 * h), sign);
  return 1;
}

int FftForwardHalfDc(double* A, double* B, long n) {
  if (!FftRadix2(A, B, n, false)) return 0;
  A[0] *= 0.5;
  B[0] *= 0.5;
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
