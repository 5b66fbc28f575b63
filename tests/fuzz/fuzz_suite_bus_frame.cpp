// Frames of the suite bus as a receiver takes them from its socket: the
// header checked alone, then the whole frame decoded. A frame that decodes
// must come out the same when encoded again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "common/suite_bus_frame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size >= qv::kBusFrameHeaderSize) {
    const std::optional<std::size_t> body = qv::BusFrameBodyLength(data);
    if (body && *body > qv::kBusFrameMaxBody) std::abort();
  }
  const std::optional<qv::DecodedBusFrame> frame = qv::DecodeBusFrame(data, size);
  if (!frame) return 0;
  const std::vector<std::uint8_t> again = qv::EncodeBusFrame(frame->kind, frame->message);
  if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
  return 0;
}
