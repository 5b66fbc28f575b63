// The wire format of the suite broadcast.
//
// Every message between two programs of the suite is one frame on a fresh
// connection:
//
//   offset 0   4 bytes   magic "QVBM"
//   offset 4   u8        version (1)
//   offset 5   u8        kind (BusFrameKind)
//   offset 6   u16       reserved, 0
//   offset 8   u32       body length (at most kBusFrameMaxBody)
//   offset 12  body:     i64 wParam,
//                        u16 length + name,
//                        u16 length + sender program,
//                        u32 length + payload
//
// All numbers little-endian. The body must be consumed exactly; anything else
// is refused, so a receiver never acts on a damaged or foreign frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// One message of the suite broadcast, or one request / answer.
struct BusMessage {
  std::string name;           // "QVM_SIMULATION", "QV_TASKDONENOTIFY", a request name
  long wParam = 0;
  std::string payload;        // request text, answer text, or extra data
  std::string senderProgram;  // program name the sender started its bus with (may be empty)
  int senderPid = 0;          // taken from the socket's credentials, not from the frame
};

enum class BusFrameKind : std::uint8_t { Message = 1, Request = 2, Answer = 3, NoAnswer = 4 };

constexpr std::size_t kBusFrameHeaderSize = 12;
constexpr std::size_t kBusFrameMaxBody = 64 * 1024;
constexpr std::size_t kBusNameMax = 64;
constexpr std::uint8_t kBusFrameVersion = 1;

// Program names: 1 to 64 of [A-Za-z0-9_-] (they name socket files).
bool IsValidBusProgramName(std::string_view name);
// Message names: 1 to 64 of [A-Za-z0-9_].
bool IsValidBusMessageName(std::string_view name);

// The frame for a message; empty when its fields break the rules above
// (bad name, payload too long).
std::vector<std::uint8_t> EncodeBusFrame(BusFrameKind kind, const BusMessage& message);

// Checks a 12-byte header; the body length, or nothing when the header is not
// one of ours (magic, version, kind, reserved, length).
std::optional<std::size_t> BusFrameBodyLength(const std::uint8_t* header);

struct DecodedBusFrame {
  BusFrameKind kind = BusFrameKind::Message;
  BusMessage message;  // senderPid stays 0
};

// Decodes a complete frame (header and body); nothing when it is malformed.
std::optional<DecodedBusFrame> DecodeBusFrame(const std::uint8_t* data, std::size_t size);

}  // namespace qv
