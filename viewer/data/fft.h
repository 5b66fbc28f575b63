// FFT of the post-processor.
//
// The spectrum of real samples costs half a complex transform of the same
// length: the samples are taken in pairs as complex points, and the halves
// are split apart after the transform.
#pragma once

#include <string>

namespace qv::viewer {

// Exponent of the largest FFT the viewer runs (2^N2 points); set from the
// configuration key FFTMaxSampleSizeN2, accepted range 2..29.
inline constexpr int kDefaultFftMaxSampleSizeN2 = 25;

// The forward transform X(k) = sum over m of x(m) e^(-j2pi km/n), unscaled,
// of n real samples x (n a power of two, at least 2): X(k) for k < n/2 into
// re[k], im[k], except that im[0] holds X(n/2), which is real like X(0).
// re and im hold n/2 values each. Returns 1, or 0 with re and im unchanged
// when n does not fit or the twiddle tables cannot be allocated.
int FftReal(const double* x, long n, double* re, double* im);

// Transform size for count samples: the smallest power of two that is at
// least count, doubling at most maxExponent times from 1.
long FftSizeForCount(long count, int maxExponent);

// Drops the twiddle tables kept from the last transform.
void ReleaseFftTables();

// "VFFT(OUT)" for "V(OUT)", "IFFT(R1)" style for I(...), else "FFT[name]".
std::string MakeFftVectorName(const std::string& name);

}  // namespace qv::viewer
