// mirvo32: the waveform viewer of the suite.
#include "viewer/plot/ui/viewer_app.h"

wxIMPLEMENT_APP(qv::viewer::ViewerApp);
