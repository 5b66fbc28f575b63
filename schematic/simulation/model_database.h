// The model library database, as the schematic editor uses it: the module is
// the one the model database browser is built with.
#pragma once

#include "modeldb/model_database.h"
