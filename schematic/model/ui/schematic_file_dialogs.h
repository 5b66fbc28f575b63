// The toolkit's open and save dialogs behind the schematic file commands.
#pragma once

// Installs them as the runner of schematic_file_dialogs.h (the program does
// this once at start-up; without it every such dialog counts as cancelled).
void InstallSchematicFileDialogs();
