// quorvane: the suite's launcher.
#include "launcher/ui/launcher_app.h"

wxIMPLEMENT_APP(qv::launcher::LauncherApp);
