// The FFT and eye views of transient traces.
#pragma once

namespace qv::viewer {

// The FFT plot an #AUTOPLOT FFT set-up asks for: the number of traces
// transformed, 0 when the set-up asks for none, -1 when it failed.
int AutoplotFft();

}  // namespace qv::viewer
