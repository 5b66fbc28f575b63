// galder32: the schematic editor of the suite.
#include "schematic/shell/ui/schematic_app.h"

wxIMPLEMENT_APP(SchematicApp);
