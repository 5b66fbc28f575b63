// Files compressed with the classic "compress"/"expand" tools (the SZDD
// format: an LZSS stream behind a 14-byte header), as old installers ship
// data and library files. Copies made by the programs go through
// CopyFileExpanding, which expands such a file and copies any other file as
// it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qv {

constexpr std::size_t kSzddHeaderSize = 14;

// True when the bytes begin with the SZDD signature.
bool IsSzddData(const std::uint8_t* data, std::size_t size);

// Expands a whole SZDD image. False (with a reason) when the header is not
// SZDD or the stream ends before the length the header gives.
bool ExpandSzdd(const std::vector<std::uint8_t>& compressed, std::vector<std::uint8_t>* out,
                std::string* error);

enum class ExpandCopyResult { Ok, CannotOpenSource, CannotCreateDestination, Damaged, WriteFailed };

// Copies source to destination (created or replaced through the one write
// path of common/atomic_file.h), expanding an SZDD file. A failure leaves
// the destination as it was.
ExpandCopyResult CopyFileExpanding(const std::string& source, const std::string& destination);

}  // namespace qv
