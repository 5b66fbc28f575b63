// Picture files made safely: a picture is written to a unique file of the
// temporary folder and moves to the chosen path only once it is complete,
// so a failed picture never leaves a half file behind and never costs the
// user a file that was there before (only the chosen file itself is
// replaced, after the save dialog asked).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

// A new empty file of a unique name in the temporary folder (the current
// folder when there is none) ending in .ext; empty when none could be made.
std::string MakeTemporaryPicturePath(const char* ext);

// Moves a finished temporary picture to path (a rename, or a checked copy
// across file systems) with the permissions of the file it replaces or of
// a new file; a failed copy leaves nothing at path. The temporary file is
// left for the caller to remove.
bool MovePictureIntoPlace(const std::string& temporary, const std::string& path);

// Writes a picture made in memory at path by way of a unique temporary
// file; every write is checked and a failure leaves nothing at path (a file
// that was there stays). true when the file is complete at path.
bool StorePictureBytes(const std::vector<std::uint8_t>& bytes, const char* ext, const std::string& path);

}  // namespace qv
