// A mutation for the harnesses of the schematic editor's readers, beside
// libFuzzer's own: their files hold counts, indexes and sizes as whole 2- and
// 4-byte little-endian fields and as number texts, and the values that break
// a reader are the extreme ones (a slot of -1 that becomes 0x7fffffff, a
// size of nan), which flipping bytes one at a time seldom makes. Half of
// the mutations are libFuzzer's; the others set one field, at any offset
// (the older records are packed), to an extreme value, or put an extreme
// number text in place of a number of the input.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <string_view>
#include <vector>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

constexpr std::uint32_t kExtremeWords[] = {0, 0xffffffffu, 0x7fffu, 0x8000u, 0x7fffffffu, 0x80000000u, 1};
constexpr std::string_view kExtremeNumbers[] = {"nan", "-nan", "inf", "-inf", "1e300", "-1e300",
                                                "9e9", "2147483647", "-2147483648", "0", "-1"};

// Whole 2- or 4-byte field at a random offset set to an extreme value.
std::size_t SetField(std::uint8_t* data, std::size_t size, std::minstd_rand& random) {
  const std::size_t width = random() % 2 ? 4 : 2;
  if (size < width) return 0;
  const std::size_t at = random() % (size - width + 1);
  const std::uint32_t value = kExtremeWords[random() % std::size(kExtremeWords)];
  for (std::size_t i = 0; i < width; ++i) data[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  return size;
}

bool NumberChar(std::uint8_t c) { return std::isdigit(c) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'; }

// One number text of the input (a run of digits, with its sign, point and
// exponent) replaced by an extreme number text.
std::size_t SetNumberText(std::uint8_t* data, std::size_t size, std::size_t maxSize, std::minstd_rand& random) {
  if (size == 0) return 0;
  // From a random place on, the next digit; else the first of the input.
  std::size_t start = random() % size;
  std::size_t digit = start;
  while (digit < size && !std::isdigit(data[digit])) ++digit;
  if (digit == size)
    for (digit = 0; digit < start && !std::isdigit(data[digit]); ++digit) {
    }
  if (digit == size || !std::isdigit(data[digit])) return 0;
  std::size_t begin = digit, end = digit;
  while (begin > 0 && NumberChar(data[begin - 1]) && !std::isalpha(data[begin - 1])) --begin;
  while (end < size && NumberChar(data[end])) ++end;
  const std::string_view text = kExtremeNumbers[random() % std::size(kExtremeNumbers)];
  const std::size_t newSize = size - (end - begin) + text.size();
  if (newSize > maxSize) return 0;
  std::vector<std::uint8_t> tail(data + end, data + size);
  std::memcpy(data + begin, text.data(), text.size());
  if (!tail.empty()) std::memcpy(data + begin + text.size(), tail.data(), tail.size());
  return newSize;
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
  std::minstd_rand random(seed);
  std::size_t result = 0;
  switch (random() % 4) {
    case 0: result = SetField(data, size, random); break;
    case 1: result = SetNumberText(data, size, maxSize, random); break;
    default: break;
  }
  return result ? result : LLVMFuzzerMutate(data, size, maxSize);
}
