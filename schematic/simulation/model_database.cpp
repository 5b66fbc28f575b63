// The model library database module lives in modeldb/ (shared with the model
// database browser); the editor's start and exit call its reset and close.
#include "schematic/simulation/model_database.h"
