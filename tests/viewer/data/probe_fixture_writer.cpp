/*
 * Builds a PROBE data file in memory, field by field, through one ByteWriter. The two later
 * layouts begin with a header; then each block follows as marker, label where the layout has one,
 * four counts, names and rows, with widths chosen by version. WriteProbeFile puts the same bytes
 * on disk and returns silently when the path cannot be opened.
 */
#include "tests/viewer/data/probe_fixture_writer.h"

#include <cstdio>

#include "common/byte_codec.h"

namespace qvtest {
namespace {

// Cuts or space-fills the text to exactly width bytes with no closing zero, so later fields keep
// their offsets: "TIME" at width 8 becomes four letters and four spaces.
void Padded(qv::ByteWriter& out, const std::string& text, std::size_t width) {
  std::string s = text.substr(0, width);
  s.resize(width, ' ');
  out.Bytes(s.data(), s.size());
}

void Value(qv::ByteWriter& out, double v, int size) {
  if (size == 4) out.F32(static_cast<float>(v));
  else out.F64(v);
}

}  // namespace

std::vector<std::uint8_t> BuildProbeFile(ProbeVersion version, int valueSize, const std::vector<ProbeBlock>& blocks,
                                         int nameLength) {
  qv::ByteWriter out;
  const bool current = version == ProbeVersion::Current;
  const int vs = current ? valueSize : 4;
  if (version != ProbeVersion::V100) {
    Padded(out, "QUORVANE Data", 24);
    out.I16(current ? 300 : 200);
    out.I16(static_cast<std::int16_t>(nameLength));
    if (current) {
      out.I32(valueSize);
      Padded(out, "8.78", 12);
      Padded(out, "16-Dec-2026", 12);
      Padded(out, "Fixture circuit", 256);
    }
  }
  for (const ProbeBlock& b : blocks) {
    out.Bytes("NEWDATA", 8);  // seven characters and the pad byte
    if (version != ProbeVersion::V100) Padded(out, b.name, 32);
    // The digital count comes from names, which must therefore include X: four names with analog1
    // = 2 and analog2 = 0 give 4 - 1 - 2 = 1.
    int counts[4] = {b.kind, b.analog1, b.analog2, b.Digital()};
    for (int c : counts) {
      if (current) out.I32(c);
      else out.I16(static_cast<std::int16_t>(c));
    }
    for (std::size_t i = 0; i < b.names.size(); ++i) {
      std::size_t width = current ? 64 : i == 0 ? 8 : version == ProbeVersion::V200 ? 64 : 20;
      Padded(out, b.names[i], width);
    }
    for (const ProbeRow& r : b.rows) {
      if (current) {
        out.U8(static_cast<std::uint8_t>(r.tag));
        // With the tag these make four bytes, so x starts at offset 4 of the row.
        out.Zeros(3);
      } else {
        out.U8(static_cast<std::uint8_t>(r.tag));
      }
      Value(out, r.x, vs);
      if (r.tag == 'X') {
        for (double v : r.values) Value(out, v, vs);
      } else {
        for (std::uint8_t s : r.states) out.U8(s);
      }
    }
  }
  return out.Take();
}

void WriteProbeFile(const std::string& path, ProbeVersion version, int valueSize,
                    const std::vector<ProbeBlock>& blocks, int nameLength) {
  std::vector<std::uint8_t> bytes = BuildProbeFile(version, valueSize, blocks, nameLength);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

}  // namespace qvtest
