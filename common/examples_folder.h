// The example schematics that come with the suite.
#pragma once

#include <string>

namespace qv {

// The examples folder beside the programs: <programFolder>/../share/quorvane/
// examples of an installed suite, else the source tree's resources/examples
// when the programs run from their build folder; "" when neither exists.
std::string SuiteExamplesFolder(const std::string& programFolder);

}  // namespace qv
