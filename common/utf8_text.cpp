#include "common/utf8_text.h"

namespace qv {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the sequence a lead byte starts (0: not a lead byte).
std::size_t SequenceLength(unsigned char c) {
  if (c >= 0xC2 && c <= 0xDF) return 2;
  if (c >= 0xE0 && c <= 0xEF) return 3;
  if (c >= 0xF0 && c <= 0xF4) return 4;
  return 0;
}

}  // namespace

std::string_view CutAtCharacter(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  // The cut falls between two characters unless the byte after it goes on
  // a letter begun before it.
  if (!IsContinuation(static_cast<unsigned char>(text[maxBytes]))) return text.substr(0, maxBytes);
  std::size_t lead = maxBytes;
  while (lead > 0 && maxBytes - lead < 3 && IsContinuation(static_cast<unsigned char>(text[lead - 1]))) --lead;
  if (lead == 0) return text.substr(0, maxBytes);
  --lead;
  // The letter goes when it does not fit whole; stray bytes that begin no
  // letter are characters of their own.
  if (SequenceLength(static_cast<unsigned char>(text[lead])) > maxBytes - lead) return text.substr(0, lead);
  return text.substr(0, maxBytes);
}

void CutAtCharacter(std::string* text, std::size_t maxBytes) {
  text->resize(CutAtCharacter(std::string_view(*text), maxBytes).size());
}

}  // namespace qv
