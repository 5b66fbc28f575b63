// falbrune: the document browser of the suite.
#include "docbrowser/ui/browser_app.h"

wxIMPLEMENT_APP(qv::docbrowser::BrowserApp);
