// Case-insensitive lookup of files in a folder.
//
// The programs' Windows heritage shows in file names: a netlist TEST.CIR
// gets its output as test.raw from the engine, a configuration names
// QUORVANE.INI where the folder holds quorvane.ini. A name that exists as
// given always wins; otherwise the first entry (in byte order) that equals
// it ignoring ASCII case is taken.
#pragma once

#include <string>
#include <string_view>

#include "common/ascii_text.h"

namespace qv {

// Path of the entry of folder ("" means the current folder) named name
// ignoring case; "" when there is none.
std::string FindFileNoCase(const std::string& folder, std::string_view name);

// path with its extension (from the last '.' of the file name on) replaced
// by newExtension; the dot of newExtension is optional (".RAW" and "RAW" give
// the same). A name without an extension gets one.
std::string ReplaceExtension(std::string_view path, std::string_view newExtension);

// The existing file beside path with the same base name and newExtension,
// matched ignoring case; "" when there is none.
std::string FindSiblingNoCase(const std::string& path, std::string_view newExtension);

// path with each folder and the file name matched ignoring case where the
// exact one does not exist; "" when some part does not exist at all.
std::string FindPathNoCase(const std::string& path);

}  // namespace qv
