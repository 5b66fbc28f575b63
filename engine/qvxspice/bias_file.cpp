#include "engine/qvxspice/bias_file.h"

#include "common/byte_codec.h"

namespace qv {

namespace {

void WriteRecord(ByteWriter& out, const BiasValue& v) {
  std::string name = v.name.substr(0, kBiasNameWidth);
  name.resize(kBiasNameWidth, ' ');
  out.Bytes(name.data(), name.size());
  out.F32(static_cast<float>(v.value));
}

}  // namespace

std::vector<std::uint8_t> FormatBiasFile(const BiasFileContent& content) {
  ByteWriter out;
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
