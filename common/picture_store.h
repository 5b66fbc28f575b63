// Picture files made safely: a picture goes through the one write path of
// common/atomic_file.h, so a failed picture never leaves a half file behind
// and never costs the user a file that was there before (only the chosen
// file itself is replaced, after the save dialog asked).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qv {

// Makes a picture at path with an encoder that writes a file by name: write
// gets the temporary file's name and answers whether it wrote the picture.
// true when the encoder succeeded, left a file that is not empty, and that
// file replaced path.
bool StorePictureFile(const std::string& path, const std::function<bool(const std::string& temporary)>& write);

// Writes a picture made in memory at path; an empty picture is a failure.
bool StorePictureBytes(const std::vector<std::uint8_t>& bytes, const std::string& path);

}  // namespace qv
