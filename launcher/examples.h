// The example projects that come with the suite.
#pragma once

#include <string>
#include <vector>

namespace qv::launcher {

// The examples folder beside the programs: <programFolder>/../share/quorvane/
// examples of an installed suite, else the source tree's resources/examples
// when the programs run from their build folder; "" when neither exists.
std::string FindExamplesFolder(const std::string& programFolder);

// The schematics (".sch", any case) directly in folder, sorted by file name
// ignoring case; none for a missing folder.
std::vector<std::string> ListExampleProjects(const std::string& folder);

}  // namespace qv::launcher
