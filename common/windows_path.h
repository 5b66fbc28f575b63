// Paths that files and configurations store in Windows form.
//
// Schematics, set-up files and QUORVANE.INI written on Windows hold paths
// such as "C:\Projects\Amp\AMP.SCH" or "models\opamp.lib". Here they become
// "/Projects/Amp/AMP.SCH" and "models/opamp.lib"; a relative path stays
// relative so it can be taken against the folder of the file that holds it.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// True when path has a drive letter ("C:") or a backslash.
bool IsWindowsPath(std::string_view path);

// Backslashes become slashes; a drive letter goes: "C:\a\b" -> "/a/b",
// "C:b" -> "b"; "\\server\share\x" -> "//server/share/x". A path without
// either comes back unchanged.
std::string WindowsPathToLocal(std::string_view stored);

// The form for files whose readers expect Windows paths: slashes become
// backslashes. WindowsPathToLocal turns the result back into path.
std::string LocalPathToWindows(std::string_view path);

// A stored path made usable here: converted, a relative one taken against
// baseFolder, matched ignoring case part by part. A drive path that does not
// exist here is looked for by its file name in baseFolder. When nothing is
// found the converted path (against baseFolder when relative) comes back.
std::string ResolveStoredPath(std::string_view stored, const std::string& baseFolder);

}  // namespace qv
