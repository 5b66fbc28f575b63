#include "schematic/simulation/database_models.h"

// No model database reader is built yet: every database is unreadable.
int IncludeDatabaseModel(const char*, const char*, const char*, const char*, int, std::FILE*, int) { return -1; }
