// Just enough of the compound (structured storage) file format to tell
// whether a file holds a stream of a given name.
#pragma once

#include <string>

namespace qv::docbrowser {

// Whether the file is a compound file whose directory holds a stream named
// name (compared exactly). Damaged files answer false.
bool CompoundFileHasStream(const std::string& path, const std::u16string& name);

// HasSummaryInformation: the standard summary-information property set,
// the stream "\005SummaryInformation".
bool HasSummaryInformation(const std::string& path);

}  // namespace qv::docbrowser
