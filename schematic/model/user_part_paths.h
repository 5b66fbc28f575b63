// The paths a user part file holds: its symbol file and its model file.
//
// A part kept in the parts folder names its files below that folder as
// "[Parts]" followed by the rest of the path, so a parts folder moved to
// another place (another machine, another user) still finds them.
#pragma once

#include <string>

// The path with a leading parts folder (compared without regard to case)
// replaced by "[Parts]"; any other path, and every path while the parts
// folder is not set, as it is.
std::string MakePartsRelativePath(const std::string& path);
// The path a user part file names, made usable: "[Symbols]/..." stays for
// the symbol library code, "[Parts]/..." is expanded; a file that cannot be
// opened is looked for by its name in the last user part folder, then in
// the parts folder; failing that only the file name is kept.
std::string ResolveUserPartPath(const std::string& path);
// The folder part of path with its trailing slash (empty for a bare name).
std::string UserPartFolderOf(const std::string& path);
