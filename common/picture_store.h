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
// file replaced path. On failure, reason (when given) says why the file
// could not be written: the reason of the replacement, or the system's
// error of the encoder's write that failed (a full disk); empty when the
// picture itself failed (an empty picture, a size the format cannot hold).
bool StorePictureFile(const std::string& path, const std::function<bool(const std::string& temporary)>& write,
                      std::string* reason = nullptr);

// Writes a picture made in memory at path; an empty picture is a failure.
bool StorePictureBytes(const std::vector<std::uint8_t>& bytes, const std::string& path, std::string* reason = nullptr);

}  // namespace qv
