// Where the model library database lives.
//
// The database is delivered with the programs and never written by them:
// installed beside the programs under share/quorvane/models, or, for a
// build that was not installed, in the source tree's resources/models. A
// test or an installation elsewhere names its folder in gModelDatabaseFolder.
#pragma once

#include <string>

// Overrides the search when not empty (with or without a trailing slash).
extern std::string gModelDatabaseFolder;

// The database folder with a trailing slash: gModelDatabaseFolder when set,
// else <program folder>/../share/quorvane/models/ when it exists, else the
// source tree's resources/models/.
std::string ModelDatabaseFolder();

// The default statistics file a Monte Carlo or worst case set-up may
// include, delivered with the model database.
std::string DefaultStatisticsPath();
