/*
 * Recognises SZDD data by its signature, expands it in memory and copies files with that expansion
 * done on the way. The copy reads a few bytes to test the signature, then either loads and expands
 * the whole source or streams it through in blocks. Expansion finishes before the destination is
 * opened, so a damaged source never gets that far. The output is committed only after its writes
 * have succeeded.
 */
#include "common/regular_file.h"
#include "common/szdd.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "common/atomic_file.h"
#include "common/byte_codec.h"

namespace qv {
namespace {

const std::uint8_t kSignature[8] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
constexpr std::size_t kWindowSize = 4096;
// The encoder starts writing 16 bytes before the end of a window of blanks.
constexpr std::size_t kWindowStart = kWindowSize - 16;
constexpr std::size_t kCopyBlock = 1 << 20;

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool CopyPlain(std::FILE* in, std::FILE* out) {
  std::vector<char> block(kCopyBlock);
  for (;;) {
    std::size_t n = std::fread(block.data(), 1, block.size(), in);
    if (n > 0 && std::fwrite(block.data(), 1, n, out) != n) return false;
    // A short block means the end of the file or a read error, and ferror tells the two apart.
    if (n < block.size()) return !std::ferror(in);
  }
}

}  // namespace

bool IsSzddData(const std::uint8_t* data, std::size_t size) {
  // The size test comes first so that memcmp stays inside the data.
  return size >= sizeof(kSignature) && std::memcmp(data, kSignature, sizeof(kSignature)) == 0;
}

bool ExpandSzdd(const std::vector<std::uint8_t>& compressed, std::vector<std::uint8_t>* out, std::string* error) {
  out->clear();
  if (compressed.size() < kSzddHeaderSize || !IsSzddData(compressed.data(), compressed.size())) {
    if (error) *error = "not an SZDD compressed file";
    return false;
  }
  ByteReader header(compressed.data(), kSzddHeaderSize);
  // The expanded length is the last four of the 14 header bytes.
  header.Seek(10);
  std::uint32_t length = header.U32();
  // Never trust the declared length for the allocation: a match of two bytes
  // gives at most 18, so the output is under 9 times the input; a larger
  // claim is damage.
  if (length / 9 > compressed.size()) {
    if (error) *error = "declared length does not fit the compressed size";
    return false;
  }
  out->reserve(length);

  std::uint8_t window[kWindowSize];
  std::memset(window, ' ', sizeof(window));
  std::size_t pos = kWindowStart;
  std::size_t in = kSzddHeaderSize;
  const std::size_t end = compressed.size();
  while (out->size() < length && in < end) {
    // A control byte describes up to eight items, lowest bit first: a set bit is one literal byte,
    // a clear bit a two-byte match.
    std::uint8_t control = compressed[in++];
    for (int bit = 0; bit < 8 && out->size() < length && in < end; ++bit) {
      if (control & (1u << bit)) {
        std::uint8_t c = compressed[in++];
        out->push_back(c);
        window[pos] = c;
        pos = (pos + 1) & (kWindowSize - 1);
      } else {
        // A lone last byte cannot be a match. Moving in to the end stops the outer loop too, and
        // the length check below reports the damage.
        if (in + 2 > end) {
          in = end;
          break;
        }
        std::uint8_t lo = compressed[in++];
        std::uint8_t hi = compressed[in++];
        // The match is an absolute position in the window, not a distance back. With lo 0xF0 and
        // hi 0xF2 it is 0xFF0, or 4080, and the count is 2 + 3 = 5.
        std::size_t match = static_cast<std::size_t>(lo) | (static_cast<std::size_t>(hi & 0xF0) << 4);
        std::size_t count = static_cast<std::size_t>(hi & 0x0F) + 3;
        for (std::size_t i = 0; i < count && out->size() < length; ++i) {
          // Copied byte by byte because a match may overlap what it is writing: one that starts at
          // pos - 1 repeats the last byte count times. A block copy would read stale window bytes.
          std::uint8_t c = window[(match + i) & (kWindowSize - 1)];
          out->push_back(c);
          window[pos] = c;
          pos = (pos + 1) & (kWindowSize - 1);
        }
      }
    }
  }
  // Input left over once the length is reached is ignored; only a short output is an error.
  if (out->size() != length) {
    if (error) *error = "compressed data ends early";
    return false;
  }
  return true;
}

ExpandCopyResult CopyFileExpanding(const std::string& source, const std::string& destination) {
  File in(qv::OpenRegularStream(source, "rb"));
  if (!in) return ExpandCopyResult::CannotOpenSource;
  std::uint8_t head[sizeof(kSignature)];
  // This consumes up to eight bytes, so a plain source is rewound before it is copied. A file
  // shorter than the signature counts as plain.
  std::size_t got = std::fread(head, 1, sizeof(head), in.get());
  bool compressed = IsSzddData(head, got);

  std::vector<std::uint8_t> expanded;
  if (compressed) {
    std::vector<std::uint8_t> whole;
    in.reset();
    std::string error;
    if (!ReadWholeFile(source, &whole) || !ExpandSzdd(whole, &expanded, &error)) return ExpandCopyResult::Damaged;
  } else if (std::fseek(in.get(), 0, SEEK_SET) != 0) {
    return ExpandCopyResult::CannotOpenSource;
  }

  FileReplacement out(destination);
  if (!out.open()) return ExpandCopyResult::CannotCreateDestination;
  bool ok = compressed ? WriteFileBytes(out.stream(), expanded.data(), expanded.size()) : CopyPlain(in.get(), out.stream());
  // Commit runs only when the writing succeeded.
  return ok && out.Commit() ? ExpandCopyResult::Ok : ExpandCopyResult::WriteFailed;
}

}  // namespace qv
