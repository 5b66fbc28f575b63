#include "engine/qvxspice/bias_file.h"

#include <algorithm>

#include "common/byte_codec.h"

namespace qv {

namespace {

constexpr std::size_t kNameWidth = kBiasNameWidth;
// A record: the name blank-padded to its width, then the value.
constexpr std::size_t kRecordBytes = kNameWidth + 4;
constexpr std::size_t kHeaderBytes = 4 + 24 + 16 + 8 + 64 + 5 * 4;

void WriteRecord(ByteWriter& out, const BiasValue& v) {
  static const std::string kBlanks(kNameWidth, ' ');
  const std::size_t n = std::min(v.name.size(), kNameWidth);
  out.Bytes(v.name.data(), n);
  out.Bytes(kBlanks.data(), kNameWidth - n);
  out.F32(static_cast<float>(v.value));
}

}  // namespace

std::vector<std::uint8_t> FormatBiasFile(const BiasFileContent& content) {
  ByteWriter out;
  out.Reserve(kHeaderBytes + (content.nodes.size() + content.devices.size()) * kRecordBytes);
  // The fields before the counts are the engine's own; the editor reads past
  // them. The first says which layout follows, the text which engine wrote it.
  out.I32(1);
  out.FixedText("Operating Point", 24);
  out.FixedText("qvxspice", 16);
  out.Zeros(8);
  out.Zeros(64);
  out.I32(kBiasNameWidth);
  out.I32(static_cast<std::int32_t>(content.nodes.size()));
  out.I32(static_cast<std::int32_t>(content.devices.size()));
  out.I32(0);
  out.I32(0);
  for (const BiasValue& v : content.nodes) WriteRecord(out, v);
  for (const BiasValue& v : content.devices) WriteRecord(out, v);
  return out.Take();
}

}  // namespace qv
