// The texts plot format files and trace history files share: the header
// every such file starts with, and the counted strings they store.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/byte_codec.h"

namespace qv::viewer {

// The longest counted string the viewer writes into these files, and so the
// longest its readers take: what is written always reads back.
inline constexpr std::size_t kStoredTextLimit = 65535;

// "*Orlenta 8.78  Win32": the header text, NUL-terminated in 64 bytes.
const char* StoredFileHeader();

// Writes text as a 32-bit counted string, cut to kStoredTextLimit.
void WriteStoredText(ByteWriter& out, std::string_view text);
// Reads a counted string of up to kStoredTextLimit characters; false when
// the file ends first or the length is out of range.
bool ReadStoredText(ByteReader& in, std::string* text);

}  // namespace qv::viewer
