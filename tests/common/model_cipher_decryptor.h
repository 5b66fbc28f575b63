// Reads an encrypted model file back the way the simulator engine does, so
// that tests can show the encryption keeps every line. The suite itself
// never decrypts.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/model_cipher.h"
#include "common/text_lines.h"

namespace qvtest {

struct DecryptedModel {
  bool ok = false;
  std::string error;
  std::vector<std::string> lines;
  std::uint32_t keyStart = 0;
};

inline DecryptedModel DecryptModelText(const std::string& encrypted, const std::string& keyData) {
  DecryptedModel d;
  const std::vector<std::string> lines = qv::SplitLines(encrypted);
  std::size_t i = 0;
  while (i < lines.size() && lines[i].find_first_not_of(" \t") != std::string::npos &&
         lines[i].compare(lines[i].find_first_not_of(" \t"), 10, qv::kEncryptedBegin) != 0)
    ++i;
  if (i + 1 >= lines.size()) return d.error = "no .ENCRYPTED line", d;
  std::string stream;
  for (std::size_t k = i + 1; k < lines.size() && lines[k] != qv::kEncryptedEnd; ++k) stream += lines[k];
  if (lines[i + 1].size() <= 25) return d.error = "short header line", d;
  auto hex = [](const std::string& s) { return static_cast<std::uint32_t>(std::strtoul(s.c_str(), nullptr, 16)); };
  if (stream.compare(0, 4, "0064") != 0) return d.error = "format version", d;
  if (hex(stream.substr(4, 8)) != qv::kModelKeyMarker) return d.error = "marker word", d;
  d.keyStart = hex(stream.substr(16, 8));
  if (d.keyStart < qv::kModelKeyStartFirst || d.keyStart >= qv::kModelKeyStartFirst + qv::kModelKeyStartCount)
    return d.error = "key start out of range", d;
  std::size_t key = d.keyStart;
  std::size_t at = 24;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    const char* hit = std::strchr(qv::kModelCipherSubstitution, c);
    return hit && c ? static_cast<int>(hit - qv::kModelCipherSubstitution) : -1;
  };
  auto pair = [&](int* value) {
    if (at + 2 > stream.size()) return false;
    const int high = digit(stream[at]);
    const int low = digit(stream[at + 1]);
    at += 2;
    if (high < 0 || low < 0) return false;
    *value = high * 16 + low;
    return true;
  };
  while (true) {
    if (stream.compare(at, 2, qv::kModelCipherEndMarker) == 0) break;
    int length = 0;
    if (!pair(&length)) return d.error = "bad length pair", d;
    std::string line;
    for (int n = 0; n < length; ++n) {
      int value = 0;
      if (!pair(&value)) return d.error = "bad byte pair", d;
      if (key >= keyData.size()) return d.error = "key data ran out", d;
      line += static_cast<char>(value ^ qv::FoldModelKeyByte(static_cast<unsigned char>(keyData[key++])));
    }
    d.lines.push_back(line);
  }
  d.ok = true;
  return d;
}

}  // namespace qvtest
