/*
 * Turns a BusMessage into the bytes of one frame and back again. Encoding checks the fields first
 * and then writes header and body in one pass. Decoding validates the fixed header, takes the body
 * length from it, reads the body in the same order and then applies the same name rules as
 * encoding. No state is kept between calls, and a refusal is an empty vector or nullopt without a
 * reason.
 */
#include "common/suite_bus_frame.h"

#include <cstring>

#include "common/byte_codec.h"

namespace qv {

namespace {

constexpr char kMagic[4] = {'Q', 'V', 'B', 'M'};

bool IsNameChar(char c, bool allowDash) {
  // Spelled-out ranges keep the result independent of the C locale, which isalnum would not.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         (allowDash && c == '-');
}

bool IsValidName(std::string_view name, bool allowDash) {
  if (name.empty() || name.size() > kBusNameMax) return false;
  for (char c : name)
    if (!IsNameChar(c, allowDash)) return false;
  return true;
}

bool KindIsKnown(std::uint8_t kind) {
  // Relies on the enumerators running without gaps from Message to NoAnswer; a kind added after
  // NoAnswer is refused until this upper bound moves.
  return kind >= static_cast<std::uint8_t>(BusFrameKind::Message) &&
         kind <= static_cast<std::uint8_t>(BusFrameKind::NoAnswer);
}

// Message and request frames must name what they are; answers carry only text.
bool NeedsName(BusFrameKind kind) {
  return kind == BusFrameKind::Message || kind == BusFrameKind::Request;
}

std::string ReadText16(ByteReader& in) {
  std::uint16_t n = in.U16();
  std::string text(n, '\0');
  // A short read gives the same empty string as a length of 0, so the caller has to ask the reader
  // whether it failed.
  if (n && !in.Bytes(text.data(), n)) return std::string();
  return text;
}

std::string ReadText32(ByteReader& in) {
  std::uint32_t n = in.U32();
  // Tested before the string is allocated: a damaged u32 could claim almost 4 GiB inside a body of
  // at most 64 KiB.
  if (n > in.remaining()) {
    in.Fail("payload longer than the frame");
    return std::string();
  }
  std::string text(n, '\0');
  if (n && !in.Bytes(text.data(), n)) return std::string();
  return text;
}

}  // namespace

bool IsValidBusProgramName(std::string_view name) {
  return IsValidName(name, true);
}

bool IsValidBusMessageName(std::string_view name) {
  return IsValidName(name, false);
}

std::vector<std::uint8_t> EncodeBusFrame(BusFrameKind kind, const BusMessage& message) {
  if (NeedsName(kind) ? !IsValidBusMessageName(message.name) : !message.name.empty()) return {};
  if (!message.senderProgram.empty() && !IsValidBusProgramName(message.senderProgram)) return {};
  // The fixed parts add up to 16 bytes. A 5-byte name, a 3-byte sender and a 10-byte payload make
  // a body of 34 and a frame of 46. The limit below also keeps the narrowing casts of the lengths
  // lossless.
  std::size_t body = 8 + 2 + message.name.size() + 2 + message.senderProgram.size() + 4 + message.payload.size();
  if (body > kBusFrameMaxBody) return {};

  ByteWriter out;
  out.Bytes(kMagic, sizeof kMagic);
  out.U8(kBusFrameVersion);
  out.U8(static_cast<std::uint8_t>(kind));
  out.U16(0);
  out.U32(static_cast<std::uint32_t>(body));
  out.I64(message.wParam);
  out.U16(static_cast<std::uint16_t>(message.name.size()));
  out.Bytes(message.name.data(), message.name.size());
  out.U16(static_cast<std::uint16_t>(message.senderProgram.size()));
  out.Bytes(message.senderProgram.data(), message.senderProgram.size());
  out.U32(static_cast<std::uint32_t>(message.payload.size()));
  out.Bytes(message.payload.data(), message.payload.size());
  return out.Take();
}

std::optional<std::size_t> BusFrameBodyLength(const std::uint8_t* header) {
  // There is no size parameter, so the caller must have kBusFrameHeaderSize readable bytes at
  // header.
  ByteReader in(header, kBusFrameHeaderSize);
  char magic[4];
  in.Bytes(magic, sizeof magic);
  std::uint8_t version = in.U8();
  std::uint8_t kind = in.U8();
  std::uint16_t reserved = in.U16();
  std::uint32_t length = in.U32();
  if (!in.ok() || std::memcmp(magic, kMagic, sizeof magic) != 0 || version != kBusFrameVersion ||
      !KindIsKnown(kind) || reserved != 0 || length > kBusFrameMaxBody)
    return std::nullopt;
  return length;
}

std::optional<DecodedBusFrame> DecodeBusFrame(const std::uint8_t* data, std::size_t size) {
  if (!data || size < kBusFrameHeaderSize) return std::nullopt;
  std::optional<std::size_t> body = BusFrameBodyLength(data);
  // The size must match exactly: a body length of 34 is accepted with 46 bytes, not with 45 or 47.
  if (!body || size != kBusFrameHeaderSize + *body) return std::nullopt;

  DecodedBusFrame frame;
  // Byte 5 has already passed KindIsKnown in BusFrameBodyLength, so the cast yields a declared
  // enumerator.
  frame.kind = static_cast<BusFrameKind>(data[5]);
  ByteReader in(data + kBusFrameHeaderSize, *body);
  std::int64_t wParam = in.I64();
  frame.message.wParam = static_cast<long>(wParam);
  frame.message.name = ReadText16(in);
  frame.message.senderProgram = ReadText16(in);
  frame.message.payload = ReadText32(in);
  // One check after all the reads covers each of them; bytes remaining mean the inner lengths add
  // up to less than the body.
  if (!in.ok() || in.remaining() != 0) return std::nullopt;

  const BusMessage& m = frame.message;
  if (NeedsName(frame.kind) ? !IsValidBusMessageName(m.name) : !m.name.empty()) return std::nullopt;
  if (!m.senderProgram.empty() && !IsValidBusProgramName(m.senderProgram)) return std::nullopt;
  return frame;
}

}  // namespace qv
