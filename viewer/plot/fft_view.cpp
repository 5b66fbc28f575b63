#include "viewer/plot/fft_view.h"

namespace qv::viewer {

// Spectra are not drawn yet: a set-up that asks for one plots the traces as
// they are.
int AutoplotFft() { return 0; }

}  // namespace qv::viewer
