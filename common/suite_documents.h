// The suite's manuals and help pages (UsersGuide.pdf, support.htm, ...).
#pragma once

#include <string>
#include <string_view>

namespace qv {

// The document named name (matched ignoring case): beside the programs when
// they run from their build folder, else in <programFolder>/../share/doc/
// quorvane of an installed suite. Where neither holds it, the path beside the
// programs, for the message that says it is missing.
std::string SuiteDocumentPath(const std::string& programFolder, std::string_view name);

}  // namespace qv
