/*
 * Turns what a schematic read has to say into message boxes kept in a log, and turns them back
 * into read messages when the caller takes them. The log stores no message kind: RequestOf encodes
 * it in the caption and icon, and KindOfBox recovers it in Take. Boxes raised by helpers can then
 * sit in the same ordered list as the reader's own messages.
 */
#include "schematic/model/schematic_read_context.h"

#include <cstdarg>
#include <utility>

#include "common/message_box.h"
#include "schematic/model/message_boxes.h"

namespace {

const qv::CaptionSet& Captions() {
  static const qv::CaptionSet captions = qv::SchematicCaptions();
  return captions;
}

// The box a message is shown as: the one its kind's box function shows.
qv::BoxRequest RequestOf(ReadMessageKind kind, std::string text) {
  switch (kind) {
    case ReadMessageKind::kWarning:
      return {Captions().warning, std::move(text), qv::BoxIcon::Information, qv::BoxButtons::Ok, false};
    case ReadMessageKind::kError:
      return {Captions().error, std::move(text), qv::BoxIcon::Warning, qv::BoxButtons::Ok, false};
    case ReadMessageKind::kInfo: break;
  }
  return {Captions().info, std::move(text), qv::BoxIcon::Information, qv::BoxButtons::Ok, false};
}

// Warnings and infos share the icon and button, so the caption alone tells them apart. A change to
// a caption in RequestOf must keep this mapping reversible.
ReadMessageKind KindOfBox(const qv::BoxRequest& box) {
  if (IsErrorBox(box)) return ReadMessageKind::kError;
  if (box.caption == Captions().warning) return ReadMessageKind::kWarning;
  return ReadMessageKind::kInfo;
}

std::string Format(const char* fmt, std::va_list args) { return qv::FormatMessageV(qv::kMessageBufferSize, fmt, args); }

}  // namespace

ReadMessages::ReadMessages() : log_(qv::LogDelivery::kByCaller) {}

void ReadMessages::Add(ReadMessageKind kind, int code, std::string text) {
  log_.Keep(RequestOf(kind, std::move(text)), code);
}

void ReadMessages::Add(const std::vector<SchematicReadMessage>& messages) {
  for (const SchematicReadMessage& m : messages) Add(m.kind, m.code, m.text);
}

void ReadMessages::Info(const char* fmt, ...) {
  std::va_list args;
  va_start(args, fmt);
  std::string text = Format(fmt, args);
  va_end(args);
  Add(ReadMessageKind::kInfo, 0, std::move(text));
}

void ReadMessages::Warning(int code, const char* fmt, ...) {
  std::va_list args;
  va_start(args, fmt);
  std::string text = Format(fmt, args);
  va_end(args);
  Add(ReadMessageKind::kWarning, code, std::move(text));
}

void ReadMessages::Error(int code, const char* fmt, ...) {
  std::va_list args;
  va_start(args, fmt);
  std::string text = Format(fmt, args);
  va_end(args);
  Add(ReadMessageKind::kError, code, std::move(text));
}

std::vector<SchematicReadMessage> ReadMessages::Take() {
  std::vector<qv::LoggedBox> boxes = log_.TakeLogged();
  std::vector<SchematicReadMessage> messages;
  messages.reserve(boxes.size());
  // The kind is worked out before the text is moved out of the box; braced initialisers run left
  // to right, so KindOfBox still sees the whole request.
  for (qv::LoggedBox& box : boxes)
    messages.push_back({KindOfBox(box.request), box.code, std::move(box.request.text), box.shown});
  return messages;
}
