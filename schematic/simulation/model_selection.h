// The model hand-off as the schematic editor reads it.
//
// The file itself (record, path, writer and raw reader) is shared with the
// model database browser; the editor resolves the record it reads against
// the database's all-models index.
#pragma once

#include "modeldb/model_selection_file.h"

// Position of the handed-off model in the all-models index, or -1: the file
// is read once and deleted; a model no longer at its stored place (another
// library, another index position or another name) is ignored.
int ReadModelSelection();
