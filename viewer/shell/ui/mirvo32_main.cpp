// mirvo32: the waveform viewer of the suite.
#include "viewer/shell/ui/viewer_app.h"

wxIMPLEMENT_APP(qv::viewer::ViewerApp);
