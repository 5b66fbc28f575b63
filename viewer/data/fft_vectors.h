// Spectra of transient vectors in the data store.
#pragma once

namespace qv::viewer {

struct DataVector;

// The spectrum of a real vector with X values over the window
// [windowStart, windowEnd] (no window when windowEnd is not above
// windowStart): resampled evenly onto N points (a power of two, at most
// 2^gFftMaxSampleSizeN2), transformed, and stored in dataClass as the real
// vector "FREQ" (N/2 frequencies from 0) and a complex AC vector of N/2
// points named by MakeFftVectorName, which is returned. A cosine of
// amplitude a at bin k0 is stored as (0, a/2); a constant c gives (0, c/2)
// at bin 0. Null when there is nothing to transform.
DataVector* ComputeFftVector(DataVector* vector, int dataClass, double windowStart, double windowEnd);

// "#CALC FFT": the spectrum of the transient vector of that name (in the
// class and run the expression context uses) into class 0, with its
// magnitude and phase vectors under analysis kind FOURIER. The spectrum, or
// null when the vector is not there or nothing could be computed.
DataVector* MakeFftPartVectors(const char* name);

}  // namespace qv::viewer
