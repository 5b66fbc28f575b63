// quintabe: the model database browser.
#include "modeldb/ui/browser_app.h"

wxIMPLEMENT_APP(qv::modeldb::BrowserApp);
